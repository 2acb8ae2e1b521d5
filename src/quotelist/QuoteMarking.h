#pragma once

#include "storage/Records.h"

#include <QByteArray>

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
// Marks the quotations deleted and keeps the database's indexes current.
void deleteQuotes(Database& db, const std::vector<int>& quotes);
// Every quotation deleted, every folder's count 0.
void removeAllQuotes(Database& db);
// The face (cut to 32 characters), size and style of a font.
struct FontChoice {
    QByteArray name;
    int size = 0;
    bool bold = false, underline = false, strikeOut = false, italic = false;
};
void setFont(Database& db, const std::vector<int>& quotes, const FontChoice& font);
void setTextColor(Database& db, const std::vector<int>& quotes, TColor color);
} // namespace QuoteMarking
