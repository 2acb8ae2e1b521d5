#pragma once

#include "Database.h"
#include "DatabaseFiles.h"
#include "DatabaseCommit.h"
#include "QuoteFileMap.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// Where databases live, which directories are databases, and reading and
// writing a whole database.

// The data directory, always ending in '/': `overrideDir` when given; else
// "Data/" beside the program when the user asked for portable use (the
// marker file PortableMarker beside the program); else "Pithbook/Data/" in
// the user's data location ($XDG_DATA_HOME).
QString DataDir(const QString& programDir, const QString& overrideDir = QString());
inline constexpr char PortableMarker[] = "Pithbook.portable";
// Databases left in "Data/" beside the program without the marker (where
// earlier versions kept them whenever they could write there): that
// directory when it holds any entry, else empty.
QString UnclaimedDataBesideProgram(const QString& programDir);

// Moves every entry of `from` into `to` (made when missing): renamed, or
// copied whole and then removed where the two are on different file
// systems. An entry whose name `to` already holds (in any case) stays where
// it is. `from` is removed when it ends empty.
struct DataMove {
    QStringList moved, leftBehind; // entry names
    QString error;                 // why the first entry that failed could not be moved
    bool ok() const { return leftBehind.isEmpty() && error.isEmpty(); }
};
DataMove MoveDataDir(const QString& from, const QString& to);

struct DirectoryScan {
    qint64 totalSize = 0; // sum of the sizes of the entries; subdirectories count 0
    int entries = 0;
    TDateTime newest = 0; // latest modification time; 0 when there are no entries
    QDateTime newestTime;
};
// Every entry of the directory but "." and ".." and the side entries of a
// database (lock, kept copies, backups), without entering subdirectories.
DirectoryScan ScanDirectory(const QString& dir);

// True when the directory holds the three database files, whatever the case of
// their names.
bool IsDatabaseDir(const QString& dir);

struct DatabaseEntry {
    QString name;
    DirectoryScan scan;
};
// The databases of the data directory sorted by name (A-Z without case).
// `plainOnly` leaves out hidden entries and symbolic links.
std::vector<DatabaseEntry> ListDatabases(const QString& dataDir, bool plainOnly = false);
int CompareNamesAZ(QStringView a, QStringView b);

enum class NameCheck { Ok, Empty, Invalid, Exists };
// Whether `name` can name a directory of the data directory at all: not
// empty, not "." or "..", no separators or other characters no file system
// here or on Windows takes, at most 255 bytes.
NameCheck CheckDatabaseNameForm(const QString& name);
// Whether `name` (trimmed) can be the name of a new database in `dataDir`.
NameCheck CheckNewDatabaseName(const QString& dataDir, const QString& name);

// A set of the three database files.
struct DbFileSet {
    unsigned bits = 0;
    void insert(DbFile f) { bits |= 1u << unsigned(f); }
    bool contains(DbFile f) const { return bits & (1u << unsigned(f)); }
    bool empty() const { return bits == 0; }
};

struct DatabaseLoadReport {
    FileReport folders, quotes, authors;
    bool defaultTree = false; // the folder file could not be read: the default tree is shown

    bool anyUnreadable() const;
    bool anyDamaged() const;
    // The files that were not read whole and of which no copy was kept: a
    // save must leave them as they are, or what could not be read is lost.
    DbFileSet filesToLeaveAlone() const;
    // One plain paragraph per file that was unreadable or damaged, saying
    // where a copy was kept.
    QStringList messages() const;
};

// Empties `db` and reads the folder, quotes and authors files of `dbDir`.
// When the folder file cannot be read the default tree takes its place. With
// a valid `keepCopiesAt`, a file that could not be read whole is first copied
// beside itself, named with that time, so that the next save cannot lose it.
// `progress` hears how far the quotes file, by far the largest, has been read.
// With `written`, what was read is noted there, for WriteChanges.
struct WrittenState;
DatabaseLoadReport ReadDatabaseFiles(const QString& dbDir, Database& db,
                                     const QDateTime& keepCopiesAt = {},
                                     const LoadProgress& progress = {},
                                     WrittenState* written = nullptr);

// As ReadDatabaseFiles without copies, but the quotations are not kept: the
// quotes file is only looked through (its report made, the folder id counter
// moved on as its quotations would move it), and `db.quotes` stays empty, for
// a reader that then goes through them with ReadQuotesOneByOne. `visit` sees
// each quotation on the way, without its text, once the folders were read.
DatabaseLoadReport ReadDatabaseFilesButQuotes(const QString& dbDir, Database& db,
                                              const QuoteVisitor& visit = {});

// Reads the folders and the authors only; the quotes file is not opened and
// `report.quotes` stays Missing. When the folder file could not be read
// (`report.defaultTree`), the folder id counter has not passed the ids the
// quotations name: read with ReadDatabaseFilesButQuotes then.
DatabaseLoadReport ReadFoldersAndAuthors(const QString& dbDir, Database& db);

// Writes folders, quotes and authors, but for the files in `leaveAlone`, all
// or nothing (DatabaseCommit): a failure or a crash at any moment leaves the
// old files or the new ones, never a mix.
SaveResult WriteDatabaseFiles(const QString& dbDir, const Database& db, DbFileSet leaveAlone = {});
// What the files of an open database hold, as last read or written: where
// each quotation stands in the quotes file, and the authors and folders as
// they were. A file not known here is written whole at the next save.
struct WrittenState {
    QuoteFileMap quotes;
    std::optional<std::size_t> authors, folders; // hashes of their serialised records
};
// What changed since `written` (the quotations in `edited`, in order, and
// those appended), but for the files in `leaveAlone`, as a change to commit:
// a change of a few quotations writes a few records; nothing when nothing
// changed. A quotes file whose deleted records pass a quarter of it is
// written whole (and so swept), unless `sweep` is false: then the caller
// sweeps it (QuoteFileMap::sweep). The plan refers to `db` and must be
// committed before `db` changes again.
struct ChangePlan {
    QString dbDir;
    std::vector<DatabaseCommit::Change> changes;
    std::vector<DatabaseCommit::Patch> patches;
    // What the files hold once it is committed: the quotes file's map whole
    // when it is written whole, otherwise the change to the present one.
    WrittenState after;
    QuoteFileMap::Update quotesUpdate;
    bool empty() const { return changes.empty() && patches.empty(); }
    // Makes `written` what the files hold once the plan is committed.
    void takeInto(WrittenState& written);
    // Whether it writes many records (thousands, or megabytes): worth writing
    // beside the window.
    bool heavy() const;
    // Whether committing it reads the records it was planned from (a whole
    // quotes file written from the list) rather than only what it holds.
    bool readsRecords() const;
};
ChangePlan PlanChanges(const QString& dbDir, const Database& db,
                       const std::vector<std::size_t>& edited, const WrittenState& written,
                       DbFileSet leaveAlone = {}, bool sweep = true);
// Commits the plan all or nothing; `written` takes its `after` once it is.
SaveResult CommitChanges(ChangePlan& plan, WrittenState& written);
// Every file of a database written anew, all or nothing: the folders and
// the authors as `db` holds them (read without the quotations), the quotes
// file from itself in one pass (RewriteQuotes: `visit` sees its records,
// `quotesRead` gets the reading's report). `beforeAuthors` runs once the
// quotations are written and may still change the authors; an error it
// gives stops the change.
using BeforeAuthors = std::function<QString()>;
SaveResult RewriteDatabaseFiles(const QString& dbDir, Database& db, const QuoteVisitor& visit,
                                FileReport& quotesRead, const BeforeAuthors& beforeAuthors);
