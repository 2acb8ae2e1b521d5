// The quick search and the quick filter of the bottom bar.

#include "QuickSearchController.h"

#include "QuickSearch.h"
#include "QuoteListModel.h"
#include "QuoteListView.h"
#include "ui/Commands.h"
#include "ui/HistoryComboBox.h"
#include "ui/MessageDialog.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTimer>

namespace
{
const char kNotFoundTopic[] = "Application Dialog Messages\\Searched item not found.htm";
}

QuickSearchController::QuickSearchController(QuoteListView* list, HistoryComboBox* searchBox,
                                             QLineEdit* filterBox, const PartContext& context,
                                             QObject* parent)
    : QObject(parent), m_list(list), m_searchBox(searchBox), m_filterBox(filterBox),
      m_context(context)
{
    CommandMap& commands = m_context.commands;
    // Shared by the commands below as their enabling test; text of blanks alone counts as none,
    // matching the trimming in quickFind.
    const auto hasText = [this] { return !History::trimmed(m_searchBox->currentText()).isEmpty(); };
    commands.handle(
        Cmd::FindFirst, [this] { quickFind(false); }, hasText);
    commands.handle(
        Cmd::FindNext, [this] { quickFind(true); }, hasText);
    commands.handle(
        Cmd::ClearHistory, [this] { clearSearchHistory(); },
        [this, hasText] { return hasText() || m_searchBox->count() > 0; });
    // Find first and next follow the box's text at once.
    connect(m_searchBox, &QComboBox::editTextChanged, this,
            [this] { m_context.commands.refresh(); });
    // Refreshing first matters because triggering a disabled action does nothing, and its state
    // may still be that of the earlier text.
    connect(m_searchBox, &HistoryComboBox::enterReleased, this, [this] {
        m_context.commands.refresh();
        m_context.commands.action(Cmd::FindNext)->trigger();
    });

    commands.handle(Cmd::FilterList, [this] {
        m_filterBox->setFocus(Qt::ShortcutFocusReason);
        m_filterBox->selectAll();
    });
    connect(m_filterBox, &QLineEdit::textChanged, this, &QuickSearchController::applyFilter);
    // A list built again (another folder, an author, a change) is filtered
    // again once it stands.
    connect(m_list->quoteModel(), &QAbstractItemModel::modelReset, this, [this] {
        // Skips resets that leave a filter in force. The zero timer puts the work off until
        // control is back in the event loop, after the other receivers of this reset have run.
        if (!m_filterBox->text().isEmpty() && !m_list->quoteModel()->isFiltered())
            QTimer::singleShot(0, this, [this] {
                // Asked again because a filter may have been applied while the timer was waiting.
                if (!m_list->quoteModel()->isFiltered())
                    applyFilter();
            });
    });
}

void QuickSearchController::applyFilter()
{
    QuoteListModel* model = m_list->quoteModel();
    // Not trimmed, unlike the quick search's text, so blanks typed here count in the match.
    const QString text = m_filterBox->text();
    if (text.isEmpty() && !model->isFiltered())
        return;
    // Remembers the quotation by its index rather than its row, since filtering changes row
    // numbers. This has to be read before the filter changes.
    const int focused = model->quoteIndex(m_list->focusedRow());
    if (text.isEmpty()) {
        model->setFilter({});
    } else {
        // Captured by value below, so the predicate stays usable after this local is gone.
        const QuoteRowFilter filter(text);
        auto keep = [model, filter](const QuoteRowData& row) {
            return filter.keeps(model->quoteOf(row), row);
        };
        // A longer text typed after the one in force keeps only rows shown
        // now: only they are asked.
        if (model->isFiltered() && !m_filtered.isEmpty() &&
            text.startsWith(m_filtered))
            model->narrowFilter(std::move(keep));
        else
            model->setFilter(std::move(keep));
    }
    // Kept for the next change to compare with. Going from "lo" to "lov" can narrow, as any text
    // holding "lov" also holds "lo"; going back to "lo" must ask all rows again. After a rebuild
    // the model is unfiltered, so this old text is not used for narrowing.
    m_filtered = text;
    // A quotation that moved from row 30 to row 2 is focused at row 2; one now hidden gives -1,
    // and the first row is focused instead.
    const int row = focused >= 0 ? model->rowOfQuote(focused) : -1;
    if (model->rowCount() > 0)
        m_list->focusRow(row >= 0 ? row : 0, QAbstractItemView::PositionAtCenter);
}

void QuickSearchController::quickFind(bool next)
{
    const QString text = History::trimmed(m_searchBox->currentText());
    if (text.isEmpty())
        return;
    // Stored before searching, so texts that are not found enter the history too.
    m_searchBox->AddToHistory(text);
    const int focused = m_list->focusedRow();
    // With row 4 focused, next starts at row 5, so repeated calls move on instead of finding the
    // same row; with no focused row it starts at the top.
    const int from = next && focused >= 0 ? focused + 1 : 0;
    const int row = FindQuoteRow(*m_list->quoteModel(), text, from);
    if (row < 0) {
        MessageOk(Information,
                  QLatin1Char('"') + text +
                      (next ? QCoreApplication::translate(
                                  "TMain", "\" was not found in any more matching quotes.")
                            : QCoreApplication::translate("TMain", "\" was not found.")),
                  HelpReference(QString::fromLatin1(kNotFoundTopic)));
        return;
    }
    // Reached only with a match, so a failed search leaves selection and focus alone. Clearing
    // comes first, as doing it afterwards would undo any selection made by focusing.
    m_list->clearSelection();
    m_list->focusRow(row, QAbstractItemView::PositionAtCenter);
}

void QuickSearchController::clearSearchHistory()
{
    const int answer = MessageChoice(
        Warning,
        QStringLiteral(
            "Are you sure you want to clear the search edit box and the search history?"),
        HelpReference(QStringLiteral("Application Dialog Messages\\Clear History.htm")),
        QCoreApplication::translate("TMain", "&Cancel"),
        QCoreApplication::translate("TMain", "&Do Not Clear"),
        QCoreApplication::translate("TMain", "C&lear"));
    // Any answer but MrYes leaves both the text and the history untouched.
    if (answer != MrYes)
        return;
    m_searchBox->clearAll();
    // The clear command's state also depends on the number of history entries, which the
    // text-changed signal does not report.
    m_context.commands.refresh();
}
