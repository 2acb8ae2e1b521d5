#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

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
        NotPossible, // no lock file can be made here (read-only place): nothing can write it either
    };

    DatabaseLock() = default;
    DatabaseLock(DatabaseLock&&) noexcept = default;
    DatabaseLock& operator=(DatabaseLock&&) noexcept = default;
    ~DatabaseLock() = default;

    // Tries to lock the database in `dbDir`, without waiting.
    Outcome lock(const QString& dbDir);
    void unlock() { m_file.reset(); }
    bool isLocked() const { return m_file != nullptr; }

    // Who holds the lock after InUse, for messages: "pithbook-cli (process
    // 1234)", "Pithbook (process 99 on host)", or "another program".
    const QString& holder() const { return m_holder; }

private:
    std::unique_ptr<QLockFile> m_file;
    QString m_holder;
};

// True for the names a database directory may hold beside its three files
// (the lock, kept copies, backups): listings and sizes leave them out.
bool IsDatabaseSideEntry(const QString& name);
