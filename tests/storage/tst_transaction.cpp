// One writer's change of a database: what stops it before anything is
// written, and the backup a change keeps until it is written.

#include "FileBytes.h"
#include "storage/DatabaseTransaction.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using Begun = DatabaseTransaction::Begun;

class TestTransaction : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void whatStopsAChange()
    {
        QTemporaryDir tmp;
        const QString db = tmp.filePath("db");
        const QString empty = tmp.filePath("empty");
        QVERIFY(writeSampleDatabase(db, 3));
        QVERIFY(QDir().mkpath(empty));
        QCOMPARE(DatabaseTransaction(tmp.filePath("none")).begin(), Begun::NotADatabase);
        QCOMPARE(DatabaseTransaction(empty).begin(), Begun::NotADatabase);
        QCOMPARE(DatabaseTransaction(db).begin(DatabaseTransaction::Expect::NewDatabase),
                 Begun::AlreadyADatabase);
        QCOMPARE(DatabaseTransaction(empty).begin(DatabaseTransaction::Expect::NewDatabase),
                 Begun::Ready);

        // A second writer waits its turn: the first holds the lock until it goes.
        {
            DatabaseTransaction first(db);
            QCOMPARE(first.begin(), Begun::Ready);
            DatabaseTransaction second(db);
            QCOMPARE(second.begin(), Begun::InUse);
            QVERIFY2(second.problem().contains("in use by"), qPrintable(second.problem()));
        }
        DatabaseTransaction again(db);
        QCOMPARE(again.begin(), Begun::Ready);

        // A damaged quotes file stops a change unless the writer keeps a copy itself.
        QVERIFY(writeFile(DatabaseFilePath(db, DbFile::Quotes),
                          readFile(DatabaseFilePath(db, DbFile::Quotes)) + "junk"));
        QCOMPARE(again.read(DatabaseTransaction::Reading::Everything), Begun::Damaged);
        QCOMPARE(again.read(DatabaseTransaction::Reading::Everything, {}, true), Begun::Ready);
        QCOMPARE(again.db().liveQuoteCount(), 3);
    }

    // The backup made before a change stays when the change is written (the
    // older ones pruned) and goes when it fails.
    void backupBeforeAChange()
    {
        QTemporaryDir tmp;
        const QString db = tmp.filePath("db");
        QVERIFY(writeSampleDatabase(db, 3));
        for (int i = 0; i < 3; ++i)
            QVERIFY(Backups::MakeBackup(db, 10, QDateTime(QDate(2026, 1, 1), QTime(9, i))).ok);
        {
            DatabaseTransaction change(db);
            QCOMPARE(change.begin(), Begun::Ready);
            QCOMPARE(change.read(DatabaseTransaction::Reading::Everything), Begun::Ready);
            QVERIFY(change.backUpFirst(2).ok);
            QCOMPARE(Backups::ListBackups(db).size(), std::size_t(4));
            change.db().quotes.push_back(quoteWith("one more"));
            QVERIFY(change.commitWhole().ok());
            QCOMPARE(Backups::ListBackups(db).size(), std::size_t(2));
        }
        DatabaseTransaction failing(db);
        QCOMPARE(failing.begin(), Begun::Ready);
        QCOMPARE(failing.read(DatabaseTransaction::Reading::Everything), Begun::Ready);
        QVERIFY(failing.backUpFirst(2).ok);
        QCOMPARE(Backups::ListBackups(db).size(), std::size_t(3));
        const DatabaseCommit::Patch stale{DbFile::Quotes, 1, {}, "x"}; // the file is not 1 byte
        QVERIFY(!failing.commit({}, {stale}).ok());
        QCOMPARE(Backups::ListBackups(db).size(), std::size_t(2));
        Database reread;
        ReadDatabaseFiles(db, reread);
        QCOMPARE(reread.liveQuoteCount(), 4);
    }
};

QTEST_GUILESS_MAIN(TestTransaction)
#include "tst_transaction.moc"
