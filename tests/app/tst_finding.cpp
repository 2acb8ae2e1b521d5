// The advanced search window and the random quotation, driven through the main window.

#include "WindowFixture.h"
#include "search/FindingController.h"
#include "session/Chance.h"
#include "editing/FolderChooser.h"
#include "navigator/NavigatorController.h"
#include "quotelist/PreviewPane.h"
#include "storage/DatabaseFiles.h"
#include "storage/StoredText.h"
#include "quotelist/QuoteListModel.h"
#include "quotelist/QuoteListView.h"
#include "search/RandomQuoteForm.h"
#include "search/SearchForm.h"
#include "ui/Ask.h"
#include "ui/HistoryComboBox.h"
#include "ui/MessageDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <QTextBrowser>

namespace
{

// Pithbook { Folder 1(101), Wisdom(102) { Deep(103) } }
//   0: "Courage is grace"   in Folder 1 and Deep, Hugo
//   1: "No courage, no glory" in Wisdom, Plato
//   2: "Quiet"              in Wisdom, Hugo
//   3: "Encouragement"      in Deep, Plato
void fillSample(Database& db)
{
    // The hits below are compared in tree order, so the shape built here matters: Wisdom goes in
    // under the root after the default folder 101, and Deep goes under Wisdom.
    db.buildDefaultTree();
    FolderNode* root = db.folders.firstNode();
    FolderRecord wisdom;
    wisdom.FolderId = 102;
    wisdom.Name.assign("Wisdom");
    FolderNode* w = db.folders.insert(root, wisdom);
    FolderRecord deep;
    deep.FolderId = 103;
    deep.Name.assign("Deep");
    db.folders.insert(w, deep);
    // Ids 102 and 103 were given out by hand, so the next id is moved past them; otherwise a
    // folder made later could collide with one of these.
    db.NextFolderId = 104;
    // The surname comes first here and the first name second. Plato has no first name, which is
    // why the random quotation form is expected to show him as " Plato" with a leading space.
    db.authors.append(authorWith(100, "Hugo", "Victor"));
    db.authors.append(authorWith(101, "Plato"));
    QuoteRecord q0 = quoteWith("Courage is grace", 100, 101);
    // quoteWith() fills one folder, so a second slot is set by hand. This makes quotation 0 count
    // as two hits, one for each folder. An unused slot holds -1.
    q0.FolderIds[1] = 103;
    q0.Source.assign("Notebooks");
    // The order of these appends fixes the indexes 0 to 3 by which the tests refer to the
    // quotations.
    db.quotes.push_back(q0);
    db.quotes.push_back(quoteWith("No courage, no glory", 101, 102));
    db.quotes.push_back(quoteWith("Quiet", 100, 102));
    db.quotes.push_back(quoteWith("Encouragement", 101, 103));
}

// The sample as a started window.
bool startSample(WindowFixture& f)
{
    // This database ends with the call, so a test that wants to see or change the state afterwards
    // goes through the window's session().db().
    Database db;
    fillSample(db);
    return f.start(db);
}

// Reads a result as displayed. Column 0 is the running number, 1 the extract and 2 the folder
// name; the row is the current position, so it changes meaning after a sort.
QString cell(SearchWindow* form, int row, int column)
{
    return form->results()->index(row, column).data().toString();
}

// Where the main window stands: the focused folder's id and the focused row's quotation.
QPair<int, int> mainWindowAt(MainWindow& w)
{
    // No focused folder gives -1 instead of a crash. The list row is translated to an index into
    // db.quotes, so the pair (102, 1) means quotation 1 seen in Wisdom, wherever its row happens
    // to be.
    const FolderNode* f = w.navigatorController()->focusedFolder();
    const QuoteListView* list = w.quoteList();
    return {f ? f->data().FolderId : -1, list->quoteModel()->quoteIndex(list->focusedRow())};
}

} // namespace

// Qt Test runs the private slots as separate tests, with init() before each of them. Each test
// builds its own window and database, but the seams are static and shared by all. They stand in
// for what would block or vary a test: dialogs take queued lambdas, draws take queued numbers and
// messages go to a log.
class TestFinding : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // Clearing happens before a test and not at its end, because a failing QVERIFY or QCOMPARE
        // returns from the test at once and would leave its queued dialogs or draws to the next
        // one.
        MessageSeam::reset();
        MessageSeam::setUnattended(true);
        AskSeam::reset();
        ChanceSeam::reset();
    }

    void searchAndStepThroughHits()
    {
        WindowFixture f;
        QVERIFY(startSample(f));
        MainWindow& w = *f.window;
        // Must be set before the command is triggered, since the search window takes its text from
        // here as it opens. The capitals also show that the default search ignores case.
        w.findChild<HistoryComboBox*>("RzMultiEdit1")->setEditText("COURAGE");
        w.commands().action(Cmd::AdvancedSearch)->trigger();
        SearchWindow* form = w.finding()->searchForm();
        QVERIFY(form && form->isVisible());
        QCOMPARE(form->windowTitle(), QStringLiteral("Pithbook / Advanced Search"));
        QVERIFY(form->windowFlags() & Qt::WindowStaysOnTopHint);
        auto* text = form->findChild<HistoryComboBox*>("MultiEdit1");
        QCOMPARE(text->currentText(), QStringLiteral("COURAGE")); // the quick-search text
        auto* start = form->findChild<QPushButton*>("Button1");
        auto* next = form->findChild<QPushButton*>("MFButton4");
        // There is text to search for but no result yet, so a search can start while stepping
        // cannot.
        QVERIFY(start->isEnabled());
        QVERIFY(!next->isEnabled());

        // Of the four quotations "Quiet" does not match, and quotation 0 counts twice because it
        // is in two folders. The rows are therefore Folder 1 (0), Wisdom (1), Deep (0) and Deep
        // (3).
        QTest::mouseClick(start, Qt::LeftButton);
        // One row per folder, in tree order; "Encouragement" holds it inside a word.
        QCOMPARE(form->resultCount(), 4);
        QCOMPARE(cell(form, 0, 2), QStringLiteral("Folder 1"));
        QCOMPARE(cell(form, 1, 2), QStringLiteral("Wisdom"));
        QCOMPARE(cell(form, 2, 1), QStringLiteral("Courage is grace"));
        QCOMPARE(cell(form, 2, 2), QStringLiteral("Deep"));
        QCOMPARE(cell(form, 3, 1), QStringLiteral("Encouragement"));
        QCOMPARE(form->findChild<QLabel*>("RzPanel1")->text(),
                 QStringLiteral("4 results. Double click on an item to go to quote."));
        QCOMPARE(form->findChild<QLabel*>("RzPanel1")->toolTip(), QStringLiteral("0 seconds"));
        QVERIFY(next->isEnabled());
        // The history keeps the text as typed, not folded to lower case.
        QCOMPARE(text->entries(), QStringList{"COURAGE"});

        // "First" was performed: the main window shows the first hit, highlighted.
        QCOMPARE(mainWindowAt(w), qMakePair(101, 0));
        QCOMPARE(PreviewPane::HighlightCount(w.preview()->document()), 1);
        QTest::mouseClick(next, Qt::LeftButton);
        QCOMPARE(mainWindowAt(w), qMakePair(102, 1));
        // Stepping has to replace the selection in the main list; a leftover row from the first
        // hit would make this 2.
        QCOMPARE(w.quoteList()->selectionModel()->selectedRows().size(), 1);
        QCOMPARE(PreviewPane::HighlightCount(w.preview()->document()), 1);
        // Two steps, from row 1 over row 2 (Deep, quotation 0) to row 3 (Deep, quotation 3), the
        // last hit.
        QTest::mouseClick(next, Qt::LeftButton);
        QTest::mouseClick(next, Qt::LeftButton);
        QCOMPARE(mainWindowAt(w), qMakePair(103, 3));
        QTest::mouseClick(next, Qt::LeftButton); // at the end the focus stays
        QCOMPARE(form->grid()->currentIndex().row(), 3);
        QTest::mouseClick(form->findChild<QPushButton*>("MFButton1"), Qt::LeftButton);
        QCOMPARE(mainWindowAt(w), qMakePair(101, 0));
        // The focus is already on row 0, so there is nowhere to go and it stays, the counterpart
        // of stepping on at the last row.
        QTest::mouseClick(form->findChild<QPushButton*>("MFButton3"), Qt::LeftButton);
        QCOMPARE(form->grid()->currentIndex().row(), 0);
        QTest::mouseClick(form->findChild<QPushButton*>("MFButton2"), Qt::LeftButton);
        QCOMPARE(mainWindowAt(w), qMakePair(103, 3));

        // Sorting by Extract renumbers "Num" from 1; a second click reverses.
        QHeaderView* header = form->grid()->horizontalHeader();
        // sectionClicked is a signal, emitted here directly so that the sort runs without working
        // out where the header section lies on screen. Ascending, "Courage is grace" takes rows 0
        // and 1, being listed for two folders, so "Encouragement" is at 2.
        header->sectionClicked(1);
        QCOMPARE(cell(form, 0, 1), QStringLiteral("Courage is grace"));
        QCOMPARE(cell(form, 2, 1), QStringLiteral("Encouragement"));
        QCOMPARE(cell(form, 3, 1), QStringLiteral("No courage, no glory"));
        QCOMPARE(cell(form, 0, 0), QStringLiteral("1"));
        header->sectionClicked(1);
        QCOMPARE(cell(form, 0, 1), QStringLiteral("No courage, no glory"));
        header->sectionClicked(0); // Num is ignored
        QCOMPARE(cell(form, 0, 1), QStringLiteral("No courage, no glory"));
        // Striped rows.
        QCOMPARE(form->results()->index(1, 1).data(Qt::BackgroundRole).value<QBrush>().color(),
                 QColor(0xEE, 0xEE, 0xEE));

        // A hit deleted since the search is greyed and skipped when focused.
        w.session().db().quotes.edit(1).Deleted = 1;
        // The record was changed directly, so the database is told before the results are looked
        // at again. The quotation is marked and not removed, which keeps the indexes of the others
        // as they were.
        w.session().db().QuotesReplaced();
        // The sort is still the reversed one, so row 0 is "No courage, no glory", the quotation
        // just deleted.
        QCOMPARE(form->results()->index(0, 1).data(Qt::ForegroundRole).value<QBrush>().color(),
                 QColor(Qt::gray));
        // This focuses row 0, the deleted hit. The main window must keep the place it had after
        // the last jump.
        QTest::mouseClick(form->findChild<QPushButton*>("MFButton1"), Qt::LeftButton);
        QCOMPARE(mainWindowAt(w), qMakePair(103, 3)); // unchanged
    }

    // Narrows the same sample by folder, surname, whole words and case in turn. The steps build on
    // each other: options set for one search stay in force for the next until they are changed, so
    // the expected counts depend on the order.
    void scopeSurnameAndOptions()
    {
        WindowFixture f;
        QVERIFY(startSample(f));
        MainWindow& w = *f.window;
        w.commands().action(Cmd::AdvancedSearch)->trigger();
        SearchWindow* form = w.finding()->searchForm();
        auto* text = form->findChild<HistoryComboBox*>("MultiEdit1");
        auto* surname = form->findChild<HistoryComboBox*>("RzComboBox1");
        auto* subs = form->findChild<QCheckBox*>("RzCheckBox1");

        // The folder comes from the chooser, with every folder choosable.
        bool ignoredExclusions = false;
        // The lambda takes the place of the user in the modal dialog, so it has to be queued
        // before the click that opens it. It sets the chooser's result fields itself and returns
        // the dialog's result code. The cast to a reference throws if some other dialog turns up.
        AskSeam::queueDialog([&ignoredExclusions](QDialog& d) {
            auto& chooser = dynamic_cast<FolderChooserDialog&>(d);
            ignoredExclusions = chooser.IgnoreExclusions;
            chooser.ChosenFolderId = 102;
            chooser.ChosenFolderName = QStringLiteral("Wisdom");
            return int(QDialog::Accepted);
        });
        // The click returns after the queued lambda has run, so its results can be checked
        // straight away.
        QTest::mouseClick(form->findChild<QPushButton*>("MMButtonChooseFolder"), Qt::LeftButton);
        QVERIFY(ignoredExclusions);
        QCOMPARE(form->SearchFolderId, 102);
        QCOMPARE(form->findChild<QLineEdit*>("RzMultiEdit5")->text(), QStringLiteral("Wisdom"));
        // Choosing a folder also switches the scope from all folders to the one chosen.
        QVERIFY(form->findChild<QRadioButton*>("RzRadioButton2")->isChecked());

        text->setEditText("courage");
        subs->setChecked(false);
        form->Search();
        QCOMPARE(form->resultCount(), 1); // Wisdom alone
        // With sub-folders, Wisdom gives quotation 1 and Deep gives 0 and 3, so three. Folder 1
        // lies outside, or quotation 0 would count a second time.
        subs->setChecked(true);
        form->Search();
        QCOMPARE(form->resultCount(), 3); // Wisdom and Deep

        // Surname only, then both.
        text->setEditText(QString());
        // With no text the surname alone decides, and "plat" matches Plato as a part and in any
        // case. The scope is still Wisdom with its sub-folders, which gives quotations 1 and 3.
        surname->setEditText("plat");
        QTest::keyClick(surname->lineEdit(), Qt::Key_Return); // Enter searches
        QCOMPARE(form->resultCount(), 2);
        // Text and surname must both match: "glory" leaves quotation 1 alone.
        text->setEditText("glory");
        form->Search();
        QCOMPARE(form->resultCount(), 1);
        // "plat" was searched for twice but is kept once.
        QCOMPARE(surname->entries(), QStringList{"plat"});

        // Whole words and case sensitive.
        surname->setEditText(QString());
        text->setEditText("courage");
        form->findChild<QRadioButton*>("RzRadioButton1")->setChecked(true);
        // Turned off on purpose, so that the check after the search can see it switched on again.
        subs->setChecked(false);
        form->findChild<QCheckBox*>("CheckBox2")->setChecked(true);
        // Three rows remain: quotation 0 in Folder 1 and in Deep, and quotation 1 in Wisdom.
        form->Search();
        QCOMPARE(form->resultCount(), 3); // not inside "Encouragement"
        QVERIFY(subs->isChecked());       // all folders always takes sub-folders
        form->findChild<QCheckBox*>("CheckBox1")->setChecked(true);
        form->Search();
        QCOMPARE(form->resultCount(), 1); // "No courage, no glory"
        text->setEditText("zzz");
        form->Search();
        QCOMPARE(form->findChild<QLabel*>("RzPanel1")->text(),
                 QStringLiteral("No matching results found."));
        QVERIFY(!form->findChild<QPushButton*>("MFButton1")->isEnabled());

        // After "Clear", one folder without a chosen one is refused.
        QTest::mouseClick(form->findChild<QPushButton*>("MMButton2"), Qt::LeftButton);
        // -1 stands for no folder chosen. Clearing also empties the text, which disables the start
        // button.
        QCOMPARE(form->SearchFolderId, -1);
        QVERIFY(!form->findChild<QPushButton*>("Button1")->isEnabled());
        form->findChild<QRadioButton*>("RzRadioButton2")->setChecked(true);
        text->setEditText("courage");
        // The log is compared with its length before the search, so that exactly one new message
        // is required whatever was logged earlier.
        const int before = int(MessageSeam::log().size());
        form->Search();
        QCOMPARE(MessageSeam::log().size(), before + 1);
        QCOMPARE(MessageSeam::log().last().text,
                 QStringLiteral("Please choose a folder to search."));
        QCOMPARE(MessageSeam::log().last().kind, Warning);
        // "courage" does occur in the sample, so an empty result shows that the refused search did
        // not run.
        QCOMPARE(form->resultCount(), 0);
    }

    // The search window finds other scripts whatever their case, and with
    // "Ignore accents" letters without their accents; the choice is kept.
    void searchWindowFindsEveryScript()
    {
        WindowFixture f;
        Database db;
        fillSample(db);
        // Text outside ASCII is put into its stored form with StoredText::encode(); the results
        // are compared with the plain text again, so the window has to decode it.
        db.quotes.push_back(quoteWith(StoredText::encode(QString::fromUtf8("Γνῶθι σεαυτόν")), 101, 102));
        db.quotes.push_back(quoteWith(StoredText::encode(QString::fromUtf8("Łódź nocą")), 100, 103));
        QVERIFY(f.start(db));
        MainWindow& w = *f.window;
        w.commands().action(Cmd::AdvancedSearch)->trigger();
        // A QPointer turns null when its object is destroyed, which lets the test see that closing
        // really deletes the window.
        QPointer<SearchWindow> form = w.finding()->searchForm();
        auto* text = form->findChild<HistoryComboBox*>("MultiEdit1");
        auto* accents = form->findChild<QCheckBox*>("chkIgnoreAccents");
        QVERIFY(accents && !accents->isChecked());
        // Capitals against a small-letter original. The accent is typed as well, because accents
        // still count at this point.
        text->setEditText(QString::fromUtf8("ΣΕΑΥΤΌΝ"));
        form->Search();
        QCOMPARE(form->resultCount(), 1);
        QCOMPARE(cell(form, 0, 1), QString::fromUtf8("Γνῶθι σεαυτόν"));
        // Finding this needs more than dropping combining marks: ó and ź decompose into a letter
        // and a mark in Unicode, but Ł does not and has to be mapped to l separately.
        text->setEditText(QStringLiteral("lodz"));
        form->Search();
        QCOMPARE(form->resultCount(), 0);
        accents->setChecked(true);
        form->Search();
        QCOMPARE(form->resultCount(), 1);
        QCOMPARE(cell(form, 0, 1), QString::fromUtf8("Łódź nocą"));

        QTest::mouseClick(form->findChild<QPushButton*>("Button3"), Qt::LeftButton);
        // Deletion may come later than the click, so this keeps processing events until the
        // pointer is null. The settings are read after that.
        QTRY_VERIFY(!form);
        const QString key = QString::fromLatin1(SettingsKeys::Search);
        // The value is read as an optional, so a missing entry fails the comparison instead of
        // passing for false.
        QCOMPARE(f.store->readSubkeyBool(key, "search_ignoreaccents"), std::optional<bool>(true));
    }

    // Follows the window's state through one life and into the next: searches fill the histories,
    // closing writes them with the options to the settings, and a new window reads them back.
    void settingsAndHistoryMenus()
    {
        WindowFixture f;
        QVERIFY(startSample(f));
        MainWindow& w = *f.window;
        w.commands().action(Cmd::AdvancedSearch)->trigger();
        QPointer<SearchWindow> form = w.finding()->searchForm();
        auto* text = form->findChild<HistoryComboBox*>("MultiEdit1");
        text->setEditText("beta");
        form->Search();
        text->setEditText("Alpha");
        form->Search();
        form->findChild<HistoryComboBox*>("RzComboBox1")->setEditText("Hu");
        // The text "Alpha" is searched for a second time here, now with a surname, and still
        // appears once in the saved history.
        form->Search();
        // These options are changed after the last search, so finding them in the settings later
        // shows that closing saves them and not just searching.
        form->findChild<QRadioButton*>("RzRadioButton2")->setChecked(true);
        form->findChild<QCheckBox*>("CheckBox2")->setChecked(true);
        form->SearchFolderId = 103;

        // The menu offers what can be done now.
        QMenu* menu = text->historyMenu();
        // Separators are dropped so that the positions 5 and 6 count real entries. The text of
        // entry 5 is checked first to pin that numbering down.
        QList<QAction*> entries;
        for (QAction* a : menu->actions())
            if (!a->isSeparator())
                entries << a;
        QCOMPARE(entries[5]->text(), QStringLiteral("Remove this item from history"));
        text->setEditText(QString());
        // The entries are enabled or disabled when the menu is about to show. Sending the signal
        // by name triggers that without opening a popup, which would wait for input.
        QMetaObject::invokeMethod(menu, "aboutToShow");
        QVERIFY(!entries[0]->isEnabled()); // nothing selected to cut
        QVERIFY(!entries[5]->isEnabled()); // no text to remove
        QVERIFY(entries[6]->isEnabled());  // the history has entries

        QTest::mouseClick(form->findChild<QPushButton*>("Button3"), Qt::LeftButton);
        QTest::qWait(0);
        // Objects given to deleteLater() are destroyed from an event loop, and no outer loop runs
        // inside a test function. Sending the pending DeferredDelete events carries the deletion
        // out now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!form); // closing destroys it
        const QString key = QString::fromLatin1(SettingsKeys::Search);
        QCOMPARE(f.store->readSubkeyBool(key, "allfolders"), std::optional<bool>(false));
        QCOMPARE(f.store->readSubkeyBool(key, "search_wholewords"), std::optional<bool>(true));
        // The folder is saved by its id, the 103 set above.
        QCOMPARE(f.store->readSubkeyInt(key, "RzMultiEdit5.tag"), std::optional<int>(103));
        QCOMPARE(f.store->readSubkeyList(key, "MRU.SearchForItems", "MRU.SearchFor"),
                 (QStringList{"Alpha", "beta"}));

        // The next command makes a new window from the settings.
        w.commands().action(Cmd::AdvancedSearch)->trigger();
        SearchWindow* again = w.finding()->searchForm();
        QVERIFY(again && again != form);
        QVERIFY(again->findChild<QRadioButton*>("RzRadioButton2")->isChecked());
        QVERIFY(again->findChild<QCheckBox*>("CheckBox2")->isChecked());
        QCOMPARE(again->SearchFolderId, 103);
        QCOMPARE(again->findChild<HistoryComboBox*>("MultiEdit1")->entries(),
                 (QStringList{"Alpha", "beta"}));
        QCOMPARE(again->findChild<HistoryComboBox*>("RzComboBox1")->entries(), QStringList{"Hu"});
    }

    // Tools > Find Duplicate Quotations lists the groups with their folders;
    // keeping one deletes the others and files the kept one in their
    // folders, written at once, with the counts right; undo takes it back.
    void duplicatesKeptAsOne()
    {
        // The dialog acts on the live database while it is still open, so the test checks three
        // stages: the tree inside the dialog, the database and its files after it, and the state
        // after undo.
        WindowFixture f;
        Database db;
        fillSample(db);
        // Differs from quotation 0 in case, punctuation and author and must still be grouped with
        // it.
        db.quotes.push_back(quoteWith("courage -- is GRACE!", 101, 102)); // index 4
        QVERIFY(f.start(db));
        MainWindow& w = *f.window;
        // Starting from -1 makes the comparisons fail if the dialog does not open and the lambda
        // is not run.
        int groups = -1, rows = -1;
        QString folders;
        // Captures the locals by reference, which is sound because the lambda runs inside
        // trigger() below while they still exist.
        AskSeam::queueDialog([&](QDialog& d) {
            auto* tree = d.findChild<QTreeWidget*>("treeDuplicates");
            // Top-level items are the groups and their children the quotations in them. Column 2
            // holds the folders.
            groups = tree->topLevelItemCount();
            QTreeWidgetItem* group = tree->topLevelItem(0);
            rows = group->childCount();
            for (int c = 0; c < rows; ++c)
                folders += group->child(c)->text(2) + QLatin1Char(';');
            // Keep the second one (index 4), filed in Wisdom only.
            tree->setCurrentItem(group->child(1));
            // Keeping acts on the current item, so the selection above has to come first. With one
            // copy left the group is settled and goes from the tree.
            d.findChild<QPushButton*>("bKeep")->click();
            [&] { QCOMPARE(tree->topLevelItemCount(), 0); }();
            return int(QDialog::Rejected);
        });
        // The dialog ends as rejected, yet the change must stand, since it was made by the button
        // and does not wait for the dialog to be accepted.
        w.commands().action(Cmd::FindDuplicates)->trigger();
        QCOMPARE(groups, 1);
        QCOMPARE(rows, 2);
        // Folders of one quotation are joined by " | " and nested ones by "/", without the root.
        // The semicolons come from the loop above.
        QCOMPARE(folders, QStringLiteral("Folder 1 | Wisdom/Deep;Wisdom;"));

        const Database& live = w.session().db();
        // The deleted quotation keeps its place in the list, so index 4 still names the kept one.
        QVERIFY(!live.quotes[0].isLive());
        // The kept quotation's own folder stays first, followed by those of the deleted one in
        // their order: 102, then 101 and 103.
        QCOMPARE(live.quotes[4].FolderIds[0], 102);
        QCOMPARE(live.quotes[4].FolderIds[1], 101);
        QCOMPARE(live.quotes[4].FolderIds[2], 103);
        // Quotation 4 replaces 0 in both folders, so the counts end where they began: 1 in Folder
        // 1, and 2 in Deep with quotation 3.
        QCOMPARE(live.FindFolderNode(101)->data().QuoteCount, 1);
        QCOMPARE(live.FindFolderNode(103)->data().QuoteCount, 2);
        Database saved;
        // Reading the files into a fresh database while the window is still open proves that the
        // change was written at once and not left for closing.
        ReadDatabaseFiles(f.databaseDir(), saved);
        QVERIFY(!saved.quotes[0].isLive());
        QCOMPARE(saved.quotes[4].FolderIds[1], 101);

        QCOMPARE(w.commands().action(Cmd::Undo)->text(), QStringLiteral("&Undo Keep One of 2 Duplicates"));
        w.commands().action(Cmd::Undo)->trigger();
        QVERIFY(w.session().db().quotes[0].isLive());
        // Undo must also take back the added folders; -1 marks the slot as unused again.
        QCOMPARE(w.session().db().quotes[4].FolderIds[1], -1);
    }

    // Drives one dialog through three quotations, by opening it, by key and by menu. Each takes
    // the next queued draw, so both the draws and the dialog have to be queued before the command.
    void randomQuote()
    {
        Database db;
        fillSample(db);
        db.quotes.edit(2).Deleted = 1; // left out by the writer: never drawn
        WindowFixture f;
        QVERIFY(f.start(db));
        MainWindow& w = *f.window;
        QVERIFY(w.commands().action(Cmd::RandomQuote)->isEnabled());

        // Three live quotations: the draws 0, 2 and 1 pick the first, the
        // last live one and the second.
        ChanceSeam::queueDraw(0);
        // With "Quiet" gone the live quotations are 0, 1 and 3 of the sample, so a draw of 2 means
        // "Encouragement". A draw counts live quotations and is not an index into the sample.
        ChanceSeam::queueDraw(2);
        ChanceSeam::queueDraw(1);
        QStringList shown;
        QString copied;
        AskSeam::queueDialog([&](QDialog& d) {
            auto& form = dynamic_cast<RandomQuoteWindow&>(d);
            // The two helpers read the fields anew at each call, so the same expression serves for
            // each quotation shown.
            auto author = [&form] { return form.findChild<QLineEdit*>("edQName")->text(); };
            auto source = [&form] { return form.findChild<QLineEdit*>("RzMultiEdit4")->text(); };
            auto* rve = form.findChild<QTextBrowser*>("rve");
            shown << rve->toPlainText() + "|" + author() + "|" + source();
            form.fullQuote();
            // The positions used below index actions() as it stands, where a separator would count
            // too, unlike in the history menu test.
            QMenu* menu = form.textMenu();
            menu->actions()[4]->trigger(); // Copy full quote (includes author)
            copied = QApplication::clipboard()->text();
            QTest::keyRelease(&form, Qt::Key_F12); // another
            shown << rve->toPlainText() + "|" + author() + "|" + source();
            menu->actions()[0]->trigger(); // Get Another Quote
            shown << rve->toPlainText() + "|" + author() + "|" + source();
            return int(QDialog::Accepted);
        });
        w.commands().action(Cmd::RandomQuote)->trigger();
        // Nothing pending means that the queued lambda was used, so the dialog did open.
        QVERIFY(!AskSeam::hasPending());
        QCOMPARE(shown, (QStringList{"Courage is grace|Victor Hugo|Notebooks",
                                     "Encouragement| Plato|", "No courage, no glory| Plato|"}));
        // Copied while the first quotation was showing. The copy adds quotation marks and the
        // author, but not the source "Notebooks".
        QCOMPARE(copied, QStringLiteral("\"Courage is grace\" - Victor Hugo"));
    }

    void noRandomQuoteFromNothing()
    {
        Database db;
        db.buildDefaultTree();
        // The one quotation is deleted, so the list is not empty but has nothing live to draw
        // from, a different case from having no records.
        QuoteRecord gone = quoteWith("gone", 100, 101);
        gone.Deleted = 1;
        db.quotes.push_back(gone);
        WindowFixture f;
        QVERIFY(f.start(db));
        bool opened = false;
        AskSeam::queueDialog([&opened](QDialog&) {
            opened = true;
            return int(QDialog::Accepted);
        });
        // The command must return without opening the dialog; the queued lambda is there to notice
        // if it does.
        f.window->commands().action(Cmd::RandomQuote)->trigger();
        QVERIFY(!opened);
        // The lambda was not used and refers to a local of this test, so it is taken out of the
        // queue before that local ends.
        AskSeam::reset();
    }

    void randomQuoteAtStartup()
    {
        WindowFixture f;
        QVERIFY(startSample(f));
        MainWindow& w = *f.window;
        // Has to be set before the window is shown, because the first showing is what acts on it.
        w.settings().ShowRandomQuoteAtStartup = true;
        QString shown;
        AskSeam::queueDialog([&shown](QDialog& d) {
            shown = d.findChild<QTextBrowser*>("rve")->toPlainText();
            return int(QDialog::Accepted);
        });
        // All four sample quotations are live here, so a draw of 3 picks the last one,
        // "Encouragement".
        ChanceSeam::queueDraw(3);
        w.show();
        // The dialog may open from the event loop after show() has returned, so the text is polled
        // for instead of compared once.
        QTRY_COMPARE(shown, QStringLiteral("Encouragement"));
        w.hide();
        w.show(); // only the first showing
        // Gives the event loop time to act on the second showing.
        QTest::qWait(20);
        QVERIFY(!AskSeam::hasPending());
    }
};

// Supplies main() with an application object and runs the slots of the class. The moc output is
// included below because a Q_OBJECT class defined in a source file needs its generated code in the
// same translation unit.
QTEST_MAIN(TestFinding)
#include "tst_finding.moc"
