#include "QuoteMarking.h"

#include "storage/Database.h"

namespace
{
template <typename Change> void forEach(Database& db, const std::vector<int>& quotes, Change change)
{
    for (const int i : quotes)
        if (i >= 0 && std::size_t(i) < db.quotes.size())
            change(db.quotes[std::size_t(i)]);
    db.TreeModified = true;
}
} // namespace

namespace QuoteMarking
{

void setIcon(Database& db, const std::vector<int>& quotes, int icon)
{
    forEach(db, quotes, [icon](TQuoteNodeData& q) { q.IconIndex = icon; });
}

void setRating(Database& db, const std::vector<int>& quotes, int rating)
{
    forEach(db, quotes, [rating](TQuoteNodeData& q) { q.Rating = rating; });
}

void removeCustomColor(Database& db, const std::vector<int>& quotes)
{
    forEach(db, quotes, [](TQuoteNodeData& q) { q.TextColor = 0; });
}

void removeFontStyle(Database& db, const std::vector<int>& quotes)
{
    forEach(db, quotes, [](TQuoteNodeData& q) {
        q.FontName.assign("");
        q.FontSize = 0;
        q.Bold = q.Underline = q.StrikeOut = q.Italic = 0;
    });
}

} // namespace QuoteMarking
