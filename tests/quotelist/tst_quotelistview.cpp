/*
 * Drives the quotation list widget the way a user does and checks what comes back. Each test makes
 * its own ListFixture, which joins a database, a model and a view; records are prepared first,
 * then build() lists them, and show() follows where clicks, focus or painting are needed. Header
 * clicks, keys, menu entries and settings go in, and the results are read from the model's
 * row-to-record mapping, the view's getters, signal spies or grabbed pixels. Many expected widths
 * come from the header's size hints or the cell painter's own layout, so they follow the fonts in
 * use.
 */
#include "QuoteListFixture.h"
#include "session/Settings.h"
#include "quotelist/QuoteListView.h"

#include <QAction>
#include <QHeaderView>
#include <QImage>
#include <QMenu>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

namespace
{

// A view over `count` quotations filed in folder 101, listed in that order.
struct ListFixture {
    // The order of these members matters: they are destroyed in reverse, so the view goes before
    // the model it shows, and the model before the database whose address it was given.
    Database db;
    QuoteListModel model;
    QuoteListView view;

    // Leaves the list unbuilt and the window hidden, so that a test can still edit records before
    // it calls build() and show().
    explicit ListFixture(int count = 5)
    {
        // The texts end in the record's index, so for fewer than eleven records text order and
        // index order agree.
        for (int i = 0; i < count; ++i)
            db.quotes.push_back(
                quoteIn({101}, 100, QByteArray("Quotation ") + QByteArray::number(i)));
        model.setDatabase(&db);
        view.setModel(&model);
        view.resize(600, 300);
    }
    // Lists folder 101 again from the records as they are now; tests call it again after changing
    // fonts or adding records.
    void build() { model.BuildQuoteList(101, false); }
    bool show()
    {
        // Header clicks and pixel checks need a window that is really on screen. The result is
        // false if it is not exposed in time, so callers wrap it in QVERIFY.
        view.show();
        return QTest::qWaitForWindowExposed(&view);
    }
    // Gives the record index behind each row from the top down, so a sort shows as a permutation:
    // {4, 1, 3, 0, 2} means that record 4 is in the first row.
    std::vector<int> order() const
    {
        std::vector<int> out;
        for (int r = 0; r < model.rowCount(); ++r)
            out.push_back(model.quoteIndex(r));
        return out;
    }
    void clickHeader(int column)
    {
        // The column is the logical one, whatever its place on screen. The click goes to the
        // middle of the section because its edges are grips for resizing.
        QHeaderView* h = view.header();
        const QPoint at(h->sectionViewportPosition(column) + h->sectionSize(column) / 2,
                        h->height() / 2);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
    }
    std::vector<bool> shown() const
    {
        std::vector<bool> out;
        for (int c = 0; c < QuoteColumn::Count; ++c)
            out.push_back(view.isColumnShown(c));
        return out;
    }
};

// The text must match the entry's exactly, because callers use the result without testing it for
// null.
QAction* menuEntry(QuoteListView& view, const QString& text)
{
    for (QAction* a : view.columnMenu()->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

} // namespace

// Qt Test runs the private slots one after another. They share no fields, so a test can be added,
// moved or run alone without touching the others.
class TestQuoteListView : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void frame()
    {
        ListFixture f;
        QCOMPARE(f.view.objectName(), QStringLiteral("vdt"));
        QCOMPARE(f.view.selectionMode(), QAbstractItemView::ExtendedSelection);
        QCOMPARE(f.view.selectionBehavior(), QAbstractItemView::SelectRows);
        QVERIFY(f.view.header()->sectionsMovable());
        QVERIFY(f.show());
        QCOMPARE(f.view.header()->height(), 19);
        // Columns shown at first, with their first widths.
        QCOMPARE(f.shown(), (std::vector<bool>{true, true, true, true, true, false, false, false,
                                               false, false, false, false, true}));
        // The quotation takes the free width; every other column shows its
        // caption (and picture) whole; the author's names are not cut short.
        QHeaderView* h = f.view.header();
        // The shown widths are summed and must equal the viewport's width exactly: a smaller sum
        // would leave a gap on the right, a larger one would make the list scroll.
        int used = 0;
        for (int c = 0; c < QuoteColumn::Count; ++c) {
            if (!f.view.isColumnShown(c))
                continue;
            used += f.view.columnWidth(c);
            // The text column is left out here because it takes what the others leave over; its
            // own lower bound is checked below.
            if (c != QuoteColumn::Quotation)
                QVERIFY2(f.view.columnWidth(c) >= h->sectionSizeHint(c),
                         qPrintable(h->model()->headerData(c, Qt::Horizontal).toString()));
        }
        QCOMPARE(used, f.view.viewport()->width());
        QVERIFY(f.view.columnWidth(QuoteColumn::Quotation) > 200);
        QVERIFY(f.view.columnWidth(QuoteColumn::Owner) >= 130);
        f.view.resize(1100, 300);
        // Owner is the last column on screen, so its left edge plus its width must land on the
        // viewport's right edge.
        QCOMPARE(h->sectionViewportPosition(QuoteColumn::Owner) +
                     f.view.columnWidth(QuoteColumn::Owner),
                 f.view.viewport()->width()); // no blank space after the last column
        // Too narrow for the other columns and the text (the small view): the
        // text keeps a readable width and the list scrolls sideways; wider
        // again, the text fills the free width as before.
        f.view.resize(380, 300);
        // The QTRY checks let the event loop run, so the new widths and scroll range may arrive a
        // little after the resize.
        QTRY_VERIFY(f.view.columnWidth(QuoteColumn::Quotation) >= 160);
        QTRY_VERIFY(f.view.horizontalScrollBar()->maximum() > 0);
        f.view.resize(1100, 300);
        QTRY_COMPARE(h->sectionViewportPosition(QuoteColumn::Owner) +
                         f.view.columnWidth(QuoteColumn::Owner),
                     f.view.viewport()->width());
        // A hidden column comes back wide enough for its caption and texts.
        menuEntry(f.view, "Source of Quote")->trigger();
        QVERIFY(f.view.columnWidth(QuoteColumn::Source) >= 100);
        // Triggered a second time to hide the column again, so the checks that follow see the
        // first set of columns.
        menuEntry(f.view, "Source of Quote")->trigger();

        // The corner button sits over the header at the list's top-right corner.
        QToolButton* button = f.view.findChild<QToolButton*>(QStringLiteral("ColButton"));
        QVERIFY(button);
        QCOMPARE(button->size(), QSize(15, 16));
        QCOMPARE(button->toolTip(), QStringLiteral("Show or hide selective columns"));
        // QRect::right() is left + width - 1, hence the extra 1: in a view 1100 wide with a frame
        // of 1, the button's last pixel column is 1098.
        QCOMPARE(button->geometry().right(), f.view.width() - f.view.frameWidth() - 1);
        // The header starts below the frame and is 19 high, so a top edge above this sum means
        // that the button overlaps the header.
        QVERIFY(button->geometry().top() < f.view.frameWidth() + 19);
        QVERIFY(button->isVisible());

        // Column limits hold when a column is resized.
        f.view.header()->resizeSection(QuoteColumn::Icon, 120);
        // 120 was asked for, but this column has an upper limit: 48, or the caption's own need if
        // that is more. A size hint of 40 gives 48, a hint of 55 gives 55.
        QCOMPARE(f.view.columnWidth(QuoteColumn::Icon),
                 std::max(48, h->sectionSizeHint(QuoteColumn::Icon)));
        f.view.header()->resizeSection(QuoteColumn::Num, 10);
        // Here the same kind of value is a lower limit, so the 10 asked for is raised to it.
        QCOMPARE(f.view.columnWidth(QuoteColumn::Num),
                 std::max(35, h->sectionSizeHint(QuoteColumn::Num)));
    }

    void headerClicks()
    {
        ListFixture f;
        // Two records share the rating 10, so the orders below also show what the sort does with
        // equal values.
        const int ratings[] = {50, 10, 90, 10, 0};
        for (int i = 0; i < 5; ++i)
            f.db.quotes.edit(std::size_t(i)).Rating = ratings[i];
        f.build();
        QVERIFY(f.show());
        QSignalSpy icon(&f.view, &QuoteListView::iconHeaderClicked);

        f.clickHeader(QuoteColumn::Rating);
        QCOMPARE(f.view.sortColumn(), int(QuoteColumn::Rating));
        QCOMPARE(f.view.sortOrder(), Qt::AscendingOrder);
        // By rating this reads 0, 10, 10, 50, 90.
        QCOMPARE(f.order(), (std::vector<int>{4, 1, 3, 0, 2}));
        f.clickHeader(QuoteColumn::Rating);
        QCOMPARE(f.view.sortOrder(), Qt::DescendingOrder);
        // By rating this reads 90, 50, 10, 10, 0. Records 1 and 3 keep their order in both
        // directions, so descending is not just the ascending list turned over, which would put 3
        // before 1.
        QCOMPARE(f.order(), (std::vector<int>{2, 0, 1, 3, 4}));
        QCOMPARE(f.view.header()->sortIndicatorSection(), int(QuoteColumn::Rating));
        QCOMPARE(f.view.header()->sortIndicatorOrder(), Qt::DescendingOrder);

        // "Num" does nothing, "Icon" asks for the icon menu; neither sorts.
        f.clickHeader(QuoteColumn::Num);
        f.clickHeader(QuoteColumn::Icon);
        // The header must also keep its arrow on Rating: a click on a column that does not sort
        // may change neither the rows nor the indicator.
        QCOMPARE(f.order(), (std::vector<int>{2, 0, 1, 3, 4}));
        QCOMPARE(f.view.sortColumn(), int(QuoteColumn::Rating));
        QCOMPARE(f.view.header()->sortIndicatorSection(), int(QuoteColumn::Rating));
        QCOMPARE(f.view.header()->sortIndicatorOrder(), Qt::DescendingOrder);
        QCOMPARE(icon.size(), 1);
        QHeaderView* h = f.view.header();
        // The spot clickHeader() used is worked out again in screen coordinates, since the signal
        // carries a global position, 20 pixels left of and above the click.
        const QPoint click = h->viewport()->mapToGlobal(QPoint(
            h->sectionViewportPosition(QuoteColumn::Icon) + h->sectionSize(QuoteColumn::Icon) / 2,
            h->height() / 2));
        QCOMPARE(icon.first().at(0).toPoint(), click - QPoint(20, 20));

        // Another column keeps the direction.
        f.clickHeader(QuoteColumn::Quotation);
        QCOMPARE(f.view.sortColumn(), int(QuoteColumn::Quotation));
        QCOMPARE(f.view.sortOrder(), Qt::DescendingOrder);
        // The texts run from "Quotation 0" to "Quotation 4", so descending text order is the index
        // order reversed.
        QCOMPARE(f.order(), (std::vector<int>{4, 3, 2, 1, 0}));
    }

    void columnMenu()
    {
        ListFixture f;
        QStringList texts;
        for (QAction* a : f.view.columnMenu()->actions())
            texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(texts, (QStringList{"Icon", "Rating", "Date of Quote", "Quotation",
                                     "Name of Author", "-", "Source of Quote", "Edition",
                                     "Page Number", "Language", "-", "Publishers name",
                                     "City/Location", "Copyright Date", "-", "Cancel"}));
        // The entry for the text column exists but is hidden, so the menu offers no way to switch
        // that column off.
        QVERIFY(!menuEntry(f.view, "Quotation")->isVisible());
        QVERIFY(menuEntry(f.view, "Icon")->isChecked());
        QVERIFY(!menuEntry(f.view, "Language")->isChecked());

        menuEntry(f.view, "Language")->trigger();
        menuEntry(f.view, "Copyright Date")->trigger();
        // Taken while both added columns are shown. Changing one element and comparing the whole
        // list then proves that hiding Language leaves the other columns alone.
        std::vector<bool> expected = f.shown();
        QVERIFY(expected[QuoteColumn::Language] && expected[QuoteColumn::CopyrightDate]);

        menuEntry(f.view, "Language")->trigger();
        expected[QuoteColumn::Language] = false;
        QCOMPARE(f.shown(), expected);
        QVERIFY(!menuEntry(f.view, "Language")->isChecked());
        QVERIFY(menuEntry(f.view, "Copyright Date")->isChecked());

        // Each entry toggles its own column.
        const std::pair<const char*, int> entries[] = {{"Icon", 1},
                                                       {"Rating", 2},
                                                       {"Date of Quote", 3},
                                                       {"Name of Author", 12},
                                                       {"Source of Quote", 5},
                                                       {"Edition", 6},
                                                       {"Page Number", 7},
                                                       {"Publishers name", 8},
                                                       {"City/Location", 9},
                                                       {"Copyright Date", 11}};
        for (const auto& [text, column] : entries) {
            const bool before = f.view.isColumnShown(column);
            menuEntry(f.view, text)->trigger();
            QCOMPARE(f.view.isColumnShown(column), !before);
            QCOMPARE(menuEntry(f.view, text)->isChecked(), !before);
        }
        // Num has no entry in the menu, and toggling the other columns must not have hidden it.
        QVERIFY(f.view.isColumnShown(QuoteColumn::Num));
        menuEntry(f.view, "Cancel")->trigger();
    }

    void settingsRoundTrip()
    {
        ListFixture f;
        f.build();
        PithbookSettings in;
        in.qvdtHeaderSortColumn = QuoteColumn::Rating;
        // 1 stands for descending here, as the check of the sort indicator below shows.
        in.qvdtHeaderSortDirection = 1;
        // Gives each column a different width, so that mixed-up columns would show. Column 3, for
        // example, gets width 153, position 9 and is hidden, being a multiple of 3; column 0 is
        // the exception and stays shown.
        for (int c = 0; c < QuoteColumn::Count; ++c) {
            in.qvdtColWid[std::size_t(c)] = 150 + c; // wide enough for every column
            in.qvdtColPos[std::size_t(c)] = QuoteColumn::Count - 1 - c; // reversed
            in.qvdtColVis[std::size_t(c)] = c % 3 != 0 || c == 0;
        }
        in.qvdtColWid[QuoteColumn::Num] = 60;
        // Exactly the column's upper limit. The 151 from the loop would be cut down to it, and the
        // comparison of widths after the round trip would fail.
        in.qvdtColWid[QuoteColumn::Icon] = std::max(48, f.view.header()->sectionSizeHint(1));
        in.qvdtColWid[QuoteColumn::Rating] = 90; // room for its caption and arrow
        in.qvdtColWid[QuoteColumn::Source] = 177; // hidden at first below
        in.qvdtColVis[QuoteColumn::Source] = false;
        f.view.applySettings(in);

        // Visual positions count hidden columns too: Owner (12) is hidden by the loop and still
        // holds position 0.
        QCOMPARE(f.view.header()->visualIndex(QuoteColumn::Num), 12);
        QCOMPARE(f.view.header()->visualIndex(QuoteColumn::Owner), 0);
        QCOMPARE(f.view.header()->sortIndicatorSection(), int(QuoteColumn::Rating));
        QCOMPARE(f.view.header()->sortIndicatorOrder(), Qt::DescendingOrder);
        QCOMPARE(f.view.isColumnShown(QuoteColumn::Date), false);
        QCOMPARE(menuEntry(f.view, "Date of Quote")->isChecked(), false);
        QCOMPARE(menuEntry(f.view, "Rating")->isChecked(), true);

        PithbookSettings out;
        f.view.collectSettings(out);
        // Hidden columns are compared as well. A header reports size 0 for a hidden section, so
        // their widths have to be remembered apart from it.
        for (int c = 0; c < QuoteColumn::Count; ++c)
            QCOMPARE(out.qvdtColWid[std::size_t(c)], in.qvdtColWid[std::size_t(c)]);
        QCOMPARE(out.qvdtColPos, in.qvdtColPos);
        QCOMPARE(out.qvdtColVis, in.qvdtColVis);
        QCOMPARE(out.qvdtHeaderSortColumn, in.qvdtHeaderSortColumn);
        QCOMPARE(out.qvdtHeaderSortDirection, 1);

        // A hidden column comes back at its stored width.
        f.view.setColumnShown(QuoteColumn::Source, true);
        QCOMPARE(f.view.columnWidth(QuoteColumn::Source), 177);

        // No sort column, limits applied, and the text column always shown.
        PithbookSettings odd;
        // The fields not set here keep their defaults, so applying this also has to undo the
        // reversed positions and the descending sort from above.
        odd.qvdtHeaderSortColumn = -1;
        odd.qvdtColWid[QuoteColumn::Num] = 10;
        odd.qvdtColWid[QuoteColumn::Icon] = 90;
        odd.qvdtColVis[QuoteColumn::Quotation] = false;
        f.view.applySettings(odd);
        PithbookSettings back;
        f.view.collectSettings(back);
        QCOMPARE(back.qvdtHeaderSortColumn, -1);
        // The earlier descending order must not linger once there is no sort column.
        QCOMPARE(back.qvdtHeaderSortDirection, 0);
        QHeaderView* h = f.view.header();
        QCOMPARE(back.qvdtColWid[QuoteColumn::Num],
                 std::max(35, h->sectionSizeHint(QuoteColumn::Num)));
        QCOMPARE(back.qvdtColWid[QuoteColumn::Icon],
                 std::max(48, h->sectionSizeHint(QuoteColumn::Icon)));
        // The settings asked for this column to be hidden; it stays shown and is also collected as
        // shown.
        QVERIFY(back.qvdtColVis[QuoteColumn::Quotation]);
        QCOMPARE(back.qvdtColPos, PithbookSettings().qvdtColPos);
    }

    // "Num" and "Rtg %" are never so narrow that their caption (with the
    // sort arrow) or their numbers are cut; their designed widths stay the least.
    void numbersAndCaptionsShowWhole()
    {
        // Enough rows for the highest row number to have five digits, which is what Num has to
        // make room for.
        ListFixture f(12345);
        f.build();
        QVERIFY(f.show());
        QHeaderView* h = f.view.header();
        const QFontMetrics cells(QuoteCellPainting::ListFont());
        // Asks the cell painter's own code instead of guessing margins: LayoutCell gives the width
        // left for text in a cell as wide as the column, and ShortenText hands the text back
        // unchanged when it fits.
        const auto textShownWhole = [&](const QString& text, int column) {
            const QuoteCellPainting::CellLayout l = QuoteCellPainting::LayoutCell(
                f.db.quotes[0], column, QRect(0, 0, f.view.columnWidth(column), 22));
            return QuoteCellPainting::ShortenText(text, cells, l.textWidth) == text;
        };
        // Asks the style how much of the section is left for the label. The arrow is set in the
        // option so that its space is taken off first; without it the caption would seem to have
        // more room than in a sorted column.
        const auto captionShownWhole = [&](int column) {
            QStyleOptionHeader opt;
            opt.initFrom(h);
            opt.state |= QStyle::State_Horizontal;
            opt.orientation = Qt::Horizontal;
            opt.rect = QRect(0, 0, h->sectionSize(column), h->height());
            opt.text = f.model.headerData(column, Qt::Horizontal).toString();
            opt.sortIndicator = QStyleOptionHeader::SortUp;
            return h->style()->subElementRect(QStyle::SE_HeaderLabel, &opt, h).width() >=
                   h->fontMetrics().horizontalAdvance(opt.text);
        };

        QVERIFY(textShownWhole(QStringLiteral("12345"), QuoteColumn::Num));
        QVERIFY(textShownWhole(QStringLiteral("100 %"), QuoteColumn::Rating));
        f.view.setSortState(QuoteColumn::Rating, Qt::AscendingOrder);
        QVERIFY(captionShownWhole(QuoteColumn::Rating));
        QVERIFY(f.view.columnWidth(QuoteColumn::Num) >= 35);
        QVERIFY(f.view.columnWidth(QuoteColumn::Rating) >= 43);

        // Stored widths too narrow for them, or a drag, give way the same.
        PithbookSettings narrow;
        narrow.qvdtColWid[QuoteColumn::Num] = 35;
        narrow.qvdtColWid[QuoteColumn::Rating] = 20;
        f.view.applySettings(narrow);
        QVERIFY(textShownWhole(QStringLiteral("12345"), QuoteColumn::Num));
        QVERIFY(captionShownWhole(QuoteColumn::Rating));
        // Resizing the section from code stands for the drag, and the limit has to hold on this
        // path as well as for stored widths.
        h->resizeSection(QuoteColumn::Rating, 10);
        QVERIFY(captionShownWhole(QuoteColumn::Rating));

        // A short list keeps the width of the caption; growing it widens "Num"
        // as its numbers need.
        ListFixture few(3);
        few.build();
        QCOMPARE(few.view.columnWidth(QuoteColumn::Num),
                 std::max(35, few.view.header()->sectionSizeHint(QuoteColumn::Num)));
        // 3 + 12342 makes 12345 records, the same five digits as the long list above. The copies
        // carry the first record's folder, so they are listed too.
        for (int i = 0; i < 12342; ++i)
            few.db.quotes.push_back(few.db.quotes[0]);
        // Num is measured again after this second build, with no settings applied and no resize in
        // between.
        few.build();
        const QuoteCellPainting::CellLayout l =
            QuoteCellPainting::LayoutCell(few.db.quotes[0], QuoteColumn::Num,
                                          QRect(0, 0, few.view.columnWidth(QuoteColumn::Num), 22));
        QCOMPARE(QuoteCellPainting::ShortenText(QStringLiteral("12345"), cells, l.textWidth),
                 QStringLiteral("12345"));
    }

    void focusSelectionAndRemoval()
    {
        ListFixture f;
        f.build();
        QVERIFY(f.show());
        QSignalSpy focused(&f.view, &QuoteListView::focusedRowChanged);
        f.view.focusRow(2);
        // Focusing a row also selects it, and the signal is sent once, not once for each of the
        // two changes.
        QCOMPARE(f.view.selectedRows(), std::vector<int>{2});
        QCOMPARE(f.view.focusedRow(), 2);
        QCOMPARE(focused.size(), 1);
        QCOMPARE(focused.last().at(0).toInt(), 2);

        // Rows 2 to 4 of five go; the former row 5 is focused.
        QItemSelectionModel* sel = f.view.selectionModel();
        // Model rows count from 0, so 1 to 3 are the second to fourth rows. The Rows flag widens
        // the selection from column 0 to whole rows.
        sel->select(QItemSelection(f.model.index(1, 0), f.model.index(3, 0)),
                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QCOMPARE(f.view.selectedRows(), (std::vector<int>{1, 2, 3}));
        // The rows returned are numbered as they were before the removal.
        QCOMPARE(f.view.removeSelectedRows(), (std::vector<int>{1, 2, 3}));
        // The last row still points to record 4, so removing rows from the list has not renumbered
        // the records. That row moves up from 4 to 1, where the focus is expected next.
        QCOMPARE(f.order(), (std::vector<int>{0, 4}));
        QCOMPARE(f.view.focusedRow(), 1);
        QCOMPARE(f.view.selectedRows(), std::vector<int>{1});

        // Everything selected: nothing is left to focus.
        f.view.selectAll();
        f.view.removeSelectedRows();
        QCOMPARE(f.model.rowCount(), 0);
        QCOMPARE(f.view.focusedRow(), -1);
    }

    void keyAndMouseSignals()
    {
        ListFixture f;
        f.build();
        QVERIFY(f.show());
        QSignalSpy deleted(&f.view, &QuoteListView::deleteKeyReleased);
        QSignalSpy doubled(&f.view, &QuoteListView::rowDoubleClicked);
        f.view.setFocus();
        // A key click is a press and a release together, and must give exactly one signal.
        QTest::keyClick(&f.view, Qt::Key_Delete);
        QCOMPARE(deleted.size(), 1);
        // Rows have a place in the viewport only once the list is built and laid out. The
        // rectangle is in viewport coordinates, so the mouse events go to the viewport, not to the
        // view.
        const QPoint at = f.view.visualRect(f.model.index(3, QuoteColumn::Quotation)).center();
        QTest::mouseClick(f.view.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(f.view.viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(doubled.size(), 1);
        QCOMPARE(doubled.first().at(0).toInt(), 3);
        QCOMPARE(f.view.focusedRow(), 3);
    }

    void favouriteRowIsTaller()
    {
        ListFixture f(3);
        // The font is set before build(), which is also where the view settles whether its rows
        // count as uniform.
        QuoteRecord& favourite = f.db.quotes.edit(1);
        favourite.Favorite = 1;
        favourite.FontName.assign("Arial");
        favourite.FontSize = 14;
        f.build();
        QVERIFY(f.show());
        const auto height = [&](int row) {
            return f.view.visualRect(f.model.index(row, QuoteColumn::Quotation)).height();
        };
        // Rows without a font of their own keep the standard height, whatever their neighbour
        // needs.
        QCOMPARE(height(0), QuoteCellPainting::RowHeightFor(QuoteCellPainting::ListFont()));
        QVERIFY(height(1) > height(0));
        QVERIFY(height(1) > height(2));
        QVERIFY(!f.view.uniformRowHeights());

        // A list whose rows all have the list's font is laid out as uniform,
        // which keeps End and Page Down instant on long lists.
        f.db.quotes.edit(1).FontName.assign("");
        // Favorite stays 1 and only the font fields are cleared, so the equal heights below show
        // that the font makes the row taller, not the mark.
        f.db.quotes.edit(1).FontSize = 0;
        f.build();
        QVERIFY(f.view.uniformRowHeights());
        QCOMPARE(height(1), height(0));
    }

    // Rows of several heights: End and Home measure the rows near those
    // shown, not every row of a long list.
    void endMeasuresOnlyRowsNearThoseShown()
    {
        // Counts how often the view asks for a row's size and passes the real answer on, so the
        // layout is the same as with the plain delegate. The counter is mutable because sizeHint
        // is const.
        struct CountingDelegate : QuoteListDelegate {
            mutable int asked = 0;
            QSize sizeHint(const QStyleOptionViewItem& o, const QModelIndex& i) const override
            {
                ++asked;
                return QuoteListDelegate::sizeHint(o, i);
            }
        };
        const int rows = 20000;
        ListFixture f(rows);
        // 400 of the 20000 rows get a larger font, spread over the whole list, so the view cannot
        // treat the rows as uniform.
        for (int i = 0; i < rows; i += 50)
            f.db.quotes.edit(std::size_t(i)).FontSize = 20;
        CountingDelegate counting;
        f.view.setItemDelegate(&counting);
        f.build();
        QVERIFY(f.show());
        QVERIFY(!f.view.uniformRowHeights());
        f.view.focusRow(0);
        f.view.setFocus();
        for (const auto& [key, modifiers, row] :
             {std::tuple{Qt::Key_End, Qt::NoModifier, rows - 1},
              std::tuple{Qt::Key_Home, Qt::NoModifier, 0}, std::tuple{Qt::Key_End, Qt::NoModifier, rows - 1}}) {
            // Set back before each key, so the limit applies to one jump at a time and not to the
            // first layout or the jumps before it.
            counting.asked = 0;
            QTest::keyClick(&f.view, key, modifiers);
            // Paints at once, so the size requests made for the rows now in sight are counted
            // before the check.
            f.view.viewport()->repaint();
            QCOMPARE(f.view.focusedRow(), row);
            // The limit is 5000 requests for 20000 rows; measuring the whole list even once would
            // go far past it.
            QVERIFY2(counting.asked < rows / 4,
                     QByteArray::number(key) + " asked " + QByteArray::number(counting.asked));
        }
        // Each jump must move the selection along with the focus, not add to it.
        QCOMPARE(int(f.view.selectedRows().size()), 1);
    }

    void painting()
    {
        ListFixture f(4);
        f.db.quotes.edit(0).IconIndex = 1; // a red heart
        f.db.quotes.edit(2).Favorite = 1;
        f.build();
        // Sets the rows directly, because a normal build would not list record 999: there are four
        // records, 0 to 3.
        f.model.setRows({{0, {}}, {1, {}}, {2, {}}, {999, {}}}); // the last row points nowhere
        QVERIFY(f.show());
        f.view.focusRow(1);
        // The row stays selected without the focus, which is what brings out the separate colour
        // checked below.
        f.view.clearFocus(); // a selection in an unfocused list
        const QImage image = f.view.viewport()->grab().toImage();
        const auto cell = [&](int row, int column) {
            return f.view.visualRect(f.model.index(row, column));
        };
        const auto colourAt = [&](const QPoint& p) {
            // The grabbed image is in device pixels and the cell rectangles are not: at a ratio of
            // 2 the point (10, 5) is pixel (20, 10).
            return image.pixelColor(p * image.devicePixelRatio());
        };
        const auto hasRed = [&](const QRect& r) {
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x) {
                    const QColor c = colourAt(QPoint(x, y));
                    // Wide bounds instead of one exact colour, so that shaded or smoothed pixels
                    // of the heart count too.
                    if (c.red() > 150 && c.green() < 100 && c.blue() < 100)
                        return true;
                }
            return false;
        };
        const QRect icon0 = cell(0, QuoteColumn::Icon);
        QVERIFY(hasRed(QRect(icon0.left() + 2, icon0.top() + 1, 16, 16)));
        QVERIFY(!hasRed(cell(2, QuoteColumn::Icon)));
        QCOMPARE(colourAt(cell(0, QuoteColumn::Date).center()),
                 QuoteCellPainting::EvenRowBackground);
        // Row 1 would have the odd row colour if it were not selected, so the selection has to win
        // over the striping.
        QCOMPARE(colourAt(cell(1, QuoteColumn::Date).center()),
                 QuoteCellPainting::UnfocusedSelection);
        // The favourite mark (image 20) before the text of row 2.
        const QRect text2 = cell(2, QuoteColumn::Quotation);
        bool marked = false;
        // Scans a 16 by 16 square just inside the cell. Row 2 is an even row, so a single pixel
        // that differs from the even background is enough, and both loops stop there.
        for (int y = text2.top() + 2; y < text2.top() + 18 && !marked; ++y)
            for (int x = text2.left() + 2; x < text2.left() + 18 && !marked; ++x)
                marked = colourAt(QPoint(x, y)) != QuoteCellPainting::EvenRowBackground;
        QVERIFY(marked);
        // The invalid row draws nothing: no row background of its own.
        QVERIFY(colourAt(cell(3, QuoteColumn::Date).center()) !=
                QuoteCellPainting::OddRowBackground);
    }
};

// Widgets need a QApplication, which this macro creates before it runs the tests. The moc file has
// to be included because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_MAIN(TestQuoteListView)
#include "tst_quotelistview.moc"
