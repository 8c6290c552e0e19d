/*
 * Draws and drives the option tree. Layout, hit tests, index lookups and painting all walk the
 * items depth-first through WalkRows, which computes each row's rectangle and indent on the way,
 * so no positions are stored. Mouse presses toggle check boxes or select rows, keys move the
 * selection through the shown rows, and both raise OnChange. FSelected is shared with the items,
 * whose destructor clears it.
 */
#include "controls/TreeView32.h"

#include "controls/TreeView32Accessible.h"
#include "gfx/Bitmap32List.h"

#include <algorithm>

#include <QAccessible>
#include <QKeyEvent>

namespace {
constexpr int kRowLeft = 2;
constexpr int kRowRightInset = 4; // the row ends 4 pixels before the control's width
constexpr int kPictureCell = 20;
constexpr int kSeparatorAbove = 2; // group separator 2 pixels above its row
constexpr int kLineLeft = 3;       // group separator from x = 3 ...
constexpr int kLineUpLeft = 18;    // ... and the line under an item from x = 18,
constexpr int kLineRightInset = 5; // both to the control's width - 5, inclusive
constexpr int kAltCheckSiblings = 7;
} // namespace

TTreeView32::TTreeView32(QWidget* parent)
    : TPaintBox32(parent), FItems(std::make_unique<TTreeItems>(nullptr)) {
    // Set before any item is added, so Append hands the tree on to every item.
    FItems->FTree = this;
    SetBufferOversize(0);
    setFocusPolicy(Qt::StrongFocus);
    InstallTreeAccessibility();
}

TTreeView32::~TTreeView32() {
    // The items are freed here, while the view is still whole, because each item's destructor
    // reads and clears FSelected.
    FItems.reset();
}

void TTreeView32::SetSelected(TTreeItem* item) {
    FSelected = item;
    Invalidate();
}

void TTreeView32::SetBitmap32List(TBitmap32List* list) {
    FBitmap32List = list;
    Invalidate();
}

bool TTreeView32::WalkRows(const TTreeItems& list, int level, int& y,
                           const std::function<bool(const TRow&)>& visit, bool all) const {
    // Rows come in pre-order: a parent, then its children when it is expanded or when all is true.
    // A visit that returns true stops the whole walk.
    for (int i = 0; i < list.Count(); ++i) {
        TTreeItem* item = list.Item(i);
        // Top-level rows after the first are pushed down by the group gap.
        if (level == 0 && i > 0) y += kGroupGap;
        const TRow row{item, i, level, TRect{kRowLeft, y, width() - kRowRightInset, y + kRowHeight},
                       2 + kIndentStep * level};
        if (visit(row)) return true;
        y += kRowHeight;
        if ((all || item->FExpanded) && WalkRows(item->Items(), level + 1, y, visit, all))
            return true;
    }
    return false;
}

TRect TTreeView32::ItemRect(const TTreeItem* item) const {
    TRect rect;
    int top = kFirstRowTop;
    WalkRows(*FItems, 0, top, [&](const TRow& row) {
        if (row.Item != item) return false;
        rect = row.Rect;
        return true;
    });
    return rect;
}

TTreeView32::THit TTreeView32::HitTest(int x, int y) const {
    THit hit;
    int top = kFirstRowTop;
    WalkRows(*FItems, 0, top, [&](const TRow& row) {
        if (!row.Rect.Contains(x, y)) return false;
        hit.Item = row.Item;
        // The check cell is the picture cell at the indent, and it counts only on an enabled item.
        hit.CheckCell = x >= row.Indent && x < row.Indent + kPictureCell && row.Item->FEnabled;
        return true;
    });
    return hit;
}

TTreeItem* TTreeView32::GetItemAbsoluteIndex(int index) const {
    TTreeItem* found = nullptr;
    int counter = -1;
    // Rows are counted over collapsed branches too, so positions are not needed and y starts at 0.
    int y = 0;
    WalkRows(
        *FItems, 0, y,
        [&](const TRow& row) {
            if (++counter != index) return false;
            found = row.Item;
            return true;
        },
        true);
    return found;
}

int TTreeView32::AbsoluteIndex(const TTreeItem* item) const {
    int counter = -1;
    int y = 0;
    const bool found = WalkRows(
        *FItems, 0, y,
        [&](const TRow& row) {
            ++counter;
            return row.Item == item;
        },
        true);
    // Gives -1 for an item that is not in the tree, including nullptr.
    return found ? counter : -1;
}

// A top-level item is always shown, and a null item never is.
bool TTreeView32::IsShown(const TTreeItem* item) {
    for (const TTreeItem* up = item ? item->FParent : nullptr; up; up = up->FParent)
        if (!up->FExpanded) return false;
    return item != nullptr;
}

std::vector<TTreeItem*> TTreeView32::ShownItems() const {
    std::vector<TTreeItem*> items;
    int y = kFirstRowTop;
    WalkRows(*FItems, 0, y, [&](const TRow& row) {
        items.push_back(row.Item);
        return false;
    });
    return items;
}

int TTreeView32::PictureIndex(const TTreeItem* item) const {
    const auto* box = dynamic_cast<const TTreeCheckboxItem*>(item);
    // A plain item uses its own index, which is -1 for none.
    if (!box) return item->FImageIndex;
    if (!box->FChecked) return 0;
    // The destinations under a seven-item parent, all but its first child, show the
    // alternative checked box.
    const TTreeItem* parent = item->FParent;
    // Under a parent with seven children, a checked third child gives 4, while a checked first
    // child gives 1.
    if (parent && parent->Items().Count() == kAltCheckSiblings && parent->Items().Item(0) != item)
        return 4;
    return 1;
}

void TTreeView32::DoPaintBuffer() {
    // Only shown rows are painted, so the buffer is cleared first.
    Buffer().Clear(kBackground);
    int y = kFirstRowTop;
    WalkRows(*FItems, 0, y, [this](const TRow& row) {
        PaintRow(row);
        return false;
    });
}

void TTreeView32::PaintRow(const TRow& row) {
    Bitmap32& buf = Buffer();
    auto dev = [this](const TRect& r) {
        return TRect{Px(r.Left), Px(r.Top), Px(r.Right), Px(r.Bottom)};
    };
    // A horizontal line of logical pixels x1..x2 (inclusive) at height y.
    auto line = [&](int x1, int y, int x2) {
        buf.FillRect(dev({x1, y, x2 + 1, y + 1}), color32::FromColor(kLineColor));
    };
    TTreeItem* item = row.Item;
    const int w = width();
    const int top = row.Rect.Top;
    const bool selected = item == FSelected;

    if (selected) buf.FillRect(dev(row.Rect), color32::FromColor(kSelectedColor));
    const TColor32 textColor = selected ? 0xFFFFFFFF : 0xFF000000;
    if (row.Level == 0 && row.Index > 0)
        line(kLineLeft, top - kSeparatorAbove, w - kLineRightInset);

    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(Px(kFontPixels));
    font.setBold(row.Level == 0);

    int textX = row.Indent;
    int index = PictureIndex(item);
    if (FBitmap32List && index >= 0 && index < FBitmap32List->Count()) {
        // A disabled item that has a picture shows picture 0, drawn faded. An index outside the
        // list shows no picture, and the text then starts at the indent.
        if (!item->FEnabled) index = 0;
        Bitmap32* pic = FBitmap32List->Bitmap(index);
        // The list's picture is shared: draw it with this row's settings, then restore.
        const TDrawMode mode = pic->DrawMode();
        const int alpha = pic->MasterAlpha();
        pic->SetDrawMode(TDrawMode::dmBlend);
        pic->SetMasterAlpha(item->FEnabled ? 255 : kDisabledAlpha);
        pic->DrawTo(buf, Px(row.Indent) + (Px(kPictureCell) - pic->Width()) / 2,
                    Px(top) + (Px(kPictureCell) - pic->Height()) / 2);
        pic->SetDrawMode(mode);
        pic->SetMasterAlpha(alpha);
        textX += kPictureCell;
    }
    const int textHeight = Bitmap32::TextHeight(item->FCaption, font);
    buf.RenderText(Px(textX), Px(top) + (Px(kRowHeight) - textHeight) / 2, item->FCaption, font,
                   textColor);

    // The line under an item is left out on the selected row.
    if (item->FLineUp && !selected) line(kLineUpLeft, top + kRowHeight, w - kLineRightInset);
    // The keyboard focus: a frame inside the selected row.
    if (selected && hasFocus()) {
        const TRect r = dev(row.Rect);
        buf.FrameRect(TRect{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1}, 0xFFFFFFFF);
    }
}

void TTreeView32::MouseDown(const TMouseArgs& args) {
    TPaintBox32::MouseDown(args);
    const THit hit = HitTest(args.X, args.Y);
    if (hit.Item) {
        auto* box = dynamic_cast<TTreeCheckboxItem*>(hit.Item);
        // A click on the check cell toggles the box without moving the selection.
        if (hit.CheckCell) {
            if (box) box->FChecked = !box->FChecked;
        } else {
            // A double click on a check box's row makes it the only checked one among its
            // siblings; top-level items use the root list.
            if (args.DoubleClick && box) {
                // The double-clicked box becomes the only checked one of its list.
                const TTreeItems& siblings = box->FParent ? box->FParent->Items() : *FItems;
                for (int i = 0; i < siblings.Count(); ++i)
                    if (auto* other = dynamic_cast<TTreeCheckboxItem*>(siblings.Item(i)))
                        other->FChecked = false;
                box->FChecked = true;
            }
            FSelected = hit.Item;
        }
        // OnChange is raised for any hit on an item, whether or not anything changed; a miss only
        // repaints.
        if (OnChange) OnChange(this);
    }
    Invalidate();
}

void TTreeView32::SelectAndNotify(TTreeItem* item) {
    FSelected = item;
    Invalidate();
    // Accessibility clients are told of the new focus child by its absolute index, and only while
    // the tree has the keyboard focus.
    if (QAccessible::isActive() && hasFocus()) {
        QAccessibleEvent focus(this, QAccessible::Focus);
        focus.setChild(AbsoluteIndex(item));
        QAccessible::updateAccessibility(&focus);
    }
    if (OnChange) OnChange(this);
}

bool TTreeView32::NavigateBy(int key) {
    const std::vector<TTreeItem*> shown = ShownItems();
    if (shown.empty()) return false;
    // A selection hidden under a collapsed parent counts as none.
    TTreeItem* item = IsShown(FSelected) ? FSelected : nullptr;
    const auto at = std::find(shown.begin(), shown.end(), item);
    const bool hasChildren = item && item->Items().Count() > 0;
    switch (key) {
    case Qt::Key_Up:
        // With no selection, Up picks the last shown row; on the first row it stays.
        SelectAndNotify(at == shown.end() ? shown.back() : *(at == shown.begin() ? at : at - 1));
        return true;
    case Qt::Key_Down:
        // With no selection, Down picks the first row; on the last row it stays.
        SelectAndNotify(at == shown.end() ? shown.front() : (at + 1 == shown.end() ? *at : at[1]));
        return true;
    case Qt::Key_Home:
        SelectAndNotify(shown.front());
        return true;
    case Qt::Key_End:
        SelectAndNotify(shown.back());
        return true;
    case Qt::Key_Left:
        if (!item) return true;
        // Left collapses an expanded parent and keeps it selected, or else moves to the parent. On
        // a top-level row with nothing to collapse, it only takes the key.
        if (hasChildren && item->FExpanded) {
            item->FExpanded = false;
            SelectAndNotify(item);
        } else if (item->FParent) {
            SelectAndNotify(item->FParent);
        }
        return true;
    case Qt::Key_Right:
        if (!hasChildren) return true;
        // Right expands a collapsed parent, or moves from an expanded one to its first child.
        if (!item->FExpanded)
            item->FExpanded = true;
        else
            item = item->Items().Item(0);
        SelectAndNotify(item);
        return true;
    case Qt::Key_Space: {
        auto* box = dynamic_cast<TTreeCheckboxItem*>(item);
        // Space toggles only an enabled check box, but the key is taken on any row.
        if (box && box->FEnabled) {
            box->FChecked = !box->FChecked;
            SelectAndNotify(box);
        }
        return true;
    }
    default:
        // Other keys return false, so the base class handles them.
        return false;
    }
}

void TTreeView32::keyPressEvent(QKeyEvent* event) {
    // Keys with Ctrl, Alt or Meta held are never taken for navigation.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier) ||
        !NavigateBy(event->key()))
        TPaintBox32::keyPressEvent(event);
}

void TTreeView32::focusInEvent(QFocusEvent* event) {
    TPaintBox32::focusInEvent(event);
    Invalidate();
}

void TTreeView32::focusOutEvent(QFocusEvent* event) {
    TPaintBox32::focusOutEvent(event);
    Invalidate();
}
