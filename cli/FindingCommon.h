#pragma once

// What the two finding commands (search, random) share: their options, and
// reading a database without ever writing to it.

#include "storage/Database.h"
#include "storage/DatabaseDir.h"

#include <QFileInfo>
#include <QStringList>
#include <QTextStream>

#include <cstdio>
#include <map>
#include <set>

namespace Finding
{

struct ParsedArgs {
    QString dbDir;
    std::map<QString, QString> values; // options with a value, by name
    std::set<QString> flags;           // options without one
    QString problem;                   // why the arguments cannot be used
};

// `valued` and `flagged` name the options the command takes ("--text" ...).
inline ParsedArgs parseArgs(const QStringList& args, const QStringList& valued,
                            const QStringList& flagged)
{
    ParsedArgs p;
    for (qsizetype i = 0; i < args.size() && p.problem.isEmpty(); ++i) {
        const QString& a = args[i];
        if (valued.contains(a)) {
            if (i + 1 >= args.size())
                p.problem = QStringLiteral("%1 needs a value").arg(a);
            else if (p.values.count(a))
                p.problem = QStringLiteral("%1 is given twice").arg(a);
            else
                p.values[a] = args[++i];
        } else if (flagged.contains(a)) {
            p.flags.insert(a);
        } else if (a.startsWith(QLatin1String("--"))) {
            p.problem = QStringLiteral("unknown option %1").arg(a);
        } else if (!p.dbDir.isEmpty()) {
            p.problem = QStringLiteral("expected one database directory");
        } else {
            p.dbDir = a;
        }
    }
    if (p.problem.isEmpty() && p.dbDir.isEmpty())
        p.problem = QStringLiteral("expected one database directory");
    if (p.problem.isEmpty() && p.values.count(QStringLiteral("--format")) &&
        p.values[QStringLiteral("--format")] != QLatin1String("json"))
        p.problem = QStringLiteral("the only format is json");
    return p;
}

inline int usage(const QString& why, QTextStream& err)
{
    err << "pithbook-cli: " << why << "\nTry pithbook-cli --help.\n";
    return 2;
}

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
    return isDatabase(dbDir, err) &&
           reportFiles(ReadDatabaseFiles(dbDir, db), err);
}

// Writes the bytes to standard output; false when they could not all be written.
inline bool writeOut(const QByteArray& bytes)
{
    return std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout) ==
               std::size_t(bytes.size()) &&
           std::fflush(stdout) == 0;
}

} // namespace Finding
