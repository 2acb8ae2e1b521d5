#include "TreeFixture.h"
#include "navigator/FolderRules.h"
#include "storage/Database.h"

#include <QTest>

using namespace FolderRules;

class TestFolderRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void proposals_data()
    {
        QTest::addColumn<QStringList>("tree");
        QTest::addColumn<QString>("focused");
        QTest::addColumn<bool>("subfolder");
        QTest::addColumn<bool>("allowDup");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("expected");

        const QStringList three{"0 Root", "1 A", "1 B", "1 C"};
        // A folder added beside the focused one starts at the number of siblings plus 2: Root has
        // three children, so the first try is 5.
        QTest::newRow("three siblings count the new one")
            << three << "B" << false << false << "Root"
            << "New Folder 5";
        // The root has no siblings to join, so it becomes the parent itself, and the number is
        // still children plus 2.
        QTest::newRow("root focused adds to the root")
            << three << "Root" << false << false << "Root"
            << "New Folder 5";
        // With three siblings the first try is 5. "new folder 5" differs only in case and so
        // blocks it, which leads to 6.
        QTest::newRow("taken number tried again, case ignored")
            << QStringList{"0 Root", "1 A", "1 B", "1 new folder 5"} << "A" << false << false
            << "Root"
            << "New Folder 6";
        QTest::newRow("duplicates allowed take the first number")
            << QStringList{"0 Root", "1 A", "1 B", "1 New Folder 5"} << "A" << false << true
            << "Root"
            << "New Folder 5";
        // Two siblings give 4. The folder already called that is a child of A, not of Root, so it
        // does not clash.
        QTest::newRow("same name on another level does not count")
            << QStringList{"0 Root", "1 A", "2 New Folder 4", "1 B"} << "B" << false << false
            << "Root"
            << "New Folder 4";
        // A subfolder starts at the number of children plus 1, here 2 + 1 = 3, one lower than the
        // rule for a folder added beside another.
        QTest::newRow("subfolder counts existing children only")
            << QStringList{"0 Root", "1 A", "2 A1", "2 A2"} << "A" << true << false << "A"
            << "New Folder 3";
        QTest::newRow("subfolder of a leaf") << three << "C" << true << false << "C"
                                             << "New Folder 1";
        // A has two children, so 3 is tried first, found taken, and followed by 4.
        QTest::newRow("subfolder skips taken names")
            << QStringList{"0 Root", "1 A", "2 New Folder 3", "2 x"} << "A" << true << false << "A"
            << "New Folder 4";
        QTest::newRow("subfolder of the root") << three << "Root" << true << false << "Root"
                                               << "New Folder 4";
    }
    void proposals()
    {
        QFETCH(QStringList, tree);
        QFETCH(QString, focused);
        QFETCH(bool, subfolder);
        QFETCH(bool, allowDup);
        QFETCH(QString, parent);
        QFETCH(QString, expected);
        Database db;
        build(db, tree);
        FolderNode* f = byName(db, focused.toLatin1().constData());
        const NewFolderPlan plan =
            subfolder ? planAddSubfolder(f, allowDup) : planAddFolder(db.folders, f, allowDup);
        QCOMPARE(nameOf(plan.parent), parent);
        QCOMPARE(QString::fromLatin1(plan.name), expected);
    }

    // The search starts at 99999 and ends at 100000 even though both are taken. The proposed name
    // can therefore be a duplicate, and callers cannot count on it being unique.
    void proposalStopsAtTheLastNumber()
    {
        Database db;
        build(db, {"0 Root", "1 New Folder 99999", "1 New Folder 100000"});
        QCOMPARE(proposeName(db.folders.firstNode(), 99999, false),
                 QByteArray("New Folder 100000"));
    }

    void findChildByName_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("allowDup");
        QTest::addColumn<QString>("found");
        QTest::newRow("same") << QByteArray("Folder 1") << false << "Folder 1";
        QTest::newRow("other case of A-Z") << QByteArray("fOLDER 1") << false << "Folder 1";
        // Only A to Z are folded. The bytes 0xe9 and 0xc9 are the small and capital form of one
        // Latin-1 letter, yet they compare as different.
        QTest::newRow("accented letters keep their case")
            << QByteArray("\xe9t\xe9") << false << "<none>";
        QTest::newRow("accented same")
            << QByteArray("\xc9t\xe9") << false << QString::fromLatin1("\xc9t\xe9");
        QTest::newRow("grandchild is not a child") << QByteArray("Deep") << false << "<none>";
        // The function answers whether a name clashes, so with duplicates allowed it gives null
        // even for an exact match.
        QTest::newRow("duplicates allowed finds nothing")
            << QByteArray("Folder 1") << true << "<none>";
    }
    void findChildByName()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, allowDup);
        QFETCH(QString, found);
        Database db;
        build(db, {"0 Root", "1 Folder 1", "2 Deep", QString::fromLatin1("1 \xc9t\xe9")});
        QCOMPARE(nameOf(FindChildByName(name, db.folders.firstNode(), allowDup)), found);
        // No parent, nothing to compare with.
        QVERIFY(!FindChildByName("Root", nullptr, false));
    }

    void renameCheck_data()
    {
        QTest::addColumn<QByteArray>("newName");
        QTest::addColumn<bool>("allowDup");
        QTest::addColumn<RenameCheck>("expected");
        // An empty name is ignored whatever the duplicate setting is; the last row repeats this
        // with duplicates allowed.
        QTest::newRow("empty") << QByteArray() << false << RenameCheck::Ignored;
        QTest::newRow("sibling in other case")
            << QByteArray("BETA") << false << RenameCheck::Duplicate;
        // The folder being renamed is itself among the siblings compared, so its own name counts
        // as taken, and so does a mere change of case.
        QTest::newRow("own name retyped") << QByteArray("Alpha") << false << RenameCheck::Duplicate;
        QTest::newRow("own name in other case")
            << QByteArray("alpha") << false << RenameCheck::Duplicate;
        QTest::newRow("new name") << QByteArray("Gamma") << false << RenameCheck::Accepted;
        // Inner is a child of Beta, and the check covers only the level on which Alpha stands.
        QTest::newRow("name of a folder elsewhere")
            << QByteArray("Inner") << false << RenameCheck::Accepted;
        QTest::newRow("duplicates allowed") << QByteArray("beta") << true << RenameCheck::Accepted;
        QTest::newRow("duplicates allowed, empty still ignored")
            << QByteArray() << true << RenameCheck::Ignored;
    }
    void renameCheck()
    {
        QFETCH(QByteArray, newName);
        QFETCH(bool, allowDup);
        QFETCH(RenameCheck, expected);
        Database db;
        build(db, {"0 Root", "1 Alpha", "1 Beta", "2 Inner"});
        QCOMPARE(checkRename(byName(db, "Alpha"), newName, allowDup), expected);
    }

    // The texts are compared character for character, line breaks included. Having a child decides
    // which of the two delete questions is asked.
    void messages()
    {
        QCOMPARE(duplicateNameMessage(QStringLiteral("beta")),
                 QStringLiteral(
                     "\"beta\"\n\r\n\rThere is already an item with this name. If you want to have "
                     "duplicate names, you need to adjust your settings in Pithbook."));
        Database db;
        build(db, {"0 Root", "1 Parent", "2 Child", "1 Leaf"});
        QCOMPARE(
            deleteQuestion(byName(db, "Parent")),
            QStringLiteral(
                "This contains sub-folders that may have data. Are you sure you want to delete "
                "\"Parent\" ?"));
        QCOMPARE(deleteQuestion(byName(db, "Leaf")),
                 QStringLiteral("Leaf\r\n\r\nAre you sure you want to delete this folder?"));
    }

    // Collapsed folders hide their descendants here, unlike in the plain tree-order walk. Nodes
    // start expanded, so for B the answer is A2b; with A2 collapsed it is A2, and with A collapsed
    // it is A.
    void nodeAboveIsTheNodeDrawnAbove_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<QStringList>("collapsed");
        QTest::addColumn<QString>("above");
        QTest::newRow("first child: its parent") << "A" << QStringList() << "Root";
        QTest::newRow("after an open branch: its last visible node")
            << "B" << QStringList() << "A2b";
        QTest::newRow("after a collapsed branch: the branch") << "B" << QStringList{"A"} << "A";
        QTest::newRow("inner collapsed branch") << "B" << QStringList{"A2"} << "A2";
        QTest::newRow("first top-level node: none") << "Root" << QStringList() << "<none>";
    }
    void nodeAboveIsTheNodeDrawnAbove()
    {
        QFETCH(QString, node);
        QFETCH(QStringList, collapsed);
        QFETCH(QString, above);
        Database db;
        build(db, {"0 Root", "1 A", "2 A1", "2 A2", "3 A2a", "3 A2b", "1 B"});
        for (const QString& c : collapsed)
            byName(db, c.toLatin1().constData())->setExpanded(false);
        QCOMPARE(nameOf(nodeAbove(db.folders, byName(db, node.toLatin1().constData()))), above);
    }

    void sorting()
    {
        Database db;
        const QStringList tree{"0 Root", "1 delta", "2 b",     "2 A",     "1 Beta",
                               "2 z",    "2 Y",     "1 alpha", "1 ALPHA", "1 _x"};
        build(db, tree);
        // With the flag off the call must leave the order untouched, so the second call still
        // starts from the order as built.
        sortTree(db.folders, false);
        QCOMPARE(names(db.folders), QStringList({"Root", ".delta", "..b", "..A", ".Beta", "..z",
                                                 "..Y", ".alpha", ".ALPHA", "._x"}));
        // Every level, letter case ignored, equal names in their old order, '_' by its code.
        sortTree(db.folders, true);
        // '_' has code 0x5F, after 'Z' (0x5A) but before 'a' (0x61). Its place at the end shows
        // that letters are compared as capitals. Children are sorted within their parent and
        // travel with it.
        QCOMPARE(names(db.folders), QStringList({"Root", ".alpha", ".ALPHA", ".Beta", "..Y", "..z",
                                                 ".delta", "..A", "..b", "._x"}));
    }

    // Values from 1 up to 79 for icons and 40 for flags are used as they are. Anything outside
    // falls back to 1 for the state image and to 0, no flag, for the marker.
    void images_data()
    {
        QTest::addColumn<int>("iconIndex");
        QTest::addColumn<int>("flagMarker");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("flag");
        QTest::newRow("defaults") << 0 << 0 << 1 << 0;
        QTest::newRow("first") << 1 << 1 << 1 << 1;
        QTest::newRow("last") << 79 << 40 << 79 << 40;
        QTest::newRow("beyond the lists") << 80 << 41 << 1 << 0;
        QTest::newRow("negative") << -1 << -1 << 1 << 0;
    }
    void images()
    {
        QFETCH(int, iconIndex);
        QFETCH(int, flagMarker);
        QFETCH(int, state);
        QFETCH(int, flag);
        Database db;
        build(db, {"0 Root", "1 A"});
        // The root gets the same values as A, so its state image of 0 comes from being the root
        // and not from its record. Its flag follows the usual rule.
        for (FolderNode* n : db.folders.preOrder()) {
            db.folders.edit(n).IconIndex = iconIndex;
            db.folders.edit(n).FlagMarker = flagMarker;
        }
        QCOMPARE(stateImage(byName(db, "A")), state);
        QCOMPARE(flagImage(byName(db, "A")), flag);
        QCOMPARE(stateImage(db.folders.firstNode()), 0);
        QCOMPARE(flagImage(db.folders.firstNode()), flag);
    }

    void countText()
    {
        Database db;
        build(db, {"0 Root", "1 A", "1 B"});
        db.folders.edit(db.folders.firstNode()).QuoteCount = 9;
        db.folders.edit(byName(db, "A")).QuoteCount = 3;
        // The qualifier is needed because the test method of the same name hides the namespace
        // function inside this class. A count of zero gives an empty text, and so does the root,
        // whatever its count.
        QCOMPARE(FolderRules::countText(byName(db, "A")), QStringLiteral("(3)"));
        QCOMPARE(FolderRules::countText(byName(db, "B")), QString());
        QCOMPARE(FolderRules::countText(db.folders.firstNode()), QString());
    }

    // Walks the whole tree as Root, A, A1, A1x, B, C, with null past either end. With A collapsed
    // the node before B is still A1x, where nodeAbove would give A.
    void treeOrderWalks()
    {
        Database db;
        build(db, {"0 Root", "1 A", "2 A1", "3 A1x", "1 B", "1 C"});
        byName(db, "A")->setExpanded(false); // collapsed branches are walked all the same
        QCOMPARE(nameOf(previousPreOrder(db.folders, db.folders.firstNode())),
                 QStringLiteral("<none>"));
        QCOMPARE(nameOf(previousPreOrder(db.folders, byName(db, "B"))), QStringLiteral("A1x"));
        QCOMPARE(nameOf(previousPreOrder(db.folders, byName(db, "A"))), QStringLiteral("Root"));
        QCOMPARE(nameOf(FolderRules::nextPreOrder(db.folders, byName(db, "A"))),
                 QStringLiteral("A1"));
        QCOMPARE(nameOf(FolderRules::nextPreOrder(db.folders, byName(db, "A1x"))),
                 QStringLiteral("B"));
        QCOMPARE(nameOf(FolderRules::nextPreOrder(db.folders, byName(db, "C"))),
                 QStringLiteral("<none>"));
    }

    // The search begins after the given folder and stops at the end of the tree. Starting from
    // Second therefore finds neither Second itself nor the root, although both have quotations.
    void nextNonEmptyDoesNotWrap()
    {
        Database db;
        build(db, {"0 Root", "1 First", "1 Second", "1 Third"});
        db.folders.edit(byName(db, "Second")).QuoteCount = 3;
        db.folders.edit(db.folders.firstNode()).QuoteCount = 5; // before the start: never reached
        QCOMPARE(nameOf(nextNonEmpty(db.folders, byName(db, "First"))), QStringLiteral("Second"));
        QCOMPARE(nameOf(nextNonEmpty(db.folders, byName(db, "Second"))), QStringLiteral("<none>"));
    }

    void nextMarkerWraps_data()
    {
        QTest::addColumn<QStringList>("marked"); // folders carrying flag 2
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("found");
        QTest::newRow("later folder") << QStringList{"A", "C"} << "B"
                                      << "C";
        QTest::newRow("wraps to an earlier one") << QStringList{"A"} << "B"
                                                 << "A";
        // The starting folder is looked at last, after the search has gone round the whole tree,
        // so it is found only when no other folder carries the marker.
        QTest::newRow("wraps to itself") << QStringList{"B"} << "B"
                                         << "B";
        QTest::newRow("the root counts") << QStringList{"Root"} << "C"
                                         << "Root";
        QTest::newRow("none") << QStringList() << "B"
                              << "<none>";
    }
    void nextMarkerWraps()
    {
        QFETCH(QStringList, marked);
        QFETCH(QString, from);
        QFETCH(QString, found);
        Database db;
        build(db, {"0 Root", "1 A", "1 B", "1 C"});
        // This has to come before the loop, so that rows listing A can replace its 3 with 2. In
        // the other rows A keeps 3 and must be passed over.
        db.folders.edit(byName(db, "A")).FlagMarker = 3; // another marker is no match
        for (const QString& m : marked)
            db.folders.edit(byName(db, m.toLatin1().constData())).FlagMarker = 2;
        QCOMPARE(nameOf(nextWithMarker(db.folders, byName(db, from.toLatin1().constData()), 2)),
                 found);
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc include after it is
// required because a class with Q_OBJECT is defined in a source file.
QTEST_GUILESS_MAIN(TestFolderRules)
#include "tst_folderrules.moc"
