/*
 * Checks what dragging, copying and pasting do to a folder tree: which drops are accepted, where a
 * moved branch lands and how quotations change folders. The tree tests build a fresh Database from
 * kTree, look nodes up by name and compare the outcome as a pre-order listing with one dot per
 * level. The quotation tests need no tree: they fill db.quotes with records from filedIn, then
 * read back the slots and the folder index. No state passes from one test to the next, so they can
 * run alone or in any order.
 */
#include "TreeFixture.h"
#include "navigator/FolderMoves.h"
#include "storage/DatabaseFiles.h"

#include <QTest>

using namespace FolderMoves;
using Pos = DropPosition;
using Src = DragSource;

// Makes the two enums known to Qt's meta-type system, so that they can serve as column types in
// the data tables. The macro has to stand at global scope, outside the namespace below.
Q_DECLARE_METATYPE(DropPosition)
Q_DECLARE_METATYPE(DragSource)

namespace
{

// In pre-order the nodes take positions 0 to 6. Later checks rely on these positions and on the
// count of seven, so a change here has to be carried through to them.
const QStringList kTree{"0 Root", "1 A", "2 A1", "2 A2", "1 B", "2 B1", "1 C"};

// Gives a record whose first slots hold the given ids and whose remaining slots hold -1, so
// filedIn({7, 5}) starts 7, 5, -1. The loop does not compare the number of ids with the number of
// slots, so callers must not pass more than fit.
QuoteRecord filedIn(std::initializer_list<std::int32_t> folders)
{
    QuoteRecord q;
    q.FolderIds.fill(-1);
    int slot = 0;
    for (std::int32_t f : folders)
        q.FolderIds[std::size_t(slot++)] = f;
    return q;
}

} // namespace

class TestFolderMoves : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void dropsAreJudged_data()
    {
        QTest::addColumn<Src>("source");
        // For quotations this is the folder whose list they are dragged from; for a folder drag it
        // is the dragged folder itself. An empty string is handed on as a null pointer.
        QTest::addColumn<QString>("focused");
        QTest::addColumn<QString>("target");
        QTest::addColumn<Pos>("position");
        QTest::addColumn<bool>("accepted");
        // quotations: only on a folder other than the root and the one listed
        QTest::newRow("quotes on a folder") << Src::Quotations << "A"
                                            << "B" << Pos::On << true;
        QTest::newRow("quotes above") << Src::Quotations << "A"
                                      << "B" << Pos::Above << false;
        QTest::newRow("quotes below") << Src::Quotations << "A"
                                      << "B" << Pos::Below << false;
        QTest::newRow("quotes on the root") << Src::Quotations << "A"
                                            << "Root" << Pos::On << false;
        QTest::newRow("quotes on their own") << Src::Quotations << "A"
                                             << "A" << Pos::On << false;
        QTest::newRow("quotes, no folder listed") << Src::Quotations << ""
                                                  << "B" << Pos::On << true;
        // folders
        QTest::newRow("folder on another") << Src::Folder << "A"
                                           << "C" << Pos::On << true;
        QTest::newRow("folder above another") << Src::Folder << "A"
                                              << "B1" << Pos::Above << true;
        QTest::newRow("folder below another") << Src::Folder << "B1"
                                              << "A2" << Pos::Below << true;
        QTest::newRow("folder on its own child") << Src::Folder << "A"
                                                 << "A1" << Pos::On << false;
        // Below A2 means beside it, under the same parent. That parent is A, so the move would
        // hang A under itself.
        QTest::newRow("folder below its child") << Src::Folder << "A"
                                                << "A2" << Pos::Below << false;
        QTest::newRow("folder on itself") << Src::Folder << "A"
                                          << "A" << Pos::On << false;
        QTest::newRow("folder on the root") << Src::Folder << "B1"
                                            << "Root" << Pos::On << true;
        // A place above or below the root would be a sibling of the root, so only On is accepted
        // there.
        QTest::newRow("folder above the root") << Src::Folder << "B1"
                                               << "Root" << Pos::Above << false;
        QTest::newRow("folder below the root") << Src::Folder << "B1"
                                               << "Root" << Pos::Below << false;
        QTest::newRow("the root itself") << Src::Folder << "Root"
                                         << "C" << Pos::On << false;
        // The same pair, A on C, is accepted when the source is Folder; here the source alone
        // decides.
        QTest::newRow("from another program") << Src::Other << "A"
                                              << "C" << Pos::On << false;
    }
    void dropsAreJudged()
    {
        QFETCH(Src, source);
        QFETCH(QString, focused);
        QFETCH(QString, target);
        QFETCH(Pos, position);
        QFETCH(bool, accepted);
        Database db;
        build(db, kTree);
        QCOMPARE(
            acceptsDrop(source, byName(db, target.toLatin1().constData()), position,
                        focused.isEmpty() ? nullptr : byName(db, focused.toLatin1().constData())),
            accepted);
    }

    // The arguments are the pointer's y, the row's top and the row's height. A quarter of the row
    // at either end means beside it: with height 20 the quarter is 5, so offsets 0 to 4 give
    // Above, 5 to 14 give On and 15 gives Below.
    void positionFollowsThePointer()
    {
        QCOMPARE(positionInRow(100, 100, 20), Pos::Above);
        QCOMPARE(positionInRow(104, 100, 20), Pos::Above);
        QCOMPARE(positionInRow(105, 100, 20), Pos::On);
        QCOMPARE(positionInRow(114, 100, 20), Pos::On);
        QCOMPARE(positionInRow(115, 100, 20), Pos::Below);
    }

    void foldersMoveWithTheirSubtrees_data()
    {
        QTest::addColumn<QString>("moved");
        QTest::addColumn<QString>("target");
        QTest::addColumn<Pos>("position");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("on: last child")
            << "A"
            << "B" << Pos::On << QStringList{"Root", ".B", "..B1", "..A", "...A1", "...A2", ".C"};
        QTest::newRow("below a later sibling")
            << "A"
            << "B" << Pos::Below << QStringList{"Root", ".B", "..B1", ".A", "..A1", "..A2", ".C"};
        QTest::newRow("above an earlier sibling")
            << "C"
            << "A" << Pos::Above << QStringList{"Root", ".C", ".A", "..A1", "..A2", ".B", "..B1"};
        // A already stands directly before B, so the order stays as it was, yet the test body
        // still expects moveFolder to report success.
        QTest::newRow("above the next sibling (stays)")
            << "A"
            << "B" << Pos::Above << QStringList{"Root", ".A", "..A1", "..A2", ".B", "..B1", ".C"};
        QTest::newRow("deeper, below a child elsewhere")
            << "C"
            << "A1" << Pos::Below << QStringList{"Root", ".A", "..A1", "..C", "..A2", ".B", "..B1"};
        QTest::newRow("onto the root")
            << "B1"
            << "Root" << Pos::On << QStringList{"Root", ".A", "..A1", "..A2", ".B", ".C", ".B1"};
    }
    void foldersMoveWithTheirSubtrees()
    {
        QFETCH(QString, moved);
        QFETCH(QString, target);
        QFETCH(Pos, position);
        QFETCH(QStringList, after);
        Database db;
        build(db, kTree);
        QVERIFY(moveFolder(db.folders, byName(db, moved.toLatin1().constData()),
                           byName(db, target.toLatin1().constData()), position));
        QCOMPARE(names(db.folders), after);
        // The lookups follow the move.
        QCOMPARE(db.folders.findByName(moved.toLatin1()), byName(db, moved.toLatin1().constData()));
    }

    // A refused move returns false and leaves the tree as it was, so there is nothing for the
    // caller to undo.
    void aFolderNeverMovesIntoItself()
    {
        Database db;
        build(db, kTree);
        QVERIFY(!moveFolder(db.folders, byName(db, "A"), byName(db, "A1"), Pos::On));
        QCOMPARE(names(db.folders),
                 (QStringList{"Root", ".A", "..A1", "..A2", ".B", "..B1", ".C"}));
    }

    // Three quotations dragged from 5 onto 7, one of them filed in 7 already.
    void droppedQuotationsChangeSlotsAndCounts()
    {
        Database db;
        db.quotes = {filedIn({5}), filedIn({7, 5}), filedIn({3, 5, 5}), filedIn({5})};
        // Asking before the drop matters: the two queries at the end then show that an existing
        // index follows the change, not merely that a new one is built correctly.
        QCOMPARE(db.QuotesInFolder(5).size(), std::size_t(4)); // the index is built
        // All three records lose 5, so the source drops by 3; a record holding 5 twice still
        // counts once. Record 1 was in 7 already, so the target rises by only 2. Record 2 goes
        // from 3, 5, 5 to 3, 7, 0.
        const CountChanges c = dropQuotations(db, {0, 1, 2}, 5, 7);
        QCOMPARE(c.sourceLowered, 3);
        QCOMPARE(c.targetRaised, 2);
        QCOMPARE(db.quotes[0].FolderIds[0], 7);
        QCOMPARE(db.quotes[1].FolderIds[0], 7);
        QCOMPARE(db.quotes[1].FolderIds[1], 0); // filed once in 7, the freed slot left 0
        QCOMPARE(db.quotes[2].FolderIds[0], 3);
        QCOMPARE(db.quotes[2].FolderIds[1], 7); // the first freed slot
        QCOMPARE(db.quotes[2].FolderIds[2], 0);
        QCOMPARE(db.QuotesInFolder(5), std::vector<int>{3});
        QCOMPARE(db.QuotesInFolder(7), (std::vector<int>{0, 1, 2}));
    }

    void copiedQuotationsTakeAFreeSlot()
    {
        Database db;
        // Ten ids, none of them 7, so this record is passed over for want of a free slot and not
        // because it is filed there already.
        QuoteRecord full = filedIn({1, 2, 3, 4, 5, 6, 8, 9, 10, 11});
        db.quotes = {filedIn({5}), filedIn({5, 7}), full, filedIn({})};
        // This record has free slots, so only its Deleted mark keeps it from being filed.
        db.quotes.edit(3).Deleted = 1;
        QCOMPARE(fileQuotations(db, {0, 1, 2, 3}, 7), 1);
        QCOMPARE(db.quotes[0].FolderIds[0], 5);
        QCOMPARE(db.quotes[0].FolderIds[1], 7);
        QCOMPARE(db.quotes[1].FolderIds[2], -1); // already there
        QCOMPARE(db.quotes[2].FolderIds, full.FolderIds);
        QCOMPARE(db.QuotesInFolder(7), (std::vector<int>{0, 1}));
    }

    void aCopiedBranchPastesWithItsIdsAndLooks()
    {
        Database db;
        build(db, kTree);
        FolderNode* a = byName(db, "A");
        db.folders.edit(a).IconIndex = 12;
        db.folders.edit(a).FlagMarker = 3;
        db.folders.edit(byName(db, "A2")).TextColor = 0x0000ff;
        const QByteArray data = branchData(*a);
        FolderNode* top = pasteBranch(db.folders, byName(db, "C"), data);
        QVERIFY(top);
        QCOMPARE(names(db.folders), (QStringList{"Root", ".A", "..A1", "..A2", ".B", "..B1", ".C",
                                                 "..A", "...A1", "...A2"}));
        // The copy is the last child of C, so it fills positions 7 to 9, while the originals keep
        // 1 to 3. Names and ids now occur twice, which is why the pairs are matched by position
        // and not with byName.
        const auto pasted = db.folders.preOrder();
        for (int i = 0; i < 3; ++i) {
            const FolderRecord& copy = pasted[std::size_t(7 + i)]->data();
            const FolderRecord& from = pasted[std::size_t(1 + i)]->data();
            QCOMPARE(copy.FolderId, from.FolderId);
            QCOMPARE(copy.Name, from.Name);
            QCOMPARE(copy.IconIndex, from.IconIndex);
            QCOMPARE(copy.FlagMarker, from.FlagMarker);
            QCOMPARE(copy.TextColor, from.TextColor);
        }
        QCOMPARE(branchText(*a), QStringLiteral("A\n  A1\n  A2\n"));
    }

    // Bytes that cannot be read as a branch give null and add no node. A well-formed stream around
    // an unknown record still gives a node, with id 0 and an empty name.
    void foreignClipboardDataPastesNothingBroken()
    {
        Database db;
        build(db, kTree);
        QVERIFY(!pasteBranch(db.folders, byName(db, "C"), QByteArray("not a branch")));
        QCOMPARE(db.folders.nodeCount(), 7);
        // A record the transfer reader ignores gives a folder with an empty payload.
        QByteArray data;
        QDataStream out(&data, QIODevice::WriteOnly);
        out << qint32(0) << QByteArray("Ovix - Something else - and more bytes");
        FolderNode* top = pasteBranch(db.folders, byName(db, "C"), data);
        QVERIFY(top);
        QCOMPARE(top->data().FolderId, 0);
        QVERIFY(top->data().Name.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestFolderMoves)
#include "tst_foldermoves.moc"
