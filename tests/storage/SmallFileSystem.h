#pragma once

// A small file system of its own for a test, so that a full disk is met for
// real: the writes fail the way they fail on a full disk, at the write or at
// the flush, and nothing in the program is told it is being tested. Mounting
// needs the super-user (as in CI); elsewhere isMounted() is false and the
// test skips.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/statvfs.h>
#include <unistd.h>

class SmallFileSystem
{
public:
    explicit SmallFileSystem(qint64 bytes)
    {
        if (::geteuid() != 0 || !m_dir.isValid())
            return;
        QProcess mount;
        mount.start(QStringLiteral("mount"),
                    {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                     QStringLiteral("size=%1").arg(bytes), QStringLiteral("tmpfs"), m_dir.path()});
        m_mounted = mount.waitForFinished(10000) && mount.exitStatus() == QProcess::NormalExit &&
                    mount.exitCode() == 0;
    }
    ~SmallFileSystem()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), m_dir.path()});
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool isMounted() const { return m_mounted; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

    qint64 freeBytes() const
    {
        struct statvfs s {
        };
        return ::statvfs(QFile::encodeName(path()).constData(), &s) == 0
                   ? qint64(s.f_bavail) * qint64(s.f_bsize)
                   : 0;
    }

    // Takes the free space but `leave` bytes (rounded by the file system's
    // pages), then, when nothing is to be left, every last byte.
    bool fill(qint64 leave = 0)
    {
        QFile filler(fillerPath());
        if (!filler.open(QIODevice::Append | QIODevice::Unbuffered))
            return false;
        const QByteArray block(64 * 1024, 'f');
        for (qint64 take = freeBytes() - leave; take > 0;) {
            const qint64 n = std::min<qint64>(take, block.size());
            if (filler.write(block.constData(), n) != n)
                break;
            take -= n;
        }
        if (leave == 0)
            while (filler.write("x", 1) == 1) {
            }
        return true;
    }
    // Gives the space taken by fill() back.
    void unfill() { QFile::remove(fillerPath()); }

private:
    QString fillerPath() const { return m_dir.filePath(QStringLiteral(".filler")); }

    QTemporaryDir m_dir;
    bool m_mounted = false;
};

// Every entry of a directory with its bytes, to show that a failed save
// changed nothing and left nothing behind.
inline QMap<QString, QByteArray> directoryContents(const QString& dir)
{
    QMap<QString, QByteArray> out;
    for (const QFileInfo& info :
         QDir(dir).entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        QFile f(info.filePath());
        out.insert(info.fileName(),
                   f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>"));
    }
    return out;
}
