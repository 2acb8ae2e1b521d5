// The colour themes and the two views of the main window.

#include "Shots.h"
#include "WindowFixture.h"
#include "editing/AuthorChooser.h"
#include "editing/FolderChooser.h"
#include "editing/QuoteEditor.h"
#include "import/ImportForm.h"
#include "printing/PageSetupForm.h"
#include "quotelist/QuoteListView.h"
#include "search/RandomQuoteForm.h"
#include "search/SearchForm.h"
#include "ui/Ask.h"
#include "ui/Commands.h"
#include "ui/MessageDialog.h"
#include "ui/Theme.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDirIterator>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>
#include <QTreeView>
#include <QtMath>

#include <memory>

namespace
{
// Shown the way the program shows its windows, through Ask, which dresses
// them in the theme; the window stays up instead of running modal.
void showAsTheProgramDoes(QDialog& dialog)
{
    // The queued function takes the place of the modal loop: it shows the dialog and returns at
    // once, so Ask::exec comes back with the window still up. One is queued for every call, and
    // the caller keeps the dialog alive and hides it.
    AskSeam::queueDialog([](QDialog& d) {
        d.show();
        return int(QDialog::Accepted);
    });
    Ask::exec(dialog);
}

// The test table names a kind instead of holding a dialog, because its data function runs before
// init() has made the window that the dialogs take as their parent.
enum class DialogKind {
    FolderChooser,
    AuthorChooser,
    QuoteEditor,
    SearchWindow,
    RandomQuote,
    Import,
    PageSetup
};

// Whether a text box shows its frame, whatever kind of box it is.
bool framed(const QWidget* box)
{
    // Line edits, combo boxes and spin boxes are no QFrame and keep a frame flag of their own, so
    // they are asked first. Text edits and lists are QFrames and fall through to the shape. A null
    // box counts as unframed.
    if (auto* edit = qobject_cast<const QLineEdit*>(box))
        return edit->hasFrame();
    if (auto* combo = qobject_cast<const QComboBox*>(box))
        return combo->hasFrame();
    if (auto* spin = qobject_cast<const QAbstractSpinBox*>(box))
        return spin->hasFrame();
    auto* frame = qobject_cast<const QFrame*>(box);
    return frame && frame->frameShape() != QFrame::NoFrame;
}

// Compares channel by channel and leaves alpha out. With the default tolerance 200 and 206 are
// near, 200 and 207 are not.
bool near(const QColor& a, const QColor& b, int tolerance = 6)
{
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// The colour a header paints at the top left of its first section.
QColor headerFace(QHeaderView* header)
{
    // Grabbing renders the header, so this is the colour really painted and not just the one its
    // palette holds.
    return header->grab().toImage().pixelColor(3, 2);
}

// Trees and tables name their header differently. Null for any other view, which the caller has to
// check.
QHeaderView* horizontalHeader(QAbstractScrollArea* view)
{
    if (auto* tree = qobject_cast<QTreeView*>(view))
        return tree->header();
    if (auto* table = qobject_cast<QTableView*>(view))
        return table->horizontalHeader();
    return nullptr;
}
} // namespace

// Lets a test table hold the enum in a column. The macro has to stand at global scope, outside the
// unnamed namespace.
Q_DECLARE_METATYPE(DialogKind)

class TestAppearance : public QObject
{
    Q_OBJECT

    WindowFixture f;
    // Valid once init() has started the fixture; every init() makes a new window, so no reference
    // may be kept from one test to the next.
    MainWindow& w() { return *f.window; }
    QList<RangeBar*> rangeBars()
    {
        QList<RangeBar*> bars;
        // The search goes down into dialogs too, as they are children of the main window.
        // Comparing window() leaves their bars out of the count.
        for (RangeBar* bar : w().findChildren<RangeBar*>())
            if (bar->window() == &w())
                bars.append(bar);
        return bars;
    }

    // A new dialog of this kind, not yet shown, or null when the import file could not be written
    // or previewed. The main window is its parent, but the returned pointer owns it and must let
    // go before the window does. The services are left empty, since the dialogs are made here for
    // their looks.
    std::unique_ptr<QDialog> makeDialog(DialogKind kind)
    {
        Database& db = w().session().db();
        switch (kind) {
        case DialogKind::FolderChooser:
            return std::make_unique<FolderChooserDialog>(f.databaseDir(), nullptr, &w());
        case DialogKind::AuthorChooser:
            return std::make_unique<AuthorChooserDialog>(db.authors, nullptr, &w());
        case DialogKind::QuoteEditor:
            return std::make_unique<QuoteEditor>(db, nullptr, QuoteFormServices{}, &w());
        case DialogKind::SearchWindow:
            return std::make_unique<SearchWindow>(SearchFormServices{}, nullptr, &w());
        case DialogKind::RandomQuote:
            return std::make_unique<RandomQuoteWindow>(std::function<RandomQuote()>{}, nullptr, &w());
        case DialogKind::Import: {
            const QString csv = f.tmp.filePath(QStringLiteral("import.csv"));
            QFile file(csv);
            if (!file.open(QIODevice::WriteOnly))
                return nullptr;
            // A heading line and two records, loaded before the window is shown so that its list
            // has something to head.
            file.write("Text,Author\r\nOne,A\r\nTwo,B\r\n");
            file.close();
            auto form = std::make_unique<ImportWindow>(db, nullptr, &w());
            if (!form->LoadPreview(csv))
                return nullptr;
            return form;
        }
        case DialogKind::PageSetup:
            return std::make_unique<PageSetupDialog>(PageSetup{}, PrintDetails{},
                                                    PageVariableValues{}, &w());
        }
        return nullptr;
    }

    // The colour the theme gives the first section of a list header.
    QColor expectedHeaderFace(Theme::Kind kind, const QWidget* owner)
    {
        // The blue theme brings a header colour of its own. The standard theme leaves the header
        // to the button colour of its palette, so that is read from the header itself.
        return kind == Theme::Blue ? Theme::colours(kind, QApplication::palette()).headerFrom
                                   : owner->palette().color(QPalette::Button);
    }

private Q_SLOTS:
    // Runs before every test and every table row, so each starts with a new window on a newly
    // written database.
    void init()
    {
        MessageSeam::reset();
        MessageSeam::setUnattended(true);
        // The old window goes before start() replaces the settings store, to which it was given a
        // plain pointer.
        f.window.reset();
        Database db;
        db.buildDefaultTree();
        // Eighty folders are more than the tree can show at once, which gives the range bars
        // something to scroll.
        for (int i = 0; i < 80; ++i)
            db.AddFolderNode(db.folders.firstNode(), QByteArray("Folder ") + QByteArray::number(i));
        QVERIFY(f.start(db));
        w().show();
        QVERIFY(QTest::qWaitForWindowExposed(&w()));
        // The folders hang below the first node; collapsed, they would leave the tree too short to
        // scroll.
        w().navigator()->expandAll();
    }

    void themesSwitchRangeBarsAndColours()
    {
        // Fixes the number first: the loops below would pass without checking anything if no bar
        // were found.
        QCOMPARE(rangeBars().size(), 4);
        f.run(Cmd::ThemeStandard);
        QCOMPARE(w().settings().PithTheme, 0);
        // isHidden() tells whether the bar itself was hidden. isVisible() would also be false for
        // a shown bar on a page that is not in front.
        for (RangeBar* bar : rangeBars())
            QVERIFY(bar->isHidden());
        QCOMPARE(w().navigator()->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        QCOMPARE(w().palette().color(QPalette::Window),
                 QApplication::palette().color(QPalette::Window));

        f.run(Cmd::ThemeBlue);
        QCOMPARE(w().settings().PithTheme, 1);
        QVERIFY(w().commands().action(Cmd::ThemeBlue)->isChecked());
        // Blue swaps the two: the range bars come out and the tree's own scroll bar is switched
        // off, though it still holds the position.
        for (RangeBar* bar : rangeBars())
            QVERIFY(!bar->isHidden());
        QCOMPARE(w().navigator()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(w().palette().color(QPalette::Window), QColor(0xC8, 0xD0, 0xE0));

        // The folder tree's bar follows its scrolling, and scrolls it when moved.
        RangeBar* bar = w().findChild<RangeBar*>("vstRangeBar");
        QVERIFY(bar);
        // The range is known only after the tree has been laid out, hence the wait.
        QTRY_VERIFY(bar->maximum() > 0);
        w().navigator()->verticalScrollBar()->setValue(5);
        QCOMPARE(bar->value(), 5);
        // A value other than the 5 just set, so that the tree has to move for the check to pass.
        bar->setValue(9);
        QCOMPARE(w().navigator()->verticalScrollBar()->value(), 9);
    }

    void dialogsTakeTheColoursWhenShown()
    {
        f.run(Cmd::ThemeBlue);
        QDialog dialog(&w());
        showAsTheProgramDoes(dialog);
        QCOMPARE(dialog.palette().color(QPalette::Window), QColor(0xC8, 0xD0, 0xE0));
        // Hidden first, because the colours are taken at a showing and the dialog is to be shown
        // anew.
        dialog.hide();
        f.run(Cmd::ThemeStandard);
        showAsTheProgramDoes(dialog);
        QCOMPARE(dialog.palette().color(QPalette::Window),
                 QApplication::palette().color(QPalette::Window));
        // An open dialog other than the search window keeps its colours
        // until it is shown again.
        f.run(Cmd::ThemeBlue);
        QCOMPARE(dialog.palette().color(QPalette::Window),
                 QApplication::palette().color(QPalette::Window));
        dialog.hide();
        showAsTheProgramDoes(dialog);
        QCOMPARE(dialog.palette().color(QPalette::Window), QColor(0xC8, 0xD0, 0xE0));
    }

    // One row for each kind of dialog. A row with a list header must also have a range bar, since
    // the test finds the list through the bar.
    void dialogsFollowTheThemeWhenShown_data()
    {
        QTest::addColumn<DialogKind>("kind");
        QTest::addColumn<QStringList>("fields"); // text boxes framed in the blue theme only
        QTest::addColumn<bool>("header");        // a list header that follows the theme
        QTest::addColumn<bool>("rangeBar");
        QTest::newRow("folder chooser")
            << DialogKind::FolderChooser << QStringList() << false << true;
        QTest::newRow("author chooser")
            << DialogKind::AuthorChooser << QStringList{"Edit1"} << true << true;
        QTest::newRow("quote editor")
            << DialogKind::QuoteEditor
            << QStringList{"edQName", "RzMultiEdit9", "RzComboBox3", "ListBox1", "mQuoteX"} << false
            << true;
        QTest::newRow("search window")
            << DialogKind::SearchWindow << QStringList{"MultiEdit1", "RzComboBox1", "RzMultiEdit5"}
            << true << true;
        QTest::newRow("random quote")
            << DialogKind::RandomQuote << QStringList{"edQName", "RzMultiEdit4"} << false << true;
        QTest::newRow("import") << DialogKind::Import << QStringList() << true << true;
        QTest::newRow("page setup")
            << DialogKind::PageSetup << QStringList{"edHeaderText", "edLeftMargin"} << false
            << false;
    }

    void dialogsFollowTheThemeWhenShown()
    {
        QFETCH(DialogKind, kind);
        QFETCH(QStringList, fields);
        QFETCH(bool, header);
        QFETCH(bool, rangeBar);
        // Standard comes again after blue to show that the blue round leaves nothing behind.
        // Naming the theme in each round also makes the test independent of the one the window
        // starts with.
        for (const Theme::Kind theme : {Theme::Standard, Theme::Blue, Theme::Standard}) {
            f.run(theme == Theme::Blue ? Cmd::ThemeBlue : Cmd::ThemeStandard);
            // Made after the switch and destroyed at the end of the round, so no dialog lives
            // through a change of theme here.
            std::unique_ptr<QDialog> dialog = makeDialog(kind);
            QVERIFY(dialog);
            showAsTheProgramDoes(*dialog);
            QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
            const bool blue = theme == Theme::Blue;
            // The row's name and the theme make the file name: "page setup" in the blue round
            // gives "page setup-blue.png".
            saveShot(dialog.get(), QStringLiteral("%1-%2").arg(
                                       QLatin1String(QTest::currentDataTag()),
                                       blue ? QStringLiteral("blue") : QStringLiteral("standard")));

            const QList<RangeBar*> bars = dialog->findChildren<RangeBar*>();
            QCOMPARE(bars.size(), rangeBar ? 1 : 0);
            for (RangeBar* bar : bars) {
                // Bar and scroll bar take turns: exactly one of them is on offer in either theme.
                QCOMPARE(bar->isVisible(), blue);
                QCOMPARE(bar->view()->verticalScrollBarPolicy(),
                         blue ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
            }
            for (const QString& name : fields) {
                auto* box = dialog->findChild<QWidget*>(name);
                QVERIFY2(box, qPrintable(name));
                // Checks both ways: framed in blue, and no frame in the standard theme.
                QVERIFY2(framed(box) == blue, qPrintable(name));
            }
            if (header) {
                // The bar knows the list it scrolls, which saves naming the list for every dialog.
                QHeaderView* h = horizontalHeader(bars.value(0)->view());
                QVERIFY(h);
                const QColor face = headerFace(h);
                QVERIFY2(near(face, expectedHeaderFace(theme, h)), qPrintable(face.name()));
            }
        }
    }

    void dialogRangeBarsFollowTheirViews()
    {
        f.run(Cmd::ThemeBlue);
        // A tree: the bar follows its scrolling and its collapsing, and scrolls it.
        FolderChooserDialog chooser(f.databaseDir(), nullptr, &w());
        showAsTheProgramDoes(chooser);
        QVERIFY(QTest::qWaitForWindowExposed(&chooser));
        auto* tree = chooser.findChild<QTreeView*>(QStringLiteral("vstCateg"));
        auto* bar = chooser.findChild<RangeBar*>();
        QVERIFY(tree && bar);
        QTRY_VERIFY(bar->maximum() > 0);
        tree->verticalScrollBar()->setValue(5);
        QCOMPARE(bar->value(), 5);
        bar->setValue(9);
        QCOMPARE(tree->verticalScrollBar()->value(), 9);
        tree->collapseAll();
        // Collapsing shortens the tree at its next layout, so the bar is given time to follow.
        // What is left fits the view, hence a maximum of 0.
        QTRY_COMPARE(bar->maximum(), tree->verticalScrollBar()->maximum());
        QCOMPARE(bar->maximum(), 0);

        // A rich text: range and position in pixels of the laid-out text.
        RandomQuoteWindow random(std::function<RandomQuote()>{}, nullptr, &w());
        showAsTheProgramDoes(random);
        QVERIFY(QTest::qWaitForWindowExposed(&random));
        QStringList lines;
        // Sixty lines, to be taller than the view.
        for (int i = 0; i < 60; ++i)
            lines << QStringLiteral("Line %1 of a long quotation").arg(i);
        random.showQuote({lines.join(QLatin1Char('\n')), QStringLiteral("A"), QString()});
        auto* text = random.findChild<QTextBrowser*>(QStringLiteral("rve"));
        auto* textBar = random.findChild<RangeBar*>();
        QVERIFY(text && textBar);
        QTRY_VERIFY(textBar->maximum() > 0);
        // The document's height is a fraction, rounded up to whole pixels. The furthest position
        // and one page together make the whole text: 900 pixels seen through a view of 300 give a
        // maximum of 600. Two pixels are allowed for rounding.
        const int laidOut = qCeil(text->document()->size().height());
        QVERIFY2(std::abs(textBar->maximum() + textBar->pageStep() - laidOut) <= 2,
                 qPrintable(QStringLiteral("%1 + %2 vs %3")
                                .arg(textBar->maximum())
                                .arg(textBar->pageStep())
                                .arg(laidOut)));
        textBar->setValue(textBar->maximum() / 2);
        QCOMPARE(text->verticalScrollBar()->value(), textBar->maximum() / 2);
        // Now the other way round: the text scrolls and the bar has to follow.
        text->verticalScrollBar()->setValue(7);
        QCOMPARE(textBar->value(), 7);
    }

    void openSearchWindowRecoloursAtOnce()
    {
        f.run(Cmd::ThemeBlue);
        f.run(Cmd::AdvancedSearch);
        // The command makes the search window as a child of the main window, where it can be
        // found.
        auto* search = w().findChild<SearchWindow*>();
        QVERIFY(search);
        QVERIFY(QTest::qWaitForWindowExposed(search));
        // A second dialog, open at the same time, to show that recolouring at once is the search
        // window's own behaviour.
        RandomQuoteWindow other(std::function<RandomQuote()>{}, nullptr, &w());
        showAsTheProgramDoes(other);
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        QVERIFY(search->findChild<RangeBar*>()->isVisible());

        f.run(Cmd::ThemeStandard);
        // No showing in between: the command alone has to reach the open window, its bar, its
        // frames and its palette.
        QVERIFY(!search->findChild<RangeBar*>()->isVisible());
        QVERIFY(!search->findChild<QLineEdit*>(QStringLiteral("RzMultiEdit5"))->hasFrame());
        QCOMPARE(search->palette().color(QPalette::Window),
                 QApplication::palette().color(QPalette::Window));
        // Another open dialog changes at its next showing.
        QVERIFY(other.findChild<RangeBar*>()->isVisible());
        QCOMPARE(other.palette().color(QPalette::Window), QColor(0xC8, 0xD0, 0xE0));
        other.hide();
        showAsTheProgramDoes(other);
        QVERIFY(!other.findChild<RangeBar*>()->isVisible());
        search->close();
    }

    void toolbarAndMenuImagesComeFromTheThemesSet()
    {
        // Every picture of the first set has its counterpart in the second,
        // so that the standard theme never falls back to a blue one.
        int pictures = 0;
        for (const QString& folder : {QStringLiteral("actions"), QStringLiteral("flags")}) {
            QDirIterator it(QStringLiteral(":/share/icons/") + folder);
            while (it.hasNext()) {
                const QString name = folder + QLatin1Char('/') + it.nextFileInfo().baseName();
                // For "actions/save" the path must lie in the "actions_win" folder.
                QVERIFY2(Theme::imagePath(Theme::Standard, name).contains(QLatin1String("_win/")),
                         qPrintable(name));
                ++pictures;
            }
        }
        // Guards against a listing that came out empty, which would let the loop pass unchecked.
        QVERIFY(pictures > 50);

        // Icons cannot be compared with each other, so both sides are drawn at the same size and
        // their pixels compared.
        const auto picture = [](const QIcon& icon) { return icon.pixmap(24, 24).toImage(); };
        const QImage first = picture(QIcon(QStringLiteral(":/share/icons/actions/save.svg")));
        const QImage second = picture(QIcon(QStringLiteral(":/share/icons/actions_win/save.svg")));
        // Were the two sets alike here, the comparisons below could not tell one from the other.
        QVERIFY(first != second);
        QAction* save = w().commands().action(Cmd::Save);
        // Marker 3 belongs to the picture flag-03.
        QAction* marker = w().commands().marker(3);
        f.run(Cmd::ThemeStandard);
        QCOMPARE(picture(save->icon()), second);
        QCOMPARE(picture(marker->icon()),
                 picture(QIcon(QStringLiteral(":/share/icons/flags_win/flag-03.svg"))));
        f.run(Cmd::ThemeBlue);
        QCOMPARE(picture(save->icon()), first);

        // A dialog's toolbar takes the set at its showing.
        f.run(Cmd::ThemeStandard);
        QuoteEditor editor(w().session().db(), nullptr, QuoteFormServices{}, &w());
        showAsTheProgramDoes(editor);
        auto* cut = editor.findChild<QAction*>(QStringLiteral("actCut"));
        QVERIFY(cut);
        QCOMPARE(picture(cut->icon()),
                 picture(QIcon(QStringLiteral(":/share/icons/actions_win/cut.svg"))));
    }

    void listHeadersAndMenusFollowTheTheme()
    {
        QHeaderView* authors = w().findChild<QTreeView*>(QStringLiteral("vstAuthors"))->header();
        QHeaderView* quotes = w().quoteList()->header();
        QMenu* file = w().findChild<QMenu*>(QStringLiteral("menuFile"));
        QVERIFY(file);
        // The colour behind the first entry of the File menu under the mouse.
        const auto selectedEntry = [file] {
            // popup() returns at once, where exec() would wait for a choice.
            file->popup(QPoint(0, 0));
            QAction* entry = nullptr;
            for (QAction* a : file->actions())
                if (a->isEnabled() && !a->isSeparator() && a->isVisible()) {
                    entry = a;
                    break;
                }
            // Makes the entry look as it does under the mouse without moving the pointer.
            file->setActiveAction(entry);
            const QRect r = file->actionGeometry(entry);
            // Four pixels in from the right end, at half height: a spot meant to show the
            // background and not the entry's text.
            const QColor c = file->grab().toImage().pixelColor(r.right() - 4, r.center().y());
            // Closed again before the next command runs, as an open menu takes the mouse and the
            // keyboard.
            file->hide();
            return c;
        };
        for (const Theme::Kind theme : {Theme::Blue, Theme::Standard}) {
            f.run(theme == Theme::Blue ? Cmd::ThemeBlue : Cmd::ThemeStandard);
            for (QHeaderView* h : {authors, quotes}) {
                const QColor face = headerFace(h);
                QVERIFY2(near(face, expectedHeaderFace(theme, h)), qPrintable(face.name()));
            }
            const QColor entry = selectedEntry();
            // As with the headers, blue has a colour of its own, and standard goes by the palette
            // of the menu.
            const QColor expected = theme == Theme::Blue
                                        ? Theme::skin(QApplication::palette()).selItem
                                        : file->palette().color(QPalette::Highlight);
            // Twice the usual tolerance for the menu's background.
            QVERIFY2(near(entry, expected, 12), qPrintable(entry.name()));
        }
    }

    void switchingViewsKeepsEachViewsPlace()
    {
        // A reference to the window's own settings, so what a switch stores can be read through it
        // afterwards.
        PithbookSettings& s = w().settings();
        s.LastVstHeight = 0; // no size yet: half the height
        w().resize(700, 500);
        // Lets the resize reach the splitter before its sizes are taken as the measure for later.
        QTest::qWait(50);
        const QRect horizontal = w().geometry();
        auto* split = w().findChild<QSplitter*>("Splitter1");
        const int sideWidth = split->sizes().value(0);

        f.run(Cmd::SwitchView);
        QCOMPARE(s.ViewButtontag, 1);
        QCOMPARE(split->orientation(), Qt::Vertical);
        // The command's text names the view it would lead to, not the one now shown.
        QCOMPARE(w().commands().action(Cmd::SwitchView)->text(),
                 QStringLiteral("Switch to Horizontal Normal View"));
        QTest::qWait(50);
        // Leaving the horizontal view stores its window width and the width of its side pane, for
        // the way back.
        QCOMPARE(s.LastHClientWidth, horizontal.width());
        QCOMPARE(s.LastVstWidth, sideWidth);

        f.run(Cmd::SwitchView);
        QCOMPARE(s.ViewButtontag, 0);
        QCOMPARE(split->orientation(), Qt::Horizontal);
        QTest::qWait(50);
        QCOMPARE(w().geometry().size(), horizontal.size());
        // Accepts the former width to within a pixel, or a third of the splitter: 233 when it is
        // 700 wide.
        QVERIFY(std::abs(split->sizes().value(0) - sideWidth) <= 1 ||
                split->sizes().value(0) == split->width() / 3);
    }
};

// Widgets need a full QApplication, which this main function makes.
QTEST_MAIN(TestAppearance)
#include "tst_appearance.moc"
