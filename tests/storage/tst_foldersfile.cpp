/*
 * Checks the folder file format in both directions. A tree is written as a 34-byte signature and
 * one 132-byte record per node in pre-order, and reading rebuilds the parent links from the level
 * in each record. The cases serialize a tree or assemble records by hand, parse the bytes, and
 * compare the result through one text form of its shape. They also settle what happens to the tree
 * and the next folder id on damaged or foreign input. The transfer record for a single node comes
 * last.
 */
#include "FileBytes.h"

#include <QTest>

namespace
{
// "Name(depth)" of every node in pre-order, plus "-" after collapsed ones.
QString shape(const FolderTree& tree)
{
    QStringList parts;
    tree.forEachPreOrder([&parts](FolderNode* n) {
        // Depth is taken from the node's place in the tree, not from the stored Level, so a
        // wrongly linked node shows even when its record is right.
        parts << n->data().Name.text() + QStringLiteral("(%1)").arg(n->depth()) +
                     (n->isExpanded() ? QString() : QStringLiteral("-"));
    });
    return parts.join(' ');
}
} // namespace

class TestFoldersFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void defaultTreeFile()
    {
        Database db;
        db.buildDefaultTree();
        QCOMPARE(db.NextFolderId, 102);
        const QByteArray file = SerializeFolders(db.folders);
        // 34 + 2 * 132 = 298. Record i starts at 34 + 132 * i, hence the offsets 34 and 166 below.
        QCOMPARE(file.size(), 298);
        QCOMPARE(file.left(34), QByteArray("Ovix - Pithbook v2.0 - Categories "));
        const FolderRecord root = RecordImage::decodeFolder(file.mid(34, 132));
        const FolderRecord child = RecordImage::decodeFolder(file.mid(166, 132));
        QCOMPARE(root.FolderId, 0);
        QCOMPARE(root.Level, 0);
        QCOMPARE(root.Expanded, std::uint8_t(1));
        QCOMPARE(root.Name.bytes(), QByteArray("Pithbook"));
        QCOMPARE(child.FolderId, 101);
        QCOMPARE(child.Level, 1);
        QCOMPARE(child.Name.bytes(), QByteArray("Folder 1"));
    }

    void treeShapeRoundTrips()
    {
        FolderTree tree;
        FolderNode* root = tree.insert(nullptr, folderRecord(0, "root", 0));
        FolderNode* a = tree.insert(root, folderRecord(101, "A", 0));
        tree.insert(a, folderRecord(102, "A1", 0));
        tree.insert(root, folderRecord(103, "B", 0));
        a->setExpanded(false);
        // Stored levels are stale on purpose: the writer takes them from the tree.
        const QByteArray file = SerializeFolders(tree);
        // Pre-order puts A1 third, so its record has index 2. It was inserted with level 0 but is
        // written with its depth, 2.
        QCOMPARE(RecordImage::decodeFolder(file.mid(34 + 2 * 132, 132)).Level, 2);

        FolderTree back;
        std::int32_t next = 0;
        const FileReport r = ParseFolders(file, back, next);
        QCOMPARE(r.records, 4);
        QVERIFY(r.problems.isEmpty());
        QCOMPARE(shape(back), QStringLiteral("root(0) A(1)- A1(2) B(1)"));
        QCOMPARE(back.topLevel(0)->child(1)->data().Name.bytes(), QByteArray("B"));
        // The counter becomes the highest id read, not one above it.
        QCOMPARE(next, 103);
    }

    void levelDrivenRebuild_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("problems");
        // Going from level 3 to level 1 closes two levels at once, so d becomes a sibling of a.
        // Level 0 for e starts a second top-level node.
        QTest::newRow("siblings and climbing back")
            << foldersFile({folderRecord(0, "r", 0), folderRecord(1, "a", 1),
                            folderRecord(2, "b", 2), folderRecord(3, "c", 3),
                            folderRecord(4, "d", 1), folderRecord(5, "e", 0)})
            << "r(0) a(1) b(2) c(3) d(1) e(0)" << 0;
        // A record may go at most one level deeper than the one before. Level 3 after level 1
        // breaks that, and the data of "deep" lands in the node of a: four records give three
        // nodes.
        QTest::newRow("jump overwrites the previous node")
            << foldersFile({folderRecord(0, "r", 0), folderRecord(1, "a", 1),
                            folderRecord(2, "deep", 3), folderRecord(3, "b", 1)})
            << "r(0) deep(1) b(1)" << 1;
        // Nothing precedes the first record, so level 2 is already a jump. It is placed at 0, and
        // a can then hang below it.
        QTest::newRow("first record deeper than the top")
            << foldersFile({folderRecord(0, "r", 2), folderRecord(1, "a", 1)}) << "r(0) a(1)" << 1;
        // Level -3 counts as 0. b then belongs to neg, the latest top-level node, and not to r.
        QTest::newRow("negative level goes to the top")
            << foldersFile({folderRecord(0, "r", 0), folderRecord(1, "a", 1),
                            folderRecord(2, "neg", -3), folderRecord(3, "b", 1)})
            << "r(0) a(1) neg(0) b(1)" << 1;
        QTest::newRow("collapsed node keeps its children")
            << foldersFile({folderRecord(0, "r", 0), folderRecord(1, "a", 1, false),
                            folderRecord(2, "a1", 2)})
            << "r(0) a(1)- a1(2)" << 0;
    }
    void levelDrivenRebuild()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, expected);
        QFETCH(int, problems);
        FolderTree tree;
        std::int32_t next = 0;
        const FileReport r = ParseFolders(file, tree, next);
        // Wrong levels do not make a file unreadable; they only add to the problems.
        QCOMPARE(r.state, FileReport::State::Read);
        QCOMPARE(shape(tree), expected);
        QCOMPARE(r.problems.size(), problems);
    }

    void nextFolderIdFollowsTheHighestId_data()
    {
        QTest::addColumn<int>("highest");
        QTest::addColumn<int>("expected");
        // The result is the larger of 100 and the highest id. In the negative row the highest is
        // 5, from "y", so 100 is the answer there too.
        QTest::newRow("above 100") << 250 << 250;
        QTest::newRow("below 100") << 42 << 100;
        QTest::newRow("negative") << -7 << 100;
    }
    void nextFolderIdFollowsTheHighestId()
    {
        QFETCH(int, highest);
        QFETCH(int, expected);
        FolderTree tree;
        // A start value that no row expects, so a counter left untouched would show.
        std::int32_t next = 12345;
        ParseFolders(foldersFile({folderRecord(0, "r", 0), folderRecord(highest, "x", 1),
                                  folderRecord(5, "y", 1)}),
                     tree, next);
        QCOMPARE(next, expected);
    }

    void unreadableFilesLeaveTheTreeAlone_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("empty") << QByteArray();
        // Long enough for a signature and one record, but the signature belongs to another kind of
        // file.
        QTest::newRow("foreign") << QByteArray("Ovix - Pithbook v2.0 - Quotes     ") +
                                        QByteArray(132, '\0');
    }
    void unreadableFilesLeaveTheTreeAlone()
    {
        QFETCH(QByteArray, file);
        FolderTree tree;
        // Old content and a counter of 300 show that the signature is checked before anything is
        // cleared.
        tree.insert(nullptr, folderRecord(0, "old", 0));
        std::int32_t next = 300;
        QCOMPARE(ParseFolders(file, tree, next).state, FileReport::State::Unreadable);
        QCOMPARE(shape(tree), QStringLiteral("old(0)"));
        QCOMPARE(next, 300);
    }

    void cutLastRecord()
    {
        QByteArray file = foldersFile(
            {folderRecord(0, "r", 0), folderRecord(101, "a", 1), folderRecord(102, "b", 1)});
        FolderTree tree;
        std::int32_t next = 0;
        // The last record keeps 112 of its 132 bytes here and 52 after the second cut.
        file.chop(20); // "b" keeps its name and level
        QVERIFY(ParseFolders(file, tree, next).isDamaged());
        QCOMPARE(shape(tree), QStringLiteral("r(0) a(1) b(1)"));
        file.chop(60); // "b" loses its level: left out
        // The tree still holds three nodes from the first read, so finding two also shows that
        // reading replaces the old content.
        QVERIFY(ParseFolders(file, tree, next).isDamaged());
        QCOMPARE(shape(tree), QStringLiteral("r(0) a(1)"));
    }

    void nodeTransferRecord()
    {
        FolderTree tree;
        FolderNode* root = tree.insert(nullptr, folderRecord(0, "r", 0));
        FolderRecord d = folderRecord(117, "Poems", 0);
        d.FlagMarker = 3;
        d.IconIndex = 12;
        d.TextColor = 0x00FF00;
        FolderNode* poems = tree.insert(root, d);
        poems->setExpanded(false);

        const QByteArray record = SaveFolderNode(*poems);
        // 23 bytes of signature plus one 132-byte record.
        QCOMPARE(record.size(), 155);
        QCOMPARE(record.left(23), QByteArray("Ovix - Branchly v1.2 - "));

        FolderRecord back;
        QVERIFY(LoadFolderNode(record, back));
        QCOMPARE(back.FolderId, 117);
        QCOMPARE(back.Name.bytes(), QByteArray("Poems"));
        // Inserted with level 0; the saved level is the node's depth.
        QCOMPARE(back.Level, 1);
        QCOMPARE(back.Expanded, std::uint8_t(0));
        QCOMPARE(back.IconIndex, 12);

        // Trailing data after the record is skipped.
        QVERIFY(LoadFolderNode(record + int32Bytes(3) + "abc", back));
        QCOMPARE(back.FolderId, 117);

        // Foreign or short records give an all-zero payload.
        QByteArray foreign = record;
        foreign.replace(0, 4, "Xvix");
        QVERIFY(!LoadFolderNode(foreign, back));
        // back still held "Poems" from the load above, so these zeros prove that a failed load
        // clears its output.
        QCOMPARE(back.FolderId, 0);
        QVERIFY(back.Name.isEmpty());
        QCOMPARE(back.Expanded, std::uint8_t(0));
        // One byte short of 155 is refused, whereas a folder file may still yield a cut last
        // record.
        QVERIFY(!LoadFolderNode(record.left(154), back));
    }
};

QTEST_GUILESS_MAIN(TestFoldersFile)
#include "tst_foldersfile.moc"
