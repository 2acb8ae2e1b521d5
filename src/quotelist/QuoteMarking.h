#pragma once

#include <vector>

class Database;

// What the marking commands of the quote list do to the records: each acts
// on the quotations given (indexes into the quote list) and marks the tree
// as changed. The caller repaints and refreshes.
namespace QuoteMarking
{
// -1 for "None"; 1 .. 20 the hot icons.
void setIcon(Database& db, const std::vector<int>& quotes, int icon);
// -1 for "Unrated"; 0 .. 100.
void setRating(Database& db, const std::vector<int>& quotes, int rating);
void removeCustomColor(Database& db, const std::vector<int>& quotes);
// Font name, size and the four style flags cleared; the colour stays.
void removeFontStyle(Database& db, const std::vector<int>& quotes);
} // namespace QuoteMarking
