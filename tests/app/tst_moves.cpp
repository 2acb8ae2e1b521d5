// Moving folders and quotations: drops on the navigator (driven through its
// drop handling, as a drag from the view would), the folder clipboard and the
// quotation clipboard, each with the records and files it changes.

#include "WindowFixture.h"
#include "navigator/FolderTreeModel.h"
#include "navigator/NavigatorController.h"
#include "navigator/NavigatorMoves.h"
#include "quotelist/QuoteListModel.h"
#include "quotelist/QuoteListView.h"
#include "ui/Commands.h"
#include "ui/DragData.h"
#include "ui/MessageDialog.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDragMoveEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QTreeView>

namespace
{

// Root, Folder 1 (101) with Child (103), Poems (104); three quotations in 101,
// one of them also in 104.
void fillSample(Database& db)
{
    db.buildDefaultTree();
    db.AddFolderNode(db.FindFolderNode(101), "Child");
    db.AddFolderNode(db.folders.firstNode(), "Poems");
    db.authors.append(authorWith(100, "Seneca", "Lucius"));
    db.quotes.push_back(quoteWith("One", 100, 101));
    QuoteRecord two = quoteWith("Two", 100, 101);
    two.FolderIds[1] = 104;
    db.quotes.push_back(two);
    db.quotes.push_back(quoteWith("Three", 100, 101));
}

std::unique_ptr<QMimeData> ours(const char* mime)
{
    return std::unique_ptr<QMimeData>(DragData::make(mime));
}

} // namespace

class TestMoves : public QObject
{
    Q_OBJECT

    WindowFixture f;

    MainWindow& w() { return *f.window; }
    NavigatorMoves* moves() { return w().findChild<NavigatorMoves*>(); }
    FolderNode* folder(std::int32_t id) { return w().session().db().FindFolderNode(id); }
    void focusFolder(std::int32_t id) { f.focusFolder(id); }
    // The middle, top or bottom edge of a folder's row in the navigator.
    QPoint pointOn(std::int32_t id, int where = 0)
    {
        const QRect r = w().navigator()->visualRect(w().folderModel()->indexOf(folder(id)));
        return where < 0   ? QPoint(r.center().x(), r.top() + 1)
               : where > 0 ? QPoint(r.center().x(), r.bottom() - 1)
                           : r.center();
    }
    void focusWidget(QWidget* widget) { f.focusWidget(widget); }

private Q_SLOTS:
    void init()
    {
        MessageSeam::reset();
        MessageSeam::setUnattended(true);
        f.window.reset();
        Database db;
        fillSample(db);
        QVERIFY(f.start(db));
        w().navigator()->expandAll();
        w().resize(900, 700);
    }

    // Two rows dragged from Folder 1 onto Poems, one filed there already.
    void quotationsDroppedOnAFolder()
    {
        focusFolder(101);
        QuoteListView* list = w().quoteList();
        list->selectAll();
        list->selectionModel()->select(
            list->quoteModel()->index(list->quoteModel()->rowOfQuote(0), 0),
            QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
        const auto data = ours(DragData::QuotationsMime);
        // Refused: the listed folder itself, the root, above or below a folder.
        QVERIFY(!moves()->acceptsDrag(data.get(), pointOn(101)));
        QVERIFY(!moves()->acceptsDrag(data.get(), pointOn(0)));
        QVERIFY(!moves()->acceptsDrag(data.get(), pointOn(104, -1)));
        QVERIFY(!moves()->acceptsDrag(data.get(), pointOn(104, +1)));
        // Another program's data is refused everywhere.
        QMimeData foreign;
        foreign.setText("hello");
        QVERIFY(!moves()->acceptsDrag(&foreign, pointOn(104)));

        db().folders.edit(folder(104)).QuoteCount = 1;
        QVERIFY(moves()->drop(data.get(), pointOn(104)));
        QCOMPARE(db().quotes[1].FolderIds[0], 0); // filed once in Poems
        QCOMPARE(db().quotes[1].FolderIds[1], 104);
        QCOMPARE(db().quotes[2].FolderIds[0], 104);
        QCOMPARE(list->quoteModel()->rowCount(), 1); // only "One" stays listed
        QCOMPARE(folder(101)->data().QuoteCount, 1);
        QCOMPARE(folder(104)->data().QuoteCount, 2);
        QCOMPARE(w().viewState().LastDropFolder, folder(104));

        // Written at once, as one step.
        Database onDisk;
        ReadDatabaseFiles(f.databaseDir(), onDisk);
        QCOMPARE(onDisk.quotes[2].FolderIds[0], 104);
        QCOMPARE(onDisk.QuotesInFolder(104), (std::vector<int>{1, 2}));
        QCOMPARE(onDisk.FindFolderNode(104)->data().QuoteCount, 2);
        QCOMPARE(w().commands().action(Cmd::Undo)->text(), QStringLiteral("&Undo Move Quotations"));
    }

    void foldersDroppedAndTheFolderFileWritten()
    {
        focusFolder(103); // Child, under Folder 1
        const auto data = ours(DragData::FolderMime);
        QVERIFY(!moves()->acceptsDrag(data.get(), pointOn(0, -1)));
        QVERIFY(moves()->acceptsDrag(data.get(), pointOn(104)));
        QVERIFY(moves()->drop(data.get(), pointOn(104)));
        QCOMPARE(folder(103)->parent(), folder(104));
        Database onDisk;
        ReadDatabaseFiles(f.databaseDir(), onDisk);
        QCOMPARE(onDisk.FindFolderNode(103)->parent()->data().FolderId, 104);

        // A folder cannot go inside itself.
        focusFolder(104);
        QVERIFY(!moves()->acceptsDrag(data.get(), pointOn(103)));

        // Another "poems" where the moved one would land is refused by name.
        w().folderModel()->renameFolder(folder(103), "POEMS");
        focusFolder(103);
        QVERIFY(!moves()->drop(data.get(), pointOn(104, -1)));
        QCOMPARE(MessageSeam::log().size(), 1);
        QCOMPARE(MessageSeam::log()[0].text,
                 QStringLiteral("\"POEMS\"\n\r\n\rThere is already an item with this name within "
                                "this folder. If you want to have duplicate items, you need to "
                                "adjust your settings in Pithbook."));
        QCOMPARE(folder(103)->parent(), folder(104));
    }

    void foldersCopiedAndPastedWithTheirSubFolders()
    {
        focusFolder(101);
        focusWidget(w().navigator());
        MessageSeam::queueAnswer(MrYes); // "&Copy"
        f.run(Cmd::Copy);
        QVERIFY(QApplication::clipboard()->text().contains("Child"));
        focusFolder(104);
        w().navigator()->setFocus();
        f.run(Cmd::Paste);
        // Folder 1 and Child now also under Poems, with the same ids.
        FolderNode* poems = folder(104);
        QCOMPARE(poems->childCount(), 1);
        QCOMPARE(poems->child(0)->data().FolderId, 101);
        QCOMPARE(poems->child(0)->child(0)->data().FolderId, 103);
        QCOMPARE(w().session().db().folders.nodeCount(), 6);
        QVERIFY(db().TreeModified);

        // Cut: the folder leaves its place only when pasted.
        focusFolder(103);
        MessageSeam::queueAnswer(MrYes); // "&Cut"
        f.run(Cmd::Cut);
        QCOMPARE(w().session().db().folders.nodeCount(), 6);
        focusFolder(0);
        f.run(Cmd::Paste);
        QCOMPARE(w().session().db().folders.nodeCount(), 6);
        QCOMPARE(folder(0)->childCount(), 3);

        // The root never goes to the clipboard.
        focusFolder(0);
        QVERIFY(!w().commands().action(Cmd::Copy)->isEnabled());
        QVERIFY(!w().commands().action(Cmd::Cut)->isEnabled());
    }

    void theSearchBoxCopiesItsOwnText()
    {
        auto* combo = w().findChild<QComboBox*>("RzMultiEdit1");
        QVERIFY(combo);
        QLineEdit* box = combo->lineEdit();
        focusWidget(combo);
        box->setText("wisdom");
        box->selectAll();
        QApplication::clipboard()->clear();
        f.run(Cmd::Copy);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("wisdom"));

        // Ctrl+C in the preview copies the preview's selected text.
        focusFolder(101);
        w().quoteList()->focusRow(0);
        focusWidget(w().preview());
        w().preview()->selectAll();
        QApplication::clipboard()->clear();
        QTest::keyClick(w().preview(), Qt::Key_C, Qt::ControlModifier);
        QVERIFY2(QApplication::clipboard()->text().contains(QStringLiteral("One")),
                 qPrintable(QApplication::clipboard()->text()));
        // And in the quote list, the selected quotations go to the clipboard.
        focusWidget(w().quoteList());
        QApplication::clipboard()->clear();
        QTest::keyClick(w().quoteList(), Qt::Key_C, Qt::ControlModifier);
        QVERIFY(
            DragData::isOurs(QApplication::clipboard()->mimeData(), DragData::QuotationsClipMime));
    }

    void quotationsCutAndPastedIntoAnotherFolder()
    {
        focusFolder(101);
        QuoteListView* list = w().quoteList();
        focusWidget(list);
        list->focusRow(list->quoteModel()->rowOfQuote(2));
        f.run(Cmd::Copy);
        QVERIFY(QApplication::clipboard()->text().contains("Three"));
        focusFolder(104);
        list->setFocus();
        f.run(Cmd::Paste);
        QCOMPARE(db().quotes[2].FolderIds[1], 104); // copied: in both
        QCOMPARE(db().quotes[2].FolderIds[0], 101);
        QCOMPARE(list->quoteModel()->rowCount(), 2);

        focusFolder(101);
        list->setFocus();
        list->focusRow(list->quoteModel()->rowOfQuote(0));
        f.run(Cmd::Cut);
        QCOMPARE(list->quoteModel()->rowCount(), 3); // nothing leaves on Cut
        focusFolder(104);
        list->setFocus();
        f.run(Cmd::Paste);
        QCOMPARE(db().quotes[0].FolderIds[0], 104); // moved, as a drop moves it
        QVERIFY(!db().quotes[0].inFolder(101));
        QCOMPARE(db().QuotesInFolder(101), (std::vector<int>{1, 2}));
        QCOMPARE(list->quoteModel()->rowCount(), 3);
    }

    void dragsNearTheEdgesScrollWhenTheSettingSaysSo()
    {
        for (int i = 0; i < 60; ++i)
            w().folderModel()->addFolder(folder(0), QByteArray("Extra ") + QByteArray::number(i));
        w().show();
        QVERIFY(QTest::qWaitForWindowExposed(&w()));
        focusFolder(104);
        QScrollBar* bar = w().navigator()->verticalScrollBar();
        bar->setValue(0);
        QVERIFY(bar->maximum() > 0);
        const auto data = ours(DragData::FolderMime);
        QWidget* viewport = w().navigator()->viewport();
        const QPointF nearBottom(20, viewport->height() - 3);
        for (bool on : {false, true}) {
            w().settings().AutoScrollNavigatorOnDrag = on;
            // A drag comes in at the bottom edge and stays there.
            QDragEnterEvent enter(nearBottom.toPoint(), Qt::MoveAction, data.get(), Qt::LeftButton,
                                  Qt::NoModifier);
            QApplication::sendEvent(viewport, &enter);
            QTest::qWait(300);
            QDragLeaveEvent leave;
            QApplication::sendEvent(viewport, &leave);
            QCOMPARE(bar->value() > 0, on);
        }
    }

private:
    Database& db() { return w().session().db(); }
};

QTEST_MAIN(TestMoves)
#include "tst_moves.moc"
