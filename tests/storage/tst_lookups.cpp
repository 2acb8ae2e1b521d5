#include "FileBytes.h"

#include <QTest>

namespace {
// root(0) -> Poetry(101) -> Odes(102); root -> Prose(103) -> Poetry(104); root -> Été(105)
void buildSample(Database& db)
{
    db.folders.clear();
    FolderNode* root = db.folders.insert(nullptr, folderRecord(0, "Pithbook", 0));
    FolderNode* poetry = db.folders.insert(root, folderRecord(101, "Poetry", 0));
    db.folders.insert(poetry, folderRecord(102, "Odes", 0));
    FolderNode* prose = db.folders.insert(root, folderRecord(103, "Prose", 0));
    db.folders.insert(prose, folderRecord(104, "Poetry", 0));
    db.folders.insert(root, folderRecord(105, "\xC9t\xE9", 0));
    db.NextFolderId = 105;
}
} // namespace

class TestLookups : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void folderIdByName_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("id");
        QTest::newRow("exact") << QByteArray("Odes") << 102;
        QTest::newRow("other case") << QByteArray("odes") << 102;
        QTest::newRow("first in pre-order wins") << QByteArray("POETRY") << 101;
        QTest::newRow("accent case differs") << QByteArray("\xE9t\xE9") << -1;
        QTest::newRow("accent case equal") << QByteArray("\xC9T\xE9") << 105;
        QTest::newRow("empty") << QByteArray() << -1;
        QTest::newRow("unknown") << QByteArray("Drama") << -1;
        QTest::newRow("root by its stored name") << QByteArray("pithbook") << 0;
    }
    void folderIdByName()
    {
        QFETCH(QByteArray, name);
        QFETCH(int, id);
        Database db;
        buildSample(db);
        QCOMPARE(db.FindFolderIdByName(name), id);
    }

    void folderNodeAndName()
    {
        Database db;
        buildSample(db);
        QCOMPARE(db.FindFolderName(104), QByteArray("Poetry"));
        QCOMPARE(db.FindFolderNode(104)->parent()->data().FolderId, 103);
        QCOMPARE(db.FindFolderName(999), QByteArray());
        QVERIFY(!db.FindFolderNode(-1));
        QCOMPARE(db.FindFolderNode(0), db.folders.firstNode());
    }

    void lookupsFollowChanges()
    {
        Database db;
        buildSample(db);
        QCOMPARE(db.FindFolderIdByName("Poetry"), 101);
        // Renaming the first Poetry exposes the second one.
        db.folders.edit(db.FindFolderNode(101)).Name.assign("Verse");
        QCOMPARE(db.FindFolderIdByName("poetry"), 104);
        QCOMPARE(db.FindFolderIdByName("verse"), 101);
        // Moving Prose (with the other Poetry) in front of Verse.
        FolderNode* root = db.folders.firstNode();
        auto prose = db.folders.take(db.FindFolderNode(103));
        db.folders.insert(root, std::move(prose), 0);
        db.folders.edit(db.FindFolderNode(101)).Name.assign("Poetry");
        QCOMPARE(db.FindFolderIdByName("Poetry"), 104);
        // Deleting it.
        db.folders.remove(db.FindFolderNode(103));
        QCOMPARE(db.FindFolderIdByName("Poetry"), 101);
        QVERIFY(!db.FindFolderNode(104));
    }

    void addFolderNodeTakesTheNextId()
    {
        Database db;
        db.buildDefaultTree();
        const std::int32_t id = db.AddFolderNode(db.folders.firstNode(), QByteArray(90, 'n'));
        QCOMPARE(id, 103);
        QCOMPARE(db.NextFolderId, 103);
        FolderNode* node = db.FindFolderNode(103);
        QVERIFY(node);
        QCOMPARE(node->data().Name.size(), 80);
        QCOMPARE(node->row(), 1);
        QVERIFY(node->isExpanded());
        QCOMPARE(db.AddFolderNode(nullptr, "top"), 104);
        QCOMPARE(db.folders.topLevelCount(), 2);
    }

    void authorByName()
    {
        Database db;
        db.authors.append(authorWith(100, "Smith", "John"));
        db.authors.append(authorWith(101, "Smith", ""));
        db.authors.append(authorWith(102, "smith", "JOHN"));
        QCOMPARE(db.FindAuthorByName("SMITH", "john"), 0);
        QCOMPARE(db.FindAuthorByName("Smith", ""), 1);
        QCOMPARE(db.FindAuthorByName("Smith", "Jo"), -1);
        db.authors.edit(0).Deleted = 1;
        QCOMPARE(db.FindAuthorByName("Smith", "John"), 2);
        QCOMPARE(db.FindAuthorById(100), -1);
        // Appending keeps the index current without taking earlier matches.
        QCOMPARE(db.authors.append(authorWith(103, "Smith", "John")), 3);
        QCOMPARE(db.FindAuthorByName("Smith", "John"), 2);
        QCOMPARE(db.authors.append(authorWith(104, "Zola", "\xC9mile")), 4);
        QCOMPARE(db.FindAuthorByName("ZOLA", "\xC9MILE"), 4);
        QCOMPARE(db.FindAuthorByName("ZOLA", "\xE9MILE"), -1);
        QCOMPARE(db.FindAuthorById(104), 4);
    }

    void newAuthorIdsStayUnique()
    {
        AuthorList list;
        QCOMPARE(list.NewAuthorId(), 100);
        list.append(authorWith(100, "A"));
        list.append(authorWith(101, "B"));
        QCOMPARE(list.NewAuthorId(), 102);

        // After a save and reload dropped a deleted author, count + 100 is taken.
        AuthorList reloaded;
        reloaded.append(authorWith(101, "B"));
        reloaded.append(authorWith(102, "C"));
        QCOMPARE(reloaded.NewAuthorId(), 103);
        reloaded.append(authorWith(reloaded.NewAuthorId(), "D"));
        QCOMPARE(reloaded.NewAuthorId(), 104);

        // Tombstones still count and keep their ids reserved.
        reloaded.edit(0).Deleted = 1;
        QCOMPARE(reloaded.NewAuthorId(), 104);

        // Ids at the top of the range: a free one from 100 up.
        AuthorList top;
        top.append(authorWith(std::numeric_limits<std::int32_t>::max(), "Max"));
        top.append(authorWith(102, "X"));
        QCOMPARE(top.NewAuthorId(), 100);
    }
};

QTEST_GUILESS_MAIN(TestLookups)
#include "tst_lookups.moc"
