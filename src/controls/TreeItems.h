#pragma once
// The items of TTreeView32: TTreeItems (an owning list), TTreeItem (a row with a
// caption, an optional picture and a child list) and TTreeCheckboxItem (a row with a
// check box). Owners set the public F... fields directly and repaint the tree.

#include <memory>
#include <vector>

#include <QString>

class TTreeItem;
class TTreeView32;

class TTreeItems {
public:
    explicit TTreeItems(TTreeItem* parent);
    ~TTreeItems();
    TTreeItems(const TTreeItems&) = delete;
    TTreeItems& operator=(const TTreeItems&) = delete;

    // Appends a new item whose parent is this list's owner.
    TTreeItem* Add(const QString& caption);
    // The same with an unchecked check-box item.
    TTreeItem* AddCheckbox(const QString& caption);

    int Count() const { return int(FList.size()); }
    // The item at index; nullptr outside 0..Count()-1.
    TTreeItem* Item(int index) const;
    // Frees the items, last to first.
    void Clear();

    TTreeItem* FParent;

private:
    friend class TTreeView32;
    friend class TTreeItem;
    TTreeItem* Append(std::unique_ptr<TTreeItem> item);

    std::vector<std::unique_ptr<TTreeItem>> FList;
    // The tree the list belongs to, if any; its selection is cleared when the
    // selected item is freed.
    TTreeView32* FTree = nullptr;
};

class TTreeItem {
public:
    explicit TTreeItem(TTreeItem* parent);
    virtual ~TTreeItem();
    TTreeItem(const TTreeItem&) = delete;
    TTreeItem& operator=(const TTreeItem&) = delete;

    // The number of ancestors: 0 for a top-level item.
    int Level() const;
    TTreeItems& Items() { return FItems; }
    const TTreeItems& Items() const { return FItems; }

    TTreeItem* FParent;
    QString FCaption = QStringLiteral("Item");
    int FImageIndex = -1;
    bool FEnabled = true; // disabled items draw faded and their check box is locked
    bool FLineUp = false; // separator line under the item
    bool FExpanded = true; // its children are shown

private:
    friend class TTreeItems;
    TTreeItems FItems;
};

class TTreeCheckboxItem : public TTreeItem {
public:
    using TTreeItem::TTreeItem;
    bool FChecked = false;
};
