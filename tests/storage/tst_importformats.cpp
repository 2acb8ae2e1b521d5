// E-reader clippings, fortune files and the JSON export read into a database.

#include "FileBytes.h"
#include "storage/ClippingsImport.h"
#include "storage/FortuneFiles.h"
#include "storage/IncomingQuotes.h"
#include "storage/JsonImport.h"
#include "storage/StoredText.h"
#include "storage/TDateTime.h"

#include <QTest>

namespace
{

const QByteArray kSep = "==========";

// One entry of a clippings file, lines joined by `eol`.
QByteArray entry(const QByteArray& title, const QByteArray& meta, const QByteArray& text,
                 const QByteArray& eol = "\n")
{
    // The doubled eol makes the empty line between metadata and text. With an empty text, as in
    // the bookmark row, two empty lines come before the separator.
    return title + eol + meta + eol + eol + text + eol + kSep + eol;
}

// The two samples differ in what the date parser has to tell apart: day before month with a
// 24-hour clock here, month before day with a PM time in the next one.
const QByteArray kUkHighlight = "- Your Highlight on page 3 | Location 40-42 | Added on Sunday, "
                                "14 May 2017 10:34:12";
const QByteArray kUsHighlight = "- Your Highlight on Location 98-100 | Added on Monday, March 26, "
                                "2018 8:59:49 PM";

QDateTime dateAdded(const QuoteRecord& q)
{
    return DateTimeValue::toQDateTime(q.DateAdded);
}

const AuthorRecord& authorOf(const Database& db, const QuoteRecord& q)
{
    // The author has to be a live one in the list: FindAuthorById answers -1 for an unknown id,
    // which is no valid index.
    return db.authors[db.FindAuthorById(q.AuthorId)];
}

} // namespace

// Feeds bytes built in memory to the three importers, each into its own new database, and reads
// the quotations, authors and folders back from there. Every importer returns an ImportReport,
// whose counters have to agree with what the database then holds. The helpers that tell file kinds
// apart and parse dates and names are also called directly, since their edge cases are easier to
// see without a database.
class TestImportFormats : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void clippingEntries_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("imported");
        QTest::addColumn<int>("notes");
        QTest::addColumn<int>("bookmarks");
        QTest::addColumn<int>("skipped");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("firstName");
        QTest::addColumn<QDateTime>("added");

        const QDateTime uk(QDate(2017, 5, 14), QTime(10, 34, 12));
        // 8:59:49 PM in the sample is hour 20.
        const QDateTime us(QDate(2018, 3, 26), QTime(20, 59, 49));
        QTest::newRow("highlight, Title (First Surname)")
            << entry("Meditations (Marcus Aurelius)", kUkHighlight, "Waste no more time.") << 1 << 0
            << 0 << 0 << "Meditations" << "Aurelius" << "Marcus" << uk;
        // The comma inside the brackets puts the surname first, while the one in the title must
        // not be taken for it. The byte-order mark must not end up in the title, nor the CR of the
        // line ends in any field.
        QTest::newRow("Title (Surname, First), a comma in the title, CR LF, byte-order mark")
            << "\xEF\xBB\xBF" +
                   entry("Thinking, Fast and Slow (Kahneman, Daniel)", kUsHighlight, "Nothing.", "\r\n")
            << 1 << 0 << 0 << 0 << "Thinking, Fast and Slow" << "Kahneman" << "Daniel" << us;
        // The mark can stand before each title, not just at the start of the file; left in place,
        // it would become part of the book's name. Only the last pair of brackets names the
        // author, so "(Illustrated)" stays in the title.
        QTest::newRow("a byte-order mark before every title, brackets in the title")
            << entry("\xEF\xBB\xBFSapiens (Illustrated) (Yuval Noah Harari)", kUkHighlight, "One.") +
                   entry("\xEF\xBB\xBFSapiens (Illustrated) (Yuval Noah Harari)", kUkHighlight, "Two.")
            << 2 << 0 << 0 << 0 << "Sapiens (Illustrated)" << "Harari" << "Yuval Noah" << uk;
        // Three entries give one quotation. The note and the bookmark have counters of their own
        // and do not count as duplicates.
        QTest::newRow("a note and a bookmark are no quotations")
            << entry("Walden (Thoreau, Henry David)", "- Your Note on page 5 | Added on Sunday, 14 May 2017 10:34:12", "my thought") +
                   entry("Walden (Thoreau, Henry David)", "- Your Bookmark on page 9 | Added on Sunday, 14 May 2017 10:34:12", "") +
                   entry("Walden (Thoreau, Henry David)", kUkHighlight, "Simplify, simplify.")
            << 1 << 1 << 1 << 0 << "Walden" << "Thoreau" << "Henry David" << uk;
        // The locations and dates differ, but title, author and text are equal, and that makes the
        // second entry a duplicate. The date of the first one stays.
        QTest::newRow("the same highlight twice")
            << entry("Walden (Thoreau)", kUkHighlight, "Simplify.") +
                   entry("Walden (Thoreau)", kUsHighlight, "Simplify.")
            << 1 << 0 << 0 << 1 << "Walden" << "Thoreau" << "" << uk;
        // Without brackets the whole line is the title and the author becomes "Unknown". The end
        // of the data closes the last entry as a separator would. An invalid QDateTime in the last
        // column means that the import time is expected.
        QTest::newRow("no author, a date in another language, no closing line")
            << QByteArray("Notes from a pamphlet\n- Votre surlignement | Ajout\xC3\xA9 le mercredi 3 ao\xC3\xBBt 2016\n\nA line\nand another")
            << 1 << 0 << 0 << 0 << "Notes from a pamphlet" << "Unknown" << "" << QDateTime();
    }
    void clippingEntries()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, imported);
        QFETCH(int, notes);
        QFETCH(int, bookmarks);
        QFETCH(int, skipped);
        Database db;
        db.buildDefaultTree();
        ClippingsOptions options;
        const QDateTime now(QDate(2024, 1, 2), QTime(3, 4, 5));
        // A fixed import time makes the fallback date predictable; the real clock would differ
        // from run to run.
        options.now = DateTimeValue::fromQDateTime(now);
        const ImportReport r = ImportClippings(db, file, options);
        QCOMPARE(r.outcome, ImportReport::Outcome::Imported);
        QCOMPARE(r.imported, imported);
        QCOMPARE(r.notesSkipped, notes);
        QCOMPARE(r.bookmarksSkipped, bookmarks);
        QCOMPARE(r.duplicatesSkipped, skipped);
        QCOMPARE(int(db.quotes.size()), imported);
        QFETCH(QString, source);
        QFETCH(QString, surname);
        QFETCH(QString, firstName);
        QFETCH(QDateTime, added);
        // Looking at the first quotation is enough: in the row that imports two, they share title,
        // author and date and differ in their text.
        const QuoteRecord& q = db.quotes[0];
        QCOMPARE(q.Source.text(), source);
        QCOMPARE(authorOf(db, q).Surname.text(), surname);
        QCOMPARE(authorOf(db, q).FirstName.text(), firstName);
        QCOMPARE(dateAdded(q), added.isValid() ? added : now);
        // Each imported quotation with an unreadable date is counted here, and its DateAdded is
        // options.now.
        QCOMPARE(r.datesTakenAsNow, added.isValid() ? 0 : imported);
        // Filed under Clippings, in a folder named after the book.
        const FolderNode* folder = db.FindFolderNode(q.FolderIds[0]);
        QVERIFY(folder);
        QCOMPARE(folder->data().Name.text(), q.Source.text());
        // With no targetFolderId set, the path is Clippings, then the book title. The next test
        // sets one.
        QCOMPARE(folder->parent()->data().Name.text(), QStringLiteral("Clippings"));
        // Neither the empty line before the text nor the line end before the separator may become
        // part of the quotation.
        QVERIFY(!q.Text.contains("\r\n\r\n") && !q.Text.endsWith('\n'));
    }

    void clippingsKeepEveryCharacterAndAreNotImportedTwice()
    {
        Database db;
        db.buildDefaultTree();
        // Several of the Polish letters and the emoji do not exist in Windows-1252, so the text
        // survives only if StoredText can carry characters beyond that code page.
        const QString text = QStringLiteral("Za\u017C\u00F3\u0142\u0107 g\u0119\u015Bl\u0105 \u2014 caf\u00E9 \U0001F600\nsecond line");
        const QByteArray file = entry("Pan Tadeusz (Mickiewicz, Adam)", kUkHighlight, text.toUtf8());
        ClippingsOptions options;
        options.targetFolderId = 101;
        QCOMPARE(ImportClippings(db, file, options).imported, 1);
        // The file has a plain LF between the two lines, but stored text uses CR LF, so the
        // expected value is converted first.
        QCOMPARE(StoredText::decode(db.quotes[0].Text), QString(text).replace(u'\n', QLatin1String("\r\n")));
        QCOMPARE(db.quotes[0].FolderIds[0], 101);
        QVERIFY(!db.FindFolderNode(102)); // no folder made when one is given
        // The database already holds this text from the first run, so the duplicate check has to
        // look beyond the file at hand.
        const ImportReport again = ImportClippings(db, file, options);
        QCOMPARE(again.imported, 0);
        QCOMPARE(again.duplicatesSkipped, 1);
        // A skipped duplicate must not raise the author's count.
        QCOMPARE(authorOf(db, db.quotes[0]).QuoteCount, 1);
    }

    void clippingDates_data()
    {
        QTest::addColumn<QString>("meta");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("UK") << QString::fromLatin1(kUkHighlight) << QDateTime(QDate(2017, 5, 14), QTime(10, 34, 12));
        QTest::newRow("US, PM") << QString::fromLatin1(kUsHighlight) << QDateTime(QDate(2018, 3, 26), QTime(20, 59, 49));
        // In 12-hour time 12 AM is hour 0, so 12:15 AM becomes 00:15. The row also covers a
        // shortened month name.
        QTest::newRow("12 AM is midnight") << "- Your Highlight | Added on Friday, Jan 5, 2018 12:15 AM"
                                           << QDateTime(QDate(2018, 1, 5), QTime(0, 15));
        // A date without a time is still a date and counts as midnight.
        QTest::newRow("no time") << "- Highlight Loc. 5 | Added on Tuesday, 3 October 2006"
                                 << QDateTime(QDate(2006, 10, 3), QTime(0, 0));
        // A day the month does not have makes the whole date unreadable; it is not carried over
        // into March.
        QTest::newRow("31 February") << "- Your Highlight | Added on 31 February 2018 10:00" << QDateTime();
        QTest::newRow("no year") << "- Your Highlight | Added on Sunday, 14 May" << QDateTime();
    }
    void clippingDates()
    {
        QFETCH(QString, meta);
        QFETCH(QDateTime, expected);
        const TDateTime value = ParseClippingDate(meta);
        // 0 is the parser's answer for "no date". It is turned into the invalid QDateTime that the
        // rows use for that case before the two are compared.
        QCOMPARE(value == 0 ? QDateTime() : DateTimeValue::toQDateTime(value), expected);
    }

    void fortuneCookiesComeBackAsTheyWent()
    {
        // Lines of "%" alone inside a text, and a text's own last line
        // beginning "-- ", survive a write and a read.
        const QString tricky = QStringLiteral("Line one\n%\nafter\n%%\n-- not the author");
        // Written as it is, the "%" line would end the cookie early and the last line would pass
        // for the attribution. cookie() therefore has to mark both, and parse() has to undo it
        // without touching the "%%" line that was in the text from the start.
        QByteArray file = FortuneFiles::cookie(tricky, u"Mark Twain", u"Notebook");
        file += FortuneFiles::cookie(u"Plain", u"", u"");
        QVERIFY(!file.contains("\n%\nafter")); // no line of "%" alone inside the cookie
        const std::vector<FortuneFiles::Cookie> cookies = FortuneFiles::parse(QString::fromUtf8(file));
        QCOMPARE(cookies.size(), std::size_t(2));
        QCOMPARE(cookies[0].text, tricky);
        QCOMPARE(cookies[0].author, QStringLiteral("Mark Twain"));
        QCOMPARE(cookies[0].source, QStringLiteral("Notebook"));
        QCOMPARE(cookies[1].text, QStringLiteral("Plain"));
        // The cookie was written with an empty author, which comes back as "Unknown".
        QCOMPARE(cookies[1].author, QStringLiteral("Unknown"));
    }

    void fortuneFilesAsPeopleWriteThem()
    {
        Database db;
        db.buildDefaultTree();
        // Mixes what such files contain: CR LF and LF line ends, tabs before the attribution, an
        // empty cookie between two "%" lines, and a long dash in UTF-8 in place of "--". The last
        // cookie repeats the first with other line ends and no tabs.
        const QByteArray file = "A first cookie\r\nover two lines\r\n\t\t-- Oscar Wilde\r\n%\r\n"
                                "Second, with no author\r\n%\r\n%\r\n"
                                "Third\n\xE2\x80\x94 Twain, Mark\n%\n"
                                "A first cookie\nover two lines\n-- Oscar Wilde\n";
        FortuneFiles::Options options;
        options.folderName = QStringLiteral("wisdom");
        const ImportReport r = FortuneFiles::importFile(db, file, options);
        QCOMPARE(r.imported, 3);
        // The empty cookie is not counted at all. Of the four with text, the last equals the first
        // once line ends and attribution are evened out, which leaves three imported.
        QCOMPARE(r.duplicatesSkipped, 1);
        QCOMPARE(StoredText::decode(db.quotes[0].Text), QStringLiteral("A first cookie\r\nover two lines"));
        QCOMPARE(authorOf(db, db.quotes[0]).displayName(), QStringLiteral("Wilde, Oscar"));
        QCOMPARE(authorOf(db, db.quotes[1]).displayName(), QStringLiteral("Unknown"));
        // "— Twain, Mark": the name before the comma, the rest its source.
        QCOMPARE(authorOf(db, db.quotes[2]).displayName(), QStringLiteral("Twain"));
        QCOMPARE(db.quotes[2].Source.text(), QStringLiteral("Mark"));
        const FolderNode* folder = db.FindFolderNode(db.quotes[0].FolderIds[0]);
        QCOMPARE(folder->data().Name.text(), QStringLiteral("wisdom"));
        QCOMPARE(folder->parent(), db.folders.firstNode());
        // Counts the three quotations that were filed, not the four that were read.
        QCOMPARE(folder->data().QuoteCount, 3);
    }

    void kindsOfFileAreToldByTheirContent_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<int>("kind");
        // The mark and the white space before the brace are skipped. The JSON breaks off, so the
        // kind has to be told from the start alone, without parsing a whole document.
        QTest::newRow("export") << QByteArray("\xEF\xBB\xBF\n {\"NextFolderId\":101") << int(ImportFormat::JsonExport);
        QTest::newRow("clippings") << entry("\xEF\xBB\xBFT (A)", kUkHighlight, "x", "\r\n") << int(ImportFormat::Clippings);
        QTest::newRow("fortune") << QByteArray("one\n%\ntwo\n") << int(ImportFormat::Fortune);
        QTest::newRow("fortune, CR LF") << QByteArray("one\r\n%\r\ntwo\r\n") << int(ImportFormat::Fortune);
        // A percent sign inside a field is no fortune separator; it has to stand alone on its
        // line.
        QTest::newRow("CSV") << QByteArray("Quote,Author\n\"50%\",X\n") << int(ImportFormat::Csv);
        // The separator line alone does not make a clippings file either.
        QTest::newRow("CSV with a line of =") << QByteArray("Quote\n==========\n") << int(ImportFormat::Csv);
    }
    void kindsOfFileAreToldByTheirContent()
    {
        QFETCH(QByteArray, head);
        QFETCH(int, kind);
        QCOMPARE(int(DetectImportFormat(head)), kind);
    }

    void personNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("firstName");
        // Without a comma the last word is the surname and everything before it the first name.
        QTest::newRow("natural order") << "Yuval Noah Harari" << "Harari" << "Yuval Noah";
        // With a comma the order is turned round, and the spaces around both parts are dropped.
        QTest::newRow("surname first") << " Kahneman ,  Daniel " << "Kahneman" << "Daniel";
        // A single name goes into the surname, so that the author can be found and sorted by it.
        QTest::newRow("one name") << "Plato" << "Plato" << "";
        QTest::newRow("none") << "  " << "" << "";
    }
    void personNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, surname);
        QFETCH(QString, firstName);
        QString s, f;
        SplitPersonName(name, s, f);
        QCOMPARE(s, surname);
        QCOMPARE(f, firstName);
    }

    void jsonExportIntoADatabaseThatHoldsOthers()
    {
        // The target already has folder 102 and author 100: the file's keep
        // their names and paths, not their ids.
        Database db;
        db.buildDefaultTree();
        db.AddFolderNode(db.FindFolderNode(101), "Taken");
        // Id 100 is Seneca here but Wilde in the file, and the file's Seneca has 101. Taking over
        // ids unchanged would give each the other's quotations.
        db.authors.append(authorWith(100, "Seneca"));
        db.quotes.push_back(quoteWith("old", 100, 102));
        const QByteArray file = R"({"NextFolderId":102,"folders":[{"Name":"Top","FolderId":0,"children":[
            {"Name":"folder 1","FolderId":101,"IconIndex":7,"children":[
              {"Name":"Poems","FolderId":102,"FlagMarker":3,"QuoteCount":1,"Expanded":false,"children":[]}]}]}],
          "authors":[{"AuthorId":100,"Surname":"Wilde","FirstName":"Oscar","Email":"o@x.org","BirthDate":"1854-10-16T00:00:00"},
                     {"AuthorId":101,"Surname":"Seneca","FirstName":""}],
          "quotes":[{"AuthorId":100,"FolderIds":[102,101,-1,0,-1,-1,-1,-1,-1,77],"Text":"Line\nnext \u0141\u00f3d\u017a",
                     "Rating":80,"Favorite":true,"Italic":true,"QuoteYear":-44,"Source":"Essays","DateAdded":"2020-02-03T04:05:06"},
                    {"AuthorId":101,"FolderIds":[101],"Text":"by Seneca"},
                    {"AuthorId":555,"FolderIds":[101],"Text":"by nobody known"}]})";
        const ImportReport r = ImportJsonExport(db, file);
        QCOMPARE(r.outcome, ImportReport::Outcome::Imported);
        QCOMPARE(r.imported, 3);
        QCOMPARE(db.quotes.size(), std::size_t(4));
        // Index 0 is the quotation that was there before; imported ones are appended from 1 on, in
        // file order.
        const QuoteRecord& q = db.quotes[1];
        const FolderNode* poems = db.FindFolderNode(q.FolderIds[0]);
        QVERIFY(poems && q.FolderIds[0] != 102);
        QCOMPARE(poems->data().Name.text(), QStringLiteral("Poems"));
        QCOMPARE(poems->parent()->data().FolderId, 101); // found by path, whatever its case
        QCOMPARE(poems->data().FlagMarker, 3);
        QVERIFY(!poems->isExpanded());
        // The folder already in the database takes over the icon given in the file.
        QCOMPARE(db.FindFolderNode(101)->data().IconIndex, 7);
        QCOMPARE(q.FolderIds[1], 101);
        QCOMPARE(q.FolderIds[2], -1);
        // 0 is the root folder and keeps its id, just as -1 stays an empty slot.
        QCOMPARE(q.FolderIds[3], 0);
        QCOMPARE(q.FolderIds[9], 0); // a folder the file does not have
        QCOMPARE(StoredText::decode(q.Text), QStringLiteral("Line\r\nnext \u0141\u00f3d\u017a"));
        QCOMPARE(q.Rating, 80);
        // The record holds numbers, so a JSON true is stored as 1.
        QCOMPARE(q.Favorite, 1);
        QCOMPARE(q.Italic, 1);
        QCOMPARE(q.QuoteYear, -44);
        QCOMPARE(q.Source.text(), QStringLiteral("Essays"));
        QCOMPARE(dateAdded(q), QDateTime(QDate(2020, 2, 3), QTime(4, 5, 6)));
        const AuthorRecord& wilde = authorOf(db, q);
        QCOMPARE(wilde.Surname.text(), QStringLiteral("Wilde"));
        // Wilde had to get a new id because 100 was taken.
        QVERIFY(wilde.AuthorId != 100);
        QCOMPARE(wilde.Email.text(), QStringLiteral("o@x.org"));
        QCOMPARE(DateTimeValue::toQDateTime(wilde.BirthDate).date(), QDate(1854, 10, 16));
        QCOMPARE(db.quotes[2].AuthorId, 100); // Seneca was there already
        // The import adds to the stored count and does not recount: "old" names Seneca too but was
        // pushed straight into the list, so the result is 1, not 2.
        QCOMPARE(db.authors[db.FindAuthorById(100)].QuoteCount, 1);
        // A quotation whose author cannot be resolved is kept and given to "Unknown".
        QCOMPARE(authorOf(db, db.quotes[3]).Surname.text(), QStringLiteral("Unknown"));
        // AddFolderNode raises this counter before using it, so the counter may not lie below an
        // id the import handed out.
        QVERIFY(db.NextFolderId >= poems->data().FolderId);
    }

    void damagedJsonChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("cut short") << QByteArray(R"({"folders":[],"authors":[],"quotes":[{"Text":"a"})");
        // Valid JSON, but without the folders and authors that an export has.
        QTest::newRow("not an export") << QByteArray(R"({"quotes":[{"Text":"a"}]})");
        QTest::newRow("an array") << QByteArray("[1,2]");
    }
    void damagedJsonChangesNothing()
    {
        QFETCH(QByteArray, file);
        Database db;
        db.buildDefaultTree();
        const ImportReport r = ImportJsonExport(db, file);
        QCOMPARE(r.outcome, ImportReport::Outcome::Failed);
        QVERIFY(!r.error.isEmpty());
        QVERIFY(db.quotes.empty());
        // The root and the one folder of the default tree. All checks on the file must therefore
        // come before the first change to the database.
        QCOMPARE(db.folders.nodeCount(), 2);
    }
};

QTEST_GUILESS_MAIN(TestImportFormats)
#include "tst_importformats.moc"
