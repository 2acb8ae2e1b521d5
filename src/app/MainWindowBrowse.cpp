// Browsing: the navigator's focus fills the quote list, the list's focus fills
// the preview, and the preview's commands.

#include "MainWindow.h"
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
        m_folderTree, m_folderModel, partContext(), [this] { saveFoldersNow(); }, this);
    connect(m_navigator, &NavigatorController::folderFocused, this, &MainWindow::onFolderFocused);
    connect(m_navigator, &NavigatorController::treeChanged, this, &MainWindow::scheduleRefresh);
    connect(m_quoteList, &QuoteListView::focusedRowChanged, this, &MainWindow::onQuoteFocused);
    m_authorPane =
        new AuthorPaneController(m_authorView, m_authorModel, partContext(), m_options.store, this);
    connect(m_authorPane, &AuthorPaneController::authorFocused, this, &MainWindow::showQuotesOfAuthor);
    // Quotations deleted elsewhere leave the list; the folder counts drawn change.
    connect(&m_session, &DatabaseSession::quotesChanged, this, [this] {
        m_quoteList->dropDeadRows();
        m_folderTree->viewport()->update();
        showFocusedQuote();
    });
    wireUndo();

    auto hasRow = [this] { return focusedQuote() != nullptr; };
    auto hasSelection = [this] {
        return m_quoteList->focusedRow() >= 0 && m_quoteList->selectionModel()->hasSelection();
    };
    m_commands.handle(
        Cmd::CopyQuoteText, [this] { copyQuoteText(); }, hasSelection);
    m_commands.handle(
        Cmd::PreviewCopyAll, [this] { copyQuoteText(); }, hasSelection);
    m_commands.handle(
        Cmd::PreviewSelectAll, [this] { m_preview->selectAll(); }, hasRow);
    m_commands.handle(
        Cmd::PreviewDeselect,
        [this] {
            QTextCursor c = m_preview->textCursor();
            c.clearSelection();
            m_preview->setTextCursor(c);
        },
        hasRow);
    m_commands.handle(
        Cmd::PreviewCopySelected, [this] { m_preview->copy(); },
        [this] { return m_preview->textCursor().hasSelection(); });
    auto zoom = [this](int value) {
        m_settings->CurrentFontScaling = value;
        showFocusedQuote();
    };
    m_commands.handle(Cmd::PreviewZoomIn,
                      [this, zoom] { zoom(PreviewPane::ZoomIn(m_settings->CurrentFontScaling)); });
    m_commands.handle(Cmd::PreviewZoomOut,
                      [this, zoom] { zoom(PreviewPane::ZoomOut(m_settings->CurrentFontScaling)); });
    m_commands.handle(Cmd::PreviewZoomNormal, [zoom] { zoom(PreviewPane::NormalZoom); });
    m_commands.handle(
        Cmd::PreviewPrevious, [this] { stepQuote(-1); },
        [this] { return m_quoteList->quoteModel()->rowCount() > 0; });
    m_commands.handle(
        Cmd::PreviewNext, [this] { stepQuote(+1); },
        [this] { return m_quoteList->quoteModel()->rowCount() > 0; });
    buildPreviewMenu();
    buildQuoteListMenu();
    wireMarking();
    new QuickSearchController(m_quoteList, m_searchBox, m_filterBox, partContext(), this);
}

// The preview's own menu; entries whose commands come later stay disabled.
void MainWindow::buildPreviewMenu()
{
    auto* menu = new CommandMenu(m_commands, m_preview, QStringLiteral("menuPreview"));
    menu->add(Cmd::QuoteAdd, QCoreApplication::translate("TMain", "Add a New Quote"),
              QStringLiteral("Ctrl+N"));
    menu->add(Cmd::QuoteEdit, QCoreApplication::translate("TMain", "Edit Selected Quote Details"),
              QStringLiteral("Ctrl+E"));
    // Ctrl+A is the window's "Select All", which selects the preview's text
    // while the preview has the focus: one key, never two claiming it.
    menu->add(Cmd::PreviewSelectAll, QCoreApplication::translate("TMain", "Select All"));
    menu->add(Cmd::PreviewCopySelected, QCoreApplication::translate("TMain", "Copy Selected Text"),
              QStringLiteral("Ctrl+C"));
    menu->add(Cmd::PreviewCopyAll,
              QCoreApplication::translate("TMain", "Copy Full Quote Text to Clipboard"),
              QStringLiteral("Shift+Ctrl+C"));
    menu->add(Cmd::QuoteFont,
              QCoreApplication::translate("TMain", "Change Font Size and Style of Quote"));
    menu->add(Cmd::QuoteColor, QCoreApplication::translate("TMain", "Change Text Color..."));
    menu->add(Cmd::QuoteRemoveColor, QCoreApplication::translate("TMain", "Remove Custom Color"));
    menu->addSeparator();
    menu->addCancel();
}

// The quote list's menu; entries whose commands come later stay disabled.
void MainWindow::buildQuoteListMenu()
{
    auto* menu = new CommandMenu(m_commands, m_quoteList, QStringLiteral("menuQuoteList"));
    menu->add(Cmd::QuoteAdd, QCoreApplication::translate("TMain", "Add a New Quote"),
              QStringLiteral("Ctrl+N"));
    menu->add(Cmd::QuoteEdit, QCoreApplication::translate("TMain", "Edit Selected Quote Details"),
              QStringLiteral("Ctrl+E"));
    menu->add(Cmd::QuoteDelete, QCoreApplication::translate("TMain", "Delete Selected Quote(s)"));
    menu->addSeparator();
    // The folder clipboard's entries are kept hidden; their keys work through the Edit menu.
    for (const auto& [cmd, caption] :
         {std::pair{Cmd::Cut, "Cut"}, {Cmd::Copy, "Copy"}, {Cmd::Paste, "Paste"}})
        menu->add(cmd, QString::fromLatin1(caption))->setVisible(false);
    QMenu* icons =
        new QMenu(QCoreApplication::translate("TMain", "Change Icon of Selected"), menu->menu());
    icons->setObjectName(QStringLiteral("menuQuoteIcons"));
    icons->addAction(QCoreApplication::translate("TMain", "None"))->setData(-1);
    icons->addSeparator();
    for (int i = 1; i <= 20; ++i)
        icons->addAction(QCoreApplication::translate("TMain", "Hot icon %1").arg(i))->setData(i);
    menu->addSubmenu(icons, Cmd::ChangeIcon);
    connect(icons, &QMenu::triggered, this,
            [this](QAction* a) { setIconOfSelected(a->data().toInt()); });
    menu->add(Cmd::MarkNormal, QCoreApplication::translate("TMain", "Mark as No Icon"));
    QMenu* ratings = new QMenu(QCoreApplication::translate("TMain", "Rated As"), menu->menu());
    ratings->setObjectName(QStringLiteral("menuQuoteRatings"));
    ratings->addAction(QCoreApplication::translate("TMain", "Unrated"))->setData(-1);
    ratings->addSeparator();
    for (int r = 0; r <= 100; r += 10)
        ratings->addAction(QStringLiteral("%1%").arg(r))->setData(r);
    menu->addSubmenu(ratings, Cmd::RateQuotes);
    connect(ratings, &QMenu::triggered, this, [this](QAction* a) {
        QuoteMarking::setRating(m_session.db(), selectedQuotes(), a->data().toInt());
        afterMarking(false, QT_TRANSLATE_NOOP("TMain", "Change Rating"));
    });
    menu->addSeparator();
    menu->add(Cmd::QuoteFont,
              QCoreApplication::translate("TMain", "Change Font Size and Style of Quote"));
    menu->add(Cmd::QuoteColor, QCoreApplication::translate("TMain", "Change Text Color..."));
    menu->add(Cmd::QuoteRemoveColor, QCoreApplication::translate("TMain", "Remove Custom Color"));
    menu->add(Cmd::QuoteRemoveStyle, QCoreApplication::translate("TMain", "Remove Font Style"));
    menu->addSeparator();
    menu->add(Cmd::SelectAll, QCoreApplication::translate("TMain", "Select All"));
    menu->add(Cmd::DeselectAll, QCoreApplication::translate("TMain", "Deselect All"));
    menu->addSeparator();
    menu->add(Cmd::CopyQuoteText,
              QCoreApplication::translate("TMain", "Copy Quote Text to Clipboard"));
    menu->addSeparator();
    menu->addCancel();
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
                                     m_quoteList->quoteModel()->quoteIndex(m_quoteList->focusedRow())};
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
        const QuoteListModel* list = m_quoteList->quoteModel();
        int row = -1;
        for (const std::size_t i : m_session.history().lastTouched())
            if ((row = list->rowOfQuote(int(i))) >= 0)
                break;
        if (row < 0)
            row = list->rowOfQuote(place.quoteIndex);
        if (row >= 0)
            m_quoteList->focusRow(row);
        refreshStatus();
        showFocusedQuote();
    };
    hooks.saveFailed = [this](const SaveResult& r) { TellSaveFailure(r); };
    new UndoController(partContext(), std::move(hooks), this);
}

const TQuoteNodeData* MainWindow::focusedQuote() const
{
    return m_quoteList->quoteModel()->quote(m_quoteList->focusedRow());
}

void MainWindow::onFolderFocused(FolderNode* node)
{
    // A new folder: the list and the preview start empty, the author list
    // loses its selection.
    m_quoteList->quoteModel()->clear();
    m_preview->clear();
    m_authorPane->clearFocus();
    if (node && m_viewState.LastDropFolder == node)
        m_viewState.LastDropFolder = nullptr;
    if (!node || FolderTreeModel::isRoot(node)) {
        m_rightArea->setCurrentWidget(m_welcome);
    } else {
        m_rightArea->setCurrentWidget(m_quoteArea);
        m_viewState.AuthorMode = false;
        m_quoteList->quoteModel()->BuildQuoteList(node->data().FolderId, false);
        m_quoteList->sortList();
        if (m_quoteList->quoteModel()->rowCount() > 0)
            m_quoteList->focusRow(0);
    }
    refreshStatus();
}

void MainWindow::onQuoteFocused(int row)
{
    showFocusedQuote();
    const TQuoteNodeData* quote = m_quoteList->quoteModel()->quote(row);
    if (!quote)
        return;
    m_viewState.FocusedQuoteOwner = m_quoteList->quoteModel()->rowData(row).OwnerText;
    // The other pane shows the owner, in bold, without taking the focus.
    if (m_viewState.AuthorMode) {
        m_authorPane->markOwnerOf(nullptr, QString());
        if (FolderNode* folder = m_session.db().FindFolderNode(quote->FolderIds[0]))
            m_folderTree->scrollTo(m_folderModel->indexOf(folder), QAbstractItemView::PositionAtCenter);
        m_folderTree->viewport()->update();
    } else {
        m_authorPane->markOwnerOf(quote, m_viewState.FocusedQuoteOwner);
    }
}

void MainWindow::showQuotesOfAuthor(int authorIndex)
{
    // The folder tree lets go of its folder: the current one first, so that
    // the tree does not select it again when its selection empties.
    QItemSelectionModel* folders = m_folderTree->selectionModel();
    folders->clearCurrentIndex();
    folders->clearSelection();

    QuoteListModel* list = m_quoteList->quoteModel();
    list->clear();
    m_viewState.FocusedQuoteOwner.clear();
    m_authorPane->markOwnerOf(nullptr, QString());
    showFocusedQuote(); // no row: the preview empties, its styles reset

    m_viewState.AuthorMode = true;
    m_rightArea->setCurrentWidget(m_quoteArea);
    list->BuildQuoteList(m_session.db().authors[authorIndex].AuthorId, true);
    m_authorPane->setQuoteCount(authorIndex, list->rowCount());
    m_quoteList->sortList();
    if (list->rowCount() > 0) {
        const std::vector<int> selected = m_quoteList->selectedRows();
        m_quoteList->focusRow(selected.empty() ? 0 : selected.front());
    }
    m_quoteList->viewport()->update();
}

void MainWindow::showFocusedQuote()
{
    PreviewPane::Render(m_preview->document(), focusedQuote(), m_settings->CurrentFontScaling,
                        m_searchBox->currentText(), m_preview->palette().color(QPalette::Text));
    m_preview->moveCursor(QTextCursor::Start);
}

void MainWindow::stepQuote(int step)
{
    const int rows = m_quoteList->quoteModel()->rowCount();
    if (rows == 0)
        return;
    const int current = m_quoteList->focusedRow();
    int target;
    if (step < 0)
        target = current <= 0 ? rows - 1 : current - 1;
    else
        target = (current < 0 || current >= rows - 1) ? 0 : current + 1;
    m_quoteList->focusRow(target, QAbstractItemView::PositionAtCenter);
}

void MainWindow::copyQuoteText()
{
    QString text;
    for (int row : m_quoteList->selectedRows())
        if (const TQuoteNodeData* q = m_quoteList->quoteModel()->quote(row))
            text += PreviewPane::CopyLine(*q, m_quoteList->quoteModel()->rowData(row).OwnerText);
    if (text.isEmpty())
        return;
    QApplication::clipboard()->setText(text);
    scheduleRefresh();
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
    m_folderTree->clearSelection();
    m_navigator->focusFolder(folder);
    const int row = m_quoteList->quoteModel()->rowOfQuote(quoteIndex);
    if (row >= 0) {
        m_quoteList->clearSelection();
        m_quoteList->focusRow(row, QAbstractItemView::PositionAtCenter);
        PreviewPane::Render(m_preview->document(), &db.quotes[std::size_t(quoteIndex)],
                            m_settings->CurrentFontScaling, searchText,
                            m_preview->palette().color(QPalette::Text));
        m_preview->moveCursor(QTextCursor::Start);
    }
    setUpdatesEnabled(true);
}
