// A database in a synced folder: a sync tool replaces a file while the
// program has the database open. The program never writes over a state it
// has not read; it merges what came in with its own changes.

#include "FileBytes.h"
#include "session/DatabaseSession.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <functional>
#include <memory>

namespace
{

struct Opened {
    QTemporaryDir tmp;
    std::unique_ptr<DatabaseSession> session;
    QString dir() const { return tmp.filePath("Data/Default"); }
    Database& db() { return session->db(); }

    bool open(int count)
    {
        if (!writeSampleDatabase(dir(), count))
            return false;
        session = std::make_unique<DatabaseSession>(tmp.filePath("Data"));
        return session->startUp("Default").opened;
    }

    // Another machine's copy, changed by `change`, put in place of our quotes
    // file as sync tools do: written beside it, then renamed over it.
    bool replaceQuotesFile(const std::function<void(Database&)>& change)
    {
        Database other;
        ReadDatabaseFiles(dir(), other);
        change(other);
        const QString elsewhere = tmp.filePath("elsewhere");
        QDir().mkpath(elsewhere);
        if (!WriteDatabaseFiles(elsewhere, other).ok())
            return false;
        return std::rename(QFile::encodeName(DatabaseFilePath(elsewhere, DbFile::Quotes)),
                           QFile::encodeName(DatabaseFilePath(dir(), DbFile::Quotes))) == 0;
    }

    QStringList onDisk() const
    {
        Database db;
        ReadDatabaseFiles(dir(), db);
        QStringList texts;
        for (const QuoteRecord& q : db.quotes)
            if (q.isLive())
                texts << QString::fromLatin1(q.Text) + '/' + QString::number(q.Rating);
        texts.sort();
        return texts;
    }
};

void addQuote(Database& db, const char* text)
{
    QuoteRecord q = db.quotes[0];
    q.Text = text;
    q.Rating = 0;
    db.quotes.push_back(q);
}

} // namespace

class TestSyncedFiles : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The issue as users met it: another machine's quotation came in through
    // the synced folder, then one was deleted here: both changes stay.
    void aSaveMergesWhatCameIn()
    {
        Opened o;
        QVERIFY(o.open(3));
        QSignalSpy came(o.session.get(), &DatabaseSession::changesTakenIn);
        QVERIFY(o.replaceQuotesFile([](Database& db) { addQuote(db, "from the other machine"); }));
        o.db().quotes.edit(1).Deleted = 1;
        QVERIFY(o.session->saveChanges().ok());
        QCOMPARE(came.count(), 1);
        QCOMPARE(came.first().first().toString(),
                 QStringLiteral("1 quotation came from another copy."));
        QCOMPARE(o.onDisk(), (QStringList{"from the other machine/0", "quote 0/0", "quote 2/0"}));
        QCOMPARE(int(o.db().liveQuoteCount()), 3);
    }

    // Changes there (a rating, a deletion) of quotations not changed here
    // are taken; a change held here is kept beside them.
    void changesThereAndHere()
    {
        Opened o;
        QVERIFY(o.open(4));
        QVERIFY(o.replaceQuotesFile([](Database& db) {
            db.quotes.edit(0).Rating = 70;
            db.quotes.edit(3).Deleted = 1;
        }));
        o.db().quotes.edit(1).Rating = 20;
        QVERIFY(o.session->SaveDatabase().ok());
        QCOMPARE(o.onDisk(), (QStringList{"quote 0/70", "quote 1/20", "quote 2/0"}));
        // Saving again changes nothing: the state was read.
        const QByteArray bytes = readFile(DatabaseFilePath(o.dir(), DbFile::Quotes));
        QVERIFY(o.session->SaveDatabase().ok());
        QCOMPARE(readFile(DatabaseFilePath(o.dir(), DbFile::Quotes)), bytes);
    }

    // Without a save of its own, the program notices the new file itself.
    void theWatchNoticesAReplacedFile()
    {
        Opened o;
        QVERIFY(o.open(2));
        QSignalSpy came(o.session.get(), &DatabaseSession::changesTakenIn);
        QVERIFY(o.replaceQuotesFile([](Database& db) { addQuote(db, "synced"); }));
        QTRY_COMPARE_WITH_TIMEOUT(came.count(), 1, 10000);
        QCOMPARE(int(o.db().liveQuoteCount()), 3);
    }

    // Conflict copies a sync tool left are taken in when the database is
    // opened, written, then put away in backups/.
    void conflictCopiesAreTakenInAtOpening()
    {
        Opened o;
        QVERIFY(writeSampleDatabase(o.dir(), 2));
        Database other;
        ReadDatabaseFiles(o.dir(), other);
        addQuote(other, "kept by the sync tool");
        const QString elsewhere = o.tmp.filePath("elsewhere");
        QDir().mkpath(elsewhere);
        QVERIFY(WriteDatabaseFiles(elsewhere, other).ok());
        const QString copy = o.dir() + "/Quotes.sync-conflict-20261214-101010-ABCDEFG.pbd";
        QVERIFY(QFile::copy(DatabaseFilePath(elsewhere, DbFile::Quotes), copy));
        o.session = std::make_unique<DatabaseSession>(o.tmp.filePath("Data"));
        QSignalSpy came(o.session.get(), &DatabaseSession::changesTakenIn);
        QVERIFY(o.session->startUp("Default").opened);
        QCOMPARE(came.count(), 1);
        QVERIFY2(came.first().first().toString().contains("1 quotation came from another copy"),
                 qPrintable(came.first().first().toString()));
        QVERIFY(!QFileInfo::exists(copy));
        QCOMPARE(o.onDisk(), (QStringList{"kept by the sync tool/0", "quote 0/0", "quote 1/0"}));
        QCOMPARE(QDir(o.dir() + "/backups").entryList({"conflict-copies-*"}, QDir::Dirs).size(), 1);
    }

    // A file that cannot be read whole is not written over.
    void anUnreadableFileIsNotWrittenOver()
    {
        Opened o;
        QVERIFY(o.open(2));
        const QString quotes = DatabaseFilePath(o.dir(), DbFile::Quotes);
        const QByteArray junk = readFile(quotes).left(100) + "not a record";
        QVERIFY(writeFile(quotes + ".tmp", junk));
        QVERIFY(std::rename(QFile::encodeName(quotes + ".tmp"), QFile::encodeName(quotes)) == 0);
        o.db().quotes.edit(0).Rating = 50;
        const SaveResult r = o.session->saveChanges();
        QVERIFY(!r.ok());
        QVERIFY2(r.error.contains("another program"), qPrintable(r.error));
        QCOMPARE(readFile(quotes), junk);
    }
};

QTEST_GUILESS_MAIN(TestSyncedFiles)
#include "tst_syncedfiles.moc"
