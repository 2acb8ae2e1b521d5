/*
 * Drives the command line program's backup and restore commands and checks their effects through
 * the storage classes linked into the test. Each test builds a throwaway database in its own
 * temporary directory, runs commands through cli, then compares exit status, output and the files
 * left on disk. Exports taken before and after serve as the measure of whether the contents
 * survived. Tests share no state, so they can run in any order or alone.
 */
#include "CliRun.h"
#include "FileBytes.h"
#include "SmallFileSystem.h"
#include "storage/Backups.h"
#include "storage/DatabaseDir.h"
#include "storage/DatabaseLock.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace
{

// Writes a database with one author and the given number of quotations straight through the
// storage code, so a test does not depend on the program's own commands for its starting point. A
// failing QVERIFY here marks the test as failed but only returns from this helper; the caller
// carries on.
void makeDatabase(const QString& dir, int quotes)
{
    QDir().mkpath(dir);
    Database db;
    db.buildDefaultTree();
    db.authors.append(authorWith(100, "Seneca"));
    for (int i = 0; i < quotes; ++i)
        db.quotes.push_back(quoteWith("quote " + QByteArray::number(i)));
    QVERIFY(WriteDatabaseFiles(dir, db).ok());
}

} // namespace

class TestCliBackups : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // backup, a change, restore: the export is the one before the change, and
    // the changed files are a backup of their own.
    void backupAndRestoreRoundTrip()
    {
        QTemporaryDir tmp;
        makeDatabase(tmp.path(), 2);
        // Exports stand in for the database contents: comparing them shows that the same
        // quotations came back, whatever the files look like byte for byte.
        const QByteArray before = cli({"export", tmp.path()}).out;
        Run r = cli({"backup", tmp.path()});
        QCOMPARE(r.status, 0);
        const auto list = Backups::ListBackups(tmp.path());
        QCOMPARE(list.size(), std::size_t(1));
        QVERIFY(r.out.contains(list.front().name.toUtf8()));

        QCOMPARE(cli({"add", tmp.path(), "--folder", "Folder 1", "--text", "later"}).status, 0);
        const QByteArray changed = cli({"export", tmp.path()}).out;
        r = cli({"restore", tmp.path(), list.front().name});
        QCOMPARE(r.status, 0);
        QCOMPARE(cli({"export", tmp.path()}).out, before);
        QCOMPARE(cli({"check", tmp.path()}).status, 0);
        const auto now = Backups::ListBackups(tmp.path());
        QCOMPARE(now.size(), std::size_t(2));
        // The list starts with the newest backup. Two quotations were made and one added, so the
        // copy taken by the restore holds 3, while the first backup still holds 2.
        QCOMPARE(now.front().quotations, 3); // the files the restore replaced
        // A backup is itself a complete database directory, so its path can be given to export
        // like any other.
        QCOMPARE(cli({"export", now.front().path}).out, changed);
    }

    // Restoring with room for one backup keeps both the backup restored and
    // the one just made of what it replaced.
    void restoreKeepsItsSafetyCopy()
    {
        QTemporaryDir tmp;
        makeDatabase(tmp.path(), 1);
        QCOMPARE(cli({"backup", tmp.path()}).status, 0);
        const QString first = Backups::ListBackups(tmp.path()).front().name;
        QCOMPARE(cli({"add", tmp.path(), "--folder", "Folder 1", "--text", "added since"}).status, 0);
        // With --keep 1, plain pruning would leave one of the two backups. Both must stay: losing
        // the first would remove what was asked for, losing the second would make the restore
        // impossible to undo.
        const Run r = cli({"restore", "--keep", "1", tmp.path(), first});
        QVERIFY2(r.status == 0, r.err.constData());
        const auto list = Backups::ListBackups(tmp.path());
        QCOMPARE(list.size(), std::size_t(2));
        // The one quotation from makeDatabase plus the one added gives 2, which tells the new copy
        // from the first backup.
        QCOMPARE(list.front().quotations, 2); // "added since" is in it
        QVERIFY(r.out.contains(list.front().name.toUtf8()));
    }

    // Symbolic links in and around the backups are never followed: nothing
    // outside the database is emptied, written or restored from.
    void symbolicLinksAreNotFollowed_data()
    {
        QTest::addColumn<QString>("link");   // made inside the database directory
        QTest::addColumn<QString>("target"); // "victim": a folder outside; "outside.txt": a file
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::newRow("unfinished backup") << "backups/.incomplete-abc123" << "victim"
                                           << QStringList{"backup"} << 0;
        // The link's name dates it before the backup this run makes, so with room for one it is
        // left over. Deleting it recursively through the link would empty the victim folder.
        QTest::newRow("old backup, keep 1") << "backups/20000101-000000" << "victim"
                                            << QStringList{"backup", "--keep", "1"} << 0;
        QTest::newRow("backups folder") << "backups" << "victim" << QStringList{"backup"} << 1;
        QTest::newRow("restore's new file")
            << "Quotes.pbd.new" << "outside.txt" << QStringList{"restore"} << 0;
        QTest::newRow("an older version's temporary file")
            << ".Quotes.pbd.restoring" << "outside.txt" << QStringList{"restore"} << 0;
        // The link replaces a file inside the very backup being restored, so the command must fail
        // with 1 instead of copying outside.txt into the database.
        QTest::newRow("backup holding a link")
            << "backups/19990101-000000/Authors.pbd" << "outside.txt" << QStringList{"restore"}
            << 1;
    }
    void symbolicLinksAreNotFollowed()
    {
        QFETCH(QString, link);
        QFETCH(QString, target);
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QTemporaryDir tmp;
        const QString db = tmp.filePath("db");
        makeDatabase(db, 2);
        // A backup is named after its date and time. Fixing that to midnight on 1 January 1999
        // gives 19990101-000000, the name that the restore rows pass and that the last row plants
        // its link in.
        QVERIFY(Backups::MakeBackup(db, 10, QDateTime(QDate(1999, 1, 1), QTime(0, 0))).ok);
        const QString name = "19990101-000000";
        // Outside the database: a folder with a file and a sub-folder, a file.
        QVERIFY(QDir().mkpath(tmp.filePath("victim/sub")));
        QVERIFY(writeFile(tmp.filePath("victim/keep.txt"), "mine"));
        QVERIFY(writeFile(tmp.filePath("victim/sub/deep.txt"), "mine too"));
        QVERIFY(writeFile(tmp.filePath("outside.txt"), "precious"));
        const QString linkPath = QDir(db).filePath(link);
        QDir().mkpath(QFileInfo(linkPath).absolutePath());
        // The backup just made already occupies this folder, and QFile::remove does not delete
        // directories. It has to go first, or the link could not be created.
        if (link == "backups")
            QVERIFY(QDir(linkPath).removeRecursively());
        // The result is ignored because in several rows nothing is there yet. It matters for
        // Authors.pbd, since QFile::link does not overwrite an existing file.
        QFile::remove(linkPath);
        QVERIFY(QFile::link(tmp.filePath(target), linkPath));
        const QByteArray quotesBefore = readFile(QDir(db).filePath("Quotes.pbd"));

        if (args.first() == "restore")
            args << db << name;
        else
            args << db;
        const Run r = cli(args);
        QVERIFY2(r.status == status, r.err.constData());
        QCOMPARE(readFile(tmp.filePath("victim/keep.txt")), QByteArray("mine"));
        QCOMPARE(readFile(tmp.filePath("victim/sub/deep.txt")), QByteArray("mine too"));
        // The two reads above would not notice an extra file. The listing, sorted by name, also
        // fails on a visible entry added to the folder.
        QCOMPARE(QDir(tmp.filePath("victim")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 (QStringList{"keep.txt", "sub"}));
        QCOMPARE(readFile(tmp.filePath("outside.txt")), QByteArray("precious"));
        // Renaming a planted link into place would leave a database file that still reads normally
        // but lives outside the directory.
        for (const char* f : {"Quotes.pbd", "Authors.pbd", "Categories.pbd"})
            QVERIFY(!QFileInfo(QDir(db).filePath(f)).isSymLink());
        // Only refused commands must leave the quotations byte for byte as they were.
        if (status != 0)
            QCOMPARE(readFile(QDir(db).filePath("Quotes.pbd")), quotesBefore);
        QCOMPARE(cli({"check", db}).status, 0);
    }

    void keepLimitsTheBackups()
    {
        QTemporaryDir tmp;
        makeDatabase(tmp.path(), 1);
        const QString backups = Backups::BackupsDir(tmp.path());
        // Three old backups plus the new one make 4. Keeping 2 drops 20200101 and 20200102,
        // leaving the new one in front and 20200103 at the back.
        for (const char* old : {"20200101-000000", "20200102-000000", "20200103-000000"}) {
            QDir().mkpath(backups + "/" + old);
            makeDatabase(backups + "/" + old, 0);
        }
        QCOMPARE(cli({"backup", "--keep", "2", tmp.path()}).status, 0);
        const auto list = Backups::ListBackups(tmp.path());
        QCOMPARE(list.size(), std::size_t(2));
        QCOMPARE(list.back().name, QStringLiteral("20200103-000000"));
    }

    // Both write, so both wait for the program that has the database open.
    void refusedWhileTheDatabaseIsOpen()
    {
        QTemporaryDir tmp;
        makeDatabase(tmp.path(), 1);
        // A real backup is needed so that the lock is the only reason restore can be refused.
        QVERIFY(Backups::MakeBackup(tmp.path(), 10, QDateTime(QDate(2026, 3, 1), QTime(9, 0))).ok);
        const QString name = Backups::ListBackups(tmp.path()).front().name;
        DatabaseLock held;
        QCOMPARE(held.lock(tmp.path()), DatabaseLock::Outcome::Locked);
        for (const QStringList& args :
             {QStringList{"backup", tmp.path()}, QStringList{"restore", tmp.path(), name}}) {
            const Run r = cli(args);
            QCOMPARE(r.status, 1);
            QVERIFY2(r.err.contains("in use by"), r.err.constData());
        }
        // Still the single backup made above: neither the backup command nor the copy restore
        // takes beforehand got as far as the disk.
        QCOMPARE(Backups::ListBackups(tmp.path()).size(), std::size_t(1));
    }

    // Status 2 is for a command line that is wrong in itself, status 1 for a well-formed one that
    // cannot be carried out. DB is a placeholder for the temporary database, whose path is unknown
    // when the rows are built.
    void mistakes_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("backup of nothing")
            << QStringList{"backup"} << 2 << QByteArray("expected DB_DIR");
        QTest::newRow("restore without name")
            << QStringList{"restore", "DB"} << 2 << QByteArray("expected DB_DIR BACKUP_NAME");
        QTest::newRow("keep zero")
            << QStringList{"backup", "--keep", "0", "DB"} << 2 << QByteArray("--keep");
        QTest::newRow("keep word")
            << QStringList{"backup", "--keep", "all", "DB"} << 2 << QByteArray("--keep");
        QTest::newRow("unknown backup")
            << QStringList{"restore", "DB", "20990101-000000"} << 1 << QByteArray("no backup");
        QTest::newRow("no database")
            << QStringList{"backup", "/nonexistent/db"} << 1 << QByteArray("no such directory");
    }
    void mistakes()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QByteArray, message);
        QTemporaryDir tmp;
        makeDatabase(tmp.path(), 1);
        const auto before = directoryContents(tmp.path());
        // The anchors limit the replacement to arguments that are exactly DB, so a path or message
        // containing those letters is untouched.
        args.replaceInStrings(QRegularExpression("^DB$"), tmp.path());
        const Run r = cli(args);
        QCOMPARE(r.status, status);
        QVERIFY2(r.err.contains(message), r.err.constData());
        QCOMPARE(directoryContents(tmp.path()), before);
        // An empty backups folder is accepted; a backup inside it is not.
        QVERIFY(!QFileInfo::exists(Backups::BackupsDir(tmp.path())) ||
                Backups::ListBackups(tmp.path()).empty());
    }
};

// Supplies a main with no GUI application. The moc file is included below because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCliBackups)
#include "tst_clibackups.moc"
