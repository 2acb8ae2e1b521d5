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

// Joins the three database files in a fixed order, so that one comparison covers them all. Backups
// and other files in the directory are outside it.
QByteArray filesOf(const QString& dir)
{
    QByteArray all;
    for (DbFile f : {DbFile::Folders, DbFile::Quotes, DbFile::Authors})
        all += readFile(DatabaseFilePath(dir, f));
    return all;
}

} // namespace

// The tests drive the command through cli() and judge it by exit status, message and file bytes.
// Status 2 is expected for arguments that make no sense, 1 for damaged data, a full disk or a
// check that finds something.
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
        // Both copies start from the same sample, then each gets one quotation of its own. Only
        // the one in theirs is new to ours, and Ovid comes with it, hence the 1 and 1 expected
        // below.
        QCOMPARE(cli({"add", ours, "--folder", "Folder 1", "--text", "written here"}).status, 0);
        QCOMPARE(cli({"add", theirs, "--folder", "Folder 1", "--text", "written there", "--surname",
                      "Ovid"})
                     .status,
                 0);
        // Taken after the add, so a difference can only come from the merge.
        const QByteArray theirsBefore = filesOf(theirs);
        Run r = cli({"merge", ours, theirs});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out.trimmed(), QByteArray("1 quotation and 1 author came from another copy."));
        QCOMPARE(filesOf(theirs), theirsBefore);
        // Writing the sample, adding and merging leave exactly one backup in ours between them.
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
        // The bytes must match, not just the message: a quotation taken in twice would show here.
        QCOMPARE(filesOf(ours), merged);
    }

    // Conflict copies a sync tool left (of one file, of two) are named by
    // check, taken in by merge without another copy, and then put away.
    void conflictCopiesAreTakenIn()
    {
        QTemporaryDir tmp;
        const QString db = tmp.filePath("db"), other = tmp.filePath("other");
        QVERIFY(writeSampleDatabase(db, 3));
        QVERIFY(writeSampleDatabase(other, 3));
        // Quotations of Seneca, who is in both: a conflict of the quotes file
        // alone is read with the database's own authors.
        QCOMPARE(cli({"add", other, "--folder", "Folder 1", "--text", "on the laptop", "--surname",
                      "Seneca"})
                     .status,
                 0);
        const QString syncthing = db + "/Quotes.sync-conflict-20261214-101010-ABCDEFG.pbd";
        // Copied before the next add, so this conflict copy holds "on the laptop" but not "by
        // Ovid".
        QVERIFY(QFile::copy(DatabaseFilePath(other, DbFile::Quotes), syncthing));
        QCOMPARE(
            cli({"add", other, "--folder", "Folder 1", "--text", "by Ovid", "--surname", "Ovid"})
                .status,
            0);
        const QString nextcloud = db + "/Quotes (conflicted copy 2026-12-14 101500).pbd";
        const QString nextcloudAuthors = db + "/Authors (conflicted copy 2026-12-14 101500).pbd";
        QVERIFY(QFile::copy(DatabaseFilePath(other, DbFile::Quotes), nextcloud));
        // Ovid is not among the database's own authors, so this pair needs its Authors copy as
        // well as its Quotes copy.
        QVERIFY(QFile::copy(DatabaseFilePath(other, DbFile::Authors), nextcloudAuthors));
        // A near miss in the same place, with a name in brackets and the same ending. It must be
        // neither read nor moved.
        QVERIFY(writeFile(db + "/Quotes (my notes).pbd", "not a conflict copy"));

        Run r = cli({"check", db});
        // Conflict copies alone are enough to make check return 1; once they are put away it
        // returns 0 again.
        QCOMPARE(r.status, 1);
        QVERIFY2(r.out.contains("conflict copy Quotes.sync-conflict-20261214-101010-ABCDEFG.pbd") &&
                     r.out.contains("conflict copy Authors (conflicted copy"),
                 r.out.constData());
        r = cli({"merge", db});
        QCOMPARE(r.status, 0);
        // The first copy brings one quotation and the second pair brings that one again plus "by
        // Ovid". That is 1 + 2 = 3 found, but the shared one counts once, so 2. Seneca is known
        // already, which leaves Ovid as the 1 author.
        QVERIFY2(r.out.startsWith("2 quotations and 1 author came from another copy."),
                 r.out.constData());
        for (const QString& f : {syncthing, nextcloud, nextcloudAuthors})
            QVERIFY(!QFileInfo::exists(f));
        QVERIFY(QFileInfo::exists(db + "/Quotes (my notes).pbd"));
        const QStringList shelved =
            QDir(db + "/backups").entryList({"conflict-copies-*"}, QDir::Dirs);
        // This has to pass before shelved[0] is used, as indexing an empty list is not allowed. A
        // single folder takes the whole merge, with one file from the first conflict and two from
        // the second.
        QCOMPARE(shelved.size(), 1);
        QCOMPARE(QDir(db + "/backups/" + shelved[0]).entryList(QDir::Files).size(), 3);
        QCOMPARE(cli({"check", db}).status, 0);
        r = cli({"merge", db});
        QCOMPARE(r.status, 0);
        QVERIFY(r.out.startsWith("No conflict copies"));
    }

    // Neither a directory without a database nor the database itself can be the other copy, and
    // both give 2. A database that is there but damaged gives 1.
    void refusals()
    {
        QTemporaryDir tmp;
        const QString ours = tmp.filePath("ours");
        QVERIFY(writeSampleDatabase(ours, 3));
        QDir().mkpath(tmp.filePath("empty"));
        QCOMPARE(cli({"merge", ours, tmp.filePath("empty")}).status, 2);
        QCOMPARE(cli({"merge", ours, ours}).status, 2);
        // A damaged other copy: nothing written.
        const QString damaged = tmp.filePath("damaged");
        QVERIFY(writeSampleDatabase(damaged, 3));
        // The original content stays intact in front, so the refusal depends on the extra bytes at
        // the end being noticed.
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
        // QSKIP leaves the function, so nothing below runs on an ordinary disk, where the merge
        // would not run out of room.
        if (!fs.isMounted())
            QSKIP("mounting a small file system needs the super-user");
        const QString ours = fs.filePath("ours");
        QTemporaryDir tmp;
        // Kept off the small file system, so that only ours competes for its 1 MiB (1 << 20
        // bytes).
        const QString theirs = tmp.filePath("theirs");
        QVERIFY(writeSampleDatabase(ours, 50));
        QVERIFY(writeSampleDatabase(theirs, 50, QByteArray(2000, 'x')));
        const QByteArray before = filesOf(ours);
        QVERIFY(fs.fill(64 * 1024));
        const Run r = cli({"merge", ours, theirs});
        QCOMPARE(r.status, 1);
        // Status 1 has other causes too; the system's own message shows that the merge really met
        // the full disk.
        QVERIFY2(r.err.contains("No space left on device"), r.err.constData());
        fs.unfill();
        QCOMPARE(filesOf(ours), before);
        QCOMPARE(cli({"check", ours}).status, 0);
    }
};

QTEST_GUILESS_MAIN(TestCliMerge)
#include "tst_climerge.moc"
