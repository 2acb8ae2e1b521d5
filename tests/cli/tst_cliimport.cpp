// pithbook-cli import and the CSV export.

#include "CliRun.h"
#include "FileBytes.h"
#include "SmallFileSystem.h"
#include "storage/DatabaseDir.h"
#include "storage/DatabaseLock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace
{

// Default tree plus Poems under Folder 1; Hugo, Victor with one quotation.
void makeSample(const QString& dir)
{
    QDir().mkpath(dir);
    Database db;
    db.buildDefaultTree();
    // This gets id 103, which the import test relies on. The name is stored in windows-1252, while
    // the sheet spells it in UTF-8; the import has to see both as the same folder.
    const std::int32_t poems = db.AddFolderNode(db.FindFolderNode(101), "Po\xE8mes");
    db.authors.append(authorWith(100, "Hugo", "Victor"));
    db.authors.edit(0).QuoteCount = 1;
    db.quotes.push_back(quoteWith("Old", 100, poems));
    QVERIFY(WriteDatabaseFiles(dir, db).ok());
}

// What a spreadsheet writes: a quotation over several lines, quotes inside
// quotations, accented names, UTF-8.
const char kSheet[] = "Quote,Author,Folder\r\n"
                      "\"First line,\r\nsecond line\",\"Brontë, Anne\",Poèmes\r\n"
                      "\"He said \"\"no\"\".\",Plato,Philosophy\r\n"
                      "Old,\"Hugo, Victor\",\r\n";

// Reads the files afresh after a run, so the checks see what reached the disk. The caller owns the
// result and must keep it while using references into it.
std::unique_ptr<Database> load(const QString& dir)
{
    auto db = std::make_unique<Database>();
    ReadDatabaseFiles(dir, *db);
    return db;
}

// Columns are counted from 0. A row with an empty folder cell, like the last one of the sheet,
// goes to the folder named by --folder.
QStringList importArgs(const QString& db, const QString& file)
{
    return {"import", db, file, "--folder", "Folder 1", "--map", "0=text,1=author,2=folder"};
}

} // namespace

// Imports CSV files into a small sample database through the command line program, then reads the
// database back or compares its directory with a snapshot taken before the run. Successful imports
// are checked by content and counts. Failing ones, whether from bad options, a damaged file, a
// held lock, a full disk or too little memory, must give a message and leave the directory byte
// for byte as it was.
class TestCliImport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Follows the three rows of the sheet into the database, first with duplicates skipped and
    // then without.
    void importsASpreadsheetFile()
    {
        QTemporaryDir tmp;
        const QString dir = tmp.filePath("db");
        makeSample(dir);
        QVERIFY(writeFile(tmp.filePath("sheet.csv"), kSheet));
        const Run r = cli(importArgs(dir, tmp.filePath("sheet.csv")) +
                          QStringList{"--skip-duplicates", "--format", "json"});
        QCOMPARE(r.status, 0);
        const QJsonObject report = QJsonDocument::fromJson(r.out).object();
        // "Old" by Hugo is already in the sample, so two of three rows are new. They bring two
        // authors, Brontë and Plato, and one folder, Philosophy; Poèmes is already there.
        QCOMPARE(report["imported"].toInt(), 2);
        QCOMPARE(report["duplicatesSkipped"].toInt(), 1);
        QCOMPARE(report["authorsMade"].toInt(), 2);
        QCOMPARE(report["foldersMade"].toInt(), 1);
        QCOMPARE(report["encoding"].toString(), QStringLiteral("utf-8"));
        // The lock taken for the import must be gone afterwards, or the next program to open the
        // database would find it in use.
        QVERIFY(!QFileInfo::exists(tmp.filePath("db/" + QString(DatabaseLock::FileName))));

        // The pointer is kept in a variable because db below is a reference into what it owns.
        const auto loaded = load(dir);
        const Database& db = *loaded;
        QCOMPARE(db.quotes.size(), std::size_t(3));
        const QuoteRecord& first = db.quotes[1];
        // A line break inside quotes belongs to the text and keeps its CRLF.
        QCOMPARE(first.Text, QByteArray("First line,\r\nsecond line"));
        QCOMPARE(first.FolderIds[0], 103);
        const AuthorRecord& bronte = db.authors[db.FindAuthorById(first.AuthorId)];
        // Two bytes in the sheet's UTF-8, one byte in the stored code page. The cell "Brontë,
        // Anne" is split at the comma into surname and first name.
        QCOMPARE(bronte.Surname.bytes(), QByteArray("Bront\xEB"));
        QCOMPARE(bronte.FirstName.bytes(), QByteArray("Anne"));
        // A doubled quote inside a quoted cell stands for a single one.
        QCOMPARE(db.quotes[2].Text, QByteArray("He said \"no\"."));
        QCOMPARE(db.authors[db.FindAuthorById(db.quotes[2].AuthorId)].Surname.bytes(),
                 QByteArray("Plato"));
        QCOMPARE(db.FindFolderNode(db.quotes[2].FolderIds[0])->data().Name.bytes(),
                 QByteArray("Philosophy"));
        // "Old" from the sample and the first row of the sheet: the import must bring the folder's
        // stored count up to date.
        QCOMPARE(db.FindFolderNode(103)->data().QuoteCount, 2);

        // Without the option the duplicate comes in; the text report names the count.
        const Run again = cli(importArgs(dir, tmp.filePath("sheet.csv")));
        QCOMPARE(again.status, 0);
        QVERIFY2(again.out.contains("3 quotation(s) imported"), again.out.constData());
    }

    // Each file has a heading line "h", which is not imported, and one row. The last column is the
    // text as stored, in windows-1252 bytes.
    void encodings_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QByteArray>("stored");
        // \xE9 followed by a line end is not valid UTF-8, so automatic detection falls back to
        // windows-1252.
        QTest::newRow("auto, windows-1252")
            << QByteArray("h\ncaf\xE9\n") << "auto" << QByteArray("caf\xE9");
        // \xC3\xA9 is valid UTF-8 for "é", stored as the single byte \xE9.
        QTest::newRow("auto, utf-8")
            << QByteArray("h\ncaf\xC3\xA9\n") << "auto" << QByteArray("caf\xE9");
        // The same bytes as in the row before, but now taken as two characters, "Ã" and "©", since
        // the option overrules detection.
        QTest::newRow("forced windows-1252")
            << QByteArray("h\ncaf\xC3\xA9\n") << "windows-1252" << QByteArray("caf\xC3\xA9");
        // The invalid byte becomes the replacement character U+FFFD, 65533 in decimal. The code
        // page lacks it, so it is stored as a numeric reference.
        QTest::newRow("forced utf-8")
            << QByteArray("h\ncaf\xE9\n") << "utf-8" << QByteArray("caf&#65533;");
    }
    void encodings()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, encoding);
        QFETCH(QByteArray, stored);
        QTemporaryDir tmp;
        makeSample(tmp.filePath("db"));
        QVERIFY(writeFile(tmp.filePath("f.csv"), file));
        const Run r = cli({"import", tmp.filePath("db"), tmp.filePath("f.csv"), "--folder",
                           "Folder 1", "--map", "0=text", "--encoding", encoding});
        QCOMPARE(r.status, 0);
        // New quotations go to the end, after the sample's own, so the imported one is the last.
        QCOMPARE(load(tmp.filePath("db"))->quotes.back().Text, stored);
    }

    // Status 2 marks options that are wrong or lacking, 1 a file that is missing or damaged. The
    // message column is a piece of the error text that must point to the cause.
    void refusalsChangeNothing_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("message");
        const QStringList folder{"--folder", "Folder 1"};
        const QStringList map{"--map", "0=text"};
        QTest::newRow("unknown field") << folder + QStringList{"--map", "0=quote"} << "ok.csv" << 2
                                       << QByteArray("unknown field");
        // "unused" is a known field name, so this passes the check on names and fails for having
        // no column left to import.
        QTest::newRow("nothing mapped") << folder + QStringList{"--map", "0=unused"} << "ok.csv"
                                        << 2 << QByteArray("at least one column");
        QTest::newRow("no map") << folder << "ok.csv" << 2 << QByteArray("--map");
        QTest::newRow("bad column")
            << folder + QStringList{"--map", "x=text"} << "ok.csv" << 2 << QByteArray("COL=FIELD");
        QTest::newRow("unknown folder")
            << QStringList{"--folder", "Nowhere"} + map << "ok.csv" << 2 << QByteArray("Nowhere");
        // Written in lower case, the name still finds the top folder: folder names are matched
        // without regard to case.
        QTest::newRow("root folder")
            << QStringList{"--folder", "pithbook"} + map << "ok.csv" << 2 << QByteArray("root");
        QTest::newRow("no folder") << map << "ok.csv" << 2 << QByteArray("--folder");
        // The test never writes missing.csv.
        QTest::newRow("missing file")
            << folder + map << "missing.csv" << 1 << QByteArray("no such file");
        QTest::newRow("unknown encoding") << folder + map + QStringList{"--encoding", "latin9"}
                                          << "ok.csv" << 2 << QByteArray("--encoding");
        QTest::newRow("damaged file") << folder + map << "damaged.csv" << 1 << QByteArray("line 3");
    }
    void refusalsChangeNothing()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, file);
        QFETCH(int, status);
        QFETCH(QByteArray, message);
        QTemporaryDir tmp;
        const QString dir = tmp.filePath("db");
        makeSample(dir);
        QVERIFY(writeFile(tmp.filePath("ok.csv"), "h\na\n"));
        QVERIFY(writeFile(tmp.filePath("damaged.csv"), "h\na\n\"b\nc\n"));
        // Taken after the sample is written and before the command runs, so a stray temporary or
        // lock file would show up as a difference too.
        const auto before = directoryContents(dir);
        const Run r = cli(QStringList{"import", dir, tmp.filePath(file)} + options);
        QCOMPARE(r.status, status);
        QVERIFY2(r.err.contains(message), r.err.constData());
        QCOMPARE(directoryContents(dir), before);
    }

    // While another holder has the lock, the import gives up with status 1 and says the database
    // is in use.
    void waitsForTheProgram()
    {
        QTemporaryDir tmp;
        const QString dir = tmp.filePath("db");
        makeSample(dir);
        QVERIFY(writeFile(tmp.filePath("sheet.csv"), kSheet));
        DatabaseLock held;
        QCOMPARE(held.lock(dir), DatabaseLock::Outcome::Locked);
        // Taken with the lock already held, so that anything locking leaves in the directory is
        // part of the snapshot.
        const auto before = directoryContents(dir);
        const Run r = cli(importArgs(dir, tmp.filePath("sheet.csv")));
        QCOMPARE(r.status, 1);
        QVERIFY(r.err.contains("in use by"));
        QCOMPARE(directoryContents(dir), before);
        // The temporary directory itself holds no database and is not the locked one, so this is a
        // failure of another kind.
        QCOMPARE(cli(importArgs(tmp.path(), tmp.filePath("sheet.csv"))).status, 1); // no database
    }

    // A disk that fills up half way through the three files leaves all
    // three as they were.
    void fullDiskLeavesTheDatabaseAsItWas()
    {
        SmallFileSystem fs(1 << 20);
        if (!fs.isMounted())
            QSKIP("mounting a small file system needs the super-user");
        const QString dir = fs.filePath("db");
        makeSample(dir);
        // The CSV lies outside the small file system, so it takes none of the room being measured.
        QTemporaryDir tmp;
        QByteArray big = "Text,Folder\n";
        // i % 3 spreads the rows over three new folders, so the folder file has to change along
        // with the quotations.
        for (int i = 0; i < 1000; ++i)
            big += "A quotation long enough to fill the small disk quickly " +
                   QByteArray::number(i) + ",New folder " + QByteArray::number(i % 3) + "\n";
        QVERIFY(writeFile(tmp.filePath("big.csv"), big));
        const auto before = directoryContents(dir);
        // With nothing free the first write fails. The texts alone come to about 58 KB, so 64 KB
        // lets the writing begin, but the rest of the records does not fit.
        for (qint64 leave : {qint64(0), qint64(64 * 1024)}) {
            QVERIFY(fs.fill(leave));
            const Run r = cli({"import", dir, tmp.filePath("big.csv"), "--folder", "Folder 1",
                               "--map", "0=text,1=folder"});
            QCOMPARE(r.status, 1);
            QVERIFY2(r.err.contains("No space left on device"), r.err.constData());
            // Compared while the disk is still full; room is given back after that, for the next
            // round and for the import below.
            QCOMPARE(directoryContents(dir), before);
            fs.unfill();
        }
        // The same command with room again succeeds, which shows that the failures came from the
        // disk and left nothing in the way.
        QCOMPARE(cli({"import", dir, tmp.filePath("big.csv"), "--folder", "Folder 1", "--map",
                      "0=text,1=folder"})
                     .status,
                 0);
        // The sample's one quotation and the thousand rows.
        QCOMPARE(load(dir)->quotes.size(), std::size_t(1001));
    }

    // Run with less memory than a huge field needs: told, exit 1, nothing
    // changed (it ended on an uncaught exception).
    void tooLittleMemoryIsTold()
    {
        if (QStandardPaths::findExecutable("prlimit").isEmpty())
            QSKIP("needs prlimit");
        QTemporaryDir tmp;
        const QString dir = tmp.filePath("db");
        makeSample(dir);
        // Written in blocks of 1 MiB, so the test itself never holds the 300 MiB cell in memory.
        QFile csv(tmp.filePath("huge.csv"));
        QVERIFY(csv.open(QIODevice::WriteOnly));
        csv.write("Text,Author\n\"");
        const QByteArray block(1 << 20, 'x');
        for (int i = 0; i < 300; ++i)
            csv.write(block);
        csv.write("\",\"Big, Al\"\n");
        csv.close();
        const auto before = directoryContents(dir);
        QProcess p;
        // prlimit has to start the program itself, so cli() is not used here. The limit on address
        // space is 500 MiB: the 300 MiB cell fits once, but not twice.
        p.start("prlimit", {"--as=" + QString::number(500 << 20), PITHBOOK_CLI, "import", dir,
                            csv.fileName(), "--folder", "Folder 1", "--map", "0=text,1=author"});
        QVERIFY(p.waitForFinished(60000));
        // A process ended by an uncaught exception counts as crashed and its exit code means
        // nothing, so this is checked before the code.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 1);
        QVERIFY2(p.readAllStandardError().contains("not enough memory"), "no word of it");
        QCOMPARE(directoryContents(dir), before);
    }

    // What export writes as CSV, import reads back; --folder narrows both formats.
    void exportAndImportAgain()
    {
        QTemporaryDir tmp;
        const QString from = tmp.filePath("from");
        makeSample(from);
        QVERIFY(writeFile(tmp.filePath("sheet.csv"), kSheet));
        // Duplicates are not skipped here, so "from" holds the sample's quotation and all three
        // rows, "Old" twice.
        QCOMPARE(cli(importArgs(from, tmp.filePath("sheet.csv"))).status, 0);
        Run csv = cli({"export", "--format", "csv", from});
        QCOMPARE(csv.status, 0);
        // The column numbers in the --map below follow this order; the last three columns are left
        // unmapped.
        QVERIFY(csv.out.startsWith(
            "Quotation,Author,Folder,Source,Year,Rating,Favorite,DateAdded\r\n"));
        QVERIFY(writeFile(tmp.filePath("export.csv"), csv.out));

        const QString to = tmp.filePath("to");
        makeSample(to);
        const Run r = cli({"import", to, tmp.filePath("export.csv"), "--folder", "Folder 1",
                           "--map", "0=text,1=author,2=folder,3=source,4=year"});
        QCOMPARE(r.status, 0);
        // Reads the texts through the JSON export, in the order exported, so the CSV round trip is
        // judged by another format.
        auto quotesOf = [](const QString& dir) {
            const QJsonArray quotes =
                QJsonDocument::fromJson(cli({"export", dir}).out).object()["quotes"].toArray();
            QStringList texts;
            for (const QJsonValue& q : quotes)
                texts << q["Text"].toString();
            return texts;
        };
        const QStringList original = quotesOf(from);
        QCOMPARE(original.size(), 4);
        QCOMPARE(quotesOf(to).mid(1), original); // after the sample's own quotation

        // The argument is UTF-8 and in lower case, the stored name windows-1252 with a capital,
        // and the folder must still be found.
        const Run poems = cli({"export", "--format", "csv", "--folder", "po\xC3\xA8mes", from});
        QCOMPARE(poems.status, 0);
        // The rows are the sample's "Old" and the one with two lines. The imported "Old" had an
        // empty folder cell and lies in Folder 1, so it is not among them.
        QCOMPARE(poems.out.count("\r\n"), 4); // the header, two rows, one line break inside
        const Run json = cli({"export", "--folder", "Philosophy", from});
        QCOMPARE(QJsonDocument::fromJson(json.out).object()["quotes"].toArray().size(), 1);
        QCOMPARE(cli({"export", "--folder", "Nowhere", from}).status, 2);
        QCOMPARE(cli({"export", "--format", "xml", from}).status, 2);
    }
};

QTEST_GUILESS_MAIN(TestCliImport)
#include "tst_cliimport.moc"
