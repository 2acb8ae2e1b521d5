// The database lock as other programs meet it: only a live holder blocks; a
// lock left by a crash is taken over whatever its file holds; a full disk
// does not leave the database unlocked; a read-only place goes without.

#include "CliRun.h"
#include "FileBytes.h"
#include "SmallFileSystem.h"
#include "storage/DatabaseDir.h"
#include "storage/DatabaseLock.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace
{
void makeDatabase(const QString& dir)
{
    QVERIFY(writeSampleDatabase(dir, 1));
}

QString lockPath(const QString& dir)
{
    return QDir(dir).filePath(QString::fromLatin1(DatabaseLock::FileName));
}
} // namespace

class TestLocks : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void staleLocksAreTakenOver_data()
    {
        QTest::addColumn<QByteArray>("kind");
        QTest::newRow("empty file") << QByteArray("empty");
        QTest::newRow("garbage") << QByteArray("garbage");
        QTest::newRow("dead process") << QByteArray("dead");
        QTest::newRow("empty directory") << QByteArray("directory");
    }
    void staleLocksAreTakenOver()
    {
        QFETCH(QByteArray, kind);
        QTemporaryDir tmp;
        makeDatabase(tmp.path());
        const QString path = lockPath(tmp.path());
        if (kind == "directory")
            QVERIFY(QDir().mkdir(path));
        else
            writeFile(path, kind == "empty"     ? QByteArray()
                            : kind == "garbage" ? QByteArray("\x7f\x01zz\n\n")
                                                : QByteArray("2147480000\npithbook-cli\nhost\n"));
        const Run r = cli({"backup", tmp.path()});
        QVERIFY2(r.status == 0, r.err.constData());
        QVERIFY(!QFileInfo::exists(path)); // let go when done
        DatabaseLock lock;
        QCOMPARE(lock.lock(tmp.path()), DatabaseLock::Outcome::Locked);
    }

    // A live holder, even one whose file says nothing, blocks every writer.
    void aLiveHolderBlocks()
    {
        QTemporaryDir tmp;
        makeDatabase(tmp.path());
        DatabaseLock held;
        QCOMPARE(held.lock(tmp.path()), DatabaseLock::Outcome::Locked);
        QVERIFY(readFile(lockPath(tmp.path())).startsWith(QByteArray::number(::getpid()) + "\n"));
        DatabaseLock second;
        QCOMPARE(second.lock(tmp.path()), DatabaseLock::Outcome::InUse);
        QVERIFY2(second.holder().contains(QString::number(::getpid())), qPrintable(second.holder()));
        writeFile(lockPath(tmp.path()), QByteArray()); // its text emptied under it
        const Run r = cli({"add", tmp.path(), "--folder", "Folder 1", "--text", "no"});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains("in use by another program"), r.err.constData());
        held.unlock();
        QVERIFY(!QFileInfo::exists(lockPath(tmp.path())));
        QCOMPARE(second.lock(tmp.path()), DatabaseLock::Outcome::Locked);
    }

    // On a full disk the lock is still had (an operating-system lock needs
    // no space), so a second program cannot write behind the first.
    void aFullDiskStillLocks()
    {
        SmallFileSystem fs(1024 * 1024);
        if (!fs.isMounted())
            QSKIP("needs root to mount a small file system");
        const QString dir = fs.filePath("db");
        makeDatabase(dir);
        QVERIFY(fs.fill());
        DatabaseLock held;
        QCOMPARE(held.lock(dir), DatabaseLock::Outcome::Locked);
        const Run r = cli({"backup", dir});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains("in use by"), r.err.constData());
    }

    // A place nothing can write goes without a lock; readers still read.
    void aReadOnlyPlaceGoesWithout()
    {
        SmallFileSystem fs(1024 * 1024);
        if (!fs.isMounted())
            QSKIP("needs root to mount a small file system");
        const QString dir = fs.filePath("db");
        makeDatabase(dir);
        QCOMPARE(QProcess::execute("mount", {"-o", "remount,ro", fs.path()}), 0);
        DatabaseLock lock;
        QCOMPARE(lock.lock(dir), DatabaseLock::Outcome::NotPossible);
        QCOMPARE(cli({"check", dir}).status, 0);
        QProcess::execute("mount", {"-o", "remount,rw", fs.path()});
    }
};

QTEST_GUILESS_MAIN(TestLocks)
#include "tst_locks.moc"
