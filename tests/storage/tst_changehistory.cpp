#include "FileBytes.h"
#include "storage/ChangeHistory.h"
#include "storage/FolderCounts.h"
#include "storage/QuoteSaving.h"

#include <QTest>

#include <functional>

namespace
{

FolderNode* poems(const Database& db)
{
    return db.FindFolderNode(db.FindFolderIdByName("Poems"));
}

// Every folder's count as its quotations make it, as the program keeps them.
void recount(Database& db)
{
    db.QuotesReplaced();
    std::set<std::int32_t> all;
    db.folders.forEachPreOrder([&all](FolderNode* n) { all.insert(n->data().FolderId); });
    RecountFolders(db, all);
}

// Pithbook { Folder 1(101) { Poems } }; Hugo(100), Plato(101); three quotations.
void fill(Database& db)
{
    db.buildDefaultTree();
    db.AddFolderNode(db.FindFolderNode(101), "Poems");
    db.authors.append(authorWith(100, "Hugo", "Victor"));
    db.authors.append(authorWith(101, "Plato"));
    db.quotes.push_back(quoteWith("Courage", 100, 101));
    db.quotes.push_back(quoteWith("Know thyself", 101, poems(db)->data().FolderId));
    db.quotes.push_back(quoteWith("Be kind", 100, 101));
    recount(db);
}

// What the three files would hold.
struct Files {
    QByteArray quotes, authors, folders;
    bool operator==(const Files&) const = default;
};
Files filesOf(const Database& db)
{
    return {SerializeQuotes(db.quotes), SerializeAuthors(db.authors), SerializeFolders(db.folders)};
}

void deleteQuote(Database& db, int i)
{
    const QuoteRecord before = db.quotes[std::size_t(i)];
    db.quotes.setDeleted(std::size_t(i), 1); // as the window deletes
    db.QuoteChanged(i, before);
    recount(db);
}

struct Kind {
    const char* name;
    std::function<void(Database&)> change;
};

// The kinds of change the window makes, each as it changes the records.
const std::vector<Kind>& kinds()
{
    static const std::vector<Kind> all{
        {"delete one", [](Database& db) { deleteQuote(db, 1); }},
        {"delete many",
         [](Database& db) {
             for (int i : {0, 2})
                 deleteQuote(db, i);
         }},
        {"rating and favourite",
         [](Database& db) {
             db.quotes.edit(0).Rating = 80;
             db.quotes.edit(2).Favorite = 1;
         }},
        {"edit the text", [](Database& db) { db.quotes.edit(1).Text = "Know thyself, twice"; }},
        {"delete, bring back and rate",
         [](Database& db) {
             db.quotes.setDeleted(0, 1);
             db.quotes.setDeleted(0, 0);
             db.quotes.edit(0).Rating = 30;
             deleteQuote(db, 2);
             db.quotes.edit(2).Rating = 40;
         }},
        {"move to a folder",
         [](Database& db) {
             const QuoteRecord before = db.quotes[0];
             db.quotes.edit(0).FolderIds[0] = poems(db)->data().FolderId;
             db.QuoteChanged(0, before);
         }},
        {"add with a new author",
         [](Database& db) {
             QuoteRecord q = quoteWith("New", 0, poems(db)->data().FolderId);
             q.AuthorId = ResolveAuthor(db, -1, TypedAuthor{"Wilde", "Oscar"});
             db.quotes.push_back(q);
             db.QuotesReplaced();
         }},
        {"edit an author", [](Database& db) { db.authors.edit(1).Surname.assign("Platon"); }},
        {"delete an author", [](Database& db) { db.authors.edit(0).Deleted = 1; }},
        {"new folder", [](Database& db) { db.AddFolderNode(db.FindFolderNode(101), "New"); }},
        {"rename a folder", [](Database& db) { db.folders.edit(poems(db)).Name.assign("Verse"); }},
        {"move a folder",
         [](Database& db) {
             auto node = db.folders.take(poems(db));
             db.folders.insert(db.folders.firstNode(), std::move(node));
         }},
        {"delete a folder", [](Database& db) { db.folders.remove(poems(db)); }},
        {"import",
         [](Database& db) {
             for (int i = 0; i < 50; ++i)
                 db.quotes.push_back(quoteWith("Imported " + QByteArray::number(i), 101, 101));
             db.QuotesReplaced();
         }},
    };
    return all;
}

} // namespace

class TestChangeHistory : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Every kind of change undone leaves the files as they were before it,
    // and redone as they were after it, twice over.
    void everyKindUndoesAndRedoes()
    {
        for (const Kind& kind : kinds()) {
            Database db;
            fill(db);
            ChangeHistory history;
            history.reset(db);
            const Files before = filesOf(db);
            kind.change(db);
            recount(db); // as the window keeps the counts
            const Files after = filesOf(db);
            QVERIFY2(history.record(QString::fromLatin1(kind.name), db), kind.name);
            QCOMPARE(history.undoName(), QString::fromLatin1(kind.name));
            for (int round = 0; round < 2; ++round) {
                QVERIFY(history.undo(db));
                QVERIFY2(filesOf(db) == before, kind.name);
                QVERIFY(!history.canUndo());
                QCOMPARE(history.redoName(), QString::fromLatin1(kind.name));
                QVERIFY(history.redo(db));
                QVERIFY2(filesOf(db) == after, kind.name);
            }
            // Undoing is no new step.
            QVERIFY(!history.record(QStringLiteral("nothing"), db));
            QCOMPARE(history.count(), 1);
        }
    }

    // Steps go back in order; a new change drops the steps undone; the
    // counts the lookups give follow.
    void stepsInOrder()
    {
        Database db;
        fill(db);
        ChangeHistory history;
        history.reset(db);
        const Files start = filesOf(db);
        deleteQuote(db, 0);
        QVERIFY(history.record(QStringLiteral("Delete"), db));
        const Files afterDelete = filesOf(db);
        db.AddFolderNode(db.FindFolderNode(101), "New");
        QVERIFY(history.record(QStringLiteral("New Folder"), db));
        QVERIFY(history.undo(db));
        QCOMPARE(filesOf(db), afterDelete);
        QVERIFY(history.undo(db));
        QCOMPARE(filesOf(db), start);
        QCOMPARE(db.QuotesInFolder(101).size(), std::size_t(2)); // the index was rebuilt
        QVERIFY(history.redo(db));
        QCOMPARE(db.QuotesInFolder(101).size(), std::size_t(1));
        db.quotes.edit(1).Rating = 5;
        QVERIFY(history.record(QStringLiteral("Rating"), db));
        QVERIFY(!history.canRedo()); // "New Folder" is gone
        QCOMPARE(history.count(), 2);
        QCOMPARE(history.undoName(), QStringLiteral("Rating"));
    }

    // Opening or closing a folder is no change, and an undo keeps it.
    void expandingIsNoStep()
    {
        Database db;
        fill(db);
        ChangeHistory history;
        history.reset(db);
        db.folders.edit(db.FindFolderNode(101)).Expanded = 0;
        QVERIFY(!history.record(QStringLiteral("Collapse"), db));
        const std::int32_t id = poems(db)->data().FolderId;
        db.folders.edit(poems(db)).Name.assign("Verse");
        QVERIFY(history.record(QStringLiteral("Rename"), db));
        db.folders.edit(db.FindFolderNode(id)).Expanded = 0;
        QVERIFY(history.undo(db));
        QCOMPARE(db.FindFolderName(id), QByteArray("Poems"));
        QCOMPARE(db.FindFolderNode(101)->data().Expanded, std::uint8_t(0));
        QCOMPARE(db.FindFolderNode(id)->data().Expanded, std::uint8_t(0));
    }

    // A deletion of many keeps only the marks, and goes back and forth.
    void aDeletionOfManyKeepsMarks()
    {
        Database db;
        fill(db);
        for (int i = 0; i < 20000; ++i)
            db.quotes.push_back(quoteWith("Many " + QByteArray::number(i), 100, 101));
        recount(db);
        ChangeHistory history;
        history.reset(db);
        const Files before = filesOf(db);
        for (std::size_t i = 0; i < db.quotes.size(); i += 2)
            db.quotes.setDeleted(i, 1);
        recount(db);
        const Files after = filesOf(db);
        QVERIFY(history.record(QStringLiteral("Delete"), db));
        QVERIFY2(history.bytes() < 10002 * 32, qPrintable(QString::number(history.bytes())));
        QVERIFY(history.mayRevive(db.quotes)); // an undo brings them back
        QVERIFY(history.undo(db));
        QCOMPARE(filesOf(db), before);
        QCOMPARE(history.lastTouched().size(), std::size_t(10002));
        QVERIFY(std::is_sorted(history.lastTouched().begin(), history.lastTouched().end()));
        QVERIFY(!history.mayRevive(db.quotes)); // all live: nothing to bring back
        QVERIFY(history.redo(db));
        QCOMPARE(filesOf(db), after);
        QCOMPARE(db.QuotesInFolder(101).size(), std::size_t(10000)); // counted again
    }

    // What a save compares with: a record whose mark alone changed keeps its
    // old mark, one changed otherwise itself; older ones put back win.
    void originalsOfMarks()
    {
        QuoteList quotes;
        for (int i = 0; i < 6; ++i)
            quotes.push_back(quoteWith("q" + QByteArray::number(i), 100, 101));
        quotes.setDeleted(1, 1);
        quotes.setDeleted(2, 1);
        quotes.edit(3).Rating = 7;
        QVERIFY(quotes.onlyMarkChanged(1) && !quotes.onlyMarkChanged(3));
        QuoteOriginals older = quotes.takeOriginals();
        QVERIFY(!quotes.onlyMarkChanged(1) && !quotes.originalOf(1));

        // Changed again while the older ones are away.
        quotes.edit(1).Text = "q1 edited";
        quotes.setDeleted(3, 1);
        quotes.setDeleted(4, 1);
        quotes.putBackOriginals(std::move(older));
        struct Case {
            std::size_t i;
            QByteArray text;
            std::uint8_t deleted;
            int rating;
            bool markOnly;
        };
        for (const Case& c : {Case{1, "q1", 0, 0, false}, Case{2, "q2", 0, 0, true},
                              Case{3, "q3", 0, 0, false}, Case{4, "q4", 0, 0, true}}) {
            const bool markOnly = quotes.onlyMarkChanged(c.i);
            const QuoteRecord* was = quotes.originalOf(c.i);
            QVERIFY2(was, qPrintable(QString::number(c.i)));
            QCOMPARE(was->Text, c.text);
            QCOMPARE(was->Deleted, c.deleted);
            QCOMPARE(was->Rating, c.rating);
            QCOMPARE(markOnly, c.markOnly);
        }
        QVERIFY(!quotes.originalOf(0) && !quotes.originalOf(5));
    }

    // The oldest steps go past the limit of steps or of memory.
    void limits()
    {
        Database db;
        fill(db);
        ChangeHistory history(3, std::size_t(1) << 20);
        history.reset(db);
        for (int i = 0; i < 5; ++i) {
            db.quotes.edit(0).Rating = i + 1;
            QVERIFY(history.record(QStringLiteral("Rating %1").arg(i + 1), db));
        }
        QCOMPARE(history.count(), 3);
        QVERIFY(history.undo(db) && history.undo(db) && history.undo(db));
        QVERIFY(!history.canUndo());
        QCOMPARE(db.quotes[0].Rating, 2);

        // A step larger than the whole limit cannot be kept, nor the ones before.
        QVERIFY(history.redo(db));
        db.quotes.edit(1).Text = QByteArray(2 << 20, 'x');
        QVERIFY(!history.record(QStringLiteral("Huge"), db));
        QCOMPARE(history.count(), 0);
        QVERIFY(history.bytes() == 0);
        db.quotes.edit(2).Rating = 9;
        QVERIFY(history.record(QStringLiteral("Small"), db));
        QVERIFY(history.bytes() > 0 && history.bytes() < (std::size_t(1) << 20));
    }
};

QTEST_GUILESS_MAIN(TestChangeHistory)
#include "tst_changehistory.moc"
