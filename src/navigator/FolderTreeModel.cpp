/*
 * Presents the open database's folder tree to Qt views and carries out the navigator's edits on
 * it. Each edit wraps the change to the tree in the matching Qt notifications: insert and remove
 * for single branches, dataChanged for record fields, and a layout change for sorting and moving.
 * follow ties the model to a session, which swaps the database under it. The model does not own
 * the database, and without one data is empty and the edit functions do nothing.
 */
#include "FolderTreeModel.h"

#include "session/DatabaseSession.h"

#include "FolderRules.h"

#include <QColor>
#include <QIcon>

FolderTreeModel::FolderTreeModel(QObject* parent) : FolderTreeItems(parent) {}

void FolderTreeModel::setDatabase(Database* db, const QString& databaseName)
{
    beginResetModel();
    // Both fields change inside the reset, so views drop their old indexes before they ask about
    // the new tree. A null database is allowed and shows nothing.
    m_db = db;
    m_databaseName = databaseName;
    endResetModel();
}

void FolderTreeModel::setDatabaseName(const QString& name)
{
    m_databaseName = name;
    if (m_db && !m_db->folders.isEmpty()) {
        const QModelIndex root = index(0, 0);
        // Only the display text depends on the database name; the edit text stays the stored
        // folder name.
        Q_EMIT dataChanged(root, root, {Qt::DisplayRole});
    }
}

void FolderTreeModel::reset()
{
    // Nothing happens between the two calls because the tree has been changed elsewhere by now.
    // Views lose their selection and open branches, which the edit functions avoid by sending
    // narrower signals.
    beginResetModel();
    endResetModel();
}

bool FolderTreeModel::isRoot(const FolderNode* node)
{
    // Stricter than FolderRules::isRootFolder, which looks at the id alone. A copy of the root
    // pasted into another folder therefore shows its stored name, yet remains uneditable through
    // flags().
    return node && !node->parent() && node->data().FolderId == Database::RootFolderId;
}

QIcon FolderTreeModel::folderIcon(int image)
{
    return FolderRowDrawing::folderIcon(image);
}

QIcon FolderTreeModel::flagIcon(int image)
{
    return FolderRowDrawing::flagIcon(image);
}

const FolderTree* FolderTreeModel::shownTree() const
{
    return m_db ? &m_db->folders : nullptr;
}

QVariant FolderTreeModel::data(const QModelIndex& index, int role) const
{
    const FolderNode* n = nodeOf(index);
    if (!n)
        return {};
    const FolderRecord& d = n->data();
    switch (role) {
    case Qt::DisplayRole:
        return isRoot(n) ? m_databaseName : d.Name.text();
    case Qt::EditRole:
    case FolderNameRole:
        return d.Name.text();
    case Qt::DecorationRole:
        return folderIcon(FolderRules::stateImage(n));
    case Qt::ForegroundRole:
        // Red sits in the lowest byte: 0x000080FF gives red 255, green 128, blue 0. For zero and
        // negative values the empty QVariant lets the view use its normal text colour.
        return d.TextColor > 0 ? QVariant(QColor(d.TextColor & 0xFF, (d.TextColor >> 8) & 0xFF,
                                                 (d.TextColor >> 16) & 0xFF))
                               : QVariant();
    case FolderIdRole:
        return d.FolderId;
    case QuoteCountRole:
        return d.QuoteCount;
    case QuoteCountTextRole:
        return FolderRules::countText(n);
    case StateImageRole:
        return FolderRules::stateImage(n);
    case FlagImageRole:
        return FolderRules::flagImage(n);
    case FlagIconRole: {
        const int flag = FolderRules::flagImage(n);
        return flag ? QVariant(flagIcon(flag)) : QVariant();
    }
    case TextColorRole:
        return d.TextColor;
    default:
        return {};
    }
}

Qt::ItemFlags FolderTreeModel::flags(const QModelIndex& index) const
{
    const FolderNode* n = nodeOf(index);
    if (!n)
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!FolderRules::isRootFolder(n))
        f |= Qt::ItemIsEditable;
    return f;
}

bool FolderTreeModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    FolderNode* n = nodeOf(index);
    // Without a handler every edit is refused, as the model never renames by itself here. The
    // handler is expected to call renameFolder, which sends the dataChanged signal.
    if (!n || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable) || !m_renameHandler)
        return false;
    return m_renameHandler(n, value.toString());
}

// ---- edits --------------------------------------------------------------------------

FolderNode* FolderTreeModel::addFolder(FolderNode* parent, QByteArrayView name)
{
    if (!m_db)
        return nullptr;
    // The row has to be announced before the node exists. With three children it is 3, the place
    // an appended node takes, and the same number fetches the node for the return value.
    const int row = parent ? parent->childCount() : m_db->folders.topLevelCount();
    beginInsertRows(indexOf(parent), row, row);
    m_db->AddFolderNode(parent, name);
    endInsertRows();
    m_db->TreeModified = true;
    return parent ? parent->child(row) : m_db->folders.topLevel(row);
}

void FolderTreeModel::removeFolder(FolderNode* node)
{
    if (!m_db || !node)
        return;
    // Row and parent are read while the node is still in the tree; after remove() the pointer must
    // not be used.
    const int row = node->row();
    beginRemoveRows(indexOf(node->parent()), row, row);
    m_db->folders.remove(node);
    endRemoveRows();
    m_db->TreeModified = true;
}

void FolderTreeModel::changed(FolderNode* node, const std::function<void(FolderRecord&)>& change,
                              bool modifiesTree)
{
    if (!m_db || !node)
        return;
    // Common path of the field setters: change the record, mark the tree if asked, then notify.
    // The record must be complete before dataChanged, because views may read it back at once.
    change(m_db->folders.edit(node));
    if (modifiesTree)
        m_db->TreeModified = true;
    const QModelIndex i = indexOf(node);
    // No roles are named, so views refresh everything about the row, including the texts and
    // images derived from the record.
    Q_EMIT dataChanged(i, i);
}

void FolderTreeModel::renameFolder(FolderNode* node, QByteArrayView name)
{
    changed(
        node, [name](FolderRecord& d) { d.Name.assign(name); }, true);
}

void FolderTreeModel::setIconIndex(FolderNode* node, int image)
{
    changed(
        node, [image](FolderRecord& d) { d.IconIndex = image; }, true);
}

void FolderTreeModel::setFlagMarker(FolderNode* node, int flag)
{
    changed(
        node, [flag](FolderRecord& d) { d.FlagMarker = flag; }, true);
}

void FolderTreeModel::setTextColor(FolderNode* node, TColor color)
{
    changed(
        node, [color](FolderRecord& d) { d.TextColor = color; }, true);
}

void FolderTreeModel::setQuoteCount(FolderNode* node, int count)
{
    // An unchanged count sends no signal, which spares the views a repaint when counts are set
    // again.
    if (node && node->data().QuoteCount != count)
        changed(
            node, [count](FolderRecord& d) { d.QuoteCount = count; }, false);
}

void FolderTreeModel::sortTree(bool autoSort)
{
    if (!m_db || !autoSort)
        return;
    relayout([this, autoSort] { FolderRules::sortTree(m_db->folders, autoSort); });
}

void FolderTreeModel::relayout(const std::function<void()>& change)
{
    // Must come before the list of persistent indexes is taken, since views and selection models
    // may create such indexes in response to this signal.
    Q_EMIT layoutAboutToBeChanged();
    // Nodes survive the reordering; only their rows change.
    const QModelIndexList before = persistentIndexList();
    // An index is tied to a row, which the change may alter, so the nodes are remembered instead
    // and asked for their new index afterwards.
    std::vector<FolderNode*> nodes;
    nodes.reserve(std::size_t(before.size()));
    for (const QModelIndex& i : before)
        nodes.push_back(nodeOf(i));
    change();
    QModelIndexList after;
    after.reserve(before.size());
    for (FolderNode* n : nodes)
        after << indexOf(n);
    // The two lists are matched by position, so `after` must keep the order and length of
    // `before`.
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged();
}

bool FolderTreeModel::moveFolder(FolderNode* moved, FolderNode* target,
                                 FolderMoves::DropPosition position)
{
    // A folder moved into its own subtree would be cut off from the rest of the tree, so this is
    // refused before any signal is sent.
    if (!m_db || !moved || !target || target->isInside(moved))
        return false;
    relayout([&] { FolderMoves::moveFolder(m_db->folders, moved, target, position); });
    m_db->TreeModified = true;
    return true;
}

FolderNode* FolderTreeModel::pasteBranch(FolderNode* parent, QByteArrayView data)
{
    if (!m_db)
        return nullptr;
    // Read into a tree of its own first, so that views only hear of a whole branch.
    FolderTree scratch;
    FolderNode* top = FolderMoves::pasteBranch(scratch, nullptr, data);
    if (!top)
        return nullptr;
    // The branch is appended, so its row equals the present number of siblings. Only its top row
    // is announced; views find the descendants through it.
    const int row = parent ? parent->childCount() : m_db->folders.topLevelCount();
    beginInsertRows(indexOf(parent), row, row);
    // take() releases the branch from scratch, which is destroyed on return, and insert() hands it
    // to the database's tree.
    FolderNode* inserted = m_db->folders.insert(parent, scratch.take(top));
    endInsertRows();
    m_db->TreeModified = true;
    return inserted;
}

void FolderTreeModel::follow(DatabaseSession& session)
{
    // The old database is let go before it is replaced, so no view can reach its nodes in the
    // meantime. With `this` as context the connections end when the model is destroyed.
    connect(&session, &DatabaseSession::aboutToReplace, this,
            [this] { setDatabase(nullptr, QString()); });
    connect(&session, &DatabaseSession::replaced, this,
            [this, &session] { setDatabase(&session.db(), session.CurrentDatabaseName()); });
    connect(&session, &DatabaseSession::foldersChanged, this, [this] { reset(); });
}
