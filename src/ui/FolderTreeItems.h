#pragma once

#include <QAbstractItemModel>

class FolderNode;
class FolderTree;

// The rows of a folder tree for a tree view, one a folder with its children
// under it, each index pointing at its node. The navigator's model and the
// folder chooser's are both made of it; each says which tree it shows and
// what its rows hold.
class FolderTreeItems : public QAbstractItemModel
{
public:
    using QAbstractItemModel::QAbstractItemModel;

    FolderNode* nodeOf(const QModelIndex& index) const;
    QModelIndex indexOf(const FolderNode* node) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;

protected:
    // The tree shown; none while there is nothing to show.
    virtual const FolderTree* shownTree() const = 0;
};
