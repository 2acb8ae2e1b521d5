#include "FileBytes.h"
#include "storage/Win1252.h"

#include <QTest>

#include <functional>
#include <random>
#include <set>

using AuthorChange = std::function<void(AuthorList&)>;
Q_DECLARE_METATYPE(AuthorChange)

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

// The answers by walking everything, as the lookups are defined.
int scanAuthorByName(const AuthorList& list, QByteArrayView surname, QByteArrayView firstName)
{
    for (int i = 0; i < list.size(); ++i)
        if (list[i].isLive() && Win1252::equalsAZ(list[i].Surname.view(), surname)
            && Win1252::equalsAZ(list[i].FirstName.view(), firstName))
            return i;
    return -1;
}

int scanAuthorById(const AuthorList& list, std::int32_t id)
{
    for (int i = 0; i < list.size(); ++i)
        if (list[i].isLive() && list[i].AuthorId == id)
            return i;
    return -1;
}

std::int32_t scanNewAuthorId(const AuthorList& list)
{
    std::set<std::int32_t> ids;
    std::int32_t maxId = 0;
    for (const auto& a : list.items()) {
        ids.insert(a.AuthorId);
        maxId = std::max(maxId, a.AuthorId);
    }
    const std::int64_t fromCount = std::int64_t(list.size()) + 100;
    if (!ids.count(std::int32_t(fromCount)))
        return std::int32_t(fromCount);
    const std::int64_t pastMax = std::max<std::int64_t>(fromCount, std::int64_t(maxId) + 1);
    if (pastMax <= std::numeric_limits<std::int32_t>::max())
        return std::int32_t(pastMax);
    std::int32_t id = 100;
    while (ids.count(id))
        ++id;
    return id;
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

    // Each change is made after a first lookup, so the index it meets is
    // already built and has to follow the change.
    void authorLookupsAfterEdits_data()
    {
        QTest::addColumn<AuthorChange>("change");
        QTest::addColumn<QByteArray>("surname");
        QTest::addColumn<QByteArray>("firstName");
        QTest::addColumn<int>("byName");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("byId");

        // 0 Smith John (100), 1 smith JOHN (101), 2 Austen Jane (102), 3 Smith John (103, deleted)
        QTest::newRow("count raised") << AuthorChange([](AuthorList& l) { l.edit(0).QuoteCount += 3; })
                                      << QByteArray("SMITH") << QByteArray("john") << 0 << 100 << 0;
        QTest::newRow("rename exposes the later duplicate")
            << AuthorChange([](AuthorList& l) { l.edit(0).Surname.assign("Jones"); })
            << QByteArray("Smith") << QByteArray("John") << 1 << 100 << 0;
        QTest::newRow("renamed one found by its new name")
            << AuthorChange([](AuthorList& l) { l.edit(0).FirstName.assign("Paul"); })
            << QByteArray("smith") << QByteArray("paul") << 0 << 101 << 1;
        QTest::newRow("case-only rename keeps the first place")
            << AuthorChange([](AuthorList& l) { l.edit(0).Surname.assign("SMITH"); })
            << QByteArray("Smith") << QByteArray("John") << 0 << 100 << 0;
        QTest::newRow("renamed away and back comes first again")
            << AuthorChange([](AuthorList& l) {
                   l.edit(0).Surname.assign("Jones");
                   QCOMPARE(l.FindAuthorByName("Smith", "John"), 1);
                   l.edit(2).Surname.assign("Smith");
                   l.edit(2).FirstName.assign("John");
                   QCOMPARE(l.FindAuthorByName("Smith", "John"), 1);
                   l.edit(0).Surname.assign("Smith");
               })
            << QByteArray("Smith") << QByteArray("John") << 0 << 102 << 2;
        QTest::newRow("deleted") << AuthorChange([](AuthorList& l) { l.edit(0).Deleted = 1; })
                                 << QByteArray("Smith") << QByteArray("John") << 1 << 100 << -1;
        QTest::newRow("deleted and restored")
            << AuthorChange([](AuthorList& l) {
                   l.edit(0).Deleted = 1;
                   QCOMPARE(l.FindAuthorByName("Smith", "John"), 1);
                   QCOMPARE(l.FindAuthorById(100), -1);
                   l.edit(0).Deleted = 0;
               })
            << QByteArray("Smith") << QByteArray("John") << 0 << 100 << 0;
        QTest::newRow("tombstone restored behind the live ones")
            << AuthorChange([](AuthorList& l) {
                   l.edit(3).Deleted = 0;
                   QCOMPARE(l.FindAuthorByName("Smith", "John"), 0);
                   l.edit(0).Deleted = 1;
                   l.edit(1).Deleted = 1;
               })
            << QByteArray("Smith") << QByteArray("John") << 3 << 103 << 3;
        QTest::newRow("tombstone renamed stays unfound")
            << AuthorChange([](AuthorList& l) {
                   l.edit(3).Surname.assign("Hidden");
                   l.edit(3).AuthorId = 500;
               })
            << QByteArray("Hidden") << QByteArray("John") << -1 << 500 << -1;
        QTest::newRow("later id moved onto an earlier one")
            << AuthorChange([](AuthorList& l) { l.edit(2).AuthorId = 100; })
            << QByteArray("Austen") << QByteArray("Jane") << 2 << 100 << 0;
        QTest::newRow("earlier id moved away leaves the later one")
            << AuthorChange([](AuthorList& l) {
                   l.edit(2).AuthorId = 100;
                   QCOMPARE(l.FindAuthorById(100), 0);
                   l.edit(0).AuthorId = 200;
                   QCOMPARE(l.FindAuthorById(200), 0);
               })
            << QByteArray("Austen") << QByteArray("Jane") << 2 << 100 << 2;
        QTest::newRow("edit not yet looked at, then an append with its new name")
            << AuthorChange([](AuthorList& l) {
                   l.edit(2).Surname.assign("Zola");
                   l.edit(2).AuthorId = 104;
                   QCOMPARE(l.append(authorWith(104, "zola", "JANE")), 4);
               })
            << QByteArray("ZOLA") << QByteArray("Jane") << 2 << 104 << 2;
        QTest::newRow("changed and changed back before a lookup")
            << AuthorChange([](AuthorList& l) {
                   l.edit(0).Surname.assign("Other");
                   l.edit(0).AuthorId = 999;
                   l.edit(0).Surname.assign("Smith");
                   l.edit(0).AuthorId = 100;
               })
            << QByteArray("Smith") << QByteArray("John") << 0 << 100 << 0;
    }
    void authorLookupsAfterEdits()
    {
        QFETCH(AuthorChange, change);
        QFETCH(QByteArray, surname);
        QFETCH(QByteArray, firstName);
        QFETCH(int, byName);
        QFETCH(int, id);
        QFETCH(int, byId);
        AuthorList list;
        list.append(authorWith(100, "Smith", "John"));
        list.append(authorWith(101, "smith", "JOHN"));
        list.append(authorWith(102, "Austen", "Jane"));
        list.append(authorWith(103, "Smith", "John"));
        list.edit(3).Deleted = 1;
        QCOMPARE(list.FindAuthorByName("Smith", "John"), 0);
        change(list);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(list.FindAuthorByName(surname, firstName), byName);
        QCOMPARE(list.FindAuthorById(id), byId);
    }

    void newAuthorIdFollowsIdEdits()
    {
        AuthorList list;
        list.append(authorWith(100, "A"));
        list.append(authorWith(103, "B"));
        list.append(authorWith(5000, "C"));
        QCOMPARE(list.NewAuthorId(), 5001); // 103 taken: past the highest
        list.edit(2).AuthorId = 104;
        QCOMPARE(list.NewAuthorId(), 105); // the highest is gone
        list.edit(1).AuthorId = 101;
        QCOMPARE(list.NewAuthorId(), 103); // count + 100 free again
        list.edit(0).AuthorId = 103;
        list.edit(0).Deleted = 1;
        QCOMPARE(list.NewAuthorId(), 105); // a tombstone's id stays reserved
    }

    // A long run of random appends and edits on a list with many equal names
    // and ids, every lookup checked against a walk over the whole list.
    void authorLookupsMatchAFullScan()
    {
        std::mt19937 rng(4711);
        const auto pick = [&rng](int n) { return int(rng() % std::uint32_t(n)); };
        const QByteArray surnames[] = {"Smith", "SMITH", "smith", "Austen", "AUSTEN", "\xC9mile", "\xE9mile", ""};
        const QByteArray firstNames[] = {"John", "john", "Jane", "", "J"};
        const std::int32_t ids[] = {0, -1, 100, 101, 102, 103, 150, 200, 5000, std::numeric_limits<std::int32_t>::max()};
        const auto anySurname = [&] { return surnames[pick(std::size(surnames))]; };
        const auto anyFirstName = [&] { return firstNames[pick(std::size(firstNames))]; };
        const auto anyId = [&] { return ids[pick(std::size(ids))]; };

        AuthorList list;
        for (int step = 0; step < 6000; ++step) {
            const int op = pick(100);
            if (op < 3 && step % 1500 > 1400) {
                list.clear();
            } else if (op < 25 || list.isEmpty()) {
                TAuthorNodeData a = authorWith(pick(2) ? anyId() : list.NewAuthorId(), "", "");
                a.Surname.assign(anySurname());
                a.FirstName.assign(anyFirstName());
                a.Deleted = pick(6) == 0;
                list.append(a);
            } else {
                const int i = pick(list.size());
                if (op < 45)
                    list.edit(i).Surname.assign(anySurname());
                else if (op < 55)
                    list.edit(i).FirstName.assign(anyFirstName());
                else if (op < 70)
                    list.edit(i).AuthorId = anyId();
                else if (op < 85)
                    list.edit(i).Deleted = list[i].Deleted ? 0 : 1;
                else
                    list.edit(i).QuoteCount += 1;
            }
            // Several changes often wait for one lookup.
            if (pick(3) == 0) {
                const QByteArray s = anySurname();
                const QByteArray f = anyFirstName();
                const std::int32_t id = anyId();
                const QByteArray at = "step " + QByteArray::number(step);
                QVERIFY2(list.FindAuthorByName(s, f) == scanAuthorByName(list, s, f), at + " by name " + s + "," + f);
                QVERIFY2(list.FindAuthorById(id) == scanAuthorById(list, id), at + " by id " + QByteArray::number(id));
                QVERIFY2(list.NewAuthorId() == scanNewAuthorId(list), at + " new id");
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestLookups)
#include "tst_lookups.moc"
