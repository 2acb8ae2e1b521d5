// The context menus of the main window's panes: their entries carry out the
// commands of the command map and share their enabled state.

#include "WindowFixture.h"
#include "navigator/NavigatorController.h"
#include "quotelist/QuoteListView.h"
#include "ui/Ask.h"
#include "ui/Commands.h"
#include "ui/MessageDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTest>

#include "quotelist/QuoteListModel.h"

// The tests reach the menus by object name and trigger their entries without opening a popup, then
// look at the open database, the clipboard or the files. There is no init(), so each test sets up
// the message seam itself.
class TestContextMenus : public QObject
{
    Q_OBJECT

    static QStringList entries(QMenu* menu, bool enabledOnly)
    {
        // Collects the texts in menu order, leaving out separators and hidden entries. With
        // enabledOnly it also leaves out what is greyed, which makes "present" and "usable" two
        // separate checks.
        QStringList out;
        for (QAction* a : menu->actions())
            if (!a->isSeparator() && a->isVisible() && (!enabledOnly || a->isEnabled()))
                out << a->text();
        return out;
    }

private Q_SLOTS:
    void quoteListMenu()
    {
        MessageSeam::setUnattended(true);
        Database db;
        db.buildDefaultTree();
        db.authors.append(authorWith(100, "Seneca", "Lucius"));
        // "Second" is added before "First", so an order by adding can be told from an order by
        // text.
        db.quotes.push_back(quoteWith("Second", 100, 101));
        db.quotes.push_back(quoteWith("First", 100, 101));
        WindowFixture f;
        QVERIFY(f.start(db));
        MainWindow& w = *f.window;
        // Focusing the folder fills the list; both quotations are filed in 101.
        w.navigatorController()->focusFolder(w.session().db().FindFolderNode(101));

        auto* menu = w.quoteList()->findChild<QMenu*>("menuQuoteList");
        QVERIFY(menu);
        // With this policy Qt emits a signal for a right click and leaves it to the program to
        // show the menu.
        QCOMPARE(w.quoteList()->contextMenuPolicy(), Qt::CustomContextMenu);
        QCOMPARE(
            entries(menu, false),
            (QStringList{"Add a New Quote", "Edit Selected Quote Details",
                         "Delete Selected Quote(s)", "Change Icon of Selected", "Mark as No Icon",
                         "Rated As", "Change Font Size and Style of Quote", "Change Text Color...",
                         "Remove Custom Color", "Remove Font Style", "Select All", "Deselect All",
                         "Copy Quote Text to Clipboard", "Cancel"}));
        auto* icons = menu->findChild<QMenu*>("menuQuoteIcons");
        QCOMPARE(icons->actions().size(), 22);
        QCOMPARE(icons->actions().last()->text(), QStringLiteral("Hot icon 20"));
        auto* ratings = menu->findChild<QMenu*>("menuQuoteRatings");
        QCOMPARE(ratings->actions().last()->text(), QStringLiteral("100%"));

        // Only what is built is offered; the rest is there, disabled.
        w.quoteList()->selectAll();
        // Updates the enabled state as opening the menu would. The rows had to be selected before
        // this, because the entries depend on the selection.
        Q_EMIT menu->aboutToShow();
        QCOMPARE(
            entries(menu, true),
            (QStringList{"Add a New Quote", "Edit Selected Quote Details",
                         "Delete Selected Quote(s)", "Change Icon of Selected", "Mark as No Icon",
                         "Rated As", "Change Font Size and Style of Quote", "Change Text Color...",
                         "Remove Custom Color", "Remove Font Style", "Select All", "Deselect All",
                         "Copy Quote Text to Clipboard", "Cancel"}));
        for (QAction* a : menu->actions())
            if (a->text() == "Copy Quote Text to Clipboard")
                a->trigger();
        // One line for each selected row, in list order: the text in quotation marks, a dash, the
        // author, and a line end of carriage return and line feed.
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral("\"Second\" - Seneca, Lucius\r\n\"First\" - Seneca, Lucius\r\n"));

        // Icons and ratings from the submenus, for the selected rows only.
        QuoteListView* list = w.quoteList();
        list->focusRow(1); // the second row alone: "First"
        // Rows and positions in db.quotes are different numbers, so both are translated once and
        // the database is then checked by position.
        const int second = list->quoteModel()->quoteIndex(1);
        const int first = list->quoteModel()->quoteIndex(0);
        // Cleared so that the check after the first icon shows that the menu entry set it.
        w.session().db().TreeModified = false;
        // Triggers the entry with the given text in a submenu. Returning from inside the loop ends
        // the search, so QFAIL is reached only when no entry matched.
        const auto pick = [&](const char* submenu, const QString& text) {
            for (QAction* a : menu->findChild<QMenu*>(submenu)->actions())
                if (a->text() == text)
                    return a->trigger();
            QFAIL(qPrintable("no entry " + text));
        };
        pick("menuQuoteIcons", "Hot icon 3");
        QCOMPARE(w.session().db().quotes[second].IconIndex, 3);
        // The unselected quotation keeps its icon 0, which shows that the command works on the
        // selection and not on the whole list.
        QCOMPARE(w.session().db().quotes[first].IconIndex, 0);
        QCOMPARE(w.settings().LastHotIcon, 3);
        QVERIFY(w.session().db().TreeModified);
        pick("menuQuoteIcons", "None");
        QCOMPARE(w.session().db().quotes[second].IconIndex, -1);
        // "None" stores -1 in the quotation but does not count as a last used icon, so the setting
        // still says 3.
        QCOMPARE(w.settings().LastHotIcon, 3);
        // A rating of 0% is a real value and stored as 0. "Unrated" is stored as -1, and the two
        // must not be mixed up.
        pick("menuQuoteRatings", "0%");
        QCOMPARE(w.session().db().quotes[second].Rating, 0);
        pick("menuQuoteRatings", "Unrated");
        QCOMPARE(w.session().db().quotes[second].Rating, -1);
        // The "Icon" header's menu sets icons too.
        auto* header = list->findChild<QMenu*>("menuIconHeader");
        QVERIFY(header);
        QCOMPARE(header->actions().last()->text(), QStringLiteral("Cancel"));
        header->actions().at(4)->trigger(); // "Hot icon 3"
        QCOMPARE(w.session().db().quotes[second].IconIndex, 3);
        header->actions().last()->trigger(); // Cancel changes nothing
        QCOMPARE(w.session().db().quotes[second].IconIndex, 3);

        // Styles: removing the font keeps the colour; removing the colour keeps the font.
        QuoteRecord& q = w.session().db().quotes.edit(second);
        // The fields are set directly in the record, so both removal commands start from a known
        // font and colour. In this byte order 0x0000FF is pure red.
        q.FontName.assign("Arial");
        q.FontSize = 14;
        q.Bold = 1;
        q.TextColor = 0x0000FF;
        w.commands().action(Cmd::QuoteRemoveStyle)->trigger();
        QVERIFY(q.FontName.isEmpty() && q.FontSize == 0 && q.Bold == 0);
        QCOMPARE(q.TextColor, 0x0000FF);
        w.commands().action(Cmd::QuoteRemoveColor)->trigger();
        QCOMPARE(q.TextColor, 0);

        w.commands().action(Cmd::SelectAll)->trigger();
        QCOMPARE(int(list->selectedRows().size()), 2);
        // Ctrl+A belongs to one command; in the focused preview it selects the text.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The list's selection is emptied first; otherwise Ctrl+A reaching the wrong widget would
        // go unnoticed.
        list->clearSelection();
        w.preview()->setFocus();
        QTest::keyClick(w.preview(), Qt::Key_A, Qt::ControlModifier);
        QVERIFY(w.preview()->textCursor().hasSelection());
        // The key selected text in the preview and must not have selected rows in the list as
        // well.
        QVERIFY(list->selectedRows().empty());
        list->setFocus();
        QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(int(list->selectedRows().size()), 2);
        w.commands().action(Cmd::DeselectAll)->trigger();
        QVERIFY(list->selectedRows().empty());
        w.refreshStatus();
        QVERIFY(!w.commands().action(Cmd::QuoteRemoveStyle)->isEnabled()); // nothing selected

        // A font and a colour for several rows at once.
        w.commands().action(Cmd::SelectAll)->trigger();
        w.refreshStatus(); // as the idle refresh does after any input
        QFont big(QStringLiteral("DejaVu Serif"), 14);
        big.setItalic(true);
        // Queued before the command runs, because the font dialog is answered from this queue
        // while trigger() is running.
        AskSeam::queueFont(big);
        QVERIFY(w.commands().action(Cmd::QuoteFont)->isEnabled());
        QCOMPARE(int(list->selectedRows().size()), 2);
        w.commands().action(Cmd::QuoteFont)->trigger();
        QVERIFY(!AskSeam::hasPending());
        // Both rows must get the chosen font, not just the focused one. Italic becomes 1, and Bold
        // is 0 because the chosen font is not bold.
        for (int i : {first, second}) {
            QCOMPARE(w.session().db().quotes[i].FontName.text(), QStringLiteral("DejaVu Serif"));
            QCOMPARE(w.session().db().quotes[i].FontSize, 14);
            QCOMPARE(w.session().db().quotes[i].Italic, 1);
            QCOMPARE(w.session().db().quotes[i].Bold, 0);
        }
        // Red 0x12, green 0x34 and blue 0x56 are stored with blue in the highest byte, which gives
        // 0x563412.
        AskSeam::queueColor(QColor(0x12, 0x34, 0x56));
        w.commands().action(Cmd::QuoteColor)->trigger();
        QCOMPARE(w.session().db().quotes[first].TextColor, 0x563412); // 0x00BBGGRR
        AskSeam::queueFont(std::nullopt);                             // cancelled: nothing changes
        w.commands().action(Cmd::QuoteFont)->trigger();
        QCOMPARE(w.session().db().quotes[first].FontSize, 14);
        QVERIFY(!AskSeam::hasPending());
        list->clearSelection();

        // With no row, nothing to copy.
        w.navigatorController()->focusFolder(w.session().db().folders.firstNode());
        // The first folder node lists no quotations here, and the menu has to notice this when it
        // opens.
        Q_EMIT menu->aboutToShow();
        QVERIFY(!entries(menu, true).contains("Copy Quote Text to Clipboard"));
    }

    // Deleting asks (when the setting says so), moves the focus, and writes
    // the quotes file at once; removing everything takes three yeses.
    void deleteAndRemoveAll()
    {
        // Messages and answers from the test before would still be there, and last() and the queue
        // depend on a clean start.
        MessageSeam::reset();
        MessageSeam::setUnattended(true);
        Database db;
        db.buildDefaultTree();
        db.authors.append(authorWith(100, "Seneca", "Lucius"));
        for (const char* text : {"one", "two", "three"})
            db.quotes.push_back(quoteWith(text, 100, 101));
        // "three" is filed in a second folder as well, so removing everything has to correct the
        // counts of two folders.
        db.quotes.lastAppended().FolderIds[1] = db.AddFolderNode(db.folders.firstNode(), "Other");
        WindowFixture f;
        QVERIFY(f.start(db));
        const QString dir = f.databaseDir();
        MainWindow& w = *f.window;
        w.settings().WarnIfDeleting = true;
        w.navigatorController()->focusFolder(w.session().db().FindFolderNode(101));
        QuoteListView* list = w.quoteList();
        // The middle row is chosen so that there is a neighbour on either side, and the check
        // below shows which one gets the focus.
        list->focusRow(1); // "two"
        w.refreshStatus();
        QAction* del = w.commands().action(Cmd::QuoteDelete);

        MessageSeam::queueAnswer(MrNo); // "Do not delete"
        del->trigger();
        QCOMPARE(list->quoteModel()->rowCount(), 3);
        QCOMPARE(MessageSeam::log().last().captions,
                 (QStringList{"&Delete", "Do&n't Delete", "&Cancel"}));
        MessageSeam::queueAnswer(MrYes);
        del->trigger();
        QCOMPARE(list->quoteModel()->rowCount(), 2);
        // The focus moves on to the following quotation, "three", not back to "one".
        QCOMPARE(list->quoteModel()->quote(list->focusedRow())->Text, QByteArray("three"));
        QuoteList onDisk;
        LoadQuotes(dir, onDisk);
        QCOMPARE(onDisk.size(), std::size_t(2)); // written at once, the deleted one left out
        // The deleted quotation keeps its slot 1 in memory, so the others stay at positions 0 and
        // 2 and are not renumbered. On disk there are only two.
        QVERIFY(w.session().db().QuotesInFolder(101) == (std::vector<int>{0, 2}));

        // Remove all: "Do not remove" at the third warning changes nothing.
        QAction* removeAll = w.commands().action(Cmd::RemoveAllQuotes);
        // The answers are used in order: yes to the first and second warnings, no to the last one.
        for (int answer : {MrYes, MrYes, MrNo})
            MessageSeam::queueAnswer(answer);
        removeAll->trigger();
        QCOMPARE(list->quoteModel()->rowCount(), 2);
        QVERIFY(MessageSeam::log().last().text.startsWith("FINAL WARNING"));
        QVERIFY(!MessageSeam::log().last().text.contains("Affiliates"));
        for (int i = 0; i < 3; ++i)
            MessageSeam::queueAnswer(MrYes);
        removeAll->trigger();
        QCOMPARE(list->quoteModel()->rowCount(), 0);
        // Counts the quotations that are not marked as deleted, since deleted ones may still
        // occupy their slots.
        QCOMPARE(w.session().db().liveQuoteCount(), 0);
        QCOMPARE(w.session().db().FindFolderNode(101)->data().QuoteCount, 0);
        QCOMPARE(w.session().db().FindFolderIdByName("Other") > 0, true);
        // The folder itself survives, and its count must drop to 0 too, although "three" was
        // listed only through folder 101.
        QCOMPARE(w.session()
                     .db()
                     .FindFolderNode(w.session().db().FindFolderIdByName("Other"))
                     ->data()
                     .QuoteCount,
                 0);
        // Closing writes the database, so the quotes file is read only after this.
        QVERIFY(w.close());
        QuoteList after;
        LoadQuotes(dir, after);
        QVERIFY(after.empty()); // gone at the next write
    }
};

QTEST_MAIN(TestContextMenus)
#include "tst_contextmenus.moc"
