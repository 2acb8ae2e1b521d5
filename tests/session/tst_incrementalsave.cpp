// Saves that cost what they change: the open database's files are changed
// where they stand, by the records that changed, and not at all when
// nothing did; the list keeps its order across a reload.

#include "FileBytes.h"
#include "SmallFileSystem.h"
#include "session/DatabaseSession.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace
{

struct Opened {
    QTemporaryDir tmp;
    std::unique_ptr<DatabaseSession> session;
    QString dir() const { return tmp.filePath("Data/Default"); }
    QString quotesFile() const { return DatabaseFilePath(dir(), DbFile::Quotes); }
    Database& db() { return session->db(); }
};

// `count` quotations "quote 0" ... of Seneca, opened in a session.
void open(Opened& o, int count)
{
    QVERIFY(writeSampleDatabase(o.dir(), count));
    o.session = std::make_unique<DatabaseSession>(o.tmp.filePath("Data"));
    QVERIFY(o.session->startUp("Default").opened);
    QCOMPARE(o.db().quotes.size(), std::size_t(count));
}

// The live texts in list order, as a fresh read of the files gives them.
QList<QByteArray> reloadedTexts(const QString& dir)
{
    Database db;
    ReadDatabaseFiles(dir, db);
    QList<QByteArray> texts;
    for (const QuoteRecord& q : db.quotes)
        if (q.isLive())
            texts << q.Text;
    return texts;
}

QList<QByteArray> liveTexts(const Database& db)
{
    QList<QByteArray> texts;
    for (const QuoteRecord& q : db.quotes)
        if (q.isLive())
            texts << q.Text;
    return texts;
}

// The first and last byte where two images differ; {-1, -1} when none.
std::pair<qint64, qint64> changedRange(const QByteArray& a, const QByteArray& b)
{
    qint64 first = -1, last = -1;
    for (qint64 i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i]) {
            if (first < 0)
                first = i;
            last = i;
        }
    return {first, last};
}

// 3,000 quotations in DATA/Default, opened as a large database (its changes
// of many written in the background) whose backup of today is made; null
// when that fails.
std::unique_ptr<DatabaseSession> openLarge(const QString& data)
{
    if (!writeSampleDatabase(data + "/Default", 3000))
        return nullptr;
    auto session = std::make_unique<DatabaseSession>(data);
    if (!session->startUp("Default").opened)
        return nullptr;
    session->setBackgroundWorkFrom(0);
    return session->backupBeforeBulkChange() ? std::move(session) : nullptr;
}

// The bytes this process has handed to write calls so far.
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

constexpr qint64 kHeader = 30;
qint64 entrySize(int textLength)
{
    return 520 + 4 + textLength;
}

} // namespace

class TestIncrementalSave : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A mark (rating, icon, folder...) rewrites that one record where it stands.
    void aMarkChangesOneRecord()
    {
        Opened o;
        open(o, 200);
        const QByteArray before = readFile(o.quotesFile());
        o.db().quotes.edit(57).Rating = 80;
        QVERIFY(o.session->saveChanges().ok());
        const QByteArray after = readFile(o.quotesFile());
        QCOMPARE(after.size(), before.size());
        // "quote 57": every text before it is 7 or 8 bytes long.
        const qint64 start = kHeader + 10 * entrySize(7) + 47 * entrySize(8);
        const auto [first, last] = changedRange(before, after);
        QVERIFY2(first >= start && last < start + entrySize(8),
                 qPrintable(QStringLiteral("%1..%2").arg(first).arg(last)));
        Database again;
        ReadDatabaseFiles(o.dir(), again);
        QCOMPARE(again.quotes[57].Rating, 80);
        QVERIFY(!QFileInfo::exists(QDir(o.dir()).filePath(DatabaseCommit::JournalName)));
    }

    // A text that changes its length: the old record is marked deleted, the
    // new one appended; a reload puts it back in its place, edited again too.
    void anEditedTextKeepsItsPlace()
    {
        Opened o;
        open(o, 5);
        const qint64 size = QFileInfo(o.quotesFile()).size();
        o.db().quotes.edit(1).Text = "a longer text than before";
        QVERIFY(o.session->saveChanges().ok());
        QCOMPARE(QFileInfo(o.quotesFile()).size(), size + entrySize(25));
        const QList<QByteArray> expected{"quote 0", "a longer text than before", "quote 2",
                                         "quote 3", "quote 4"};
        QCOMPARE(reloadedTexts(o.dir()), expected);
        QCOMPARE(liveTexts(o.db()), expected);

        // Again, in the same run and after a reload; then a new one at the end.
        o.db().quotes.edit(1).Text = "short";
        o.db().quotes.push_back(quoteWith("added"));
        QVERIFY(o.session->saveChanges().ok());
        QList<QByteArray> now{"quote 0", "short", "quote 2", "quote 3", "quote 4", "added"};
        QCOMPARE(reloadedTexts(o.dir()), now);
        o.session.reset(); // read again
        o.session = std::make_unique<DatabaseSession>(o.tmp.filePath("Data"));
        QVERIFY(o.session->startUp("Default").opened);
        o.db().quotes.edit(1).Text = "shorter still, or not";
        o.db().quotes.edit(3).Deleted = 1;
        QVERIFY(o.session->saveChanges().ok());
        now = {"quote 0", "shorter still, or not", "quote 2", "quote 4", "added"};
        QCOMPARE(reloadedTexts(o.dir()), now);
    }

    // Nothing changed, nothing written: not even on switching away.
    void noChangeWritesNothing()
    {
        Opened o;
        QVERIFY(writeSampleDatabase(o.dir(), 50));
        QVERIFY(writeSampleDatabase(o.tmp.filePath("Data/Other"), 1));
        QDir dir(o.dir());
        const auto stamp = [&dir] {
            QStringList s;
            for (const QFileInfo& f : dir.entryInfoList({"*.pbd"}, QDir::Files)) {
                struct stat st {
                };
                ::stat(QFile::encodeName(f.filePath()).constData(), &st);
                s << f.fileName() + QString::number(f.lastModified().toMSecsSinceEpoch()) +
                         QString::number(qulonglong(st.st_ino));
            }
            return s;
        };
        // Older stamps, so that a write in the same millisecond shows too
        // (set before the database is opened: a change of them after is a
        // change made by another program).
        for (const QFileInfo& f : dir.entryInfoList(QDir::Files)) {
            QFile file(f.filePath());
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(QDateTime(QDate(2020, 1, 1), QTime(0, 0)),
                                     QFileDevice::FileModificationTime));
        }
        o.session = std::make_unique<DatabaseSession>(o.tmp.filePath("Data"));
        QVERIFY(o.session->startUp("Default").opened);
        const QStringList before = stamp();
        QVERIFY(o.session->SaveDatabase().ok());
        QCOMPARE(o.session->SwitchDatabase("Other").outcome,
                 DatabaseSession::SwitchOutcome::Switched);
        QCOMPARE(stamp(), before);
        QVERIFY(!QFileInfo::exists(o.dir() + "/backups")); // nor the day's backup
    }

    // Deleted records past a quarter of the file: the file is written whole,
    // without them, exactly as a whole write of the list writes it.
    void deletedRecordsAreSweptAtAQuarter()
    {
        Opened o;
        open(o, 40);
        for (std::size_t i = 0; i < 9; ++i)
            o.db().quotes.edit(i).Deleted = 1;
        QVERIFY(o.session->saveChanges().ok());
        FileReport r;
        {
            QuoteList list;
            r = LoadQuotes(o.dir(), list);
        }
        QCOMPARE(r.tombstones, 9); // under a quarter: marked where they stand
        for (std::size_t i = 9; i < 12; ++i)
            o.db().quotes.edit(i).Deleted = 1;
        QVERIFY(o.session->saveChanges().ok());
        QuoteList list;
        r = LoadQuotes(o.dir(), list);
        QCOMPARE(r.tombstones, 0);
        QCOMPARE(readFile(o.quotesFile()), SerializeQuotes(o.db().quotes));
    }

    // On a large database the sweep runs beside the window: the save that
    // passes the quarter writes its records where they stand; the file is
    // then written anew from itself in the background, changes made
    // meanwhile wait and are written to the new file, and the result is what
    // a whole write of the list writes.
    void aLargeDatabaseIsSweptInTheBackground()
    {
        Opened o;
        open(o, 40);
        o.session->setBackgroundWorkFrom(0);
        QVERIFY(o.session->backupBeforeBulkChange()); // today's backup is made
        o.db().quotes.edit(3).Text = "a longer text, so written again at the end";
        o.db().quotes.push_back(quoteWith("new at the end"));
        for (std::size_t i = 20; i < 32; ++i)
            o.db().quotes.setDeleted(i, 1);
        // Not while an undo could bring the deleted records back...
        QCOMPARE(o.session->saveChanges().state, SaveResult::State::Written);
        QVERIFY(!o.session->isWorkingInBackground());
        QCOMPARE(reloadedTexts(o.dir()), liveTexts(o.db())); // written where they stand

        // ... which it no longer can once the database is opened again.
        o.session.reset();
        o.session = std::make_unique<DatabaseSession>(o.tmp.filePath("Data"));
        QVERIFY(o.session->startUp("Default").opened);
        o.session->setBackgroundWorkFrom(0);
        QSignalSpy work(o.session.get(), &DatabaseSession::backgroundWorkChanged);
        o.db().quotes.edit(7).Rating = 12;
        QCOMPARE(o.session->saveChanges().state, SaveResult::State::Written);
        QVERIFY(o.session->isWorkingInBackground());
        QCOMPARE(work.count(), 1);

        o.db().quotes.edit(5).Rating = 55;
        o.db().quotes.edit(6).Text = "changed while the file is swept";
        QCOMPARE(o.session->saveChanges().state, SaveResult::State::Deferred);
        QTRY_VERIFY(!o.session->isWorkingInBackground());
        QCOMPARE(work.count(), 2);
        QCOMPARE(work.last().first().toString(), QString());
        QVERIFY(!QFileInfo::exists(QuoteFileMap::sweptPath(o.dir())));
        Database again;
        ReadDatabaseFiles(o.dir(), again);
        QCOMPARE(again.quotes[5].Rating, 55);
        QCOMPARE(again.quotes[7].Rating, 12);
        QCOMPARE(reloadedTexts(o.dir()), liveTexts(o.db()));
        QuoteList list;
        QCOMPARE(LoadQuotes(o.dir(), list).tombstones, 1); // the record of quotation 6, moved

        // A sweep reads only a file that is as its map has it.
        WrittenState written;
        Database db;
        ReadDatabaseFiles(o.dir(), db, {}, {}, &written);
        QVERIFY(writeFile(o.quotesFile(), readFile(o.quotesFile()) + "x"));
        QuoteFileMap swept;
        QVERIFY(!written.quotes.sweep(o.dir(), QuoteFileMap::sweptPath(o.dir()), swept).ok());
        QVERIFY(!QFileInfo::exists(QuoteFileMap::sweptPath(o.dir())));
    }

    // On a large database a change of many records (a deletion of
    // thousands) is written beside the window, and changes made meanwhile
    // after it. Its undo writes the marks back and nothing else; the sweep
    // waits while an undo could bring the deleted records back.
    void aChangeOfManyIsWrittenInTheBackground()
    {
        Opened o;
        open(o, 3000);
        o.session->setBackgroundWorkFrom(0);
        QVERIFY(o.session->backupBeforeBulkChange());
        QSignalSpy failed(o.session.get(), &DatabaseSession::deferredSaveFailed);
        const QByteArray start = readFile(o.quotesFile());
        for (std::size_t i = 0; i < 3000; i += 2)
            o.db().quotes.setDeleted(i, 1);
        o.session->noteChange(QStringLiteral("Delete Quotations"));
        QCOMPARE(o.session->saveChanges().state, SaveResult::State::Deferred);
        QVERIFY(o.session->isWorkingInBackground());
        o.db().quotes.edit(1).Rating = 66;
        QCOMPARE(o.session->saveChanges().state, SaveResult::State::Deferred);
        QTRY_VERIFY(!o.session->isWorkingInBackground());
        QCOMPARE(failed.count(), 0);
        QCOMPARE(reloadedTexts(o.dir()), liveTexts(o.db()));
        Database again;
        ReadDatabaseFiles(o.dir(), again);
        QCOMPARE(again.quotes[1].Rating, 66);
        QuoteList list;
        QCOMPARE(LoadQuotes(o.dir(), list).tombstones, 1500); // not swept
        QVERIFY(!QFileInfo::exists(QDir(o.dir()).filePath(DatabaseCommit::JournalName)));

        QVERIFY(o.session->undo().ok()); // the rating: a record, written here
        QCOMPARE(o.session->undo().state, SaveResult::State::Deferred);
        QTRY_VERIFY(!o.session->isWorkingInBackground());
        QCOMPARE(readFile(o.quotesFile()), start);
        QCOMPARE(failed.count(), 0);
    }

    // A change of many written in the background on a full disk fails
    // whole, is told, and is written by the next save once there is room.
    void aChangeOfManyOnAFullDisk()
    {
        SmallFileSystem fs(8 << 20);
        if (!fs.isMounted())
            QSKIP("needs the super-user to mount a small file system");
        std::unique_ptr<DatabaseSession> opened = openLarge(fs.filePath("Data"));
        QVERIFY(opened);
        DatabaseSession& session = *opened;
        const QString dir = session.directory();
        for (std::size_t i = 0; i < 3000; i += 3)
            session.db().quotes.setDeleted(i, 1);
        session.noteChange(QStringLiteral("Delete Quotations"));
        QVERIFY(session.SaveDatabase().ok());
        const QByteArray deleted = readFile(DatabaseFilePath(dir, DbFile::Quotes));

        // Its undo brings 1,000 quotations back, on a disk with no room left.
        QSignalSpy failed(&session, &DatabaseSession::deferredSaveFailed);
        QVERIFY(fs.fill());
        const auto files = directoryContents(dir);
        QCOMPARE(session.undo().state, SaveResult::State::Deferred);
        QTRY_VERIFY(!session.isWorkingInBackground());
        QCOMPARE(failed.count(), 1);
        QCOMPARE(directoryContents(dir), files);

        fs.unfill();
        const long long before = writtenBytes();
        QCOMPARE(session.saveChanges().state, SaveResult::State::Deferred);
        QTRY_VERIFY(!session.isWorkingInBackground());
        QCOMPARE(failed.count(), 1);
        QCOMPARE(reloadedTexts(dir), liveTexts(session.db()));
        QCOMPARE(reloadedTexts(dir).size(), qsizetype(3000));
        // The marks alone, and the journal of their old bytes.
        QVERIFY2(writtenBytes() - before < 64 * 1024,
                 qPrintable(QString::number(writtenBytes() - before)));
        QVERIFY(readFile(DatabaseFilePath(dir, DbFile::Quotes)) != deleted);
    }

    // A save that waits for a change of many written in the background
    // writes it again when it failed, and so fails too on a full disk: it
    // never says the change is written when it is not.
    void aSaveWaitingForAFailedChangeOfMany()
    {
        SmallFileSystem fs(8 << 20);
        if (!fs.isMounted())
            QSKIP("needs the super-user to mount a small file system");
        std::unique_ptr<DatabaseSession> opened = openLarge(fs.filePath("Data"));
        QVERIFY(opened);
        DatabaseSession& session = *opened;
        QVERIFY(fs.fill());
        for (std::size_t i = 0; i < 1500; ++i) // records written over: no count changes
            session.db().quotes.edit(i).Rating = 9;
        QCOMPARE(session.saveChanges().state, SaveResult::State::Deferred);
        QVERIFY(!session.SaveDatabase().ok());
        QVERIFY(!session.isWorkingInBackground());
        fs.unfill();
        QVERIFY(session.SaveDatabase().ok());
        Database again;
        ReadDatabaseFiles(session.directory(), again);
        for (std::size_t i = 0; i < 1500; ++i)
            QCOMPARE(again.quotes[i].Rating, 9);
    }

    // A sweep writes what a whole write of the list writes, record for record.
    void aSweepWritesWhatAWholeWriteWrites()
    {
        Opened o;
        open(o, 30);
        for (std::size_t i : {1, 4, 9})
            o.db().quotes.edit(i).Text += " grown";
        for (std::size_t i : {2, 7})
            o.db().quotes.edit(i).Deleted = 1;
        o.db().quotes.edit(12).Reserved168.fill(7); // never carried into a whole write
        QVERIFY(o.session->saveChanges().ok());
        WrittenState written;
        Database db;
        ReadDatabaseFiles(o.dir(), db, {}, {}, &written);
        QuoteFileMap swept;
        const QString to = QuoteFileMap::sweptPath(o.dir());
        QVERIFY(written.quotes.sweep(o.dir(), to, swept).ok());
        QCOMPARE(readFile(to), SerializeQuotes(db.quotes));
        QCOMPARE(swept.deadBytes(), 0);
        QCOMPARE(swept.fileSize(), QFileInfo(to).size());
    }

    // A save that fails keeps what was to be written for the next one.
    void aFailedSaveIsWrittenByTheNext()
    {
        Opened o;
        open(o, 10);
        o.db().quotes.edit(2).Rating = 70;
        const QByteArray bytes = readFile(o.quotesFile());
        QFile::remove(o.quotesFile());
        QVERIFY(QDir().mkdir(o.quotesFile())); // not a file to patch
        QVERIFY(!o.session->saveChanges().ok());
        QVERIFY(QDir().rmdir(o.quotesFile()));
        QVERIFY(writeFile(o.quotesFile(), bytes));
        QVERIFY(o.session->saveChanges().ok());
        Database again;
        ReadDatabaseFiles(o.dir(), again);
        QCOMPARE(again.quotes[2].Rating, 70);
    }
};

QTEST_GUILESS_MAIN(TestIncrementalSave)
#include "tst_incrementalsave.moc"
