#pragma once

#include "Database.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QSet>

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
QString folderPaths(const Database& db, const QuoteRecord& q);

// The rows one quotation at a time, as they are read: `db` needs its
// folders and authors only. The text goes to `write` a piece at a time;
// `write` returns false to stop (a failed write), and so do these.
class CsvWriter
{
public:
    using Write = std::function<bool(const QByteArray&)>;
    CsvWriter(const Database& db, Write write);

    // The header, with a UTF-8 byte-order mark when asked.
    bool header(bool byteOrderMark);
    // The row of a quotation with its stored text.
    bool row(const QuoteRecord& q, QByteArrayView text);
    // What is left.
    bool finish();
    int rows() const { return m_rows; }

private:
    bool flushFull();
    const QByteArray& folderField(const QuoteRecord& q);
    void appendPath(std::int32_t id, bool& first);

    const Database& m_db;
    Write m_write;
    static constexpr qsizetype kChunk = qsizetype(1) << 20; // handed on when this full
    QByteArray m_chunk;
    int m_rows = 0;
    // Each author's field and each folder's path, made once.
    QHash<std::int32_t, QByteArray> m_authorFields;
    QHash<std::int32_t, QByteArray> m_folderPaths;
    QSet<std::int32_t> m_missingFolders;
    QHash<std::int32_t, QByteArray> m_singleFolderFields; // of quotations filed in one folder
    QByteArray m_folders;     // the paths being joined
    QByteArray m_folderField; // of a quotation filed in several
};

// The live quotations of `db` (only those filed in `folderId` when it is
// not -1), in list order, through a CsvWriter.
bool writeCsv(const Database& db, std::int32_t folderId, bool byteOrderMark,
              const std::function<bool(const QByteArray&)>& write, int* rows = nullptr);
} // namespace QuoteExport
