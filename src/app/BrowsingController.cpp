// Browsing: the navigator's focus fills the quote list, the list's focus fills
// the preview, the author pane's focus lists his quotations, and a search
// hit, a saved quotation or an undone step is gone to.

#include "BrowsingController.h"
#include "UndoController.h"
#include "WindowFrame.h"
#include "editing/AuthorListModel.h"
#include "editing/AuthorPaneController.h"
#include "navigator/FolderTreeModel.h"
#include "navigator/NavigatorController.h"
#include "quotelist/PreviewPane.h"
#include "quotelist/QuickSearchController.h"
#include "quotelist/QuoteListController.h"
#include "quotelist/QuoteListView.h"
#include "session/DatabaseSession.h"
#include "session/Settings.h"
#include "session/ViewState.h"
#include "ui/ChangeCommit.h"
#include "ui/HistoryComboBox.h"

#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTreeView>

// The lambdas read m_navigator, m_authorPane and m_quotes when they run, not when they are
// connected. m_quotes is set near the end, so nothing here may cause a quotesChanged signal before
// that.
BrowsingController::BrowsingController(WindowFrame& frame, const PartContext& context,
                                       SettingsStore* store, std::function<void()> refreshStatus,
                                       QWidget* window)
    : QObject(window), m_frame(frame), m_context(context), m_refreshStatus(std::move(refreshStatus)),
      m_window(window)
{
    m_navigator = new NavigatorController(
        m_frame.folderTree, m_frame.folderModel, m_context, [this] { saveFolders(); }, this);
    connect(m_navigator, &NavigatorController::folderFocused, this, &BrowsingController::folderFocused);
    connect(m_frame.quoteList, &QuoteListView::focusedRowChanged, this, &BrowsingController::quoteFocused);
    m_authorPane =
        new AuthorPaneController(m_frame.authorView, m_frame.authorModel, m_context, store, this);
    connect(m_authorPane, &AuthorPaneController::authorFocused, this, &BrowsingController::showQuotesOfAuthor);
    // Quotations deleted elsewhere leave the list; the folder counts drawn change.
    connect(&m_context.session, &DatabaseSession::quotesChanged, this, [this] {
        // Dead rows go first, so that the preview is then drawn from a row that still has a live
        // quotation.
        m_frame.quoteList->dropDeadRows();
        m_frame.folderTree->viewport()->update();
        m_quotes->showFocusedQuote();
    });
    wireUndo();

    // The search text is passed as a function, so each use sees what the box holds at that moment.
    m_quotes = new QuoteListController(
        m_frame.quoteList, m_frame.preview, m_context, [this] { return m_frame.searchBox->currentText(); }, m_window);
    new QuickSearchController(m_frame.quoteList, m_frame.searchBox, m_frame.filterBox, m_context, m_window);
    keepFolderCount();
}

void BrowsingController::saveFolders()
{
    // Translations are found by this context and source text together; changing either one loses
    // them.
    CommitChange(m_context.session, QCoreApplication::translate("TMain", "Change Folders"));
}

// A place is kept as a folder id and a quotation index, not as pointers or rows, because undo
// replaces the records and the list is built anew.
void BrowsingController::wireUndo()
{
    UndoController::Hooks hooks;
    hooks.place = [this] {
        const FolderNode* folder = m_navigator->focusedFolder();
        // The id is -1 when no folder has the focus, as after showQuotesOfAuthor; restore then
        // falls back to the first folder.
        return UndoController::Place{folder ? folder->data().FolderId : -1,
                                     m_frame.quoteList->quoteModel()->quoteIndex(m_frame.quoteList->focusedRow())};
    };
    // The records were replaced: the views start again where the user was.
    hooks.restore = [this](const UndoController::Place& place) {
        // The tree is reloaded before any lookup, and the folder is focused before any row is
        // sought, since that focus is what fills the list.
        m_navigator->reloadTree();
        const Database& db = m_context.session.db();
        FolderNode* folder = place.folderId >= 0 ? db.FindFolderNode(place.folderId) : nullptr;
        if (!folder)
            folder = db.folders.firstNode();
        if (folder)
            m_navigator->focusFolder(folder);
        // On the first quotation the step brought back or changed that the
        // list shows, else where the user was.
        const QuoteListModel* list = m_frame.quoteList->quoteModel();
        int row = -1;
        // The assignment inside the condition leaves row at the first touched quotation the list
        // shows, or below zero if it shows none.
        for (const std::size_t i : m_context.session.history().lastTouched())
            if ((row = list->rowOfQuote(int(i))) >= 0)
                break;
        if (row < 0)
            row = list->rowOfQuote(place.quoteIndex);
        if (row >= 0)
            m_frame.quoteList->focusRow(row);
        m_refreshStatus();
        // Draws the preview again even if the focused row stayed the same, as its record may have
        // changed.
        m_quotes->showFocusedQuote();
    };
    hooks.saveFailed = [this](const SaveResult& r) { TellSaveFailure(r); };
    new UndoController(m_context, std::move(hooks), m_window);
}

// Runs on the navigator's signal and is also called directly by showAddedQuote. With no node or
// the root, the list stays empty behind the welcome page.
void BrowsingController::folderFocused(FolderNode* node)
{
    // A new folder: the list and the preview start empty, the author list
    // loses its selection.
    m_frame.quoteList->quoteModel()->clear();
    m_frame.preview->clear();
    m_authorPane->clearFocus();
    if (node && m_context.view.LastDropFolder == node)
        m_context.view.LastDropFolder = nullptr;
    if (!node || FolderTreeModel::isRoot(node)) {
        m_frame.rightArea->setCurrentWidget(m_frame.welcome);
    } else {
        m_frame.rightArea->setCurrentWidget(m_frame.quoteArea);
        // Set before the list is built: keepCount listens to the list's changes and ignores them
        // in author mode.
        m_context.view.AuthorMode = false;
        m_frame.quoteList->quoteModel()->BuildQuoteList(node->data().FolderId, false);
        // Sorting comes before the focus, so that row 0 is the first quotation in the order shown.
        m_frame.quoteList->sortList();
        if (m_frame.quoteList->quoteModel()->rowCount() > 0)
            m_frame.quoteList->focusRow(0);
    }
    m_refreshStatus();
}

// A row without a quotation still updates the preview, then leaves the panes and the remembered
// owner as they are.
void BrowsingController::quoteFocused(int row)
{
    m_quotes->showFocusedQuote();
    const QuoteRecord* quote = m_frame.quoteList->quoteModel()->quote(row);
    if (!quote)
        return;
    // The owner is the author in a folder's list and the folder in an author's list; see
    // showEditedQuote.
    m_context.view.FocusedQuoteOwner = m_frame.quoteList->quoteModel()->rowData(row).OwnerText;
    // The other pane shows the owner, in bold, without taking the focus.
    if (m_context.view.AuthorMode) {
        m_authorPane->markOwnerOf(nullptr, QString());
        // Only the first folder slot is followed: a quotation filed in 101 and 103 scrolls the
        // tree to 101.
        if (FolderNode* folder = m_context.session.db().FindFolderNode(quote->FolderIds[0]))
            m_frame.folderTree->scrollTo(m_frame.folderModel->indexOf(folder), QAbstractItemView::PositionAtCenter);
        m_frame.folderTree->viewport()->update();
    } else {
        m_authorPane->markOwnerOf(quote, m_context.view.FocusedQuoteOwner);
    }
}

// authorIndex is a position in db.authors and must be valid, as it is used unchecked; the list is
// built from the AuthorId found there.
void BrowsingController::showQuotesOfAuthor(int authorIndex)
{
    // The folder tree lets go of its folder: the current one first, so that
    // the tree does not select it again when its selection empties.
    QItemSelectionModel* folders = m_frame.folderTree->selectionModel();
    folders->clearCurrentIndex();
    folders->clearSelection();

    QuoteListModel* list = m_frame.quoteList->quoteModel();
    list->clear();
    m_context.view.FocusedQuoteOwner.clear();
    m_authorPane->markOwnerOf(nullptr, QString());
    m_quotes->showFocusedQuote(); // no row: the preview empties, its styles reset

    m_context.view.AuthorMode = true;
    // Needed after the tree has let go: if that reports an empty focus, folderFocused has put up
    // the welcome page.
    m_frame.rightArea->setCurrentWidget(m_frame.quoteArea);
    list->BuildQuoteList(m_context.session.db().authors[authorIndex].AuthorId, true);
    // The count is taken from the list just built, so the author pane agrees with what is shown.
    m_authorPane->setQuoteCount(authorIndex, list->rowCount());
    m_frame.quoteList->sortList();
    if (list->rowCount() > 0) {
        // A selection that is there after sorting decides the focus; without one the first row
        // gets it.
        const std::vector<int> selected = m_frame.quoteList->selectedRows();
        m_frame.quoteList->focusRow(selected.empty() ? 0 : selected.front());
    }
    m_frame.quoteList->viewport()->update();
}

// Hits can outlive the data they were found in, so index, live state and folder are checked again.
// All early returns stand before updates are switched off; one after that would leave the window
// frozen.
void BrowsingController::showSearchHit(std::int32_t folderId, int quoteIndex, const QString& searchText)
{
    Database& db = m_context.session.db();
    if (quoteIndex < 0 || std::size_t(quoteIndex) >= db.quotes.size() ||
        !db.quotes[std::size_t(quoteIndex)].isLive())
        return; // deleted since the search
    FolderNode* folder = db.FindFolderNode(folderId);
    if (!folder)
        return;
    // One repaint for the folder, the list and the preview together.
    m_window->setUpdatesEnabled(false);
    m_frame.folderTree->clearSelection();
    m_navigator->focusFolder(folder);
    // Looked up only now, because focusing the folder has replaced the list. Below zero means the
    // folder no longer lists the quotation, and the preview stays as the folder's focus left it.
    const int row = m_frame.quoteList->quoteModel()->rowOfQuote(quoteIndex);
    if (row >= 0) {
        m_frame.quoteList->clearSelection();
        m_frame.quoteList->focusRow(row, QAbstractItemView::PositionAtCenter);
        // Comes after focusRow, whose signal leads to quoteFocused and a preview drawn with the
        // search box's text; this drawing replaces it with the text of the search that gave the
        // hit.
        PreviewPane::Render(m_frame.preview->document(), &db.quotes[std::size_t(quoteIndex)],
                            m_context.settings.CurrentFontScaling, searchText,
                            m_frame.preview->palette().color(QPalette::Text));
        m_frame.preview->moveCursor(QTextCursor::Start);
    }
    m_window->setUpdatesEnabled(true);
}

void BrowsingController::showAddedQuote(FolderNode* folder, int quoteIndex)
{
    // Rebuilt before the list, so that a new author is already in the pane when the focused
    // quotation marks its owner there.
    m_authorPane->rebuild();
    // Called directly so that the list is built again even if this folder already has the focus.
    folderFocused(folder);
    m_frame.quoteList->clearSelection();
    const int row = m_frame.quoteList->quoteModel()->rowOfQuote(quoteIndex);
    if (row >= 0)
        m_frame.quoteList->focusRow(row, QAbstractItemView::PositionAtCenter);
}

// Both owners are passed in because the mode decides which one the row shows: the folder in author
// mode, the author otherwise.
void BrowsingController::showEditedQuote(int quoteIndex, const QString& authorOwner,
                                         const QString& folderOwner)
{
    QuoteListModel* list = m_frame.quoteList->quoteModel();
    const int row = list->rowOfQuote(quoteIndex);
    list->setOwnerText(row, m_context.view.AuthorMode ? folderOwner : authorOwner);
    list->refreshRow(row);
    m_authorPane->rebuild();
    // The row keeps the focus, so no signal would come. The call stands last because it reads the
    // owner text set above and marks the owner in the rebuilt pane.
    quoteFocused(row);
}

// The focused folder's stored count is what its list shows.
void BrowsingController::keepFolderCount()
{
    // If the focused folder stores 5 quotations and one row is dropped, the list reports 4 and the
    // folder is set to 4. The folder ids are compared because the focus and the list do not change
    // at the same moment, and an author's list says nothing about a folder.
    QuoteListModel* list = m_frame.quoteList->quoteModel();
    const auto keepCount = [this, list] {
        FolderNode* focused = m_context.view.AuthorMode ? nullptr : m_navigator->focusedFolder();
        if (focused && list->listedFolder() == focused->data().FolderId &&
            focused->data().QuoteCount != list->listedCount())
            m_navigator->setQuoteCount(focused, list->listedCount());
    };
    // Building, adding and dropping rows are the changes that can alter the count, so all three
    // signals lead to the same check.
    connect(list, &QAbstractItemModel::modelReset, this, keepCount);
    connect(list, &QAbstractItemModel::rowsInserted, this, keepCount);
    connect(list, &QAbstractItemModel::rowsRemoved, this, keepCount);
}
