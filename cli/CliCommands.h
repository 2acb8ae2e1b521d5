#pragma once

#include "storage/DatabaseTransaction.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

struct ParsedArgs;

// The commands of pithbook-cli. Each takes its parsed arguments, writes its
// result to `out`, messages to `err`, and returns the process exit status.
int InitCommand(const ParsedArgs& args, QTextStream& out, QTextStream& err);
int AddCommand(const ParsedArgs& args, QTextStream& out, QTextStream& err);
int ImportCommand(const ParsedArgs& args, QTextStream& out, QTextStream& err);
// Read only.
int SearchCommand(const ParsedArgs& args, QTextStream& out, QTextStream& err);
int RandomCommand(const ParsedArgs& args, QTextStream& out, QTextStream& err);
int ExportCommand(const ParsedArgs& args, QTextStream& out, QTextStream& err);
// Groups of quotations with the same (or nearly the same) text.
int DuplicatesCommand(const ParsedArgs& args, QTextStream& out, QTextStream& err);
int CheckCommand(const ParsedArgs& args, QTextStream& out, QTextStream& err);
int UpgradeCommand(const ParsedArgs& args, QTextStream& out, QTextStream& err);
// Takes another copy of the database into it (DatabaseMerge).
int MergeCommand(const ParsedArgs& args, QTextStream& out, QTextStream& err);
// A backup of the database's files; only the newest --keep backups are kept.
int BackupCommand(const ParsedArgs& args, QTextStream& out, QTextStream& err);
// Puts a backup in place of the database's files, which become a backup
// themselves first.
int RestoreCommand(const ParsedArgs& args, QTextStream& out, QTextStream& err);
// "print" writes a PDF file. PrintMain runs it in a window-less GUI
// application of its own.
int PrintCommand(const ParsedArgs& args, QTextStream& out, QTextStream& err);
int PrintMain(int argc, char** argv);

// Commands that write go through a DatabaseTransaction: a step of it that
// did not get ready (a directory that is no database, the lock held by
// another program or not to be had, unreadable files) is told on `err`
// ("...; nothing was written") and gives true.
bool Refused(DatabaseTransaction::Begun step, const DatabaseTransaction& change,
             QTextStream& err);
// Writes the database the transaction holds, whole, after a backup of the
// files as they were (`what`: "the import", for the messages); false, and
// why on `err`, when nothing was changed.
bool CommitWithBackup(DatabaseTransaction& change, const char* what, QTextStream& err);

// For commands that only read: false, and why on `err`, when the directory
// holds no database, or when a file of it cannot be read (a damaged one is
// warned of and gives true).
bool RequireDatabase(const QString& dbDir, QTextStream& err);
bool ReportLoad(const DatabaseLoadReport& report, QTextStream& err);
