// Browsing: the navigator's focus fills the quote list, the list's focus fills
// the preview, the author pane's focus lists his quotations, and a search
// hit or an undone step is gone to.

#include "MainWindow.h"
#include "quotelist/QuoteListController.h"
#include "quotelist/QuickSearchController.h"
#include "ui/ChangeCommit.h"
#include "UndoController.h"
#include "session/Settings.h"
#include "editing/AuthorListModel.h"
#include "editing/AuthorPaneController.h"
#include "navigator/FolderTreeModel.h"
#include "navigator/NavigatorController.h"
#include "quotelist/PreviewPane.h"
#include "quotelist/QuoteListView.h"
#include "quotelist/QuoteMarking.h"
#include "ui/HistoryComboBox.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QTextCursor>

void MainWindow::wireBrowsing()
{
    m_navigator = new NavigatorController(
        m_frame->folderTree, m_frame->folderModel, partContext(), [this] { saveFoldersNow(); }, this);
    connect(m_navigator, &NavigatorController::folderFocused, this, &MainWindow::onFolderFocused);
    connect(m_navigator, &NavigatorController::treeChanged, this, &MainWindow::scheduleRefresh);
    connect(m_frame->quoteList, &QuoteListView::focusedRowChanged, this, &MainWindow::onQuoteFocused);
    m_authorPane =
        new AuthorPaneController(m_frame->authorView, m_frame->authorModel, partContext(), m_options.store, this);
    connect(m_authorPane, &AuthorPaneController::authorFocused, this, &MainWindow::showQuotesOfAuthor);
    // Quotations deleted elsewhere leave the list; the folder counts drawn change.
    connect(&m_session, &DatabaseSession::quotesChanged, this, [this] {
        m_frame->quoteList->dropDeadRows();
        m_frame->folderTree->viewport()->update();
        m_quotes->showFocusedQuote();
    });
    wireUndo();

    m_quotes = new QuoteListController(
        m_frame->quoteList, m_frame->preview, partContext(), [this] { return m_frame->searchBox->currentText(); }, this);
    new QuickSearchController(m_frame->quoteList, m_frame->searchBox, m_frame->filterBox, partContext(), this);
}

void MainWindow::saveFoldersNow()
{
    CommitChange(m_session, QCoreApplication::translate("TMain", "Change Folders"));
}

void MainWindow::wireUndo()
{
    UndoController::Hooks hooks;
    hooks.place = [this] {
        const FolderNode* folder = m_navigator->focusedFolder();
        return UndoController::Place{folder ? folder->data().FolderId : -1,
                                     m_frame->quoteList->quoteModel()->quoteIndex(m_frame->quoteList->focusedRow())};
    };
    // The records were replaced: the views start again where the user was.
    hooks.restore = [this](const UndoController::Place& place) {
        m_navigator->reloadTree();
        const Database& db = m_session.db();
        FolderNode* folder = place.folderId >= 0 ? db.FindFolderNode(place.folderId) : nullptr;
        if (!folder)
            folder = db.folders.firstNode();
        if (folder)
            m_navigator->focusFolder(folder);
        // On the first quotation the step brought back or changed that the
        // list shows, else where the user was.
        const QuoteListModel* list = m_frame->quoteList->quoteModel();
        int row = -1;
        for (const std::size_t i : m_session.history().lastTouched())
            if ((row = list->rowOfQuote(int(i))) >= 0)
                break;
        if (row < 0)
            row = list->rowOfQuote(place.quoteIndex);
        if (row >= 0)
            m_frame->quoteList->focusRow(row);
        refreshStatus();
        m_quotes->showFocusedQuote();
    };
    hooks.saveFailed = [this](const SaveResult& r) { TellSaveFailure(r); };
    new UndoController(partContext(), std::move(hooks), this);
}

void MainWindow::onFolderFocused(FolderNode* node)
{
    // A new folder: the list and the preview start empty, the author list
    // loses its selection.
    m_frame->quoteList->quoteModel()->clear();
    m_frame->preview->clear();
    m_authorPane->clearFocus();
    if (node && m_viewState.LastDropFolder == node)
        m_viewState.LastDropFolder = nullptr;
    if (!node || FolderTreeModel::isRoot(node)) {
        m_frame->rightArea->setCurrentWidget(m_frame->welcome);
    } else {
        m_frame->rightArea->setCurrentWidget(m_frame->quoteArea);
        m_viewState.AuthorMode = false;
        m_frame->quoteList->quoteModel()->BuildQuoteList(node->data().FolderId, false);
        m_frame->quoteList->sortList();
        if (m_frame->quoteList->quoteModel()->rowCount() > 0)
            m_frame->quoteList->focusRow(0);
    }
    refreshStatus();
}

void MainWindow::onQuoteFocused(int row)
{
    m_quotes->showFocusedQuote();
    const QuoteRecord* quote = m_frame->quoteList->quoteModel()->quote(row);
    if (!quote)
        return;
    m_viewState.FocusedQuoteOwner = m_frame->quoteList->quoteModel()->rowData(row).OwnerText;
    // The other pane shows the owner, in bold, without taking the focus.
    if (m_viewState.AuthorMode) {
        m_authorPane->markOwnerOf(nullptr, QString());
        if (FolderNode* folder = m_session.db().FindFolderNode(quote->FolderIds[0]))
            m_frame->folderTree->scrollTo(m_frame->folderModel->indexOf(folder), QAbstractItemView::PositionAtCenter);
        m_frame->folderTree->viewport()->update();
    } else {
        m_authorPane->markOwnerOf(quote, m_viewState.FocusedQuoteOwner);
    }
}

void MainWindow::showQuotesOfAuthor(int authorIndex)
{
    // The folder tree lets go of its folder: the current one first, so that
    // the tree does not select it again when its selection empties.
    QItemSelectionModel* folders = m_frame->folderTree->selectionModel();
    folders->clearCurrentIndex();
    folders->clearSelection();

    QuoteListModel* list = m_frame->quoteList->quoteModel();
    list->clear();
    m_viewState.FocusedQuoteOwner.clear();
    m_authorPane->markOwnerOf(nullptr, QString());
    m_quotes->showFocusedQuote(); // no row: the preview empties, its styles reset

    m_viewState.AuthorMode = true;
    m_frame->rightArea->setCurrentWidget(m_frame->quoteArea);
    list->BuildQuoteList(m_session.db().authors[authorIndex].AuthorId, true);
    m_authorPane->setQuoteCount(authorIndex, list->rowCount());
    m_frame->quoteList->sortList();
    if (list->rowCount() > 0) {
        const std::vector<int> selected = m_frame->quoteList->selectedRows();
        m_frame->quoteList->focusRow(selected.empty() ? 0 : selected.front());
    }
    m_frame->quoteList->viewport()->update();
}

void MainWindow::showSearchHit(std::int32_t folderId, int quoteIndex, const QString& searchText)
{
    Database& db = m_session.db();
    if (quoteIndex < 0 || std::size_t(quoteIndex) >= db.quotes.size() ||
        !db.quotes[std::size_t(quoteIndex)].isLive())
        return; // deleted since the search
    FolderNode* folder = db.FindFolderNode(folderId);
    if (!folder)
        return;
    // One repaint for the folder, the list and the preview together.
    setUpdatesEnabled(false);
    m_frame->folderTree->clearSelection();
    m_navigator->focusFolder(folder);
    const int row = m_frame->quoteList->quoteModel()->rowOfQuote(quoteIndex);
    if (row >= 0) {
        m_frame->quoteList->clearSelection();
        m_frame->quoteList->focusRow(row, QAbstractItemView::PositionAtCenter);
        PreviewPane::Render(m_frame->preview->document(), &db.quotes[std::size_t(quoteIndex)],
                            m_settings->CurrentFontScaling, searchText,
                            m_frame->preview->palette().color(QPalette::Text));
        m_frame->preview->moveCursor(QTextCursor::Start);
    }
    setUpdatesEnabled(true);
}
