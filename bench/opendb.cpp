#include "storage/DatabaseDir.h"

#include <QCoreApplication>

#include <cstdio>

// pithbook-opendb DIR: reads a database the way the program opens it (every
// record and text held in memory) and says what it holds; for timing the
// open as a whole process beside `cat` of the same files.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: pithbook-opendb DIR\n");
        return 2;
    }
    Database db;
    const DatabaseLoadReport report = ReadDatabaseFiles(args[0], db);
    std::printf("%d quotations, %d authors, %d folders%s\n", db.liveQuoteCount(),
                db.liveAuthorCount(), db.folders.nodeCount(),
                report.anyUnreadable() || report.anyDamaged() ? " (not all read)" : "");
    return report.anyUnreadable() ? 1 : 0;
}
