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
    "  export [--format json|csv] [--folder NAME] DB_DIR\n"
    "                                 print the whole database as UTF-8 JSON, or its\n"
    "                                 quotations as CSV (Quotation,Author,Folder,Source,Year,\n"
    "                                 Rating,Favorite,DateAdded) that import reads back; with\n"
    "                                 --folder only the quotations filed in that folder\n"
    "  check DB_DIR                   report each file's version, records and damage;\n"
    "                                 exit status 0 when all is well, 1 otherwise\n"
    "  upgrade DB_DIR                 rewrite the database in the current file format;\n"
    "                                 refused while the program has the database open\n"
    "  add DB_DIR --folder NAME [--folder NAME ...] (--text TEXT | --text-file FILE)\n"
    "      [--surname S] [--firstname F] [--source S] [--year Y] [--rating R] [--favourite]\n"
    "                                 add one quotation, filed in the named folders (up to\n"
    "                                 10); the author is found by name or made (\"Unknown\"\n"
    "                                 without a surname); a negative year is BC; the rating\n"
    "                                 is 0 to 100; exit 2 on a usage error, 1 when nothing\n"
    "                                 could be written\n"
    "  search DB_DIR (--text T | --surname S | both) [--folder NAME | --folder-id N]\n"
    "      [--no-subfolders] [--case-sensitive] [--whole-words] [--format json]\n"
    "                                 list the quotations holding the text, by an author\n"
    "                                 whose surname holds S: one line a hit, FOLDER<TAB>\n"
    "                                 EXTRACT; exit 0 when found, 1 when not\n"
    "  random DB_DIR [--count N] [--folder NAME] [--favourites] [--min-rating R]\n"
    "      [--format json]            N quotations drawn at random (default 1) from the\n"
    "                                 folder and its sub-folders; exit 1 when none can be\n"
    "                                 drawn\n"
    "  import DB_DIR FILE --folder NAME --map COL=FIELD[,COL=FIELD...]\n"
    "      [--encoding auto|utf-8|windows-1252] [--skip-duplicates] [--format json]\n"
    "                                 import the quotations of a comma-separated file (its\n"
    "                                 first line is a header) into the named folder; COL\n"
    "                                 counts from 0; FIELD is one of unused source text year\n"
    "                                 firstname surname birthdate deathdate email homepage\n"
    "                                 description folder author (\"Surname, Forename\");\n"
    "                                 exit 2 on a usage error, 1 when the file cannot be read\n"
    "                                 or the database written (it is then left as it was)\n"
    "  print DB_DIR (--folder NAME | --author SURNAME) --pdf FILE\n"
    "      [--year] [--rating] [--source] [--no-author]\n"
    "                                 write the quotations of a folder or an author as a\n"
    "                                 PDF file, laid out as the program prints them; an\n"
    "                                 author may be named \"Surname, First name\"; exit 2\n"
    "                                 for an unknown folder or author, 1 when the file\n"
    "                                 cannot be written\n"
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

bool hasHelpOrVersion(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "--help") == 0 || qstrcmp(argv[i], "-h") == 0 ||
            qstrcmp(argv[i], "--version") == 0)
            return true;
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    // Printing needs fonts and a painter, so it runs in an application of its own.
    if (argc > 1 && qstrcmp(argv[1], "print") == 0 && !hasHelpOrVersion(argc, argv))
        return PrintMain(argc, argv);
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
    if (command == QLatin1String("search"))
        return SearchCommand(args, out, err);
    if (command == QLatin1String("random"))
        return RandomCommand(args, out, err);
    if (command == QLatin1String("import"))
        return ImportCommand(args, out, err);
    ExportOptions exportOptions;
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
        const QString why = takeExportOptions(args, exportOptions);
        if (!why.isEmpty())
            return usageError(err, why);
    }
    if (args.size() != 1 || args[0].startsWith(QLatin1String("--")))
        return usageError(err, QStringLiteral("expected one database directory"));

    if (command == QLatin1String("export"))
        return ExportCommand(args[0], exportOptions, out, err);
    if (command == QLatin1String("check"))
        return CheckCommand(args[0], out, err);
    if (command == QLatin1String("upgrade"))
        return UpgradeCommand(args[0], out, err);
    return usageError(err, QStringLiteral("unknown command \"%1\"").arg(command));
}
