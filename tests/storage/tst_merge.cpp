// Merging another state of a database into ours: the rules as a table,
// each case merged twice (the second time must change nothing).

#include "FileBytes.h"
#include "storage/DatabaseMerge.h"

#include <QTest>

#include <functional>

namespace
{

// Root, "Folder 1" (101); Seneca (100); "one", "two", "three" filed in 101.
void sample(Database& db)
{
    // The three databases in a case are each filled by this same sequence, so they start with
    // matching ids and texts, and the only differences are the edits a case makes afterwards.
    db.buildDefaultTree();
    db.authors.append(authorWith(100, "Seneca"));
    for (const char* text : {"one", "two", "three"}) {
        QuoteRecord q = quoteWith(text);
        // Each folder slot is set to -1 first, so the quotation is filed in exactly one folder;
        // folderOf() skips ids that are not positive.
        q.FolderIds.fill(-1);
        q.FolderIds[0] = 101;
        q.Rating = 10;
        db.quotes.push_back(q);
    }
}

// Gives the first live quotation with this text, or -1. Deleted records are passed over, and when
// a merge has kept two versions of a text only the earlier one in the list is found.
int indexOf(const Database& db, const char* text)
{
    for (std::size_t i = 0; i < db.quotes.size(); ++i)
        if (db.quotes[i].isLive() && db.quotes[i].Text == text)
            return int(i);
    return -1;
}

// The visible state as text, for comparing with a case's expected list. Deleted quotations are
// left out and sorting makes the order of the records irrelevant. Two versions of one text stay
// apart by their rating, as in "two/20" and "two/30".
QStringList live(const Database& db)
{
    QStringList out;
    for (const QuoteRecord& q : db.quotes)
        if (q.isLive())
            out << QString::fromLatin1(q.Text) + '/' + QString::number(q.Rating);
    out.sort();
    return out;
}

// Goes from the quotation through its author id to the name, so a test need not know which id the
// author has after a merge. A missing quotation or author gives an empty string, which then fails
// the comparison.
QString authorOf(const Database& db, const char* text)
{
    const int q = indexOf(db, text);
    const int a = q < 0 ? -1 : db.FindAuthorById(db.quotes[std::size_t(q)].AuthorId);
    return a < 0 ? QString() : db.authors[a].displayName();
}

// The names of the folders the quotation is filed in, joined by commas. The text must belong to a
// live quotation, because the index is used without a check for -1.
QString folderOf(const Database& db, const char* text)
{
    const int q = indexOf(db, text);
    QStringList names;
    for (std::int32_t id : db.quotes[std::size_t(q)].FolderIds)
        if (id > 0)
            names << QString::fromLatin1(db.FindFolderName(id));
    return names.join(',');
}

using Change = std::function<void(Database&)>;

// One row of the table. Both edits start from the same sample; withBase decides whether the merge
// is also given the unedited sample as the earlier state. The check receives our database after
// the first merge, with that merge's report.
struct Case {
    const char* name;
    Change ours, theirs;
    bool withBase;
    QStringList expected; // live "text/rating", sorted
    std::function<void(const Database&, const DatabaseMerge::Report&)> check;
};

void rate(Database& db, const char* text, int rating)
{
    // As in remove(), the text must be live when this is called, since the index goes straight to
    // edit().
    db.quotes.edit(std::size_t(indexOf(db, text))).Rating = rating;
}
void remove(Database& db, const char* text)
{
    // The record is only marked and stays in the list, so a merge can still see that it was there.
    db.quotes.edit(std::size_t(indexOf(db, text))).Deleted = 1;
}
// The defaults are the author and folder that sample() provides. The rating is not set here, which
// is why added quotations appear as "/0" in the expected lists while the sample's own show "/10".
void add(Database& db, const char* text, std::int32_t author = 100, std::int32_t folder = 101)
{
    QuoteRecord q = quoteWith(text, author);
    q.FolderIds.fill(-1);
    q.FolderIds[0] = folder;
    db.quotes.push_back(q);
}

} // namespace

// Qt Test runs each private slot as a test of its own. The class is declared in a .cpp file, so
// the .moc include at the end is needed for its meta-object code.
class TestMerge : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void rules()
    {
        const Change none = [](Database&) {};
        // Must be in the order live() sorts to: "three" comes before "two" because h precedes w.
        const QStringList start{"one/10", "three/10", "two/10"};
        const std::vector<Case> cases = {
            {"nothing changed", none, none, false, start,
             [](const Database&, const DatabaseMerge::Report& r) { QVERIFY(!r.changed()); }},
            {"added on both sides", [](Database& db) { add(db, "ours"); },
             [](Database& db) { add(db, "theirs"); }, false,
             QStringList{"one/10", "ours/0", "theirs/0", "three/10", "two/10"},
             [](const Database&, const DatabaseMerge::Report& r) { QCOMPARE(r.quotesAdded, 1); }},
            {"both added an author with one id",
             [](Database& db) {
                 // Id 150 means Ovid here and Horace there. The merge has to keep both authors and
                 // point the incoming quotation at the right one, so the check goes by name and
                 // not by id.
                 db.authors.append(authorWith(150, "Ovid"));
                 add(db, "by Ovid", 150);
             },
             [](Database& db) {
                 db.authors.append(authorWith(150, "Horace"));
                 add(db, "by Horace", 150);
             },
             false, QStringList{"by Horace/0", "by Ovid/0", "one/10", "three/10", "two/10"},
             [](const Database& db, const DatabaseMerge::Report& r) {
                 QCOMPARE(r.authorsAdded, 1);
                 QCOMPARE(authorOf(db, "by Ovid"), QStringLiteral("Ovid"));
                 QCOMPARE(authorOf(db, "by Horace"), QStringLiteral("Horace"));
             }},
            {"both made a folder with one id",
             [](Database& db) {
                 // Both sides add to the same starting tree, which is how the two new folders come
                 // to share an id. The quotation is filed under the returned id, and the check
                 // then compares folder names.
                 const std::int32_t id = db.AddFolderNode(db.folders.firstNode(), "Poems");
                 add(db, "a poem", 100, id);
             },
             [](Database& db) {
                 const std::int32_t id = db.AddFolderNode(db.folders.firstNode(), "Letters");
                 add(db, "a letter", 100, id);
             },
             false, QStringList{"a letter/0", "a poem/0", "one/10", "three/10", "two/10"},
             [](const Database& db, const DatabaseMerge::Report& r) {
                 QCOMPARE(r.foldersAdded, 1);
                 QCOMPARE(folderOf(db, "a poem"), QStringLiteral("Poems"));
                 QCOMPARE(folderOf(db, "a letter"), QStringLiteral("Letters"));
             }},
            {"changed there only, earlier state known", none,
             [](Database& db) { rate(db, "two", 30); }, true,
             QStringList{"one/10", "three/10", "two/30"},
             [](const Database&, const DatabaseMerge::Report& r) { QCOMPARE(r.quotesChanged, 1); }},
            {"changed here only, earlier state known", [](Database& db) { rate(db, "two", 20); },
             none, true, QStringList{"one/10", "three/10", "two/20"},
             [](const Database&, const DatabaseMerge::Report& r) { QVERIFY(!r.changed()); }},
            {"changed on both sides", [](Database& db) { rate(db, "two", 20); },
             [](Database& db) { rate(db, "two", 30); }, true,
             QStringList{"one/10", "three/10", "two/20", "two/30"},
             [](const Database& db, const DatabaseMerge::Report& r) {
                 // The pair counts as one conflict, though both versions stay live and both are
                 // filed in the conflicts folder.
                 QCOMPARE(r.conflicts, 1);
                 const std::int32_t conflicts = db.FindFolderIdByName("Merge conflicts");
                 QVERIFY(conflicts > 0);
                 QCOMPARE(int(db.QuotesInFolder(conflicts).size()), 2);
             }},
            {"changed, no earlier state: both kept", none,
             [](Database& db) { rate(db, "two", 30); }, false,
             QStringList{"one/10", "three/10", "two/10", "two/30"},
             [](const Database&, const DatabaseMerge::Report& r) { QCOMPARE(r.conflicts, 1); }},
            {"deleted there, earlier state known", none, [](Database& db) { remove(db, "one"); },
             true, QStringList{"three/10", "two/10"},
             [](const Database&, const DatabaseMerge::Report& r) { QCOMPARE(r.quotesDeleted, 1); }},
            {"deleted there, no earlier state: kept", none, [](Database& db) { remove(db, "one"); },
             false, start,
             [](const Database&, const DatabaseMerge::Report& r) { QVERIFY(!r.changed()); }},
            {"deleted here, unchanged there: stays deleted",
             [](Database& db) { remove(db, "one"); }, none, true, QStringList{"three/10", "two/10"},
             [](const Database&, const DatabaseMerge::Report& r) { QVERIFY(!r.changed()); }},
            {"deleted here, changed there: back", [](Database& db) { remove(db, "one"); },
             [](Database& db) { rate(db, "one", 40); }, true,
             QStringList{"one/40", "three/10", "two/10"},
             [](const Database&, const DatabaseMerge::Report& r) { QCOMPARE(r.quotesAdded, 1); }},
            {"author renamed here, a quotation of theirs changed there",
             [](Database& db) {
                 // Only the name differs, the id is still 100 on both sides. Their changed
                 // quotation must attach to the renamed author and not bring the old "Seneca" back
                 // as a second one.
                 db.authors.edit(db.FindAuthorById(100)).Surname.assign("Seneca the Younger");
             },
             [](Database& db) { rate(db, "two", 30); }, true,
             QStringList{"one/10", "three/10", "two/30"},
             [](const Database& db, const DatabaseMerge::Report& r) {
                 QCOMPARE(r.authorsAdded, 0);
                 QCOMPARE(authorOf(db, "two"), QStringLiteral("Seneca the Younger"));
             }},
            {"changed here, deleted there: kept", [](Database& db) { rate(db, "one", 20); },
             [](Database& db) { remove(db, "one"); }, true,
             QStringList{"one/20", "three/10", "two/10"},
             [](const Database&, const DatabaseMerge::Report& r) { QVERIFY(!r.changed()); }},
        };
        for (const Case& c : cases) {
            // Fresh databases for each case, so no edit leaks into the next. The base gets no
            // edits and stands for the state before the two copies parted.
            Database base, ours, theirs;
            sample(base);
            sample(ours);
            sample(theirs);
            c.ours(ours);
            c.theirs(theirs);
            // The merge writes its result into ours. A null base means no earlier state is known,
            // so a difference cannot be traced to one side: a rating changed there then yields
            // both versions, and a deletion there is not taken over.
            const DatabaseMerge::Report r =
                DatabaseMerge::Merge(ours, theirs, c.withBase ? &base : nullptr);
            QVERIFY2(live(ours) == c.expected,
                     qPrintable(QString::fromLatin1(c.name) + ": " + live(ours).join(' ')));
            // A failing QVERIFY or QCOMPARE inside the lambda returns from the lambda only, so the
            // loop has to ask whether the test has failed, and it adds the case's name to the
            // output.
            c.check(ours, r);
            if (QTest::currentTestFailed())
                QFAIL(c.name);
            // Once more: nothing new.
            const QStringList after = live(ours);
            // Same theirs and same base, but ours already holds the result. After a conflict, for
            // example, "two/20" and "two/30" are both present and must be recognised, not paired
            // up again.
            const DatabaseMerge::Report again =
                DatabaseMerge::Merge(ours, theirs, c.withBase ? &base : nullptr);
            QVERIFY2(!again.changed(), c.name);
            // The report alone could miss a change it does not count, so the contents are compared
            // as well.
            QCOMPARE(live(ours), after);
        }
    }

    // Checks the stored quotation counts and the wording of the report, merging without a base.
    void countsFollowAndTheReportSaysWhatCame()
    {
        Database ours, theirs;
        sample(ours);
        sample(theirs);
        theirs.authors.append(authorWith(150, "Ovid"));
        add(theirs, "by Ovid", 150);
        add(theirs, "another", 100);
        const std::int32_t folder = theirs.AddFolderNode(theirs.folders.firstNode(), "Letters");
        // The author and the folder are both new to ours, so this one quotation needs both of its
        // references carried over.
        add(theirs, "a letter", 150, folder);
        const DatabaseMerge::Report r = DatabaseMerge::Merge(ours, theirs);
        QCOMPARE(r.summary(),
                 QStringLiteral("3 quotations, 1 author and 1 folder came from another copy."));
        // Found by name, since the merge may give incoming entries other ids. Ovid has "by Ovid"
        // and "a letter", making 2; Seneca has the three from the sample plus "another", making 4.
        QCOMPARE(ours.authors[ours.FindAuthorByName("Ovid", "")].QuoteCount, 2);
        QCOMPARE(ours.authors[ours.FindAuthorByName("Seneca", "")].QuoteCount, 4);
        QCOMPARE(ours.FindFolderNode(ours.FindFolderIdByName("Letters"))->data().QuoteCount, 1);
        // Merging the same copy again finds everything already present, and the summary has its
        // own sentence for that.
        QCOMPARE(DatabaseMerge::Merge(ours, theirs).summary(),
                 QStringLiteral("Nothing new came from the other copy"));
    }
};

// This variant of the test main needs no GUI application, as nothing here opens a window.
QTEST_GUILESS_MAIN(TestMerge)
#include "tst_merge.moc"
