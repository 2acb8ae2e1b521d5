#pragma once

#include "Backups.h"
#include "DatabaseCommit.h"
#include "DatabaseDir.h"
#include "DatabaseLock.h"

#include <QString>

// One writer's change of a database from start to end, the same for every
// writer: the directory must hold a database; its lock is taken and held
// until the transaction goes (taking it clears what writes cut short left);
// the files are read as far as the change needs them (a file that cannot be
// read whole stops it, unless the writer keeps copies of damaged files
// itself); then the change is committed all or nothing (DatabaseCommit),
// after a backup of the files when the writer asks for one, which is
// dropped again when the change fails.
class DatabaseTransaction
{
public:
    enum class Reading {
        Everything,        // folders, quotes and authors
        FoldersAndAuthors, // the quotes file is not opened
        AllButQuotes,      // the quotes file only looked through (see ReadDatabaseFilesButQuotes)
        Nothing,
    };
    enum class Begun {
        Ready,
        NotADatabase,
        AlreadyADatabase,
        InUse,
        LockFailed,
        Unreadable,
        Damaged
    };
    enum class Expect { Database, NewDatabase };

    explicit DatabaseTransaction(const QString& dbDir) : m_dir(dbDir) {}

    // Checks that the directory holds a database (or, for a new one, that it
    // holds none of its files) and locks it.
    Begun begin(Expect expect = Expect::Database);
    // Reads what the change needs. `visit` sees each quotation when reading
    // AllButQuotes. Damaged files stop the change unless `damagedAllowed`.
    Begun read(Reading reading, const QuoteVisitor& visit = {}, bool damagedAllowed = false);
    // Why begin() or read() stopped, in plain words ("the database is in use
    // by ...").
    const QString& problem() const { return m_problem; }

    const QString& dir() const { return m_dir; }
    Database& db() { return m_db; }
    DatabaseLoadReport& report() { return m_report; }

    // A backup of the files as they are before the change, kept however many
    // there are until the change is written; then the older ones are pruned
    // to `keep`, or this one is dropped when the change failed.
    Backups::Result backUpFirst(Backups::Limit keep);

    // The change: every file written whole (the database as db() holds it),
    // or the given new files and patches.
    SaveResult commitWhole();
    SaveResult commit(const std::vector<DatabaseCommit::Change>& changes,
                      const std::vector<DatabaseCommit::Patch>& patches = {});

private:
    SaveResult finish(const SaveResult& saved);

    QString m_dir;
    DatabaseLock m_lock;
    Database m_db;
    DatabaseLoadReport m_report;
    QString m_problem;
    QString m_backup; // made by backUpFirst, until the change is written
    Backups::Limit m_keep;
};
