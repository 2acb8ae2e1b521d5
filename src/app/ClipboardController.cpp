/*
 * Sends Cut, Copy and Paste to the control that has the keyboard focus, and files or moves
 * quotations between folders. Taking quotations stores their indexes in m_clip and puts their text
 * on the clipboard together with a serial; pasting compares that serial with m_clip's to learn
 * whether the stored indexes still belong to what the clipboard holds. A paste and a drop both end
 * by raising the target's count in the folder model, setting TreeModified, calling CommitChange
 * and emitting a signal.
 */
#include "ClipboardController.h"

#include "WindowFrame.h"
#include "session/DatabaseSession.h"
#include "session/ViewState.h"
#include "ui/ChangeCommit.h"
#include "ui/Commands.h"
#include "session/Settings.h"
#include "navigator/FolderMoves.h"
#include "navigator/FolderTreeModel.h"
#include "navigator/NavigatorController.h"
#include "navigator/NavigatorMoves.h"
#include "quotelist/PreviewPane.h"
#include "quotelist/QuoteListModel.h"
#include "quotelist/QuoteListView.h"
#include "ui/BackupPrompt.h"
#include "ui/DragData.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTextBrowser>
#include <QTreeView>

ClipboardController::ClipboardController(WindowFrame& frame, NavigatorController* navigator,
                                         NavigatorMoves* moves, PartContext context, QObject* parent)
    : QObject(parent), m_frame(frame), m_navigator(navigator), m_moves(moves), m_context(context)
{
    connect(m_moves, &NavigatorMoves::quotationsDropped, this, &ClipboardController::dropQuotationsOn);
    // The indexes in m_clip point into the open database, so they must not outlive it. The serial
    // falls back to 0 while takeQuotations counts from 1, so a clip still on the clipboard no
    // longer matches.
    connect(&m_context.session, &DatabaseSession::aboutToReplace, this, [this] { m_clip = {}; });

    // The root folder never goes to the clipboard; other panes decide for themselves.
    auto canTake = [this] {
        // True with the focus outside the tree, even when no quotation is selected; takeQuotations
        // checks for that itself.
        return QApplication::focusWidget() != m_frame.folderTree || m_moves->canCopyFolder();
    };
    CommandMap& c = m_context.commands;
    c.handle(
        Cmd::Copy, [this] { run(ClipCopy); }, canTake);
    c.handle(
        Cmd::Cut, [this] { run(ClipCut); }, canTake);
    c.handle(Cmd::Paste, [this] { run(ClipPaste); });
}

void ClipboardController::run(ClipCommand command)
{
    QWidget* focus = QApplication::focusWidget();
    if (focus == m_frame.folderTree) {
        // A paste in the tree tries folders first and turns to quotations when canPasteFolders()
        // says no.
        if (command == ClipCopy)
            m_moves->copyFolder();
        else if (command == ClipCut)
            m_moves->cutFolder();
        else if (m_moves->canPasteFolders())
            m_moves->pasteFolders();
        else
            pasteQuotations();
        return;
    }
    if (focus == m_frame.quoteList) {
        if (command == ClipPaste)
            pasteQuotations();
        else
            takeQuotations(command == ClipCut);
        return;
    }
    // Any other control: its own cut, copy or paste of its selected text.
    if (auto* combo = qobject_cast<QComboBox*>(focus); combo && combo->lineEdit())
        focus = combo->lineEdit();
    if (focus) {
        // Indexed by ClipCommand, so the order must follow the enum: 0 cut, 1 copy, 2 paste. The
        // slots are called by name because the focused control can be of several classes.
        static const char* const slots[] = {"cut", "copy", "paste"};
        QMetaObject::invokeMethod(focus, slots[command]);
    }
}

void ClipboardController::takeQuotations(bool cut)
{
    const std::vector<int> rows = m_frame.quoteList->selectedRows();
    // An empty selection leaves m_clip and the clipboard as they were.
    if (rows.empty())
        return;
    QuoteClip clip;
    QString text;
    for (int row : rows)
        if (const QuoteRecord* q = m_frame.quoteList->quoteModel()->quote(row)) {
            // Keeps the index into db.quotes, not the row, which means nothing once another folder
            // is listed.
            clip.quotes.push_back(m_frame.quoteList->quoteModel()->quoteIndex(row));
            text += PreviewPane::CopyLine(*q, m_frame.quoteList->quoteModel()->rowData(row).OwnerText);
        }
    const FolderNode* source = m_navigator->focusedFolder();
    // Without a focused folder there is no source to take quotations from, so a cut becomes a
    // copy. Even a real cut removes nothing yet; that waits for the paste.
    clip.cut = cut && source;
    clip.sourceId = source ? source->data().FolderId : -1;
    clip.serial = m_clip.serial + 1;
    m_clip = clip;
    // Other programs get the text; this one knows the quotations by the serial.
    QMimeData* data = DragData::make(DragData::QuotationsClipMime, QByteArray::number(clip.serial));
    data->setText(text);
    QApplication::clipboard()->setMimeData(data);
}

void ClipboardController::pasteQuotations()
{
    QByteArray serial;
    FolderNode* target = m_navigator->focusedFolder();
    if (!target || FolderTreeModel::isRoot(target) ||
        !DragData::isOurs(QApplication::clipboard()->mimeData(), DragData::QuotationsClipMime,
                          &serial) ||
        serial.toLongLong() != m_clip.serial) {
        m_frame.quoteList->clearSelection();
        return;
    }
    Database& db = m_context.session.db();
    std::vector<int> live;
    // A quotation may have been deleted since it was copied, so each index is checked again.
    for (int i : m_clip.quotes)
        if (i >= 0 && std::size_t(i) < db.quotes.size() && db.quotes[std::size_t(i)].isLive())
            live.push_back(i);
    const std::int32_t targetId = target->data().FolderId;
    // A cut pasted into its own source goes to the else branch, is filed like a copy and remains a
    // cut for the next paste.
    if (m_clip.cut && m_clip.sourceId != targetId) {
        if (!BackUpBeforeChangeOf(m_context.session, live.size()))
            return;
        const FolderMoves::CountChanges c =
            FolderMoves::dropQuotations(db, live, m_clip.sourceId, targetId);
        // Looked up by id, since the folder may have gone since the cut; its count is then
        // skipped.
        if (FolderNode* source = db.FindFolderNode(m_clip.sourceId))
            m_frame.folderModel->setQuoteCount(source, source->data().QuoteCount - c.sourceLowered);
        m_frame.folderModel->setQuoteCount(target, target->data().QuoteCount + c.targetRaised);
        // The cut is used up, so a second paste finds nothing to move. The serial is carried over
        // for the next take to count on from.
        m_clip = QuoteClip{{}, -1, false, m_clip.serial};
    } else {
        const int filed = FolderMoves::fileQuotations(db, live, targetId);
        m_frame.folderModel->setQuoteCount(target, target->data().QuoteCount + filed);
    }
    db.TreeModified = true;
    CommitChange(m_context.session, QCoreApplication::translate("TMain", "Paste Quotations"));
    Q_EMIT pasted(target);
    m_frame.folderTree->viewport()->update();
}

void ClipboardController::dropQuotationsOn(FolderNode* target)
{
    FolderNode* source = m_navigator->focusedFolder();
    if (!source || !target || source == target || m_frame.quoteList->selectedRows().empty())
        return;
    // Asked while the rows are still listed, so a refusal leaves the list and the database
    // untouched.
    if (!BackUpBeforeChangeOf(m_context.session, m_frame.quoteList->selectedRows().size()))
        return;
    // The rows go first (the focus moves as they do), then the slots.
    const std::vector<int> moved = m_frame.quoteList->removeSelectedRows();
    const FolderMoves::CountChanges c = FolderMoves::dropQuotations(
        m_context.session.db(), moved, source->data().FolderId, target->data().FolderId);
    // The source is the listed folder: its count followed its rows.
    m_frame.folderModel->setQuoteCount(target, target->data().QuoteCount + c.targetRaised);
    m_context.session.db().TreeModified = true;
    m_context.view.LastDropFolder = target;
    CommitChange(m_context.session, QCoreApplication::translate("TMain", "Move Quotations"));
    m_frame.folderTree->viewport()->update();
    Q_EMIT quotationsMoved();
}
