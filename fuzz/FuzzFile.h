#pragma once

#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QString>

// A database directory of the fuzzer's own in which one file is written per
// input, so that the readers that read files in pieces are driven too.
inline QString fuzzDirectory()
{
    static const QString dir = [] {
        const QString d = QStringLiteral("/dev/shm/pithbook-fuzz-%1").arg(getpid());
        QDir().mkpath(d);
        return d;
    }();
    return dir;
}

inline void writeFuzzFile(const QString& name, QByteArrayView bytes)
{
    QFile f(fuzzDirectory() + QLatin1Char('/') + name);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        f.write(bytes.data(), bytes.size()) != bytes.size())
        __builtin_trap();
}
