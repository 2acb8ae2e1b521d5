#include "FolderTreeModel.h"

#include <QIcon>

FolderTreeModel::FolderTreeModel(QObject* parent) : QAbstractItemModel(parent) {}

void FolderTreeModel::setDatabase(const Database* db, const QString& databaseName)
{
    beginResetModel();
    m_db = db;
    m_databaseName = databaseName;
    endResetModel();
}

void FolderTreeModel::setDatabaseName(const QString& name)
{
    m_databaseName = name;
    if (m_db && !m_db->folders.isEmpty()) {
        const QModelIndex root = index(0, 0);
        Q_EMIT dataChanged(root, root, {Qt::DisplayRole});
    }
}

void FolderTreeModel::reset()
{
    beginResetModel();
    endResetModel();
}

bool FolderTreeModel::isRoot(const FolderNode* node)
{
    return node && !node->parent() && node->data().FolderId == Database::RootFolderId;
}

FolderNode* FolderTreeModel::nodeOf(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<FolderNode*>(index.internalPointer()) : nullptr;
}

QModelIndex FolderTreeModel::indexOf(const FolderNode* node) const
{
    if (!node)
        return {};
    return createIndex(node->row(), 0, const_cast<FolderNode*>(node));
}

QModelIndex FolderTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (!m_db || column != 0 || row < 0)
        return {};
    const FolderNode* p = nodeOf(parent);
    const int count = p ? p->childCount() : m_db->folders.topLevelCount();
    if (row >= count)
        return {};
    return createIndex(row, 0, p ? p->child(row) : m_db->folders.topLevel(row));
}

QModelIndex FolderTreeModel::parent(const QModelIndex& child) const
{
    const FolderNode* n = nodeOf(child);
    return n ? indexOf(n->parent()) : QModelIndex();
}

int FolderTreeModel::rowCount(const QModelIndex& parent) const
{
    if (!m_db || parent.column() > 0)
        return 0;
    const FolderNode* p = nodeOf(parent);
    return p ? p->childCount() : m_db->folders.topLevelCount();
}

int FolderTreeModel::columnCount(const QModelIndex&) const { return 1; }

QVariant FolderTreeModel::data(const QModelIndex& index, int role) const
{
    const FolderNode* n = nodeOf(index);
    if (!n)
        return {};
    const TFolderNodeData& d = n->data();
    switch (role) {
    case Qt::DisplayRole:
        return isRoot(n) ? m_databaseName : d.Name.text();
    case Qt::DecorationRole: {
        const int image = isRoot(n) ? 0 : (d.IconIndex >= 1 && d.IconIndex <= 79 ? d.IconIndex : 1);
        return QIcon(QStringLiteral(":/share/icons/folders/folder-%1.svg").arg(image, 2, 10, QLatin1Char('0')));
    }
    case FolderIdRole:
        return d.FolderId;
    case QuoteCountRole:
        return d.QuoteCount;
    default:
        return {};
    }
}
