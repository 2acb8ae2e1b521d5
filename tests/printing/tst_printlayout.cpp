/*
 * Checks how quotations become printed pages, from the text of one paragraph up to a finished PDF.
 * The small steps (variables, paragraphs, dates, page order, row lists) are compared with tables
 * of expected results. The larger tests fill a Database, turn a folder into rows with
 * PrintRowsFor, add them to a PrintDocument, and then either paginate and draw on a
 * RecordingDevice or write a file. Pagination comes before drawing, because the page count and the
 * print area are read from its result. Each test builds its own database and document, so their
 * order does not matter.
 */
#include "FileBytes.h"
#include "RecordingDevice.h"
#include "session/Settings.h"
#include "printing/layout/PdfOutput.h"
#include "printing/layout/PrintDocument.h"
#include "storage/Database.h"
#include "storage/TDateTime.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(PrintDetails)

namespace
{

// Fixed date, time and version, so that expected texts do not depend on the clock or the build.
const PageVariableValues kValues{QStringLiteral("15/03/24"), QStringLiteral("09:05:03"),
                                 QStringLiteral("9.9")};

// Folder 101 holding `n` quotations "Quotation 1" ... by one author.
void numberedQuotations(Database& db, int n, const QByteArray& extra = {})
{
    // The tree comes first because the quotations below are placed in its folder 101. They all
    // carry author id 100, the one appended next. The text in extra follows the number directly,
    // so "\r\nsecond line" turns each quotation into two lines.
    db.buildDefaultTree();
    db.authors.append(authorWith(100, "Hugo", "Victor"));
    for (int i = 1; i <= n; ++i)
        db.quotes.push_back(quoteWith("Quotation " + QByteArray::number(i) + extra, 100, 101));
}

int pdfPageCount(const QByteArray& pdf)
{
    // The lookahead keeps the page tree's "/Type /Pages" out of the count, so only single page
    // objects match. The blank between the two names is optional in a PDF, hence \s*.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    return int(QString::fromLatin1(pdf).count(page));
}

} // namespace

class TestPrintLayout : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void expandsVariables_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("expected");
        QTest::newRow("footer") << "Page: [PageNumber] of [PageCount]" << 3 << 7 << "Page: 3 of 7";
        // Zero is printed like any other number; the samples in the page setup dialog rely on
        // this.
        QTest::newRow("sample") << "Page: [PageNumber] of [PageCount]" << 0 << 0 << "Page: 0 of 0";
        QTest::newRow("any case") << "[pagenumber]/[PAGECOUNT]" << 2 << 9 << "2/9";
        QTest::newRow("twice") << "[PageNumber]-[PageNumber]" << 4 << 5 << "4-4";
        QTest::newRow("date") << "Pithbook - [CurrentDate]" << 1 << 1 << "Pithbook - 15/03/24";
        // In spite of its name this variable gives the same text as CurrentDate.
        QTest::newRow("date time has no time") << "[CurrentDateTime]" << 1 << 1 << "15/03/24";
        QTest::newRow("time") << "at [CurrentTime]" << 1 << 1 << "at 09:05:03";
        QTest::newRow("version") << "v[VersionNumber]" << 1 << 1 << "v9.9";
        // An unknown name and a bracket that is not closed after a known name both pass through
        // unchanged.
        QTest::newRow("others stay")
            << "[Title] [PageNumber [x]" << 1 << 1 << "[Title] [PageNumber [x]";
        QTest::newRow("empty") << "" << 1 << 1 << "";
    }
    void expandsVariables()
    {
        QFETCH(QString, text);
        QFETCH(int, page);
        QFETCH(int, count);
        QFETCH(QString, expected);
        QCOMPARE(ExpandPageVariables(text, page, count, kValues), expected);
    }

    void variableValuesFollowTheDateFormat()
    {
        const QDateTime now(QDate(2024, 3, 15), QTime(21, 5, 3));
        const PageVariableValues v = PageVariableValues::at(now, 9); // "dd/mm/yy"
        QCOMPARE(v.date, QStringLiteral("15/03/24"));
        QCOMPARE(v.time, QStringLiteral("21:05:03"));
        QCOMPARE(v.version, QStringLiteral(PITHBOOK_VERSION));
        // The first format is the short date alone, whatever the hour.
        QVERIFY(!PageVariableValues::at(now, 0).date.contains(QStringLiteral("21")));
    }

    void quotationParagraphs_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("rating");
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<PrintDetails>("details");
        QTest::addColumn<QStringList>("expected");
        // The flags stand in this order: author, author's dates, year, rating, source. The rows
        // below switch them on and off by position.
        const PrintDetails all{true, true, true, true, true};
        QTest::newRow("defaults") << 1850 << 80 << QByteArray("Book") << PrintDetails{}
                                  << QStringList{"Text", "Hugo, Victor"};
        QTest::newRow("everything")
            << 1850 << 80 << QByteArray("Book") << all
            << QStringList{"Text",        "Hugo, Victor", "(dates)", "Year of Quote:1850AD",
                           "Rating:80 %", "Source:Book"};
        // A negative year is printed without its sign and with BC, so -44 becomes 44BC. The rating
        // is asked for here too, but 0 counts as not rated and gives no paragraph.
        QTest::newRow("BC") << -44 << 0 << QByteArray()
                            << PrintDetails{false, false, true, true, false}
                            << QStringList{"Text", "Year of Quote:44BC"};
        // Year 0 and rating 0 drop their paragraphs, while an empty source still prints its label.
        QTest::newRow("no year, no rating, empty source")
            << 0 << 0 << QByteArray() << PrintDetails{false, false, true, true, true}
            << QStringList{"Text", "Source:"};
        QTest::newRow("nothing but the text")
            << 1 << 1 << QByteArray("x") << PrintDetails{false, false, false, false, false}
            << QStringList{"Text"};
    }
    void quotationParagraphs()
    {
        QFETCH(int, year);
        QFETCH(int, rating);
        QFETCH(QByteArray, source);
        QFETCH(PrintDetails, details);
        QFETCH(QStringList, expected);
        // The author's name and dates are passed in as ready text, so no database is needed; the
        // record supplies only the quotation's own fields.
        QuoteRecord q = quoteWith("Text");
        q.QuoteYear = year;
        q.Rating = rating;
        q.Source.assign(source);
        QCOMPARE(QuotationParagraphs(q, "Hugo, Victor", "(dates)", details), expected);
    }

    void quotationLinesStayOneParagraph()
    {
        // The text is stored as single bytes, \xE9 being é, and its line break is CR LF. Both must
        // be converted: the pair becomes one line separator, which breaks the line without
        // starting a new paragraph, so the list still has a single entry.
        const QuoteRecord q = quoteWith("L'\xE9t\xE9\r\nfin");
        const QStringList p = QuotationParagraphs(q, {}, {}, PrintDetails{false});
        QCOMPARE(p, QStringList{QString::fromUtf8("L'été") + QChar::LineSeparator + "fin"});
    }

    void authorDates()
    {
        const TDateTime birth = DateTimeValue::fromDate(QDate(1802, 2, 26));
        const TDateTime death = DateTimeValue::fromDate(QDate(1885, 5, 22));
        // A date of 0 means unknown; with both unknown there is no text at all, not even empty
        // brackets.
        QCOMPARE(AuthorDatesText(0, 0), QString());
        const QString both = AuthorDatesText(birth, death);
        // Only the bracket, the two years and the en dash between them are checked, which leaves
        // the day and month format free.
        QVERIFY2(both.startsWith('(') && both.contains("1802") && both.contains("1885") &&
                     both.contains(QChar(0x2013)),
                 qPrintable(both));
        QVERIFY(!AuthorDatesText(birth, 0).contains("1885"));
        QVERIFY(AuthorDatesText(0, death).contains("1885"));
    }

    void pageSequence_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("collate");
        QTest::addColumn<std::vector<int>>("expected");
        QTest::newRow("once") << 1 << 3 << 1 << true << std::vector<int>{1, 2, 3};
        QTest::newRow("collated") << 1 << 3 << 2 << true << std::vector<int>{1, 2, 3, 1, 2, 3};
        // Uncollated repeats each page before going on to the next, where collated repeats the
        // whole range.
        QTest::newRow("uncollated") << 2 << 3 << 2 << false << std::vector<int>{2, 2, 3, 3};
        QTest::newRow("no copies is one") << 1 << 1 << 0 << true << std::vector<int>{1};
        // A range whose start lies after its end prints nothing, rather than being turned round.
        QTest::newRow("backwards range") << 3 << 2 << 1 << true << std::vector<int>{};
    }
    void pageSequence()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, copies);
        QFETCH(bool, collate);
        QFETCH(std::vector<int>, expected);
        QCOMPARE(PageSequence(from, to, copies, collate), expected);
    }

    void rowsAsTheListHoldsThem()
    {
        Database db;
        numberedQuotations(db, 3);
        // Indexes count from 0, so the second quotation is deleted and the third loses its author.
        // The folder then lists quotations 0 and 2, and rows[1] is the one with the unknown
        // author.
        db.quotes.edit(1).Deleted = 1;
        db.quotes.edit(2).AuthorId = 555; // no such author: listed, owner empty
        std::vector<PrintRow> rows = PrintRowsFor(db, 101, false);
        QCOMPARE(rows.size(), std::size_t(2));
        QCOMPARE(rows[0].QuoteIndex, 0);
        QCOMPARE(rows[0].OwnerText, QStringLiteral("Hugo, Victor"));
        QCOMPARE(rows[1].OwnerText, QString());
        // With true the id is an author's and the owner shown is the folder. Only quotation 0 is
        // left for author 100: 1 is deleted and 2 now points to author 555.
        rows = PrintRowsFor(db, 100, true);
        QCOMPARE(rows.size(), std::size_t(1));
        QCOMPARE(rows[0].OwnerText, QStringLiteral("Folder 1"));
        QVERIFY(PrintRowsFor(db, -1, false).empty());
    }

    // Every quotation on exactly one page, in order, inside the margins;
    // header and footer on every page.
    void paginatesWithoutLosingRows_data()
    {
        QTest::addColumn<int>("margin");
        QTest::addColumn<int>("dpi");
        // The three cases vary the scale as well as the room: 60 mm at 96 dpi is about 227 units,
        // while 20 mm at 300 dpi is about 236.
        QTest::newRow("default margins, 300 dpi") << 20 << 300;
        QTest::newRow("wide margins, 96 dpi") << 60 << 96;
        QTest::newRow("no margin, 1200 dpi") << 0 << 1200;
    }
    void paginatesWithoutLosingRows()
    {
        QFETCH(int, margin);
        QFETCH(int, dpi);
        const int n = 150;
        Database db;
        // Two lines per quotation give page breaks a chance to fall inside one.
        numberedQuotations(db, n, "\r\nsecond line");
        PageSetup setup;
        setup.leftMarginMM = setup.rightMarginMM = setup.topMarginMM = setup.bottomMarginMM =
            margin;
        PrintDocument doc(setup, kValues);
        QVERIFY(doc.addQuotations(db, PrintRowsFor(db, 101, false), PrintDetails{}));
        QCOMPARE(doc.quotationCount(), n);
        RecordingDevice device(dpi);
        // Pagination measures with this device, so the same one must be drawn on afterwards for
        // the positions to agree.
        const int pages = doc.paginate(&device);
        QVERIFY2(pages > 2, qPrintable(QString::number(pages)));
        const QRectF area = doc.printArea();
        QCOMPARE(area.left(), margin * dpi / 25.4);

        QPainter painter(&device);
        for (int p = 1; p <= pages; ++p) {
            // Must be set before drawPage, since the engine stamps the current number on each text
            // as it arrives.
            device.engine().page = p;
            doc.drawPage(painter, p);
        }
        painter.end();

        QStringList body;
        // One slot more than there are pages, so that page numbers starting at 1 can be used as
        // indexes; slot 0 stays unused.
        std::vector<int> headers(std::size_t(pages + 1)), footers(std::size_t(pages + 1));
        for (const DrawnText& t : device.engine().texts) {
            // Each page holds its own lines only: a line of another page drawn
            // under the clip would still be in a PDF's text.
            QVERIFY2(!t.clipped, qPrintable(QStringLiteral("%1 on page %2 at %3 (area %4-%5)").arg(t.text).arg(t.page).arg(t.at.y()).arg(area.top()).arg(area.bottom())));
            QVERIFY(t.at.y() >= 0 && t.at.y() <= device.height());
            // Headers and footers are told from the body by how their text starts, which works
            // because no quotation or author here begins that way.
            if (t.text.startsWith("Pithbook - ")) {
                QCOMPARE(t.text, QStringLiteral("Pithbook - 15/03/24"));
                // Without a margin there is no room above the print area, so the header's height
                // on the page is not checked then. The footer below gets the same exception.
                QVERIFY(t.at.y() < area.top() || margin == 0);
                QVERIFY(qAbs(t.at.x() - area.left()) < 1);
                ++headers[std::size_t(t.page)];
            } else if (t.text.startsWith("Page: ")) {
                QCOMPARE(t.text, QStringLiteral("Page: %1 of %2").arg(t.page).arg(pages));
                QVERIFY(t.at.y() > area.bottom() || margin == 0);
                // Centred: starts right of the left edge, before the middle.
                QVERIFY(t.at.x() > area.left() && t.at.x() < area.center().x());
                ++footers[std::size_t(t.page)];
            } else {
                QVERIFY2(t.at.y() > area.top() && t.at.y() <= area.bottom() + 1,
                         qPrintable(QStringLiteral("%1 at %2").arg(t.text).arg(t.at.y())));
                QVERIFY(t.at.x() >= area.left() - 0.5);
                // Second lines and author names are checked for their place only. First lines are
                // collected in drawing order, so the comparison at the end finds a quotation that
                // is lost, doubled or out of order.
                if (t.text.startsWith("Quotation "))
                    body << t.text;
            }
        }
        for (int p = 1; p <= pages; ++p) {
            QCOMPARE(headers[std::size_t(p)], 1);
            QCOMPARE(footers[std::size_t(p)], 1);
        }
        QStringList expected;
        for (int i = 1; i <= n; ++i)
            expected << QStringLiteral("Quotation %1").arg(i);
        QCOMPARE(body, expected);
    }

    void headerAndFooterFollowTheirSettings()
    {
        Database db;
        numberedQuotations(db, 1);
        PageSetup setup;
        // Alignment 2 is right; the footer is switched off to show that the two are set
        // independently.
        setup.header.alignment = 2;
        setup.footer.showOnPage = false;
        PrintDocument doc(setup, kValues);
        doc.addQuotations(db, PrintRowsFor(db, 101, false), PrintDetails{});
        RecordingDevice device;
        QCOMPARE(doc.paginate(&device), 1);
        QPainter painter(&device);
        doc.drawPage(painter, 1);
        painter.end();
        int headers = 0;
        for (const DrawnText& t : device.engine().texts) {
            QVERIFY(!t.text.startsWith("Page:"));
            if (t.text.startsWith("Pithbook")) {
                ++headers;
                // Right-aligned: ends at the print area's right edge.
                QVERIFY(t.at.x() > doc.printArea().center().x());
            }
        }
        QCOMPARE(headers, 1);
    }

    void emptyListGivesOnePage()
    {
        Database db;
        numberedQuotations(db, 0);
        PrintDocument doc(PageSetup{}, kValues);
        // Adding no rows counts as success, and pagination still yields a page to show or print.
        QVERIFY(doc.addQuotations(db, {}, PrintDetails{}));
        RecordingDevice device;
        QCOMPARE(doc.paginate(&device), 1);
    }

    void invalidRowsAreSkippedAndProgressCanStop()
    {
        Database db;
        numberedQuotations(db, 500);
        std::vector<PrintRow> rows = PrintRowsFor(db, 101, false);
        // Neither index exists among the 500 quotations. Such rows are left out of the document
        // but still count in the total reported to the callback, which is therefore 502.
        rows.push_back({9999, {}});
        rows.push_back({-1, {}});
        PrintDocument doc(PageSetup{}, kValues);
        int calls = 0;
        QVERIFY(doc.addQuotations(db, rows, PrintDetails{}, [&](int, int total) {
            ++calls;
            // Returning false stops the work, so a wrong total would make addQuotations fail.
            return total == 502;
        }));
        QCOMPARE(doc.quotationCount(), 500);
        QVERIFY(calls >= 2);
        PrintDocument stopped(PageSetup{}, kValues);
        // The callback refuses once 200 rows are done. What was added up to then stays in the
        // document, and the false result tells the caller that it is incomplete.
        QVERIFY(!stopped.addQuotations(db, rows, PrintDetails{},
                                       [](int done, int) { return done < 200; }));
        QCOMPARE(stopped.quotationCount(), 200);
    }

    void writesPdfWithEveryPage()
    {
        QTemporaryDir tmp;
        Database db;
        numberedQuotations(db, 200);
        PrintDocument doc(PageSetup{}, kValues);
        doc.addQuotations(db, PrintRowsFor(db, 101, false), PrintDetails{});
        const QString path = tmp.filePath("out.pdf");
        QString error;
        // The document has not been paginated yet; writing the PDF does that, which is why the
        // page count is read only afterwards.
        QVERIFY2(WritePdf(doc, path, QPageLayout(), &error), qPrintable(error));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray pdf = file.readAll();
        QVERIFY(pdf.startsWith("%PDF-"));
        QVERIFY(doc.pageCount() > 1);
        QCOMPARE(pdfPageCount(pdf), doc.pageCount());
        // A temporary file beside the target must be gone once writing has succeeded.
        QVERIFY(!QFile::exists(tmp.filePath("out.pdf.tmp")));
    }

    void failedPdfLeavesNothing()
    {
        QTemporaryDir tmp;
        Database db;
        numberedQuotations(db, 2);
        PrintDocument doc(PageSetup{}, kValues);
        doc.addQuotations(db, PrintRowsFor(db, 101, false), PrintDetails{});
        QString error;
        // The folder "missing" does not exist, so the file cannot be created. The listing below
        // also shows that neither the folder nor a temporary file was left behind.
        QVERIFY(!WritePdf(doc, tmp.filePath("missing/out.pdf"), QPageLayout(), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFile::exists(tmp.filePath("missing/out.pdf")));
        QCOMPARE(QDir(tmp.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), 0);
    }

    void pageSetupRoundTripsThroughSettings()
    {
        PithbookSettings s;
        // Settings that were never written to must give the same values as a default PageSetup.
        const PageSetup defaults = PageSetup::fromSettings(s);
        QCOMPARE(defaults, PageSetup{});
        PageSetup changed;
        changed.leftMarginMM = 7;
        changed.footer.text = "x";
        changed.body.bold = true;
        // These colour numbers hold red in the lowest byte and blue in the highest, so 0x0000FF is
        // red and 0xFF0000 is blue.
        changed.header.font.color = 0x0000FF;
        changed.toSettings(s);
        QCOMPARE(s.LeftMarginMM, 7);
        QCOMPARE(s.body_FontBold, true);
        QCOMPARE(PageSetup::fromSettings(s), changed);
        QCOMPARE(ColorFromTColor(0x0000FF), QColor(Qt::red));
        QCOMPARE(TColorFromColor(QColor(Qt::blue)), 0xFF0000);
        // clWindowText names a system colour instead of holding one, and has to be turned into a
        // real colour.
        QCOMPARE(ColorFromTColor(clWindowText), QColor(Qt::black));
        // Margins are held between 0 and 600 mm.
        QCOMPARE(ClampMargin(700), 600);
        QCOMPARE(ClampMargin(-3), 0);
    }
};

QTEST_MAIN(TestPrintLayout)
#include "tst_printlayout.moc"
