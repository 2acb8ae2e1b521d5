#pragma once

#include "storage/Records.h"

#include <QColor>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class CommandMap;
class DatabaseSession;
class FolderNode;
class FolderTree;
class FolderTreeDelegate;
class FolderTreeModel;
struct PartContext;
class QModelIndex;
class QTreeView;
class QWidget;
struct PithbookSettings;
struct ViewState;

// The navigator's behaviour: the folder commands (add, rename, delete, icon,
// flag, colour), moving the focus through the tree, in-place editing, keys,
// the context menu and what focusing a folder sets off. The window builds
// the tree view and the model; this attaches itself to them and to the
// command map. Construct it after the view's model was set.
class NavigatorController : public QObject
{
    Q_OBJECT
public:
    // Writes the folder file; the window's version reports a failure itself.
    using FolderWriter = std::function<void()>;
    NavigatorController(QTreeView* tree, FolderTreeModel* model, const PartContext& context,
                        FolderWriter writeFolders, QObject* parent = nullptr);

    FolderNode* focusedFolder() const;

    // Selects the folder, makes it the focused one, runs the focus handling
    // (also when it was focused already) and scrolls it to the middle.
    void focusFolder(FolderNode* node);
    // After a database was opened: shows its tree with each folder expanded
    // or collapsed as stored; nothing is focused and no focus change is told.
    void reloadTree();
    // Keeps the count drawn after a folder's name.
    void setQuoteCount(FolderNode* node, int count);

    // The commands, also reachable through the command map and the keys.
    void addFolder();
    void addSubfolder();
    void renameFolder();
    void deleteFolder();
    void setFolderIcon(int image);
    void setFolderFlag(int flag);
    void chooseFolderColor();
    void nextNonEmptyFolder();
    void back();
    void forward();
    void nextMarker(int marker);

    // The flag submenu, for the navigator toolbar's drop-down as well.
    QMenu* flagMenu() const { return m_flagMenu; }
    QMenu* iconMenu() const { return m_iconMenu; }
    QMenu* contextMenu() const { return m_contextMenu; }
    FolderTreeDelegate* delegate() const { return m_delegate; }

    // Builds the icon and flag menus; each item carries its image number.
    static QMenu* buildIconMenu(QWidget* parent, const std::function<void(int)>& choose);
    static QMenu* buildFlagMenu(QWidget* parent, const std::function<void(int)>& choose);

Q_SIGNALS:
    // The focused folder changed (or was focused again); node may be the root.
    // Not sent while ViewState::FocusEventsMuted is on.
    void folderFocused(FolderNode* node);
    // The tree or a folder changed: time to refresh the status.
    void treeChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void attachCommands();
    void attachMarkers();
    void buildContextMenu();
    void handleFocus(FolderNode* node);
    // Makes the node current and selected without a focus event.
    void makeCurrent(FolderNode* node);
    void finishMove();
    void moveFocus(FolderNode* (*step)(const FolderTree&, const FolderNode*));
    void scrollToMiddle(FolderNode* node);
    void startEditing(FolderNode* node);
    bool applyRename(FolderNode* node, const QString& text);
    void editConfirmed(FolderNode* node);
    void showDuplicateName();
    void onCollapsed(const QModelIndex& index);
    void sortTree();
    bool isExpanded(const FolderNode* node) const;
    bool focusedIsEditable() const;

    QTreeView* m_folderTree;
    FolderTreeModel* m_model;
    DatabaseSession& m_session;
    PithbookSettings& m_settings;
    ViewState& m_view;
    CommandMap& m_commands;
    FolderWriter m_writeFolders;
    FolderTreeDelegate* m_delegate = nullptr;
    QPointer<QMenu> m_iconMenu;
    QPointer<QMenu> m_flagMenu;
    QPointer<QMenu> m_contextMenu;
    QString m_rejectedName;
    bool m_reloading = false;
    bool m_unnamedFolder = false; // a folder was added and its in-place editor is open
};
