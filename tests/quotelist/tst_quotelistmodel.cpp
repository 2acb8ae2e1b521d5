/*
 * Checks the quotation list from the building of its rows to the painting of its cells. Most model
 * tests fill a Database, hand it to a QuoteListModel, let BuildQuoteList or setRows make the rows,
 * and then compare the quotation numbers in row order after a sort or removal. A row holds only a
 * quotation number and an owner text; the remaining cell contents come from the record in the
 * database, which is why setDatabase comes before the rows are made. Cell texts, colours, fonts
 * and shortening are checked through free functions, without a view.
 */
#include "QuoteListFixture.h"
#include "session/Settings.h"
#include "quotelist/QuoteCellPainting.h"
#include "quotelist/QuoteListModel.h"

#include <QAbstractItemModelTester>
#include <QFontMetrics>
#include <QItemSelectionModel>
#include <QPalette>
#include <QSignalSpy>
#include <QTest>

// The data tables below have std::vector<int> columns, and QTest stores and fetches column values
// by their metatype.
Q_DECLARE_METATYPE(std::vector<int>)

namespace
{

// Lists the quotation numbers from the top row to the bottom one. Since a number stays with its
// quotation while rows move, comparing this list shows both which rows exist and their order.
std::vector<int> quoteIndexes(const QuoteListModel& model)
{
    std::vector<int> out;
    for (int r = 0; r < model.rowCount(); ++r)
        out.push_back(model.quoteIndex(r));
    return out;
}

// Reads the owner column through data(), as a view would, so the display path is tested along with
// the stored text.
QStringList ownerTexts(const QuoteListModel& model)
{
    QStringList out;
    for (int r = 0; r < model.rowCount(); ++r)
        out << model.index(r, QuoteColumn::Owner).data().toString();
    return out;
}

// headerData is asked without a role, which means the display role, so this is the visible column
// title.
QString caption(const QuoteListModel& model, int column)
{
    return model.headerData(column, Qt::Horizontal).toString();
}

} // namespace

class TestQuoteListModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void buildQuoteList_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("byAuthor");
        QTest::addColumn<std::vector<int>>("rows");
        QTest::addColumn<QStringList>("owners");
        QTest::addColumn<QString>("lastCaption");

        const QString smith = QStringLiteral("Smith, John");
        // Quotation 3 names folder 101 but is deleted. Quotation 2 names it twice and gets one
        // row, and quotation 4 is found although 101 stands in its fourth slot. The owner is empty
        // for 4 (author 999 does not exist) and for 5 (author 102 is deleted), yet both stay
        // listed.
        QTest::newRow("folder: any slot, twice listed once, tombstone never, lost authors empty")
            << 101 << false << std::vector<int>{0, 2, 4, 5, 7}
            << QStringList{smith, smith, {}, {}, smith} << "Author";
        QTest::newRow("folder: author without first name")
            << 102 << false << std::vector<int>{1, 4} << QStringList{"Austen", {}} << "Author";
        // Quotations 4 and 6 have slots holding 0, which is also the root's id. Zero in a slot
        // means empty, so asking for folder 0 must not find them.
        QTest::newRow("root id matches no empty slot")
            << 0 << false << std::vector<int>{} << QStringList{} << "Author";
        // In author mode the owner is the folder of the first slot alone. Quotation 7 has -1
        // there, and its 101 in the second slot is not used instead; quotation 8 names folder 555,
        // which the tree does not have.
        QTest::newRow("author: first folder, empty or removed first slot shows nothing")
            << 100 << true << std::vector<int>{0, 2, 7, 8}
            << QStringList{"Poetry", "Poetry", {}, {}} << "Folder";
        QTest::newRow("author: a zero first slot is empty, not the root")
            << 101 << true << std::vector<int>{1, 6} << QStringList{"Prose", {}} << "Folder";
        // An id that finds nothing still switches the mode and the caption, unlike the negative id
        // tested further down.
        QTest::newRow("unknown author")
            << 4711 << true << std::vector<int>{} << QStringList{} << "Folder";
    }

    void buildQuoteList()
    {
        QFETCH(int, id);
        QFETCH(bool, byAuthor);
        QFETCH(std::vector<int>, rows);
        QFETCH(QStringList, owners);
        QFETCH(QString, lastCaption);

        Database db;
        fillSampleDatabase(db);
        QuoteListModel model;
        // The tester listens to the model's signals from here on, so it is attached before the
        // database and the rows are set. It reports a breach of the model rules as a failure of
        // the running test.
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setDatabase(&db);
        model.BuildQuoteList(id, byAuthor);
        QCOMPARE(quoteIndexes(model), rows);
        QCOMPARE(ownerTexts(model), owners);
        QCOMPARE(caption(model, QuoteColumn::Owner), lastCaption);
        QCOMPARE(model.authorMode(), byAuthor);
    }

    void negativeIdEmptiesAndKeepsCaption()
    {
        Database db;
        fillSampleDatabase(db);
        QuoteListModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setDatabase(&db);
        model.BuildQuoteList(100, true);
        QCOMPARE(model.rowCount(), 4);
        // A negative id clears the rows and leaves everything else alone. The false passed here is
        // ignored: the list remains in author mode with the caption "Folder".
        model.BuildQuoteList(-1, false);
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(caption(model, QuoteColumn::Owner), QStringLiteral("Folder"));
        QVERIFY(model.authorMode());

        // Without a database nothing happens at all.
        QuoteListModel empty;
        empty.BuildQuoteList(101, false);
        QCOMPARE(empty.rowCount(), 0);
    }

    void rowsPointingNowhere()
    {
        Database db;
        fillSampleDatabase(db);
        QuoteListModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setDatabase(&db);
        // setRows accepts numbers that match no quotation. The sample database has nine, 0 to 8,
        // so 999 and -5 give rows that exist but are not valid and show no data.
        model.setRows({{0, "A"}, {999, "Z"}, {-5, "B"}});
        QVERIFY(model.isValidRow(0));
        QVERIFY(!model.isValidRow(1));
        QVERIFY(!model.isValidRow(2));
        QVERIFY(!model.index(1, QuoteColumn::Owner).data().isValid());
        // There are only three rows, so row 7 gives -1. For an existing row quoteIndex returns the
        // stored number unchecked, which is why the list compared below can contain 999.
        QCOMPARE(model.quoteIndex(7), -1);

        // Invalid rows compare equal to everything: an all-invalid list keeps its order.
        model.setRows({{999, "b"}, {998, "a"}, {997, "c"}});
        model.sortRows(QuoteColumn::Owner, Qt::AscendingOrder);
        QCOMPARE(quoteIndexes(model), (std::vector<int>{999, 998, 997}));
    }

    void ownerTextIsCut()
    {
        Database db;
        fillSampleDatabase(db);
        QuoteListModel model;
        model.setDatabase(&db);
        model.BuildQuoteList(101, false);
        // An owner text is limited to 80 characters whichever way it comes in, through
        // setOwnerText or with a whole row through setRows.
        model.setOwnerText(1, QString(100, QLatin1Char('x')));
        QCOMPARE(model.rowData(1).OwnerText.size(), 80);
        model.setRows({{0, QString(95, QLatin1Char('y'))}});
        QCOMPARE(model.rowData(0).OwnerText.size(), 80);
    }

    void removeRows()
    {
        Database db;
        fillSampleDatabase(db);
        // (No model tester here: it expects a row to keep its data when rows
        // above it go, and the "Num" column shows the row's position.)
        QuoteListModel model;
        model.setDatabase(&db);
        model.BuildQuoteList(101, false); // 0 2 4 5 7
        // The spy is created after the list is built, so it records only the signals of the
        // removal.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // The row numbers are unsorted, with one duplicate and one past the end. All refer to the
        // list before the removal: rows 1, 2 and 4 go, that is quotations 2, 4 and 7. Removing
        // them one by one in the given order would shift later rows and hit the wrong ones.
        model.removeRowsAt({4, 1, 2, 2, 17});
        QCOMPARE(quoteIndexes(model), (std::vector<int>{0, 5}));
        // The numbers of the rows that moved up are redrawn.
        QCOMPARE(changed.size(), 1);
        // Row 0 stays where it was. Quotation 5 moves from row 3 to row 1, so the change is
        // reported from row 1 on, starting at the "Num" column.
        QCOMPARE(changed.first().at(0).toModelIndex(), model.index(1, QuoteColumn::Num));
    }

    void nodeToFocusAfterRemoval_data()
    {
        QTest::addColumn<std::vector<int>>("selected");
        // The row names count from 1, the values from 0. The answer is the first unselected row
        // after the lowest selected one, or else the row just above that one, or -1. It is a
        // position before the removal: with 1, 2 and 3 selected it is 4, although that row ends up
        // at 1.
        QTest::addColumn<int>("expected");
        // Five rows, numbered from 0.
        QTest::newRow("rows 2 to 4 -> former row 5") << std::vector<int>{1, 2, 3} << 4;
        QTest::newRow("rows 4 and 5 -> row 3") << std::vector<int>{3, 4} << 2;
        QTest::newRow("all five -> none") << std::vector<int>{0, 1, 2, 3, 4} << -1;
        QTest::newRow("nothing selected -> none") << std::vector<int>{} << -1;
        QTest::newRow("first unselected after the first selected") << std::vector<int>{0, 2} << 1;
        QTest::newRow("selection given out of order") << std::vector<int>{3, 1, 2} << 4;
        QTest::newRow("last row alone -> the one above") << std::vector<int>{4} << 3;
    }

    void nodeToFocusAfterRemoval()
    {
        QFETCH(std::vector<int>, selected);
        QFETCH(int, expected);
        QCOMPARE(NodeToFocusAfterRemoval(selected, 5), expected);
    }

    void cellText_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("rating");
        QTest::addColumn<int>("year");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("expected");

        // The columns are given as plain numbers: 0 Num, 1 Icon, 2 Rating, 3 Date, 4 Quotation.
        // The "Num" text is the row counted from 1 and owes nothing to the record.
        QTest::newRow("row number") << 0 << 4 << 0 << 0 << QByteArray() << "5";
        // Ratings 0 and -1 both show a single space, not an empty string.
        QTest::newRow("rating 0") << 2 << 0 << 0 << 0 << QByteArray() << " ";
        QTest::newRow("unrated") << 2 << 0 << -1 << 0 << QByteArray() << " ";
        QTest::newRow("rating 9") << 2 << 0 << 9 << 0 << QByteArray() << "9 %";
        QTest::newRow("rating 100") << 2 << 0 << 100 << 0 << QByteArray() << "100 %";
        // The sign of the year picks the suffix and is not shown itself: -44 becomes "44BC". Year
        // 0 stands for no year and gives an empty text.
        QTest::newRow("44 BC") << 3 << 0 << 0 << -44 << QByteArray() << "44BC";
        QTest::newRow("1605") << 3 << 0 << 0 << 1605 << QByteArray() << "1605AD";
        QTest::newRow("no year") << 3 << 0 << 0 << 0 << QByteArray() << "";
        QTest::newRow("two lines on one")
            << 4 << 0 << 0 << 0 << QByteArray("To be,\r\nor not") << "To be, or not";
        QTest::newRow("Windows-1252 text")
            << 4 << 0 << 0 << 0 << QByteArray("Caf\xe9 \x80") << "Café €";
        QTest::newRow("icon column has no text") << 1 << 0 << 50 << 0 << QByteArray("x") << "";
    }

    void cellText()
    {
        QFETCH(int, column);
        QFETCH(int, row);
        QFETCH(int, rating);
        QFETCH(int, year);
        QFETCH(QByteArray, text);
        QFETCH(QString, expected);
        QuoteRecord q;
        q.Rating = rating;
        q.QuoteYear = year;
        q.Text = text;
        // Set in every case, so that the icon column is shown to stay without text even when the
        // record has an icon.
        q.IconIndex = 3;
        QCOMPARE(QuoteCellText(q, QuoteRowData{0, "Owner"}, row, column), expected);
    }

    void fieldColumns()
    {
        QuoteRecord q;
        q.Source.assign("Hamlet");
        q.Edition.assign("2nd");
        q.PageNumber.assign("p. 12");
        q.Publisher.assign("Penguin");
        q.City.assign("London");
        q.Language.assign("English (UK)");
        const QuoteRowData row{0, QStringLiteral("Shakespeare, William")};
        const QStringList expected{"Hamlet", "2nd", "p. 12", "Penguin", "London", "English (UK)"};
        // Takes the six columns from Source to Language as consecutive and in the order of the
        // expected list; a column inserted between them has to be added there as well.
        for (int c = QuoteColumn::Source; c <= QuoteColumn::Language; ++c)
            QCOMPARE(QuoteCellText(q, row, 0, c), expected.at(c - QuoteColumn::Source));
        QCOMPARE(QuoteCellText(q, row, 0, QuoteColumn::CopyrightDate), QString());
        q.CopyrightDate = 36526.0; // 1 January 2000
        QVERIFY(!QuoteCellText(q, row, 0, QuoteColumn::CopyrightDate).isEmpty());
        QCOMPARE(QuoteCellText(q, row, 0, QuoteColumn::Owner), row.OwnerText);
    }

    void headerCaptions()
    {
        QuoteListModel model;
        // The position in this list is the column number. The last caption is "Author" because a
        // new model starts in folder mode.
        const QStringList expected{"Num",       "Icon",          "Rtg %",    "Date",
                                   "Quotation", "Source",        "Edition",  "Page number",
                                   "Publisher", "City/Location", "Language", "Copyright Date",
                                   "Author"};
        for (int c = 0; c < QuoteColumn::Count; ++c)
            QCOMPARE(caption(model, c), expected.at(c));
        const auto alignment = [&](int c) {
            return model.headerData(c, Qt::Horizontal, Qt::TextAlignmentRole)
                .value<Qt::Alignment>();
        };
        QVERIFY(alignment(QuoteColumn::Rating) & Qt::AlignRight);
        QVERIFY(!(alignment(QuoteColumn::Date) & Qt::AlignRight));
        // The icon column has a picture in its header besides the caption checked above.
        QVERIFY(!model.headerData(QuoteColumn::Icon, Qt::Horizontal, Qt::DecorationRole)
                     .value<QIcon>()
                     .isNull());
    }

    // Descending order is not the ascending list read backwards. Quotations 1 and 2 have the equal
    // owners "A" and "a", and 1 comes before 2 in both directions.
    void sortIsStableBothWays_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<std::vector<int>>("ascending");
        QTest::addColumn<std::vector<int>>("descending");
        // Quotation i: see sortData() below.
        QTest::newRow("owner: A-Z case ignored, equal names keep order")
            << int(QuoteColumn::Owner) << std::vector<int>{1, 2, 0, 3, 4}
            << std::vector<int>{4, 0, 3, 1, 2};
        QTest::newRow("rating, unrated first")
            << int(QuoteColumn::Rating) << std::vector<int>{1, 4, 0, 2, 3}
            << std::vector<int>{3, 0, 2, 4, 1};
        QTest::newRow("year: BC, none, AD")
            << int(QuoteColumn::Date) << std::vector<int>{2, 0, 4, 1, 3}
            << std::vector<int>{3, 1, 0, 4, 2};
        // Case is ignored for the plain letters, so "apple" and "Apple" are equal and keep their
        // order. Accented letters are compared by code without folding: É (0xC9) comes before é
        // (0xE9), and both come after "Zoo".
        QTest::newRow("text: accented letters by code")
            << int(QuoteColumn::Quotation) << std::vector<int>{1, 3, 4, 2, 0}
            << std::vector<int>{0, 2, 4, 1, 3};
        QTest::newRow("source") << int(QuoteColumn::Source) << std::vector<int>{0, 2, 1, 3, 4}
                                << std::vector<int>{4, 3, 1, 0, 2};
        QTest::newRow("copyright date")
            << int(QuoteColumn::CopyrightDate) << std::vector<int>{0, 2, 4, 1, 3}
            << std::vector<int>{3, 1, 0, 2, 4};
        QTest::newRow("icon") << int(QuoteColumn::Icon) << std::vector<int>{1, 0, 2, 4, 3}
                              << std::vector<int>{3, 4, 0, 2, 1};
        // The "Num" column shows the position itself, so there is nothing to sort by and either
        // direction leaves the rows as they are.
        QTest::newRow("Num sorts nothing")
            << int(QuoteColumn::Num) << std::vector<int>{0, 1, 2, 3, 4}
            << std::vector<int>{0, 1, 2, 3, 4};
    }

    void sortIsStableBothWays()
    {
        QFETCH(int, column);
        QFETCH(std::vector<int>, ascending);
        QFETCH(std::vector<int>, descending);

        Database db;
        // An entry's position here is the quotation number used in the expected lists. Each
        // sortable column has at least one pair of equal values, which is what makes the stability
        // visible.
        const struct {
            const char* owner;
            int rating;
            int year;
            const char* text;
            const char* source;
            double copyright;
            int icon;
        } data[] = {
            {"b", 50, 0, "\xe9tude", "", 0, 1}, // é: by its code, after every letter
            {"A", -1, 1605, "apple", "x", 40000, -1},
            {"a", 50, -44, "\xc9TUDE", "", 0, 1}, // É sorts below é but above Z
            {"B", 100, 1999, "Apple", "Y", 40001, 20},
            {"c", 0, 0, "Zoo", "z", 0, 5},
        };
        std::vector<QuoteRowData> rows;
        for (const auto& d : data) {
            QuoteRecord q = quoteIn({101}, 100, d.text);
            q.Rating = d.rating;
            q.QuoteYear = d.year;
            q.Source.assign(d.source);
            q.CopyrightDate = d.copyright;
            q.IconIndex = d.icon;
            // The size before the push_back is the number the quotation is about to get, so the
            // row has to be added first.
            rows.push_back({int(db.quotes.size()), QString::fromLatin1(d.owner)});
            db.quotes.push_back(q);
        }
        QuoteListModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setDatabase(&db);

        model.setRows(rows);
        model.sortRows(column, Qt::AscendingOrder);
        QCOMPARE(quoteIndexes(model), ascending);
        // Sorted afresh from the list order, and again from the ascending order:
        // both give the same, as equal rows keep their relative order.
        model.setRows(rows);
        model.sortRows(column, Qt::DescendingOrder);
        QCOMPARE(quoteIndexes(model), descending);
        model.setRows(rows);
        model.sortRows(column, Qt::AscendingOrder);
        model.sortRows(column, Qt::DescendingOrder);
        QCOMPARE(quoteIndexes(model), descending);
    }

    // The sort looks at the first bytes of each text apart from the rest;
    // texts alike up to there and beyond, in other cases and lengths, come
    // out as one comparison of whole texts orders them.
    void longSharedBeginningsSortAsWholeTexts()
    {
        // "the same sixteen" is exactly sixteen bytes long. Some texts end there, some go on with
        // a control character, a space or an accented letter, and two are shorter. Entries 2 and
        // 8, and likewise 3 and 6, differ only in case, so they are equal and must keep their
        // order.
        const char* texts[] = {"The same sixteen bytes b", "THE SAME SIXTEEN BYTES",
                               "the same sixteen",         "the same sixteen bytes a",
                               "the",                      "",
                               "The same sixteen bytes A", "the same sixteen\x01",
                               "the same sixteeN",         "the same sixteen bytes \xe9"};
        Database db;
        std::vector<QuoteRowData> rows;
        for (const char* text : texts) {
            // The same text serves as owner and as quotation, so both text columns can be checked
            // against one set of data.
            rows.push_back({int(db.quotes.size()), QString::fromLatin1(text)});
            db.quotes.push_back(quoteIn({101}, 100, text));
        }
        for (int column : {int(QuoteColumn::Quotation), int(QuoteColumn::Owner)})
            for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
                std::vector<int> expected(rows.size());
                std::iota(expected.begin(), expected.end(), 0);
                // The expected order comes from a stable sort with CompareQuotes on whole texts.
                // For descending order the sign test is turned round instead of reversing the
                // result, as a reversal would also swap equal rows.
                std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
                    const int c = CompareQuotes(db.quotes[std::size_t(a)], rows[std::size_t(a)],
                                                db.quotes[std::size_t(b)], rows[std::size_t(b)],
                                                column);
                    return order == Qt::AscendingOrder ? c < 0 : c > 0;
                });
                QuoteListModel model;
                model.setDatabase(&db);
                model.setRows(rows);
                model.sortRows(column, order);
                QCOMPARE(quoteIndexes(model), expected);
            }
    }

    void ownerSortsByWindowsCodes()
    {
        // Ÿ is 0x9F and ÿ is 0xFF in Windows-1252, while in Unicode Ÿ (U+0178)
        // comes after ÿ (U+00FF): the bytes decide.
        Database db;
        db.quotes.push_back(quoteIn({101}, 100));
        db.quotes.push_back(quoteIn({101}, 100));
        db.quotes.push_back(quoteIn({101}, 100));
        QuoteListModel model;
        model.setDatabase(&db);
        // The UTF-8 bytes spell ÿ for quotation 0 and Ÿ for quotation 1. As Windows-1252 codes the
        // three owners are 0xFF, 0x9F and 0x5A, so the ascending order is 2, 1, 0.
        model.setRows(
            {{0, QString::fromUtf8("\xc3\xbf")}, {1, QString::fromUtf8("\xc5\xb8")}, {2, "Z"}});
        model.sortRows(QuoteColumn::Owner, Qt::AscendingOrder);
        QCOMPARE(quoteIndexes(model), (std::vector<int>{2, 1, 0}));
        // After the sort row 1 holds Ÿ and row 2 holds ÿ. Comparing the two directly must agree
        // with the order the sort gave them.
        const QuoteRowData& a = model.rowData(1);
        const QuoteRowData& b = model.rowData(2);
        QVERIFY(CompareQuotes(db.quotes[1], a, db.quotes[0], b, QuoteColumn::Owner) < 0);
    }

    void selectionFollowsSort()
    {
        Database db;
        fillSampleDatabase(db);
        // Ratings fall as the quotation number rises, so sorting by rating in ascending order
        // turns the whole list round.
        for (int i = 0; i < int(db.quotes.size()); ++i)
            db.quotes.edit(std::size_t(i)).Rating = 100 - i;
        QuoteListModel model;
        model.setDatabase(&db);
        model.BuildQuoteList(101, false); // 0 2 4 5 7
        QItemSelectionModel selection(&model);
        selection.setCurrentIndex(model.index(1, 0),
                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // Quotation 2 goes from row 1 to row 3. The selection model follows only if the sort also
        // moves the model's persistent indexes; otherwise row 1 would stay selected and now mean
        // quotation 5.
        model.sortRows(QuoteColumn::Rating, Qt::AscendingOrder);
        QCOMPARE(quoteIndexes(model), (std::vector<int>{7, 5, 4, 2, 0}));
        QCOMPARE(model.quoteIndex(selection.currentIndex().row()), 2);
        QCOMPARE(selection.selectedRows().size(), 1);
        QCOMPARE(selection.selectedRows().first().row(), 3);
    }

    // A band is the rating divided by ten, with 100 joining the last one: 89 gives 8, while 90 and
    // 100 both give 9. Ratings of 0 or less and above 100 have no band and give -1.
    void ratingBands_data()
    {
        QTest::addColumn<int>("rating");
        QTest::addColumn<int>("band");
        QTest::newRow("0") << 0 << -1;
        QTest::newRow("unrated") << -1 << -1;
        QTest::newRow("1") << 1 << 0;
        QTest::newRow("9") << 9 << 0;
        QTest::newRow("10") << 10 << 1;
        QTest::newRow("89") << 89 << 8;
        QTest::newRow("90") << 90 << 9;
        QTest::newRow("100") << 100 << 9;
        QTest::newRow("101") << 101 << -1;
    }

    void ratingBands()
    {
        QFETCH(int, rating);
        QFETCH(int, band);
        QCOMPARE(QuoteCellPainting::RatingColourBand(rating), band);
    }

    // Selection is decided first: in a focused list it takes both palette highlight colours, in an
    // unfocused one only the background changes and rating colours are not applied. Unselected
    // cells take the rating colour in every column if that is switched on. Otherwise the
    // quotation's own colour applies, in the text column alone.
    void cellColours_data()
    {
        using namespace QuoteCellPainting;
        QTest::addColumn<int>("rating");
        QTest::addColumn<int>("textColor");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("focused");
        QTest::addColumn<bool>("ratingColours");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("background");

        const QColor windowText = QPalette().color(QPalette::WindowText);
        const QColor own(0x11, 0x22, 0x33); // TColor 0x00332211
        const int ownT = 0x00332211;
        const QColor fallback(0, 0, 0xEE); // 0x00EE0000
        const QColor band0(1, 0, 0), band1(2, 0, 0), band9(10, 0, 0);
        // Rows are counted from 0, so the first visible row has the even background.
        const QColor even = EvenRowBackground, odd = OddRowBackground;

        QTest::newRow("rating 0 takes the fallback")
            << 0 << ownT << 4 << 0 << false << true << true << fallback << even;
        QTest::newRow("unrated takes the fallback")
            << -1 << 0 << 2 << 1 << false << true << true << fallback << odd;
        QTest::newRow("9 -> band 00") << 9 << 0 << 0 << 2 << false << true << true << band0 << even;
        QTest::newRow("10 -> band 01")
            << 10 << 0 << 12 << 3 << false << false << true << band1 << odd;
        QTest::newRow("100 -> band 09, over its own colour")
            << 100 << ownT << 4 << 0 << false << false << true << band9 << even;
        // A rating without a band does not fall back to the quotation's own colour or the window
        // text, but to the separate default colour from the settings.
        QTest::newRow("101 takes the fallback")
            << 101 << 0 << 4 << 0 << false << false << true << fallback << even;
        QTest::newRow("colours off: own colour in the text column")
            << 50 << ownT << 4 << 1 << false << true << false << own << odd;
        QTest::newRow("colours off: own colour nowhere else")
            << 50 << ownT << 5 << 1 << false << true << false << windowText << odd;
        QTest::newRow("colours off, no own colour")
            << 50 << 0 << 4 << 0 << false << true << false << windowText << even;
        QTest::newRow("selected, list unfocused")
            << 50 << ownT << 4 << 0 << true << false << true << own << UnfocusedSelection;
        QTest::newRow("selected, list unfocused, other column")
            << 50 << ownT << 3 << 0 << true << false << true << windowText << UnfocusedSelection;
        QTest::newRow("selected, list focused")
            << 50 << ownT << 4 << 1 << true << true << true
            << QPalette().color(QPalette::HighlightedText) << QPalette().color(QPalette::Highlight);
        // A system colour constant is not an RGB value and has to be looked up in the palette.
        QTest::newRow("system colour as own colour")
            << 0 << clWindowText << 4 << 0 << false << true << false << windowText << even;
    }

    void cellColours()
    {
        QFETCH(int, rating);
        QFETCH(int, textColor);
        QFETCH(int, column);
        QFETCH(int, row);
        QFETCH(bool, selected);
        QFETCH(bool, focused);
        QFETCH(bool, ratingColours);
        QFETCH(QColor, text);
        QFETCH(QColor, background);

        PithbookSettings s;
        s.UseListRatingTextColor = ratingColours;
        s.ListRatingTextColorDef = 0x00EE0000;
        // The low byte of a colour value is red, so band i gets red i + 1: band 0 is QColor(1, 0,
        // 0) and band 9 is QColor(10, 0, 0). Distinct values show which band was picked.
        for (int i = 0; i < RatingColourBands; ++i)
            s.ListRatingTextColor[std::size_t(i)] = i + 1; // red 1..10
        QuoteRecord q;
        q.Rating = rating;
        q.TextColor = textColor;
        const auto c = QuoteCellPainting::CellColoursFor(
            q, row, column, selected, focused,
            QuoteCellPainting::RatingTextColours::fromSettings(s), QPalette());
        QCOMPARE(c.text, text);
        QCOMPARE(c.background, background);
    }

    void defaultRatingColourIsWindowText()
    {
        // The default of ListRatingTextColorDef is the system's window-text colour.
        const PithbookSettings s;
        // An unusual window text colour shows that the system colour is taken from the palette
        // passed in. The second check is a plain value: 0x00FF8000 has blue 0xFF, green 0x80 and
        // red 0.
        QPalette palette;
        palette.setColor(QPalette::WindowText, QColor(1, 2, 3));
        QCOMPARE(QuoteCellPainting::ToQColor(s.ListRatingTextColorDef, palette), QColor(1, 2, 3));
        QCOMPARE(QuoteCellPainting::ToQColor(0x00FF8000, palette), QColor(0, 0x80, 0xFF));
    }

    void shortening()
    {
        using QuoteCellPainting::ShortenText;
        const QFont font = QuoteCellPainting::ListFont();
        const QFontMetrics fm(font);
        const QString text = QStringLiteral("The quick brown fox jumps over the lazy dog");
        const int full = fm.horizontalAdvance(text);
        // A text exactly as wide as the space is left whole, but a shortened one must be narrower
        // than the space, dots included.
        QCOMPARE(ShortenText(text, fm, full), text);
        const QString cut = ShortenText(text, fm, full / 2);
        QVERIFY(cut.endsWith(QStringLiteral("...")));
        QVERIFY(text.startsWith(cut.chopped(3)));
        QVERIFY(fm.horizontalAdvance(cut) < full / 2);
        // One more character would not have been narrower.
        QVERIFY(fm.horizontalAdvance(text.left(cut.size() - 3 + 1) + QStringLiteral("...")) >=
                full / 2);
        // With room for the dots and one pixel more, only the dots remain. At exactly their own
        // width they no longer fit, and the result is empty.
        QCOMPARE(ShortenText(text, fm, fm.horizontalAdvance(QStringLiteral("...")) + 1),
                 QStringLiteral("..."));
        QCOMPARE(ShortenText(text, fm, fm.horizontalAdvance(QStringLiteral("..."))), QString());
        // A long quotation is shortened the same way.
        const QString longText = text.repeated(100);
        const QString longCut = ShortenText(longText, fm, full / 2);
        QCOMPARE(longCut, cut);
    }

    void fonts()
    {
        QuoteRecord q;
        q.FontSize = 14;
        q.Bold = 1;
        q.Italic = 1;
        // Size, bold and italic of the record apply to the quotation column only; other columns
        // keep the plain 8 point list font. The row height still follows the record, so a 14 point
        // quotation makes its row taller.
        const QFont text = QuoteCellPainting::CellFont(q, QuoteColumn::Quotation);
        QCOMPARE(text.pointSize(), 14);
        QVERIFY(text.bold() && text.italic() && !text.underline());
        const QFont other = QuoteCellPainting::CellFont(q, QuoteColumn::Source);
        QCOMPARE(other.pointSize(), 8);
        QVERIFY(!other.bold());
        QVERIFY(QuoteCellPainting::RowHeight(q) > QuoteCellPainting::RowHeight(QuoteRecord()));
        // For a record without font settings the row is the list font's height plus 8 pixels.
        QCOMPARE(QuoteCellPainting::RowHeight(QuoteRecord()),
                 QFontMetrics(QuoteCellPainting::ListFont()).height() + 8);
    }
};

// Creates the application object, which the fonts and palettes used above need, and runs the
// tests. The moc output is included after it because the Q_OBJECT class is defined in a source
// file.
QTEST_MAIN(TestQuoteListModel)
#include "tst_quotelistmodel.moc"
