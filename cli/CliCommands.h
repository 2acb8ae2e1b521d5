#pragma once

#include <QString>
#include <QTextStream>

// The commands of pithbook-cli. Each writes its result to `out`, messages to
// `err`, and returns the process exit status.
int ExportCommand(const QString& dbDir, QTextStream& out, QTextStream& err);
int CheckCommand(const QString& dbDir, QTextStream& out, QTextStream& err);
int UpgradeCommand(const QString& dbDir, QTextStream& out, QTextStream& err);
// `args`: what follows "add" on the command line (the database directory and
// the options, in any order).
// A backup of the database's files; only the newest `keep` backups are kept.
int BackupCommand(const QString& dbDir, int keep, QTextStream& out, QTextStream& err);
// Puts the backup `name` in place of the database's files, which become a
// backup themselves first.
int RestoreCommand(const QString& dbDir, const QString& name, int keep, QTextStream& out,
                   QTextStream& err);
int AddCommand(const QStringList& args, QTextStream& out, QTextStream& err);
