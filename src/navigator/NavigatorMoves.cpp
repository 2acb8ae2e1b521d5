/*
 * Moves and copies folders within the tree, by clipboard and by drag and drop. Mouse and drag
 * events reach eventFilter, which starts a drag, answers whether a row takes it and hands the drop
 * on; dropped quotations are only announced by a signal, while folders are moved here. Copy, cut
 * and drag all act on the focused folder, and a cut changes nothing in the tree until the paste. A
 * successful paste or folder move ends the same way: sort, treeChanged, a noted change and the
 * folder file written.
 */
#include "NavigatorMoves.h"

#include "FolderRules.h"
#include "FolderTreeModel.h"
#include "session/DatabaseSession.h"
#include "session/Settings.h"
#include "session/ViewState.h"
#include "storage/Win1252.h"
#include "ui/DragData.h"
#include "ui/MessageDialog.h"
#include "ui/PartContext.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>

using FolderMoves::DragSource;
using FolderMoves::DropPosition;

namespace
{
const char* const GeneralTopic = "Application Dialog Messages\\General Information.htm";
const char* const DeletingTopic = "Application Dialog Messages\\Deleting.htm";
const char* const DuplicateTopic = "Application Dialog Messages\\Duplicate records.htm";
constexpr int kEdgeZone = 16; // pixels near the top and bottom that scroll a drag

// A child of `parent` other than `moved` with its name; none at the top
// level or when names may repeat.
bool nameTakenUnder(const FolderNode* parent, const FolderNode* moved, bool allowDuplicates)
{
    if (!parent || allowDuplicates)
        return false;
    for (int i = 0; i < parent->childCount(); ++i) {
        const FolderNode* c = parent->child(i);
        // The moved folder is skipped, so dropping it among its present siblings does not clash
        // with its own name.
        if (c != moved && Win1252::equalsAZ(c->data().Name.view(), moved->data().Name.view()))
            return true;
    }
    return false;
}
} // namespace

// Without a parent the tree view owns this object, so the two go away together.
NavigatorMoves::NavigatorMoves(QTreeView* tree, FolderTreeModel* model, const PartContext& context,
                               FolderWriter writeFolders, QObject* parent)
    : QObject(parent ? parent : tree), m_folderTree(tree), m_model(model), m_session(context.session),
      m_settings(context.settings), m_view(context.view), m_writeFolders(std::move(writeFolders))
{
    m_folderTree->setAcceptDrops(true);
    m_folderTree->viewport()->setAcceptDrops(true);
    // A scroll area gets its mouse and drag events through the viewport, so a filter on the tree
    // view itself would miss them.
    m_folderTree->viewport()->installEventFilter(this);
    m_autoScroll = new QTimer(this);
    m_autoScroll->setInterval(60);
    connect(m_autoScroll, &QTimer::timeout, this, &NavigatorMoves::scrollNearEdges);
    // A cut folder belongs to the database it was cut from.
    connect(&m_session, &DatabaseSession::aboutToReplace, this, [this] {
        // The pointer must not outlive the tree it points into. The clipboard is left alone, so
        // its branch can still be pasted afterwards, but as a plain copy.
        m_cutFolder = nullptr;
        m_cutData.clear();
    });
}

FolderNode* NavigatorMoves::focusedFolder() const
{
    return m_model->nodeOf(m_folderTree->currentIndex());
}

// ---- clipboard ---------------------------------------------------------------------------

bool NavigatorMoves::canCopyFolder() const
{
    const FolderNode* n = focusedFolder();
    return n && !FolderRules::isRootFolder(n);
}

void NavigatorMoves::copyFolder()
{
    // The question is asked only when there is a folder to copy, and any answer but MrYes leaves
    // the clipboard and a pending cut as they were.
    if (!canCopyFolder() ||
        MessageChoice(Confirmation,
                      QCoreApplication::translate(
                          "NavigatorMoves", "Are you sure you want to copy this folder and it's "
                                            "sub-folders to the clipboard?"),
                      HelpReference(QString::fromLatin1(GeneralTopic)),
                      QCoreApplication::translate("NavigatorMoves", "&Cancel"),
                      QCoreApplication::translate("NavigatorMoves", "&Do Not Copy"),
                      QCoreApplication::translate("NavigatorMoves", "&Copy")) != MrYes)
        return;
    putOnClipboard(false);
}

void NavigatorMoves::cutFolder()
{
    if (!canCopyFolder() ||
        MessageChoice(Warning,
                      QCoreApplication::translate(
                          "NavigatorMoves", "Are you sure you want to cut this folder and it's "
                                            "sub-folders to the clipboard?"),
                      HelpReference(QString::fromLatin1(DeletingTopic)),
                      QCoreApplication::translate("NavigatorMoves", "&Cancel"),
                      QCoreApplication::translate("NavigatorMoves", "&Do Not Cut"),
                      QCoreApplication::translate("NavigatorMoves", "&Cut")) != MrYes)
        return;
    putOnClipboard(true);
}

// Dereferences the focused folder unchecked, so callers must have passed canCopyFolder first.
void NavigatorMoves::putOnClipboard(bool cut)
{
    const FolderNode* node = focusedFolder();
    const QByteArray branch = FolderMoves::branchData(*node);
    QMimeData* data = DragData::make(DragData::BranchMime, branch);
    // The plain text lets other programs paste the branch too.
    data->setText(FolderMoves::branchText(*node));
    QApplication::clipboard()->setMimeData(data);
    // A copy made after a cut clears the pending cut, so that earlier folder stays where it is.
    m_cutFolder = cut ? const_cast<FolderNode*>(node) : nullptr;
    m_cutData = cut ? branch : QByteArray();
}

bool NavigatorMoves::canPasteFolders() const
{
    return focusedFolder() &&
           DragData::isOurs(QApplication::clipboard()->mimeData(), DragData::BranchMime);
}

void NavigatorMoves::pasteFolders()
{
    FolderNode* target = focusedFolder();
    QByteArray branch;
    if (!target ||
        !DragData::isOurs(QApplication::clipboard()->mimeData(), DragData::BranchMime, &branch))
        return;
    // The cut folder leaves its place now, if it is still in the tree.
    FolderNode* cut = nullptr;
    // The bytes are compared because the clipboard may hold a different branch by now; then
    // nothing is removed and the paste just adds. The remembered pointer may also be stale, so it
    // is only compared with the nodes of the current tree and not dereferenced until found there.
    if (m_cutFolder && branch == m_cutData) {
        const auto nodes = m_session.db().folders.preOrder();
        if (std::find(nodes.begin(), nodes.end(), m_cutFolder) != nodes.end())
            cut = m_cutFolder;
    }
    // Has to come before the paste: removing the cut folder afterwards would take the target and
    // the newly pasted branch with it.
    if (cut && target->isInside(cut))
        return; // a folder cannot be moved inside itself
    // Pasting comes before removing, so a failed paste leaves the cut folder in its place.
    if (!m_model->pasteBranch(target, branch))
        return;
    if (cut) {
        // LastDropFolder would otherwise keep pointing into the branch that is about to be
        // removed.
        if (m_view.LastDropFolder && m_view.LastDropFolder->isInside(cut))
            m_view.LastDropFolder = nullptr;
        m_model->removeFolder(cut);
        // The cut is used up: pasting the same clipboard again adds a copy and removes nothing.
        m_cutFolder = nullptr;
        m_cutData.clear();
    }
    m_folderTree->expand(m_model->indexOf(target));
    m_model->sortTree(m_settings.AutoSortTree);
    Q_EMIT treeChanged();
    // One step, written at once like a drop.
    m_session.noteChange(cut ? QCoreApplication::translate("NavigatorMoves", "Move Folder")
                             : QCoreApplication::translate("NavigatorMoves", "Paste Folder"));
    m_writeFolders();
}

// ---- drags -------------------------------------------------------------------------------

DragSource NavigatorMoves::sourceOf(const QMimeData* data) const
{
    if (DragData::isOurs(data, DragData::FolderMime))
        return DragSource::Folder;
    if (DragData::isOurs(data, DragData::QuotationsMime))
        return DragSource::Quotations;
    return DragSource::Other;
}

FolderNode* NavigatorMoves::targetAt(const QPoint& pos, DropPosition* position) const
{
    const QModelIndex index = m_folderTree->indexAt(pos);
    FolderNode* node = m_model->nodeOf(index);
    // The position is written only when there is a row under the pointer, so callers set a
    // starting value themselves.
    if (node && position) {
        const QRect row = m_folderTree->visualRect(index);
        *position = FolderMoves::positionInRow(pos.y(), row.top(), row.height());
    }
    return node;
}

bool NavigatorMoves::acceptsDrag(const QMimeData* data, const QPoint& pos) const
{
    DropPosition position = DropPosition::On;
    FolderNode* target = targetAt(pos, &position);
    // The focused folder is passed as the one being dragged, since startDrag takes it from there.
    return FolderMoves::acceptsDrop(sourceOf(data), target, position, focusedFolder());
}

bool NavigatorMoves::drop(const QMimeData* data, const QPoint& pos)
{
    if (!acceptsDrag(data, pos))
        return false;
    DropPosition position = DropPosition::On;
    FolderNode* target = targetAt(pos, &position);
    if (sourceOf(data) == DragSource::Quotations) {
        // The position within the row plays no part for quotations; the receiver learns only the
        // target folder.
        Q_EMIT quotationsDropped(target);
        return true;
    }
    return dropFolder(target, position);
}

bool NavigatorMoves::dropFolder(FolderNode* target, DropPosition position)
{
    // The drag data names no folder, so the move relies on the focus still being on the folder
    // that was dragged.
    FolderNode* moved = focusedFolder();
    const FolderMoves::Attach at = FolderMoves::attachPoint(target, position);
    if (nameTakenUnder(at.parent, moved, m_settings.CanAllowDupTreeNames)) {
        MessageOk(Error,
                  QLatin1Char('"') + moved->data().Name.text() +
                      QCoreApplication::translate(
                          "NavigatorMoves",
                          "\"\n\r\n\rThere is already an item with this name within "
                          "this folder. If you want to have duplicate items, you need "
                          "to adjust your settings in Pithbook."),
                  HelpReference(QString::fromLatin1(DuplicateTopic)));
        // Reported as a refused drop; the tree is still unchanged at this point.
        return false;
    }
    if (!m_model->moveFolder(moved, target, position))
        return false;
    if (position == DropPosition::On)
        m_folderTree->expand(m_model->indexOf(target));
    m_model->sortTree(m_settings.AutoSortTree);
    // Scrolls only after sorting, which may have put the folder in another row.
    m_folderTree->scrollTo(m_model->indexOf(moved));
    Q_EMIT treeChanged();
    m_session.noteChange(QCoreApplication::translate("NavigatorMoves", "Move Folder"));
    m_writeFolders();
    return true;
}

void NavigatorMoves::startDrag()
{
    FolderNode* node = focusedFolder();
    if (!node || FolderRules::isRootFolder(node))
        return; // the root stays where it is
    auto* drag = new QDrag(m_folderTree);
    drag->setMimeData(DragData::make(DragData::FolderMime));
    // Blocks until the drag ends, with the drop handled meanwhile by eventFilter. The result is
    // not needed, because dropFolder has already done the move.
    drag->exec(Qt::MoveAction);
}

// Runs on each timer tick, so the tree keeps scrolling while the pointer rests near an edge. With
// a viewport 300 pixels high, y = 10 scrolls up, y = 290 scrolls down, and 16 to 284 does nothing.
void NavigatorMoves::scrollNearEdges()
{
    if (!m_settings.AutoScrollNavigatorOnDrag)
        return;
    const int height = m_folderTree->viewport()->height();
    QScrollBar* bar = m_folderTree->verticalScrollBar();
    if (m_dragPos.y() < kEdgeZone)
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (m_dragPos.y() > height - kEdgeZone)
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
}

bool NavigatorMoves::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_folderTree->viewport())
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        // Pressing another button while the left one is held clears the flag and so calls off a
        // drag that has not begun. The press itself goes on to the view, which can make the
        // pressed row current before startDrag reads the focus.
        m_pressed = e->button() == Qt::LeftButton;
        m_pressPos = e->position().toPoint();
        break;
    }
    case QEvent::MouseButtonRelease:
        m_pressed = false;
        break;
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        // The distance is the sum of both directions: with a start distance of 10, moving 6 across
        // and 4 down is enough.
        if (m_pressed && (e->buttons() & Qt::LeftButton) &&
            (e->position().toPoint() - m_pressPos).manhattanLength() >=
                QApplication::startDragDistance()) {
            // Cleared first because the drag runs its own event loop and the button release may
            // not arrive here; a later move must not start a second drag.
            m_pressed = false;
            startDrag();
            return true;
        }
        break;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* e = static_cast<QDragMoveEvent*>(event);
        // Kept for scrollNearEdges, which is called by the timer and has no event to ask.
        m_dragPos = e->position().toPoint();
        // Started only once, since a restart on every move would keep putting off the next tick.
        if (!m_autoScroll->isActive())
            m_autoScroll->start();
        // Another program's data is refused here as anywhere in the window.
        if (acceptsDrag(e->mimeData(), m_dragPos)) {
            e->setDropAction(Qt::MoveAction);
            e->accept();
        } else {
            e->ignore();
        }
        if (event->type() == QEvent::DragEnter && sourceOf(e->mimeData()) != DragSource::Other)
            e->accept(); // keep hearing of the drag while it crosses refused rows
        // Handled here in both cases, so the view's own drag handling does not run and change the
        // answer.
        return true;
    }
    case QEvent::DragLeave:
        m_autoScroll->stop();
        return true;
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        // A drop is not followed by a DragLeave, so the timer is stopped here as well, and before
        // drop() because that may open a message box during which the tree would go on scrolling.
        m_autoScroll->stop();
        if (drop(e->mimeData(), e->position().toPoint())) {
            e->setDropAction(Qt::MoveAction);
            e->accept();
        } else {
            e->ignore();
        }
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
