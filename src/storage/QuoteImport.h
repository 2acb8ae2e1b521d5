#pragma once

#include "Database.h"
#include "DatabaseFiles.h"
#include "DelimitedText.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

// Importing quotations from comma-separated text: the field codes a column
// can feed, and the engine shared by the import window and the command line.

namespace ImportField
{
enum Code {
    Unused = 0,
    Source = 1,
    Text = 2,
    Year = 3,
    FirstName = 4,
    Surname = 5,
    BirthDate = 6,
    DeathDate = 7,
    Email = 8,
    HomePage = 9,
    Description = 10,
    Folder = 11,
    Author = 12, // "Surname, Forename" in one value
};
inline constexpr int Count = 13;
// The menu caption of a code ("Unused", "Source of quotation", ...).
QString caption(int code);
// The command line's name of a code ("unused", "source", ...); -1 for none.
int fromName(const QString& name);
QStringList names();
} // namespace ImportField

// The leftmost column of `fieldOfColumn` holding `code`; -1 when none.
int ColumnOfField(const std::vector<int>& fieldOfColumn, int code);

// The fields a header line names ("Quote", "Author", "Last name", "Book",
// "Category" ...), each taken by its first column; all Unused unless some
// column names the quotation's text (then the line is no header).
std::vector<int> FieldsFromHeader(const QStringList& header);

// A year as the "Date of quotation" column gives it: a whole number,
// optionally signed or followed by BC, AD, BCE or CE (BC is negative).
// False when the text is none of these.
bool ParseQuoteYear(QStringView text, std::int32_t& year);
// A date of birth or death: YYYY-MM-DD, a year alone (1 January), or the
// given short date format. 0 when the text is none of these.
TDateTime ParseAuthorDate(const QString& text, const QString& shortDateFormat);

struct ImportOptions {
    std::vector<int> fieldOfColumn; // the field code of each column
    std::int32_t targetFolderId = -1;
    bool skipDuplicates = false;
    QString shortDateFormat; // the user's short date format, for birth and death dates
    TDateTime now = 0;       // DateAdded of every imported quotation
};

struct ImportReport {
    enum class Outcome { Imported, Cancelled, Failed };
    Outcome outcome = Outcome::Imported;
    QString error;    // why, when Failed
    int lines = 0;    // data lines read (a quoted line break does not start one)
    int imported = 0; // quotations made
    int authorsMade = 0;
    int foldersMade = 0;
    int duplicatesSkipped = 0;
    int datesNotRead = 0;       // date values that were neither empty nor understood
    int notesSkipped = 0;       // e-reader notes, which a quotation has no field for
    int bookmarksSkipped = 0;   // e-reader bookmarks, which hold no text
    int datesTakenAsNow = 0;    // e-reader dates not understood: the time of the import instead
    TextEncoding encoding = TextEncoding::Windows1252; // what the file was read as

    // A few plain lines for a person.
    QString summary() const;
};

// Told how far the import has come after every `ProgressEvery` lines, and
// after the last line when that was not such a one; returning false cancels.
using ImportProgress = std::function<bool(int lines, qsizetype done, qsizetype total)>;

// Reads the data lines of a file, from where the device stands, in the given
// encoding (Auto settles it as ChooseEncoding would for the whole file)
// into the database; its first line is a header and is skipped. The file is
// read a piece at a time. Nothing in `db` changes until every line has
// been read: a cancelled or failed import leaves it exactly as it was. At
// the end the new folders and authors are added, the quotations appended,
// and the count of every folder quotations were filed into brought up to
// date. Files are not written: that is the caller's business.
ImportReport ImportQuotes(Database& db, QIODevice& file, TextEncoding encoding,
                          const ImportOptions& options, const ImportProgress& progress = {});
// The same from bytes in memory.
ImportReport ImportQuotes(Database& db, QByteArrayView bytes, TextEncoding encoding,
                          const ImportOptions& options, const ImportProgress& progress = {});
inline constexpr int ProgressEvery = 250;

