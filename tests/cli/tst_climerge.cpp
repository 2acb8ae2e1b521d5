// pithbook-cli merge DB_DIR OTHER_DIR: another copy taken in, the other
// copy untouched, merging again a no-op, and what it refuses.

#include "CliRun.h"
#include "FileBytes.h"
#include "SmallFileSystem.h"
#include "storage/Backups.h"
#include "storage/DatabaseDir.h"

#include <QTemporaryDir>
#include <QTest>

namespace
{

QByteArray filesOf(const QString& dir)
{
    QByteArray all;
    for (DbFile f : {DbFile::Folders, DbFile::Quotes, DbFile::Authors})
        all += readFile(DatabaseFilePath(dir, f));
    return all;
}

} // namespace

class TestCliMerge : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void anotherCopyIsTakenIn()
    {
        QTemporaryDir tmp;
        const QString ours = tmp.filePath("ours"), theirs = tmp.filePath("theirs");
        QVERIFY(writeSampleDatabase(ours, 3));
        QVERIFY(writeSampleDatabase(theirs, 3));
        QCOMPARE(cli({"add", ours, "--folder", "Folder 1", "--text", "written here"}).status, 0);
        QCOMPARE(cli({"add", theirs, "--folder", "Folder 1", "--text", "written there", "--surname",
                      "Ovid"})
                     .status,
                 0);
        const QByteArray theirsBefore = filesOf(theirs);
        Run r = cli({"merge", ours, theirs});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out.trimmed(), QByteArray("1 quotation and 1 author came from another copy."));
        QCOMPARE(filesOf(theirs), theirsBefore);
        QCOMPARE(Backups::ListBackups(ours).size(), std::size_t(1));
        const QByteArray exported = cli({"export", ours, "--format", "csv"}).out;
        QVERIFY(exported.contains("written here") && exported.contains("written there") &&
                exported.contains("Ovid"));
        QCOMPARE(cli({"check", ours}).status, 0);

        // Again: nothing new, nothing written.
        const QByteArray merged = filesOf(ours);
        r = cli({"merge", ours, theirs});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out.trimmed(), QByteArray("Nothing new came from the other copy"));
        QCOMPARE(filesOf(ours), merged);
    }

    void refusals()
    {
        QTemporaryDir tmp;
        const QString ours = tmp.filePath("ours");
        QVERIFY(writeSampleDatabase(ours, 3));
        QDir().mkpath(tmp.filePath("empty"));
        QCOMPARE(cli({"merge", ours, tmp.filePath("empty")}).status, 2);
        QCOMPARE(cli({"merge", ours, ours}).status, 2);
        QCOMPARE(cli({"merge", ours}).status, 2);
        // A damaged other copy: nothing written.
        const QString damaged = tmp.filePath("damaged");
        QVERIFY(writeSampleDatabase(damaged, 3));
        QVERIFY(writeFile(DatabaseFilePath(damaged, DbFile::Quotes),
                          readFile(DatabaseFilePath(damaged, DbFile::Quotes)) + "junk"));
        const QByteArray before = filesOf(ours);
        QCOMPARE(cli({"merge", ours, damaged}).status, 1);
        QCOMPARE(filesOf(ours), before);
    }

    // A full disk during the merge leaves every file as it was.
    void fullDiskChangesNothing()
    {
        SmallFileSystem fs(1 << 20);
        if (!fs.isMounted())
            QSKIP("mounting a small file system needs the super-user");
        const QString ours = fs.filePath("ours");
        QTemporaryDir tmp;
        const QString theirs = tmp.filePath("theirs");
        QVERIFY(writeSampleDatabase(ours, 50));
        QVERIFY(writeSampleDatabase(theirs, 50, QByteArray(2000, 'x')));
        const QByteArray before = filesOf(ours);
        QVERIFY(fs.fill(64 * 1024));
        const Run r = cli({"merge", ours, theirs});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains("No space left on device"), r.err.constData());
        fs.unfill();
        QCOMPARE(filesOf(ours), before);
        QCOMPARE(cli({"check", ours}).status, 0);
    }
};

QTEST_GUILESS_MAIN(TestCliMerge)
#include "tst_climerge.moc"
