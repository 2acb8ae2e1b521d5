#pragma once

#include "FolderMoves.h"

#include <QByteArray>
#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>

class DatabaseSession;
class FolderNode;
class FolderTreeModel;
class QDropEvent;
class QMimeData;
class QTimer;
class QTreeView;
struct PartContext;
struct PithbookSettings;
struct ViewState;

// Moving folders in the navigator: dragging a folder to another place,
// taking quotations dragged from the quote list, and cutting, copying and
// pasting folders with their sub-folders through the clipboard.
class NavigatorMoves : public QObject
{
    Q_OBJECT
public:
    using FolderWriter = std::function<void()>;
    NavigatorMoves(QTreeView* tree, FolderTreeModel* model, const PartContext& context,
                   FolderWriter writeFolders, QObject* parent = nullptr);

    // The focused folder may go to the clipboard (the root never does).
    bool canCopyFolder() const;
    void copyFolder();
    void cutFolder();
    // The clipboard holds folders of ours and a folder is focused.
    bool canPasteFolders() const;
    void pasteFolders();

    // Drops, also for tests that drive them without a mouse: what a drag of
    // `data` at `pos` (viewport coordinates) would do, and the drop itself.
    bool acceptsDrag(const QMimeData* data, const QPoint& pos) const;
    bool drop(const QMimeData* data, const QPoint& pos);

Q_SIGNALS:
    // Quotations of the quote list were dropped on `target`; the window moves them.
    void quotationsDropped(FolderNode* target);
    // A folder moved or folders were pasted: time to refresh the status.
    void treeChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FolderMoves::DragSource sourceOf(const QMimeData* data) const;
    FolderNode* targetAt(const QPoint& pos, FolderMoves::DropPosition* position) const;
    FolderNode* focusedFolder() const;
    void putOnClipboard(bool cut);
    void startDrag();
    void scrollNearEdges();
    bool dropFolder(FolderNode* target, FolderMoves::DropPosition position);

    QTreeView* m_folderTree;
    FolderTreeModel* m_model;
    DatabaseSession& m_session;
    PithbookSettings& m_settings;
    ViewState& m_view;
    FolderWriter m_writeFolders;
    // The folder cut last, with the branch data it went to the clipboard as;
    // it leaves its place when that data is pasted.
    FolderNode* m_cutFolder = nullptr;
    QByteArray m_cutData;
    QPoint m_pressPos;
    bool m_pressed = false;
    QPoint m_dragPos;
    QTimer* m_autoScroll = nullptr;
};
