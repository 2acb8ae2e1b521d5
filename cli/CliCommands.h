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
int AddCommand(const QStringList& args, QTextStream& out, QTextStream& err);
// Read only: `args` is what follows "search" or "random".
int SearchCommand(const QStringList& args, QTextStream& out, QTextStream& err);
int RandomCommand(const QStringList& args, QTextStream& out, QTextStream& err);
