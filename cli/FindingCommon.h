#pragma once

// What the two finding commands (search, random) share: their options, and
// reading a database without ever writing to it.

#include "CommandLine.h"
#include "storage/Database.h"
#include "storage/DatabaseDir.h"

#include <QFileInfo>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

namespace Finding
{

// False (told on `err`) when the directory holds no database.
inline bool isDatabase(const QString& dbDir, QTextStream& err)
{
    if (!QFileInfo(dbDir).isDir()) {
        err << "pithbook-cli: " << dbDir << ": no such directory\n";
        return false;
    }
    for (DbFile f : {DbFile::Folders, DbFile::Quotes, DbFile::Authors})
        if (!QFileInfo(DatabaseFilePath(dbDir, f)).isFile()) {
            err << "pithbook-cli: " << dbDir << " is not a Pithbook database: missing "
                << CanonicalFileName(f) << "\n";
            return false;
        }
    return true;
}

// Tells of unreadable files (then false) and warns of damaged ones, whose
// readable part is used.
inline bool reportFiles(const DatabaseLoadReport& report, QTextStream& err)
{
    bool readable = true;
    for (const FileReport* r : {&report.folders, &report.quotes, &report.authors}) {
        if (r->isUnreadable()) {
            err << "pithbook-cli: cannot read " << r->path << ": "
                << r->problems.join(QLatin1Char(' ')) << "\n";
            readable = false;
        } else if (r->isDamaged()) {
            err << "pithbook-cli: warning: " << QFileInfo(r->path).fileName()
                << " is damaged; only what could be read is used: "
                << r->problems.join(QLatin1Char(' ')) << "\n";
        }
    }
    return readable;
}

// Reads the database; false (told on `err`) when it cannot be read. Damaged
// files are warned about and what could be read is used. Nothing is written,
// not even a copy of an unreadable file.
inline bool readDatabase(const QString& dbDir, Database& db, QTextStream& err)
{
    return isDatabase(dbDir, err) && reportFiles(ReadDatabaseFiles(dbDir, db), err);
}

// Writes the bytes to standard output; false when they could not all be written.
inline bool writeOut(const QByteArray& bytes)
{
    return std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout) ==
               std::size_t(bytes.size()) &&
           std::fflush(stdout) == 0;
}

} // namespace Finding
