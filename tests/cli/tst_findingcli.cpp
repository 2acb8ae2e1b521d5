/*
 * Runs the command-line program's search and random commands on a small sample database and checks
 * exit status, standard output and standard error. The sample is written once before the tests,
 * and its directory listing, taken right after, is compared again after each test. Status 0 means
 * something was found, 1 that nothing was found or the directory holds no database, 2 that the
 * arguments were refused. Tests that need other contents or change them build a database of their
 * own in a temporary directory, so the tests can run in any order.
 */
#include "CliRun.h"
#include "FileBytes.h"
#include "storage/DatabaseDir.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace
{

// Pithbook { Folder 1(101), Wisdom(103) { Deep(104) } }; authors Hugo, Victor
// (100) and Plato without a first name (101).
//   live 0: "Courage, mon été"   in Folder 1 and Deep, Hugo, favourite, rating 80
//   (a deleted quotation, left out by the writer)
//   live 1: "Encouragement\r\nhelps" in Wisdom, Plato, rating 20
//   live 2: "No author here"     in Deep, author 999
void makeSample(const QString& dir)
{
    QDir().mkpath(dir);
    // The counts, indices and line orders the tests expect all follow from these records; a
    // quotation added here shifts the hits for "o", the random shares and the quotation numbers.
    Database db;
    db.buildDefaultTree();
    const std::int32_t wisdom = db.AddFolderNode(db.folders.firstNode(), "Wisdom");
    const std::int32_t deep = db.AddFolderNode(db.FindFolderNode(wisdom), "Deep");
    db.authors.append(authorWith(100, "Hugo", "Victor"));
    db.authors.append(authorWith(101, "Plato"));
    // The é is given as the single byte E9, while the expected output in this file is UTF-8, so a
    // match also proves the conversion on the way out. The letter t ends the first hex escape, as
    // it is no hex digit.
    QuoteRecord q = quoteWith("Courage, mon \xE9t\xE9", 100, 101);
    // The second folder slot puts one quotation in two folders, which is why a single match prints
    // two lines in a search.
    q.FolderIds[1] = deep;
    q.Favorite = 1;
    q.Rating = 80;
    db.quotes.push_back(q);
    // Stands between live quotations 0 and 1 and holds the word "courage", so a search that
    // reached it, or a numbering that counted it, would show.
    QuoteRecord gone = quoteWith("courage deleted", 100, 101);
    gone.Deleted = 1;
    db.quotes.push_back(gone);
    QuoteRecord e = quoteWith("Encouragement\r\nhelps", 101, wisdom);
    e.Rating = 20;
    db.quotes.push_back(e);
    db.quotes.push_back(quoteWith("No author here", 999, deep));
    // On failure QVERIFY leaves this helper only; initTestCase runs on but is marked as failed,
    // and Qt Test then skips the test functions.
    QVERIFY(WriteDatabaseFiles(dir, db).ok());
}

// Names and modification times of everything in the directory.
QStringList snapshot(const QString& dir)
{
    // Hidden entries are included, so a file left behind under a dotted name shows up as well. The
    // iterator promises no order, so the list is sorted before two of them are compared.
    QStringList out;
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        out << info.fileName() + QLatin1Char(' ') +
                   QString::number(info.lastModified().toMSecsSinceEpoch()) + QLatin1Char(' ') +
                   QString::number(info.size());
    }
    out.sort();
    return out;
}

} // namespace

// All tests share one sample that none may change; cleanup runs after every data row too, so a
// write is pinned to the row that made it.
class TestFindingCli : public QObject
{
    Q_OBJECT
    QTemporaryDir m_tmp;
    // Path of the shared sample, set in initTestCase; the data tables write "DB" in its place.
    QString m_db;
    QStringList m_before;

private Q_SLOTS:
    // The listing must be taken after the sample is written, or the first cleanup would already
    // report a difference.
    void initTestCase()
    {
        m_db = m_tmp.filePath(QStringLiteral("Sample"));
        makeSample(m_db);
        m_before = snapshot(m_db);
    }
    // Neither command ever writes: every test leaves the directory as it was.
    void cleanup() { QCOMPARE(snapshot(m_db), m_before); }

    void searchPlain_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("out");
        // Matching is by substring, so "COURAGE" also finds "Encouragement". Its \r\n comes out as
        // two blanks, one for each character, which keeps a hit on one line.
        QTest::newRow("folded, one line per folder, tree order")
            << QStringList{"--text", "COURAGE"} << 0
            << QByteArray("Folder 1\tCourage, mon été\n"
                          "Wisdom\tEncouragement  helps\n"
                          "Deep\tCourage, mon été\n");
        QTest::newRow("accented case folding")
            << QStringList{"--text", "ÉTÉ"} << 0
            << QByteArray("Folder 1\tCourage, mon été\nDeep\tCourage, mon été\n");
        // "Encouragement" drops out here, because its "courage" has letters on both sides.
        QTest::newRow("whole words") << QStringList{"--text", "courage", "--whole-words"} << 0
                                     << QByteArray("Folder 1\tCourage, mon été\nDeep\tCourage, "
                                                   "mon été\n");
        // The reverse of the folded search: lower-case "courage" stands inside "Encouragement",
        // while "Courage" begins with a capital and is passed over.
        QTest::newRow("case sensitive") << QStringList{"--text", "courage", "--case-sensitive"} << 0
                                        << QByteArray("Wisdom\tEncouragement  helps\n");
        // The two quotations in Deep contain an "o" too; only --no-subfolders keeps them out.
        QTest::newRow("folder without sub-folders, any case of its name")
            << QStringList{"--text", "o", "--folder", "wISDOM", "--no-subfolders"} << 0
            << QByteArray("Wisdom\tEncouragement  helps\n");
        // Sub-folders are searched unless refused: 103 is Wisdom and brings in Deep (104). Folder
        // 1 lies outside that branch, so "Courage" is listed for Deep alone.
        QTest::newRow("folder by id with sub-folders")
            << QStringList{"--text", "o", "--folder-id", "103"} << 0
            << QByteArray("Wisdom\tEncouragement  helps\nDeep\tCourage, mon été\n"
                          "Deep\tNo author here\n");
        // A surname is enough without --text, and a part of it in any case will do: "plat" finds
        // Plato.
        QTest::newRow("surname only") << QStringList{"--surname", "plat"} << 0
                                      << QByteArray("Wisdom\tEncouragement  helps\n");
        // Both conditions must hold: "Encouragement" has the text, but its author is Plato.
        QTest::newRow("text and surname")
            << QStringList{"--text", "courage", "--surname", "hugo"} << 0
            << QByteArray("Folder 1\tCourage, mon été\nDeep\t"
                          "Courage, mon été\n");
        // The word occurs in the deleted quotation alone. An empty result gives status 1 with
        // nothing printed, not even a message, as searchPlain checks standard error for each row.
        QTest::newRow("nothing found") << QStringList{"--text", "deleted"} << 1 << QByteArray();
    }
    void searchPlain()
    {
        QFETCH(QStringList, options);
        QFETCH(int, status);
        QFETCH(QByteArray, out);
        const Run r = cli(QStringList{"search", m_db} + options);
        // Compared before the status, so a failing row shows the actual lines rather than just a
        // number.
        QCOMPARE(r.out, out);
        QCOMPARE(r.status, status);
        QVERIFY(r.err.isEmpty());
    }

    void searchJson()
    {
        // The options stand on both sides of the directory here, so their place must not matter.
        // "o" gives four hits: quotation 0 in Folder 1, 1 in Wisdom, then 0 and 2 in Deep.
        const Run r = cli({"search", "--format", "json", m_db, "--text", "o"});
        QCOMPARE(r.status, 0);
        QJsonParseError error;
        const QJsonArray hits = QJsonDocument::fromJson(r.out, &error).array();
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(hits.size(), 4);
        const QJsonObject first = hits[0].toObject();
        // QJsonObject returns its keys sorted, so this checks which keys exist, not the order they
        // were written in.
        QCOMPARE(first.keys(), (QStringList{"Extract", "Folder", "FolderId", "Quote"}));
        QCOMPARE(first["FolderId"].toInt(), 101);
        QCOMPARE(first["Folder"].toString(), QStringLiteral("Folder 1"));
        QCOMPARE(first["Quote"].toInt(), 0);
        QCOMPARE(first["Extract"].toString(), QString::fromUtf8("Courage, mon été"));
        // The index among live quotations, as export numbers them.
        QCOMPARE(hits[1]["Quote"].toInt(), 1);
        // JSON keeps the line break that the plain form turns into blanks.
        QCOMPARE(hits[1]["Extract"].toString(), QStringLiteral("Encouragement\r\nhelps"));
        QCOMPARE(hits[3]["Quote"].toInt(), 2);
        QCOMPARE(hits[3]["FolderId"].toInt(), 104);
        const Run none = cli({"search", "--format", "json", m_db, "--text", "zzz"});
        QCOMPARE(none.status, 1);
        // With no hits the output is still a valid JSON document; only the status tells a script
        // that nothing was found.
        QCOMPARE(none.out, QByteArray("[]\n"));
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no text and no surname") << QStringList{"search", "DB"};
        // A folder that does not exist counts as a wrong argument, status 2, and not as a search
        // without hits, status 1.
        QTest::newRow("unknown folder")
            << QStringList{"search", "DB", "--text", "a", "--folder", "Nowhere"};
        QTest::newRow("unknown folder id")
            << QStringList{"search", "DB", "--text", "a", "--folder-id", "555"};
        QTest::newRow("both folder options") << QStringList{
            "search", "DB", "--text", "a", "--folder", "Wisdom", "--folder-id", "102"};
        QTest::newRow("unknown option") << QStringList{"search", "DB", "--text", "a", "--fast"};
        QTest::newRow("missing value") << QStringList{"search", "DB", "--text"};
        QTest::newRow("other format")
            << QStringList{"search", "DB", "--text", "a", "--format", "xml"};
        QTest::newRow("random: unknown folder")
            << QStringList{"random", "DB", "--folder", "Nowhere"};
        QTest::newRow("random: bad count") << QStringList{"random", "DB", "--count", "0"};
        QTest::newRow("random: bad rating") << QStringList{"random", "DB", "--min-rating", "x"};
        QTest::newRow("random: two directories") << QStringList{"random", "DB", "DB"};
    }
    void usageErrors()
    {
        QFETCH(QStringList, args);
        // Anchored at both ends, so only an argument that is exactly "DB" becomes the sample's
        // path.
        args.replaceInStrings(QRegularExpression("^DB$"), m_db);
        const Run r = cli(args);
        QCOMPARE(r.status, 2);
        QVERIFY(r.out.isEmpty());
        QVERIFY(r.err.startsWith("pithbook-cli " + args.first().toUtf8() + ": "));
    }

    void notADatabase()
    {
        QTemporaryDir empty;
        for (const char* command : {"search", "random"}) {
            const Run r = cli({command, empty.path(), "--text", "a"});
            // Comparing with a QByteArray compares the characters; two char pointers would compare
            // addresses. Status 2 for random shows that a wrong option is reported ahead of the
            // missing database.
            QCOMPARE(r.status, command == QByteArray("search") ? 1 : 2); // random has no --text
            QVERIFY(r.out.isEmpty());
        }
        const Run r = cli({"random", empty.path()});
        QCOMPARE(r.status, 1);
        QVERIFY(r.err.contains("not a Pithbook database"));
    }

    void randomPlainIsAFortuneCookie()
    {
        // Only the favourite passes: the draw is certain.
        const Run r = cli({"random", m_db, "--favourites"});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, QByteArray("Courage, mon été\n  -- Victor Hugo\n"));
        // An author without a first name keeps the blank; line breaks are the
        // platform's; two cookies are parted by a "%" line.
        const Run e =
            cli({"random", m_db, "--count", "2", "--min-rating", "10", "--folder", "Wisdom"});
        QCOMPARE(e.status, 0);
        const QByteArray cookieA = "Courage, mon été\n  -- Victor Hugo\n";
        const QByteArray cookieB = "Encouragement\nhelps\n  --  Plato\n";
        // Splitting at "%" leaves the line break after it at the head of the second cookie, which
        // the loop strips. Neither quotation contains a "%" itself.
        const QList<QByteArray> cookies = e.out.split('%');
        QCOMPARE(cookies.size(), 2);
        for (QByteArray c : cookies) {
            if (c.startsWith('\n'))
                c.remove(0, 1);
            // Draws may repeat, so each cookie may be either text, in any order. "Courage"
            // qualifies through its second folder, Deep, below Wisdom.
            QVERIFY2(c == cookieA || c == cookieB, c.constData());
        }
    }

    void randomJsonAndFilters()
    {
        // 400 draws from the three live quotations: each comes up, and no
        // other; the draws are independent, so a repeat in a row happens.
        const Run r = cli({"random", m_db, "--count", "400", "--format", "json"});
        QCOMPARE(r.status, 0);
        const QJsonArray draws = QJsonDocument::fromJson(r.out).array();
        QCOMPARE(draws.size(), 400);
        QMap<int, int> seen;
        bool repeated = false;
        for (int i = 0; i < draws.size(); ++i) {
            const QJsonObject d = draws[i].toObject();
            QCOMPARE(d.keys(), (QStringList{"Author", "Quote", "Text"}));
            ++seen[d["Quote"].toInt()];
            // The test for i > 0 comes first, so the first draw is not compared with an entry
            // before the array.
            repeated |= i > 0 && draws[i - 1]["Quote"] == d["Quote"];
            if (d["Quote"].toInt() == 2) {
                QCOMPARE(d["Author"].toString(), QString()); // no such author
                QCOMPARE(d["Text"].toString(), QStringLiteral("No author here"));
            }
        }
        // A QMap keeps its keys sorted, so one comparison catches both a missing quotation and an
        // unexpected one.
        QCOMPARE(seen.keys(), (QList<int>{0, 1, 2}));
        // With equal chances the count is about 133 with a standard deviation near 9.4, so 80 lies
        // more than five deviations below and chance will hardly ever fail this.
        for (int n : seen)
            QVERIFY2(n > 80, "each of three should come up about 133 times in 400");
        QVERIFY(repeated);

        const Run high = cli({"random", m_db, "--min-rating", "50", "--format", "json"});
        QCOMPARE(high.status, 0);
        QCOMPARE(QJsonDocument::fromJson(high.out).array().at(0).toObject().value("Quote").toInt(),
                 0);
        // One above the highest rating in the sample, 80, so nothing is left to draw from.
        const Run none = cli({"random", m_db, "--min-rating", "81"});
        QCOMPARE(none.status, 1);
        QVERIFY(none.out.isEmpty());
    }

    void randomOnAnEmptyDatabase()
    {
        QTemporaryDir tmp;
        Database db;
        // A tree without quotations is still a valid database: the draw fails for want of anything
        // to draw, not because the directory is refused.
        db.buildDefaultTree();
        QVERIFY(WriteDatabaseFiles(tmp.path(), db).ok());
        const Run r = cli({"random", tmp.path()});
        QCOMPARE(r.status, 1);
        QVERIFY(r.out.isEmpty());
    }

    // Draws read the quotes file's table, kept in the cache folder: made at
    // the first draw, made again once the file changed (an add).
    void drawsFollowTheFileThroughTheirTable()
    {
        QTemporaryDir tmp;
        // Set before the first draw, so the table lands in this test's own directory and not in
        // the user's cache.
        qputenv("XDG_CACHE_HOME", QFile::encodeName(tmp.filePath("cache")));
        const QString db = tmp.filePath("db");
        QVERIFY(writeSampleDatabase(db, 3));
        // Sixty draws make a missing text very unlikely: with four quotations, each has a chance
        // of 0.75^60, about 3 in 100 million, of not coming up.
        const auto drawnTexts = [&db] {
            const Run r = cli({"random", db, "--count", "60", "--format", "json"});
            QSet<QString> texts;
            for (const QJsonValue& v : QJsonDocument::fromJson(r.out).array())
                texts.insert(v.toObject().value("Text").toString());
            return texts;
        };
        QCOMPARE(drawnTexts(), (QSet<QString>{"quote 0", "quote 1", "quote 2"}));
        QCOMPARE(QDir(tmp.filePath("cache/Pithbook/quotes")).entryList({"*.index"}).size(), 1);
        QCOMPARE(cli({"add", db, "--folder", "Folder 1", "--text", "added"}).status, 0);
        // A table kept from before the add would not know the fourth quotation, and "added" could
        // not be drawn.
        QCOMPARE(drawnTexts(), (QSet<QString>{"quote 0", "quote 1", "quote 2", "added"}));
        qunsetenv("XDG_CACHE_HOME");
    }
};

// No display is needed: this main creates a QCoreApplication only.
QTEST_GUILESS_MAIN(TestFindingCli)
#include "tst_findingcli.moc"
