#include "FileBytes.h"
#include "SmallFileSystem.h"
#include "storage/Backups.h"
#include "storage/DatabaseDir.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace
{

void fillSample(Database& db, int quotes)
{
    db.buildDefaultTree();
    db.authors.append(authorWith(100, "Seneca"));
    for (int i = 0; i < quotes; ++i)
        db.quotes.push_back(quoteWith("text " + QByteArray::number(i)));
}

void writeSample(const QString& dir, int quotes)
{
    QDir().mkpath(dir);
    Database db;
    fillSample(db, quotes);
    QVERIFY(WriteDatabaseFiles(dir, db).ok());
}

QDateTime at(int minute, int second = 0)
{
    return QDateTime(QDate(2026, 3, 1), QTime(9, minute, second));
}

QStringList names(const std::vector<Backups::BackupInfo>& list)
{
    QStringList out;
    for (const auto& b : list)
        out << b.name;
    return out;
}

// The bytes of the three database files of a directory, by canonical name.
QMap<QString, QByteArray> databaseFiles(const QString& dir)
{
    QMap<QString, QByteArray> out;
    for (DbFile f : {DbFile::Folders, DbFile::Quotes, DbFile::Authors})
        out.insert(CanonicalFileName(f), readFile(DatabaseFilePath(dir, f)));
    return out;
}

} // namespace

class TestBackups : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { SetWriteFailureAfterForTesting(-1); }

    // Backups are listed newest first with their time and live quotations;
    // only the newest `keep` stay; the database's size does not count them.
    void makeListAndKeepTheNewest()
    {
        QTemporaryDir tmp;
        writeSample(tmp.path(), 3);
        const qint64 size = ScanDirectory(tmp.path()).totalSize;
        for (int i = 0; i < 12; ++i) {
            const Backups::Result r = Backups::MakeBackup(tmp.path(), 10, at(i));
            QVERIFY2(r.ok, qPrintable(r.error));
            QCOMPARE(r.name, at(i).toString("yyyyMMdd-HHmmss"));
        }
        const auto list = Backups::ListBackups(tmp.path());
        QCOMPARE(list.size(), std::size_t(10));
        QCOMPARE(list.front().name, QStringLiteral("20260301-091100"));
        QCOMPARE(list.back().name, QStringLiteral("20260301-090200"));
        QCOMPARE(list.front().time, at(11));
        QCOMPARE(list.front().quotations, 3);
        QCOMPARE(databaseFiles(list.back().path), databaseFiles(tmp.path()));
        QCOMPARE(ScanDirectory(tmp.path()).totalSize, size);

        // Two in one second get a number; a setting below 1 still keeps one.
        QVERIFY(Backups::MakeBackup(tmp.path(), 10, at(11)).ok);
        QCOMPARE(Backups::ListBackups(tmp.path()).front().name,
                 QStringLiteral("20260301-091100-2"));
        QVERIFY(Backups::MakeBackup(tmp.path(), 0, at(30)).ok);
        QCOMPARE(names(Backups::ListBackups(tmp.path())), QStringList{"20260301-093000"});
    }

    // The room backups may take: the newest that fit stay, an older one that
    // would fit after one that did not goes too, a spared backup counts but
    // stays, and the newest stays whatever its size.
    void roomLimitKeepsTheNewestThatFit_data()
    {
        QTest::addColumn<int>("count");
        // The room: the sizes of these backups together (newest first: three
        // small ones, a big one, two small ones); none for no limit.
        QTest::addColumn<QList<int>>("roomOf");
        QTest::addColumn<int>("kept");
        QTest::newRow("no limit") << 10 << QList<int>{} << 6;
        QTest::newRow("room for three") << 10 << QList<int>{0, 1, 2} << 3;
        QTest::newRow("room for five small ones, not for the big one")
            << 10 << QList<int>{0, 1, 2, 4, 5} << 3;
        QTest::newRow("room for the big one too") << 10 << QList<int>{0, 1, 2, 3} << 4;
        QTest::newRow("count decides first") << 2 << QList<int>{0, 1, 2, 3, 4, 5} << 2;
        QTest::newRow("room for less than one: the newest stays") << 10 << QList<int>{-1} << 1;
    }

    void roomLimitKeepsTheNewestThatFit()
    {
        QFETCH(int, count);
        QFETCH(QList<int>, roomOf);
        QFETCH(int, kept);
        QTemporaryDir tmp;
        for (int i = 0; i < 6; ++i) {
            writeSample(tmp.path(), i == 2 ? 4000 : 100);
            QVERIFY(Backups::MakeBackup(tmp.path(), 99, at(i)).ok);
        }
        const auto all = Backups::ListBackups(tmp.path());
        QCOMPARE(all.size(), std::size_t(6));
        QVERIFY(all[3].bytes > 4 * all[0].bytes);
        qint64 room = 0;
        for (int i : roomOf)
            room += i < 0 ? 1 : all[std::size_t(i)].bytes;
        Backups::PruneBackups(tmp.path(), {count, room});
        QStringList expected = names(all).mid(0, kept);
        QCOMPARE(names(Backups::ListBackups(tmp.path())), expected);

        // A spared backup (the one just restored) stays and takes its room first.
        if (kept == 3 && roomOf.size() == 3) {
            writeSample(tmp.path(), 100);
            QVERIFY(Backups::MakeBackup(tmp.path(), 99, at(9)).ok);
            Backups::PruneBackups(tmp.path(), {10, room}, {all[2].name});
            QCOMPARE(names(Backups::ListBackups(tmp.path())),
                     (QStringList{"20260301-090900", all[0].name, all[2].name}));
        }
    }

    // A database listing and the databases' sizes never see the backups.
    void listingsIgnoreBackups()
    {
        QTemporaryDir tmp;
        writeSample(tmp.filePath("Poems"), 2);
        const auto before = ListDatabases(tmp.path());
        QVERIFY(Backups::MakeBackup(tmp.filePath("Poems"), 10, at(0)).ok);
        const auto after = ListDatabases(tmp.path());
        QCOMPARE(after.size(), std::size_t(1));
        QCOMPARE(after[0].name, QStringLiteral("Poems"));
        QCOMPARE(after[0].scan.totalSize, before[0].scan.totalSize);
        QCOMPARE(after[0].scan.entries, before[0].scan.entries);
    }

    void nothingToBackUpInAnEmptyDirectory()
    {
        QTemporaryDir tmp;
        const Backups::Result r = Backups::MakeBackup(tmp.path(), 10, at(0));
        QVERIFY(r.ok);
        QVERIFY(r.name.isEmpty());
        QVERIFY(!QFileInfo::exists(Backups::BackupsDir(tmp.path())));
    }

    // A missing file is kept as one with no records, which reads the same;
    // an unreadable one is kept byte for byte.
    void oddFilesAreKeptAsTheyRead()
    {
        QTemporaryDir tmp;
        writeSample(tmp.path(), 2);
        QFile::remove(tmp.filePath("Categories.pbd"));
        writeFile(tmp.filePath("Authors.pbd"), "Ovix - Pithbook v9.0 - Authors and more");
        const Backups::Result r = Backups::MakeBackup(tmp.path(), 10, at(0));
        QVERIFY(r.ok);
        const QString copy = Backups::ListBackups(tmp.path()).front().path;
        QCOMPARE(readFile(copy + "/Authors.pbd"),
                 QByteArray("Ovix - Pithbook v9.0 - Authors and more"));
        Database restored;
        const DatabaseLoadReport report = ReadDatabaseFiles(copy, restored);
        QVERIFY(report.defaultTree);
        QCOMPARE(restored.quotes.size(), std::size_t(2));
    }

    // The open database's records, unsaved changes included; a file left
    // alone is copied from the disk as it is.
    void backupOfTheRecordsInMemory()
    {
        QTemporaryDir tmp;
        writeSample(tmp.path(), 1);
        const QByteArray foreign = "Ovix - Pithbook v9.0 - Categories of tomorrow";
        writeFile(tmp.filePath("Categories.pbd"), foreign);
        Database db;
        fillSample(db, 4);
        DbFileSet leave;
        leave.insert(DbFile::Folders);
        const Backups::Result r = Backups::MakeBackupOf(tmp.path(), db, leave, 10, at(0));
        QVERIFY2(r.ok, qPrintable(r.error));
        const auto list = Backups::ListBackups(tmp.path());
        QCOMPARE(list.front().quotations, 4);
        QCOMPARE(readFile(list.front().path + "/Categories.pbd"), foreign);
        QCOMPARE(readFile(list.front().path + "/Quotes.pbd"), SerializeQuotes(db.quotes));
    }

    // Restoring keeps the current files as a backup first, never prunes the
    // backup restored (even the oldest), and gives back its bytes.
    void restorePutsTheBackupBack()
    {
        QTemporaryDir tmp;
        writeSample(tmp.path(), 2);
        const auto original = databaseFiles(tmp.path());
        QVERIFY(Backups::MakeBackup(tmp.path(), 3, at(0)).ok);
        writeSample(tmp.path(), 5);
        QVERIFY(Backups::MakeBackup(tmp.path(), 3, at(1)).ok);
        QVERIFY(Backups::MakeBackup(tmp.path(), 3, at(2)).ok);
        const auto changed = databaseFiles(tmp.path());

        const Backups::Result r = Backups::Restore(tmp.path(), "20260301-090000", 3, at(3));
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.name, QStringLiteral("20260301-090300"));
        QCOMPARE(databaseFiles(tmp.path()), original);
        QCOMPARE(databaseFiles(Backups::BackupsDir(tmp.path()) + "/" + r.name), changed);
        QCOMPARE(names(Backups::ListBackups(tmp.path())),
                 (QStringList{"20260301-090300", "20260301-090200", "20260301-090000"}));
        QCOMPARE(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
    }

    void restoreRefuses_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("remove");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown") << "20990101-000000"
                                 << ""
                                 << "no backup";
        QTest::newRow("not a backup name") << "../.."
                                           << ""
                                           << "no backup";
        QTest::newRow("incomplete") << "20260301-090000"
                                    << "Quotes.pbd"
                                    << "lacks Quotes.pbd";
    }
    void restoreRefuses()
    {
        QFETCH(QString, name);
        QFETCH(QString, remove);
        QFETCH(QString, message);
        QTemporaryDir tmp;
        writeSample(tmp.path(), 2);
        QVERIFY(Backups::MakeBackup(tmp.path(), 10, at(0)).ok);
        if (!remove.isEmpty())
            QVERIFY(QFile::remove(Backups::BackupsDir(tmp.path()) + "/" + name + "/" + remove));
        writeSample(tmp.path(), 3);
        const auto before = databaseFiles(tmp.path());
        const Backups::Result r = Backups::Restore(tmp.path(), name, 10, at(5));
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains(message), qPrintable(r.error));
        QCOMPARE(databaseFiles(tmp.path()), before);
        QCOMPARE(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
    }

    // What a crash leaves of a backup being made is never listed and goes
    // at the next backup.
    void leftoversOfACrashAreCleared()
    {
        QTemporaryDir tmp;
        writeSample(tmp.path(), 1);
        const QString left = Backups::BackupsDir(tmp.path()) + "/.incomplete-abc123";
        QDir().mkpath(left);
        writeFile(left + "/Quotes.pbd", "half");
        QVERIFY(Backups::ListBackups(tmp.path()).empty());
        QVERIFY(Backups::MakeBackup(tmp.path(), 10, at(0)).ok);
        QVERIFY(!QFileInfo::exists(left));
        QCOMPARE(Backups::ListBackups(tmp.path()).size(), std::size_t(1));
    }

    // On a full disk a backup or a restore fails whole: no half backup, the
    // database's files unchanged, no temporary file left.
    void fullDiskLeavesEverythingWhole()
    {
        SmallFileSystem fs(2 << 20);
        if (!fs.isMounted())
            QSKIP("mounting a small file system needs the super-user");
        const QString dir = fs.filePath("db");
        writeSample(dir, 200);
        QVERIFY(Backups::MakeBackup(dir, 10, at(0)).ok);
        writeSample(dir, 300);
        const auto files = directoryContents(dir);
        const auto kept = directoryContents(Backups::BackupsDir(dir) + "/20260301-090000");
        for (qint64 leave : {qint64(0), qint64(64 * 1024)}) {
            QVERIFY(fs.fill(leave));
            Backups::Result r = Backups::MakeBackup(dir, 10, at(1));
            QVERIFY(!r.ok);
            QVERIFY2(r.error.contains("No space left on device"), qPrintable(r.error));
            r = Backups::Restore(dir, "20260301-090000", 10, at(2));
            QVERIFY(!r.ok);
            r = Backups::RestoreFiles(dir, "20260301-090000");
            QVERIFY(!r.ok);
            QCOMPARE(directoryContents(dir), files);
            QCOMPARE(QDir(Backups::BackupsDir(dir))
                         .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     QStringList{"20260301-090000"});
            QCOMPARE(directoryContents(Backups::BackupsDir(dir) + "/20260301-090000"), kept);
            fs.unfill();
        }
    }
};

QTEST_GUILESS_MAIN(TestBackups)
#include "tst_backups.moc"
