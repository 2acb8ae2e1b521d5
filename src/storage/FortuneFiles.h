#pragma once

#include "IncomingQuotes.h"
#include "QuoteImport.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <vector>

// Fortune files, as `strfile` and `fortune` read them: cookies separated by
// lines holding "%" alone, UTF-8. A cookie's last line may name its author:
// "-- Mark Twain" (or with a dash "—"), optionally followed by ", " and
// the work it comes from.
//
// A line of a text that holds only "%" would end the cookie: it is written
// with one "%" more ("%%"), and a line of two or more "%" alone loses one
// when read, so every text comes back as it was. The attribution is always
// written, so that a text's own last line beginning "-- " is never taken
// for one.
namespace FortuneFiles
{

struct Cookie {
    QString text;   // lines joined by LF, the attribution taken off
    QString author; // as written after the dash; empty when none
    QString source; // what followed the author's name after a comma
};

std::vector<Cookie> parse(QStringView text);

// One cookie with the "%" line that ends it, as UTF-8.
QByteArray cookie(QStringView text, QStringView author, QStringView source);
// An author as a fortune names one: "First Surname", or the surname alone.
QString authorName(const AuthorRecord& author);

// The cookies of a database's quotations one at a time (`db` needs its
// authors only), each author's name made once.
class CookieMaker
{
public:
    explicit CookieMaker(const Database& db) : m_db(db) {}
    QByteArray cookie(const QuoteRecord& q, QByteArrayView storedText);

private:
    const Database& m_db;
    QHash<std::int32_t, QString> m_authors;
};

struct Options {
    // The folder the cookies go into; -1: `folderName` below the top folder,
    // made when missing.
    std::int32_t targetFolderId = -1;
    QString folderName = QStringLiteral("Fortunes");
    TDateTime now = 0;
};

// Each cookie becomes a quotation by its author (found or made by name,
// "Unknown" when it names none), the work after the author's name its
// source. A cookie whose text and source a quotation already has is left
// out. Nothing changes until the whole file has been read.
ImportReport importFile(Database& db, QByteArrayView bytes, const Options& options,
                        const ImportProgress& progress = {});

} // namespace FortuneFiles
