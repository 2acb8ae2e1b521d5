#pragma once

class DatabaseSession;

#include "FolderMoves.h"
#include "storage/Database.h"
#include "ui/FolderTreeItems.h"

#include <QAbstractItemModel>
#include <QByteArrayView>
#include <QIcon>

#include <functional>

// The navigator's model: one row per folder of the open database's tree. The
// root folder shows the database's name instead of its stored one. Every
// change the navigator makes to the tree goes through the edit functions
// below, so that views hear of it.
class FolderTreeModel : public FolderTreeItems
{
    Q_OBJECT
public:
    enum Roles {
        FolderIdRole = Qt::UserRole + 1,
        QuoteCountRole,
        QuoteCountTextRole, // "(n)" drawn after the name, or empty
        StateImageRole,     // folder icon number, 0 = the database icon
        FlagImageRole,      // flag number 1..40, 0 = none
        FlagIconRole,       // the flag's QIcon, or none
        TextColorRole,      // the folder's TColor, 0 = the normal text colour
        FolderNameRole,     // the stored Name, also for the root
    };

    explicit FolderTreeModel(QObject* parent = nullptr);

    // Shows the session's folder tree from now on, whatever database it opens.
    void follow(DatabaseSession& session);
    // The tree shown; call reset() after it was replaced or rebuilt.
    void setDatabase(Database* db, const QString& databaseName);
    void setDatabaseName(const QString& name);
    const QString& databaseName() const { return m_databaseName; }
    void reset();

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // An edited name goes to the rename handler, which decides what happens.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    using RenameHandler = std::function<bool(FolderNode*, const QString&)>;
    void setRenameHandler(RenameHandler handler) { m_renameHandler = std::move(handler); }

    static bool isRoot(const FolderNode* node);
    static QIcon folderIcon(int image);
    static QIcon flagIcon(int image);

    // ---- edits; each sets TreeModified except setQuoteCount ----
    // A new last child of `parent` (top level when null) with the next folder id.
    FolderNode* addFolder(FolderNode* parent, QByteArrayView name);
    // Removes the folder with its subtree.
    void removeFolder(FolderNode* node);
    // The name, cut to its 80 characters.
    void renameFolder(FolderNode* node, QByteArrayView name);
    void setIconIndex(FolderNode* node, int image);
    void setFlagMarker(FolderNode* node, int flag);
    void setTextColor(FolderNode* node, TColor color);
    // The cached count is no change of the tree: TreeModified stays as it is.
    void setQuoteCount(FolderNode* node, int count);
    // Sorts every level by name (nothing moves when autoSort is off).
    void sortTree(bool autoSort);
    // Moves a folder with its subtree; false when the place lies inside it.
    bool moveFolder(FolderNode* moved, FolderNode* target, FolderMoves::DropPosition position);
    // A branch from the clipboard as the last child of `parent`; null when the
    // data holds no folder.
    FolderNode* pasteBranch(FolderNode* parent, QByteArrayView data);

protected:
    const FolderTree* shownTree() const override;

private:
    // Runs a change that moves nodes; views keep their expanded and current folders.
    void relayout(const std::function<void()>& change);
    void changed(FolderNode* node, const std::function<void(FolderRecord&)>& change,
                 bool modifiesTree);

    Database* m_db = nullptr;
    QString m_databaseName;
    RenameHandler m_renameHandler;
};
