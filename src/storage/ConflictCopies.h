#pragma once

#include "DatabaseDir.h"

#include <QString>

#include <map>
#include <vector>

// The copies sync tools leave beside a database's files when two machines
// changed one file at once:
//   Syncthing            Quotes.sync-conflict-20261214-101010-ABCDEFG.pbd
//   Nextcloud, ownCloud  Quotes (conflicted copy 2026-12-14 101500).pbd
//                        Quotes_conflict-20261214-101500.pbd
//   Dropbox              Quotes (Anna's conflicted copy 2026-12-14).pbd
// Files left by one conflict (the same tag after the file's name) belong to
// one copy of the database; the files it lacks are the database's own.
namespace ConflictCopies
{

struct Copy {
    QString tag;                     // what follows the file's name: ".sync-conflict-..."
    std::map<DbFile, QString> files; // the copy's files, by which database file they stand for
};

// The conflict copies beside the files of `dbDir`, by tag.
std::vector<Copy> Find(const QString& dbDir);

// Puts a whole database for the copy into the directory `into`: its own
// files, the database's for the rest. False, and why, when a file cannot
// be copied.
bool Assemble(const QString& dbDir, const Copy& copy, const QString& into, QString* error);

// Moves the copies' files into backups/conflict-copies-YYYYMMDD-HHMMSS/
// once they were taken in; the name of that folder, empty (and why) when
// they could not be moved.
QString Shelve(const QString& dbDir, const std::vector<Copy>& copies, QString* error);

} // namespace ConflictCopies
