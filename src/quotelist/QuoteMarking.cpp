/*
 * Changes batches of quotation records named by their indexes in the quote list. Field changes
 * share one loop that hands each valid record to a small lambda; the two deletions flag records as
 * deleted and then tell the database, so that its indexes follow. All paths end by setting
 * TreeModified.
 */
#include "QuoteMarking.h"

#include "storage/Database.h"

#include <algorithm>

namespace
{
// Indexes that are negative or past the end are skipped without a word. TreeModified is set even
// when no index was valid.
template <typename Change> void forEach(Database& db, const std::vector<int>& quotes, Change change)
{
    for (const int i : quotes)
        if (i >= 0 && std::size_t(i) < db.quotes.size())
            change(db.quotes.edit(std::size_t(i)));
    db.TreeModified = true;
}
} // namespace

namespace QuoteMarking
{

void setIcon(Database& db, const std::vector<int>& quotes, int icon)
{
    forEach(db, quotes, [icon](QuoteRecord& q) { q.IconIndex = icon; });
}

void setRating(Database& db, const std::vector<int>& quotes, int rating)
{
    forEach(db, quotes, [rating](QuoteRecord& q) { q.Rating = rating; });
}

void removeCustomColor(Database& db, const std::vector<int>& quotes)
{
    forEach(db, quotes, [](QuoteRecord& q) { q.TextColor = 0; });
}

void removeFontStyle(Database& db, const std::vector<int>& quotes)
{
    forEach(db, quotes, [](QuoteRecord& q) {
        q.FontName.assign("");
        q.FontSize = 0;
        q.Bold = q.Underline = q.StrikeOut = q.Italic = 0;
    });
}

void deleteQuotes(Database& db, const std::vector<int>& quotes)
{
    std::vector<std::size_t> marked;
    marked.reserve(quotes.size());
    for (const int i : quotes) {
        if (i < 0 || std::size_t(i) >= db.quotes.size())
            continue;
        db.quotes.setDeleted(std::size_t(i), 1);
        marked.push_back(std::size_t(i));
    }
    // std::unique drops only neighbouring repeats, so the sort has to come first: 7, 3, 7 becomes
    // 3, 7 and QuotesMarked gets each quotation once.
    std::sort(marked.begin(), marked.end());
    marked.erase(std::unique(marked.begin(), marked.end()), marked.end());
    db.QuotesMarked(marked);
    db.TreeModified = true;
}

void removeAllQuotes(Database& db)
{
    for (std::size_t i = 0; i < db.quotes.size(); ++i)
        if (db.quotes[i].isLive())
            db.quotes.setDeleted(i, 1);
    db.QuotesReplaced();
    // The counts are stored in the folders themselves, so flagging the records does not change
    // them; the status panel totals are added up from these numbers.
    db.folders.forEachPreOrder([&db](FolderNode* n) { db.folders.edit(n).QuoteCount = 0; });
    db.TreeModified = true;
}

void setFont(Database& db, const std::vector<int>& quotes, const FontChoice& font)
{
    forEach(db, quotes, [&font](QuoteRecord& q) {
        q.FontName.assign(font.name);
        q.FontSize = font.size;
        q.Bold = font.bold;
        q.Underline = font.underline;
        q.StrikeOut = font.strikeOut;
        q.Italic = font.italic;
    });
}

void setTextColor(Database& db, const std::vector<int>& quotes, TColor color)
{
    forEach(db, quotes, [color](QuoteRecord& q) { q.TextColor = color; });
}

} // namespace QuoteMarking
