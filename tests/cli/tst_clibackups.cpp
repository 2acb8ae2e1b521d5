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

void makeDatabase(const QString& dir, int quotes)
{
    QDir().mkpath(dir);
    Database db;
    db.buildDefaultTree();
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
        QCOMPARE(now.front().quotations, 3); // the files the restore replaced
        QCOMPARE(cli({"export", now.front().path}).out, changed);
    }

    void keepLimitsTheBackups()
    {
        QTemporaryDir tmp;
        makeDatabase(tmp.path(), 1);
        const QString backups = Backups::BackupsDir(tmp.path());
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
        QCOMPARE(Backups::ListBackups(tmp.path()).size(), std::size_t(1));
    }

    void mistakes_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("backup of nothing")
            << QStringList{"backup"} << 2 << QByteArray("one database");
        QTest::newRow("restore without name")
            << QStringList{"restore", "DB"} << 2 << QByteArray("backup name");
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
        args.replaceInStrings(QRegularExpression("^DB$"), tmp.path());
        const Run r = cli(args);
        QCOMPARE(r.status, status);
        QVERIFY2(r.err.contains(message), r.err.constData());
        QCOMPARE(directoryContents(tmp.path()), before);
        QVERIFY(!QFileInfo::exists(Backups::BackupsDir(tmp.path())) ||
                Backups::ListBackups(tmp.path()).empty());
    }
};

QTEST_GUILESS_MAIN(TestCliBackups)
#include "tst_clibackups.moc"
