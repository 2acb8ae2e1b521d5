/*
 * Maps a folder tree to model indexes by keeping the node's raw pointer in each index, so a node
 * must outlive the indexes made for it.
 */
#include "FolderTreeItems.h"

#include "storage/FolderTree.h"

FolderNode* FolderTreeItems::nodeOf(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<FolderNode*>(index.internalPointer()) : nullptr;
}

QModelIndex FolderTreeItems::indexOf(const FolderNode* node) const
{
    if (!node)
        return {};
    return createIndex(node->row(), 0, const_cast<FolderNode*>(node));
}

QModelIndex FolderTreeItems::index(int row, int column, const QModelIndex& parent) const
{
    const FolderTree* tree = shownTree();
    if (!tree || column != 0 || row < 0 || row >= rowCount(parent))
        return {};
    // An invalid parent stands for the invisible root, whose rows are the tree's top-level
    // folders.
    const FolderNode* p = nodeOf(parent);
    return createIndex(row, 0, p ? p->child(row) : tree->topLevel(row));
}

QModelIndex FolderTreeItems::parent(const QModelIndex& child) const
{
    const FolderNode* n = nodeOf(child);
    // A top-level node has no parent node, and indexOf turns that null into the invalid index
    // views expect.
    return n ? indexOf(n->parent()) : QModelIndex();
}

int FolderTreeItems::rowCount(const QModelIndex& parent) const
{
    const FolderTree* tree = shownTree();
    if (!tree || parent.column() > 0)
        return 0;
    const FolderNode* p = nodeOf(parent);
    return p ? p->childCount() : tree->topLevelCount();
}

int FolderTreeItems::columnCount(const QModelIndex&) const
{
    return 1;
}
