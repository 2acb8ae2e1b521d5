// Undo and Redo in the window: the Edit menu's entries, their names and
// keys, and the files and the views after each.

#include "WindowFixture.h"
#include "navigator/NavigatorController.h"
#include "quotelist/QuoteListModel.h"
#include "quotelist/QuoteListView.h"
#include "ui/MessageDialog.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QMenu>
#include <QTest>

namespace
{

// Pithbook { Folder 1(101) }: three quotations by Hugo, the first in a
// colour of its own.
void fill(Database& db)
{
    db.buildDefaultTree();
    db.authors.append(authorWith(100, "Hugo", "Victor"));
    for (const char* text : {"Courage", "Know thyself", "Be kind"})
        db.quotes.push_back(quoteWith(text, 100, 101));
    db.quotes.edit(0).TextColor = 0x123456;
}

int liveOnDisk(const QString& dir)
{
    Database db;
    ReadDatabaseFiles(dir, db);
    return db.liveQuoteCount();
}

} // namespace

class TestUndo : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void undoAndRedoADeletion()
    {
        WindowFixture f;
        Database db;
        fill(db);
        QVERIFY(f.start(db));
        MainWindow& w = *f.window;
        QAction* undo = w.commands().action(Cmd::Undo);
        QAction* redo = w.commands().action(Cmd::Redo);
        QCOMPARE(undo->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
        QCOMPARE(redo->shortcuts(),
                 (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Shift+Z")),
                                      QKeySequence(QStringLiteral("Ctrl+Y"))}));
        QMenu* edit = w.findChild<QMenu*>("menuEdit");
        QVERIFY(edit->menuAction()->isVisible());
        QVERIFY(edit->actions().contains(undo) && edit->actions().contains(redo));
        w.refreshStatus();
        QVERIFY(!undo->isEnabled() && !redo->isEnabled());
        QCOMPARE(undo->text(), QStringLiteral("&Undo"));

        w.settings().WarnIfDeleting = false;
        w.navigatorController()->focusFolder(w.session().db().FindFolderNode(101));
        QuoteListView* list = w.quoteList();
        list->focusRow(1);
        list->selectionModel()->select(list->quoteModel()->index(1, 0),
                                       QItemSelectionModel::ClearAndSelect |
                                           QItemSelectionModel::Rows);
        f.run(Cmd::QuoteDelete);
        QCOMPARE(liveOnDisk(f.databaseDir()), 2);
        QCOMPARE(undo->text(), QStringLiteral("&Undo Delete Quotation"));

        f.run(Cmd::Undo);
        QCOMPARE(liveOnDisk(f.databaseDir()), 3); // written at once
        QCOMPARE(w.session().db().liveQuoteCount(), 3);
        QCOMPARE(list->quoteModel()->rowCount(), 3); // the folder is shown again
        QCOMPARE(list->quoteModel()->quoteIndex(list->focusedRow()), 1); // on the one brought back
        QCOMPARE(w.navigatorController()->focusedFolder()->data().FolderId, 101);
        QCOMPARE(w.session().db().FindFolderNode(101)->data().QuoteCount, 3);
        QCOMPARE(redo->text(), QStringLiteral("&Redo Delete Quotation"));
        w.refreshStatus();
        QVERIFY(!undo->isEnabled());

        f.run(Cmd::Redo);
        QCOMPARE(liveOnDisk(f.databaseDir()), 2);
        QCOMPARE(list->quoteModel()->rowCount(), 2);
        QCOMPARE(undo->text(), QStringLiteral("&Undo Delete Quotation"));
    }

    // A change that is not written at once is a step of its own too, and
    // another database starts with no steps.
    void colourRemovalIsAStepAndOpeningAnotherForgets()
    {
        WindowFixture f;
        Database db;
        fill(db);
        QVERIFY(f.start(db));
        QVERIFY(QDir().mkpath(f.tmp.filePath("Data/Other")));
        QVERIFY(WriteDatabaseFiles(f.tmp.filePath("Data/Other"), db).ok());
        MainWindow& w = *f.window;
        w.navigatorController()->focusFolder(w.session().db().FindFolderNode(101));
        QuoteListView* list = w.quoteList();
        const int row = list->quoteModel()->rowOfQuote(0);
        list->focusRow(row);
        list->selectionModel()->select(list->quoteModel()->index(row, 0),
                                       QItemSelectionModel::ClearAndSelect |
                                           QItemSelectionModel::Rows);
        f.run(Cmd::QuoteRemoveColor);
        QCOMPARE(w.session().db().quotes[0].TextColor, 0);
        QAction* undo = w.commands().action(Cmd::Undo);
        QCOMPARE(undo->text(), QStringLiteral("&Undo Remove Colour"));
        f.run(Cmd::Undo);
        QCOMPARE(w.session().db().quotes[0].TextColor, 0x123456);
        Database disk;
        ReadDatabaseFiles(f.databaseDir(), disk);
        QCOMPARE(disk.quotes[0].TextColor, 0x123456);

        QCOMPARE(w.session().SwitchDatabase(QStringLiteral("Other")).outcome,
                 DatabaseSession::SwitchOutcome::Switched);
        QCOMPARE(undo->text(), QStringLiteral("&Undo"));
        w.refreshStatus();
        QVERIFY(!undo->isEnabled() && !w.commands().action(Cmd::Redo)->isEnabled());
    }
};

QTEST_MAIN(TestUndo)
#include "tst_undo.moc"
