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
// "print": what follows "print" on the command line; writes a PDF file.
// PrintMain runs it in a window-less GUI application of its own.
int PrintCommand(const QStringList& args, QTextStream& out, QTextStream& err);
int PrintMain(int argc, char** argv);
