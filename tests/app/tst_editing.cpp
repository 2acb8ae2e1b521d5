// Adding and editing quotations from the main window: the quote editor is
// filled from the focused folder or row, its result reaches the records and
// all three files, and the views follow. The editor is answered through the
// dialog seam, its buttons pressed as a person would.

#include "WindowFixture.h"
#include "editing/AuthorPaneController.h"
#include "editing/FolderChooser.h"
#include "editing/QuoteEditor.h"
#include "navigator/NavigatorController.h"
#include "quotelist/QuoteListModel.h"
#include "quotelist/QuoteListView.h"
#include "storage/TDateTime.h"
#include "ui/Ask.h"
#include "ui/Commands.h"
#include "ui/MessageDialog.h"

#include <QAction>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <sys/stat.h>

namespace
{

// Folders 101 "Folder 1", 103 "Poems", 104 "Prose"; Seneca (100) with two quotations.
void fillSample(Database& db)
{
    db.buildDefaultTree();
    db.AddFolderNode(db.folders.firstNode(), "Poems");
    db.AddFolderNode(db.folders.firstNode(), "Prose");
    AuthorRecord seneca = authorWith(100, "SENECA", "LUCIUS");
    seneca.QuoteCount = 2;
    db.authors.append(seneca);
    db.quotes.push_back(quoteWith("Life is long", 100, 101));
    db.quotes.push_back(quoteWith("Luck", 100, 101));
}

// Each file's identity and bytes: a save replaces a file by a new one (a new
// inode) or changes its bytes, even within the clock's resolution.
QMap<QString, QByteArray> fileStates(const QString& dir)
{
    QMap<QString, QByteArray> states;
    for (const char* f : {"Quotes.pbd", "Authors.pbd", "Categories.pbd"}) {
        const QString path = dir + "/" + f;
        struct stat st = {};
        ::stat(QFile::encodeName(path).constData(), &st);
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        states[f] = QByteArray::number(qulonglong(st.st_ino)) + ':' + file.readAll();
    }
    return states;
}

// The editor is answered by typing into its fields and pressing a button.
void answerEditor(std::function<void(QuoteEditor&)> fill, const char* button = "bSaveQ")
{
    AskSeam::queueDialog([fill, button](QDialog& d) {
        auto& form = dynamic_cast<QuoteEditor&>(d);
        fill(form);
        form.findChild<QPushButton*>(button)->click();
        return form.result();
    });
}

void type(QuoteEditor& form, const char* field, const QString& text)
{
    form.findChild<QLineEdit*>(field)->setText(text);
}

} // namespace

class TestEditing : public QObject
{
    Q_OBJECT

    WindowFixture f;

    MainWindow& window() { return *f.window; }
    void focusFolder(std::int32_t id) { f.focusFolder(id); }

private Q_SLOTS:
    void init()
    {
        MessageSeam::reset();
        MessageSeam::setUnattended(true);
        f.window.reset();
        Database db;
        fillSample(db);
        QVERIFY(f.start(db));
    }
    void cleanup()
    {
        const bool unasked = AskSeam::hasPending();
        AskSeam::reset();
        QVERIFY(!unasked);
    }

    void addFilesInTheFocusedFolderAndFindsTheAuthorInOtherCase()
    {
        focusFolder(101);
        const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
        answerEditor([](QuoteEditor& form) {
            QCOMPARE(form.FolderSlots[0], 101);
            QCOMPARE(form.FolderSlots[1], -1);
            type(form, "edQName", "seneca");
            type(form, "RzMultiEdit1", "lucius");
            form.SetQuoteText("We suffer more\nin imagination");
        });
        f.run(Cmd::QuoteAdd);

        Database& db = window().session().db();
        QCOMPARE(db.quotes.size(), std::size_t(3));
        const QuoteRecord& q = db.quotes.back();
        QCOMPARE(q.AuthorId, 100);
        QCOMPARE(q.Text, QByteArray("We suffer more\r\nin imagination"));
        QCOMPARE(q.FolderIds[0], 101);
        QVERIFY(DateTimeValue::toQDateTime(q.DateAdded) >= before);
        QCOMPARE(db.authors.size(), 1);
        QCOMPARE(db.authors[0].QuoteCount, 3);
        // The new row is focused in the listed folder.
        QuoteListView* list = window().quoteList();
        QCOMPARE(list->quoteModel()->rowCount(), 3);
        QCOMPARE(list->quoteModel()->quoteIndex(list->focusedRow()), 2);

        // All three files hold it at once.
        Database onDisk;
        ReadDatabaseFiles(f.databaseDir(), onDisk);
        QCOMPARE(onDisk.quotes.size(), std::size_t(3));
        QCOMPARE(onDisk.quotes.back().Text, q.Text);
        QCOMPARE(onDisk.authors[0].QuoteCount, 3);
    }

    void addMakesANewAuthorAndTheChooserSeesTheSlots()
    {
        focusFolder(101);
        answerEditor([](QuoteEditor& form) {
            // Another folder through the chooser, then the focused one removed.
            AskSeam::queueDialog([](QDialog& d) {
                auto& chooser = dynamic_cast<FolderChooserDialog&>(d);
                [&] { QCOMPARE(chooser.ExcludedFolderIds[0], 101); }();
                chooser.ChosenFolderId = 104;
                chooser.ChosenFolderName = "Prose";
                return int(QDialog::Accepted);
            });
            form.findChild<QPushButton*>("Button2")->click(); // Add
            QCOMPARE(form.FolderSlots[1], 104);
            auto* list = form.findChild<QListWidget*>("ListBox1");
            list->setCurrentRow(0);
            form.findChild<QPushButton*>("MMButton2")->click(); // Remove
            type(form, "edQName", "Wilde");
            form.SetQuoteText("Be yourself");
        });
        f.run(Cmd::QuoteAdd);

        Database& db = window().session().db();
        const QuoteRecord& q = db.quotes.back();
        QCOMPARE(q.FolderIds[0], -1);
        QCOMPARE(q.FolderIds[1], 104);
        const AuthorRecord& wilde = db.authors[db.FindAuthorById(q.AuthorId)];
        QCOMPARE(wilde.Surname.bytes(), QByteArray("Wilde"));
        QCOMPARE(wilde.QuoteCount, 1);
        // Not in the folder listed again, so no row stands for it.
        QCOMPARE(window().quoteList()->quoteModel()->rowCount(), 2);
        QCOMPARE(window().quoteList()->quoteModel()->rowOfQuote(2), -1);
    }

    void cancelledEditorsWriteNothing()
    {
        focusFolder(101);
        const auto before = fileStates(f.databaseDir());
        answerEditor([](QuoteEditor& form) { form.SetQuoteText("Never mind"); }, "bCancelQ");
        MessageSeam::queueAnswer(MrYes); // "Cancel" in the cancel question
        f.run(Cmd::QuoteAdd);
        window().quoteList()->focusRow(0);
        answerEditor([](QuoteEditor& form) { type(form, "seRate", "90"); }, "bCancelQ");
        MessageSeam::queueAnswer(MrYes);
        f.run(Cmd::QuoteEdit);
        QCOMPARE(window().session().db().quotes.size(), std::size_t(2));
        QCOMPARE(window().session().db().quotes[0].Rating, 0);
        QCOMPARE(fileStates(f.databaseDir()), before);
    }

    void editTakesTheEditorBackAndRewritesTheOwnerText()
    {
        // Listed by author: the owner text names the folders.
        window().authorPaneController()->rebuild();
        QTreeView* authors = window().findChild<QTreeView*>("vstAuthors");
        authors->setCurrentIndex(authors->model()->index(0, 0));
        QuoteListView* list = window().quoteList();
        QCOMPARE(list->quoteModel()->rowCount(), 2);
        list->focusRow(0);
        const int index = list->quoteModel()->quoteIndex(0);
        answerEditor([](QuoteEditor& form) {
            QCOMPARE(form.ChosenAuthorId, 100);
            QVERIFY(form.findChild<QLineEdit*>("edQName")->isReadOnly());
            form.FolderSlots[1] = 103;
            form.FolderSlots[2] = 104;
            form.RefreshFolderList();
            type(form, "seRate", "75");
            form.SetQuoteText("Life is long enough");
        });
        f.run(Cmd::QuoteEdit);

        const QuoteRecord& q = window().session().db().quotes[std::size_t(index)];
        QCOMPARE(q.Rating, 75);
        QCOMPARE(q.Text, QByteArray("Life is long enough"));
        QCOMPARE(q.AuthorId, 100);
        QCOMPARE(list->quoteModel()->rowData(0).OwnerText,
                 QStringLiteral("Folder 1 | Poems | Prose"));
        QCOMPARE(window().session().db().QuotesInFolder(104), std::vector<int>{index});
        Database onDisk;
        ReadDatabaseFiles(f.databaseDir(), onDisk);
        QCOMPARE(onDisk.quotes[std::size_t(index)].Rating, 75);
    }

    // A quotation whose author is gone: what is typed finds or makes an author.
    void editOfAnOrphanLinksTheTypedAuthor()
    {
        Database& db = window().session().db();
        db.quotes.edit(1).AuthorId = 555;
        focusFolder(101);
        QuoteListView* list = window().quoteList();
        list->focusRow(list->quoteModel()->rowOfQuote(1));
        answerEditor([](QuoteEditor& form) {
            QCOMPARE(form.ChosenAuthorId, -1);
            QVERIFY(!form.findChild<QLineEdit*>("edQName")->isReadOnly());
            type(form, "edQName", "Seneca");
            type(form, "RzMultiEdit1", "Lucius");
        });
        f.run(Cmd::QuoteEdit);
        QCOMPARE(db.quotes[1].AuthorId, 100);
        QCOMPARE(list->quoteModel()->rowData(list->focusedRow()).OwnerText,
                 QStringLiteral("Seneca, Lucius"));
    }

    void doubleClickEdits()
    {
        focusFolder(101);
        QuoteListView* list = window().quoteList();
        list->focusRow(0);
        bool opened = false;
        AskSeam::queueDialog([&opened](QDialog&) {
            opened = true;
            return int(QDialog::Rejected);
        });
        Q_EMIT list->doubleClicked(list->quoteModel()->index(0, 0));
        QVERIFY(opened);
    }

    void addNeedsAFocusedFolder()
    {
        window().authorPaneController()->rebuild();
        QTreeView* authors = window().findChild<QTreeView*>("vstAuthors");
        authors->setCurrentIndex(authors->model()->index(0, 0)); // author mode: no folder
        window().refreshStatus();
        QVERIFY(!window().commands().action(Cmd::QuoteAdd)->isEnabled());
        QVERIFY(window().commands().action(Cmd::TrayAddQuote)->isEnabled());
        window().commands().action(Cmd::TrayAddQuote)->trigger(); // nothing to add to
        QCOMPARE(window().session().db().quotes.size(), std::size_t(2));

        // The root: the tray's entry opens the editor with no folder in it.
        focusFolder(0);
        QVERIFY(!window().commands().action(Cmd::QuoteAdd)->isEnabled());
        answerEditor([](QuoteEditor& form) {
            QCOMPARE(form.FolderSlots[0], 0);
            QCOMPARE(form.findChild<QListWidget*>("ListBox1")->count(), 0);
            form.SetQuoteText("No folder yet");
        });
        window().commands().action(Cmd::TrayAddQuote)->trigger();
        // Saving is refused while the folder list is empty.
        QCOMPARE(MessageSeam::log().size(), 1);
        QVERIFY(MessageSeam::log()[0].text.contains("at least one category"));
        QCOMPARE(window().session().db().quotes.size(), std::size_t(2));
    }
};

QTEST_MAIN(TestEditing)
#include "tst_editing.moc"
