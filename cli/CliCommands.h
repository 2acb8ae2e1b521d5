#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

// The commands of pithbook-cli. Each writes its result to `out`, messages to
// `err`, and returns the process exit status.
struct ExportOptions {
    bool csv = false; // else JSON
    QString folder;   // only the quotations filed in this folder, when not empty
    bool hasFolder = false;
};
// Takes --format and --folder out of `args`; why they cannot be used, empty when they can.
QString takeExportOptions(QStringList& args, ExportOptions& options);
int ExportCommand(const QString& dbDir, const ExportOptions& options, QTextStream& out,
                  QTextStream& err);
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
// Read only: `args` is what follows "search" or "random".
int SearchCommand(const QStringList& args, QTextStream& out, QTextStream& err);
int RandomCommand(const QStringList& args, QTextStream& out, QTextStream& err);
// `args`: what follows "import" (the database directory, the file and the options).
int ImportCommand(const QStringList& args, QTextStream& out, QTextStream& err);
// "print": what follows "print" on the command line; writes a PDF file.
// PrintMain runs it in a window-less GUI application of its own.
int PrintCommand(const QStringList& args, QTextStream& out, QTextStream& err);
int PrintMain(int argc, char** argv);

class DatabaseLock;
// Commands that write hold the database's lock while they work: false, and
// why on `err`, while another program holds it or it cannot be had (a full
// disk); a read-only directory goes without (nothing can be written there).
bool TakeLock(const QString& dbDir, DatabaseLock& lock, QTextStream& err);
