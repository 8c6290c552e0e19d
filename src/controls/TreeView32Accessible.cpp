/*
 * Exposes the options tree to assistive tools as a list whose children are its rows in depth-first
 * order. Row objects keep only their parent and a position, so each query looks the item up again
 * and follows whatever now stands at that position. The tree interface creates row interfaces
 * lazily, registers them with Qt and deletes them when it is destroyed. Row actions select or
 * toggle through the item fields directly, then repaint the tree and raise its OnChange.
 */
#include "controls/TreeView32Accessible.h"

#include "controls/TreeView32.h"

#include <vector>

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

// Probes positions 0, 1, 2… until the tree returns nullptr; a tree of three rows answers items for
// 0 to 2 and nullptr for 3, giving 3.
int RowCount(const TTreeView32* tree) {
    int count = 0;
    while (tree->GetItemAbsoluteIndex(count))
        ++count;
    return count;
}

class TTreeAccessible;

// One row of the tree.
class TTreeRowAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // The index is kept instead of an item pointer, so a row interface never holds a pointer that
    // outlives its item.
    TTreeRowAccessible(TTreeAccessible* parent, int index) : FParent(parent), FIndex(index) {}

    bool isValid() const override { return Item() != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        const TTreeItem* item = Item();
        // Only the name carries text, the item's caption; descriptions and other text kinds stay
        // empty.
        return t == QAccessible::Name && item ? item->FCaption : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                 : nullptr;
    }
    QStringList actionNames() const override {
        QStringList names{pressAction()};
        // Offered under the same test that doAction applies, so a listed toggle is never refused.
        if (CheckItem() && Item()->FEnabled) names << toggleAction();
        return names;
    }
    void doAction(const QString& action) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    TTreeItem* Item() const;
    TTreeCheckboxItem* CheckItem() const { return dynamic_cast<TTreeCheckboxItem*>(Item()); }

    TTreeAccessible* FParent;
    int FIndex;
};

// The tree: a list of its rows in depth-first order.
class TTreeAccessible : public QAccessibleWidget {
public:
    explicit TTreeAccessible(TTreeView32* tree)
        : QAccessibleWidget(tree, QAccessible::List, QStringLiteral("Options")) {}
    ~TTreeAccessible() override {
        // Zero marks a position whose row interface was never created.
        for (QAccessible::Id id : FRows)
            if (id) QAccessible::deleteAccessibleInterface(id);
    }

    TTreeView32* Tree() const { return static_cast<TTreeView32*>(widget()); }

    int childCount() const override { return RowCount(Tree()); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) return nullptr;
        // The cache grows zero-filled up to the asked position; asking for 5 first leaves slots 0
        // to 4 empty until they are requested.
        if (FRows.size() <= std::size_t(index)) FRows.resize(std::size_t(index) + 1, 0);
        QAccessible::Id& id = FRows[std::size_t(index)];
        if (!id)
            id = QAccessible::registerAccessibleInterface(
                new TTreeRowAccessible(const_cast<TTreeAccessible*>(this), index));
        return QAccessible::accessibleInterface(id);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // Searches only rows already handed out by child; any other interface gives -1.
        for (std::size_t i = 0; i < FRows.size(); ++i)
            if (FRows[i] && QAccessible::accessibleInterface(FRows[i]) == child) return int(i);
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // Qt passes screen coordinates, while HitTest expects coordinates local to the widget.
        const QPoint local = widget()->mapFromGlobal(QPoint(x, y));
        const TTreeView32::THit hit = Tree()->HitTest(local.x(), local.y());
        return hit.Item ? child(Tree()->AbsoluteIndex(hit.Item)) : nullptr;
    }

private:
    mutable std::vector<QAccessible::Id> FRows;
};

TTreeItem* TTreeRowAccessible::Item() const {
    // Once the widget is gone the parent is invalid, so every row reports no item and isValid
    // turns false.
    return FParent->isValid() ? FParent->Tree()->GetItemAbsoluteIndex(FIndex) : nullptr;
}

QWindow* TTreeRowAccessible::window() const {
    return FParent->window();
}

QAccessibleInterface* TTreeRowAccessible::parent() const {
    return FParent;
}

QRect TTreeRowAccessible::rect() const {
    const TRect r = FParent->Tree()->ItemRect(Item());
    return QRect(FParent->Tree()->mapToGlobal(QPoint(r.Left, r.Top)), QSize(r.Width(), r.Height()));
}

QAccessible::State TTreeRowAccessible::state() const {
    QAccessible::State s;
    const TTreeItem* item = Item();
    if (!item) return s;
    TTreeView32* tree = FParent->Tree();
    s.selectable = true;
    s.selected = tree->Selected() == item;
    s.disabled = !item->FEnabled;
    // A row counts as invisible when the tree is hidden or any ancestor of it is collapsed.
    s.invisible = !tree->isVisible() || !TTreeView32::IsShown(item);
    s.focusable = true;
    // Only the selected row reports focus, and only while the tree itself has focus.
    s.focused = s.selected && tree->hasFocus();
    if (item->Items().Count() > 0) {
        s.expandable = true;
        s.expanded = item->FExpanded;
        s.collapsed = !item->FExpanded;
    }
    if (const TTreeCheckboxItem* box = CheckItem()) {
        s.checkable = true;
        s.checked = box->FChecked;
    }
    return s;
}

void TTreeRowAccessible::doAction(const QString& action) {
    TTreeItem* item = Item();
    if (!item) return;
    TTreeView32* tree = FParent->Tree();
    if (action == pressAction()) {
        tree->SetSelected(item);
    } else if (action == toggleAction()) {
        TTreeCheckboxItem* box = CheckItem();
        if (!box || !item->FEnabled) return;
        // Flips this box alone; unlike a double click, sibling boxes stay as they are.
        box->FChecked = !box->FChecked;
        QAccessible::State changed;
        changed.checked = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    } else {
        // Unknown actions return before the repaint and OnChange.
        return;
    }
    tree->Invalidate();
    if (tree->OnChange) tree->OnChange(tree);
}

QAccessibleInterface* TreeFactory(const QString&, QObject* object) {
    // Returning nullptr for other objects lets Qt fall back to its other factories.
    if (auto* tree = qobject_cast<TTreeView32*>(object)) return new TTreeAccessible(tree);
    return nullptr;
}

} // namespace

void InstallTreeAccessibility() {
    // The function-local static runs its initialiser once, so repeated calls from every new tree
    // install the factory a single time.
    static const bool installed = [] {
        QAccessible::installFactory(TreeFactory);
        return true;
    }();
    (void)installed;
}
