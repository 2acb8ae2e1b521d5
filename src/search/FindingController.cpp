// Finding: the advanced search window and the random quotation.

#include "FindingController.h"

#include "DuplicatesDialog.h"
#include "RandomQuoteForm.h"
#include "SearchForm.h"
#include "session/Chance.h"
#include "session/DatabaseSession.h"
#include "session/Settings.h"
#include "storage/DuplicateFinder.h"
#include "storage/QuoteSearch.h"
#include "storage/StoredText.h"
#include "ui/Ask.h"
#include "ui/BackupPrompt.h"
#include "ui/ChangeCommit.h"
#include "ui/Commands.h"
#include "ui/Theme.h"

#include <QCoreApplication>
#include <QTimer>


// The window is also the QObject parent, so Qt deletes the controller along with it. The command
// handlers capture `this`.
FindingController::FindingController(const PartContext& context, SettingsStore* store,
                                     Services services, QWidget* window)
    : QObject(window), m_context(context), m_store(store), m_services(std::move(services)),
      m_window(window)
{
    m_context.commands.handle(Cmd::AdvancedSearch, [this] { openSearchForm(); });
    m_context.commands.handle(Cmd::RandomQuote, [this] { showRandomQuote(); });
    m_context.commands.handle(Cmd::FindDuplicates, [this] { findDuplicates(); });
    // The hits of a search are indexes into the records about to go.
    connect(&m_context.session, &DatabaseSession::aboutToReplace, this, [this] {
        // The pointer is null before the first search and again once the window has been
        // destroyed, as QPointer clears itself.
        if (m_searchForm)
            m_searchForm->forgetResults();
    });
}

void FindingController::openSearchForm()
{
    if (!m_searchForm) {
        SearchFormServices services;
        DatabaseSession& session = m_context.session;
        // Asks the session on every call instead of keeping a pointer, so the window follows the
        // session to a database loaded later.
        services.database = [&session]() -> const Database* { return &session.db(); };
        services.chooseFolder = [this](std::int32_t current) {
            // The folder chooser belongs to the search window when there is one, otherwise to the
            // main window.
            return m_services.chooseFolder(
                m_searchForm ? static_cast<QWidget*>(m_searchForm) : m_window, current);
        };
        services.showHit = [this](std::int32_t folderId, int quoteIndex, const QString& text) {
            Q_EMIT hitChosen(folderId, quoteIndex, text);
        };
        m_searchForm = new SearchWindow(std::move(services), m_store, m_window);
    }
    // Runs at every opening, so the quick search text replaces what an already open window held.
    m_searchForm->setSearchText(m_services.quickSearchText());
    Theme::dress(m_searchForm);
    m_searchForm->show();
    m_searchForm->raise();
    m_searchForm->activateWindow();
}

RandomQuote FindingController::pickRandomQuote()
{
    const Database& db = m_context.session.db();
    const int index =
        PickRandomQuote(RandomCandidates(db), [](int n) { return Random::bounded(n); });
    // A negative index means nothing could be drawn; the empty text of the result tells
    // showRandomQuote so.
    if (index < 0)
        return {};
    const QuoteRecord& q = db.quotes[std::size_t(index)];
    return {StoredText::decode(q.Text), StoredText::decode(RandomAuthorName(db, q)),
            q.Source.text()};
}

void FindingController::showRandomQuote()
{
    // Drawn before the window is made, so that no empty window appears when there is no quotation.
    const RandomQuote first = pickRandomQuote();
    if (first.text.isEmpty())
        return;
    RandomQuoteWindow form([this] { return pickRandomQuote(); }, m_store, m_window);
    form.showQuote(first);
    Ask::exec(form);
}

void FindingController::randomQuoteAtStartup(bool opened)
{
    if (!m_context.settings.ShowRandomQuoteAtStartup)
        return;
    if (opened) {
        // The zero timer puts the window off until control is back in the event loop, so the
        // caller finishes first.
        QTimer::singleShot(0, this, &FindingController::showRandomQuote);
        return;
    }
    // The window came up before its database: the quotation follows the database.
    auto* once = new QObject(this);
    // The helper object is the connection's context: deleting it ends the connection, so only the
    // first database to arrive brings up a quotation, not each later one. deleteLater is used
    // because the slot is still running on that connection.
    connect(&m_context.session, &DatabaseSession::replaced, once, [this, once] {
        once->deleteLater();
        QTimer::singleShot(0, this, &FindingController::showRandomQuote);
    });
}

void FindingController::closeWindows()
{
    if (m_searchForm)
        m_searchForm->close();
}

SearchWindow* FindingController::searchForm() const
{
    return m_searchForm;
}

void FindingController::findDuplicates()
{
    DatabaseSession& session = m_context.session;
    // The order matters: the backup question comes before any change, the commit after it, and the
    // announcement last. Each false return leaves the dialog's group in place.
    const auto keep = [&session](int kept, const std::vector<int>& others) {
        if (!BackUpBeforeChangeOf(session, others.size()))
            return false;
        if (KeepOneOfDuplicates(session.db(), kept, others) == 0)
            return false;
        // `others` leaves out the kept quotation, hence the 1 added: three others read "Keep One
        // of 4 Duplicates".
        CommitChange(session, QCoreApplication::translate("TMain", "Keep One of %1 Duplicates")
                                  .arg(others.size() + 1));
        session.announceQuotesChanged();
        return true;
    };
    DuplicatesDialog dialog(session.db(), keep, m_window);
    Ask::exec(dialog);
}
