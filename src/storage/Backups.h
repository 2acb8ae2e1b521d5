#pragma once

#include "DatabaseDir.h"

#include <QDateTime>
#include <QString>

#include <vector>

// Whole copies of a database's three files, kept in backups/YYYYMMDD-HHMMSS/
// inside the database directory. A backup is made in a hidden directory
// beside the others, every file synced, and only then renamed into place:
// a crash or a full disk leaves either a whole backup or none.
namespace Backups
{

inline constexpr int DefaultKept = 10;
inline constexpr char DirName[] = "backups";

// The backups directory of a database directory.
QString BackupsDir(const QString& dbDir);

// "20261215-093000", or with "-2", "-3"... when one second saw several.
bool IsBackupName(const QString& name);

// How many backups are kept, and how much room they may take together
// (bytes, 0 for no limit). The newest backup is always kept, whatever its size.
struct Limit {
    Limit(int count = DefaultKept, qint64 bytes = 0) : count(count), bytes(bytes) {}
    int count;
    qint64 bytes;
};

struct BackupInfo {
    QString name;
    QString path;
    QDateTime time;      // local time, read off the name
    int quotations = -1; // live quotations of its quotes file; -1 when it cannot be read
    qint64 bytes = 0;    // the sizes of its files (blocks a clone shares are counted too)
};
// The backups of a database, newest first. `withCounts` reads how many
// quotations each holds (a walk over its records, skipping their texts).
std::vector<BackupInfo> ListBackups(const QString& dbDir, bool withCounts = true);

// Live quotations in a quotes file, -1 when it is not one this program reads.
int CountQuotations(const QString& quotesFile);

struct Result {
    bool ok = true;
    QString name;  // the backup made (or restored); empty when none was made
    QString error; // plain reason when !ok
};

// Copies the files of `dbDir` into a new backup; a file the directory lacks
// is stored empty (which reads as a missing one). Nothing is made, and the
// result is ok, when the directory holds none of the three files. Then only
// the newest `keep` backups are kept.
Result MakeBackup(const QString& dbDir, Limit keep, const QDateTime& now);

// The same with the records as the program holds them (unsaved changes
// included); the files in `copyFromDisk` are copied from `dbDir` instead
// (files the program could not read and leaves alone).
Result MakeBackupOf(const QString& dbDir, const Database& db, DbFileSet copyFromDisk, Limit keep,
                    const QDateTime& now);

// Keeps `keep.count` backups (at least one): always those named in `spare`
// (the one just made, the one just restored), then the newest of the others,
// as many as fit in `keep.bytes` with the spared ones; and
// removes what a backup cut short by a crash left behind. A symbolic link is
// removed as a link, never followed; a backups folder that is a link is left
// alone (nothing is made, listed or restored there either).
void PruneBackups(const QString& dbDir, Limit keep, const QStringList& spare = {});

// Removes the backup `name` (made before a change that then failed, so that
// retries do not push the older backups out).
void DiscardBackup(const QString& dbDir, const QString& name);

// Puts the files of the backup `name` in place of the database's files,
// each written whole and synced before any of them replaces its file. The
// caller makes a backup of the current files first.
Result RestoreFiles(const QString& dbDir, const QString& name);

// For the command line: a backup of the current files, the backup `name`
// put in their place, then the old backups pruned (never the one restored).
// `result.name` is the backup that holds the files that were replaced.
Result Restore(const QString& dbDir, const QString& name, Limit keep, const QDateTime& now);

} // namespace Backups
