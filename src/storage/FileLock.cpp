/*
 * Takes and releases an exclusive lock on a named file without waiting. On Unix, lock() opens the
 * file, takes flock on the descriptor, checks that the path still names that file and writes who
 * holds it; the open descriptor in m_fd is then the lock, until unlock() removes the file and
 * closes it. Elsewhere a QLockFile in m_fallback plays that part. Each lock() first lets go of
 * what this object held.
 */
#include "FileLock.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace
{

// What the lock file says of its holder: the process id, the program and the
// host, a line each. Anything else reads as "another program".
QString describeHolder(const QByteArray& text)
{
    const QList<QByteArray> lines = text.split('\n');
    bool ok = false;
    const qint64 pid = lines.value(0).trimmed().toLongLong(&ok);
    const QString program = QString::fromUtf8(lines.value(1).trimmed());
    const QString host = QString::fromUtf8(lines.value(2).trimmed());
    QString who = program.isEmpty() ? QStringLiteral("another program") : program;
    if (ok && pid > 0)
        who += QStringLiteral(" (process %1").arg(pid) +
               (host.isEmpty() || host == QSysInfo::machineHostName() ? QString()
                                                                      : QStringLiteral(" on ") +
                                                                            host) +
               QLatin1Char(')');
    return who;
}

QString reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

// Defined here, where QLockFile is a complete type: the header only declares it, and m_fallback
// must be able to delete one.
FileLock::FileLock() = default;

// Setting the other's descriptor to -1 hands the lock over; otherwise its destructor would remove
// the file and close the descriptor under the new owner.
FileLock::FileLock(FileLock&& other) noexcept
    : m_path(std::move(other.m_path)), m_fd(std::exchange(other.m_fd, -1)),
      m_fallback(std::move(other.m_fallback)), m_holder(std::move(other.m_holder)),
      m_error(std::move(other.m_error))
{
}

FileLock& FileLock::operator=(FileLock&& other) noexcept
{
    if (this != &other) {
        // Must come before m_path is overwritten, since unlock() removes the file by that name.
        unlock();
        m_path = std::move(other.m_path);
        m_fd = std::exchange(other.m_fd, -1);
        m_fallback = std::move(other.m_fallback);
        m_holder = std::move(other.m_holder);
        m_error = std::move(other.m_error);
    }
    return *this;
}

FileLock::~FileLock()
{
    unlock();
}

bool FileLock::isLocked() const
{
    return m_fd >= 0 || m_fallback != nullptr;
}

#ifdef Q_OS_UNIX

FileLock::Outcome FileLock::lock(const QString& path, const QString& program)
{
    // flock belongs to an open file, not to a process, so without this a second call for the same
    // path would meet our own lock and answer InUse.
    unlock();
    m_holder.clear();
    m_error.clear();
    const QByteArray name = QFile::encodeName(path);
    // A few rounds: the file may be removed by its holder letting go between
    // our opening it and our locking it.
    for (int round = 0; round < 8; ++round) {
        // No O_TRUNC, as the file may be another's and its text is wanted for the message.
        // O_CLOEXEC keeps the descriptor out of programs started by exec, which could otherwise
        // hold the lock on after us.
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0) {
            const int err = errno;
            if (err == EISDIR && ::rmdir(name.constData()) == 0)
                continue; // an empty directory in its place: nobody's lock
            const QString dir = QFileInfo(path).absolutePath();
            // A permission error counts as ReadOnly only if the folder refuses writing too; a
            // denied file in a writable folder is Failed.
            if (err == EROFS ||
                ((err == EACCES || err == EPERM) &&
                 ::access(QFile::encodeName(dir).constData(), W_OK) != 0))
                return Outcome::ReadOnly;
            m_error = err == ELOOP ? QCoreApplication::translate(
                                         "FileLock", "the lock file %1 is a symbolic link")
                                         .arg(path)
                                   : QCoreApplication::translate(
                                         "FileLock", "the lock file %1 cannot be made: %2")
                                         .arg(path, reason(err));
            return Outcome::Failed;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int err = errno;
            if (err == EWOULDBLOCK) {
                QByteArray text(256, '\0');
                const ssize_t n = ::pread(fd, text.data(), text.size(), 0);
                text.truncate(n > 0 ? n : 0);
                ::close(fd);
                m_holder = describeHolder(text);
                return Outcome::InUse;
            }
            ::close(fd);
            m_error = QCoreApplication::translate("FileLock", "%1 cannot be locked: %2")
                          .arg(path, reason(err));
            return Outcome::Failed;
        }
        // Ours only if it is still the file of that name.
        struct stat held = {}, named = {};
        // Say A holds inode 10 and we open it; A then removes and closes it, and our flock
        // succeeds on a file without a name. Another process could now create and lock inode 11
        // under the path, and both would think they hold the lock. The next round opens the path
        // afresh.
        if (::fstat(fd, &held) != 0 || ::lstat(name.constData(), &named) != 0 ||
            held.st_ino != named.st_ino || held.st_dev != named.st_dev) {
            ::close(fd);
            continue;
        }
        // Who holds it, for others' messages. A full disk may refuse the
        // text; the lock holds without it.
        const QByteArray text = QByteArray::number(qint64(::getpid())) + '\n' +
                                program.toUtf8() + '\n' +
                                QSysInfo::machineHostName().toUtf8() + '\n';
        // Emptied first, or the tail of a longer earlier text would follow ours.
        if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, text.constData(), size_t(text.size()), 0) > 0)
            ::fsync(fd);
        m_fd = fd;
        m_path = path;
        return Outcome::Locked;
    }
    m_error = QCoreApplication::translate("FileLock", "%1 keeps changing").arg(path);
    return Outcome::Failed;
}

void FileLock::unlock()
{
    if (m_fd >= 0) {
        // Removed while still held, so that nobody locks a file on its way out.
        ::unlink(QFile::encodeName(m_path).constData());
        ::close(m_fd);
        m_fd = -1;
    }
    m_fallback.reset();
}

#else

FileLock::Outcome FileLock::lock(const QString& path, const QString&)
{
    unlock();
    m_holder.clear();
    m_error.clear();
    auto file = std::make_unique<QLockFile>(path);
    // With 0 no lock is taken as stale for its age, so a long-running holder keeps it.
    file->setStaleLockTime(0);
    if (file->tryLock(0)) {
        m_fallback = std::move(file);
        return Outcome::Locked;
    }
    if (file->error() == QLockFile::LockFailedError) {
        m_holder = QStringLiteral("another program");
        return Outcome::InUse;
    }
    return Outcome::ReadOnly;
}

void FileLock::unlock()
{
    m_fallback.reset();
}

#endif
