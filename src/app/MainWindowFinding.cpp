// Finding: the advanced search window and the random quotation.

#include "MainWindow.h"
#include "ui/Theme.h"
#include "session/Chance.h"
#include "session/Settings.h"
#include "editing/FolderChooser.h"
#include "navigator/NavigatorController.h"
#include "quotelist/PreviewPane.h"
#include "quotelist/QuoteListModel.h"
#include "quotelist/QuoteListView.h"
#include "search/RandomQuoteForm.h"
#include "search/SearchForm.h"
#include "storage/QuoteSearch.h"
#include "ui/Ask.h"
#include "ui/HistoryComboBox.h"

#include <QTextBrowser>
#include <QTimer>
#include <QTreeView>

// Opens the search window and the random quotation dialog, and brings a chosen hit into the main
// window. The search window is made at its first opening and works through callbacks into this
// class; a hit comes back as a folder id and an index into db.quotes. Those indexes hold for one
// set of records, so the results are dropped just before the session replaces them. A random
// quotation is decoded into plain strings, and one with empty text means there is nothing to show.
void TMain::wireFinding()
{
    m_commands.handle(Cmd::AdvancedSearch, [this] { openSearchForm(); });
    m_commands.handle(Cmd::RandomQuote, [this] { ShowRandomQuote(); });
    // The hits of a search are indexes into the records about to go.
    connect(&m_session, &DatabaseSession::aboutToReplace, this, [this] {
        if (m_searchForm)
            m_searchForm->forgetResults();
    });
}

void TMain::openSearchForm()
{
    if (!m_searchForm) {
        SearchFormServices services;
        services.database = [this]() -> const Database* { return &m_session.db(); };
        services.chooseFolder =
            [this](std::int32_t current) -> std::optional<std::pair<std::int32_t, QString>> {
            // m_searchForm is read when the callback runs, not when it is built, so the chooser
            // gets the search window as its parent although that window does not exist yet here.
            TfChooseCateg chooser(m_session.directory(), m_options.store,
                                  m_searchForm ? static_cast<QWidget*>(m_searchForm) : this);
            chooser.IgnoreExclusions = true;
            chooser.ChosenFolderId = current;
            if (Ask::exec(chooser) != QDialog::Accepted || chooser.ChosenFolderId < 0)
                return std::nullopt;
            return std::make_pair(chooser.ChosenFolderId, chooser.ChosenFolderName);
        };
        services.showHit = [this](std::int32_t folderId, int quoteIndex, const QString& text) {
            showSearchHit(folderId, quoteIndex, text);
        };
        m_searchForm = new TSearchForm(std::move(services), m_options.store, this);
    }
    // Each opening overwrites the search text with that of the quick search box, even when the
    // window is already up.
    m_searchForm->setSearchText(m_searchBox->currentText());
    Theme::dress(m_searchForm);
    m_searchForm->show();
    m_searchForm->raise();
    m_searchForm->activateWindow();
}

void TMain::showSearchHit(std::int32_t folderId, int quoteIndex, const QString& searchText)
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
    m_vst->clearSelection();
    m_navigator->focusFolder(folder);
    // Looked up after the folder has the focus, because the row depends on what the list then
    // shows. A negative row leaves the list's selection and the preview alone.
    const int row = m_vdt->quoteModel()->rowOfQuote(quoteIndex);
    if (row >= 0) {
        m_vdt->clearSelection();
        m_vdt->focusRow(row, QAbstractItemView::PositionAtCenter);
        PreviewPane::Render(m_prve->document(), &db.quotes[std::size_t(quoteIndex)],
                            m_settings->CurrentFontScaling, searchText,
                            m_prve->palette().color(QPalette::Text));
        m_prve->moveCursor(QTextCursor::Start);
    }
    setUpdatesEnabled(true);
}

RandomQuote TMain::PickRandomQuote()
{
    const Database& db = m_session.db();
    // The leading :: reaches the free function; without it the name would find this member, which
    // takes no arguments.
    const int index =
        ::PickRandomQuote(RandomCandidates(db), [](int n) { return Random::bounded(n); });
    if (index < 0)
        return {};
    const TQuoteNodeData& q = db.quotes[std::size_t(index)];
    return {StoredText::decode(q.Text), StoredText::decode(RandomAuthorName(db, q)),
            q.Source.text()};
}

void TMain::ShowRandomQuote()
{
    const RandomQuote first = PickRandomQuote();
    if (first.text.isEmpty())
        return;
    TfRandomQuote form([this] { return PickRandomQuote(); }, m_options.store, this);
    form.showQuote(first);
    Ask::exec(form);
}

void TMain::randomQuoteAtStartup()
{
    if (!m_settings->ShowRandomQuoteAtStartup)
        return;
    if (m_started) {
        QTimer::singleShot(0, this, &TMain::ShowRandomQuote);
        return;
    }
    // The window came up before its database: the quotation follows the database.
    auto* once = new QObject(this);
    // The connection lives as long as its context object, so deleting that object makes this
    // happen for one replacement only. deleteLater is used because the object's own connection is
    // still running.
    connect(&m_session, &DatabaseSession::replaced, once, [this, once] {
        once->deleteLater();
        QTimer::singleShot(0, this, &TMain::ShowRandomQuote);
    });
}

void TMain::closeFindingWindows()
{
    if (m_searchForm)
        m_searchForm->close();
}

TSearchForm* TMain::searchForm() const
{
    return m_searchForm;
}
