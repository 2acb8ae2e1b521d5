/*
 * Checks quotation search, its streaming variant, the text extract and the random-quotation
 * helpers against a small hand-made library and a larger random one. The search tests have two
 * standards to meet: result lists written by hand, and a deliberately slow scan that spells out
 * the matching rules. The hand-written rows also test that slow scan, which then serves as the
 * reference for hundreds of random queries. Each test builds its own database, so changes made in
 * one do not reach another.
 */
#include "storage/QuoteSearch.h"
#include "storage/Win1252.h"
#include "storage/StoredText.h"

#include <QRandomGenerator>
#include <QTest>

namespace
{

// The folder ids go into the first slots in the order given, and the remaining slots keep what
// QuoteRecord starts with. The list must not be longer than FolderIds, because the slot index is
// not checked here.
QuoteRecord quote(const char* text, std::initializer_list<std::int32_t> folders,
                     std::int32_t author, bool deleted = false)
{
    QuoteRecord q;
    q.Text = QByteArray(text);
    std::size_t slot = 0;
    for (std::int32_t f : folders)
        q.FolderIds[slot++] = f;
    q.AuthorId = author;
    q.Deleted = deleted ? 1 : 0;
    return q;
}

void author(Database& db, std::int32_t id, const char* surname, const char* first,
            bool deleted = false)
{
    AuthorRecord a;
    a.AuthorId = id;
    a.Surname.assign(surname);
    a.FirstName.assign(first);
    a.Deleted = deleted ? 1 : 0;
    db.authors.append(a);
}

// Returns the new node so that the caller can hang children under it; a null parent is used for
// the top folder.
FolderNode* folder(Database& db, FolderNode* parent, std::int32_t id, const char* name)
{
    FolderRecord d;
    d.FolderId = id;
    d.Name.assign(name);
    d.QuoteCount = 0; // stale counts must not hide anything
    return db.folders.insert(parent, d);
}

// Pithbook(0) { Wisdom(101) { Courage(102) { Deep(104) } }, Humour(103) }
void fill(Database& db)
{
    FolderNode* root = folder(db, nullptr, 0, "Pithbook");
    FolderNode* wisdom = folder(db, root, 101, "Wisdom");
    FolderNode* courage = folder(db, wisdom, 102, "Courage");
    folder(db, courage, 104, "Deep");
    folder(db, root, 103, "Humour");
    author(db, 1, "Smith", "John");
    author(db, 2, "Jones", "");
    author(db, 3, "Smithers", "Old", /*deleted=*/true);
    // The position in this list is the quoteIndex that the expected results name, so a new
    // quotation belongs at the end. Inserting one earlier would shift the numbers in several
    // tests.
    db.quotes = {
        quote("Courage and honour", {101, 103}, 1),        // 0
        quote("Encouragement helps", {102}, 2),            // 1
        quote("\xC9T\xC9 chaud, l'\xE9t\xE9", {104}, 1),   // 2: ÉTÉ chaud, l'été
        quote("courage lost", {101}, 1, /*deleted=*/true), // 3
        quote("COURAGE!", {103}, 99),                      // 4: no such author
        quote("Courage, courage", {102, 102, 0, -1}, 2),   // 5: one folder, twice
        quote("Nothing to see", {103}, 3),                 // 6: deleted author
        quote("In the root", {0}, 1),                      // 7: slots of 0 are empty
    };
}

// Turns each hit into "folder:index", such as "102:5", and keeps the order, so comparing two lists
// checks the sorting of the hits as well as their presence.
QStringList describe(const std::vector<SearchHit>& hits)
{
    QStringList out;
    for (const SearchHit& h : hits)
        out << QStringLiteral("%1:%2").arg(h.folderId).arg(h.quoteIndex);
    return out;
}

// The rules written out the slow way: every folder of the scope, every
// quotation of the list, the texts folded whole and compared position by position.
std::vector<SearchHit> plainScan(const Database& db, const SearchQuery& q)
{
    // The folding written out for the few letters the tests use: every
    // letter has its upper case as QChar gives it, and é, É, Ł and ł are e,
    // E, L and l without their accents.
    const auto folded = [&q](QString t) {
        // One character is replaced by one character, so the folded text keeps its length, and a
        // position found in it is valid in the unfolded text too. The whole-word test below
        // depends on that.
        for (QChar& c : t) {
            if (q.ignoreAccents) {
                // The two strings run in parallel: É is at index 1 in the first and becomes the E
                // at index 1 in the second. Case is folded afterwards, so é ends as E when case is
                // ignored and as e when it counts.
                const qsizetype at = QStringLiteral("éÉŁł").indexOf(c);
                if (at >= 0)
                    c = QStringLiteral("eELl")[at];
            }
            if (!q.caseSensitive)
                c = c.toUpper();
        }
        return t;
    };
    const auto contains = [&](const QByteArray& stored, const QString& needleText) {
        // An empty needle would equal the empty slice at position 0 and so match any text.
        if (needleText.isEmpty())
            return false;
        const QString text = StoredText::decode(stored);
        const QString hay = folded(text), needle = folded(needleText);
        // The last start tried is the one where the needle ends exactly at the end of the text. A
        // needle longer than the text gives no round at all, hence no match.
        for (qsizetype at = 0; at + needle.size() <= hay.size(); ++at) {
            if (hay.mid(at, needle.size()) != needle)
                continue;
            if (!q.wholeWords)
                return true;
            // Looks at the unfolded characters. Positions before the start or past the end count
            // as no word, so a match at either edge of the text can be a whole word.
            const auto word = [&text](qsizetype i) {
                return i >= 0 && i < text.size() && text[i].isLetterOrNumber();
            };
            // In "Encouragement" the match starts at 2, with n before it and m after it, so it is
            // refused. The loop then goes on, since a later occurrence may still stand alone.
            if (!word(at - 1) && !word(at + needle.size()))
                return true;
        }
        return false;
    };
    std::vector<SearchHit> out;
    if (q.text.isEmpty() && q.surname.isEmpty())
        return out; // nothing to look for
    // A negative id and an id that is not in the tree both leave start null, which widens the
    // search to all folders.
    const FolderNode* start = q.folderId >= 0 ? db.FindFolderNode(q.folderId) : nullptr;
    const bool all = !start;
    if (all)
        start = db.folders.firstNode();
    // Walking the tree outside and the list inside sets the order of the hits: by folder in tree
    // order, then by list position. A quotation filed in two folders gives two hits.
    for (FolderNode* f : db.folders.preOrder()) {
        // When all folders are searched, subFolders has no say; it matters only for a folder that
        // was found.
        if (f != start && !(f->isInside(start) && (all || q.subFolders)))
            continue;
        const std::int32_t id = f->data().FolderId;
        for (std::size_t i = 0; i < db.quotes.size(); ++i) {
            const QuoteRecord& quote = db.quotes[i];
            // Folder 0 is left out because a slot of 0 means empty. Quotation 7, filed under 0
            // alone, therefore never becomes a hit.
            if (!quote.isLive() || id <= 0 || !quote.inFolder(id))
                continue;
            // An empty text sets no condition. The surname then decides alone, as the early return
            // has ruled out both being empty.
            bool hit = q.text.isEmpty() || contains(quote.Text, q.text);
            if (hit && !q.surname.isEmpty()) {
                // The Deleted mark of an author is not looked at here, so leaving out deleted
                // authors rests on FindAuthorById giving a negative index for them.
                const int a = db.FindAuthorById(quote.AuthorId);
                hit = a >= 0 && contains(db.authors[a].Surname.bytes(), q.surname);
            }
            if (hit)
                out.push_back({id, int(i)});
        }
    }
    return out;
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data is not a test itself
// but supplies the rows for the slot named before the suffix.
class TestQuoteSearch : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void rules_data()
    {
        // The values of each row must follow this column order. The three bool columns stand side
        // by side, so swapping two of them in a row would go unnoticed by the type check.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("surname");
        QTest::addColumn<int>("folderId");
        QTest::addColumn<bool>("subFolders");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<bool>("wholeWords");
        QTest::addColumn<QStringList>("expected");

        // Tree order: Wisdom, Courage, Deep, Humour; list order within a folder.
        QTest::newRow("all folders, one row per folder, deleted skipped")
            << QByteArray("courage") << QByteArray() << -1 << false << false << false
            << QStringList{"101:0", "102:1", "102:5", "103:0", "103:4"};
        QTest::newRow("accented letters fold") << QByteArray("\xE9t\xE9") << QByteArray() << -1
                                               << true << false << false << QStringList{"104:2"};
        QTest::newRow("case sensitive compares bytes")
            << QByteArray("Courage") << QByteArray() << -1 << true << true << false
            << QStringList{"101:0", "102:5", "103:0"};
        // Quotation 1 drops out compared with the first row, while "COURAGE!" stays, because
        // punctuation ends a word.
        QTest::newRow("whole words: not inside Encouragement")
            << QByteArray("courage") << QByteArray() << -1 << true << false << true
            << QStringList{"101:0", "102:5", "103:0", "103:4"};
        // In ÉTÉ and été the letter before the match is itself accented. If it were taken for a
        // word break, quotation 2 would be found.
        QTest::newRow("whole words: accented letters are letters")
            << QByteArray("t\xE9") << QByteArray() << -1 << true << false << true << QStringList{};
        QTest::newRow("one folder without sub-folders")
            << QByteArray("courage") << QByteArray() << 101 << false << false << false
            << QStringList{"101:0"};
        // Quotation 2 comes in through "chaud". Quotation 0 is listed for 101 but not for 103,
        // which lies outside the branch.
        QTest::newRow("one folder with sub-folders")
            << QByteArray("c") << QByteArray() << 101 << true << false << false
            << QStringList{"101:0", "102:1", "102:5", "104:2"};
        // Quotation 6 belongs to the deleted Smithers, and quotation 7 by Smith has no real
        // folder. 104 comes before 103 because the order is that of the tree, not of the ids.
        QTest::newRow("surname only, deleted author never")
            << QByteArray() << QByteArray("smith") << -1 << true << false << false
            << QStringList{"101:0", "104:2", "103:0"};
        QTest::newRow("text and surname both needed")
            << QByteArray("courage") << QByteArray("JON") << -1 << true << false << false
            << QStringList{"102:1", "102:5"};
        // The text alone would find quotation 4, but its author id 99 leads to no surname to
        // compare.
        QTest::newRow("unknown author never matches a surname")
            << QByteArray("COURAGE!") << QByteArray("s") << -1 << true << false << false
            << QStringList{};
        // The one text with "root" is quotation 7, which has no folder above 0, so the list is
        // empty even when all folders are searched.
        QTest::newRow("unknown folder searches everything")
            << QByteArray("root") << QByteArray() << 555 << false << false << false
            << QStringList{};
        QTest::newRow("nothing to look for")
            << QByteArray() << QByteArray() << -1 << true << false << false << QStringList{};
    }
    void rules()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, surname);
        QFETCH(int, folderId);
        QFETCH(bool, subFolders);
        QFETCH(bool, caseSensitive);
        QFETCH(bool, wholeWords);
        QFETCH(QStringList, expected);
        Database db;
        fill(db);
        // The row texts are Windows-1252 bytes and are converted before the search. ignoreAccents
        // is not given and keeps its default; the random test varies it.
        const SearchQuery q{Win1252::toUnicode(text), Win1252::toUnicode(surname), folderId,
                            subFolders,                  caseSensitive,                wholeWords};
        const std::vector<SearchHit> hits = SearchQuotes(db, q);
        QCOMPARE(describe(hits), expected);
        // Ties the slow scan to the hand-written rows, so that it can act as the reference in the
        // random test.
        QCOMPARE(describe(hits), describe(plainScan(db, q)));
    }

    // Also searching quotations handed over one by one, as pithbook-cli does.
    void sameAnswersAsAPlainScan()
    {
        // Random texts over a small alphabet with accents and word breaks,
        // filed in random folders of a random tree.
        QRandomGenerator rng(12345);
        // The seed is fixed, so each run repeats the same data. Adding or moving a draw changes
        // everything drawn after it.
        Database db;
        std::vector<FolderNode*> nodes{folder(db, nullptr, 0, "Pithbook")};
        // The parent is any node made so far, which gives branches of varying depth. The ids run
        // from 200 to 239.
        for (int i = 0; i < 40; ++i)
            nodes.push_back(
                folder(db, nodes[std::size_t(rng.bounded(int(nodes.size())))], 200 + i, "F"));
        // Stored and as typed; Ł and ł are stored as references.
        const std::vector<std::pair<QByteArray, QString>> alphabet{
            {"a", "a"},       {"b", "b"},       {"A", "A"},           {"B", "B"},
            {" ", " "},       {"-", "-"},       {"1", "1"},           {"\xE9", "é"},
            {"\xC9", "É"},     {"&#321;", "Ł"},  {"&#322;", "ł"},
        };
        const auto randomPiece = [&] { return alphabet[std::size_t(rng.bounded(int(alphabet.size())))]; };
        // The length counts pieces, not bytes: "&#321;" takes six bytes but stands for one
        // character.
        const auto randomText = [&](int length) {
            QByteArray t;
            for (int i = 0; i < length; ++i)
                t += randomPiece().first;
            return t;
        };
        const auto randomQuery = [&](int length) {
            QString t;
            for (int i = 0; i < length; ++i)
                t += randomPiece().second;
            return t;
        };
        for (int a = 1; a <= 5; ++a)
            author(db, a, randomText(4).constData(), "", a == 5);
        for (int i = 0; i < 400; ++i) {
            QuoteRecord q;
            q.Text = randomText(rng.bounded(1, 30));
            // The limit of 1 to 3 is drawn anew at each check, so the first slot is always filled,
            // a second follows in two cases of three, and a fourth never. The ids run from 199 to
            // 240, so both ends miss the tree, and repeats can occur.
            for (int s = 0; s < rng.bounded(1, 4); ++s)
                q.FolderIds[std::size_t(s)] = 199 + rng.bounded(42); // 199: no such folder
            // The upper bound is exclusive: ids 1 to 6, where 5 is the deleted author and 6 does
            // not exist.
            q.AuthorId = rng.bounded(1, 7);
            q.Deleted = rng.bounded(10) == 0;
            db.quotes.push_back(q);
        }
        int total = 0;
        for (int round = 0; round < 300; ++round) {
            SearchQuery q;
            // One text in five is empty, as are two surnames in three, so some rounds have nothing
            // to look for. The needles are kept to a few characters so that matches are common.
            q.text = rng.bounded(5) ? randomQuery(rng.bounded(1, 4)) : QString();
            q.surname = rng.bounded(3) ? QString() : randomQuery(rng.bounded(1, 3));
            q.folderId = rng.bounded(3) ? -1 : 199 + rng.bounded(42);
            q.subFolders = rng.bounded(2);
            q.caseSensitive = rng.bounded(2);
            q.wholeWords = rng.bounded(2);
            q.ignoreAccents = rng.bounded(2);
            const std::vector<SearchHit> hits = SearchQuotes(db, q);
            const QStringList got = describe(hits);
            QCOMPARE(got, describe(plainScan(db, q)));
            total += int(got.size());
            // The same hits when the quotations come one by one, as from the file.
            StreamingSearch streaming(db, q);
            // Deleted quotations are handed over too, in list order. consider is told no position,
            // yet the quoteIndex it reports must equal the place in the list.
            for (const QuoteRecord& quote : db.quotes)
                streaming.consider(quote, quote.Text);
            const std::vector<StreamingSearch::Hit> streamed = streaming.hits();
            const std::vector<int> live = LivePositions(db.quotes);
            // A failed QCOMPARE leaves the test, so the loop below cannot index past the end of
            // streamed.
            QCOMPARE(streamed.size(), hits.size());
            for (std::size_t i = 0; i < hits.size(); ++i) {
                const SearchHit& h = hits[i];
                QCOMPARE(streamed[i].hit.folderId, h.folderId);
                QCOMPARE(streamed[i].hit.quoteIndex, h.quoteIndex);
                QCOMPARE(streamed[i].livePosition, live[std::size_t(h.quoteIndex)]);
                QCOMPARE(streamed[i].extract,
                         SearchExtract(db.quotes[std::size_t(h.quoteIndex)]));
            }
        }
        QVERIFY(total > 1000); // the rounds found plenty, not only nothing
    }

    void extractIsTheFirst75Characters()
    {
        QuoteRecord q;
        q.Text = QByteArray(100, 'x') + "tail";
        QCOMPARE(SearchExtract(q), QByteArray(75, 'x'));
        q.Text = "short";
        QCOMPARE(SearchExtract(q), QByteArray("short"));
    }

    void randomCandidates_data()
    {
        QTest::addColumn<int>("folderId");
        QTest::addColumn<bool>("favourites");
        QTest::addColumn<int>("minRating");
        QTest::addColumn<QList<int>>("expected");
        // For both numbers -1 means no filter. Index 3 is missing as deleted, while 7 is present
        // although it is in no real folder.
        QTest::newRow("every live quotation")
            << -1 << false << -1 << QList<int>{0, 1, 2, 4, 5, 6, 7};
        // Quotation 5 names folder 102 in two slots but must appear once, or it would be drawn
        // twice as often.
        QTest::newRow("folder and its sub-folders, each once")
            << 101 << false << -1 << QList<int>{0, 1, 2, 5};
        QTest::newRow("leaf folder") << 104 << false << -1 << QList<int>{2};
        QTest::newRow("favourites") << -1 << true << -1 << QList<int>{1, 4};
        // The limit is inclusive: the ratings set in the test are 50 for quotation 4, 90 for 5 and
        // 49 for 0.
        QTest::newRow("rating at least") << -1 << false << 50 << QList<int>{4, 5};
        QTest::newRow("all filters") << 103 << true << 50 << QList<int>{4};
        // Unlike the search, an unknown folder here yields no candidates instead of widening to
        // all.
        QTest::newRow("unknown folder") << 999 << false << -1 << QList<int>{};
    }
    void randomCandidates()
    {
        QFETCH(int, folderId);
        QFETCH(bool, favourites);
        QFETCH(int, minRating);
        QFETCH(QList<int>, expected);
        Database db;
        fill(db);
        db.quotes.edit(1).Favorite = 1;
        db.quotes.edit(4).Favorite = 1;
        db.quotes.edit(3).Favorite = 1; // deleted
        db.quotes.edit(4).Rating = 50;
        db.quotes.edit(5).Rating = 90;
        db.quotes.edit(0).Rating = 49;
        const std::vector<int> got = RandomCandidates(db, {folderId, favourites, minRating});
        QCOMPARE(QList<int>(got.begin(), got.end()), expected);
    }

    void drawIsUniformOverTheCandidates()
    {
        // Every value of the draw picks a different candidate, the last one included.
        const std::vector<int> candidates{3, 8, 9};
        QList<int> picked;
        // The generator is passed in as a function that gets the number of candidates and returns
        // an index below it. Fixed answers 0, 1 and 2 make the draw predictable.
        for (int k = 0; k < 3; ++k)
            picked << PickRandomQuote(candidates, [k](int n) {
                Q_ASSERT(n == 3);
                return k;
            });
        QCOMPARE(picked, (QList<int>{3, 8, 9}));
        // With no candidates the result is -1, which cannot be mistaken for a list position.
        QCOMPARE(PickRandomQuote({}, [](int) { return 0; }), -1);
    }

    void randomAuthorName()
    {
        Database db;
        fill(db);
        QCOMPARE(RandomAuthorName(db, db.quotes[0]), QByteArray("John Smith"));
        // The space is put in even when the first name is empty, so the name starts with a blank.
        QCOMPARE(RandomAuthorName(db, db.quotes[1]), QByteArray(" Jones"));
        QCOMPARE(RandomAuthorName(db, db.quotes[4]), QByteArray()); // no such author
        QCOMPARE(RandomAuthorName(db, db.quotes[6]), QByteArray()); // deleted author
    }

    void livePositions()
    {
        Database db;
        fill(db);
        const std::vector<int> p = LivePositions(db.quotes);
        // Live quotations are numbered without gaps and deleted ones get -1, so index 4 becomes
        // position 3.
        QCOMPARE(QList<int>(p.begin(), p.end()), (QList<int>{0, 1, 2, -1, 3, 4, 5, 6}));
    }
};

// Supplies a main without a GUI application. The moc output is included below because the Q_OBJECT
// class is defined in a source file, not in a header.
QTEST_GUILESS_MAIN(TestQuoteSearch)
#include "tst_quotesearch.moc"
