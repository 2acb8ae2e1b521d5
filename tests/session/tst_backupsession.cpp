#include "FileBytes.h"
#include "SmallFileSystem.h"
#include "session/Chance.h"
#include "session/DatabaseSession.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace
{
void makeDatabase(const QString& dir, int quotes)
{
    QDir().mkpath(dir);
    Database db;
    db.buildDefaultTree();
    for (int i = 0; i < quotes; ++i)
        db.quotes.push_back(quoteWith("quote " + QByteArray::number(i)));
    QVERIFY(WriteDatabaseFiles(dir, db).ok());
}

QString todayStamp()
{
    return QDate::currentDate().toString("yyyyMMdd");
}
} // namespace

class TestBackupSession : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The first save of the day keeps the files it replaces; later saves
    // that day make no more backups, whichever file they write.
    void firstSaveOfTheDayBacksUp()
    {
        QTemporaryDir tmp;
        makeDatabase(tmp.filePath("Default"), 2);
        DatabaseSession s(tmp.path());
        QVERIFY(s.startUp("Default").opened);
        const QByteArray onDisk = readFile(s.directory() + "/Quotes.pbd");
        s.db().quotes.push_back(quoteWith("new"));
        QVERIFY(s.saveChanges().ok());
        auto list = s.listBackups();
        QCOMPARE(list.size(), std::size_t(1));
        QVERIFY(list.front().name.startsWith(todayStamp()));
        QCOMPARE(list.front().quotations, 2);
        QCOMPARE(readFile(list.front().path + "/Quotes.pbd"), onDisk);
        QVERIFY(s.SaveDatabase().ok());
        QVERIFY(s.saveChanges().ok() && s.saveChanges().ok());
        QCOMPARE(s.listBackups().size(), std::size_t(1));
    }

    // On a large database the day's backup is made in the background: the
    // changes made meanwhile stay in memory (the files keep what the backup
    // copies) and are written when it is done; a save that must not wait
    // (closing, switching) waits for the backup instead.
    void largeDatabaseBacksUpInTheBackground()
    {
        QTemporaryDir tmp;
        makeDatabase(tmp.filePath("Default"), 2000);
        const auto open = [&tmp] {
            auto session = std::make_unique<DatabaseSession>(tmp.path());
            session->setBackgroundWorkFrom(0);
            return session->startUp("Default").opened ? std::move(session) : nullptr;
        };
        std::unique_ptr<DatabaseSession> s = open();
        QVERIFY(s);
        QSignalSpy running(s.get(), &DatabaseSession::backgroundWorkChanged);
        QSignalSpy failed(s.get(), &DatabaseSession::deferredSaveFailed);
        const QByteArray before = readFile(s->directory() + "/Quotes.pbd");

        s->db().quotes.push_back(quoteWith("added while the backup runs"));
        QCOMPARE(s->saveChanges().state, SaveResult::State::Deferred);
        QVERIFY(s->isWorkingInBackground());
        s->db().quotes.edit(0).Rating = 90;
        QCOMPARE(s->saveChanges().state, SaveResult::State::Deferred);
        QCOMPARE(readFile(s->directory() + "/Quotes.pbd"), before);
        QTRY_VERIFY(!s->isWorkingInBackground());
        QCOMPARE(running.count(), 2);
        QCOMPARE(failed.count(), 0);

        const auto list = s->listBackups();
        QCOMPARE(list.size(), std::size_t(1));
        QCOMPARE(readFile(list.front().path + "/Quotes.pbd"), before);
        Database reread;
        QVERIFY(!ReadDatabaseFiles(s->directory(), reread).anyDamaged());
        QCOMPARE(reread.liveQuoteCount(), 2001);
        QCOMPARE(reread.quotes[0].Rating, 90);

        // Without today's backup again: a save that cannot be put off waits
        // for the backup the change before it started.
        QDir(Backups::BackupsDir(s->directory())).removeRecursively();
        s.reset();
        s = open();
        QVERIFY(s);
        s->db().quotes.edit(1).Rating = 10;
        QCOMPARE(s->saveChanges().state, SaveResult::State::Deferred);
        s->db().quotes.edit(2).Rating = 20;
        QCOMPARE(s->SaveDatabase().state, SaveResult::State::Written);
        QVERIFY(!s->isWorkingInBackground());
        QCOMPARE(s->listBackups().size(), std::size_t(1));
        QVERIFY(!ReadDatabaseFiles(s->directory(), reread).anyDamaged());
        QCOMPARE(reread.quotes[1].Rating, 10);
        QCOMPARE(reread.quotes[2].Rating, 20);

        // Closed while the backup runs: the backup is finished, not cut short.
        QDir(Backups::BackupsDir(s->directory())).removeRecursively();
        s.reset();
        s = open();
        s->db().quotes.edit(3).Rating = 30;
        QCOMPARE(s->saveChanges().state, SaveResult::State::Deferred);
        const QString dir = s->directory();
        s.reset();
        QCOMPARE(Backups::ListBackups(dir).size(), std::size_t(1));
    }

    // A new database without files has nothing to keep yet.
    void firstSaveOfANewDatabaseMakesNoBackup()
    {
        QTemporaryDir tmp;
        DatabaseSession s(tmp.path());
        QVERIFY(s.startUp("Default").opened);
        QVERIFY(s.SaveDatabase().ok());
        QVERIFY(s.listBackups().empty());
    }

    // Before a bulk change: the records as they are, unsaved ones included;
    // restoring gives them back, keeping the present state as a backup. On a
    // large database both backups are copied by a worker, the window painted
    // meanwhile; what the window does next waits for them.
    void bulkChangeBackupAndRestore_data()
    {
        QTest::addColumn<bool>("beside");
        QTest::newRow("small") << false;
        QTest::newRow("large") << true;
    }
    void bulkChangeBackupAndRestore()
    {
        QFETCH(bool, beside);
        QTemporaryDir tmp;
        makeDatabase(tmp.filePath("Default"), 2);
        ChanceSeam::setNow(QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
        DatabaseSession s(tmp.path());
        s.setBackupsToKeep(3);
        if (beside)
            s.setBackgroundWorkFrom(0);
        QVERIFY(s.startUp("Default").opened);
        QSignalSpy working(&s, &DatabaseSession::backgroundWorkChanged);
        s.db().quotes.push_back(quoteWith("not saved yet"));
        QVERIFY(s.backupBeforeBulkChange());
        QVERIFY(!s.isWorkingInBackground());
        const QStringList told = beside ? QStringList{"Making a backup...", ""} : QStringList{};
        QStringList said;
        for (const QList<QVariant>& signal : working)
            said << signal.at(0).toString();
        QCOMPARE(said, told);
        const auto list = s.listBackups();
        QCOMPARE(list.size(), std::size_t(1));
        QCOMPARE(list.front().quotations, 3);
        QCOMPARE(readFile(list.front().path + "/Quotes.pbd"),
                 readFile(s.directory() + "/Quotes.pbd"));

        for (std::size_t i = 0; i < s.db().quotes.size(); ++i)
            s.db().quotes.edit(i).Deleted = 1;
        s.db().QuotesReplaced();
        QVERIFY(s.SaveDatabase().ok()); // a backup was made today: no other
        QCOMPARE(s.listBackups().size(), std::size_t(1));

        QSignalSpy replaced(&s, &DatabaseSession::replaced);
        ChanceSeam::setNow(QDateTime(QDate(2026, 3, 1), QTime(9, 0, 1))); // the next backup's name
        const DatabaseSession::RestoreResult r = s.restoreBackup(list.front().name);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(replaced.count(), 1);
        QCOMPARE(s.db().liveQuoteCount(), 3);
        QCOMPARE(s.db().quotes.back().Text, QByteArray("not saved yet"));
        const auto after = s.listBackups();
        QCOMPARE(after.size(), std::size_t(2));
        QCOMPARE(after.front().name, r.safetyBackup);
        QCOMPARE(after.front().quotations, 0);
        ChanceSeam::reset();
    }

    // A backup that cannot be made says why; the save of the day goes on
    // and tells of the missing backup once.
    void failuresAreTold()
    {
        SmallFileSystem fs(1 << 20);
        if (!fs.isMounted())
            QSKIP("mounting a small file system needs the super-user");
        makeDatabase(fs.filePath("Default"), 200);
        DatabaseSession s(fs.path());
        QVERIFY(s.startUp("Default").opened);
        QSignalSpy failed(&s, &DatabaseSession::dailyBackupFailed);
        QVERIFY(fs.fill());
        QVERIFY(!s.backupBeforeBulkChange());
        QVERIFY2(s.backupError().contains("No space left on device"), qPrintable(s.backupError()));
        s.setBackgroundWorkFrom(0); // the files copied by a worker
        QVERIFY(!s.backupBeforeBulkChange());
        QVERIFY2(s.backupError().contains("No space left on device"), qPrintable(s.backupError()));
        QVERIFY(!s.isWorkingInBackground());
        s.setBackgroundWorkFrom(64 * 1024 * 1024);
        QVERIFY(!s.restoreBackup("20990101-000000").ok);
        for (std::size_t i = 10; i < s.db().quotes.size(); ++i) // a smaller file
            s.db().quotes.edit(i).Deleted = 1;
        QVERIFY(!s.saveChanges().ok());
        QCOMPARE(failed.count(), 0); // the failed save tells of the full disk itself
        fs.unfill();
        QVERIFY(fs.fill(64 * 1024)); // room for the quotes file, not for a copy beside it too
        QVERIFY(s.saveChanges().ok());
        QCOMPARE(failed.count(), 1);
        QVERIFY(s.saveChanges().ok());
        QCOMPARE(failed.count(), 1);
        QVERIFY(s.listBackups().empty());
    }
};

QTEST_GUILESS_MAIN(TestBackupSession)
#include "tst_backupsession.moc"
