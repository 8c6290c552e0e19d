#pragma once
// TTreeView32: the small owner-drawn options tree. A fixed, always expanded hierarchy
// of rows, some with check boxes; a press selects a row or toggles a check box, a
// double click on a check-box row makes it the only checked one among its siblings,
// and every press that hits a row raises OnChange. No keyboard, scrolling or
// collapsing; a tree taller than the control is clipped.

#include "controls/TreeItems.h"
#include "gfx/PaintBox32.h"
#include "gfx/TRect.h"

#include <functional>
#include <memory>
#include <vector>

class TBitmap32List;

class TTreeView32 : public TPaintBox32 {
    Q_OBJECT
public:
    using TNotifyEvent = std::function<void(TTreeView32* sender)>;

    explicit TTreeView32(QWidget* parent = nullptr);
    ~TTreeView32() override;

    // The top-level list (its parent is none).
    TTreeItems& Items() { return *FItems; }

    TTreeItem* Selected() const { return FSelected; }
    void SetSelected(TTreeItem* item);

    // Source of the item pictures; not owned, may be null.
    TBitmap32List* Bitmap32List() const { return FBitmap32List; }
    void SetBitmap32List(TBitmap32List* list);

    // The item at a depth-first position counted from 0, or nullptr.
    TTreeItem* GetItemAbsoluteIndex(int index) const;
    // The depth-first position of an item of this tree; -1 for an item not in it.
    int AbsoluteIndex(const TTreeItem* item) const;

    // The row of an item in logical pixels; empty for an item not in the tree or
    // hidden under a collapsed parent.
    TRect ItemRect(const TTreeItem* item) const;
    // Whether every ancestor of the item is expanded.
    static bool IsShown(const TTreeItem* item);

    // What a point (logical pixels) hits.
    struct THit {
        TTreeItem* Item = nullptr;
        bool CheckCell = false; // in the check-box cell of an enabled item
    };
    THit HitTest(int x, int y) const;

    // Raised after every press that hits an item.
    TNotifyEvent OnChange;

    // Geometry and colours, in logical pixels.
    static constexpr int kFirstRowTop = 2;
    static constexpr int kRowHeight = 20;
    static constexpr int kGroupGap = 4; // before every top-level item but the first
    static constexpr int kIndentStep = 16;
    static constexpr int kFontPixels = 11; // Tahoma 8 pt at 96 DPI
    static constexpr TColor32 kBackground = 0xFFFFFFFF;
    static constexpr TColor kSelectedColor = 0xC08000;
    static constexpr TColor kLineColor = 0xE5E5E5;
    static constexpr int kDisabledAlpha = 110;

protected:
    void DoPaintBuffer() override;
    void MouseDown(const TMouseArgs& args) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    friend class TTreeItems;
    friend class TTreeItem;

    // One visited row of the layout walk.
    struct TRow {
        TTreeItem* Item;
        int Index; // position in its list
        int Level;
        TRect Rect; // logical pixels, exclusive right and bottom
        int Indent;
    };
    // Visits the rows top to bottom as they are laid out; stops when visit returns
    // true. Rows under a collapsed item are skipped unless all is set (they keep
    // their absolute index).
    bool WalkRows(const TTreeItems& list, int level, int& y,
                  const std::function<bool(const TRow&)>& visit, bool all = false) const;
    // The shown rows, top to bottom.
    std::vector<TTreeItem*> ShownItems() const;
    // Handles one navigation key; false for keys the tree does not use.
    bool NavigateBy(int key);
    void SelectAndNotify(TTreeItem* item);
    void PaintRow(const TRow& row);
    int PictureIndex(const TTreeItem* item) const;

    std::unique_ptr<TTreeItems> FItems;
    TTreeItem* FSelected = nullptr;
    TBitmap32List* FBitmap32List = nullptr;
};
