#include "DatabaseFiles.h"
#include "FileFormat.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

#include "DatabaseCommit.h"
#include "LargeMemory.h"
#include "QuoteFileMap.h"
#include "TextArena.h"

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>
#ifdef Q_OS_LINUX
#include <linux/fs.h>
#endif
#endif

using namespace FileFormat;

// The database files: their names and paths, and writing any of them
// atomically, with the helpers for copies, syncs and removal.

QString CanonicalFileName(DbFile file)
{
    switch (file) {
    case DbFile::Quotes:
        return QStringLiteral("Quotes.pbd");
    case DbFile::Authors:
        return QStringLiteral("Authors.pbd");
    case DbFile::Folders:
        return QStringLiteral("Categories.pbd");
    }
    return {};
}

QString DatabaseFilePath(const QString& dbDir, DbFile file)
{
    const QString canonical = CanonicalFileName(file);
    QDir dir(dbDir);
    if (dir.exists(canonical))
        return dir.filePath(canonical);
    const QString lower = canonical.toLower();
    if (dir.exists(lower))
        return dir.filePath(lower);
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& name : names)
        if (name.compare(canonical, Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    return dir.filePath(canonical);
}

namespace
{

qint64 g_failAfter = -1;

// The system's reason for the last failed call, in its own words ("No space
// left on device"); Qt's text for some failures is only "Unknown error".
QString systemReason(int err, const QFileDevice& file)
{
    if (err != 0)
        return QString::fromLocal8Bit(std::strerror(err));
    const QString qt = file.errorString();
    return qt.isEmpty() ? QStringLiteral("Unknown error") : qt;
}

// Writes through a temporary file that replaces `path` only when every byte
// was written and reached the disk; otherwise the old file stays as it was
// and no temporary file is left. The file is unbuffered, so a full disk is
// reported by the write that meets it, and the data is synced before the
// rename, so that an error the system reports late is seen too.
bool writeAtomically(const QString& path, const std::function<void(Output&)>& produce,
                     QString* error)
{
    QSaveFile file(path);
    auto fail = [&](const QString& reason) {
        file.cancelWriting();
        if (error)
            *error = reason;
        return false;
    };
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(systemReason(errno, file));
    qint64 written = 0;
    bool injected = false;
    QString reason;
    Output out([&](QByteArrayView chunk) {
        if (g_failAfter >= 0 && written + chunk.size() > g_failAfter) {
            // The injected failure behaves like a write the system accepted
            // and could not keep: it only shows when the data is flushed.
            injected = true;
            return true;
        }
        errno = 0;
        if (file.write(chunk.data(), chunk.size()) != chunk.size()) {
            reason = systemReason(errno, file);
            return false;
        }
        written += chunk.size();
        return true;
    });
    produce(out);
    if (!out.abandoned().isEmpty())
        return fail(out.abandoned());
    if (!out.finish())
        return fail(reason);
    errno = 0;
    if (injected)
        return fail(QString::fromLocal8Bit(std::strerror(ENOSPC)));
    if (!file.flush())
        return fail(systemReason(errno, file));
#ifdef Q_OS_UNIX
    if (::fsync(file.handle()) != 0)
        return fail(systemReason(errno, file));
#endif
    if (!file.commit()) {
        if (error)
            *error = systemReason(errno, file);
        return false;
    }
    // The new name must survive a power cut too. The file is in place by now,
    // so a failure here is not one of the write.
    SyncDirectory(QFileInfo(path).absolutePath());
    return true;
}

} // namespace

SaveResult FileFormat::saveFile(const QString& dbDir, DbFile which, const std::function<void(Output&)>& produce,
                    const QString& to)
{
    SaveResult result;
    result.path = to.isEmpty() ? DatabaseFilePath(dbDir, which) : to;
    if (!QFileInfo(dbDir).isDir()) {
        result.state = SaveResult::State::NoDirectory;
        return result;
    }
    if (!writeAtomically(result.path, produce, &result.error))
        result.state = SaveResult::State::Failed;
    return result;
}

void SetReadChunkForTesting(qint64 bytes)
{
    g_chunkSize = bytes > 0 ? bytes : 256 << 10;
}

SaveResult SaveFromPieces(const QString& dbDir, DbFile file,
                          const std::function<QString(const PiecePut& put)>& fill,
                          const QString& to)
{
    return saveFile(
        dbDir, file,
        [&fill](Output& out) {
            const QString problem = fill([&out](QByteArrayView piece) { out.append(piece); });
            if (!problem.isEmpty())
                out.abandon(problem);
        },
        to);
}

void SetWriteFailureAfterForTesting(qint64 bytes)
{
    g_failAfter = bytes;
}

bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error)
{
    return writeAtomically(
        path, [&bytes](Output& out) { out.append(bytes); }, error);
}

// Copies `from` to the new file `to` in pieces and syncs it. Whatever had the
// name `to` is removed first (a symbolic link as a link, never followed), and
// `to` is made anew.
bool CopyFileSynced(const QString& from, const QString& to, QString* error)
{
    QFile::remove(to);
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(from, in.errorString());
        return false;
    }
    QFile out(to);
    errno = 0;
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
        *error = QStringLiteral("cannot write %1: %2").arg(to, ReasonOf(out));
        return false;
    }
#ifdef FICLONE
    // Where the file system can share the blocks (btrfs, XFS), the copy is a
    // clone: instant, and no room taken until either file changes.
    if (::ioctl(out.handle(), FICLONE, in.handle()) == 0) {
        errno = 0;
        if (SyncFile(out))
            return true;
        *error = QStringLiteral("cannot write %1: %2").arg(to, ReasonOf(out));
        return false;
    }
#endif
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(buffer.data(), buffer.size());
        if (n < 0) {
            *error = QStringLiteral("cannot read %1: %2").arg(from, in.errorString());
            return false;
        }
        if (n == 0)
            break;
        errno = 0;
        if (out.write(buffer.constData(), n) != n) {
            *error = QStringLiteral("cannot write %1: %2").arg(to, ReasonOf(out));
            return false;
        }
    }
    errno = 0;
    if (!SyncFile(out)) {
        *error = QStringLiteral("cannot write %1: %2").arg(to, ReasonOf(out));
        return false;
    }
    return true;
}

// Removes `path` and, when it is a directory, what it holds; a symbolic link
// is removed as a link, never followed (a link in the backups must not empty
// the folder it points to).
void RemoveTree(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isDir()) {
        QFile::remove(path);
        return;
    }
    const QDir dir(path);
    for (const QString& name :
         dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        RemoveTree(dir.filePath(name));
    QDir().rmdir(path);
}

QString ReasonOf(const QFileDevice& f)
{
    const int err = errno;
    if (err != 0)
        return QString::fromLocal8Bit(std::strerror(err));
    return f.errorString();
}

bool SyncFile(QFile& f)
{
#ifdef Q_OS_UNIX
    return ::fsync(f.handle()) == 0;
#else
    return f.flush();
#endif
}

bool SyncDirectory(const QString& dir)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
#else
    Q_UNUSED(dir);
    return true;
#endif
}

QString KeepCopyOfFile(const QString& path, const QDateTime& now)
{
    const QString stamp = now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString copy = path + QStringLiteral(".unread-") + stamp;
    for (int n = 2; QFileInfo::exists(copy); ++n)
        copy = path + QStringLiteral(".unread-") + stamp + QLatin1Char('-') + QString::number(n);
    return QFile::copy(path, copy) ? copy : QString();
}
