#pragma once

#include "Database.h"

#include <QByteArray>

#include <cstdint>
#include <functional>

// Writing the quotations of a database as comma-separated text that
// spreadsheets open and the import reads back: UTF-8, one row per live
// quotation under the header
//   Quotation,Author,Folder,Source,Year,Rating,Favorite,DateAdded
// fields quoted where they hold a comma, a double quote or a line break
// (the quote doubled), rows ending in CR LF. Author is "Surname, First
// name"; Folder holds the path of each folder the quotation is filed in
// (names below the top folder joined by "/"), several joined by " | "; Year
// is negative for BC; DateAdded is an ISO date and time.
namespace QuoteExport
{
inline constexpr char Header[] = "Quotation,Author,Folder,Source,Year,Rating,Favorite,DateAdded";

// One field as it is written.
QByteArray csvField(const QString& value);
// The folder column of a quotation.
QString folderPaths(const Database& db, const TQuoteNodeData& q);

// Hands the text to `write` piece by piece (the header first, with a UTF-8
// byte-order mark when asked); only the quotations filed in `folderId` when
// it is not -1. `write` returns false to stop (a failed write); so does this.
bool writeCsv(const Database& db, std::int32_t folderId, bool byteOrderMark,
              const std::function<bool(const QByteArray&)>& write, int* rows = nullptr);
} // namespace QuoteExport
