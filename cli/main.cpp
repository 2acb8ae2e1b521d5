#include "CliCommands.h"
#include "storage/Backups.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

namespace
{

const char kUsage[] =
    "Usage: pithbook-cli COMMAND [OPTIONS] DB_DIR [ARGS]\n"
    "\n"
    "Works on one Pithbook database directory (the folder holding Quotes.pbd,\n"
    "Authors.pbd and Categories.pbd, whatever the case of their names).\n"
    "\n"
    "Commands:\n"
    "  export [--format json] DB_DIR  print the whole database as UTF-8 JSON\n"
    "  check DB_DIR                   report each file's version, records and damage;\n"
    "                                 exit status 0 when all is well, 1 otherwise\n"
    "  upgrade DB_DIR                 rewrite the database in the current file format;\n"
    "                                 refused while the program has the database open\n"
    "  add DB_DIR --folder NAME [--folder NAME ...] (--text TEXT | --text-file FILE)\n"
    "      [--surname S] [--firstname F] [--source S] [--year Y] [--rating R] [--favourite]\n"
    "                                 add one quotation, filed in the named folders (up to\n"
    "                                 10); the author is found by name or made (\"Unknown\"\n"
    "                                 without a surname); a negative year is BC; exit 2 on\n"
    "                                 a usage error, 1 when nothing could be written\n"
    "  backup [--keep N] DB_DIR       copy the three files into DB_DIR/backups/YYYYMMDD-HHMMSS/;\n"
    "                                 only the newest N backups are kept (10)\n"
    "  restore [--keep N] DB_DIR BACKUP_NAME\n"
    "                                 put a backup in place of the files, which become a\n"
    "                                 backup first; both refused while the program has the\n"
    "                                 database open\n"
    "\n"
    "Options:\n"
    "  --help                         show this help\n"
    "  --version                      show the version\n";

int usageError(QTextStream& err, const QString& why)
{
    err << "pithbook-cli: " << why << "\n\n" << kUsage;
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pithbook-cli"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = app.arguments().mid(1);

    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        out << kUsage;
        return 0;
    }
    if (args.contains(QStringLiteral("--version"))) {
        out << "pithbook-cli " << PITHBOOK_VERSION << "\n";
        return 0;
    }
    if (args.isEmpty())
        return usageError(err, QStringLiteral("no command given"));

    const QString command = args.takeFirst();
    if (command == QLatin1String("add"))
        return AddCommand(args, out, err);
    if (command == QLatin1String("backup") || command == QLatin1String("restore")) {
        int keep = Backups::DefaultKept;
        if (const qsizetype k = args.indexOf(QStringLiteral("--keep")); k >= 0) {
            bool ok = false;
            keep = k + 1 < args.size() ? args[k + 1].toInt(&ok) : 0;
            if (!ok || keep < 1)
                return usageError(err, QStringLiteral("--keep takes a number of 1 or more"));
            args.remove(k, 2);
        }
        const bool restore = command == QLatin1String("restore");
        if (args.size() != (restore ? 2 : 1) || args[0].startsWith(QLatin1String("--")))
            return usageError(err, restore ? QStringLiteral("expected a database directory and "
                                                            "a backup name")
                                           : QStringLiteral("expected one database directory"));
        return restore ? RestoreCommand(args[0], args[1], keep, out, err)
                       : BackupCommand(args[0], keep, out, err);
    }
    if (command == QLatin1String("export")) {
        const qsizetype f = args.indexOf(QStringLiteral("--format"));
        if (f >= 0) {
            if (f + 1 >= args.size() || args[f + 1] != QLatin1String("json"))
                return usageError(err, QStringLiteral("the only export format is json"));
            args.remove(f, 2);
        }
    }
    if (args.size() != 1 || args[0].startsWith(QLatin1String("--")))
        return usageError(err, QStringLiteral("expected one database directory"));

    if (command == QLatin1String("export"))
        return ExportCommand(args[0], out, err);
    if (command == QLatin1String("check"))
        return CheckCommand(args[0], out, err);
    if (command == QLatin1String("upgrade"))
        return UpgradeCommand(args[0], out, err);
    return usageError(err, QStringLiteral("unknown command \"%1\"").arg(command));
}
