// Every command of pithbook-cli that writes, on a real full file system, with
// the disk full from the start and filling up part way through a file: the
// error is reported, the database's files and its backups stay whole and
// readable, and no temporary file is left behind.

#include "CliRun.h"
#include "FileBytes.h"
#include "SmallFileSystem.h"
#include "storage/Backups.h"
#include "storage/DatabaseDir.h"

#include <QDirIterator>
#include <QProcess>
#include <QTest>

namespace
{

// About 600 KB of quotations, so that a file meets the end of the room in its middle.
void makeDatabase(const QString& dir)
{
    QVERIFY(writeSampleDatabase(dir, 1000, QByteArray(50, 'x')));
}

// Every file below a directory with its bytes, hidden ones included.
QMap<QString, QByteArray> treeContents(const QString& dir)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        out.insert(QDir(dir).relativeFilePath(path), readFile(path));
    }
    return out;
}

} // namespace

class TestCliFullDisk : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void everySavePathKeepsTheOldFiles_data()
    {
        QTest::addColumn<QStringList>("args"); // "DB" stands for the database directory
        QTest::addColumn<qint64>("room");      // bytes left free
        QTest::addColumn<bool>("fits");        // the change needs less than that
        const QList<QPair<const char*, QStringList>> commands = {
            {"upgrade", {"upgrade", "DB"}},
            {"add", {"add", "DB", "--folder", "Folder 1", "--text", "one more"}},
            {"backup", {"backup", "DB"}},
            {"restore", {"restore", "DB", "20260301-090000"}},
        };
        for (const auto& [name, args] : commands)
            for (qint64 room : {qint64(0), qint64(16 * 1024), qint64(300 * 1024)})
                // An added quotation writes a few kilobytes, not the files.
                QTest::addRow("%s, %lld KB free", name, room / 1024)
                    << args << room << (room > 0 && QByteArray(name) == "add");
    }
    void everySavePathKeepsTheOldFiles()
    {
        QFETCH(QStringList, args);
        QFETCH(qint64, room);
        QFETCH(bool, fits);
        SmallFileSystem fs(4 << 20);
        if (!fs.isMounted())
            QSKIP("mounting a small file system needs the super-user");
        const QString dir = fs.filePath("db");
        makeDatabase(dir);
        // One backup to restore, its quotations fewer than now.
        const QString kept = Backups::BackupsDir(dir) + "/20260301-090000";
        QDir().mkpath(kept);
        for (const char* f : {"Quotes.pbd", "Authors.pbd", "Categories.pbd"})
            QVERIFY(QFile::copy(dir + "/" + f, kept + "/" + f));
        QVERIFY(cli({"add", dir, "--folder", "Folder 1", "--text", "newer"}).status == 0);
        const QByteArray exported = cli({"export", dir}).out;
        const auto before = treeContents(dir);

        QVERIFY(fs.fill(room));
        args.replaceInStrings(QRegularExpression("^DB$"), dir);
        const Run r = cli(args);
        if (fits) {
            QCOMPARE(r.status, 0);
            fs.unfill();
            QCOMPARE(cli({"check", dir}).status, 0);
            QVERIFY(cli({"export", dir}).out.contains("one more"));
            return;
        }
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains("No space left on device"), r.err.constData());
        fs.unfill();

        QCOMPARE(treeContents(dir), before);
        QCOMPARE(cli({"check", dir}).status, 0);
        QCOMPARE(cli({"export", dir}).out, exported);
    }
};

QTEST_GUILESS_MAIN(TestCliFullDisk)
#include "tst_clifulldisk.moc"
