// pithbook-cli import of clippings, fortune files and the JSON export;
// export as a fortune file; duplicates.

#include "CliRun.h"
#include "FileBytes.h"
#include "storage/DatabaseDir.h"
#include "storage/StoredText.h"
#include "storage/TDateTime.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace
{

// Gives local time, at midnight unless hours are passed, so it serves both for plain dates such as
// a birthday and for stamps to the second.
QDateTime at(int y, int m, int d, int h = 0, int min = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s));
}

// Every field of every record set, folders nested three deep, texts with
// characters outside the code page and a line of "%".
void makeFullDatabase(const QString& dir)
{
    QDir().mkpath(dir);
    Database db;
    db.buildDefaultTree();
    // Names go in here as single bytes of the code page: \xE8 is "è" in windows-1252. The path
    // built is Folder 1/Poèmes/Deep, since 101 is the id of Folder 1, while Philosophy hangs
    // directly below the top node.
    const std::int32_t poems = db.AddFolderNode(db.FindFolderNode(101), "Po\xE8mes");
    const std::int32_t deep = db.AddFolderNode(db.FindFolderNode(poems), "Deep");
    const std::int32_t top = db.AddFolderNode(db.folders.firstNode(), "Philosophy");
    FolderRecord& look = db.folders.edit(db.FindFolderNode(deep));
    look.FlagMarker = 7;
    look.IconIndex = 12;
    look.TextColor = 0x00FF00;
    look.QuoteCount = 1;
    db.FindFolderNode(poems)->setExpanded(false);
    // The author's counter is set by hand to 2, matching the two quotations given to id 100
    // further down.
    AuthorRecord a = authorWith(100, "Hugo", "Victor");
    a.BirthDate = DateTimeValue::fromQDateTime(at(1802, 2, 26));
    a.DeathDate = DateTimeValue::fromQDateTime(at(1885, 5, 22));
    a.Email.assignText(QStringLiteral("victor@example.org"));
    a.HomePage.assignText(QStringLiteral("https://example.org/hugo"));
    a.Description.assignText(QStringLiteral("Po\u00E8te \u2014 \u0141"));
    a.QuoteCount = 2;
    db.authors.append(a);
    db.authors.append(authorWith(150, "Seneca"));
    // "Ł" is U+0141, which is 321 in decimal, so the text holds both the character and a typed
    // "&#321;". Characters outside the code page are stored as such references, and the two must
    // still come out different: the fortune test expects the first as UTF-8 and the second as the
    // six characters typed.
    QuoteRecord q = quoteWith(StoredText::encode(QStringLiteral("Line one\r\n%\r\n\u0141\u00F3d\u017A \U0001F600 &#321;")), 100, deep);
    // The quotation lies in two folders at once. An export narrowed to Philosophy must therefore
    // find it through its second slot, not just the first.
    q.FolderIds = {deep, top, -1, 0, -1, -1, -1, -1, -1, -1};
    q.Source.assignText(QStringLiteral("Les Mis\u00E9rables"));
    q.DateAdded = DateTimeValue::fromQDateTime(at(2021, 3, 4, 5, 6, 7));
    // A negative year checks that the sign survives the trip out and back.
    q.QuoteYear = -44;
    q.IconIndex = 3;
    q.Rating = 85;
    q.Favorite = 1;
    q.FontName.assignText(QStringLiteral("DejaVu Serif"));
    q.TextColor = 0x0000FF;
    q.FontSize = 14;
    q.Bold = q.Underline = q.StrikeOut = q.Italic = 1;
    q.Edition.assignText(QStringLiteral("2nd"));
    q.PageNumber.assignText(QStringLiteral("xii"));
    q.Publisher.assignText(QStringLiteral("Lacroix"));
    q.City.assignText(QStringLiteral("Bruxelles"));
    q.Language.assignText(QStringLiteral("French"));
    q.CopyrightDate = DateTimeValue::fromQDateTime(at(1862, 1, 1));
    db.quotes.push_back(q);
    db.quotes.push_back(quoteWith("Second, plain", 100, 101));
    db.quotes.push_back(quoteWith("Deleted", 150, 101));
    // Index 2 is the third quotation pushed. It leaves three live ones, in the order first,
    // "Second, plain", "Third", and the tests count on that 3.
    db.quotes.edit(2).Deleted = 1;
    db.quotes.push_back(quoteWith("Third", 150, top));
    // QVERIFY returns from the function it stands in when it fails, which is why this helper is
    // void and reports the failure itself instead of handing back a result.
    QVERIFY(WriteDatabaseFiles(dir, db).ok());
}

// Two entries, each closed by a line of "=" and each starting with its own byte order mark, so the
// mark has to be stripped from the second title as well as at the start of the file. The first is
// a highlight and is imported; the second is a note and is counted as skipped.
const QByteArray kClippings =
    "\xEF\xBB\xBFMeditations (Marcus Aurelius)\r\n"
    "- Your Highlight on page 3 | Location 40-42 | Added on Sunday, 14 May 2017 10:34:12\r\n\r\n"
    "Waste no more time arguing what a good man should be. Be one.\r\n==========\r\n"
    "\xEF\xBB\xBFMeditations (Marcus Aurelius)\r\n"
    "- Your Note on page 3 | Location 42 | Added on Sunday, 14 May 2017 10:35:00\r\n\r\n"
    "a note\r\n==========\r\n";

} // namespace

// Runs the command line program on databases in temporary directories and judges it by exit
// status, output and the files left behind. Input databases come either from "init" or from the
// storage classes directly, where a test needs deleted records or exact ids. Status 2 stands for
// arguments that are refused, 1 for input that cannot be read and also for a duplicate search that
// finds nothing.
class TestCliFormats : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Exports a full database, imports the result into a new one and exports that again. Comparing
    // the two exports as text covers whatever the format carries, so a new field in the export is
    // checked here without a line of its own.
    void jsonExportComesBackWhole()
    {
        QTemporaryDir tmp;
        const QString from = tmp.filePath("from"), to = tmp.filePath("to");
        makeFullDatabase(from);
        const Run exported = cli({"export", from});
        QCOMPARE(exported.status, 0);
        QVERIFY(writeFile(tmp.filePath("export.json"), exported.out));
        // The target needs "init" first, as import adds to an existing database.
        QCOMPARE(cli({"init", to}).status, 0);
        const Run imported = cli({"import", to, tmp.filePath("export.json")});
        QCOMPARE(imported.status, 0);
        QVERIFY(imported.out.contains("3 quotation(s) imported"));
        const Run again = cli({"export", to});
        QCOMPARE(again.status, 0);
        QCOMPARE(QString::fromUtf8(again.out), QString::fromUtf8(exported.out));

        // Into a database that holds others: the same quotations, authors
        // and folder paths, under other ids where those are taken.
        const Run twice = cli({"import", to, tmp.filePath("export.json"), "--format", "json"});
        QCOMPARE(twice.status, 0);
        const QJsonObject o = QJsonDocument::fromJson(twice.out).object();
        // Import does not drop duplicates unless told to, so the same three come in again, while
        // their folders and authors are found by path and name and none are made.
        QCOMPARE(o.value("imported").toInt(), 3);
        QCOMPARE(o.value("foldersMade").toInt(), 0);
        QCOMPARE(o.value("authorsMade").toInt(), 0);
        const QJsonArray quotes = QJsonDocument::fromJson(cli({"export", to}).out).object().value("quotes").toArray();
        QCOMPARE(quotes.size(), 6);
        // Positions 0 to 2 hold the first import and 3 to 5 the second, so 3 is the second copy of
        // 0 and must match it in every exported field.
        QCOMPARE(quotes[3].toObject(), quotes[0].toObject());
    }

    // Both files end in .txt, so the kind can be told just from what is inside. The steps share
    // one database, and the count of quotations at the end depends on all of them.
    void importToldByContentAndForced()
    {
        QTemporaryDir tmp;
        const QString db = tmp.filePath("db");
        QCOMPARE(cli({"init", db}).status, 0);
        QVERIFY(writeFile(tmp.filePath("My Clippings.txt"), kClippings));
        // Two cookies divided by a line of "%"; the "-- " line names the author of the first, and
        // the second has none.
        QVERIFY(writeFile(tmp.filePath("wisdom.txt"), "One\n-- Oscar Wilde\n%\nTwo\n%\n"));

        Run r = cli({"import", db, tmp.filePath("My Clippings.txt"), "--format", "json"});
        QCOMPARE(r.status, 0);
        QJsonObject o = QJsonDocument::fromJson(r.out).object();
        QCOMPARE(o.value("format").toString(), QStringLiteral("clippings"));
        QCOMPARE(o.value("imported").toInt(), 1);
        QCOMPARE(o.value("notesSkipped").toInt(), 1);
        r = cli({"import", db, tmp.filePath("wisdom.txt"), "--folder", "Folder 1"});
        QCOMPARE(r.status, 0);
        QVERIFY(r.out.contains("Read as fortune"));
        // The same file forced to another kind reads otherwise.
        r = cli({"import", db, tmp.filePath("wisdom.txt"), "--from", "csv"});
        // Read as CSV the file needs a target folder, which is not given. The run is refused and
        // adds nothing to the count checked below.
        QCOMPARE(r.status, 2);
        QVERIFY(r.err.contains("--folder"));
        r = cli({"import", db, tmp.filePath("wisdom.txt"), "--from", "clippings", "--format", "json"});
        QCOMPARE(r.status, 0);
        QCOMPARE(QJsonDocument::fromJson(r.out).object().value("format").toString(), QStringLiteral("clippings"));

        Database read;
        ReadDatabaseFiles(db, read);
        QCOMPARE(read.liveQuoteCount(), 4); // a clipping, two cookies, the file as one clipping
        const QuoteRecord& clip = read.quotes[0];
        QCOMPARE(clip.Source.text(), QStringLiteral("Meditations"));
        // No --folder was given for the clippings, so the importer filed the highlight itself, in
        // a folder named after the book below one called Clippings.
        const FolderNode* book = read.FindFolderNode(clip.FolderIds[0]);
        QCOMPARE(book->data().Name.text(), QStringLiteral("Meditations"));
        QCOMPARE(book->parent()->data().Name.text(), QStringLiteral("Clippings"));
        QCOMPARE(DateTimeValue::toQDateTime(clip.DateAdded), at(2017, 5, 14, 10, 34, 12));
        // Index 0 is the clipping, so index 1 is the first cookie, put into Folder 1 as asked.
        QCOMPARE(read.quotes[1].FolderIds[0], 101);
        // FindAuthorById gives a position in the author list, not the record, hence the lookup
        // around it. "Oscar Wilde" was split into first name and surname, and the display name
        // turns them round.
        QCOMPARE(read.authors[read.FindAuthorById(read.quotes[1].AuthorId)].displayName(), QStringLiteral("Wilde, Oscar"));
    }

    // Each row gives the file's bytes, the options added to the command and the exit status
    // expected: 1 where the content is damaged, 2 where the options do not suit.
    void badInputChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<int>("status");
        // Cut off inside the quotes array, so neither the array nor the object is closed.
        QTest::newRow("damaged JSON") << QByteArray("{\"folders\":[],\"authors\":[],\"quotes\":[") << QStringList() << 1;
        QTest::newRow("JSON with a folder") << QByteArray("{}") << QStringList{"--folder", "Folder 1"} << 2;
        // A folder that does not exist is refused, not created.
        QTest::newRow("unknown folder") << QByteArray("a\n%\nb\n") << QStringList{"--folder", "Nowhere"} << 2;
        QTest::newRow("the top folder") << QByteArray("a\n%\nb\n") << QStringList{"--folder", "Pithbook"} << 2;
        QTest::newRow("CSV without a map") << QByteArray("Quote\nx\n") << QStringList{"--folder", "Folder 1"} << 2;
        QTest::newRow("unknown kind") << QByteArray("x") << QStringList{"--from", "xml"} << 2;
        QTest::newRow("kinds at odds") << QByteArray("x") << QStringList{"--from", "json", "--format", "csv"} << 2;
    }
    void badInputChangesNothing()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, extra);
        QFETCH(int, status);
        QTemporaryDir tmp;
        const QString db = tmp.filePath("db");
        QCOMPARE(cli({"init", db}).status, 0);
        // Taken after "init" and before the import, so the comparison at the end is byte for byte
        // against the untouched files.
        const QByteArray quotesBefore = readFile(DatabaseFilePath(db, DbFile::Quotes));
        const QByteArray foldersBefore = readFile(DatabaseFilePath(db, DbFile::Folders));
        QVERIFY(writeFile(tmp.filePath("in"), file));
        const Run r = cli(QStringList{"import", db, tmp.filePath("in")} + extra);
        QCOMPARE(r.status, status);
        QVERIFY(r.err.startsWith("pithbook-cli"));
        QCOMPARE(readFile(DatabaseFilePath(db, DbFile::Quotes)), quotesBefore);
        QCOMPARE(readFile(DatabaseFilePath(db, DbFile::Folders)), foldersBefore);
    }

    // Checks the export against the real fortune tools, then against the program's own import.
    // Without both tools the test is skipped, not failed.
    void fortuneFileThatStrfileAndFortuneRead()
    {
        const QString strfile = QStandardPaths::findExecutable("strfile");
        // Given a list of directories, findExecutable looks there and not in PATH, which often
        // lacks /usr/games for ordinary users.
        const QString fortune = QStandardPaths::findExecutable("fortune", {"/usr/games", "/usr/bin"});
        if (strfile.isEmpty() || fortune.isEmpty())
            QSKIP("strfile and fortune (package fortune-mod) are not installed");
        QTemporaryDir tmp;
        const QString db = tmp.filePath("db");
        makeFullDatabase(db);
        const Run r = cli({"export", "--format", "fortune", db});
        QCOMPARE(r.status, 0);
        const QString file = tmp.filePath("quotes");
        QVERIFY(writeFile(file, r.out));
        QProcess p;
        // fortune reads a cookie file through an index of the same name with ".dat" added, so
        // strfile must have finished before fortune starts. The same QProcess is used for both,
        // which also needs the first run to be over.
        p.start(strfile, {"-s", file, file + ".dat"});
        QVERIFY(p.waitForFinished());
        QCOMPARE(p.exitCode(), 0);
        // fortune -m prints every matching cookie, each ending in "%": with
        // an empty pattern, the whole file as it was written.
        p.start(fortune, {"-m", "", file});
        QVERIFY(p.waitForFinished());
        const QByteArray all = p.readAllStandardOutput();
        QCOMPARE(QString::fromUtf8(all), QString::fromUtf8(r.out));
        // One separator for each live quotation. The line of "%" inside the first text is written
        // as "%%", so it is not counted.
        QCOMPARE(all.count("\n%\n"), 3);
        // Shows the conversions at once: CRLF becomes LF, "%" alone on a line is doubled, and text
        // is UTF-8. The literal is broken before "d" because d is a hex digit and would otherwise
        // be taken into the \xB3 escape.
        QVERIFY(all.contains("Line one\n%%\n\xC5\x81\xC3\xB3" "d\xC5\xBA \xF0\x9F\x98\x80 &#321;\n-- Victor Hugo, Les Mis\xC3\xA9rables\n%\n"));

        // And back in: the same texts, authors and sources.
        const QString to = tmp.filePath("to");
        QCOMPARE(cli({"init", to}).status, 0);
        QCOMPARE(cli({"import", to, file}).status, 0);
        QCOMPARE(cli({"export", "--format", "fortune", to}).out, r.out);
        // One folder only.
        const Run one = cli({"export", "--format", "fortune", "--folder", "Philosophy", db});
        QCOMPARE(one.status, 0);
        // The first quotation, by its second folder, and "Third".
        QCOMPARE(one.out.count("\n%\n"), 2);
    }

    // The pair differs in case and punctuation and lies in different folders, yet must form one
    // group; the unique and the deleted quotation stay out.
    void duplicateGroups()
    {
        QTemporaryDir tmp;
        const QString db = tmp.filePath("db");
        QDir().mkpath(db);
        Database d;
        d.buildDefaultTree();
        const std::int32_t poems = d.AddFolderNode(d.FindFolderNode(101), "Poems");
        d.authors.append(authorWith(100, "Hugo", "Victor"));
        d.quotes.push_back(quoteWith("Unique words here", 100, 101));
        d.quotes.push_back(quoteWith("To be, or not to be!", 100, 101));
        d.quotes.push_back(quoteWith("gone", 100, 101));
        d.quotes.edit(2).Deleted = 1;
        d.quotes.push_back(quoteWith("TO BE OR NOT TO BE", 100, poems));
        QVERIFY(WriteDatabaseFiles(db, d).ok());
        Run r = cli({"duplicates", db});
        QCOMPARE(r.status, 0);
        // Tab-separated: number, folder path without the top folder, author, text. The second
        // match was pushed at index 3 but is numbered 2, because the deleted record before it
        // takes no number.
        QCOMPARE(r.out, QByteArray("1\tFolder 1\tHugo, Victor\tTo be, or not to be!\n"
                                   "2\tFolder 1/Poems\tHugo, Victor\tTO BE OR NOT TO BE\n"));
        r = cli({"duplicates", db, "--format", "json", "--similarity", "90"});
        QCOMPARE(r.status, 0);
        const QJsonArray groups = QJsonDocument::fromJson(r.out).object().value("groups").toArray();
        QCOMPARE(groups.size(), 1);
        QCOMPARE(groups[0].toArray()[1].toObject().value("id").toInt(), 2);
        QCOMPARE(groups[0].toArray()[1].toObject().value("folders").toString(), QStringLiteral("Folder 1/Poems"));
        // 40 is outside the values --similarity accepts, so it is refused as a wrong argument.
        QCOMPARE(cli({"duplicates", db, "--similarity", "40"}).status, 2);
        const QString none = tmp.filePath("none");
        QCOMPARE(cli({"init", none}).status, 0);
        r = cli({"duplicates", none});
        // Finding no duplicates gives status 1 and no output, so a script can tell it from a match
        // by the status alone.
        QCOMPARE(r.status, 1);
        QVERIFY(r.out.isEmpty());
    }

    // More quotations than one run of the folding threads: each text twice,
    // 6,000 places apart, so that every pair crosses the runs the reader
    // hands to the two threads in turn. Every pair is found, in order.
    void duplicatesAcrossTheFoldingThreads()
    {
        QTemporaryDir tmp;
        const QString db = tmp.filePath("db");
        QDir().mkpath(db);
        Database d;
        d.buildDefaultTree();
        d.authors.append(authorWith(100, "Hugo", "Victor"));
        // Quotations 7 and 6007, for example, both read "Saying number 7". Texts such as "Saying
        // number 1" and "Saying number 10" are close but must not be grouped.
        for (int i = 0; i < 12000; ++i)
            d.quotes.push_back(quoteWith("Saying number " + QByteArray::number(i % 6000), 100, 101));
        QVERIFY(WriteDatabaseFiles(db, d).ok());
        const Run r = cli({"duplicates", db, "--format", "json"});
        QCOMPARE(r.status, 0);
        const QJsonArray groups = QJsonDocument::fromJson(r.out).object().value("groups").toArray();
        QCOMPARE(groups.size(), 6000);
        for (int g = 0; g < groups.size(); ++g) {
            const QJsonArray members = groups[g].toArray();
            QCOMPARE(members.size(), 2);
            // Group g must hold exactly g and g + 6000, so this fails on a missed pair as well as
            // on groups or members out of order.
            QCOMPARE(members[0].toObject().value("id").toInt(), g);
            QCOMPARE(members[1].toObject().value("id").toInt(), g + 6000);
        }
    }
};

QTEST_GUILESS_MAIN(TestCliFormats)
#include "tst_cliformats.moc"
