#pragma once

#include "FileLock.h"

#include <QString>


// Keeps one program at a time writing a database: a lock file inside the
// database directory, held for as long as the database is open. A lock left
// by a program that died is taken over.
class DatabaseLock
{
public:
    static constexpr const char* FileName = "Pithbook.lock";

    enum class Outcome {
        Locked,      // this program holds the lock
        InUse,       // another program holds it; see holder()
        NotPossible, // the directory cannot be written (read-only): nothing can write it either
        Failed,      // the lock cannot be had for another reason (a full disk...); see error()
    };

    // Tries to lock the database in `dbDir`, without waiting. A lock left by
    // a program that is gone is taken over.
    Outcome lock(const QString& dbDir);
    void unlock() { m_lock.unlock(); }
    bool isLocked() const { return m_lock.isLocked(); }

    // Who holds the lock after InUse, for messages: "pithbook-cli (process
    // 1234)", "Pithbook (process 99 on host)", or "another program".
    const QString& holder() const { return m_lock.holder(); }
    // Why after Failed.
    const QString& error() const { return m_lock.error(); }

private:
    FileLock m_lock;
};

// True for the names a database directory may hold beside its three files
// (the lock, kept copies, backups): listings and sizes leave them out.
bool IsDatabaseSideEntry(const QString& name);
