// Finding duplicate quotations and keeping one of a group.

#include "FileBytes.h"
#include "storage/DuplicateFinder.h"
#include "storage/StoredText.h"

#include <QTest>

namespace
{

using Groups = std::vector<std::vector<int>>;

// Texts go through the same encoding as stored quotations. The database must come in empty: the
// expected groups rely on a quotation's index being its position in the list.
void fill(Database& db, const QStringList& texts)
{
    db.buildDefaultTree();
    for (const QString& t : texts)
        db.quotes.push_back(quoteWith(StoredText::encode(t)));
}

} // namespace

// Expected groups are lists of quotation indexes, ascending within a group, with the groups
// ordered by their first member.
class TestDuplicates : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void sameOnceFolded()
    {
        Database db;
        fill(db, {
            QStringLiteral("Don't panic!"),                       // 0
            QStringLiteral("DONT   PANIC"),                        // 1
            QStringLiteral("Don\u2019t\r\npanic."),                // 2: a typographic apostrophe
            QStringLiteral("Do not panic"),                         // 3: other words
            QStringLiteral("\u0141\u00F3d\u017A is a city"),        // 4
            QStringLiteral("\u0142\u00D3D\u0179 IS A CITY!"),       // 5: case outside the code page
            QStringLiteral("lodz is a city"),                       // 6: accents are letters of their own
            QStringLiteral("?!"),                                   // 7: folds to nothing
            QStringLiteral("..."),                                  // 8
            QStringLiteral("&#321;&#243;d&#378; is a city"),        // 9: typed so, stays itself
        });
        // This is why index 1 is missing beside 0 and 2 in the first group.
        db.quotes.edit(1).Deleted = 1; // a deleted one is in no group
        const Groups groups = FindDuplicateQuotes(db);
        // Texts 7 and 8 both fold to nothing, yet that must not make them duplicates of one
        // another.
        QCOMPARE(groups, (Groups{{0, 2}, {4, 5}}));
    }

    void nearlyTheSame()
    {
        const QString base = QStringLiteral(
            "The happiness of your life depends upon the quality of your thoughts: therefore, "
            "guard accordingly, and take care that you entertain no notions unsuitable to virtue "
            "and reasonable nature.");
        QString oneWord = base;
        oneWord.replace(QLatin1String("guard"), QLatin1String("watch"));
        Database db;
        fill(db, {base,
                                 QStringLiteral("Something else entirely, about the sea and ships."),
                                 oneWord,
                                 QStringLiteral("A quite different thought on the quality of bread.")});
        // Without a similarity given, the folded texts have to be equal, so one changed word is
        // enough to keep them apart.
        QCOMPARE(FindDuplicateQuotes(db), Groups{});
        // One word of 30 changed leaves 25 of 31 runs of three words shared.
        QCOMPARE(DuplicateFinder::similarity(
                     [&] { QByteArray f; DuplicateFinder::fold(db.quotes[0].Text, f, true); return f; }(),
                     [&] { QByteArray f; DuplicateFinder::fold(db.quotes[2].Text, f, true); return f; }()),
                 25 * 100 / 31);
        QCOMPARE(FindDuplicateQuotes(db, {70}), (Groups{{0, 2}}));
        QCOMPARE(FindDuplicateQuotes(db, {90}), Groups{});
    }

    void nearMatchesAreFoundAmongMany()
    {
        // Each of 200 texts has a twin with one word changed, hidden among
        // 2,000 others: every pair is found, and nothing else.
        QStringList words;
        // 10007 is prime and larger than 400, so the products leave 400 different remainders and
        // no word appears twice in the list.
        for (int i = 0; i < 400; ++i)
            words << QStringLiteral("w%1").arg(i * 7919 % 10007);
        QStringList texts;
        quint32 seed = 12345;
        // The seed is fixed, so the texts are the same on each run. The unsigned product wraps at
        // 32 bits by design, and the shift drops the low bits, which repeat after short periods in
        // such a generator.
        const auto next = [&seed] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
        for (int i = 0; i < 2200; ++i) {
            QStringList t;
            for (int k = 0; k < 40; ++k)
                t << words[int(next() % 400)];
            texts << t.join(u' ');
        }
        for (int i = 0; i < 200; ++i) {
            QStringList t = texts[i].split(u' ');
            // A word in the middle touches three runs of three words. Of the 38 runs in 40 words
            // 35 stay shared, among 41 different ones: about 85 percent, above the limit of 80.
            t[20] = QStringLiteral("changed");
            texts << t.join(u' ');
        }
        Database db;
        fill(db, texts);
        const Groups groups = FindDuplicateQuotes(db, {80});
        QCOMPARE(groups.size(), std::size_t(200));
        // Twins were appended in order after the 2,200 texts, so text 5 pairs with 2205. The exact
        // pairs also show that no unrelated text slipped into a group.
        for (int i = 0; i < 200; ++i)
            QCOMPARE(groups[std::size_t(i)], (std::vector<int>{i, 2200 + i}));
    }

    // Texts handed to two finders in alternating runs, as several threads
    // fold them, give the groups one finder gives, keys in order.
    void findersMergeByKey()
    {
        const QStringList texts = {
            "Know thyself",  "A penny saved is a penny earned", "know THYSELF!",
            "Carpe diem",    "A penny saved is a penny earned.", "carpe   diem",
            "Something else", "Know thyself"};
        // The same groups are expected with exact matching and with near matching, as no other
        // pair of these texts comes close.
        for (const int similarity : {100, 80}) {
            DuplicateFinder one({similarity});
            std::array<DuplicateFinder, 2> two{DuplicateFinder({similarity}),
                                               DuplicateFinder({similarity})};
            for (int i = 0; i < texts.size(); ++i) {
                const QByteArray stored = StoredText::encode(texts[i]);
                one.add(i, stored);
                // Keys 0, 1, 4 and 5 go to the first finder and 2, 3, 6 and 7 to the second.
                // Groups {0, 2, 7} and {3, 5} are thus split between them and come out just if the
                // merge joins both sides.
                two[std::size_t(i / 2 % 2)].add(i, stored); // runs of two, in turn
            }
            two[0].merge(std::move(two[1]));
            // Groups are formed with the texts fetched again by key, so this must return the same
            // bytes that were added under that key.
            const auto textOf = [&texts](std::int64_t key) {
                return StoredText::encode(texts[int(key)]);
            };
            QCOMPARE(two[0].candidates(), one.candidates());
            QCOMPARE(two[0].groups(textOf), one.groups(textOf));
            QCOMPARE(one.groups(textOf),
                     (std::vector<std::vector<std::int64_t>>{{0, 2, 7}, {1, 4}, {3, 5}}));
        }
    }

    void keepingOneMergesTheFolders()
    {
        Database db;
        fill(db, {"a", "a", "a", "a"});
        // Slots of 0 and -1 both count as free, and the 0 here leaves a gap in the middle.
        db.quotes.edit(0).FolderIds = {101, 0, 102, -1, -1, -1, -1, -1, -1, -1};
        db.quotes.edit(1).FolderIds = {103, 102, 104, -1, -1, -1, -1, -1, -1, -1};
        db.quotes.edit(2).FolderIds = {105, -1, -1, -1, -1, -1, -1, -1, -1, -1};
        db.quotes.edit(3).Deleted = 1;
        (void)db.QuotesInFolder(103); // the index is built, so changes must reach it
        // Taking the list empties it, so the check further down sees just the edits made by the
        // merge.
        db.quotes.takeEdited();
        // Index 0 is the one kept, 3 is already deleted and 99 does not exist, so two quotations
        // are removed.
        QCOMPARE(KeepOneOfDuplicates(db, 0, {0, 1, 2, 3, 99}), 2);
        // Folder 103 fills the gap left by the 0, 102 is already there and is skipped, then 104
        // and 105 take the next free slots.
        QCOMPARE(db.quotes[0].FolderIds,
                 (std::array<std::int32_t, 10>{101, 103, 102, 104, 105, -1, -1, -1, -1, -1}));
        QVERIFY(db.quotes[0].isLive());
        QVERIFY(!db.quotes[1].isLive() && !db.quotes[2].isLive());
        // Quotation 1 was in this folder before; the index built earlier has to drop it and show
        // the kept one in its place.
        QCOMPARE(db.QuotesInFolder(103), std::vector<int>{0});
        QCOMPARE(db.QuotesInFolder(105), std::vector<int>{0});
        QCOMPARE(db.quotes.takeEdited(), (std::vector<std::size_t>{0, 1, 2}));
        QVERIFY(db.TreeModified);
        // A deleted quotation is kept by nobody.
        QCOMPARE(KeepOneOfDuplicates(db, 3, {0}), 0);
        QVERIFY(db.quotes[0].isLive());
    }

    void foldersBeyondTenAreNotAdded()
    {
        Database db;
        fill(db, {"b", "b"});
        // Both quotations have their ten slots full with different folders, 200 to 209 and 300 to
        // 309, so there is no room for a merge.
        for (int s = 0; s < 10; ++s) {
            db.quotes.edit(0).FolderIds[std::size_t(s)] = 200 + s;
            db.quotes.edit(1).FolderIds[std::size_t(s)] = 300 + s;
        }
        // The duplicate is still removed although its folders cannot be taken over; the kept
        // quotation holds on to its own ten.
        QCOMPARE(KeepOneOfDuplicates(db, 0, {1}), 1);
        QCOMPARE(db.quotes[0].FolderIds[9], 209);
    }
};

QTEST_GUILESS_MAIN(TestDuplicates)
#include "tst_duplicates.moc"
