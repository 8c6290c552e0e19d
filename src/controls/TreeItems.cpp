/*
 * Owns tree items through vectors of unique_ptr. Each new item's child list is linked to the tree,
 * so freeing a selected item clears the tree's selection.
 */
#include "controls/TreeItems.h"

#include "controls/TreeView32.h"

TTreeItems::TTreeItems(TTreeItem* parent) : FParent(parent) {}

TTreeItems::~TTreeItems() {
    Clear();
}

TTreeItem* TTreeItems::Append(std::unique_ptr<TTreeItem> item) {
    // The tree pointer is handed to the new item's own child list, so its children receive it in
    // turn when they are appended.
    item->FItems.FTree = FTree;
    FList.push_back(std::move(item));
    return FList.back().get();
}

TTreeItem* TTreeItems::Add(const QString& caption) {
    TTreeItem* item = Append(std::make_unique<TTreeItem>(FParent));
    item->FCaption = caption;
    return item;
}

TTreeItem* TTreeItems::AddCheckbox(const QString& caption) {
    TTreeItem* item = Append(std::make_unique<TTreeCheckboxItem>(FParent));
    item->FCaption = caption;
    return item;
}

TTreeItem* TTreeItems::Item(int index) const {
    return index >= 0 && index < Count() ? FList[std::size_t(index)].get() : nullptr;
}

void TTreeItems::Clear() {
    while (!FList.empty())
        FList.pop_back();
}

TTreeItem::TTreeItem(TTreeItem* parent) : FParent(parent), FItems(this) {}

TTreeItem::~TTreeItem() {
    // A freed item must not stay selected.
    TTreeView32* tree = FItems.FTree;
    if (tree && tree->FSelected == this) tree->FSelected = nullptr;
}

int TTreeItem::Level() const {
    // Counts the parent links, so a child of a top-level item has level 1.
    int level = 0;
    for (const TTreeItem* p = FParent; p; p = p->FParent)
        ++level;
    return level;
}
