#pragma once

#include "Database.h"
#include "QuoteImport.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <vector>

// Quotations read from a file of some other program (e-reader clippings,
// fortune cookies), on their way into a database: what the reader of the
// file made of them, before any author or folder is looked up. The readers
// fill a whole list first, so a file that cannot be read changes nothing.

struct IncomingQuote {
    QString text; // lines separated by LF or CR LF
    QString source;
    QString surname, firstName; // an empty surname is the author "Unknown"
    // The folder to file it in, as names from below the top folder down
    // ("Clippings", "Meditations"); empty for the import's target folder.
    QStringList folderPath;
    TDateTime dateAdded = 0; // 0: the import's "now"
};

struct IncomingOptions {
    // Where quotations without a folder path go; -1 when every quotation
    // names its own path.
    std::int32_t targetFolderId = -1;
    // Leave out a quotation whose text and source a live quotation (or one
    // before it in the list) already has.
    bool skipSameTextAndSource = false;
    TDateTime now = 0;
};

// Files the quotations into the database: authors found by name (A to Z
// without case, as FindAuthorByName) or made, folders found by path from
// the top folder or made, quotations appended. Texts and names go into
// their stored form (see StoredText), lines ending in CR LF. Adds to
// `report`'s imported, authorsMade, foldersMade and duplicatesSkipped.
void AddIncomingQuotes(Database& db, const std::vector<IncomingQuote>& quotes,
                       const IncomingOptions& options, ImportReport& report);

// The end of reading a whole file of quotations: the last progress report
// (a cancel leaves the database as it was), then the quotations filed as
// AddIncomingQuotes does, leaving out those whose text and source a live
// quotation has already.
void FileIncomingQuotes(Database& db, const std::vector<IncomingQuote>& quotes,
                        std::int32_t targetFolderId, TDateTime now,
                        const ImportProgress& progress, ImportReport& report);
// A name as people write it ("Mark Twain", "Twain, Mark", "Plato") as a
// surname and a first name: with a comma, the surname comes first; without
// one, the last word is the surname.
void SplitPersonName(QStringView name, QString& surname, QString& firstName);

// The folder of a path from below the top folder, made where missing (under
// the top folder, or under what was found); -1 for an empty path.
std::int32_t FolderOfPath(Database& db, const QStringList& path, int* made = nullptr);

// The kinds of file the import reads, and which one some bytes look like.
enum class ImportFormat { Csv, Clippings, Fortune, JsonExport };
// Looks at the beginning of a file (a few kilobytes are enough): a JSON
// export starts with "{" and names its quotes; e-reader clippings have a
// line of ten "=" and a line beginning "- " that holds " | "; a fortune
// file has a line holding "%" alone. Anything else is comma-separated.
ImportFormat DetectImportFormat(QByteArrayView head);
// "csv", "clippings", "fortune", "json"; ok false for anything else.
ImportFormat ImportFormatFromName(const QString& name, bool* ok);
QString ImportFormatName(ImportFormat format);

// Bytes of a text file as text: UTF-8 (with or without a byte-order mark)
// when they are valid UTF-8, Windows-1252 otherwise.
QString DecodeTextFile(QByteArrayView bytes);

// Reads a whole file of one of the kinds other than comma-separated into the
// database: clippings into `targetFolderId` (-1: a folder for each book),
// fortune cookies into `targetFolderId` (-1: `fortuneFolder` below the top
// folder), a JSON export into its own folders. Nothing changes when the
// report says it failed.
ImportReport ImportWholeFile(Database& db, ImportFormat kind, QByteArrayView bytes,
                             std::int32_t targetFolderId, const QString& fortuneFolder,
                             TDateTime now);
