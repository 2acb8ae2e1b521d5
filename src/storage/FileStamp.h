#pragma once

#include <QList>
#include <QString>

// What tells one state of a file from another without reading it: its size,
// modification time to the nanosecond, device and inode (five numbers; the
// first is the size). Empty when the file is not there.
QList<qint64> FileStamp(const QString& path);
// The stamp as five numbers, zeros where a platform gives fewer.
QList<qint64> stampPadded(QList<qint64> stamp);

// A file of the user's cache folder kept for the database `dbDir` (named by
// a hash of its path), ending in `suffix`; empty when there is no cache folder.
QString QuotesCacheFile(const QString& dbDir, const QString& suffix);
