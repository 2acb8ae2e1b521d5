// pithbook-savebench DATA_DIR NAME KIND: opens the database NAME as the
// window does (its session), makes one change of KIND, and times the save the
// window would make after it, on the calling thread, as the window does:
//   rating  one quotation's rating (a mark)
//   text    one quotation's text, made longer
//   add     one new quotation
//   none    no change (what closing does)
//   sweep   three quotations in ten deleted, as the window deletes them: the
//           save marks them deleted where they stand (in the background on a
//           large database); the sweep waits until the deletion can no
//           longer be undone, so it is not timed here
//   undomany  the same deletion written, then its undo timed
//   daily   one quotation's rating, as the first change of the day: the
//           day's backup runs in the background first, the save after it
//   bulkbackup  the backup made before a change of many quotations; prints
//           its seconds, the bytes written and the longest the event loop
//           went without turning (a 5 ms timer's longest gap)
//   recordbackup  the same backup written from the records, as it is when
//           the files lack a change that could not be saved
// Prints: seconds of the save, and the bytes the process handed to write
// calls meanwhile (/proc/self/io's wchar); for sweep, undomany and daily also the seconds until
// the background work ended (the window stays usable meanwhile).

#include "session/DatabaseSession.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <algorithm>

#include <cstdio>

namespace
{
long long writtenBytes()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("wchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: pithbook-savebench DATA_DIR NAME "
                             "rating|text|add|none|sweep|undomany|daily|delete|undo|bulkbackup|recordbackup\n");
        return 2;
    }
    DatabaseSession session(args[0]);
    if (!session.startUp(args[1]).opened)
        return 1;
    Database& db = session.db();
    const QString kind = args[2];
    // The first save of the day makes the day's backup: done before, untimed
    // (but for `daily`, which times it).
    if (kind != QLatin1String("daily")) {
        db.quotes.edit(0);
        session.SaveDatabase();
    }
    QElapsedTimer t;
    const std::size_t middle = db.quotes.size() / 2;
    // The window lists a folder: the index of the quotations by folder is built.
    if (middle < db.quotes.size())
        db.QuotesInFolder(db.quotes[middle].FolderIds[0]);
    if (kind == QLatin1String("rating") || kind == QLatin1String("daily")) {
        db.quotes.edit(middle).Rating = (db.quotes[middle].Rating + 7) % 100;
    } else if (kind == QLatin1String("text")) {
        db.quotes.edit(middle).Text += " (and a little more)";
    } else if (kind == QLatin1String("add")) {
        QuoteRecord q = db.quotes[middle];
        q.Text = "A new quotation, added in the window.";
        db.quotes.push_back(q);
    } else if (kind == QLatin1String("delete") || kind == QLatin1String("undo")) {
        // One quotation deleted and saved; `undo` then times taking it back.
        db.quotes.edit(middle).Deleted = 1;
        session.noteChange(QStringLiteral("Delete"));
        if (!session.SaveDatabase().ok())
            return 1;
        if (kind == QLatin1String("undo")) {
            t.start();
            const SaveResult r = session.undo();
            std::printf("%.4f\n", double(t.nsecsElapsed()) / 1e9);
            return r.ok() ? 0 : 1;
        }
    }
    if (kind == QLatin1String("bulkbackup") || kind == QLatin1String("recordbackup")) {
        QElapsedTimer sinceTick;
        qint64 longest = 0;
        QTimer ticks;
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            longest = std::max(longest, sinceTick.restart());
        });
        ticks.start(5);
        const long long before = writtenBytes();
        t.start();
        sinceTick.start();
        const bool ok = kind == QLatin1String("bulkbackup")
                            ? session.backupBeforeBulkChange()
                            : Backups::MakeBackupOf(session.directory(), db, {}, {},
                                                    QDateTime::currentDateTime())
                                  .ok;
        longest = std::max(longest, sinceTick.elapsed());
        std::printf("%.4f %lld %.4f\n", double(t.nsecsElapsed()) / 1e9, writtenBytes() - before,
                    double(longest) / 1e3);
        return ok ? 0 : 1;
    }
    const bool undoMany = kind == QLatin1String("undomany");
    const bool background = kind == QLatin1String("sweep") || kind == QLatin1String("daily") || undoMany;
    if (kind == QLatin1String("sweep") || undoMany) {
        t.start();
        for (std::size_t i = 0; i < db.quotes.size(); ++i)
            if (i % 10 < 3)
                db.quotes.setDeleted(i, 1);
        session.noteChange(QStringLiteral("Delete Quotations"));
        std::fprintf(stderr, "marked and noted in %.4f s\n", double(t.nsecsElapsed()) / 1e9);
    }
    if (undoMany) {
        if (!session.SaveDatabase().ok())
            return 1;
        while (session.isWorkingInBackground())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    const long long before = writtenBytes();
    t.start();
    const SaveResult r = undoMany ? session.undo() : background ? session.saveChanges() : session.SaveDatabase();
    const double seconds = double(t.nsecsElapsed()) / 1e9;
    if (!background) {
        std::printf("%.4f %lld\n", seconds, writtenBytes() - before);
        return r.ok() ? 0 : 1;
    }
    while (session.isWorkingInBackground())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    std::printf("%.4f %lld %.4f\n", seconds, writtenBytes() - before,
                double(t.nsecsElapsed()) / 1e9);
    return r.ok() ? 0 : 1;
}
