/*
 * Builds the numbers that show whether a file has changed, and the path of a cache file that
 * belongs to one database folder.
 */
#include "FileStamp.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

QList<qint64> FileStamp(const QString& path)
{
#ifdef Q_OS_UNIX
    struct stat st {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {qint64(st.st_size), qint64(st.st_mtim.tv_sec), qint64(st.st_mtim.tv_nsec),
            qint64(st.st_dev), qint64(st.st_ino)};
#else
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    // Only two numbers here, against five on Unix; stampPadded() turns 100, 7 into 100, 7, 0, 0,
    // 0.
    return {info.size(), info.lastModified().toMSecsSinceEpoch()};
#endif
}

QList<qint64> stampPadded(QList<qint64> stamp)
{
    while (stamp.size() < 5)
        stamp << 0;
    return stamp;
}

QString QuotesCacheFile(const QString& dbDir, const QString& suffix)
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (base.isEmpty())
        return {};
    // The canonical path has symbolic links resolved, so a folder opened through a link gets the
    // same cache file as by its real path.
    const QByteArray key = QCryptographicHash::hash(
        QFile::encodeName(QFileInfo(dbDir).canonicalFilePath()), QCryptographicHash::Sha1);
    return QDir(base).filePath(QStringLiteral("Pithbook/quotes/") +
                               QString::fromLatin1(key.toHex()) + suffix);
}
