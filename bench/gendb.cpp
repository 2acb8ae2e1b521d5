/*
 * Builds a synthetic database in memory, writes it to the given directory and prints its totals;
 * the exit status is 2 without arguments, 1 when the write fails.
 */
#include "DatabaseGenerator.h"
#include "storage/DatabaseDir.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

// pithbook-gendb DIR [QUOTES [AUTHORS [FOLDERS]]]
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: pithbook-gendb DIR [QUOTES [AUTHORS [FOLDERS]]]\n");
        return 2;
    }
    GeneratorOptions o;
    // Counts are positional, so setting a later one requires those before it; toInt() turns text
    // that isn't a number into 0.
    if (args.size() > 1)
        o.quotes = args[1].toInt();
    if (args.size() > 2)
        o.authors = args[2].toInt();
    if (args.size() > 3)
        o.folders = args[3].toInt();
    Database db;
    GenerateDatabase(db, o);
    // Creates missing parent directories too, and leaves an existing directory as it is.
    QDir().mkpath(args[0]);
    const SaveResult r = WriteDatabaseFiles(args[0], db);
    if (!r.ok()) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(r.path), qPrintable(r.error));
        return 1;
    }
    std::printf("%d quotations, %d authors, %d folders written to %s\n", int(db.quotes.size()),
                db.authors.size(), db.folders.nodeCount(), qPrintable(args[0]));
    return 0;
}
