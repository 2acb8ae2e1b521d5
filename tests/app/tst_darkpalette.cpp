// The standard theme on a dark desktop: every text keeps to the desktop's
// colours, so nothing light is left under light text or dark under dark.
//
// With PITHBOOK_SHOT_DIR set, the test also saves pictures of the windows it
// looks at there, in both themes, for a person to look at.

#include "Shots.h"
#include "WindowFixture.h"
#include "quotelist/QuoteListController.h"
#include "editing/QuoteEditor.h"
#include "navigator/NavigatorController.h"
#include "quotelist/QuoteListView.h"
#include "search/RandomQuoteForm.h"
#include "search/SearchForm.h"
#include "ui/Commands.h"
#include "ui/MessageDialog.h"
#include "ui/Theme.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyleFactory>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTreeView>

namespace
{
// Backgrounds here pass isDark() and the ordinary text passes isLight(), so a widget that follows
// this palette meets both checks.
QPalette darkPalette()
{
    QPalette p;
    const QColor text(0xE8, 0xE8, 0xE8);
    p.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, QColor(0x23, 0x23, 0x23));
    // Differs slightly from Base so that alternate rows can be told apart, yet is dark enough to
    // pass the same check.
    p.setColor(QPalette::AlternateBase, QColor(0x2E, 0x2E, 0x2E));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, QColor(0x3C, 0x3C, 0x3C));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::Light, QColor(0x55, 0x55, 0x55));
    p.setColor(QPalette::Midlight, QColor(0x48, 0x48, 0x48));
    p.setColor(QPalette::Mid, QColor(0x2A, 0x2A, 0x2A));
    p.setColor(QPalette::Dark, QColor(0x20, 0x20, 0x20));
    p.setColor(QPalette::Shadow, QColor(0x10, 0x10, 0x10));
    p.setColor(QPalette::Highlight, QColor(0x2A, 0x82, 0xDA));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, QColor(0x35, 0x35, 0x35));
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Link, QColor(0x5A, 0xA0, 0xFF));
    p.setColor(QPalette::PlaceholderText, QColor(0x8A, 0x8A, 0x8A));
    // The calls above set a role for every colour group. These narrow it for disabled widgets and
    // must come after them, or they would be overwritten.
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x7A, 0x7A, 0x7A));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x7A, 0x7A, 0x7A));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x7A, 0x7A, 0x7A));
    return p;
}

// Lightness is the mean of the strongest and the weakest channel, from 0 to 1: the window's 0x35
// gives 0.21. Tones from 0.35 to 0.65 are neither dark nor light, so a middling colour fails
// whichever check it meets.
bool isDark(const QColor& c)
{
    return c.lightnessF() < 0.35;
}
// The palette's text, 0xE8, gives 0.91. The disabled text, 0x7A, gives 0.48 and does not pass, so
// a field drawn in disabled colours would be noticed.
bool isLight(const QColor& c)
{
    return c.lightnessF() > 0.65;
}

// What a widget paints under its text and its text, as its roles say.
QColor background(const QWidget* w)
{
    return w->palette().color(w->backgroundRole());
}
QColor foreground(const QWidget* w)
{
    return w->palette().color(w->foregroundRole());
}

} // namespace

// The dark palette is set once for the whole run, while init() builds a new window with a listed
// and previewed quotation for each test. The tests look at colours in three ways: through a
// widget's palette roles, through the formats and brushes held by documents and models, and
// through pixels of a grabbed picture, which also show what a paint routine does on its own.
class TestDarkPalette : public QObject
{
    Q_OBJECT

    WindowFixture f;
    MainWindow& w() { return *f.window; }

    // A field, a list or a label reads on the dark desktop: dark under light.
    void checkReadable(const QWidget* widget, const char* what)
    {
        // A failed check leaves this helper but not the test that called it: the test is marked as
        // failed and goes on to the next widget. The name passed in tells which one it was.
        QVERIFY2(isDark(background(widget)),
                 qPrintable(QStringLiteral("%1 background %2")
                                .arg(QLatin1String(what), background(widget).name())));
        QVERIFY2(
            isLight(foreground(widget)),
            qPrintable(
                QStringLiteral("%1 text %2").arg(QLatin1String(what), foreground(widget).name())));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Fusion draws from the palette, so the colours set next reach the painted pixels whatever
        // style the desktop would have chosen.
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(darkPalette());
    }

    void init()
    {
        MessageSeam::reset();
        MessageSeam::setUnattended(true);
        // The previous test's window goes before the fixture starts another.
        f.window.reset();
        Database db;
        db.buildDefaultTree();
        const std::int32_t sayings = db.AddFolderNode(db.folders.firstNode(), "Sayings");
        for (int i = 0; i < 30; ++i)
            db.quotes.push_back(
                quoteWith(QByteArray("A saying worth keeping, number ") + QByteArray::number(i), -1,
                          sayings));
        QVERIFY(f.start(db));
        w().show();
        QVERIFY(QTest::qWaitForWindowExposed(&w()));
        // Chosen outright, so the tests begin in the standard theme without relying on what the
        // desktop would decide.
        f.run(Cmd::ThemeStandard);
        // Looked up in the window's own database, because the local one above was just the
        // material to start from.
        const std::int32_t folderId = w().session().db().FindFolderIdByName("Sayings");
        w().navigatorController()->focusFolder(w().session().db().FindFolderNode(folderId));
        // Rows may arrive once events have run, so this waits instead of looking once.
        QTRY_VERIFY(w().quoteList()->model()->rowCount() > 0);
        // The first row becomes current so that the preview has a quotation to show. It is also
        // why the pixel checks look at later rows.
        w().quoteList()->setCurrentIndex(w().quoteList()->model()->index(0, 0));
        w().quoteListController()->showFocusedQuote();
    }

    void mainWindowKeepsToTheDesktopsColours()
    {
        const QPalette dark = darkPalette();
        QCOMPARE(w().palette().color(QPalette::Window), dark.color(QPalette::Window));
        // Lists and text views paint their contents on the viewport, so its roles are the ones
        // that count, not those of the frame around it.
        checkReadable(w().quoteList()->viewport(), "quote list");
        checkReadable(w().navigator()->viewport(), "navigator");
        checkReadable(w().findChild<QTreeView*>(QStringLiteral("vstAuthors"))->viewport(),
                      "author list");
        checkReadable(w().preview()->viewport(), "preview");
        for (const char* panel : {"pnlFolders", "pnlQuotes", "pnlAuthors", "pnlSize"})
            QVERIFY2(isLight(foreground(w().findChild<QLabel*>(QLatin1String(panel)))), panel);

        // What is painted: the list's empty part, the bottom bar and the
        // quotation's text, which has no colour of its own.
        QWidget* list = w().quoteList()->viewport();
        // Palette roles say what should be painted; the picture shows what was.
        const QImage listPicture = list->grab().toImage();
        QVERIFY(isDark(listPicture.pixelColor(listPicture.width() - 3, listPicture.height() - 3)));
        for (int row : {1, 2}) { // an odd and an even row, neither selected
            // visualRect() counts from the viewport's corner, as the picture does, so the two fit
            // without conversion. One pixel inside the cell's corner shows the row's background.
            const QRect cell = w().quoteList()->visualRect(w().quoteList()->model()->index(row, 0));
            QVERIFY2(isDark(listPicture.pixelColor(cell.left() + 1, cell.top() + 1)),
                     qPrintable(QString::number(row)));
        }
        QWidget* bottom = w().findChild<QWidget*>(QStringLiteral("CyberGradPanel2"));
        QVERIFY(isDark(bottom->grab().toImage().pixelColor(bottom->width() / 2, 2)));
        QTextCursor cursor(w().preview()->document());
        // A cursor's format is that of the character before it, so position 1 reads the first
        // character.
        cursor.setPosition(1);
        QVERIFY(!w().preview()->toPlainText().isEmpty());
        // A format without a foreground gives black and would fail here, so the light colour has
        // to be set in the document itself.
        QVERIFY2(isLight(cursor.charFormat().foreground().color()),
                 qPrintable(cursor.charFormat().foreground().color().name()));
        saveShot(&w(), QStringLiteral("dark-main"));

        // The blue theme is a light one whatever the desktop's, and back.
        f.run(Cmd::ThemeBlue);
        QVERIFY(isLight(background(w().quoteList()->viewport())));
        for (const char* panel : {"pnlFolders", "pnlSize"})
            QVERIFY2(isDark(foreground(w().findChild<QLabel*>(QLatin1String(panel)))), panel);
        auto* searchBox = w().findChild<QComboBox*>(QStringLiteral("RzMultiEdit1"));
        QVERIFY(isLight(searchBox->lineEdit()->palette().color(QPalette::Base)));
        saveShot(&w(), QStringLiteral("dark-blue-main"));
        // Going back must undo what the blue theme set; a dark label text or a light list left
        // over from it fails below.
        f.run(Cmd::ThemeStandard);
        for (const char* panel : {"pnlFolders", "pnlSize"})
            QVERIFY2(isLight(foreground(w().findChild<QLabel*>(QLatin1String(panel)))), panel);
        checkReadable(w().quoteList()->viewport(), "quote list after the blue theme");
    }

    // Until a theme is chosen, the desktop's colour scheme decides; a choice
    // holds on any desktop. The standard set's pictures stay visible on both.
    void theThemeFollowsTheDesktopUntilChosen()
    {
        const QPalette light = QStyleFactory::create(QStringLiteral("Fusion"))->standardPalette();
        // The palette is passed in, so these four cases need no change to the application's own.
        QCOMPARE(Theme::chosen(Theme::FollowDesktop, darkPalette()), Theme::Standard);
        QCOMPARE(Theme::chosen(Theme::FollowDesktop, light), Theme::Blue);
        QCOMPARE(Theme::chosen(Theme::Blue, darkPalette()), Theme::Blue);
        QCOMPARE(Theme::chosen(Theme::Standard, light), Theme::Standard);
        const auto themeOfANewWindow = [] {
            WindowFixture fresh; // settings of its own, no theme chosen
            Database db;
            db.buildDefaultTree();
            // QVERIFY holds a plain return, which a lambda with a result cannot contain, so it
            // sits in an inner one that returns nothing.
            [&] { QVERIFY(fresh.start(db)); }();
            fresh.window->show(); // the theme is put on as the window first shows
            // The theme in force and the ticked menu entry have to agree. If they do not, the
            // result is a value unlike both expected themes and the comparison fails.
            const bool checked = fresh.window->commands()
                                     .action(Theme::current() == Theme::Blue ? Cmd::ThemeBlue
                                                                             : Cmd::ThemeStandard)
                                     ->isChecked();
            return checked ? Theme::current() : Theme::Kind(-2);
        };
        QCOMPARE(themeOfANewWindow(), Theme::Standard);

        // The magnifier's handle (it runs from 15.5 to 19.5 of 24 points) is
        // drawn light on the dark desktop, dark on a light one.
        const auto handle = [] {
            // The image is asked for at each call, so a call after the palette changes shows the
            // picture for the new one. Pixel 17, 17 lies inside the handle.
            return Theme::image(Theme::Standard, QStringLiteral("actions/search"))
                .pixmap(24, 24)
                .toImage()
                .pixelColor(17, 17);
        };
        QVERIFY2(isLight(handle()), qPrintable(handle().name()));
        QApplication::setPalette(light);
        QVERIFY2(isDark(handle()), qPrintable(handle().name()));
        QCOMPARE(themeOfANewWindow(), Theme::Blue);
        // The dark palette is set just once, in initTestCase(), so without this the tests that
        // follow would run on a light desktop.
        QApplication::setPalette(darkPalette());
    }

    void dialogsKeepToTheDesktopsColours()
    {
        QuoteEditor editor(w().session().db(), nullptr, QuoteFormServices{}, &w());
        // Makes the author field read-only while the edition stays as it was, so both kinds of
        // field are checked.
        editor.setAuthorFieldsReadOnly(true);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        checkReadable(editor.findChild<QLineEdit*>(QStringLiteral("edQName")),
                      "read-only author field");
        checkReadable(editor.findChild<QLineEdit*>(QStringLiteral("RzMultiEdit7")), "edition");
        saveShot(&editor, QStringLiteral("dark-quote-editor"));

        // The window gets its quotation from this function, here a fixed one with a text and
        // nothing else.
        RandomQuoteWindow random(
            [] {
                return RandomQuote{QStringLiteral("Words"), {}, {}};
            },
            nullptr, &w());
        // There must be words in the document before the colour of the first character can be read
        // below.
        random.anotherQuote();
        random.show();
        QVERIFY(QTest::qWaitForWindowExposed(&random));
        auto* text = random.findChild<QTextBrowser*>(QStringLiteral("rve"));
        checkReadable(text->viewport(), "random quote");
        QTextCursor cursor(text->document());
        cursor.setPosition(1);
        QVERIFY(isLight(cursor.charFormat().foreground().color()));
        saveShot(&random, QStringLiteral("dark-random-quote"));

        MessageWindow message(&w());
        message.setMessage(Warning, QStringLiteral("Something to read"), QString());
        message.useOk();
        // show() returns at once, where a modal exec() would hold the test until somebody
        // answered.
        message.show();
        QVERIFY(QTest::qWaitForWindowExposed(&message));
        checkReadable(message.findChild<QLabel*>(QStringLiteral("lblTitle")), "message title");
        saveShot(&message, QStringLiteral("dark-message"));
    }

    void searchGridKeepsToTheDesktopsColours()
    {
        f.run(Cmd::AdvancedSearch);
        auto* search = w().findChild<SearchWindow*>();
        QVERIFY(search);
        search->setSearchText(QStringLiteral("saying"));
        search->Search();
        // Rows 0 and 1 are read below, and the search must have found them first. The word stands
        // in all 30 sample texts.
        QVERIFY(search->resultCount() > 2);
        // Two neighbouring rows, so that a grid with alternating colours is checked in both. The
        // colours come from the model's brushes, not from a palette; a row without a text brush
        // would read as black and fail.
        for (int row : {0, 1}) {
            const QModelIndex cell = search->results()->index(row, 1);
            QVERIFY(isDark(cell.data(Qt::BackgroundRole).value<QBrush>().color()));
            QVERIFY(isLight(cell.data(Qt::ForegroundRole).value<QBrush>().color()));
        }
        saveShot(search, QStringLiteral("dark-search"));
        search->close();
    }

    // "kept" says whether the wanted colour already has a contrast of 4.5 with its background and
    // must come back unchanged. The rows lie on both sides of that limit.
    void fixedRowColoursStayReadable_data()
    {
        QTest::addColumn<QColor>("wanted");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<bool>("kept");
        QTest::newRow("navy on white") << QColor(0, 0, 128) << QColor(Qt::white) << true;
        // About 5.1 to 1, so green just stays on white. On the dark background below, the same
        // green reaches about 3.1 and has to change.
        QTest::newRow("green on white") << QColor(0, 128, 0) << QColor(Qt::white) << true;
        QTest::newRow("navy on dark") << QColor(0, 0, 128) << QColor(0x23, 0x23, 0x23) << false;
        QTest::newRow("green on dark") << QColor(0, 128, 0) << QColor(0x23, 0x23, 0x23) << false;
        // About 4.0 to 1, a little short of the limit, while the darker grey in the next row
        // reaches about 7.0.
        QTest::newRow("mid grey on white")
            << QColor(0x7F, 0x7F, 0x7F) << QColor(Qt::white) << false;
        QTest::newRow("dark grey on white")
            << QColor(0x59, 0x59, 0x59) << QColor(Qt::white) << true;
        QTest::newRow("maroon on dark") << QColor(128, 0, 0) << QColor(0x23, 0x23, 0x23) << false;
        QTest::newRow("light grey on white")
            << QColor(0xEE, 0xEE, 0xEE) << QColor(Qt::white) << false;
    }

    void fixedRowColoursStayReadable()
    {
        QFETCH(QColor, wanted);
        QFETCH(QColor, background);
        QFETCH(bool, kept);
        const QColor shown = Theme::readable(wanted, background);
        if (kept) {
            QCOMPARE(shown, wanted);
            return;
        }
        // A colour may become lighter or darker but must keep its hue: navy may turn into a paler
        // blue, not into white. Greys have the hue -1, so a grey has to stay a grey.
        QCOMPARE(shown.hslHue(), wanted.hslHue());
        // Contrast enough for ordinary text (WCAG AA: 4.5:1).
        const auto luminance = [](const QColor& c) {
            // Turns a stored channel value into linear light, which is far from proportional:
            // 0x80, about half the scale, gives about 0.22.
            const auto channel = [](double v) {
                return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
            };
            // The weights add up to 1, so black gives 0 and white 1. Green counts most, and blue
            // so little that navy is nearly as dark as the dark background.
            return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
                   0.0722 * channel(c.blueF());
        };
        const double a = luminance(shown), b = luminance(background);
        // Taking the larger over the smaller works for light text on dark and dark on light alike.
        // The 0.05 keeps the divisor above zero for black: white on black gives 1.05 / 0.05 = 21.
        QVERIFY2((std::max(a, b) + 0.05) / (std::min(a, b) + 0.05) >= 4.5,
                 qPrintable(shown.name()));
    }
};

QTEST_MAIN(TestDarkPalette)
#include "tst_darkpalette.moc"
