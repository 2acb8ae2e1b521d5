/*
 * Drives the main window from outside through its start, database switching, closing, menus,
 * settings and panes, and checks the outcome in the widgets, the message log and the files on
 * disk. Each window runs on a data folder and a settings file in one temporary directory that is
 * emptied before each test, so a test lays down its files first and starts the window afterwards.
 * Dialogs are answered by functions queued before the command that opens them, and an answer left
 * unused fails the test. Tests of a restart close the window, destroy it and start another on the
 * same files.
 */
#include "FileBytes.h"
#include "app/DatabaseDialogs.h"
#include "app/DatabaseCommands.h"
#include "app/MainWindow.h"
#include "app/MenuBuilder.h"
#include "app/Program.h"
#include "session/Settings.h"
#include "navigator/FolderTreeModel.h"
#include "navigator/NavigatorController.h"
#include "quotelist/QuoteListView.h"
#include "ui/Ask.h"
#include "ui/Launch.h"
#include "ui/MessageDialog.h"
#include "ui/WindowPlace.h"

#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextBrowser>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QProcess>
#include <QAccessible>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>

namespace
{

// A new QFileInfo is made at each call because one kept over a write may answer with the time it
// has cached.
QDateTime modified(const QString& path)
{
    return QFileInfo(path).lastModified();
}

// Answers the next modal window of type T with `fill`, which works its
// controls as a person would; the window is never shown, so a failing check
// cannot leave a test waiting on it. Its result is what the controls made it.
template <typename T> void answerNextDialog(std::function<void(T*)> fill)
{
    // The answer is only queued here, so this has to be called before the command that opens the
    // window. The function is copied into the queue and outlives this call.
    AskSeam::queueDialog([fill](QDialog& dialog) {
        auto* typed = qobject_cast<T*>(&dialog);
        // A window of another type is rejected without running the function. The checks inside it
        // are then not made, so callers also check what the command has done.
        if (!typed)
            return int(QDialog::Rejected);
        fill(typed);
        return dialog.result();
    });
}

// Sets a file's modification time to a moment long past, so that a later
// write shows however soon it comes.
void makeOld(const QString& path)
{
    QFile f(path);
    // ReadWrite keeps the contents, where WriteOnly would empty the file. The file has to be open
    // for its time to be set.
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(
        f.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime));
}

// Writes a complete database with the default tree and one quotation, using the program's own
// writer. Called before startWindow, it gives the window something to find; names differ only by
// the directory.
void makeDatabase(const QString& dir, const QByteArray& quote)
{
    QDir().mkpath(dir);
    Database db;
    db.buildDefaultTree();
    db.quotes.push_back(quoteWith(quote));
    QVERIFY(WriteDatabaseFiles(dir, db).ok());
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;
    // The window works with a plain pointer to this store. The store is declared before the window
    // so that it is destroyed after it.
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<MainWindow> m_window;

    // Ends with a slash, so a database name can be appended directly.
    QString dataDir() const { return m_tmp.filePath("Data/"); }

    // Starts a window on the test's data folder and settings file. A test that starts a second one
    // must first close and reset the first, because this call replaces the store while an older
    // window would still be pointing at it.
    MainWindow& startWindow()
    {
        m_store = std::make_unique<SettingsStore>(m_tmp.filePath("config/Pithbook.ini"));
        MainWindowOptions options;
        options.dataDir = dataDir();
        options.store = m_store.get();
        m_window = std::make_unique<MainWindow>(options);
        m_window->start();
        return *m_window;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_tmp.isValid());
        // The temporary directory belongs to the test object and not to a single test, so it is
        // emptied and made again here. Databases and settings of an earlier test would otherwise
        // be found at the next start.
        QDir(m_tmp.path()).removeRecursively();
        QDir().mkpath(m_tmp.path());
        // Sends any lookup of the user's configuration folder to the temporary directory, so the
        // tests neither read nor change the settings of the person running them.
        qputenv("XDG_CONFIG_HOME", m_tmp.filePath("config").toUtf8());
        MessageSeam::reset();
        MessageSeam::setUnattended(true);
        // A value of -1 turns the forced write failure off. It is set here and in cleanup because
        // a test that fails halfway does not get to put it back itself.
        SetWriteFailureAfterForTesting(-1);
    }
    void cleanup()
    {
        // The window goes first because it still uses the store. The check for unused answers
        // comes last, since a failing check returns at once and would skip whatever followed it.
        m_window.reset();
        m_store.reset();
        SetWriteFailureAfterForTesting(-1);
        const bool unasked = AskSeam::hasPending();
        AskSeam::reset();
        QVERIFY(!unasked); // every queued answer was asked for
    }

    // A first start makes the folder of the Default database but no files in it; they appear when
    // the window is closed. The title, tree and focus must already be right without them.
    void firstRunMakesDefaultAndSavesItAtClose()
    {
        MainWindow& w = startWindow();
        QVERIFY(QFileInfo(dataDir() + "Default").isDir());
        QCOMPARE(w.windowTitle(), QStringLiteral("Ovix - Pithbook / Default"));
        QVERIFY(w.findChild<QLabel*>("lblVersion")
                    ->text()
                    .startsWith("Pithbook version " PITHBOOK_VERSION "\n"));
        FolderTreeModel* model = w.folderModel();
        QCOMPARE(model->rowCount(), 1);
        QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("Default"));
        QCOMPARE(model->index(0, 0, model->index(0, 0)).data().toString(),
                 QStringLiteral("Folder 1"));
        // The root has the focus after a start, and its name is the name of the database.
        QCOMPARE(w.navigator()->currentIndex(), model->index(0, 0));
        QVERIFY(!IsDatabaseDir(dataDir() + "Default")); // nothing written before the first save

        QVERIFY(w.close());
        QVERIFY(IsDatabaseDir(dataDir() + "Default"));
        // The settings were written before the database files.
        const QDateTime settingsTime = modified(m_tmp.filePath("config/Pithbook.ini"));
        QVERIFY(settingsTime.isValid());
        // Equal times are accepted, since both writes can fall within one step of the file
        // system's clock.
        QVERIFY(settingsTime <= modified(dataDir() + "Default/Categories.pbd"));
        QVERIFY(MessageSeam::log().isEmpty());
    }

    void createFlowChecksNamesAndSavesFirst()
    {
        MainWindow& w = startWindow();
        struct Attempt {
            QString name;
            QString warning;
        };
        // A name of blanks only, a name that differs from an existing one only in case, and a name
        // with a path separator. Each must be refused with its own warning and leave the open
        // database as it is.
        const QList<Attempt> refused = {
            {"   ", "A new database must have a name before it can be created."},
            {"default", "A database already exists with this name. Please choose a different one."},
            {"a/b", "cannot hold control characters"},
        };
        for (const Attempt& attempt : refused) {
            // The log is cleared for each attempt so that one warning is expected every time.
            // Unattended mode is set again after the reset, as in init.
            MessageSeam::reset();
            MessageSeam::setUnattended(true);
            // The attempt is captured by value, because the queued function is kept beyond this
            // statement.
            answerNextDialog<DatabaseNameDialog>([attempt](DatabaseNameDialog* form) {
                form->findChild<QLineEdit*>("edName")->setText(attempt.name);
                form->findChild<QPushButton*>("bOK")->click();
                // The dialog stays after the warning; leave it.
                QCOMPARE(form->result(), int(QDialog::Rejected));
                form->reject();
            });
            w.databases()->createDatabase();
            QCOMPARE(MessageSeam::log().size(), 1);
            QCOMPARE(MessageSeam::log()[0].kind, Warning);
            QVERIFY2(MessageSeam::log()[0].text.contains(attempt.warning),
                     qPrintable(MessageSeam::log()[0].text));
            QCOMPARE(w.session().CurrentDatabaseName(), QStringLiteral("Default"));
        }

        answerNextDialog<DatabaseNameDialog>([](DatabaseNameDialog* form) {
            // The blanks around the name are dropped: the database, its folder and the title all
            // say "Poems".
            form->findChild<QLineEdit*>("edName")->setText("  Poems ");
            form->findChild<QPushButton*>("bOK")->click();
        });
        w.databases()->createDatabase();
        QCOMPARE(w.session().CurrentDatabaseName(), QStringLiteral("Poems"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Ovix - Pithbook / Poems"));
        QVERIFY(IsDatabaseDir(dataDir() + "Default")); // the database left was written
        QVERIFY(QFileInfo(dataDir() + "Poems").isDir());
        QVERIFY(!IsDatabaseDir(dataDir() + "Poems")); // written at its first save
        QCOMPARE(w.folderModel()->index(0, 0).data().toString(), QStringLiteral("Poems"));
        // The new database has no files yet, so its size on disk is 0 until the save below.
        QCOMPARE(w.session().DatabaseSize(), 0);
        QVERIFY(w.saveDatabaseOrTell());
        QVERIFY(IsDatabaseDir(dataDir() + "Poems"));
    }

    void openFlowSearchesAndSwitches()
    {
        makeDatabase(dataDir() + "Poems", "A poem");
        makeDatabase(dataDir() + "Zen", "Zen");
        MainWindow& w = startWindow();
        answerNextDialog<DatabaseChooserDialog>([](DatabaseChooserDialog* d) {
            auto* list = d->findChild<QTreeWidget*>("vstDatabases");
            // The list is made from the databases that have files, so the open Default, which has
            // only a folder, is not among the two.
            QCOMPARE(list->topLevelItemCount(), 2); // Default has no files yet
            QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("Poems"));
            QVERIFY(list->topLevelItem(0)->text(2).endsWith(" KB "));
            // Open waits for a chosen row and Search for some text, so both are disabled when the
            // dialog comes up.
            QVERIFY(!d->findChild<QPushButton*>("bOpen")->isEnabled());
            QVERIFY(!d->findChild<QPushButton*>("bSearch")->isEnabled());
            // Three small letters find "Poems": the search takes part of a name and does not mind
            // case. The row it finds becomes the current one, which is what Open then uses.
            d->findChild<QLineEdit*>("edSearchFor")->setText("poe");
            d->findChild<QPushButton*>("bSearch")->click();
            QCOMPARE(list->currentItem()->text(0), QStringLiteral("Poems"));
            d->findChild<QPushButton*>("bOpen")->click();
        });
        w.databases()->openDatabase();
        QCOMPARE(w.session().CurrentDatabaseName(), QStringLiteral("Poems"));
        QCOMPARE(w.session().db().quotes.size(), std::size_t(1));
        QVERIFY(IsDatabaseDir(dataDir() + "Default")); // saved before leaving it
        // The size is now that of files on disk, in contrast to a database that has not been
        // saved.
        QVERIFY(w.session().DatabaseSize() > 0);
        // The dialog remembered its place.
        QVERIFY(m_store->readSubkeyInt(SettingsKeys::ChooseDBForm, "Width").has_value());

        // Choosing the open database again writes nothing.
        makeOld(dataDir() + "Poems/Quotes.pbd");
        const QDateTime before = modified(dataDir() + "Poems/Quotes.pbd");
        // The name in capitals means the database that is already open. The switch must see that
        // in spite of the case and leave without saving or reading.
        w.databases()->switchDatabase("POEMS");
        QCOMPARE(modified(dataDir() + "Poems/Quotes.pbd"), before);
        // A directory that lacks a file is not opened.
        QDir().mkpath(dataDir() + "Broken");
        w.databases()->switchDatabase("Broken");
        QCOMPARE(w.session().CurrentDatabaseName(), QStringLiteral("Poems"));
    }

    // Enter in the search box only searches; Enter in the list then opens.
    void chooseDialogEnterInSearchBoxOnlySearches_data()
    {
        QTest::addColumn<int>("key");
        // The two keys have different codes, and a dialog that handles only one of them would
        // accept on the other. Each runs as a test of its own.
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    }
    void chooseDialogEnterInSearchBoxOnlySearches()
    {
        QFETCH(int, key);
        // An empty WindowPlace gives the dialog nowhere to read or store its position, so this
        // test does not depend on settings.
        DatabaseChooserDialog d({{"Default", {}}, {"Poems", {}}, {"Zen", {}}}, WindowPlace{});
        d.show();
        // The dialog is really shown here, unlike those answered through the queue, because the
        // test is about key events and where the focus goes.
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        auto* search = d.findChild<QLineEdit*>("edSearchFor");
        auto* list = d.findChild<QTreeWidget*>("vstDatabases");
        QTest::keyClicks(search, "zen");
        QTest::keyClick(search, Qt::Key(key));
        // The first key press must leave the dialog open with nothing chosen. It selects the row
        // and moves the focus to the list, so the same key pressed again opens the database.
        QVERIFY(d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QVERIFY(d.chosenName().isEmpty());
        QCOMPARE(list->currentItem()->text(0), QStringLiteral("Zen"));
        QCOMPARE(QApplication::focusWidget(), list);
        QTest::keyClick(list, Qt::Key(key));
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.chosenName(), QStringLiteral("Zen"));
    }

    // The date and size columns show their caption and texts whole, in any locale.
    void chooseDialogColumnsFitTheirTexts_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("C") << "C";
        QTest::newRow("en_US") << "en_US";
        QTest::newRow("de_DE") << "de_DE";
    }
    void chooseDialogColumnsFitTheirTexts()
    {
        QFETCH(QString, locale);
        // A default-constructed QLocale is a copy of the current default. The guard puts it back
        // on every way out, also when a check fails and returns early.
        const QLocale before;
        QLocale::setDefault(QLocale(locale));
        const auto restore = qScopeGuard([before] { QLocale::setDefault(before); });
        DatabaseEntry entry{"Poems", {}};
        // Day, month, hour, minute and second all have two digits and the size has nine, so the
        // texts are about as wide as these columns have to hold.
        entry.scan.newestTime = QDateTime(QDate(2026, 12, 28), QTime(23, 58, 58));
        entry.scan.totalSize = 987654321;
        DatabaseChooserDialog d({entry, {"Zen", {}}}, WindowPlace{});
        auto* list = d.findChild<QTreeWidget*>("vstDatabases");
        QHeaderView* header = list->header();
        const QTreeWidgetItem* item = list->topLevelItem(0);
        QVERIFY(!item->text(1).isEmpty());
        // The style keeps this much on each side of an item's text, or shortens it.
        const int textMargin =
            list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
        // Column 1 holds the date and column 2 the size. Each must be wide enough both for its
        // caption, given by the size hint, and for its text with the margin on either side.
        for (int c : {1, 2}) {
            const int width = header->sectionSize(c);
            QVERIFY2(width >= header->sectionSizeHint(c),
                     qPrintable(header->model()->headerData(c, Qt::Horizontal).toString()));
            QVERIFY2(width >= list->fontMetrics().horizontalAdvance(item->text(c)) + 2 * textMargin,
                     qPrintable(item->text(c)));
        }
        // The designed widths stay the least.
        QVERIFY(header->sectionSize(0) >= 200 && header->sectionSize(1) >= 140 &&
                header->sectionSize(2) >= 65);
        // At first all of them show without scrolling sideways.
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        // Widening the columns must widen the list with them, or the last one would be out of
        // sight when the dialog opens.
        QVERIFY(!list->horizontalScrollBar()->isVisible());
    }

    // A place kept from a screen that has gone (or a larger one) comes onto
    // the screen there is: the size kept when it fits, shrunk when not.
    void fitOnScreens_data()
    {
        QTest::addColumn<QRect>("place");
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<QRect>("expected");
        const QRect laptop(0, 0, 1280, 1024);
        const QRect second(1280, 0, 1024, 768);
        QTest::newRow("on screen")
            << QRect(100, 100, 400, 300) << QList<QRect>{laptop} << QRect(100, 100, 400, 300);
        // The window is moved just far enough to fit: the screen is 1280 wide and the window 400,
        // so its left edge comes to 880. Its top is on the screen already and stays at 100.
        QTest::newRow("gone right")
            << QRect(5000, 100, 400, 300) << QList<QRect>{laptop} << QRect(880, 100, 400, 300);
        // Off the screen on both sides at once, so both coordinates are raised to the screen's
        // corner.
        QTest::newRow("gone up left")
            << QRect(-3000, -2000, 400, 300) << QList<QRect>{laptop} << QRect(0, 0, 400, 300);
        // Both sides are larger than the screen, so the window takes the whole screen, 1280 by
        // 1024 from its corner.
        QTest::newRow("too large") << QRect(5000, 50, 2000, 1500) << QList<QRect>{laptop} << laptop;
        // The top left corner is on the screen but the rest is not. The limits are 1280 - 400 =
        // 880 across and 1024 - 300 = 724 down.
        QTest::newRow("partly off")
            << QRect(1100, 900, 400, 300) << QList<QRect>{laptop} << QRect(880, 724, 400, 300);
        // The place touches neither screen, so the nearer one is taken. It ends at 1280 + 1024 =
        // 2304, which puts the left edge at 2304 - 400 = 1904.
        QTest::newRow("nearest of two")
            << QRect(3000, 200, 400, 300) << QList<QRect>{laptop, second}
            << QRect(1904, 200, 400, 300);
        // The window reaches from 1200 to 1600, with 80 pixels on the first screen and 320 on the
        // second. It goes to the second, although its corner is on the first, and starts at 1280.
        QTest::newRow("most overlap") << QRect(1200, 100, 400, 300) << QList<QRect>{laptop, second}
                                      << QRect(1280, 100, 400, 300);
        // The usable area begins at 30, below the bar, so the window comes down by that much and
        // its title bar can be reached.
        QTest::newRow("below a top bar")
            << QRect(100, 0, 400, 300) << QList<QRect>{QRect(0, 30, 1280, 994)}
            << QRect(100, 30, 400, 300);
        // Without a screen there is nothing to fit to, and the place comes back unchanged.
        QTest::newRow("no screen")
            << QRect(5000, 100, 400, 300) << QList<QRect>{} << QRect(5000, 100, 400, 300);
    }
    void fitOnScreens()
    {
        QFETCH(QRect, place);
        QFETCH(QList<QRect>, screens);
        QFETCH(QRect, expected);
        QCOMPARE(FitOnScreens(place, screens), expected);
    }

    void placesFromGoneScreensComeBack_data()
    {
        QTest::addColumn<QRect>("stored");
        QTest::addColumn<bool>("sizeKept");
        // This size is expected to fit the screen the tests run on, so only the position changes.
        // The second row is larger than that screen both ways and is shrunk to it.
        QTest::newRow("gone screen") << QRect(5000, 100, 560, 400) << true;
        QTest::newRow("larger than the screen") << QRect(-4000, 3000, 5000, 4000) << false;
    }
    void placesFromGoneScreensComeBack()
    {
        QFETCH(QRect, stored);
        QFETCH(bool, sizeKept);
        // The real screen is used here, so the checks are relative to it and no fixed coordinates
        // are expected.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        const auto check = [&](const QRect& shown) {
            QVERIFY2(screen.contains(shown), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                            .arg(shown.x())
                                                            .arg(shown.y())
                                                            .arg(shown.width())
                                                            .arg(shown.height())));
            if (sizeKept)
                QCOMPARE(shown.size(), stored.size());
            else
                QCOMPARE(shown.size(), screen.size());
        };

        WindowPlace place;
        // Stands in for the stored settings. Any name other than the first three is answered with
        // the height.
        place.read = [stored](const QString& name) -> std::optional<int> {
            if (name == "Left")
                return stored.left();
            if (name == "Top")
                return stored.top();
            if (name == "Width")
                return stored.width();
            return stored.height();
        };
        DatabaseChooserDialog dialog({}, place);
        check(dialog.geometry());

        QDir().mkpath(m_tmp.filePath("config"));
        {
            // The store and its settings object live in this block only. They are gone when it
            // ends, so the values are in the file before the window's own store opens it.
            SettingsStore store(m_tmp.filePath("config/Pithbook.ini"));
            auto qs = store.open();
            qs->beginGroup(SettingsStore::groupPath(QString::fromLatin1(SettingsKeys::Main)));
            qs->setValue("MainWindow.Left", stored.left());
            qs->setValue("MainWindow.Top", stored.top());
            qs->setValue("MainWindow.Width", stored.width());
            qs->setValue("MainWindow.Height", stored.height());
        }
        // The main window must treat its stored place as the dialog does, though it reads it from
        // the settings file under its own key names.
        MainWindow& w = startWindow();
        check(w.geometry());
    }

    void reopenMenuNestsItsEntries()
    {
        // 44 databases named Db00..Db43, and Default: 45 in all.
        for (int i = 0; i < 44; ++i)
            makeDatabase(dataDir() + QStringLiteral("Db%1").arg(i, 2, 10, QLatin1Char('0')), "q");
        makeDatabase(dataDir() + "Default", "q");
        MainWindow& w = startWindow();
        w.databases()->switchDatabase("Db03");
        QMenu* reopen = w.findChild<QMenu*>("menuReopen");
        QVERIFY(reopen);
        // The menu is filled when it is about to open. Sending the signal by hand fills it without
        // showing it.
        Q_EMIT reopen->aboutToShow();
        QList<QAction*> top = reopen->actions();
        // Open..., separator, 19 names, separator, More...
        QCOMPARE(top.size(), 1 + 1 + 19 + 1 + 1);
        QCOMPARE(top[0]->text(), QStringLiteral("Open an Existing Database"));
        QVERIFY(top[1]->isSeparator());
        QCOMPARE(top[2]->text(), QStringLiteral("Db00"));
        // Two entries stand before the names, so Db03 is at 2 + 3 = 5.
        QVERIFY(top[5]->isChecked()); // Db03 is open
        QVERIFY(!top[4]->isChecked());
        QVERIFY(top[21]->isSeparator());
        QMenu* more = top[22]->menu();
        QVERIFY(more);
        QCOMPARE(top[22]->text(), QStringLiteral("More..."));
        QList<QAction*> second = more->actions();
        // The first level took 19 names, Db00 to Db18, so this one begins at Db19. It has room for
        // 20, up to Db38, followed again by a separator and a further More.
        QCOMPARE(second.size(), 20 + 1 + 1);
        QCOMPARE(second[0]->text(), QStringLiteral("Db19"));
        QMenu* last = second[21]->menu();
        QVERIFY(last);
        // What is left is 45 - 19 - 20 = 6 names: Db39 to Db43 and Default.
        QCOMPARE(last->actions().size(), 6);
        QCOMPARE(last->actions().last()->text(), QStringLiteral("Default"));
        // Choosing an entry switches.
        last->actions().first()->trigger();
        QCOMPARE(w.session().CurrentDatabaseName(), QStringLiteral("Db39"));
    }

    void closeWhoseSaveFailsKeepsTheWindow()
    {
        makeDatabase(dataDir() + "Default", "keep me");
        MainWindow& w = startWindow();
        w.show();
        // The bytes are read before the change, so that the comparison after the failed close
        // covers the whole file.
        const QByteArray before = [this] {
            QFile f(dataDir() + "Default/Quotes.pbd");
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        // A new quotation and a new folder change two files. Saving them must work for both or for
        // neither.
        w.session().db().quotes.push_back(quoteWith("new one"));
        // The folder file, written whole with the quotation, fails.
        w.session().db().AddFolderNode(w.session().db().folders.firstNode(), "New folder");
        // With 0 the very next write fails, so no file gets through before the failure.
        SetWriteFailureAfterForTesting(0);
        QVERIFY(!w.close());
        QVERIFY(w.isVisible());
        QCOMPARE(MessageSeam::log().size(), 1);
        QCOMPARE(MessageSeam::log()[0].kind, Error);
        QVERIFY(MessageSeam::log()[0].text.contains("Categories.pbd"));
        QFile f(dataDir() + "Default/Quotes.pbd");
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The message names the folder file, yet the quotation file must be untouched as well. A
        // new quotation on disk could otherwise refer to a folder that was not saved.
        QCOMPARE(f.readAll(), before);
        // Once the disk takes it again, the close saves everything.
        SetWriteFailureAfterForTesting(-1);
        // The changes were kept in memory after the failure, so a second close can still write
        // them: one quotation from before and one new.
        QVERIFY(w.close());
        Database back;
        ReadDatabaseFiles(dataDir() + "Default", back);
        QCOMPARE(back.quotes.size(), std::size_t(2));
    }

    void unreadableFilesAreToldOnceShown()
    {
        makeDatabase(dataDir() + "Default", "x");
        QFile f(dataDir() + "Default/Quotes.pbd");
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file is overwritten with a header that the program does not accept, followed by text
        // that is no record.
        f.write("Ovix - Pithbook v9.0 - Quotes and then some");
        f.close();
        MainWindow& w = startWindow();
        // The failure has happened during the start, but it is held back until the window is
        // visible. It then comes from the event loop, which is why the check below waits for it.
        QVERIFY(MessageSeam::log().isEmpty());
        w.show();
        QTRY_COMPARE(MessageSeam::log().size(), 1);
        QVERIFY(MessageSeam::log()[0].text.contains("Quotes.pbd"));
        QVERIFY(MessageSeam::log()[0].text.contains("copy"));
    }

    void wrongTypedSettingIsToldOnceAndTheDatabaseStillOpens()
    {
        makeDatabase(dataDir() + "Poems", "A poem");
        QDir().mkpath(m_tmp.filePath("config/Pithbook"));
        QFile ini(m_tmp.filePath("config/Pithbook.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // A backslash in an INI key separates groups, so both lines belong to the Pithbook group
        // under Software. The first value should be a number and is not; the second is good and
        // must be used all the same.
        ini.write(
            "[Software]\nPithbook\\MainWindow.Top=abc\nPithbook\\CurrentDatabaseName=Poems\n");
        ini.close();
        MainWindow& w = startWindow();
        QCOMPARE(w.session().CurrentDatabaseName(), QStringLiteral("Poems"));
        QCOMPARE(w.session().db().quotes.size(), std::size_t(1));
        w.show();
        QTRY_COMPARE(MessageSeam::log().size(), 1);
        // The message names the setting, so the person can find the line in the file.
        QVERIFY(MessageSeam::log()[0].text.contains("MainWindow.Top"));
    }

    // The window can come up while a large database is still being read;
    // what the start has to tell waits until the database is in.
    void windowComesUpWhileALargeDatabaseIsRead()
    {
        Database db;
        db.buildDefaultTree();
        const QByteArray text(10000, 'q');
        // 4000 texts of 10,000 bytes each. A smaller database might be read in one piece, and the
        // callback would have no chance to run in between.
        for (int i = 0; i < 4000; ++i) // 40 MB: read in several pieces
            db.quotes.push_back(quoteWith(text, 100, 101));
        QDir().mkpath(dataDir() + "Default");
        QVERIFY(WriteDatabaseFiles(dataDir() + "Default", db).ok());
        QDir().mkpath(m_tmp.filePath("config"));
        QFile ini(m_tmp.filePath("config/Pithbook.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Software]\nPithbook\\MainWindow.Top=abc\n");
        ini.close();

        // The window is made here and not by startWindow, because the callback has to be among the
        // options and the two stages of the start are called one by one.
        m_store = std::make_unique<SettingsStore>(m_tmp.filePath("config/Pithbook.ini"));
        MainWindowOptions options;
        options.dataDir = dataDir();
        options.store = m_store.get();
        int shownWhileReading = 0;
        qsizetype toldWhileReading = 0;
        // The callback uses m_window, which is assigned below. That holds because it is called
        // only once openStartDatabase is running, not while the window is being constructed.
        options.whileStartOpens = [&] {
            // A call outside the loading is not counted, so the number below speaks only of the
            // time when records were being read.
            if (!m_window->session().isLoading())
                return;
            if (!m_window->isVisible())
                m_window->show();
            // Running the events gives a waiting message its chance to appear. The log is added up
            // right after it, so a message that came too early would be noticed.
            QCoreApplication::processEvents();
            ++shownWhileReading;
            toldWhileReading += MessageSeam::log().size();
        };
        m_window = std::make_unique<MainWindow>(options);
        m_window->startSettings();
        QVERIFY(m_window->openStartDatabase());
        // Twice at least, which shows that control comes back between pieces of the file and not
        // just once.
        QVERIFY2(shownWhileReading >= 2, QByteArray::number(shownWhileReading));
        QCOMPARE(toldWhileReading, 0);
        QCOMPARE(m_window->session().db().quotes.size(), std::size_t(4000));
        // The wrong setting was found before the database was read, but it is told only
        // afterwards.
        QTRY_COMPARE(MessageSeam::log().size(), 1);
        QVERIFY(MessageSeam::log()[0].text.contains("MainWindow.Top"));
    }

    void hiddenEntriesKeepTheirKeys()
    {
        MainWindow& w = startWindow();
        w.show();
        // Shortcuts work only in a window that is shown and active, so the key press below has to
        // wait for this.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QMenu* file = w.findChild<QMenu*>("menuFile");
        QAction* saveEntry = file->findChild<QAction*>("actSaveEntry");
        // The entry in the menu and the command are two different actions. Hiding the entry must
        // not touch the command, since an action that is itself hidden no longer answers its
        // shortcut.
        QVERIFY(saveEntry && !saveEntry->isVisible());
        QAction* save = w.commands().action(Cmd::Save);
        QCOMPARE(save->shortcut(), QKeySequence("Ctrl+S"));
        QVERIFY(save->isEnabled());
        QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
        // A first start has written no files, so their presence shows that the key really saved.
        QVERIFY(IsDatabaseDir(dataDir() + "Default"));
        // The Edit menu shows Undo and Redo; its folder clipboard entries are hidden.
        QMenu* edit = w.findChild<QMenu*>("menuEdit");
        QVERIFY(edit->menuAction()->isVisible());
        QAction* cutEntry = edit->findChild<QAction*>("actCutEntry");
        QVERIFY(cutEntry && !cutEntry->isVisible());
    }

    void toolsMenuListsOtherPrograms()
    {
        // An empty file is enough, because the menu only asks whether the program is there and the
        // launch is captured.
        QFile tool(m_tmp.filePath("tool.sh"));
        QVERIFY(tool.open(QIODevice::WriteOnly));
        tool.close();
        SettingsStore store(m_tmp.filePath("config/Pithbook.ini"));
        const QString ovix = QStringLiteral("Software\\Ovix\\");
        // Three entries are registered: a complete one, one whose program does not exist and one
        // without a display name. Only the first may appear in the menu.
        store.writeSubkeyString(ovix + "Quotes Tool", "Executable", tool.fileName());
        store.writeSubkeyString(ovix + "Quotes Tool", "DisplayName", "Quotes Tool");
        store.writeSubkeyString(ovix + "Gone", "Executable", m_tmp.filePath("missing"));
        store.writeSubkeyString(ovix + "Gone", "DisplayName", "Gone");
        store.writeSubkeyString(ovix + "NoName", "Executable", tool.fileName());

        MainWindow& w = startWindow();
        QMenu* tools = w.findChild<QMenu*>("menuTools");
        QStringList captions;
        for (QAction* a : tools->actions())
            captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(captions, (QStringList{"Find &Duplicate Quotations...", "-", "&Settings && Preferences",
                                        "-", "Quotes Tool"}));

        LaunchSeam::reset();
        // While capturing, a start is recorded and no process is run.
        LaunchSeam::setCapturing(true);
        tools->actions().last()->trigger();
        QCOMPARE(LaunchSeam::startedPrograms().size(), 1);
        QCOMPARE(LaunchSeam::startedPrograms()[0].program, tool.fileName());

        // A program that has gone since the start is reported, not started.
        QFile::remove(tool.fileName());
        tools->actions().last()->trigger();
        QCOMPARE(LaunchSeam::startedPrograms().size(), 1);
        QCOMPARE(MessageSeam::log().size(), 1);
        QCOMPARE(MessageSeam::log()[0].kind, Information);
        QCOMPARE(MessageSeam::log()[0].text,
                 "Quotes Tool is no longer at the installed location: " + tool.fileName());
        LaunchSeam::reset();
    }

    void browsingFillsListPreviewAndStatus()
    {
        QDir().mkpath(dataDir() + "Default");
        Database db;
        db.buildDefaultTree();
        // The quotation in this subfolder must not appear in the list or the count of folder 101,
        // which show only what is directly in it.
        const std::int32_t sub = db.AddFolderNode(db.FindFolderNode(101), "Sub");
        AuthorRecord seneca = authorWith(100, "Seneca", "Lucius");
        db.authors.append(seneca);
        db.quotes.push_back(quoteWith("Second", 100, 101));
        db.quotes.push_back(quoteWith("First\r\nline two", 100, 101));
        db.quotes.push_back(quoteWith("Elsewhere", 100, sub));
        QVERIFY(WriteDatabaseFiles(dataDir() + "Default", db).ok());

        MainWindow& w = startWindow();
        auto* right = w.findChild<QStackedWidget*>("RightArea");
        // The root has the focus after the start and shows the home panel. Focusing a folder
        // brings up the panel with the list instead.
        QCOMPARE(right->currentWidget()->objectName(), QStringLiteral("RzPanelHome"));
        NavigatorController* nav = w.navigatorController();
        nav->focusFolder(w.session().db().FindFolderNode(101));
        QCOMPARE(right->currentWidget()->objectName(), QStringLiteral("RzPanel3"));
        QuoteListView* list = w.quoteList();
        QCOMPARE(list->quoteModel()->rowCount(), 2);
        QCOMPARE(list->focusedRow(), 0);
        QVERIFY(w.preview()->toPlainText().startsWith("Second"));
        QCOMPARE(w.viewState().FocusedQuoteOwner, QStringLiteral("Seneca, Lucius"));

        // The status texts and the folder's count are brought up to date by this call, so it comes
        // before they are read.
        w.refreshStatus();
        QCOMPARE(w.session().db().FindFolderNode(101)->data().QuoteCount, 2);
        // The single folder is the subfolder of 101. The third quotation is in there, so the count
        // of quotations is 2.
        QCOMPARE(w.findChild<QLabel*>("pnlFolders")->text(), QStringLiteral(" Folders: 1"));
        QCOMPARE(w.findChild<QLabel*>("pnlQuotes")->text(), QStringLiteral(" Quotes: 2"));
        QCOMPARE(w.findChild<QLabel*>("pnlAuthors")->text(), QStringLiteral(" Authors: 1"));

        // Previous from the first row wraps to the last; next wraps back.
        w.commands().action(Cmd::PreviewPrevious)->trigger();
        QCOMPARE(list->focusedRow(), 1);
        // The second row is the quotation with a line break, which gives the preview two text
        // blocks.
        QCOMPARE(w.preview()->document()->blockCount(), 2);
        w.commands().action(Cmd::PreviewNext)->trigger();
        QCOMPARE(list->focusedRow(), 0);

        // Copy quote text: every selected row in list order.
        list->selectAll();
        w.refreshStatus();
        w.commands().action(Cmd::CopyQuoteText)->trigger();
        // Each quotation stands in quotes with its author after a dash and ends in CR LF. The line
        // break inside the second one is kept.
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral(
                     "\"Second\" - Seneca, Lucius\r\n\"First\r\nline two\" - Seneca, Lucius\r\n"));

        // The zoom is kept in the settings.
        w.commands().action(Cmd::PreviewZoomIn)->trigger();
        QCOMPARE(w.settings().CurrentFontScaling, 120);
    }

    void listColumnsAreRememberedAcrossStarts()
    {
        {
            MainWindow& w = startWindow();
            QAction* language = w.quoteList()->columnAction(10);
            QVERIFY(language);
            // Column 10 is hidden at first, so a shown column after the restart can only come from
            // the stored choice.
            QVERIFY(!w.quoteList()->isColumnShown(10));
            language->trigger();
            QVERIFY(w.quoteList()->isColumnShown(10));
            w.quoteList()->setSortState(2, Qt::DescendingOrder);
            QVERIFY(w.close());
            // Closing writes the settings, and the reset destroys the window before startWindow
            // replaces the store it uses.
            m_window.reset();
        }
        MainWindow& again = startWindow();
        QVERIFY(again.quoteList()->isColumnShown(10));
        QCOMPARE(again.quoteList()->sortColumn(), 2);
        QCOMPARE(again.quoteList()->sortOrder(), Qt::DescendingOrder);
    }

    // Every show/hide choice of the View menu comes back after a restart, its
    // check mark showing it in the menu (no icon taking the mark's place).
    void viewChoicesAreRememberedAcrossStarts()
    {
        // Each command with the part it shows (tooltips have none).
        const std::pair<Cmd, const char*> choices[] = {
            {Cmd::ViewSearchStatusBar, "CyberGradPanel2"},
            {Cmd::ViewMainToolbar, "TBToolbar12"},
            {Cmd::ViewNavigatorToolbar, "NavigatorCaption"},
            {Cmd::ViewAuthorsToolbar, "AuthorsCaption"},
            {Cmd::ViewPreviewToolbar, "PreviewCaption"},
            {Cmd::ViewFolders, "RzPanel1"},
            {Cmd::ViewTooltips, nullptr}};
        {
            MainWindow& w = startWindow();
            for (const auto& [cmd, name] : choices) {
                QAction* a = w.commands().action(cmd);
                // All these choices are on at the first start, so one trigger turns each off. The
                // restart then has to bring back the state that is not the default.
                QVERIFY(a->isCheckable() && a->isChecked() && !a->isIconVisibleInMenu());
                QVERIFY(w.findChild<QMenu*>("menuView")->actions().contains(a));
                a->trigger();
                QVERIFY(!a->isChecked());
            }
            QVERIFY(w.close());
            m_window.reset();
        }
        MainWindow& again = startWindow();
        for (const auto& [cmd, name] : choices) {
            QVERIFY2(!again.commands().action(cmd)->isChecked(), name);
            // The tooltips command has no part of its own in the window, so only its check mark is
            // looked at.
            if (name) {
                auto* part = again.findChild<QWidget*>(name);
                // This window is not shown, and isVisible would be false for every part.
                // isVisibleTo tells whether the part would show if the window did.
                QVERIFY2(part && !part->isVisibleTo(&again), name);
            }
        }
    }

    // A damaged folder file can chain folders tens of thousands deep; the
    // window must open it (the deepest folders shown closed).
    void veryDeepFolderChainOpens()
    {
        QDir().mkpath(dataDir() + "Default");
        // The file is put together record by record behind its header, since this shape is meant
        // to come from damage and not from the program. Each record lies one level below the one
        // before it.
        QByteArray folders(FileHeaders::Folders);
        for (int i = 0; i < 40000; ++i)
            folders += RecordImage::encode(folderRecord(i ? 100 + i : 0, "F", i));
        QVERIFY(writeFile(dataDir() + "Default/Categories.pbd", folders));
        MainWindow& w = startWindow();
        // Showing the window makes the view lay out the tree, which a recursive walk over 40,000
        // levels could not do on an ordinary stack.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.session().db().folders.nodeCount(), 40000);
        QVERIFY(w.close());
        // Closed in the view, the folders keep their stored state.
        Database back;
        ReadDatabaseFiles(dataDir() + "Default", back);
        QCOMPARE(back.folders.nodeCount(), 40000);
        int expanded = 0;
        // A true value adds 1, so the sum is the number of expanded folders. It must equal the
        // number of records: what the view closes for its own sake must not be saved.
        back.folders.forEachPreOrder([&expanded](FolderNode* n) { expanded += n->isExpanded(); });
        QCOMPARE(expanded, 40000);
    }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("noSplash");
        QTest::addColumn<QString>("dataDir");
        QTest::newRow("none") << QStringList{"pithbook"} << false << QString();
        // The option is found at any position, and the unknown word before it is passed over
        // without an error. The next row shows that case matters.
        QTest::newRow("nosplash") << QStringList{"pithbook", "x", "-nosplash"} << true << QString();
        QTest::newRow("capitals do not count")
            << QStringList{"pithbook", "-NOSPLASH"} << false << QString();
        // The directory is the argument after the option, and the arguments behind it are still
        // read.
        QTest::newRow("data dir") << QStringList{"pithbook", "--data-dir", "/d", "-nosplash"}
                                  << true << "/d";
    }
    void commandLine()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, noSplash);
        QFETCH(QString, dataDir);
        const CommandLine c = ParseCommandLine(args);
        QCOMPARE(c.noSplash, noSplash);
        QCOMPARE(c.dataDir, dataDir);
        QVERIFY(c.error.isEmpty());
    }

    // The desktop's usual keys beside the program's own (shown in the menus),
    // and no key carries out two commands.
    void desktopKeysAndNoKeyTwice()
    {
        MainWindow& w = startWindow();
        const std::pair<Cmd, const char*> usual[] = {{Cmd::Exit, "Ctrl+Q"},
                                                     {Cmd::Settings, "Ctrl+,"},
                                                     {Cmd::HelpOnPithbook, "F1"},
                                                     {Cmd::AdvancedSearch, "Ctrl+F"},
                                                     {Cmd::Back, "Alt+Left"},
                                                     {Cmd::Forward, "Alt+Right"}};
        // All shortcuts of the command are searched, because the desktop's key may be the second
        // one beside the program's own.
        for (const auto& [cmd, key] : usual)
            QVERIFY2(w.commands().action(cmd)->shortcuts().contains(QKeySequence(key)), key);
        // shortcut() gives the first key, the one the menu shows. For Back it stays F10, and
        // Alt+Left comes after it.
        QCOMPARE(w.commands().action(Cmd::Back)->shortcut(), QKeySequence("F10"));
        QHash<QKeySequence, QString> taken;
        // Goes through every command by its number, so Count must stay the last value and each
        // command before it must have an action. A clash is reported with the key and both
        // commands.
        for (int c = 0; c < int(Cmd::Count); ++c) {
            QAction* a = w.commands().action(Cmd(c));
            for (const QKeySequence& key : a->shortcuts()) {
                QVERIFY2(!taken.contains(key), qPrintable(key.toString() + " of " +
                                                          a->objectName() + " and " +
                                                          taken.value(key)));
                taken.insert(key, a->objectName());
            }
        }
    }

    // What a screen reader says of the main parts: each its own name.
    void mainPartsHaveAccessibleNames()
    {
        MainWindow& w = startWindow();
        QStringList names;
        for (const char* part : {"vst", "vstAuthors", "vdt", "prve", "RzMultiEdit1"}) {
            auto* widget = w.findChild<QWidget*>(part);
            QVERIFY2(widget, part);
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(widget);
            QVERIFY2(a, part);
            // The name is trimmed, so one made of blanks counts as empty. Names already heard are
            // collected, because two parts with the same name could not be told apart by ear.
            const QString name = a->text(QAccessible::Name).trimmed();
            QVERIFY2(!name.isEmpty() && !names.contains(name), part);
            names << name;
        }
    }

    // Help and version need no display: they answer before any window
    // system is opened (with none, opening one aborts the program).
    void helpAndVersionWithoutADisplay()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The child must not inherit a display or a platform choice from the test run, which may
        // itself be using a platform that needs no display.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(name);
        for (const QString& option : {QStringLiteral("--version"), QStringLiteral("--help")}) {
            QProcess p;
            p.setProcessEnvironment(env);
            p.start(QStringLiteral(PITHBOOK_APP), {option});
            QVERIFY(p.waitForFinished(20000));
            // An exit code means something only after a normal exit, so the kind of exit is
            // checked first. An abort while opening the window system would show here.
            QCOMPARE(p.exitStatus(), QProcess::NormalExit);
            QCOMPARE(p.exitCode(), 0);
            const QByteArray out = p.readAllStandardOutput();
            QVERIFY2(out.startsWith(option == "--version" ? "pithbook " PITHBOOK_VERSION "\n"
                                                          : "Usage: pithbook"),
                     out.constData());
        }
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
