/*
 * Drives the folder navigator through a real tree view, its menu commands and key events, then
 * checks the folder tree, the reported focus changes, the shown messages and the folder file on
 * disk. Each test runs on a new window and a temporary database directory. A test either builds
 * its own small tree or keeps the default one, then usually calls start(), which focuses a folder
 * and clears what was recorded so far, so that the checks count just the action under test.
 * Dialogs are replaced by MessageSeam and AskSeam: answers are queued before the action, and the
 * message log is read after it.
 */
#include "session/DatabaseSession.h"
#include "session/Settings.h"
#include "session/ViewState.h"
#include "navigator/FolderTreeDelegate.h"
#include "navigator/FolderTreeModel.h"
#include "navigator/NavigatorController.h"
#include "storage/DatabaseFiles.h"
#include "ui/Ask.h"
#include "ui/Commands.h"
#include "ui/MessageDialog.h"
#include "ui/PartContext.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <memory>

namespace
{

// The expected help topics are built with HelpReference(), so they can be compared directly with
// the helpReference of a logged message.
QString deletingHelp()
{
    return HelpReference(QStringLiteral("Application Dialog Messages\\Deleting.htm"));
}
QString duplicateHelp()
{
    return HelpReference(QStringLiteral("Application Dialog Messages\\Duplicate records.htm"));
}

// A window with the navigator as the main window builds it: the tree view,
// its model, the command map and the marker entries of the menu.
struct Harness {
    // Must stay the first member: session is built from its path, and since members are destroyed
    // in reverse order the directory is removed after everything that uses it.
    QTemporaryDir tmp;
    DatabaseSession session{tmp.path()};
    // Tests change settings and view after the controller has been built and expect it to follow,
    // so the context handed to it has to refer to these objects, not to copies.
    PithbookSettings settings;
    ViewState view;
    QString fileFolder;
    QMainWindow window;
    CommandMap* commands = nullptr;
    QTreeView* vst = nullptr;
    FolderTreeModel* model = nullptr;
    // Declared after window and so destroyed before it, which lets the tester go while the model,
    // created with the window as parent, still exists.
    std::unique_ptr<QAbstractItemModelTester> tester;
    NavigatorController* nav = nullptr;
    // Counts the calls of the save callback given to the controller. Tests use it to tell changes
    // that write the folder file at once from those that just mark the tree as modified.
    int writes = 0;
    QList<FolderNode*> focused; // every folderFocused, in order

    // The order matters: the model is attached to the view and watched by the tester before there
    // is data, the focus signal is connected before the first reload, and reloadTree() comes last,
    // when the default tree exists.
    Harness()
    {
        commands = new CommandMap(&window);
        vst = new QTreeView;
        vst->setObjectName(QStringLiteral("vst"));
        vst->setHeaderHidden(true);
        window.setCentralWidget(vst);
        model = new FolderTreeModel(&window);
        vst->setModel(model);
        // With QtTest reporting, an inconsistency in the model's indexes or signals fails the test
        // that is running at that moment, even one that does not look at the model itself.
        tester = std::make_unique<QAbstractItemModelTester>(
            model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        session.db().buildDefaultTree();
        // The save callback writes into this directory, so it is created before the controller can
        // call it.
        QDir().mkpath(session.directory());
        nav = new NavigatorController(vst, model, PartContext{session, settings, view, *commands, fileFolder},
                                      [this] {
                                          ++writes;
                                          SaveFolders(session.directory(), session.db().folders);
                                      });
        // Keeps the order and the repeats, so a test can check that a folder was reported exactly
        // once, or again although the focus did not move.
        QObject::connect(nav, &NavigatorController::folderFocused, nav,
                         [this](FolderNode* n) { focused << n; });
        nav->reloadTree();
        window.resize(400, 500);
    }

    Database& db() { return session.db(); }
    FolderNode* root() { return db().folders.firstNode(); }

    // Replaces the tree: lines "depth name[#count]" in pre-order; the first is the root.
    void setTree(const QStringList& lines)
    {
        // The tree and the id counter are reset together, so the ids a test sees depend on its own
        // lines and not on the default tree built before.
        db().folders.clear();
        db().NextFolderId = Database::FirstNextFolderId;
        std::vector<FolderNode*> lastAt;
        for (const QString& line : lines) {
            // Takes everything after the first space, so a name may itself contain spaces: "1 New
            // Folder 5" gives depth 1 and the name "New Folder 5".
            const QStringList parts = line.section(QLatin1Char(' '), 1).split(QLatin1Char('#'));
            const int depth = line.section(QLatin1Char(' '), 0, 0).toInt();
            // lastAt holds the path from the root to the latest node. Cutting it to the depth of
            // the new line leaves the parent at the back: after "0 Root", "1 A", "2 A1" the line
            // "1 B" cuts it to one entry, Root. A line may go at most one level deeper than the
            // one before, as resizing upwards would fill in null parents.
            lastAt.resize(std::size_t(depth));
            FolderRecord d;
            d.Name.assign(parts[0].toLatin1());
            // The root gets id 0 and does not use up a number. The counter holds the last id given
            // out, so it is raised before use and the first child gets FirstNextFolderId + 1.
            d.FolderId = db().folders.isEmpty() ? 0 : ++db().NextFolderId;
            d.QuoteCount = parts.size() > 1 ? parts[1].toInt() : 0;
            lastAt.push_back(db().folders.insert(depth ? lastAt.back() : nullptr, d));
        }
        // The nodes were inserted behind the back of the view, and any index from before is out of
        // date, so the tree is loaded again before a test touches it.
        nav->reloadTree();
    }

    // Finds the first exact match in pre-order, by the stored name and not the one displayed.
    // Returns null when there is none, which the deletion tests use as proof that a folder is
    // gone.
    FolderNode* node(const QString& name)
    {
        for (FolderNode* n : db().folders.preOrder())
            if (n->data().Name.text() == name)
                return n;
        return nullptr;
    }
    QModelIndex indexOf(const QString& name) { return model->indexOf(node(name)); }
    FolderNode* current() { return model->nodeOf(vst->currentIndex()); }
    QString currentName()
    {
        // Without a current folder this gives a text that no test uses as a name, so a comparison
        // fails with a readable message instead of reading through a null pointer.
        return current() ? current()->data().Name.text() : QStringLiteral("<none>");
    }

    // Call it after the tree is set, as it looks the folder up by name. It records the baseline
    // for the test: focusing the folder is itself reported, so the list is emptied afterwards and
    // TreeModified is cleared.
    void start(const QString& focus)
    {
        window.show();
        // Key events, inline editors and row rectangles need a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        nav->focusFolder(node(focus));
        focused.clear();
        db().TreeModified = false;
    }

    // A closed inline editor is hidden first and deleted later by the event loop, so a line edit
    // may still be found after editing has ended. Only a visible one counts as open; null means
    // that nothing is being edited.
    QLineEdit* editor()
    {
        for (QLineEdit* e : vst->findChildren<QLineEdit*>())
            if (e->isVisible())
                return e;
        return nullptr;
    }

    // Types a new name into the open editor and confirms it with Enter; returns
    // once that editor has closed.
    void typeName(const QString& text)
    {
        // The view deletes the editor once it has closed. The guarded pointer turns null then, so
        // the wait at the end can accept both a hidden and a deleted editor.
        QPointer<QLineEdit> e = editor();
        QVERIFY(e);
        e->selectAll();
        const bool ascii =
            std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 128; });
        // With the old text selected, typing replaces it. An empty name has nothing to type, so
        // the selection is removed with the Delete key; otherwise Enter would confirm the old
        // name.
        if (text.isEmpty())
            QTest::keyClick(e, Qt::Key_Delete);
        else if (ascii)
            QTest::keyClicks(e, text);
        else
            e->insert(text); // as an input method enters what keys cannot

        QTest::keyClick(e, Qt::Key_Return);
        // Waits for this very editor, not for editor() to return null, because after a refused
        // name a new editor opens on the same folder.
        QTRY_VERIFY(!e || !e->isVisible());
    }

    // Lists direct children in their stored order, which is what the sorting tests compare. The
    // parent must exist.
    QStringList children(const QString& parent)
    {
        QStringList out;
        const FolderNode* p = node(parent);
        for (int i = 0; i < p->childCount(); ++i)
            out << p->child(i)->data().Name.text();
        return out;
    }

    // The folder names as the folder file on disk holds them.
    QStringList namesOnDisk()
    {
        // Loads into a tree of its own, so the result shows what the save callback wrote and not
        // the state in memory.
        FolderTree tree;
        std::int32_t next = 0;
        LoadFolders(session.directory(), tree, next);
        QStringList out;
        tree.forEachPreOrder([&out](FolderNode* n) { out << n->data().Name.text(); });
        return out;
    }
};

} // namespace

// Qt Test runs init() and cleanup() around each row of a data-driven test, so every row starts
// with its own window, tree and settings. A slot ending in _data supplies the rows that the slot
// of the same name fetches.
class TestNavigatorController : public QObject
{
    Q_OBJECT
    std::unique_ptr<Harness> h;

private Q_SLOTS:
    void init()
    {
        // The log is emptied before the window is built, so that a test can count messages from
        // zero.
        MessageSeam::reset();
        MessageSeam::setUnattended(true);
        h = std::make_unique<Harness>();
    }
    void cleanup()
    {
        // The window goes first, while the seams are still set up. The check for unused answers is
        // read before the reset but verified after it, because a failing QVERIFY returns at once
        // and would otherwise leave the answers for the next test.
        h.reset();
        MessageSeam::reset();
        const bool unasked = AskSeam::hasPending();
        AskSeam::reset();
        QVERIFY(!unasked); // every queued answer was asked for
    }

    void modelShowsTheFolders()
    {
        h->setTree({"0 Stored", "1 Alpha#4", "1 Beta"});
        // Edited after the tree was loaded and read without another reload: the model takes its
        // values from the folder records when asked.
        h->db().folders.edit(h->node("Alpha")).FlagMarker = 7;
        // A count other than zero on the root, so that the empty text expected below shows that
        // the root hides its count and does not merely lack one.
        h->db().folders.edit(h->root()).QuoteCount = 9;
        const QModelIndex root = h->model->index(0, 0);
        QCOMPARE(root.data().toString(),
                 QStringLiteral("Default")); // the database's name, not the stored one
        QCOMPARE(root.data(FolderTreeModel::StateImageRole).toInt(), 0);
        QCOMPARE(root.data(FolderTreeModel::QuoteCountTextRole).toString(), QString());
        QVERIFY(!(h->model->flags(root) & Qt::ItemIsEditable));
        const QModelIndex alpha = h->indexOf("Alpha");
        QCOMPARE(alpha.data().toString(), QStringLiteral("Alpha"));
        QCOMPARE(alpha.data(FolderTreeModel::QuoteCountTextRole).toString(), QStringLiteral("(4)"));
        QCOMPARE(alpha.data(FolderTreeModel::FlagImageRole).toInt(), 7);
        QVERIFY(!alpha.data(FolderTreeModel::FlagIconRole).value<QIcon>().isNull());
        // Marker 0 means no flag, so the model returns no value at all, where Alpha with marker 7
        // gives an icon.
        QVERIFY(h->indexOf("Beta").data(FolderTreeModel::FlagIconRole).isNull());
        QVERIFY(h->model->flags(alpha) & Qt::ItemIsEditable);

        // The status refresh keeps the count; a cached count is no change of the tree.
        QSignalSpy changed(h->model, &QAbstractItemModel::dataChanged);
        h->nav->setQuoteCount(h->node("Beta"), 2);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(h->indexOf("Beta").data(FolderTreeModel::QuoteCountTextRole).toString(),
                 QStringLiteral("(2)"));
        QVERIFY(!h->db().TreeModified);
    }

    void reloadRestoresExpansionWithoutFocusing()
    {
        h->db().folders.clear();
        h->setTree({"0 Root", "1 A", "2 A1", "1 B", "2 B1"});
        // Changes just the stored flag and not the view, so a collapsed row after the reload can
        // only have come from the record.
        h->node("A")->setExpanded(false);
        h->focused.clear();
        h->nav->reloadTree();
        QVERIFY(!h->vst->isExpanded(h->indexOf("A")));
        QVERIFY(h->vst->isExpanded(h->indexOf("B")));
        QVERIFY(h->vst->isExpanded(h->indexOf("Root")));
        // A reload leaves no current folder and reports none; choosing the folder to focus is left
        // to the caller.
        QVERIFY(!h->vst->currentIndex().isValid());
        QVERIFY(h->focused.isEmpty());
        QVERIFY(!h->node("A")->isExpanded()); // still as stored, for the next save
    }

    void addFolderProposesAndEdits_data()
    {
        QTest::addColumn<QStringList>("tree");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("subfolder");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("name");
        // A new folder beside the focused one is proposed with the parent's child count plus two:
        // three children give "New Folder 5". If that is taken the number goes up, here to 6.
        const QStringList three{"0 Root", "1 A", "1 B", "1 C"};
        QTest::newRow("folder beside three") << three << "B" << false << "Root"
                                             << "New Folder 5";
        QTest::newRow("folder beside three, 5 taken")
            << QStringList{"0 Root", "1 A", "1 B", "1 New Folder 5"} << "A" << false << "Root"
            << "New Folder 6";
        // Nothing can stand beside the root, so adding a folder there puts it under the root.
        QTest::newRow("folder from the root") << three << "Root" << false << "Root"
                                              << "New Folder 5";
        // A subfolder counts the children of the focused folder and adds one, not two: A has two,
        // which gives "New Folder 3".
        QTest::newRow("subfolder under two")
            << QStringList{"0 Root", "1 A", "2 A1", "2 A2"} << "A" << true << "A"
            << "New Folder 3";
    }
    void addFolderProposesAndEdits()
    {
        QFETCH(QStringList, tree);
        QFETCH(QString, focus);
        QFETCH(bool, subfolder);
        QFETCH(QString, parent);
        QFETCH(QString, name);
        h->setTree(tree);
        h->start(focus);
        // Read before the command runs, since adding a folder raises the counter.
        const std::int32_t expectedId = h->db().NextFolderId + 1;
        h->commands->action(subfolder ? Cmd::SubfolderAdd : Cmd::FolderAdd)->trigger();

        FolderNode* added = h->current();
        QVERIFY(added);
        QCOMPARE(added->data().Name.text(), name);
        QCOMPARE(added->parent(), h->node(parent));
        QCOMPARE(added->row(), added->parent()->childCount() - 1); // last child, not sorted yet
        QCOMPARE(added->data().FolderId, expectedId);
        QCOMPARE(h->db().NextFolderId, expectedId);
        // One report, for the new folder itself; the old folder or a passing state must not be
        // reported in between.
        QCOMPARE(h->focused, QList<FolderNode*>{added});
        QVERIFY(h->db().TreeModified);
        QLineEdit* editor = h->editor();
        QVERIFY(editor);
        QCOMPARE(editor->text(), name);
    }

    void keysAddFoldersAndEscapeKeepsTheProposal()
    {
        h->start("Folder 1");
        h->vst->setFocus();
        // Insert adds beside the focused folder. The default root has one child, so the proposed
        // number is 1 + 2 = 3.
        QTest::keyClick(h->vst, Qt::Key_Insert);
        // The default tree hands out 103 next.
        QCOMPARE(h->current()->data().FolderId, 103);
        QCOMPARE(h->currentName(), QStringLiteral("New Folder 3"));
        QVERIFY(h->editor());
        // Escape ends the naming and not the adding: the folder stays in the tree under its
        // proposed name, as the lookups below rely on.
        QTest::keyClick(h->editor(), Qt::Key_Escape);
        QTRY_VERIFY(!h->editor());
        QCOMPARE(h->writes, 0); // a cancelled edit writes nothing

        // The keys act in the tree view, so it needs the focus back after the editor has closed.
        h->vst->setFocus();
        // Ctrl+N adds a subfolder. The folder just made has no children, so the number is 0 + 1 =
        // 1, and the parent is expanded to show it.
        QTest::keyClick(h->vst, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(h->current()->data().FolderId, 104);
        QCOMPARE(h->currentName(), QStringLiteral("New Folder 1"));
        QCOMPARE(h->current()->parent(), h->node("New Folder 3"));
        QVERIFY(h->vst->isExpanded(h->indexOf("New Folder 3")));
    }

    void confirmedRenameSortsAndWrites_data()
    {
        QTest::addColumn<bool>("autoSort");
        QTest::addColumn<QStringList>("order");
        // Sorting ignores case: a comparison by character code would put "beta" after "Zeta".
        // Without sorting, the renamed folder keeps its first place.
        QTest::newRow("sorted") << true << QStringList{"beta", "Gamma", "Zeta"};
        QTest::newRow("kept in place") << false << QStringList{"Zeta", "beta", "Gamma"};
    }
    void confirmedRenameSortsAndWrites()
    {
        QFETCH(bool, autoSort);
        QFETCH(QStringList, order);
        h->settings.AutoSortTree = autoSort;
        h->setTree({"0 Root", "1 Alpha", "1 beta", "1 Gamma"});
        h->start("Alpha");
        h->commands->action(Cmd::FolderRename)->trigger();
        h->typeName(QStringLiteral("Zeta"));
        QTRY_VERIFY(!h->editor());
        QCOMPARE(h->children("Root"), order);
        QCOMPARE(h->currentName(), QStringLiteral("Zeta")); // still focused wherever it went
        QVERIFY(h->db().TreeModified);
        QCOMPARE(h->writes, 1);
        // The file has the sorted order too, so a confirmed rename has to sort before it saves.
        QCOMPARE(h->namesOnDisk(), QStringList{"Root"} + order);
        QVERIFY(MessageSeam::log().isEmpty());
    }

    void renameEdgeCases_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("empty is ignored") << ""
                                          << "Alpha";
        QTest::newRow("cut to 80")
            << QString(100, QLatin1Char('x')) << QString(80, QLatin1Char('x'));
        // A folder named Inner exists under Beta. Names need to be unique among the children of
        // one parent only, so Alpha may take it without a message.
        QTest::newRow("sibling of another parent") << "Inner"
                                                   << "Inner";
    }
    void renameEdgeCases()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        h->setTree({"0 Root", "1 Alpha", "1 Beta", "2 Inner"});
        h->start("Alpha");
        h->nav->renameFolder();
        h->typeName(typed);
        QTRY_VERIFY(!h->editor());
        QCOMPARE(h->currentName(), stored);
        // This holds for the empty name as well, where the old name stays; compare the cancelled
        // edit, which writes nothing.
        QCOMPARE(h->writes, 1); // a confirmed edit writes the file, changed or not
        QVERIFY(MessageSeam::log().isEmpty());
    }

    void duplicateNameIsToldAndEditingRestarts()
    {
        h->setTree({"0 Root", "1 Alpha", "1 Beta"});
        h->start("Alpha");
        // The message has just an OK button, but an answer still has to be queued for the entry to
        // be logged as expected.
        MessageSeam::queueAnswer(MrYes);
        h->nav->renameFolder();
        // Differs from the existing "Beta" in case alone, which is enough to count as a duplicate.
        h->typeName(QStringLiteral("BETA"));
        // Told once the editor has closed, then the editor opens again on the old name.
        QTRY_COMPARE(MessageSeam::log().size(), 1);
        const MessageSeam::Entry m = MessageSeam::log().first();
        QVERIFY(!m.unexpected);
        QCOMPARE(m.kind, Error);
        QCOMPARE(m.text,
                 QStringLiteral(
                     "\"BETA\"\n\r\n\rThere is already an item with this name. If you want to have "
                     "duplicate names, you need to adjust your settings in Pithbook."));
        QCOMPARE(m.helpReference, duplicateHelp());
        QCOMPARE(m.captions, QStringList{"&OK"});
        QCOMPARE(h->children("Root"), (QStringList{"Alpha", "Beta"}));
        // The editor is opened again from the event loop, so the test waits for it. It offers the
        // stored name, not the refused one.
        QTRY_VERIFY(h->editor());
        QCOMPARE(h->editor()->text(), QStringLiteral("Alpha"));
        QCOMPARE(h->currentName(), QStringLiteral("Alpha"));

        // The second go succeeds.
        h->typeName(QStringLiteral("Gamma"));
        QTRY_VERIFY(!h->editor());
        // Gamma has moved behind Beta although the test sets no option: sorting is on in the
        // default settings.
        QCOMPARE(h->children("Root"), (QStringList{"Beta", "Gamma"}));
        QCOMPARE(MessageSeam::log().size(), 1);
    }

    // A folder name keeps every character typed.
    void everyCharacterIsKeptInANewName()
    {
        h->setTree({"0 Root", "1 Alpha"});
        h->start("Alpha");
        h->nav->renameFolder();
        // Mixes Greek, Japanese, an emoji outside the basic plane, which takes two UTF-16 units,
        // and an accented letter. The name must survive both the record in memory and the way
        // through the file.
        const QString name = QStringLiteral("\u03A9mega \u65E5\u672C \U0001F600 caf\u00E9");
        h->typeName(name);
        QTRY_VERIFY(!h->editor());
        QVERIFY(MessageSeam::log().isEmpty());
        QCOMPARE(h->currentName(), name);
        QCOMPARE(h->namesOnDisk(), (QStringList{"Root", name}));

        // The editor takes what the record's 80 bytes hold: thirteen Ω of six.
        h->nav->renameFolder();
        QLineEdit* editor = h->editor();
        QVERIFY(editor);
        editor->clear();
        // Inserted one at a time, as typing would do. Thirteen take 13 * 6 = 78 bytes; the
        // fourteenth would need 84, more than the 80 there are, and is refused whole instead of
        // being cut in the middle.
        for (int i = 0; i < 14; ++i)
            editor->insert(QStringLiteral("\u03A9"));
        QCOMPARE(editor->text(), QString(13, QChar(0x3A9)));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(!h->editor());
        QCOMPARE(h->namesOnDisk(), (QStringList{"Root", QString(13, QChar(0x3A9))}));
    }

    void duplicatesAllowedBySetting()
    {
        h->settings.CanAllowDupTreeNames = true;
        h->setTree({"0 Root", "1 Alpha", "1 Beta"});
        h->start("Alpha");
        h->nav->renameFolder();
        h->typeName(QStringLiteral("beta"));
        QTRY_VERIFY(!h->editor());
        // The two names are equal when case is ignored, so sorting leaves them in the order they
        // had.
        QCOMPARE(h->children("Root"), (QStringList{"beta", "Beta"}));
        QVERIFY(MessageSeam::log().isEmpty());
    }

    void deleting_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("warn");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("question"); // empty: nothing asked
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<QString>("focusAfter");
        // The focus goes to the row visible just above the deleted folder. For a first child that
        // is its parent; for Q it is P2, the last row of the expanded P, and not the sibling P.
        QTest::newRow("first child focuses its parent")
            << "P1" << true << int(MrYes)
            << "P1\r\n\r\nAre you sure you want to delete this folder?" << true << "P";
        // The wording depends on whether the folder has children; P has two, so the question warns
        // about sub-folders.
        QTest::newRow("sub-folder wording") << "P" << true << int(MrYes)
                                            << "This contains sub-folders that may have data. Are "
                                               "you sure you want to delete \"P\" ?"
                                            << true << "Root";
        QTest::newRow("node above is the last visible one")
            << "Q" << true << int(MrYes) << "Q\r\n\r\nAre you sure you want to delete this folder?"
            << true << "P2";
        QTest::newRow("do not delete")
            << "P1" << true << int(MrNo) << "P1\r\n\r\nAre you sure you want to delete this folder?"
            << false << "P1";
        QTest::newRow("cancel") << "P1" << true << int(MrCancel)
                                << "P1\r\n\r\nAre you sure you want to delete this folder?" << false
                                << "P1";
        // With the warning switched off even a folder with children goes without a question.
        // MrNone means that the test queues no answer.
        QTest::newRow("no warning") << "P" << false << int(MrNone) << "" << true << "Root";
    }
    void deleting()
    {
        QFETCH(QString, target);
        QFETCH(bool, warn);
        QFETCH(int, answer);
        QFETCH(QString, question);
        QFETCH(bool, deleted);
        QFETCH(QString, focusAfter);
        h->settings.WarnIfDeleting = warn;
        h->setTree({"0 Root", "1 P", "2 P1", "2 P2", "1 Q"});
        h->start(target);
        if (answer != MrNone)
            MessageSeam::queueAnswer(answer);
        // The key acts when released in the navigator.
        h->vst->setFocus();
        QTest::keyRelease(h->vst, Qt::Key_Delete);

        if (question.isEmpty()) {
            QVERIFY(MessageSeam::log().isEmpty());
        } else {
            QCOMPARE(MessageSeam::log().size(), 1);
            const MessageSeam::Entry m = MessageSeam::log().first();
            QVERIFY(!m.unexpected);
            QCOMPARE(m.kind, Warning);
            QCOMPARE(m.text, question);
            QCOMPARE(m.helpReference, deletingHelp());
            QCOMPARE(m.captions, (QStringList{"&Delete", "&Do Not Delete", "&Cancel"}));
        }
        QCOMPARE(h->node(target) == nullptr, deleted);
        QCOMPARE(h->currentName(), focusAfter);
        QCOMPARE(h->db().TreeModified, deleted);
        if (deleted) {
            QCOMPARE(h->focused, QList<FolderNode*>{h->node(focusAfter)});
            // Exactly one row is selected afterwards, so the selection has moved along with the
            // focus.
            QCOMPARE(h->vst->selectionModel()->selectedIndexes(),
                     QModelIndexList{h->indexOf(focusAfter)});
            QVERIFY(!h->node("P1") || h->node("P2")); // the subtree went with its folder
        } else {
            QVERIFY(h->focused.isEmpty());
        }
        // Deleting marks the tree as modified but does not save it, unlike a confirmed rename.
        QCOMPARE(h->writes, 0);
    }

    void deletingForgetsTheDropFolderInside()
    {
        h->settings.WarnIfDeleting = false;
        h->setTree({"0 Root", "1 P", "2 P1"});
        h->start("P");
        // Points to a child of the folder about to be deleted. The pointer would dangle if it were
        // cleared only when the deleted folder itself is the drop folder.
        h->view.LastDropFolder = h->node("P1");
        h->nav->deleteFolder();
        QVERIFY(!h->view.LastDropFolder);
    }

    void rootIsProtected()
    {
        // Without the warning nothing but the protection of the root can stop the deletion below.
        h->settings.WarnIfDeleting = false;
        // The lookup goes by the stored name of the default root, which the view replaces by the
        // name of the database.
        h->start("Pithbook");
        // Brings the enabled state of the commands up to date with the focused folder before it is
        // read.
        h->commands->refresh();
        for (Cmd c : {Cmd::FolderRename, Cmd::FolderDelete, Cmd::FolderIcon})
            QVERIFY2(!h->commands->action(c)->isEnabled(), commandInfo(c).objectName);
        for (Cmd c : {Cmd::FolderAdd, Cmd::SubfolderAdd, Cmd::FolderFlag, Cmd::FolderColor})
            QVERIFY2(h->commands->action(c)->isEnabled(), commandInfo(c).objectName);
        h->nav->renameFolder();
        QVERIFY(!h->editor());
        // Disabled commands are not the only barrier: editing through the view, writing through
        // the model, the key and the direct call must each leave the root as it is.
        h->vst->edit(h->model->index(0, 0));
        QVERIFY(!h->editor());
        QVERIFY(!h->model->setData(h->model->index(0, 0), QStringLiteral("X")));
        h->vst->setFocus();
        QTest::keyRelease(h->vst, Qt::Key_Delete);
        h->nav->setFolderIcon(5);
        QCOMPARE(h->db().folders.nodeCount(), 2);
        QCOMPARE(h->root()->data().Name.text(), QStringLiteral("Pithbook"));
        QCOMPARE(h->root()->data().IconIndex, 0);
        QVERIFY(!h->db().TreeModified);
        // A folder focused again enables them.
        h->nav->focusFolder(h->node("Folder 1"));
        h->commands->refresh();
        QVERIFY(h->commands->action(Cmd::FolderRename)->isEnabled());
        QVERIFY(h->commands->action(Cmd::FolderDelete)->isEnabled());
    }

    // A click below the last folder clears the view's selection; the focused
    // folder must stay selected (and so stay readable in the highlight).
    void focusedFolderStaysSelected()
    {
        h->start("Folder 1");
        // Folder 1 is the last row of the default tree, so a point 40 pixels below its bottom hits
        // the empty part of the view, still well inside the window's height of 500.
        const QRect last = h->vst->visualRect(h->indexOf("Folder 1"));
        QTest::mouseClick(h->vst->viewport(), Qt::LeftButton, {},
                          QPoint(last.center().x(), last.bottom() + 40));
        QCOMPARE(h->currentName(), QStringLiteral("Folder 1"));
        QVERIFY(h->vst->selectionModel()->isSelected(h->indexOf("Folder 1")));
    }

    void everyChangeSetsTreeModified_data()
    {
        QTest::addColumn<QString>("command");
        for (const char* c : {"add", "subfolder", "rename", "delete", "icon", "flag", "color"})
            QTest::newRow(c) << QString::fromLatin1(c);
    }
    void everyChangeSetsTreeModified()
    {
        QFETCH(QString, command);
        h->settings.WarnIfDeleting = false;
        // Queued for this row alone, because cleanup() fails a test that leaves an answer unused.
        if (command == "color")
            AskSeam::queueColor(QColor(10, 20, 30));
        h->start("Folder 1");
        if (command == "add")
            h->nav->addFolder();
        else if (command == "subfolder")
            h->nav->addSubfolder();
        else if (command == "rename") {
            h->nav->renameFolder();
            // Opening the editor changes nothing yet; the new name has to be confirmed for the
            // tree to count as modified.
            h->typeName(QStringLiteral("Other"));
        } else if (command == "delete")
            h->nav->deleteFolder();
        else if (command == "icon")
            h->nav->setFolderIcon(3);
        else if (command == "flag")
            h->nav->setFolderFlag(4);
        else if (command == "color")
            h->nav->chooseFolderColor();
        QVERIFY(h->db().TreeModified);
    }

    void iconFlagAndColourMenus()
    {
        h->start("Folder 1");
        // Icons: "More..." first, then twenty; the last page holds 61..79.
        QMenu* page = h->commands->action(Cmd::FolderIcon)->menu();
        QVERIFY(page);
        // Walks the nested pages 1..20, 21..40, 41..60 and 61..79. The first three have 21
        // entries, "More..." and twenty icons; the last has 79 - 61 + 1 = 19 and no further page.
        for (int first = 1; first <= 61; first += 20) {
            const QList<QAction*> items = page->actions();
            const int last = std::min(first + 19, 79);
            const bool more = last < 79;
            QCOMPARE(items.size(), last - first + 1 + (more ? 1 : 0));
            for (int i = first; i <= last; ++i) {
                // Skips the "More..." entry where there is one: on the first page icon 1 is at
                // position 1, on the last page icon 61 is at position 0.
                QAction* a = items[i - first + (more ? 1 : 0)];
                QCOMPARE(a->text(), QStringLiteral("Folder %1").arg(i));
                QCOMPARE(a->data().toInt(), i);
                QVERIFY(!a->icon().isNull());
            }
            if (more) {
                QCOMPARE(items.first()->text(), QStringLiteral("More..."));
                page = items.first()->menu();
                QVERIFY(page);
            }
        }
        // Position 7 is icon 7, since "More..." takes position 0.
        QAction* folder7 = h->commands->action(Cmd::FolderIcon)->menu()->actions().at(7);
        folder7->trigger();
        QCOMPARE(h->node("Folder 1")->data().IconIndex, 7);
        QCOMPARE(h->indexOf("Folder 1").data(FolderTreeModel::StateImageRole).toInt(), 7);

        // Flags: "Not Marked", separator, "More..." with 21..40, then 1..20.
        const QList<QAction*> flags = h->nav->flagMenu()->actions();
        // 1 for "Not Marked", 1 separator, 1 for "More..." and the 20 flags of the first page make
        // 23.
        QCOMPARE(flags.size(), 23);
        QCOMPARE(flags[0]->text(), QStringLiteral("Not Marked"));
        QCOMPARE(flags[0]->data().toInt(), 0);
        QVERIFY(flags[1]->isSeparator());
        QCOMPARE(flags[2]->text(), QStringLiteral("More..."));
        const QList<QAction*> more = flags[2]->menu()->actions();
        QCOMPARE(more.size(), 20);
        QCOMPARE(more.first()->text(), QStringLiteral("Flag 21"));
        QCOMPARE(more.last()->data().toInt(), 40);
        QCOMPARE(flags[3]->text(), QStringLiteral("Flag 1"));
        QCOMPARE(flags[22]->data().toInt(), 20);
        QCOMPARE(h->commands->action(Cmd::FolderFlag)->menu(), h->nav->flagMenu());
        more.last()->trigger();
        QCOMPARE(h->node("Folder 1")->data().FlagMarker, 40);
        // "Not Marked" carries the value 0 and so removes the flag by the same path that sets one.
        flags[0]->trigger();
        QCOMPARE(h->node("Folder 1")->data().FlagMarker, 0);

        // The root may be marked and coloured, but gets no icon.
        h->nav->focusFolder(h->root());
        h->nav->setFolderFlag(2);
        QCOMPARE(h->root()->data().FlagMarker, 2);

        AskSeam::queueColor(QColor(255, 0, 0));
        h->commands->action(Cmd::FolderColor)->trigger();
        // Colours are stored as 0x00BBGGRR, so pure red, with red in the lowest byte, is 0x0000FF.
        QCOMPARE(h->root()->data().TextColor, 0x0000FF);
        // No colour yet: the normal one is offered.
        QCOMPARE(AskSeam::lastInitial().value<QColor>(), h->vst->palette().color(QPalette::Text));
        h->db().TreeModified = false;
        // An empty answer stands for a cancelled colour dialog: the old colour stays and the tree
        // does not count as modified.
        AskSeam::queueColor(std::nullopt);
        h->nav->chooseFolderColor();
        QCOMPARE(h->root()->data().TextColor, 0x0000FF);
        QVERIFY(!h->db().TreeModified);
    }

    void contextMenuOffersTheCommands()
    {
        h->start("Folder 1");
        QMenu* menu = h->nav->contextMenu();
        QStringList texts;
        // Separators are left out, so the test fixes the order of the commands but not how they
        // are grouped.
        for (QAction* a : menu->actions())
            if (!a->isSeparator())
                texts << a->text();
        QCOMPARE(texts,
                 (QStringList{"New Folder", "New Subfolder", "Rename Folder", "Delete Folder",
                              "Cut", "Copy", "Paste", "Change Folder Icon...",
                              "Change Folder Flag Marker...", "Change Folder Text Color..."}));
        menu->actions().first()->trigger();
        QCOMPARE(h->currentName(), QStringLiteral("New Folder 3"));
    }

    void nextNonEmptyDoesNotWrap()
    {
        h->setTree({"0 Root", "1 First#0", "1 Second#3", "1 Third#0"});
        h->start("First");
        h->commands->action(Cmd::NextNonEmptyFolder)->trigger();
        QCOMPARE(h->currentName(), QStringLiteral("Second"));
        // Third has a count of 0 and the search stops at the end of the tree, so the focus stays
        // on Second instead of coming round to it.
        h->commands->action(Cmd::NextNonEmptyFolder)->trigger();
        QCOMPARE(h->currentName(), QStringLiteral("Second"));
        // Listed again although it stayed.
        QCOMPARE(h->focused, (QList<FolderNode*>{h->node("Second"), h->node("Second")}));
        // Muting must not outlast the command, or later focus changes would go unreported.
        QVERIFY(!h->view.FocusEventsMuted);
    }

    void markersWrapAround_data()
    {
        QTest::addColumn<QStringList>("marked");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("expected");
        // The search starts after the focused folder and comes round to it last, so a single
        // marked folder finds itself. With none marked the focus stays where it is.
        QTest::newRow("only the focused one") << QStringList{"B"} << "B"
                                              << "B";
        QTest::newRow("wraps to an earlier one") << QStringList{"A"} << "C"
                                                 << "A";
        QTest::newRow("none marked") << QStringList() << "B"
                                     << "B";
    }
    void markersWrapAround()
    {
        QFETCH(QStringList, marked);
        QFETCH(QString, from);
        QFETCH(QString, expected);
        h->setTree({"0 Root", "1 A", "1 B", "1 C"});
        for (const QString& m : marked)
            h->db().folders.edit(h->node(m)).FlagMarker = 2;
        h->start(from);
        QAction* marker = h->commands->marker(2);
        QVERIFY(marker->isEnabled());
        marker->trigger();
        QCOMPARE(h->currentName(), expected);
        // The folder is reported once in each case, even when the focus has not moved.
        QCOMPARE(h->focused, QList<FolderNode*>{h->node(expected)});
    }

    void backAndForward()
    {
        h->setTree({"0 Root", "1 A", "2 A1", "3 A1x", "1 B"});
        // Collapsing also moves the focus to A and reports it, so it is done before start() clears
        // the list.
        h->vst->collapse(h->indexOf("A"));
        h->start("A");
        h->commands->action(Cmd::Forward)->trigger();
        QCOMPARE(h->currentName(), QStringLiteral("A1")); // into the collapsed branch
        QVERIFY(h->vst->isExpanded(h->indexOf("A")));
        h->nav->focusFolder(h->node("B"));
        // Back and Forward follow the pre-order Root, A, A1, A1x, B. One step back from B is
        // therefore A1x, the deepest last folder under A, and not the sibling A.
        h->commands->action(Cmd::Back)->trigger();
        QCOMPARE(h->currentName(), QStringLiteral("A1x"));
        h->commands->action(Cmd::Forward)->trigger();
        h->commands->action(Cmd::Forward)->trigger(); // the last folder keeps the focus
        QCOMPARE(h->currentName(), QStringLiteral("B"));

        h->nav->focusFolder(h->root());
        h->focused.clear();
        h->commands->action(Cmd::Back)->trigger();
        QCOMPARE(h->current(), h->root());
        // At the first folder there is nowhere to go back to, but the root is still reported
        // again.
        QCOMPARE(h->focused, QList<FolderNode*>{h->root()});
    }

    void focusHandling()
    {
        h->setTree({"0 Root", "1 A", "2 A1", "1 B"});
        h->start("B");
        // Both are set by hand so that the checks below can see the focus change reset them.
        h->view.AuthorMode = true;
        h->view.LastDropFolder = h->node("A");
        // Clicking (making current) another folder tells it and ends author mode.
        h->vst->setCurrentIndex(h->indexOf("A"));
        QCOMPARE(h->focused, QList<FolderNode*>{h->node("A")});
        QVERIFY(!h->view.AuthorMode);
        QVERIFY(!h->view.LastDropFolder);

        // Muted: nothing is told.
        h->view.FocusEventsMuted = true;
        h->vst->setCurrentIndex(h->indexOf("B"));
        h->view.FocusEventsMuted = false;
        QCOMPARE(h->focused.size(), 1);

        // Collapsing a folder that is not focused focuses it; the focused one does not.
        h->vst->expand(h->indexOf("A"));
        h->vst->collapse(h->indexOf("A"));
        QCOMPARE(h->currentName(), QStringLiteral("A"));
        QCOMPARE(h->focused.last(), h->node("A"));
        // Collapsing and expanding in the view is carried over to the folder record, where a later
        // reload finds it.
        QVERIFY(!h->node("A")->isExpanded());
        // From here on A has the focus, so opening and closing it must leave the number of reports
        // unchanged.
        const int told = h->focused.size();
        h->vst->expand(h->indexOf("A"));
        QVERIFY(h->node("A")->isExpanded());
        h->vst->collapse(h->indexOf("A"));
        QCOMPARE(h->focused.size(), told);
    }

    void delegateLooks()
    {
        h->setTree({"0 Root", "1 Owner", "1 Dropped", "1 Coloured"});
        h->db().folders.edit(h->node("Coloured")).TextColor = 0x00FF0000; // blue in 0x00BBGGRR
        h->start("Owner");
        h->view.FocusedQuoteOwner = QStringLiteral("Owner");
        h->view.LastDropFolder = h->node("Dropped");
        FolderTreeDelegate* d = h->nav->delegate();
        // The style option is filled by hand and textLook() is asked directly, so colours and
        // weight are checked without painting. Focus and selection are switched separately,
        // because the highlight colour needs both.
        QStyleOptionViewItem opt;
        opt.initFrom(h->vst);
        opt.widget = h->vst;
        const QColor text = opt.palette.color(QPalette::Text);
        const QColor highlight = opt.palette.color(QPalette::HighlightedText);

        opt.state |= QStyle::State_HasFocus | QStyle::State_Selected;
        auto look = d->textLook(opt, h->indexOf("Owner"));
        QVERIFY(look.bold);
        QCOMPARE(look.name, highlight);
        QCOMPARE(look.count, highlight);
        // Without the highlight under it the text keeps its own colour.
        opt.state &= ~QStyle::State_Selected;
        QCOMPARE(d->textLook(opt, h->indexOf("Owner")).name, text);
        opt.state &= ~QStyle::State_HasFocus;
        look = d->textLook(opt, h->indexOf("Owner"));
        QCOMPARE(look.name, text);
        // Without the focus the count has a dark blue of its own, while the name uses the normal
        // text colour.
        QCOMPARE(look.count, QColor(0, 0, 128));

        look = d->textLook(opt, h->indexOf("Dropped"));
        QVERIFY(!look.bold);
        QCOMPARE(look.name, QColor(0, 128, 0));
        QCOMPARE(d->textLook(opt, h->indexOf("Coloured")).name, QColor(0, 0, 255));
        h->view.FocusedQuoteOwner = QStringLiteral("owner"); // exact match only
        QVERIFY(!d->textLook(opt, h->indexOf("Owner")).bold);

        // The count and the flag widen the row.
        const int plain = d->sizeHint(opt, h->indexOf("Coloured")).width();
        h->nav->setQuoteCount(h->node("Coloured"), 12);
        const int counted = d->sizeHint(opt, h->indexOf("Coloured")).width();
        QVERIFY(counted > plain);
        h->nav->setFolderFlag(0); // on the focused one, as a command would
        h->db().folders.edit(h->node("Coloured")).FlagMarker = 3;
        QVERIFY(d->sizeHint(opt, h->indexOf("Coloured")).width() > counted);
    }
};

// Supplies main() with an application object and runs the slots. The .moc file has to be included
// at the end because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestNavigatorController)
#include "tst_navigatorcontroller.moc"
