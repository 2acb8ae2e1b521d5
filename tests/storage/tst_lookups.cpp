/*
 * Checks that the indexed lookups of authors, folders and quotations answer as a plain walk would,
 * where the first match in list order, or in pre-order for folders, wins. The table tests ask once
 * so that the index exists, apply a change through edit(), insert(), take() and the like, and ask
 * again. Long random runs do the same on collections full of equal names and ids and compare each
 * answer with the scan helpers. The rules by which new author and folder ids are chosen are
 * checked as well.
 */
#include "FileBytes.h"
#include "storage/Win1252.h"

#include <QTest>

#include <functional>
#include <random>
#include <set>

using AuthorChange = std::function<void(AuthorList&)>;
using FolderChange = std::function<void(Database&)>;
// Qt Test keeps table cells as meta types, so the function types must be declared before a row can
// carry a change to run.
Q_DECLARE_METATYPE(AuthorChange)
Q_DECLARE_METATYPE(FolderChange)

namespace
{
// root(0) -> Poetry(101) -> Odes(102); root -> Prose(103) -> Poetry(104); root -> Été(105)
void buildSample(Database& db)
{
    db.folders.clear();
    FolderNode* root = db.folders.insert(nullptr, folderRecord(0, "Pithbook", 0));
    FolderNode* poetry = db.folders.insert(root, folderRecord(101, "Poetry", 0));
    db.folders.insert(poetry, folderRecord(102, "Odes", 0));
    FolderNode* prose = db.folders.insert(root, folderRecord(103, "Prose", 0));
    db.folders.insert(prose, folderRecord(104, "Poetry", 0));
    // C9 and E9 are É and é in Windows-1252. The name comparison folds only A to Z, so these two
    // letters stay different.
    db.folders.insert(root, folderRecord(105, "\xC9t\xE9", 0));
    // The highest id in use. AddFolderNode raises the counter first, so the next folder gets 106.
    db.NextFolderId = 105;
}

// "Pithbook/Prose/Poetry", to tell nodes apart whose names or ids are equal.
QByteArray pathOf(const FolderNode* n)
{
    // An empty path stands for "no such folder", which lets the tables compare a failed lookup
    // like any other answer.
    if (!n)
        return QByteArray();
    QByteArray path = n->data().Name.bytes();
    // Climbs to the top and puts each parent in front. A folder with an empty name leaves an empty
    // last part, as in "Pithbook/Poetry/".
    for (const FolderNode* p = n->parent(); p; p = p->parent())
        path = p->data().Name.bytes() + '/' + path;
    return path;
}

FolderNode* nodeAt(Database& db, const char* path)
{
    // Answers with the first node in pre-order that has this path, or null. The changes below hand
    // the result straight to edit() or take(), so the path must exist at that very moment, after
    // any rename made before.
    for (FolderNode* n : db.folders.preOrder())
        if (pathOf(n) == path)
            return n;
    return nullptr;
}

// The answers by walking everything, as the lookups are defined.
int scanAuthorByName(const AuthorList& list, QByteArrayView surname, QByteArrayView firstName)
{
    // Deleted authors do not count, and the lowest index wins among equals. Both names have to
    // match in full, with only A to Z folded.
    for (int i = 0; i < list.size(); ++i)
        if (list[i].isLive() && Win1252::equalsAZ(list[i].Surname.view(), surname) &&
            Win1252::equalsAZ(list[i].FirstName.view(), firstName))
            return i;
    return -1;
}

int scanAuthorById(const AuthorList& list, std::int32_t id)
{
    // Ids may repeat in these tests; the first live author with the id is the answer.
    for (int i = 0; i < list.size(); ++i)
        if (list[i].isLive() && list[i].AuthorId == id)
            return i;
    return -1;
}

std::int32_t scanNewAuthorId(const AuthorList& list)
{
    std::set<std::int32_t> ids;
    std::int32_t maxId = 0;
    // Runs over deleted authors too, so their ids stay reserved. maxId starts at 0, and negative
    // ids do not lower it.
    for (const auto& a : list.items()) {
        ids.insert(a.AuthorId);
        maxId = std::max(maxId, a.AuthorId);
    }
    // The first choice is count + 100: an empty list gives 100, and three authors give 103 if no
    // one has it yet.
    const std::int64_t fromCount = std::int64_t(list.size()) + 100;
    if (!ids.count(std::int32_t(fromCount)))
        return std::int32_t(fromCount);
    // When that is taken, one past the highest id is used: ids 100, 103 and 5000 give 5001. The
    // sum is done in 64 bits because the highest id may be the largest 32-bit value, where adding
    // 1 would overflow.
    const std::int64_t pastMax = std::max<std::int64_t>(fromCount, std::int64_t(maxId) + 1);
    if (pastMax <= std::numeric_limits<std::int32_t>::max())
        return std::int32_t(pastMax);
    // No room is left above, so the lowest free id from 100 up is taken. The set is finite, so the
    // search ends.
    std::int32_t id = 100;
    while (ids.count(id))
        ++id;
    return id;
}

FolderNode* scanFolderById(const FolderTree& tree, std::int32_t id)
{
    for (FolderNode* n : tree.preOrder())
        if (n->data().FolderId == id)
            return n;
    return nullptr;
}

FolderNode* scanFolderByName(const FolderTree& tree, QByteArrayView name)
{
    // An empty name finds nothing, even when the tree holds a folder without a name.
    if (name.isEmpty())
        return nullptr;
    for (FolderNode* n : tree.preOrder())
        if (Win1252::equalsAZ(n->data().Name.view(), name))
            return n;
    return nullptr;
}
} // namespace

// The table tests spell out each expected answer; the three random runs take theirs from a scan.
// Their seeds are fixed, and std::mt19937 yields the same numbers everywhere, so a failing step
// can be repeated exactly.
class TestLookups : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void folderIdByName_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("id");
        QTest::newRow("exact") << QByteArray("Odes") << 102;
        QTest::newRow("other case") << QByteArray("odes") << 102;
        QTest::newRow("first in pre-order wins") << QByteArray("POETRY") << 101;
        // É and é differ outside A to Z, so this does not find the stored name; in the next row
        // only the t changes case, and that is folded.
        QTest::newRow("accent case differs") << QByteArray("\xE9t\xE9") << -1;
        QTest::newRow("accent case equal") << QByteArray("\xC9T\xE9") << 105;
        QTest::newRow("empty") << QByteArray() << -1;
        QTest::newRow("unknown") << QByteArray("Drama") << -1;
        // 0 is a proper answer, so callers have to compare with -1 and not test for zero.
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
        // An unknown id gives an empty name, the same as a folder that has none.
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
        // The index held 101 for this name. Once that folder is renamed, the answer has to pass to
        // the next one in pre-order.
        QCOMPARE(db.FindFolderIdByName("poetry"), 104);
        QCOMPARE(db.FindFolderIdByName("verse"), 101);
        // Moving Prose (with the other Poetry) in front of Verse.
        FolderNode* root = db.folders.firstNode();
        // take() hands the whole subtree over to the caller, so 103 and its child 104 are out of
        // the tree until the insert.
        auto prose = db.folders.take(db.FindFolderNode(103));
        db.folders.insert(root, std::move(prose), 0);
        db.folders.edit(db.FindFolderNode(101)).Name.assign("Poetry");
        // Both folders are called Poetry again, but 104 now comes first in pre-order because its
        // parent moved to the front. Position decides, not age or id.
        QCOMPARE(db.FindFolderIdByName("Poetry"), 104);
        // Deleting it.
        db.folders.remove(db.FindFolderNode(103));
        QCOMPARE(db.FindFolderIdByName("Poetry"), 101);
        // Removing Prose removed its child as well.
        QVERIFY(!db.FindFolderNode(104));
    }

    void addFolderNodeTakesTheNextId()
    {
        Database db;
        db.buildDefaultTree();
        const std::int32_t id = db.AddFolderNode(db.folders.firstNode(), QByteArray(90, 'n'));
        // The default tree leaves the counter at 102; it is raised first and then used, which
        // gives 103 and leaves the counter at the id last given out.
        QCOMPARE(id, 103);
        QCOMPARE(db.NextFolderId, 103);
        FolderNode* node = db.FindFolderNode(103);
        QVERIFY(node);
        // The 90 characters are cut to the 80 a folder name can hold.
        QCOMPARE(node->data().Name.size(), 80);
        // New folders go behind their siblings: row 0 is the folder from the default tree.
        QCOMPARE(node->row(), 1);
        QVERIFY(node->isExpanded());
        // A null parent makes a second top-level node.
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
        // An empty first name is a value of its own. It finds the Smith without one, not just any
        // Smith.
        QCOMPARE(db.FindAuthorByName("Smith", ""), 1);
        QCOMPARE(db.FindAuthorByName("Smith", "Jo"), -1);
        // A deleted author keeps its place in the list, so the other indexes do not shift, but
        // neither lookup may return it.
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
        // An empty list gives 0 + 100.
        QCOMPARE(list.NewAuthorId(), 100);
        list.append(authorWith(100, "A"));
        list.append(authorWith(101, "B"));
        QCOMPARE(list.NewAuthorId(), 102);

        // After a save and reload dropped a deleted author, count + 100 is taken.
        AuthorList reloaded;
        reloaded.append(authorWith(101, "B"));
        reloaded.append(authorWith(102, "C"));
        // Two authors make 102 the first choice. C has it, so one past the highest id follows,
        // 103.
        QCOMPARE(reloaded.NewAuthorId(), 103);
        reloaded.append(authorWith(reloaded.NewAuthorId(), "D"));
        QCOMPARE(reloaded.NewAuthorId(), 104);

        // Tombstones still count and keep their ids reserved.
        reloaded.edit(0).Deleted = 1;
        // The deleted author still counts as one of three: 3 + 100 is taken by D, so the answer
        // remains 104. Had it stopped counting, 102 would have been tried first.
        QCOMPARE(reloaded.NewAuthorId(), 104);

        // Ids at the top of the range: a free one from 100 up.
        AuthorList top;
        top.append(authorWith(std::numeric_limits<std::int32_t>::max(), "Max"));
        top.append(authorWith(102, "X"));
        // 102 is taken, and one past the highest id would overflow, so the search starts at 100.
        QCOMPARE(top.NewAuthorId(), 100);
    }

    // A quotation keeps the id of an author deleted and then dropped by a
    // save: no new author may take it, nor an id a quotation takes later.
    void newAuthorIdSkipsIdsQuotationsName()
    {
        Database db;
        db.authors.append(authorWith(100, "A"));
        QuoteRecord q;
        q.AuthorId = 101; // orphan: count + 100
        db.quotes.push_back(q);
        // One author makes 101 the first choice, but a quotation names it. The highest id among
        // authors and quotations is 101, so 102 is next.
        QCOMPARE(db.NewAuthorId(), 102);
        db.authors.append(authorWith(db.NewAuthorId(), "B"));
        q.AuthorId = 103; // appended after the first question
        db.quotes.push_back(q);
        // Two authors make 102 the first choice, which B has. The second quotation raises the
        // highest id to 103, hence 104.
        QCOMPARE(db.NewAuthorId(), 104);
        db.quotes.edit(0).AuthorId = 900; // changed in place and told
        db.QuoteChanged(0, q);
        db.authors.append(authorWith(104, "C"));
        // Three authors make 103 the first choice, which the second quotation names. The highest
        // id is now the 900 of the first one.
        QCOMPARE(db.NewAuthorId(), 901);
        db.QuotesReplaced();
        db.quotes.clear();
        QCOMPARE(db.NewAuthorId(), 103); // nothing names 103 any more
    }

    // Each change is made after a first lookup, so the index it meets is
    // already built and has to follow the change.
    void authorLookupsAfterEdits_data()
    {
        // Every row ends with two independent questions: the list index found for a name (byName)
        // and the one found for an id (byId). They may concern different authors, and -1 means not
        // found.
        QTest::addColumn<AuthorChange>("change");
        QTest::addColumn<QByteArray>("surname");
        QTest::addColumn<QByteArray>("firstName");
        QTest::addColumn<int>("byName");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("byId");

        // 0 Smith John (100), 1 smith JOHN (101), 2 Austen Jane (102), 3 Smith John (103, deleted)
        QTest::newRow("count raised")
            << AuthorChange([](AuthorList& l) { l.edit(0).QuoteCount += 3; }) << QByteArray("SMITH")
            << QByteArray("john") << 0 << 100 << 0;
        // The answer must move on to index 1. Index 3 has the same name but is deleted.
        QTest::newRow("rename exposes the later duplicate")
            << AuthorChange([](AuthorList& l) { l.edit(0).Surname.assign("Jones"); })
            << QByteArray("Smith") << QByteArray("John") << 1 << 100 << 0;
        QTest::newRow("renamed one found by its new name")
            << AuthorChange([](AuthorList& l) { l.edit(0).FirstName.assign("Paul"); })
            << QByteArray("smith") << QByteArray("paul") << 0 << 101 << 1;
        // The new spelling equals the old one under the A to Z rule, so index 0 must stay ahead of
        // index 1.
        QTest::newRow("case-only rename keeps the first place")
            << AuthorChange([](AuthorList& l) { l.edit(0).Surname.assign("SMITH"); })
            << QByteArray("Smith") << QByteArray("John") << 0 << 100 << 0;
        // Index 2 takes the name while 0 is away. When 0 gets it back, it has to come before 1 and
        // 2 again: the place in the list counts, not the order in which authors got the name.
        QTest::newRow("renamed away and back comes first again") << AuthorChange([](AuthorList& l) {
            l.edit(0).Surname.assign("Jones");
            // A lookup between two edits makes the index take in the first before the second is
            // made.
            QCOMPARE(l.FindAuthorByName("Smith", "John"), 1);
            l.edit(2).Surname.assign("Smith");
            l.edit(2).FirstName.assign("John");
            QCOMPARE(l.FindAuthorByName("Smith", "John"), 1);
            l.edit(0).Surname.assign("Smith");
        }) << QByteArray("Smith") << QByteArray("John") << 0 << 102
                                                                 << 2;
        QTest::newRow("deleted") << AuthorChange([](AuthorList& l) { l.edit(0).Deleted = 1; })
                                 << QByteArray("Smith") << QByteArray("John") << 1 << 100 << -1;
        QTest::newRow("deleted and restored") << AuthorChange([](AuthorList& l) {
            l.edit(0).Deleted = 1;
            QCOMPARE(l.FindAuthorByName("Smith", "John"), 1);
            QCOMPARE(l.FindAuthorById(100), -1);
            l.edit(0).Deleted = 0;
        }) << QByteArray("Smith") << QByteArray("John")
                                              << 0 << 100 << 0;
        // Restored, index 3 is still behind 0 and 1. It becomes the answer only when both are
        // deleted.
        QTest::newRow("tombstone restored behind the live ones") << AuthorChange([](AuthorList& l) {
            l.edit(3).Deleted = 0;
            QCOMPARE(l.FindAuthorByName("Smith", "John"), 0);
            l.edit(0).Deleted = 1;
            l.edit(1).Deleted = 1;
        }) << QByteArray("Smith") << QByteArray("John") << 3 << 103
                                                                 << 3;
        // Edits to a deleted author must not bring it back into the index under its new name or
        // id.
        QTest::newRow("tombstone renamed stays unfound") << AuthorChange([](AuthorList& l) {
            l.edit(3).Surname.assign("Hidden");
            l.edit(3).AuthorId = 500;
        }) << QByteArray("Hidden") << QByteArray("John") << -1
                                                         << 500 << -1;
        // Two live authors now share id 100, and the earlier one keeps the answer.
        QTest::newRow("later id moved onto an earlier one")
            << AuthorChange([](AuthorList& l) { l.edit(2).AuthorId = 100; }) << QByteArray("Austen")
            << QByteArray("Jane") << 2 << 100 << 0;
        // As long as index 0 holds id 100, index 2 is hidden behind it. Once 0 moves to 200, the
        // index must still know of 2.
        QTest::newRow("earlier id moved away leaves the later one")
            << AuthorChange([](AuthorList& l) {
                   l.edit(2).AuthorId = 100;
                   QCOMPARE(l.FindAuthorById(100), 0);
                   l.edit(0).AuthorId = 200;
                   QCOMPARE(l.FindAuthorById(200), 0);
               })
            << QByteArray("Austen") << QByteArray("Jane") << 2 << 100 << 2;
        // No lookup happens between the edits and the append. If the new entry at index 4 were
        // indexed before the waiting edits of index 2, it would wrongly come first for both name
        // and id.
        QTest::newRow("edit not yet looked at, then an append with its new name")
            << AuthorChange([](AuthorList& l) {
                   l.edit(2).Surname.assign("Zola");
                   l.edit(2).AuthorId = 104;
                   QCOMPARE(l.append(authorWith(104, "zola", "JANE")), 4);
               })
            << QByteArray("ZOLA") << QByteArray("Jane") << 2 << 104 << 2;
        // The values in between, "Other" and 999, must leave no trace, and index 0 must not lose
        // its place to 1.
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
        // Builds the index before the change runs; without this the row would only test an index
        // made afterwards.
        QCOMPARE(list.FindAuthorByName("Smith", "John"), 0);
        change(list);
        // A failed QCOMPARE inside the change returns from the lambda alone, so the row has to be
        // stopped here.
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
        // 103 is still taken, but the highest id fell from 5000 to 104. A remembered maximum has
        // to be able to go down.
        QCOMPARE(list.NewAuthorId(), 105); // the highest is gone
        list.edit(1).AuthorId = 101;
        QCOMPARE(list.NewAuthorId(), 103); // count + 100 free again
        list.edit(0).AuthorId = 103;
        list.edit(0).Deleted = 1;
        // The ids are now 103, 101 and 104. 103 belongs to a deleted author and is not given out,
        // so one past 104 follows.
        QCOMPARE(list.NewAuthorId(), 105); // a tombstone's id stays reserved
    }

    // A long run of random appends and edits on a list with many equal names
    // and ids, every lookup checked against a walk over the whole list.
    void authorLookupsMatchAFullScan()
    {
        std::mt19937 rng(4711);
        const auto pick = [&rng](int n) { return int(rng() % std::uint32_t(n)); };
        // The three Smiths and the two Austens are equal under the A to Z rule, the two spellings
        // with an accent are not, and an empty name is in the draw too. So few values make
        // duplicates frequent.
        const QByteArray surnames[] = {"Smith",  "SMITH",    "smith",    "Austen",
                                       "AUSTEN", "\xC9mile", "\xE9mile", ""};
        const QByteArray firstNames[] = {"John", "john", "Jane", "", "J"};
        // 102, 103 and 200 collide with count + 100 at some list lengths, and the largest 32-bit
        // value forces the search for a free id from 100 up.
        const std::int32_t ids[] = {0,   -1,  100, 101,  102,
                                    103, 150, 200, 5000, std::numeric_limits<std::int32_t>::max()};
        const auto anySurname = [&] { return surnames[pick(std::size(surnames))]; };
        const auto anyFirstName = [&] { return firstNames[pick(std::size(firstNames))]; };
        const auto anyId = [&] { return ids[pick(std::size(ids))]; };

        AuthorList list;
        for (int step = 0; step < 6000; ++step) {
            const int op = pick(100);
            // Clearing is possible only in the last 99 of every 1500 steps, so the list grows long
            // in between and the index is also rebuilt from nothing.
            if (op < 3 && step % 1500 > 1400) {
                list.clear();
            } else if (op < 25 || list.isEmpty()) {
                // About half of the new authors get an id that may already be in use, the rest a
                // unique one.
                AuthorRecord a = authorWith(pick(2) ? anyId() : list.NewAuthorId(), "", "");
                a.Surname.assign(anySurname());
                a.FirstName.assign(anyFirstName());
                a.Deleted = pick(6) == 0;
                list.append(a);
            } else {
                // Edits are split by op: surname, first name, id and the deleted mark each change
                // what a lookup finds, while the quote count must change nothing.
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
                // Together with the fixed seed, the step number is enough to find the failing
                // state again.
                const QByteArray at = "step " + QByteArray::number(step);
                QVERIFY2(list.FindAuthorByName(s, f) == scanAuthorByName(list, s, f),
                         at + " by name " + s + "," + f);
                QVERIFY2(list.FindAuthorById(id) == scanAuthorById(list, id),
                         at + " by id " + QByteArray::number(id));
                QVERIFY2(list.NewAuthorId() == scanNewAuthorId(list), at + " new id");
            }
        }
    }

    // Each change is made after a first lookup, on the sample tree:
    // Pithbook(0) / Poetry(101) / Odes(102), Prose(103) / Poetry(104), Été(105).
    void folderLookupsAfterChanges_data()
    {
        // Two questions follow each change: which id the name finds (nameId), and where the folder
        // found for an id sits (idPath). The path tells folders apart that share an id or a name;
        // an empty path means not found.
        QTest::addColumn<FolderChange>("change");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("nameId");
        QTest::addColumn<int>("id");
        QTest::addColumn<QByteArray>("idPath");

        // Rows carry paths, not pointers, because each run builds its own tree after the rows are
        // made.
        const auto node = [](Database& db, const char* path) { return nodeAt(db, path); };
        QTest::newRow("count and flag edits") << FolderChange([node](Database& db) {
            db.folders.edit(node(db, "Pithbook/Poetry")).QuoteCount = 7;
            db.folders.edit(node(db, "Pithbook/Poetry")).FlagMarker = 2;
        }) << QByteArray("poetry") << 101 << 101
                                              << QByteArray("Pithbook/Poetry");
        QTest::newRow("rename exposes the later duplicate") << FolderChange([node](Database& db) {
            db.folders.edit(node(db, "Pithbook/Poetry")).Name.assign("Verse");
        }) << QByteArray("POETRY") << 104 << 104 << QByteArray("Pithbook/Prose/Poetry");
        // Odes comes before Prose in pre-order, so after the rename it takes over the name, while
        // id 103 still leads to Prose.
        QTest::newRow("later record renamed like a folder after it in the tree")
            << FolderChange([node](Database& db) {
                   db.folders.edit(node(db, "Pithbook/Poetry/Odes")).Name.assign("prose");
               })
            << QByteArray("Prose") << 102 << 103 << QByteArray("Pithbook/Prose");
        QTest::newRow("renamed to nothing") << FolderChange([node](Database& db) {
            db.folders.edit(node(db, "Pithbook/Poetry/Odes")).Name.assign("");
        }) << QByteArray("Odes") << -1 << 102
                                            << QByteArray("Pithbook/Poetry/");
        // Both folders called Poetry now have id 101, and the first in pre-order keeps it.
        QTest::newRow("id taken by a later folder stays with the first")
            << FolderChange([node](Database& db) {
                   db.folders.edit(node(db, "Pithbook/Prose/Poetry")).FolderId = 101;
               })
            << QByteArray("Odes") << 102 << 101 << QByteArray("Pithbook/Poetry");
        // The lookup in the middle finds the first holder. Once that one moves to 500, the second
        // must come to light.
        QTest::newRow("first one's id moved away") << FolderChange([node](Database& db) {
            db.folders.edit(node(db, "Pithbook/Prose/Poetry")).FolderId = 101;
            QCOMPARE(pathOf(db.FindFolderNode(101)), QByteArray("Pithbook/Poetry"));
            db.folders.edit(node(db, "Pithbook/Poetry")).FolderId = 500;
        }) << QByteArray("poetry") << 500 << 101 << QByteArray("Pithbook/Prose/Poetry");
        QTest::newRow("new folder with a new name and id") << FolderChange([node](Database& db) {
            QCOMPARE(db.AddFolderNode(node(db, "Pithbook/Prose"), "Drama"), 106);
        }) << QByteArray("DRAMA") << 106 << 106 << QByteArray("Pithbook/Prose/Drama");
        // The new folder is the last child of the root and so comes after the older Odes. The name
        // stays with 102, while the new id 106 is found at once.
        QTest::newRow("new folder named like an earlier one")
            << FolderChange([](Database& db) { db.AddFolderNode(db.folders.firstNode(), "odes"); })
            << QByteArray("Odes") << 102 << 106 << QByteArray("Pithbook/odes");
        // Here position beats age: at row 0 the new folder precedes Prose and takes the name.
        QTest::newRow("new folder named like a later one, placed before it")
            << FolderChange([](Database& db) {
                   db.folders.insert(db.folders.firstNode(), folderRecord(300, "PROSE", 1), 0);
               })
            << QByteArray("prose") << 300 << 300 << QByteArray("Pithbook/PROSE");
        // At row 0 of the top level it precedes even the old root, so id 103 passes from Prose to
        // it.
        QTest::newRow("new folder with an id in use, placed first")
            << FolderChange([](Database& db) {
                   db.folders.insert(nullptr, folderRecord(103, "Lyric", 0), 0);
               })
            << QByteArray("Lyric") << 103 << 103 << QByteArray("Lyric");
        QTest::newRow("moved before the first duplicate") << FolderChange([node](Database& db) {
            auto prose = db.folders.take(node(db, "Pithbook/Prose"));
            db.folders.insert(db.folders.firstNode(), std::move(prose), 0);
        }) << QByteArray("poetry") << 104 << 104 << QByteArray("Pithbook/Prose/Poetry");
        // While 101 is out, the name leads to 104. Put below 104, it comes after its new parent,
        // so the answer stays, and Odes moves along with it.
        QTest::newRow("moved inside its duplicate") << FolderChange([node](Database& db) {
            auto poetry = db.folders.take(node(db, "Pithbook/Poetry"));
            QCOMPARE(db.FindFolderIdByName("poetry"), 104);
            db.folders.insert(node(db, "Pithbook/Prose/Poetry"), std::move(poetry));
        }) << QByteArray("poetry") << 104 << 102 << QByteArray("Pithbook/Prose/Poetry/Poetry/Odes");
        QTest::newRow("subtree removed") << FolderChange([node](Database& db) {
            db.folders.remove(node(db, "Pithbook/Poetry"));
        }) << QByteArray("Odes") << -1 << 102
                                         << QByteArray();
        // Neither the edit of Odes nor the new id 104 was looked at before both folders were
        // removed. They must not turn up afterwards; 104 belongs to the folder below Prose alone.
        QTest::newRow("renamed, then removed before a lookup")
            << FolderChange([node](Database& db) {
                   db.folders.edit(node(db, "Pithbook/Poetry/Odes")).Name.assign("Gone");
                   db.folders.edit(node(db, "Pithbook/Poetry")).FolderId = 104;
                   db.folders.remove(node(db, "Pithbook/Poetry"));
               })
            << QByteArray("gone") << -1 << 104 << QByteArray("Pithbook/Prose/Poetry");
        // The second path already uses the new name. Moved to the very front, the renamed folder
        // comes before both others called Poetry.
        QTest::newRow("renamed, then moved before a lookup") << FolderChange([node](Database& db) {
            db.folders.edit(node(db, "Pithbook/Poetry/Odes")).Name.assign("Poetry");
            auto odes = db.folders.take(node(db, "Pithbook/Poetry/Poetry"));
            db.folders.insert(nullptr, std::move(odes), 0);
        }) << QByteArray("poetry") << 102 << 102 << QByteArray("Poetry");
        // A subtree taken out can be edited, but must stay unfound until it is inserted again, and
        // then it is found by its new values.
        QTest::newRow("changed while taken out") << FolderChange([node](Database& db) {
            auto odes = db.folders.take(node(db, "Pithbook/Poetry/Odes"));
            db.folders.edit(odes.get()).Name.assign("Hymns");
            db.folders.edit(odes.get()).FolderId = 301;
            QCOMPARE(db.FindFolderIdByName("hymns"), -1);
            db.folders.insert(node(db, "Pithbook/Prose"), std::move(odes), 0);
        }) << QByteArray("Hymns") << 301 << 301 << QByteArray("Pithbook/Prose/Hymns");
        // Descending order puts Prose before Poetry, so the Poetry below Prose now comes first
        // although no record was changed.
        QTest::newRow("children sorted") << FolderChange([](Database& db) {
            db.folders.sortChildren(
                db.folders.firstNode(), [](const FolderNode& a, const FolderNode& b) {
                    return Win1252::compareAZ(a.data().Name.view(), b.data().Name.view()) > 0;
                });
        }) << QByteArray("Poetry") << 104 << 104
                                         << QByteArray("Pithbook/Prose/Poetry");
        // The sort and the new folder wait for the same lookup. Folder 400 goes to the end, so the
        // name stays with 104.
        QTest::newRow("sorted, then a duplicate added") << FolderChange([](Database& db) {
            FolderNode* root = db.folders.firstNode();
            db.folders.sortChildren(root, [](const FolderNode& a, const FolderNode& b) {
                return Win1252::compareAZ(a.data().Name.view(), b.data().Name.view()) > 0;
            });
            db.folders.insert(root, folderRecord(400, "poetry", 1));
        }) << QByteArray("Poetry") << 104 << 400 << QByteArray("Pithbook/poetry");
        // The default tree replaces everything: no Poetry is left, and 101 now belongs to another
        // folder.
        QTest::newRow("cleared and rebuilt")
            << FolderChange([](Database& db) { db.buildDefaultTree(); }) << QByteArray("Poetry")
            << -1 << 101 << QByteArray("Pithbook/Folder 1");
    }
    void folderLookupsAfterChanges()
    {
        QFETCH(FolderChange, change);
        QFETCH(QByteArray, name);
        QFETCH(int, nameId);
        QFETCH(int, id);
        QFETCH(QByteArray, idPath);
        Database db;
        buildSample(db);
        QCOMPARE(db.FindFolderIdByName("Poetry"), 101);
        change(db);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(db.FindFolderIdByName(name), nameId);
        QCOMPARE(pathOf(db.FindFolderNode(id)), idPath);
    }

    // A long run of random inserts, renames, id changes, moves, removals and
    // sorts on a tree full of equal names and ids, every lookup checked
    // against a walk over the whole tree.
    void folderLookupsMatchAFullScan()
    {
        std::mt19937 rng(1815);
        const auto pick = [&rng](int n) { return int(rng() % std::uint32_t(n)); };
        const QByteArray names[] = {"Poetry", "POETRY",    "poetry",    "Prose",
                                    "Odes",   "\xC9t\xE9", "\xE9t\xE9", ""};
        const auto anyName = [&] { return names[pick(std::size(names))]; };
        // Only the ids from 100 to 119 are drawn, so equal ids are common.
        const auto anyId = [&] { return std::int32_t(100 + pick(20)); };
        const auto byName = [](bool descending) {
            // Equal names give false in both directions, as a sort predicate must; >= or <= would
            // break the ordering rules.
            return [descending](const FolderNode& a, const FolderNode& b) {
                const int c = Win1252::compareAZ(a.data().Name.view(), b.data().Name.view());
                return descending ? c > 0 : c < 0;
            };
        };

        Database db;
        db.buildDefaultTree();
        for (int step = 0; step < 5000; ++step) {
            // A snapshot for one step. The pointers may dangle once the step has removed or
            // rebuilt something, so the list is taken anew each time.
            const std::vector<FolderNode*> nodes = db.folders.preOrder();
            const auto anyNode = [&] { return nodes[std::size_t(pick(int(nodes.size())))]; };
            const int op = pick(100);
            // Rebuilding is possible only in the second half, which gives the tree time to grow.
            if (op < 1 && step > 2500) {
                db.buildDefaultTree();
            } else if (op < 30 || nodes.size() < 5) {
                FolderNode* parent = pick(10) ? anyNode() : nullptr;
                if (pick(3) == 0) {
                    db.AddFolderNode(parent, anyName());
                } else {
                    const int count = parent ? parent->childCount() : db.folders.topLevelCount();
                    // The position runs from -1 to count, which covers the front, the end and the
                    // value before the first child.
                    db.folders.insert(parent, folderRecord(anyId(), anyName().constData(), 0),
                                      pick(count + 2) - 1);
                }
            } else if (op < 45) {
                db.folders.edit(anyNode()).Name.assign(anyName());
            } else if (op < 55) {
                db.folders.edit(anyNode()).FolderId = anyId();
            } else if (op < 65) {
                db.folders.edit(anyNode()).QuoteCount += 1;
            } else if (op < 80) {
                // Moves a whole subtree, in one case out of four with a rename while it is out of
                // the tree.
                auto moved = db.folders.take(anyNode());
                if (pick(4) == 0)
                    db.folders.edit(moved.get()).Name.assign(anyName());
                // The new parent has to come from the nodes still in the tree. The older snapshot
                // also holds the moved ones, and a subtree put below itself would form a loop. If
                // the only top-level node was taken, nothing is left and the subtree returns to
                // the top.
                const std::vector<FolderNode*> left = db.folders.preOrder();
                FolderNode* parent = left.empty() || pick(10) == 0
                                         ? nullptr
                                         : left[std::size_t(pick(int(left.size())))];
                const int count = parent ? parent->childCount() : db.folders.topLevelCount();
                db.folders.insert(parent, std::move(moved), pick(count + 1));
            } else if (op < 90) {
                // Removal takes whole subtrees, so it waits for more than 40 nodes; otherwise the
                // tree would keep shrinking to a handful.
                if (nodes.size() > 40)
                    db.folders.remove(anyNode());
            } else {
                // Null sorts the top level.
                FolderNode* parent = pick(8) ? anyNode() : nullptr;
                db.folders.sortChildren(parent, byName(pick(2)));
            }
            // Several changes often wait for one lookup.
            if (pick(3) == 0) {
                const QByteArray name = anyName();
                const std::int32_t id = anyId();
                const QByteArray at = "step " + QByteArray::number(step);
                // Compares node pointers, so a different folder with the same name or id counts as
                // a mismatch.
                QVERIFY2(db.folders.findByName(name) == scanFolderByName(db.folders, name),
                         at + " by name " + name);
                QVERIFY2(db.FindFolderNode(id) == scanFolderById(db.folders, id),
                         at + " by id " + QByteArray::number(id));
            }
        }
    }

    // The quotations of a folder and of an author, kept through appends and
    // told changes (one by one, or many marks at once), against a scan of
    // the whole list.
    void quotesByFolderAndAuthorMatchAScan()
    {
        std::mt19937 rng(815);
        const auto pick = [&rng](int n) { return int(rng() % std::uint32_t(n)); };
        // -1 marks an empty slot and is listed twice, so that it is drawn more often than a
        // folder.
        const std::int32_t folderIds[] = {-1, -1, 0, 101, 102, 103, 104};
        const std::int32_t authorIds[] = {100, 101, 102, 1000000}; // ids far apart too
        const auto randomQuote = [&] {
            QuoteRecord q = quoteWith("q", authorIds[pick(4)], -1);
            // The same folder may land in several slots of one quotation, which must still appear
            // only once in that folder's list.
            for (auto& id : q.FolderIds)
                id = folderIds[pick(int(std::size(folderIds)))];
            q.Deleted = pick(8) == 0;
            return q;
        };
        // Collects each live match once, by rising index. The comparison below is exact, so
        // QuotesInFolder has to keep that order and hold no repeats.
        const auto scanFolder = [](const Database& db, std::int32_t id) {
            std::vector<int> out;
            for (std::size_t i = 0; i < db.quotes.size(); ++i)
                if (db.quotes[i].isLive() && db.quotes[i].inFolder(id))
                    out.push_back(int(i));
            return out;
        };
        const auto scanAuthor = [](const Database& db, std::int32_t id) {
            std::vector<int> out;
            for (std::size_t i = 0; i < db.quotes.size(); ++i)
                if (db.quotes[i].isLive() && db.quotes[i].AuthorId == id)
                    out.push_back(int(i));
            return out;
        };

        Database db;
        for (int step = 0; step < 4000; ++step) {
            const int op = pick(100);
            // As with the authors, clearing is kept to the end of each stretch, here the last 99
            // of 1000 steps.
            if (op < 2 && step % 1000 > 900) {
                db.clear();
            } else if (op < 40 || db.quotes.empty()) {
                db.quotes.push_back(randomQuote()); // appends are taken in untold
            } else if (op < 48) {
                // Many marks flipped at once, told together (a deletion or its undo).
                std::vector<std::size_t> marked;
                // Draws 1 to 40 indexes, with repeats possible.
                for (int k = pick(40); k >= 0; --k)
                    marked.push_back(std::size_t(pick(int(db.quotes.size()))));
                std::sort(marked.begin(), marked.end());
                // An index listed twice would be flipped and flipped back yet still be told as
                // changed. std::unique drops only neighbouring repeats, hence the sort before it.
                marked.erase(std::unique(marked.begin(), marked.end()), marked.end());
                for (const std::size_t i : marked)
                    db.quotes.setDeleted(i, db.quotes[i].Deleted ? 0 : 1);
                // Told once, after all the marks are set.
                db.QuotesMarked(marked);
            } else {
                const int i = pick(int(db.quotes.size()));
                // A copy, not a reference: the edit changes the record in place, and QuoteChanged
                // needs the old folders and author to know which lists the quotation has to leave.
                const QuoteRecord before = db.quotes[std::size_t(i)];
                QuoteRecord& q = db.quotes.edit(std::size_t(i));
                if (op < 60)
                    q.FolderIds[std::size_t(pick(int(q.FolderIds.size())))] = folderIds[pick(7)];
                else if (op < 75)
                    q.AuthorId = authorIds[pick(4)];
                else
                    q.Deleted = q.Deleted ? 0 : 1;
                // Comes after the edit, so that the list already holds the new values when the old
                // ones are handed over.
                db.QuoteChanged(i, before);
            }
            if (pick(4) == 0) {
                const QByteArray at = "step " + QByteArray::number(step);
                // 999 is not given to any quotation, so an unused folder has to yield an empty
                // list.
                for (std::int32_t id : {0, 101, 102, 103, 104, 999})
                    QVERIFY2(db.QuotesInFolder(id) == scanFolder(db, id),
                             at + " folder " + QByteArray::number(id));
                for (std::int32_t id : authorIds)
                    QVERIFY2(db.QuotesByAuthor(id) == scanAuthor(db, id),
                             at + " author " + QByteArray::number(id));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestLookups)
#include "tst_lookups.moc"
