/*
 * Carries out the author pane's deletions on the database in memory and words the questions asked
 * before them. Both deletions check the list index first, then set marks on the records and raise
 * TreeModified. Saving is left to the caller. Removing quotations also refreshes the counts of the
 * folders they stood in.
 */
#include "AuthorPaneRules.h"

#include "storage/FolderCounts.h"
#include <QCoreApplication>

#include "storage/Database.h"

#include <set>

namespace AuthorPaneRules
{

int liveQuoteCount(const Database& db, std::int32_t authorId)
{
    return int(db.QuotesByAuthor(authorId).size());
}

bool deleteAuthor(Database& db, int authorIndex)
{
    if (authorIndex < 0 || authorIndex >= db.authors.size())
        return false;
    db.authors.edit(authorIndex).Deleted = 1;
    db.TreeModified = true;
    return true;
}

int removeQuotesOfAuthor(Database& db, int authorIndex)
{
    if (authorIndex < 0 || authorIndex >= db.authors.size())
        return 0;
    // Read before anything is marked: the quotation index is keyed by AuthorId, not by list
    // position.
    const std::int32_t authorId = db.authors[authorIndex].AuthorId;
    // A copy: marking them deleted takes them out of the index walked.
    const std::vector<int> quotes = db.QuotesByAuthor(authorId);
    // A set, so a shared folder is recounted once: quotations in folders {3, 5} and {5} give {3,
    // 5}. Ids of 0 and below are skipped.
    std::set<std::int32_t> folders;
    std::vector<std::size_t> marked;
    for (const int i : quotes) {
        db.quotes.setDeleted(std::size_t(i), 1);
        marked.push_back(std::size_t(i));
        for (const std::int32_t f : db.quotes[std::size_t(i)].FolderIds)
            if (f > 0)
                folders.insert(f);
    }
    db.QuotesMarked(marked); // in list order, as the index gave them
    // Has to follow the marking loop, because the recount takes only quotations that are still
    // live.
    RecountFolders(db, folders);
    db.authors.edit(authorIndex).QuoteCount = 0;
    db.TreeModified = true;
    return int(quotes.size());
}

namespace
{
QString quotations(int n)
{
    return n == 1 ? QCoreApplication::translate("AuthorPaneRules", "1 quotation")
                  : QCoreApplication::translate("AuthorPaneRules", "%1 quotations").arg(n);
}
} // namespace

QString deleteQuestion(const QString& authorName, int quotes)
{
    QString text = QCoreApplication::translate(
        "AuthorPaneRules", "Are you sure you want to delete the selected items?");
    if (quotes == 0)
        return text +
               QCoreApplication::translate("AuthorPaneRules", "\r\n\r\n%1 has no quotations.")
                   .arg(authorName);
    // Both values go in by one arg call, so a "%2" inside an author's name stays as typed instead
    // of being replaced.
    return text + QCoreApplication::translate(
                      "AuthorPaneRules", "\r\n\r\n%1 has %2, which will stay without an author.")
                      .arg(authorName, quotations(quotes));
}

QString removeQuotesQuestion(const QString& authorName, int quotes)
{
    return QCoreApplication::translate(
               "AuthorPaneRules", "Are you sure you want to remove all quotations of %1?\r\n\r\n%2 "
                                  "will be deleted.")
        .arg(authorName, quotations(quotes));
}

int rowToFocusAfterRemoval(int rows, int removed)
{
    if (removed < 0 || removed >= rows || rows <= 1)
        return -1;
    // With 5 rows, removing row 2 gives 3 and removing the last row, 4, gives 3. Once the row is
    // gone, the old row 3 stands at 2.
    return removed + 1 < rows ? removed + 1 : removed - 1;
}

} // namespace AuthorPaneRules
