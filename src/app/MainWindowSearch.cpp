// The quick search bar of the main window.

#include "MainWindow.h"
#include "quotelist/QuickSearch.h"
#include "quotelist/QuoteListModel.h"
#include "quotelist/QuoteListView.h"
#include "ui/HistoryComboBox.h"
#include "ui/MessageDialog.h"
#include <QCoreApplication>

namespace
{
// Searches the rows of the quote list for the text in the search box, and clears that box with its
// history. The text is trimmed both for enabling the commands and for the search itself, so blanks
// alone find nothing to do. Pressing Enter in the box acts as Find Next.
const char kNotFoundTopic[] = "Application Dialog Messages\\Searched item not found.htm";
}

void TMain::wireQuickSearch()
{
    const auto hasText = [this] { return !History::trimmed(m_searchBox->currentText()).isEmpty(); };
    m_commands.handle(
        Cmd::FindFirst, [this] { quickFind(false); }, hasText);
    m_commands.handle(
        Cmd::FindNext, [this] { quickFind(true); }, hasText);
    m_commands.handle(
        Cmd::ClearHistory, [this] { clearSearchHistory(); },
        [this, hasText] { return hasText() || m_searchBox->count() > 0; });
    connect(m_searchBox, &QComboBox::editTextChanged, this, [this] { m_commands.refresh(); });
    connect(m_searchBox, &HistoryComboBox::enterReleased, this, [this] {
        // Refreshed first, because trigger() has no effect on an action that is still disabled.
        m_commands.refresh();
        m_commands.action(Cmd::FindNext)->trigger();
    });
}

void TMain::quickFind(bool next)
{
    const QString text = History::trimmed(m_searchBox->currentText());
    if (text.isEmpty())
        return;
    // Added before the search, so a text that is not found enters the history too.
    m_searchBox->AddToHistory(text);
    const int focused = m_vdt->focusedRow();
    // Find Next with row 4 focused starts at row 5; with no focused row, or for Find First, the
    // search starts at row 0.
    const int from = next && focused >= 0 ? focused + 1 : 0;
    const int row = FindQuoteRow(*m_vdt->quoteModel(), text, from);
    if (row < 0) {
        MessageOk(Information,
                  QLatin1Char('"') + text +
                      (next ? QCoreApplication::translate(
                                  "TMain", "\" was not found in any more matching quotes.")
                            : QCoreApplication::translate("TMain", "\" was not found.")),
                  HelpReference(QString::fromLatin1(kNotFoundTopic)));
        return;
    }
    m_vdt->clearSelection();
    m_vdt->focusRow(row, QAbstractItemView::PositionAtCenter);
}

void TMain::clearSearchHistory()
{
    const int answer = MessageChoice(
        Warning,
        QStringLiteral(
            "Are you sure you want to clear the search edit box and the search history?"),
        HelpReference(QStringLiteral("Application Dialog Messages\\Clear History.htm")),
        QCoreApplication::translate("TMain", "&Cancel"),
        QCoreApplication::translate("TMain", "&Do Not Clear"),
        QCoreApplication::translate("TMain", "C&lear"));
    if (answer != MrYes)
        return;
    m_searchBox->clearAll();
    // Whether these commands are enabled depends on the text and the history count, and both have
    // just changed.
    m_commands.refresh();
}
