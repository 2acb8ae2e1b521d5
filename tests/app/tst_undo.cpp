// Undo and Redo in the window: the Edit menu's entries, their names and
// keys, and the files and the views after each.

#include "WindowFixture.h"
#include "app/HistoryWindow.h"
#include "editing/AuthorEditor.h"
#include "editing/QuoteEditor.h"
#include "navigator/NavigatorController.h"
#include "navigator/NavigatorMoves.h"
#include "storage/DatabaseFiles.h"
#include "storage/FolderCounts.h"
#include "quotelist/QuoteListModel.h"
#include "quotelist/QuoteListView.h"
#include "ui/Ask.h"
#include "ui/MessageDialog.h"

#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeView>
#include <QMenu>
#include <QTest>

namespace
{

// Pithbook { Folder 1(101) }: three quotations by Hugo, the first in a
// colour of its own.
void fill(Database& db)
{
    db.buildDefaultTree();
    AuthorRecord hugo = authorWith(100, "Hugo", "Victor");
    hugo.QuoteCount = 3; // as focusing him counts them
    db.authors.append(hugo);
    for (const char* text : {"Courage", "Know thyself", "Be kind"})
        db.quotes.push_back(quoteWith(text, 100, 101));
    // Without a colour of its own there would be nothing for the colour removal to take away, and
    // nothing for Undo to bring back.
    db.quotes.edit(0).TextColor = 0x123456;
}

// A database in one comparable form: its three files as they would be written.
struct Contents {
    // The defaulted comparison goes through the three arrays byte by byte, so two databases are
    // equal here when their serialized forms are.
    QByteArray quotes, authors, folders;
    bool operator==(const Contents&) const = default;
};

// Works on a database in memory. Because onDisk ends in this function too, what the window holds
// and what the files hold can be compared directly.
Contents contents(const Database& db)
{
    return {SerializeQuotes(db.quotes), SerializeAuthors(db.authors), SerializeFolders(db.folders)};
}

// Reads the files into a fresh database and serializes that again, so nothing the window still has
// in memory can hide a change that was not written.
Contents onDisk(const QString& dir)
{
    Database db;
    ReadDatabaseFiles(dir, db);
    return contents(db);
}

// Where two forms of a file part, for the failure message.
QByteArray difference(const char* file, const QByteArray& a, const QByteArray& b)
{
    // Stops at the first unequal byte or at the end of the shorter array. For "abc" and "abcd"
    // that is 3, with sizes 3 and 4, and the hex shows nothing against 64.
    qsizetype at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    return QByteArray(file) + " differs at byte " + QByteArray::number(at) + " of " +
           QByteArray::number(a.size()) + " and " + QByteArray::number(b.size()) + ": " +
           a.mid(at, 8).toHex() + " / " + b.mid(at, 8).toHex();
}

// Each file compared on its own, so that a failure names it.
#define COMPARE_CONTENTS(actual, expected)                                                         \
    do {                                                                                           \
        const Contents a_ = (actual), e_ = (expected);                                             \
        QVERIFY2(a_.quotes == e_.quotes, difference("quotes", a_.quotes, e_.quotes));              \
        QVERIFY2(a_.authors == e_.authors, difference("authors", a_.authors, e_.authors));         \
        QVERIFY2(a_.folders == e_.folders, difference("folders", a_.folders, e_.folders));         \
    } while (false)

// One value for each row of everyKindIsUndoneOnDisk. A new kind needs a row there, a case in the
// switch, and an entry in the table of expected messages if it asks or reports something.
enum class Kind {
    DeleteQuotation,
    RemoveColour,
    QuoteIcon,
    Rating,
    PasteCopied,
    PasteCut,
    Drop,
    DeleteFolder,
    FolderIcon,
    NewFolder,
    NewFolderLeftWithEscape,
    RenameFolder,
    PasteFolderCopied,
    PasteFolderCut,
    Font,
    Colour,
    AddQuotation,
    EditQuotation,
    AddAuthor,
    EditAuthor,
    DeleteAuthor,
    RemoveAuthorsQuotations,
    Import
};

// Answers the next quotation or author editor: `fill` types into it, then
// its Save button is pressed.
template <typename Editor>
void answerEditor(std::function<void(Editor&)> fill)
{
    // The handler runs when the dialog comes up, after answerEditor has returned, so it holds its
    // own copy of the function. It has to be queued before the command that opens the editor. The
    // cast to a reference throws if another kind of dialog appears.
    AskSeam::queueDialog([fill](QDialog& d) {
        auto& form = dynamic_cast<Editor&>(d);
        fill(form);
        // The word template is needed because the type of form depends on the template parameter.
        // The result is read after the click, which is what sets it.
        form.template findChild<QPushButton*>("bSaveQ")->click();
        return form.result();
    });
}

// The field is the object name of a line edit inside the form and must exist, as the pointer is
// used unchecked. The text replaces what the field held.
void type(QWidget& form, const char* field, const QString& text)
{
    form.findChild<QLineEdit*>(field)->setText(text);
}

// Types a name into the navigator's open in-place editor and presses Enter,
// or presses Escape when the name is empty.
void typeFolderName(QTreeView* tree, const QString& name)
{
    // The tree may still have hidden editors from earlier edits among its children, so the visible
    // one is looked for.
    QLineEdit* editor = nullptr;
    for (QLineEdit* e : tree->findChildren<QLineEdit*>())
        if (e->isVisible())
            editor = e;
    QVERIFY(editor);
    // With everything selected, the typed name replaces the old one instead of being added to it.
    // An empty name types nothing, and Escape follows.
    editor->selectAll();
    QTest::keyClicks(editor, name);
    QTest::keyClick(editor, name.isEmpty() ? Qt::Key_Escape : Qt::Key_Return);
    // The editor may close a little later, through the event loop, so this waits for it before the
    // next command is run.
    QTRY_VERIFY(!editor->isVisible());
}

// The author pane's focus on its first row (the list shows his quotations).
void focusFirstAuthor(MainWindow& w)
{
    w.authorPane()->setCurrentIndex(w.authorPane()->model()->index(0, 0));
    w.refreshStatus();
}

// Counts from the files, not from the window's database, so the number changes only once a change
// has been written.
int liveOnDisk(const QString& dir)
{
    Database db;
    ReadDatabaseFiles(dir, db);
    return db.liveQuoteCount();
}

} // namespace

// Lets QTest keep a Kind in its data table. The macro has to stand outside any namespace and
// before the first addColumn or QFETCH of the type.
Q_DECLARE_METATYPE(Kind)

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
        // The comparison minds the order: Ctrl+Shift+Z comes first and is the key the menu shows,
        // with Ctrl+Y as the second.
        QCOMPARE(redo->shortcuts(),
                 (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Shift+Z")),
                                      QKeySequence(QStringLiteral("Ctrl+Y"))}));
        QMenu* edit = w.findChild<QMenu*>("menuEdit");
        QVERIFY(edit->menuAction()->isVisible());
        QVERIFY(edit->actions().contains(undo) && edit->actions().contains(redo));
        // The enabled state is brought up to date by hand before it is read. With no step made
        // yet, Undo carries its bare name.
        w.refreshStatus();
        QVERIFY(!undo->isEnabled() && !redo->isEnabled());
        QCOMPARE(undo->text(), QStringLiteral("&Undo"));

        // With the warning off the deletion asks nothing, so no answer has to be queued.
        w.settings().WarnIfDeleting = false;
        f.focusFolder(101);
        QuoteListView* list = w.quoteList();
        // Deletes the middle quotation. The live count goes from 3 to 2, back to 3 with Undo and
        // to 2 again with Redo, read from the files each time.
        f.selectQuotes({1});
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
        // The deletion was the one step there was, so after taking it back nothing is left to
        // undo.
        w.refreshStatus();
        QVERIFY(!undo->isEnabled());

        f.run(Cmd::Redo);
        QCOMPARE(liveOnDisk(f.databaseDir()), 2);
        QCOMPARE(list->quoteModel()->rowCount(), 2);
        QCOMPARE(undo->text(), QStringLiteral("&Undo Delete Quotation"));
    }

    // Each kind of change made in the window is one step under its name;
    // undone, the files hold what they held before it, and redone, what the
    // window showed after it.
    void everyKindIsUndoneOnDisk_data()
    {
        QTest::addColumn<Kind>("kind");
        // The name the step is expected to carry, without the "&Undo " or "&Redo " in front.
        // Several kinds may share one: pasting cut quotations is named like pasting copied ones,
        // while pasting a cut folder is a "Move Folder".
        QTest::addColumn<QString>("step");
        QTest::newRow("delete a quotation") << Kind::DeleteQuotation << "Delete Quotation";
        QTest::newRow("remove a colour") << Kind::RemoveColour << "Remove Colour";
        QTest::newRow("icon") << Kind::QuoteIcon << "Change Icon";
        QTest::newRow("rating") << Kind::Rating << "Change Rating";
        QTest::newRow("paste what was copied") << Kind::PasteCopied << "Paste Quotations";
        QTest::newRow("paste what was cut") << Kind::PasteCut << "Paste Quotations";
        QTest::newRow("drop on a folder") << Kind::Drop << "Move Quotations";
        QTest::newRow("delete a folder") << Kind::DeleteFolder << "Delete Folder";
        QTest::newRow("folder icon") << Kind::FolderIcon << "Folder Icon";
        QTest::newRow("new folder, named in place") << Kind::NewFolder << "New Folder";
        QTest::newRow("new folder, its name kept with Escape")
            << Kind::NewFolderLeftWithEscape << "New Folder";
        QTest::newRow("rename a folder in place") << Kind::RenameFolder << "Rename Folder";
        QTest::newRow("paste a copied folder") << Kind::PasteFolderCopied << "Paste Folder";
        QTest::newRow("paste a cut folder") << Kind::PasteFolderCut << "Move Folder";
        QTest::newRow("font") << Kind::Font << "Change Font";
        QTest::newRow("colour") << Kind::Colour << "Change Colour";
        QTest::newRow("quotation editor, add") << Kind::AddQuotation << "Add Quotation";
        QTest::newRow("quotation editor, edit") << Kind::EditQuotation << "Edit Quotation";
        QTest::newRow("author editor, add") << Kind::AddAuthor << "Add Author";
        QTest::newRow("author editor, edit") << Kind::EditAuthor << "Edit Author";
        QTest::newRow("delete an author and his quotations") << Kind::DeleteAuthor << "Delete Author";
        QTest::newRow("remove an author's quotations")
            << Kind::RemoveAuthorsQuotations << "Remove the Author's Quotations";
        QTest::newRow("import of a fortune file") << Kind::Import << "Import";
    }
    void everyKindIsUndoneOnDisk()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, step);
        // The seams are shared by all rows, so answers and messages left by an earlier row must
        // go. This comes before the window starts, because the messages are counted at the end.
        MessageSeam::reset();
        MessageSeam::setUnattended(true);
        AskSeam::reset();
        WindowFixture f;
        Database db;
        fill(db);
        // A second folder to paste, drop, rename and delete, so that folder 101 keeps its part as
        // the place of the three quotations.
        const std::int32_t other = db.AddFolderNode(db.folders.firstNode(), "Other");
        RecountFolders(db, {101, other}); // the files as the program writes them
        QVERIFY(f.start(db));
        MainWindow& w = *f.window;
        w.settings().WarnIfDeleting = false;
        // Taken after the window has started and before the change. Both the database in memory
        // and the files are held against it after Undo.
        const Contents before = onDisk(f.databaseDir());
        f.focusFolder(101);
        // The first quotation is the coloured one. The cases that change a quotation work on it,
        // and the others move the focus themselves.
        f.selectQuotes({0});
        switch (kind) {
        case Kind::DeleteQuotation:
            f.run(Cmd::QuoteDelete);
            break;
        case Kind::RemoveColour:
            f.run(Cmd::QuoteRemoveColor);
            break;
        case Kind::QuoteIcon:
            f.run(Cmd::ChangeIcon);
            break;
        case Kind::Rating:
            // The rating sits in the action's data, so the entry is found by its value and not by
            // its text. It is triggered as a click in the menu would do.
            for (QAction* a : w.findChild<QMenu*>("menuQuoteRatings")->actions())
                if (a->data().toInt() == 50)
                    a->trigger();
            break;
        case Kind::PasteCopied:
        case Kind::PasteCut:
            // Cut, Copy and Paste are the same commands for quotations and folders, and the
            // focused widget decides which are meant. The list therefore gets the focus again
            // after the target folder is chosen.
            f.focusWidget(w.quoteList());
            f.run(kind == Kind::PasteCut ? Cmd::Cut : Cmd::Copy);
            f.focusFolder(other);
            w.quoteList()->setFocus();
            f.run(Cmd::Paste);
            break;
        case Kind::Drop:
            // Stands in for a real drag. The signal names just the target folder; what moves is
            // the quotation selected above.
            Q_EMIT w.findChild<NavigatorMoves*>()->quotationsDropped(
                w.session().db().FindFolderNode(other));
            break;
        case Kind::DeleteFolder:
            f.focusFolder(other);
            f.run(Cmd::FolderDelete);
            break;
        case Kind::FolderIcon:
            f.focusFolder(other);
            w.navigatorController()->setFolderIcon(3);
            break;
        case Kind::NewFolder:
        case Kind::NewFolderLeftWithEscape:
            f.focusWidget(w.navigator());
            f.run(Cmd::FolderAdd);
            // An empty name makes the helper press Escape. Either way, adding and naming the
            // folder must come out as one step, since a single Undo has to restore the files.
            typeFolderName(w.navigator(), kind == Kind::NewFolder ? QStringLiteral("Poems") : QString());
            break;
        case Kind::RenameFolder:
            f.focusFolder(other);
            f.focusWidget(w.navigator());
            f.run(Cmd::FolderRename);
            typeFolderName(w.navigator(), QStringLiteral("Prose"));
            break;
        case Kind::PasteFolderCopied:
        case Kind::PasteFolderCut:
            f.focusFolder(other);
            f.focusWidget(w.navigator());
            // Both Copy and Cut of a folder ask first, and the answer must be waiting when they
            // do. The check at the end expects a Confirmation for the copy and a Warning for the
            // cut.
            MessageSeam::queueAnswer(MrYes); // "&Copy" or "&Cut"
            f.run(kind == Kind::PasteFolderCut ? Cmd::Cut : Cmd::Copy);
            // The folder is pasted with 101 focused, and the navigator takes the keyboard focus
            // back so that Paste means folders.
            f.focusFolder(101);
            w.navigator()->setFocus();
            f.run(Cmd::Paste);
            break;
        case Kind::Font:
            // The font is queued before the command, which would otherwise find no answer when it
            // asks. The colour below works the same way.
            AskSeam::queueFont(QFont(QStringLiteral("Serif"), 14));
            f.run(Cmd::QuoteFont);
            break;
        case Kind::Colour:
            AskSeam::queueColor(QColor(200, 16, 32));
            f.run(Cmd::QuoteColor);
            break;
        case Kind::AddQuotation:
            answerEditor<QuoteEditor>([](QuoteEditor& form) {
                type(form, "edQName", "Hugo");
                type(form, "RzMultiEdit1", "Victor");
                form.SetQuoteText("Even the darkest night will end");
            });
            f.run(Cmd::QuoteAdd);
            break;
        case Kind::EditQuotation:
            answerEditor<QuoteEditor>([](QuoteEditor& form) {
                // The rating and the text are changed in one visit to the editor, and Save makes a
                // single step of both.
                type(form, "seRate", "75");
                form.SetQuoteText("Courage, always");
            });
            f.run(Cmd::QuoteEdit);
            break;
        case Kind::AddAuthor:
            answerEditor<AuthorEditor>([](AuthorEditor& form) {
                // The ë takes a letter outside ASCII through writing, reading back, Undo and Redo.
                type(form, "edQName", "Brontë");
                type(form, "RzMultiEdit1", "Anne");
            });
            f.run(Cmd::AuthorAdd);
            break;
        case Kind::EditAuthor:
            // The command works on the focused author, so he is chosen before the editor's answer
            // is queued and the command is run.
            focusFirstAuthor(w);
            answerEditor<AuthorEditor>([](AuthorEditor& form) { type(form, "RzMultiEdit5", "vh@example.org"); });
            f.run(Cmd::AuthorEdit);
            break;
        case Kind::DeleteAuthor: // asked nothing: the deletion warning is off
            focusFirstAuthor(w);
            f.run(Cmd::AuthorDelete);
            break;
        case Kind::RemoveAuthorsQuotations:
            focusFirstAuthor(w);
            // This question comes even with the deletion warning off, unlike the one for deleting
            // an author, so it needs an answer.
            MessageSeam::queueAnswer(MrYes);
            f.run(Cmd::AuthorRemoveQuotes);
            break;
        // The braces give the case's variables a scope of their own, without which later labels
        // could not jump past them.
        case Kind::Import: {
            const QString file = f.tmp.filePath("cookies.txt");
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write("Fortune favours the bold.\n%\nThe die is cast.\n%\n");
            // Closing writes out what is still buffered; the import opens the file by its name and
            // must find both sayings in it.
            out.close();
            AskSeam::queueFileName(file);
            f.run(Cmd::Import);
            break;
        }
        }
        QVERIFY(!AskSeam::hasPending()); // every dialog was shown and answered
        // Taken from the window, not from the files. Redo must then bring both to this state.
        const Contents after = contents(w.session().db());
        // A command that did nothing would make the comparisons after Undo pass by themselves.
        QVERIFY(!(after == before));
        QAction* undo = w.commands().action(Cmd::Undo);
        QCOMPARE(undo->text(), "&Undo " + step);

        // Undo and Redo are each checked twice: in memory, then in the files read afresh, which
        // shows that the step was also written.
        f.run(Cmd::Undo);
        COMPARE_CONTENTS(contents(w.session().db()), before);
        COMPARE_CONTENTS(onDisk(f.databaseDir()), before);
        QCOMPARE(w.commands().action(Cmd::Redo)->text(), "&Redo " + step);
        f.run(Cmd::Redo);
        COMPARE_CONTENTS(contents(w.session().db()), after);
        COMPARE_CONTENTS(onDisk(f.databaseDir()), after);
        // Nothing went wrong on the way: the only message is a question the
        // change asks (remove, copy, cut) or the import's report.
        const QMap<Kind, MessageKind> told{{Kind::RemoveAuthorsQuotations, Warning},
                                           {Kind::Import, Information},
                                           {Kind::PasteFolderCopied, Confirmation},
                                           {Kind::PasteFolderCut, Warning}};
        // Four kinds leave one message in the log and the rest leave none, so an unexpected error
        // box fails the row even when the contents agree.
        QCOMPARE(MessageSeam::log().size(), told.contains(kind) ? 1 : 0);
        if (told.contains(kind))
            QCOMPARE(MessageSeam::log().first().kind, told.value(kind));
    }

    // Edit > History lists the steps and goes back or forward to any of them.
    void historyGoesToAnyStep()
    {
        WindowFixture f;
        Database db;
        fill(db);
        QVERIFY(f.start(db));
        MainWindow& w = *f.window;
        w.settings().WarnIfDeleting = false;
        f.focusFolder(101);
        // The numbers name quotations of the database, not rows of the list: after the first
        // deletion two rows are left, 0 and 1, and 2 still finds the last quotation.
        for (const int quote : {1, 2}) {
            f.selectQuotes({quote});
            f.run(Cmd::QuoteDelete);
        }
        QCOMPARE(liveOnDisk(f.databaseDir()), 1);
        f.run(Cmd::History);
        auto* window = w.findChild<HistoryWindow*>();
        QVERIFY(window && window->isVisible());
        auto* steps = window->findChild<QListWidget*>("lstSteps");
        // Reads the list anew at each call, from top to bottom.
        const auto texts = [steps] {
            QStringList out;
            for (int r = 0; r < steps->count(); ++r)
                out << steps->item(r)->text();
            return out;
        };
        QCOMPARE(texts(), (QStringList{"The database as opened", "Delete Quotation",
                                       "Delete Quotation"}));
        // Entry 0 is the state before any step, so the current row equals the number of steps in
        // effect: two deletions, row 2.
        QCOMPARE(steps->currentRow(), 2);

        // Choosing a row is all it takes to go there, as a click in the list would. From row 2 to
        // row 0 two steps are undone.
        steps->setCurrentRow(0); // both taken back, each written
        QCOMPARE(liveOnDisk(f.databaseDir()), 3);
        QCOMPARE(w.session().history().done(), 0);
        QCOMPARE(steps->currentRow(), 0);
        QCOMPARE(steps->count(), 3); // the undone steps stay, to be made again
        // From row 0 this goes forward by one step: 3 live quotations become 2, and the second
        // deletion is still there to be redone.
        steps->setCurrentRow(1);
        QCOMPARE(liveOnDisk(f.databaseDir()), 2);
        QCOMPARE(w.commands().action(Cmd::Redo)->text(), QStringLiteral("&Redo Delete Quotation"));
    }

    // A change that is not written at once is a step of its own too, and
    // another database starts with no steps.
    void colourRemovalIsAStepAndOpeningAnotherForgets()
    {
        WindowFixture f;
        Database db;
        fill(db);
        QVERIFY(f.start(db));
        // The directory must exist before the files are written. Its name, Other, is what
        // SwitchDatabase is given further down.
        QVERIFY(QDir().mkpath(f.tmp.filePath("Data/Other")));
        QVERIFY(WriteDatabaseFiles(f.tmp.filePath("Data/Other"), db).ok());
        MainWindow& w = *f.window;
        f.focusFolder(101);
        f.selectQuotes({0});
        f.run(Cmd::QuoteRemoveColor);
        // A quotation without a colour of its own has 0 here.
        QCOMPARE(w.session().db().quotes[0].TextColor, 0);
        QAction* undo = w.commands().action(Cmd::Undo);
        QCOMPARE(undo->text(), QStringLiteral("&Undo Remove Colour"));
        f.run(Cmd::Undo);
        QCOMPARE(w.session().db().quotes[0].TextColor, 0x123456);
        // Read into a database of its own, so the colour found is the one in the files and not the
        // one just checked in memory.
        Database disk;
        ReadDatabaseFiles(f.databaseDir(), disk);
        QCOMPARE(disk.quotes[0].TextColor, 0x123456);

        QCOMPARE(w.session().SwitchDatabase(QStringLiteral("Other")).outcome,
                 DatabaseSession::SwitchOutcome::Switched);
        // The entry loses its step name with the switch itself; the status is refreshed after
        // that, for the enabled state of both entries.
        QCOMPARE(undo->text(), QStringLiteral("&Undo"));
        w.refreshStatus();
        QVERIFY(!undo->isEnabled() && !w.commands().action(Cmd::Redo)->isEnabled());
    }
};

// Makes the application object and runs the slots. As the class is declared in this source file,
// its moc output has to be included below.
QTEST_MAIN(TestUndo)
#include "tst_undo.moc"
