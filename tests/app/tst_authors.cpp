// The author pane of the main window: its rows, focusing an author, sorting,
// the author commands from the menu, the keys and the context menu, the
// author editor answered through the dialog seam, and the authors file on
// disk after each change.

#include "SmallFileSystem.h"
#include "WindowFixture.h"
#include "../common/FocusChain.h"
#include "editing/AuthorEditor.h"
#include "editing/AuthorListModel.h"
#include "navigator/NavigatorController.h"
#include "quotelist/QuoteListView.h"
#include "storage/TDateTime.h"
#include "ui/Ask.h"
#include "ui/Launch.h"
#include "ui/MessageDialog.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTreeView>

namespace
{
// Folders 101 ("Folder 1") and 103 ("Other"); authors, in list order:
//   0 Wilde, Oscar (100): two quotations, a stored count of 7
//   1 austen, Jane (101): e-mail and home page, one quotation in both folders
//   2 Cato (102): none
void fillSample(Database& db)
{
    // The default tree comes first because the new folder is hung under its first node. The
    // returned id is checked because the quotations below are filed under the literal number 103,
    // and 101 has to exist already.
    db.buildDefaultTree();
    QCOMPARE(db.AddFolderNode(db.folders.firstNode(), "Other"), 103);
    AuthorRecord wilde = authorWith(100, "Wilde", "Oscar");
    // The stored count differs from the two quotations filed below, so a test can tell a count
    // read from the record (7) from one that was recounted (2).
    wilde.QuoteCount = 7;
    db.authors.append(wilde);
    // The lower-case surname shows how the pane sorts. By character code "austen" would come after
    // "Cato" and "Wilde", but the pane is expected to list it first.
    AuthorRecord austen = authorWith(101, "austen", "Jane");
    austen.Email.assign("jane@example.org");
    austen.HomePage.assign("https://example.org/jane");
    db.authors.append(austen);
    db.authors.append(authorWith(102, "Cato"));
    // The arguments are text, author id and folder id. Tests refer to the quotations by position:
    // 0 is "Be yourself", 1 is "It is a truth", 2 is "Experience is".
    db.quotes.push_back(quoteWith("Be yourself", 100, 101));
    QuoteRecord both = quoteWith("It is a truth", 101, 103);
    // A second entry in FolderIds files the same record in another folder instead of copying it.
    // Folder 101 therefore holds quotations 0 and 1, and folder 103 holds 1 and 2.
    both.FolderIds[1] = 101;
    db.quotes.push_back(both);
    db.quotes.push_back(quoteWith("Experience is", 100, 103));
}

// Fills a database, starts the fixture's window on it and passes on whether the start worked.
// Callers wrap it in QVERIFY so that they stop before using f.window. The local database ends
// here, so tests reach the running data through w.session().db().
bool startOnSample(WindowFixture& f)
{
    Database db;
    fillSample(db);
    return f.start(db);
}

// Answers the next author editor: `fill` types into its fields and presses
// its buttons as a person would; its result is what the buttons made it.
void answerAuthorForm(std::function<void(AuthorEditor&)> fill)
{
    // Queues a handler that runs later, when the command opens its dialog, so it has to be queued
    // before the command is triggered. The function is captured by value because the parameter is
    // gone by then.
    AskSeam::queueDialog([fill](QDialog& dialog) {
        auto* form = qobject_cast<AuthorEditor*>(&dialog);
        // A dialog of another type is answered as cancelled instead of being cast blindly. The
        // cast to int gives both returns the same type, which a lambda with a deduced return type
        // needs.
        if (!form)
            return int(QDialog::Rejected);
        fill(*form);
        // A refused save leaves the result at Rejected, and an accepted one sets it, so the caller
        // sees the same outcome as after real clicks.
        return dialog.result();
    });
}

// Replaces the whole content of the field with the given object name. QVERIFY leaves only this
// helper when the field is missing: the test is marked as failed, but the calling lambda goes on.
void type(AuthorEditor& form, const char* field, const QString& text)
{
    auto* edit = form.findChild<QLineEdit*>(QString::fromLatin1(field));
    QVERIFY(edit);
    edit->setText(text);
}

QString field(AuthorEditor& form, const char* name)
{
    auto* edit = form.findChild<QLineEdit*>(QString::fromLatin1(name));
    return edit ? edit->text() : QStringLiteral("<none>");
}

// Sets the modification time back by two days, so a later rewrite shows in lastModified() even if
// it happens within the same clock tick. The file has to be open for setFileTime, and ReadWrite
// keeps its content.
void makeOld(const QString& path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(
        f.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime));
}
} // namespace

// Each test starts its own window on a fresh temporary database, queues the answers to the dialogs
// and messages it expects, triggers a command, and then compares three places: the pane's model,
// the open database and the files read back from disk. Queueing has to come before triggering,
// because the dialogs are answered while trigger() is still running.
class TestAuthors : public QObject
{
    Q_OBJECT

    static QStringList rows(MainWindow& w, int column = 0)
    {
        // Reads the model from top to bottom, so the result is in the order the pane shows, not in
        // the order of db.authors. Cells of the count column end in a space, as in "7 ".
        QStringList out;
        QAbstractItemModel* m = w.authorPane()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, column).data().toString();
        return out;
    }
    static void focusRow(MainWindow& w, int row)
    {
        // The row is a pane row: in the sample, row 0 is austen, who is authors[1]. Changing the
        // current index sets off the listing of quotations, and refreshStatus() then brings the
        // enabled state of the commands up to date without waiting for the event loop.
        w.authorPane()->setCurrentIndex(w.authorPane()->model()->index(row, 0));
        w.refreshStatus();
    }
    static QString authorsFile(const WindowFixture& f)
    {
        return DatabaseFilePath(f.databaseDir(), DbFile::Authors);
    }
    static std::unique_ptr<Database> readBack(const QString& dir)
    {
        // Loads the files into a new database, so the checks see what was written and nothing that
        // is only in memory. Callers that keep references into the result must hold the pointer in
        // a variable, since a temporary would be destroyed at the end of the statement.
        auto db = std::make_unique<Database>();
        ReadDatabaseFiles(dir, *db);
        return db;
    }
    static std::unique_ptr<Database> readBack(const WindowFixture& f)
    {
        return readBack(f.databaseDir());
    }
    static QStringList names(const Database& db)
    {
        // Keeps the order of the stored list, which is the order of adding and not the sorted
        // order of the pane.
        QStringList out;
        for (const AuthorRecord& a : db.authors.items())
            out << a.displayName();
        return out;
    }
    // Reports the state the action has at this moment, so a change of focus has to be followed by
    // refreshStatus() before asking.
    static bool enabled(MainWindow& w, Cmd c) { return w.commands().action(c)->isEnabled(); }

private Q_SLOTS:
    void init()
    {
        // Qt Test calls this before each test function and each data row. The seams are reached
        // through static calls and keep their state between tests, so a queued answer or a logged
        // message would otherwise carry over into the next one.
        MessageSeam::reset();
        MessageSeam::setUnattended(true);
        AskSeam::reset();
        LaunchSeam::reset();
        LaunchSeam::setCapturing(true);
    }
    void cleanup()
    {
        // An editor answer that is still queued means that a dialog the test counted on never
        // opened.
        QVERIFY(!AskSeam::hasPending());
        // Messages flagged as unexpected fail the test here, even if the test itself never looked
        // at the log.
        for (const auto& m : MessageSeam::log())
            QVERIFY2(!m.unexpected, qPrintable("unexpected message: " + m.text));
        LaunchSeam::reset();
    }

    void rowsAndFocus()
    {
        WindowFixture f;
        QVERIFY(startOnSample(f));
        MainWindow& w = *f.window;
        QTreeView* pane = w.authorPane();
        QCOMPARE(pane->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));
        QCOMPARE(pane->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Quotes"));
        QCOMPARE(rows(w), (QStringList{"austen, Jane", "Cato", "Wilde, Oscar"}));
        // The stored count until the author is listed once.
        QCOMPARE(rows(w, 1), (QStringList{"0 ", "0 ", "7 "}));

        // Focusing an author lists its quotations in author mode.
        w.navigatorController()->focusFolder(w.session().db().FindFolderNode(101));
        // A folder is focused first so that there is a current navigator entry to lose. Without it
        // the checks for an empty navigator below would prove nothing.
        QVERIFY(w.navigator()->currentIndex().isValid());
        focusRow(w, 2);
        QVERIFY(w.viewState().AuthorMode);
        // The current entry and the selection are separate in Qt's selection model, so both have
        // to be cleared for the navigator to show no folder.
        QVERIFY(!w.navigator()->currentIndex().isValid());
        QVERIFY(!w.navigator()->selectionModel()->hasSelection());
        QuoteListModel* list = w.quoteList()->quoteModel();
        QCOMPARE(list->rowCount(), 2);
        // In author mode the last column names the folder, which is useful because the listed
        // quotations can come from different folders: here one from 101 and one from 103.
        QCOMPARE(list->headerData(QuoteColumn::Count - 1, Qt::Horizontal).toString(),
                 QStringLiteral("Folder"));
        QCOMPARE(w.quoteList()->focusedRow(), 0);
        QCOMPARE(w.quoteList()->selectedRows(), std::vector<int>{0});
        QVERIFY(w.preview()->toPlainText().startsWith(QStringLiteral("Be yourself")));
        // Listing Wilde replaced the stored 7 with the 2 quotations found. The other rows keep
        // their stored 0, although austen has one quotation, because neither has been listed yet.
        QCOMPARE(rows(w, 1), (QStringList{"0 ", "0 ", "2 "}));
        // The recount also goes into the record itself, not just into the pane. Wilde is pane row
        // 2 but authors[0].
        QCOMPARE(w.session().db().authors[0].QuoteCount, 2);
        // The folder panel shows 0 although the tree has folders, while the author panel still
        // gives the total of 3.
        QCOMPARE(w.findChild<QLabel*>("pnlFolders")->text(), QStringLiteral(" Folders: 0"));
        QCOMPARE(w.findChild<QLabel*>("pnlAuthors")->text(), QStringLiteral(" Authors: 3"));
        QVERIFY(!w.findChild<QStackedWidget*>("RightArea")
                     ->currentWidget()
                     ->objectName()
                     .contains("Home"));
        // An author without quotations empties the list and the preview.
        focusRow(w, 1);
        QCOMPARE(list->rowCount(), 0);
        QVERIFY(w.preview()->toPlainText().isEmpty());

        // A folder again: the pane loses its focus; the focused quotation's
        // author is drawn in bold there.
        w.navigatorController()->focusFolder(w.session().db().FindFolderNode(103));
        QVERIFY(!w.viewState().AuthorMode);
        QVERIFY(!pane->currentIndex().isValid());
        // rowOfQuote() turns a position in db.quotes into a list row. Quotation 1 is austen's and
        // is filed in 103 too, so it must be found here, whatever row the sorting gave it.
        const int truth = list->rowOfQuote(1);
        QVERIFY(truth >= 0);
        w.quoteList()->focusRow(truth);
        // Row 0 is austen, the author of the focused quotation. Row 2 is Wilde, who also has a
        // quotation in this folder but not the focused one, so it stays plain.
        QVERIFY(pane->model()->index(0, 0).data(Qt::FontRole).value<QFont>().bold());
        QVERIFY(!pane->model()->index(2, 0).data(Qt::FontRole).value<QFont>().bold());

        // While the window is busy nothing is listed.
        w.viewState().FocusEventsMuted = true;
        // The current index of the pane does move here. Only the reaction to it is held back,
        // which is why the mode stays at folders.
        focusRow(w, 2);
        QVERIFY(!w.viewState().AuthorMode);
        w.viewState().FocusEventsMuted = false;
    }

    void sortingByHeader()
    {
        WindowFixture f;
        QVERIFY(startOnSample(f));
        MainWindow& w = *f.window;
        // Real mouse clicks are sent to the header, so the window must be on screen and laid out
        // before the section positions mean anything.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QHeaderView* header = w.authorPane()->header();
        const auto click = [&](int column, Qt::MouseButton button = Qt::LeftButton) {
            // Aims 10 pixels inside the left edge of the section and at half the header's height.
            // The position is worked out anew for each click, so it follows any change in the
            // layout.
            const QPoint at(header->sectionViewportPosition(column) + 10, header->height() / 2);
            QTest::mouseClick(header->viewport(), button, {}, at);
        };
        click(0); // the sort column again: reversed
        QCOMPARE(rows(w), (QStringList{"Wilde, Oscar", "Cato", "austen, Jane"}));
        click(1); // another column keeps the direction; equal counts keep their order
        // Descending by count gives 7, 0, 0. The two zeros keep the order of the previous sort,
        // Cato before austen, so the rows look the same as before, and the indicator checks below
        // prove that the column did change.
        QCOMPARE(rows(w), (QStringList{"Wilde, Oscar", "Cato", "austen, Jane"}));
        QCOMPARE(header->sortIndicatorSection(), 1);
        QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
        click(1, Qt::RightButton); // other buttons do nothing
        QCOMPARE(rows(w), (QStringList{"Wilde, Oscar", "Cato", "austen, Jane"}));
        // A second click on the same column turns descending into ascending, so the row with 7
        // moves to the end.
        click(1);
        QCOMPARE(rows(w, 1), (QStringList{"0 ", "0 ", "7 "}));

        // The sort is a setting: kept at close, applied at the next start.
        QVERIFY(w.close());
        // Opened only after the window has closed, because the sort is looked for in the file that
        // closing leaves behind.
        QSettings ini(f.tmp.filePath("config/Pithbook.ini"), QSettings::IniFormat);
        QCOMPARE(ini.value("Software/Pithbook/vstAuthors.Header.SortColumn").toInt(), 1);
        // 0 stands for ascending, the direction after the last click. The 1 written next stands
        // for descending.
        QCOMPARE(ini.value("Software/Pithbook/vstAuthors.Header.SortDirection").toInt(), 0);
        // Flipping the direction between the two runs makes sure that the order seen after the
        // restart comes from the settings and not from a default or from the last click.
        ini.setValue("Software/Pithbook/vstAuthors.Header.SortDirection", 1);
        ini.sync();
        // Keeps the second window's configuration in the temporary folder. The variable holds for
        // the whole process.
        qputenv("XDG_CONFIG_HOME", f.tmp.filePath("config").toUtf8());
        // The old window goes before its successor opens the same data folder and settings store.
        // From here on w and header refer to destroyed objects, so the rest has to go through
        // f.window.
        f.window.reset();
        f.window = std::make_unique<MainWindow>(
            MainWindowOptions{f.tmp.filePath("Data/"), f.store.get(), false, {}, {}});
        QVERIFY(f.window->start());
        // Wilde with 7 comes first. The tie between the zeros now shows austen before Cato, which
        // is their order in the stored list, since no reversed name sort came before it this time.
        QCOMPARE(rows(*f.window), (QStringList{"Wilde, Oscar", "austen, Jane", "Cato"}));
    }

    void addAuthor()
    {
        WindowFixture f;
        QVERIFY(startOnSample(f));
        MainWindow& w = *f.window;
        // The old date and the saved bytes work together: equal bytes alone would not reveal a
        // rewrite with the same content, but a changed time would.
        makeOld(authorsFile(f));
        const QDateTime old = QFileInfo(authorsFile(f)).lastModified();
        const QByteArray before = readFile(authorsFile(f));
        QVERIFY(enabled(w, Cmd::AuthorAdd));

        // Refused: empty surname, then the name of an author in other case;
        // the editor stays open with the entries; cancel writes nothing.
        answerAuthorForm([](AuthorEditor& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Pithbook - Add/Edit Author Details"));
            QVERIFY(form.IsNewAuthor());
            QCOMPARE(form.focusWidget()->objectName(), QStringLiteral("edQName"));
            // Pins the tab order from the surname field round to Cancel, including the buttons
            // that sit between the fields.
            QCOMPARE(focusChain(&form, form.focusWidget()),
                     (QStringList{"edQName", "RzMultiEdit1", "RzMultiEdit2", "RzMultiEdit3",
                                  "RzMultiEdit5", "MMButton3", "RzMultiEdit6", "MMButton5",
                                  "MMButton4", "bSaveQ", "bCancelQ"}));
            QCOMPARE(field(form, "edQName"), QString());
            QVERIFY(form.findChild<QLineEdit*>("RzMultiEdit6")->hasFrame()); // the blue theme
            // Only the second name field is filled, so the surname is still empty when saving.
            type(form, "RzMultiEdit1", "Jane");
            // The slot is called directly and returns to this lambda after the refusal. The result
            // stays Rejected because the dialog was not accepted.
            form.bSaveQClick();
            QCOMPARE(form.result(), int(QDialog::Rejected));
            QCOMPARE(MessageSeam::log().last().kind, Error);
            QCOMPARE(MessageSeam::log().last().text,
                     QStringLiteral("Please enter an author name."));
            QVERIFY(MessageSeam::log().last().helpReference.endsWith(
                "Application Dialog Messages\\Duplicate records.htm"));
            // "AUSTEN" with "jANE" meets the stored "austen" with "Jane", so the check for
            // duplicates has to ignore case in both parts of the name.
            type(form, "edQName", "AUSTEN");
            type(form, "RzMultiEdit1", "jANE");
            form.bSaveQClick();
            QCOMPARE(form.result(), int(QDialog::Rejected));
            QCOMPARE(MessageSeam::log().last().kind, Warning);
            QCOMPARE(MessageSeam::log().last().text,
                     QStringLiteral("An author already exists under this name."));
            QVERIFY(MessageSeam::log().last().helpReference.endsWith(
                "Application Dialog Messages\\Deleting.htm"));
            QCOMPARE(field(form, "edQName"), QStringLiteral("AUSTEN"));
            // A date in no form the field reads is refused, never dropped.
            type(form, "edQName", "Woolf");
            // The surname is new and valid by now, so the date is the only thing left to refuse.
            // The message must quote the entry and name its field, and the focus must move to that
            // field.
            type(form, "RzMultiEdit3", "spring 1941");
            form.bSaveQClick();
            QCOMPARE(form.result(), int(QDialog::Rejected));
            QCOMPARE(MessageSeam::log().last().kind, Error);
            QVERIFY2(MessageSeam::log().last().text.contains("\"spring 1941\" in Date Of Death"),
                     qPrintable(MessageSeam::log().last().text));
            QCOMPARE(field(form, "RzMultiEdit3"), QStringLiteral("spring 1941"));
            QCOMPARE(form.focusWidget()->objectName(), QStringLiteral("RzMultiEdit3"));
            form.findChild<QPushButton*>("bCancelQ")->click();
        });
        // One answer for each of the three refusals: empty name, duplicate name, unreadable date.
        // They are queued before the trigger because the messages appear while the editor's lambda
        // is running.
        for (int i = 0; i < 3; ++i)
            MessageSeam::queueAnswer(MrYes);
        w.commands().action(Cmd::AuthorAdd)->trigger();
        QCOMPARE(MessageSeam::log().size(), 3);
        // The cancelled editor must leave three things alone: the author list, the bytes of the
        // file and its modification time.
        QCOMPARE(w.session().db().authors.size(), 3);
        QCOMPARE(readFile(authorsFile(f)), before);
        QCOMPARE(QFileInfo(authorsFile(f)).lastModified(), old);

        // Saved: appended, written at once, the pane rebuilt and sorted.
        answerAuthorForm([](AuthorEditor& form) {
            // The name with a letter outside ASCII has to survive the way to disk and back, and it
            // sorts between "austen" and "Cato".
            type(form, "edQName", "Brontë");
            type(form, "RzMultiEdit1", "Anne");
            type(form, "RzMultiEdit2", "1820-01-17");
            type(form, "RzMultiEdit5", "anne@example.org");
            form.findChild<QPushButton*>("bSaveQ")->click();
        });
        w.commands().action(Cmd::AuthorAdd)->trigger();
        QCOMPARE(w.session().db().authors.size(), 4);
        const AuthorRecord& added = w.session().db().authors[3];
        // The next id follows the highest one in use, 102. Folder 103 exists as well, so author
        // ids and folder ids are counted separately.
        QCOMPARE(added.AuthorId, 103);
        QCOMPARE(added.QuoteCount, 0);
        QCOMPARE(added.displayName(), QStringLiteral("Brontë, Anne"));
        QCOMPARE(rows(w), (QStringList{"austen, Jane", "Brontë, Anne", "Cato", "Wilde, Oscar"}));
        // The pointer is kept in a variable because disk refers into the database it owns.
        const std::unique_ptr<Database> back = readBack(f);
        const Database& disk = *back;
        // The file keeps the order of adding, with the new author last, while the pane above shows
        // it second.
        QCOMPARE(names(disk),
                 (QStringList{"Wilde, Oscar", "austen, Jane", "Cato", "Brontë, Anne"}));
        QCOMPARE(disk.authors[3].Email.bytes(), QByteArray("anne@example.org"));
        // The typed "1820-01-17" is compared as a date in memory first, and then the value from
        // disk is compared with that one, so a loss in reading the field and a loss in the file
        // can be told apart.
        QCOMPARE(added.BirthDate, DateTimeValue::fromDate(QDate(1820, 1, 17)));
        QCOMPARE(disk.authors[3].BirthDate, added.BirthDate);
        // The editor's place is remembered.
        QVERIFY(f.store->readSubkeyInt(QString::fromLatin1(SettingsKeys::AuthorForm), "Width"));
    }

    // On a really full disk the authors file stays as it was and the user
    // is told; the author is kept in the open database for the next save.
    void addAuthorOnFullDisk()
    {
        // Declared first and therefore destroyed last, after the settings objects. The window is
        // held in a pointer so that it can be released by hand at the end of the test.
        SmallFileSystem fs(1 << 20);
        if (!fs.isMounted())
            QSKIP("mounting a small file system needs the super-user");
        // The settings live outside the small file system, so they are not affected when it is
        // filled up.
        QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.filePath("config").toUtf8());
        SettingsStore store(config.filePath("config/Pithbook.ini"));
        const QString dir = fs.filePath("Data/Default");
        QDir().mkpath(dir);
        {
            // The sample is written straight to disk in its own scope, before the window starts,
            // because this test uses its own folders and not the fixture's.
            Database db;
            fillSample(db);
            QVERIFY(WriteDatabaseFiles(dir, db).ok());
        }
        auto w =
            std::make_unique<MainWindow>(MainWindowOptions{fs.filePath("Data/"), &store, false, {}, {}});
        QVERIFY(w->start());
        const QString file = DatabaseFilePath(dir, DbFile::Authors);
        // Taken after the start and before the disk is filled, so it is the state that the failed
        // save has to preserve.
        const QByteArray before = readFile(file);
        QVERIFY(fs.fill());
        answerAuthorForm([](AuthorEditor& form) {
            // The long entries add 30 and 220 characters, so the authors file has to grow
            // noticeably to take in the new author.
            type(form, "edQName", QString(30, QLatin1Char('x')));
            type(form, "RzMultiEdit6", "https://example.org/" + QString(200, QLatin1Char('p')));
            form.bSaveQClick();
        });
        MessageSeam::queueAnswer(MrYes);
        w->commands().action(Cmd::AuthorAdd)->trigger();
        QCOMPARE(MessageSeam::log().size(), 1);
        QCOMPARE(MessageSeam::log().last().kind, Error);
        // The message has to name the file and give the system's own reason, so that the user can
        // tell a full disk from other failures.
        QVERIFY2(MessageSeam::log().last().text.contains("Authors.pbd") &&
                     MessageSeam::log().last().text.contains("No space left on device"),
                 qPrintable(MessageSeam::log().last().text));
        QCOMPARE(readFile(file), before);
        // Memory and disk differ at this point: four authors in the open database and in the pane,
        // three in the file.
        QCOMPARE(w->session().db().authors.size(), 4);
        QCOMPARE(rows(*w).size(), 4);
        // With space available again, closing the window saves once more, and the author who could
        // not be written before reaches the disk.
        fs.unfill();
        QVERIFY(w->close());
        QCOMPARE(readBack(dir)->authors.size(), 4);
        w.reset(); // before its file system goes
    }

    void editAuthor()
    {
        WindowFixture f;
        QVERIFY(startOnSample(f));
        MainWindow& w = *f.window;
        QVERIFY(!enabled(w, Cmd::AuthorEdit)); // nobody focused
        focusRow(w, 0);                        // austen, Jane
        QVERIFY(enabled(w, Cmd::AuthorEdit));
        // Backdated so that the cancelled edit can be shown not to have touched the file.
        makeOld(authorsFile(f));
        const QDateTime old = QFileInfo(authorsFile(f)).lastModified();

        w.commands().action(Cmd::ThemeStandard)->trigger(); // fields without frames
        answerAuthorForm([](AuthorEditor& form) {
            QVERIFY(!form.IsNewAuthor());
            QVERIFY(!form.findChild<QLineEdit*>("edQName")->hasFrame());
            QCOMPARE(form.focusWidget()->objectName(), QStringLiteral("edQName"));
            QCOMPARE(field(form, "edQName"), QStringLiteral("austen"));
            QCOMPARE(field(form, "RzMultiEdit5"), QStringLiteral("jane@example.org"));
            QCOMPARE(field(form, "RzMultiEdit6"), QStringLiteral("https://example.org/jane"));
            // A changed surname followed by Cancel shows that typing alters only the field. The
            // record must still say "austen" afterwards.
            type(form, "edQName", "Zzz");
            form.findChild<QPushButton*>("bCancelQ")->click();
        });
        // A double click on a row edits it, as Ctrl+E does.
        const QModelIndex first = w.authorPane()->model()->index(0, 0);
        // The signal is emitted by hand because the window is not shown in this test. What is
        // checked is that the pane's double click leads to the editor.
        Q_EMIT w.authorPane()->doubleClicked(first);
        QCOMPARE(w.session().db().authors[1].Surname.text(), QStringLiteral("austen"));
        QCOMPARE(QFileInfo(authorsFile(f)).lastModified(), old);

        // Another author's name is accepted when editing; the id, count and
        // place in the pane stay.
        answerAuthorForm([](AuthorEditor& form) {
            type(form, "edQName", "Wilde");
            type(form, "RzMultiEdit1", "Oscar");
            // Clearing a field has to empty the stored value too, not keep the old address.
            type(form, "RzMultiEdit6", QString());
            form.bSaveQClick();
        });
        w.commands().action(Cmd::AuthorEdit)->trigger();
        // The record is changed in its own slot, so austen's position 1 in the list now holds the
        // new name under the old id 101.
        const AuthorRecord& edited = w.session().db().authors[1];
        QCOMPARE(edited.displayName(), QStringLiteral("Wilde, Oscar"));
        QCOMPARE(edited.AuthorId, 101);
        QVERIFY(edited.HomePage.isEmpty());
        QCOMPARE(AuthorListModel::rowImage(edited), 103); // the e-mail address alone now
        // The pane is not sorted again after an edit: sorted by name, "Cato" would now be first.
        // The edited row stays at 0, under the user's focus.
        QCOMPARE(rows(w), (QStringList{"Wilde, Oscar", "Cato", "Wilde, Oscar"}));
        QCOMPARE(names(*readBack(f)), (QStringList{"Wilde, Oscar", "Wilde, Oscar", "Cato"}));
        QVERIFY(readBack(f)->authors[1].HomePage.isEmpty());
        // No warning about a duplicate may appear here, unlike when a new author is added under an
        // existing name.
        QVERIFY(MessageSeam::log().isEmpty());
    }

    void deleteAuthor_data()
    {
        // The columns give the pane row to delete, the names left in pane order, and the row
        // focused afterwards. The focus keeps its row number unless that row is gone: deleting row
        // 0 focuses 0, deleting row 2 of 3 focuses 1.
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("focused");
        QTest::newRow("first: the next") << 0 << QStringList{"Cato", "Wilde, Oscar"} << 0;
        QTest::newRow("middle: the next") << 1 << QStringList{"austen, Jane", "Wilde, Oscar"} << 1;
        QTest::newRow("last: the one before") << 2 << QStringList{"austen, Jane", "Cato"} << 1;
    }
    void deleteAuthor()
    {
        QFETCH(int, row);
        QFETCH(QStringList, after);
        QFETCH(int, focused);
        WindowFixture f;
        QVERIFY(startOnSample(f));
        MainWindow& w = *f.window;
        // The question appears only while this setting is on, so it is set here instead of relying
        // on a default.
        w.settings().WarnIfDeleting = true;
        focusRow(w, row);
        // The name is read now because the row belongs to another author, or to none, once the
        // deletion is done.
        const QString name = rows(w)[row];
        // Cleared so that the check further down shows that the deletion itself set it.
        w.session().db().TreeModified = false;

        MessageSeam::queueAnswer(MrNo); // "Do&n't Delete"
        w.commands().action(Cmd::AuthorDelete)->trigger();
        QCOMPARE(rows(w).size(), 3);
        MessageSeam::queueAnswer(MrYes);
        w.commands().action(Cmd::AuthorDelete)->trigger();
        // Both triggers must have asked: one question was refused and one confirmed.
        QCOMPARE(MessageSeam::log().size(), 2);
        const MessageSeam::Entry& asked = MessageSeam::log().last();
        QCOMPARE(asked.kind, Warning);
        QVERIFY2(asked.text.startsWith("Are you sure you want to delete the selected items?"),
                 qPrintable(asked.text));
        // The number in the question is the real one: 2 for Wilde, not the stored 7. The comma
        // after "quotation" in the expected text keeps the singular apart from the plural.
        const int quotes = name == "Wilde, Oscar" ? 2 : name == "austen, Jane" ? 1 : 0;
        QVERIFY2(asked.text.contains(quotes == 0   ? QStringLiteral("has no quotations")
                                     : quotes == 1 ? QStringLiteral("has 1 quotation,")
                                                   : QStringLiteral("has 2 quotations,")),
                 qPrintable(asked.text));
        QCOMPARE(asked.captions, (QStringList{"&Delete", "Do&n't Delete", "&Cancel"}));
        QVERIFY(asked.helpReference.endsWith("Application Dialog Messages\\Deleting.htm"));

        QCOMPARE(rows(w), after);
        QCOMPARE(w.authorPane()->currentIndex().row(), focused);
        QCOMPARE(w.authorPane()->selectionModel()->selectedRows().size(), 1);
        // The new focus lists its author's quotations.
        const int index = w.authorPane()
                              ->model()
                              ->index(focused, 0)
                              .data(AuthorListModel::AuthorIndexRole)
                              .toInt();
        // The pane is sorted, so the row is first translated into a position in db.authors. After
        // deleting austen, row 0 is Cato at position 2 with no quotations; after deleting Cato,
        // row 1 is Wilde at position 0 with two.
        QCOMPARE(
            w.quoteList()->quoteModel()->rowCount(),
            int(w.session().db().QuotesByAuthor(w.session().db().authors[index].AuthorId).size()));
        QVERIFY(w.session().db().TreeModified);
        QCOMPARE(w.session().db().authors.size(), 3); // a tombstone until the next load
        // The deleted author still takes up a slot in memory but is left out of the file, which
        // therefore has two authors.
        QVERIFY(!names(*readBack(f)).contains(name));
        QCOMPARE(readBack(f)->authors.size(), 2);
        QCOMPARE(int(readBack(f)->quotes.size()), 3); // the quotations stay
    }

    void deleteOnlyAuthorAndKey()
    {
        // Builds its own database with a single author, because the sample always leaves a
        // neighbour to move the focus to.
        Database db;
        db.buildDefaultTree();
        db.authors.append(authorWith(100, "Seneca"));
        db.quotes.push_back(quoteWith("Luck is", 100, 101));
        WindowFixture f;
        QVERIFY(f.start(db));
        MainWindow& w = *f.window;
        // With the warning off, an empty message log shows that the deletion asked nothing.
        w.settings().WarnIfDeleting = false;
        focusRow(w, 0);
        QCOMPARE(w.quoteList()->quoteModel()->rowCount(), 1);
        // The Delete key released in the pane deletes at once, unasked.
        QTest::keyRelease(w.authorPane(), Qt::Key_Delete);
        QVERIFY(MessageSeam::log().isEmpty());
        QCOMPARE(w.authorPane()->model()->rowCount(), 0);
        // The only row: the pane is empty and the quote list as it was.
        QCOMPARE(w.quoteList()->quoteModel()->rowCount(), 1);
        QCOMPARE(readBack(f)->authors.size(), 0);
        // A file without authors is still written and is 31 bytes long; it is neither removed nor
        // cut to nothing.
        QCOMPARE(QFileInfo(authorsFile(f)).size(), qint64(31));
        // The commands learn that no author is focused only through this refresh.
        w.refreshStatus();
        QVERIFY(!enabled(w, Cmd::AuthorDelete));
        QTest::keyRelease(w.authorPane(), Qt::Key_Delete); // nothing left to delete
        QVERIFY(MessageSeam::log().isEmpty());
    }

    void removeQuotesOfAuthor()
    {
        WindowFixture f;
        QVERIFY(startOnSample(f));
        MainWindow& w = *f.window;
        QAction* remove = w.commands().action(Cmd::AuthorRemoveQuotes);
        QVERIFY(remove->isVisible());
        // The command is visible from the start but needs a focused author to be enabled.
        QVERIFY(!remove->isEnabled());
        focusRow(w, 2); // Wilde: folders 101 and 103, one each
        QVERIFY(remove->isEnabled());
        const QString quotesFile = DatabaseFilePath(f.databaseDir(), DbFile::Quotes);
        // This command changes the quotations, so it is the quotes file, not the authors file,
        // that is watched for a rewrite.
        makeOld(quotesFile);
        const QDateTime old = QFileInfo(quotesFile).lastModified();

        MessageSeam::queueAnswer(MrNo);
        remove->trigger();
        QCOMPARE(w.quoteList()->quoteModel()->rowCount(), 2);
        QCOMPARE(QFileInfo(quotesFile).lastModified(), old);
        QCOMPARE(MessageSeam::log().last().kind, Warning);
        // The question must name the author and give the number of quotations, since they are
        // deleted in all folders and not only in one.
        QVERIFY2(MessageSeam::log().last().text.contains("Wilde, Oscar") &&
                     MessageSeam::log().last().text.contains("2 quotations will be deleted"),
                 qPrintable(MessageSeam::log().last().text));

        MessageSeam::queueAnswer(MrYes);
        remove->trigger();
        QCOMPARE(w.quoteList()->quoteModel()->rowCount(), 0);
        QVERIFY(w.preview()->toPlainText().isEmpty());
        QCOMPARE(rows(w, 1).last(), QStringLiteral("0 "));
        QVERIFY(w.session().db().TreeModified);
        // Folder 101 held quotations 0 and 1, and folder 103 held 1 and 2. Wilde's 0 and 2 are
        // gone, so each folder is left with the shared one and a count of 1.
        QCOMPARE(w.session().db().FindFolderNode(101)->data().QuoteCount, 1);
        QCOMPARE(w.session().db().FindFolderNode(103)->data().QuoteCount, 1);
        const std::unique_ptr<Database> back = readBack(f);
        const Database& disk = *back;
        QCOMPARE(int(disk.quotes.size()), 1);
        QCOMPARE(disk.quotes[0].Text, QByteArray("It is a truth"));
        // Only the quotations go. The author stays in the file and can be given new ones.
        QCOMPARE(names(disk), (QStringList{"Wilde, Oscar", "austen, Jane", "Cato"}));

        // Nothing left: told so, nothing asked.
        MessageSeam::queueAnswer(MrYes);
        remove->trigger();
        QCOMPARE(MessageSeam::log().last().kind, Information);
        // Three messages in all: the refused question, the confirmed one and the notice that there
        // is nothing to delete.
        QCOMPARE(MessageSeam::log().size(), 3);
    }

    void mailAndHomePage()
    {
        WindowFixture f;
        QVERIFY(startOnSample(f));
        MainWindow& w = *f.window;
        focusRow(w, 1); // Cato: neither
        QVERIFY(!enabled(w, Cmd::AuthorEmail));
        QVERIFY(!enabled(w, Cmd::AuthorHomePage));
        // Even when triggered while disabled, the command must not open a mail address that does
        // not exist.
        w.commands().action(Cmd::AuthorEmail)->trigger();
        QVERIFY(LaunchSeam::openedUrls().isEmpty());
        focusRow(w, 0); // austen, Jane
        QVERIFY(enabled(w, Cmd::AuthorEmail));
        w.commands().action(Cmd::AuthorEmail)->trigger();
        w.commands().action(Cmd::AuthorHomePage)->trigger();
        QCOMPARE(LaunchSeam::openedUrls(),
                 (QList<QUrl>{QUrl("mailto:jane@example.org"), QUrl("https://example.org/jane")}));

        // The editor's buttons open what the fields hold.
        LaunchSeam::reset();
        // Capturing is switched on again after the reset, as init() does. The list now starts
        // empty, so the comparison below covers only what the editor's buttons opened.
        LaunchSeam::setCapturing(true);
        answerAuthorForm([](AuthorEditor& form) {
            // Only the mail field is changed, and nothing is saved. The new address must be opened
            // from the field, while the untouched home page still shows the stored one.
            type(form, "RzMultiEdit5", "ann@example.org");
            form.findChild<QPushButton*>("MMButton3")->click();
            form.findChild<QPushButton*>("MMButton5")->click();
            form.reject();
        });
        w.commands().action(Cmd::AuthorEdit)->trigger();
        QCOMPARE(LaunchSeam::openedUrls(),
                 (QList<QUrl>{QUrl("mailto:ann@example.org"), QUrl("https://example.org/jane")}));
    }

    void contextMenuAndKeys()
    {
        WindowFixture f;
        QVERIFY(startOnSample(f));
        MainWindow& w = *f.window;
        auto* menu = w.authorPane()->findChild<QMenu*>("menuAuthorList");
        QVERIFY(menu);
        QStringList entries;
        for (QAction* a : menu->actions())
            if (!a->isSeparator())
                entries << a->text();
        QCOMPARE(entries, (QStringList{"Add a New Author", "Edit Selected Author",
                                       "Delete Selected Author", "Send E-mail to Selected Author",
                                       "Launch Author's Home Page in Browser", "Cancel"}));
        // Emitted by hand to bring the entries up to date as an opening menu would, without
        // putting a popup on the screen.
        Q_EMIT menu->aboutToShow();
        QVERIFY(menu->actions().first()->isEnabled());
        // Entry 1 is "Edit Selected Author". No author is focused yet, while adding one needs no
        // focus.
        QVERIFY(!menu->actions().at(1)->isEnabled());

        // Ctrl+N and Ctrl+E work while the pane has the focus.
        w.show();
        // Key shortcuts go to the active window, so being visible is not enough here.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        focusRow(w, 2);
        w.authorPane()->setFocus();
        int asked = 0;
        // One handler serves both editors. The counter tells them apart: the first comes from
        // Ctrl+N with an empty surname, the second from Ctrl+E with the focused author's.
        const auto count = [&asked](AuthorEditor& form) {
            ++asked;
            QCOMPARE(field(form, "edQName"), asked == 1 ? QString() : QStringLiteral("Wilde"));
            form.reject();
        };
        answerAuthorForm(count);
        QTest::keyClick(w.authorPane(), Qt::Key_N, Qt::ControlModifier);
        answerAuthorForm(count);
        QTest::keyClick(w.authorPane(), Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(asked, 2);

        // Typing jumps to the matching row, which lists its quotations.
        QTest::keyClicks(w.authorPane(), "ca");
        // "ca" leads from Wilde in row 2 to Cato in row 1, so the search wraps round or starts at
        // the top instead of only looking further down.
        QCOMPARE(w.authorPane()->currentIndex().row(), 1);
        QVERIFY(w.viewState().AuthorMode);
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(TestAuthors)
#include "tst_authors.moc"
