#pragma once

#include <QString>

#include <memory>

class QLockFile;

// A lock that counts only while a live process holds it: an exclusive
// operating-system lock (flock) on a file whose text says who holds it. A
// file left behind by a program that is gone is taken over whatever it holds
// (nothing, garbage, an empty directory), so a crash never blocks for ever;
// the file is removed when the lock is let go.
class FileLock
{
public:
    enum class Outcome {
        Locked,   // this process holds the lock
        InUse,    // a live process holds it; see holder()
        ReadOnly, // the lock file cannot be made because its place cannot be written
        Failed,   // it cannot be had for another reason; see error()
    };

    FileLock();
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

    // Tries to take the lock of `path` for `program` (named in the file for
    // others' messages), without waiting.
    Outcome lock(const QString& path, const QString& program);
    void unlock();
    bool isLocked() const;

    // After InUse: "pithbook-cli (process 1234)", "Pithbook (process 99 on
    // host)" or "another program".
    const QString& holder() const { return m_holder; }
    // After Failed: why, in plain words.
    const QString& error() const { return m_error; }

private:
    QString m_path;
    int m_fd = -1;
    std::unique_ptr<QLockFile> m_fallback; // where there is no flock
    QString m_holder;
    QString m_error;
};
