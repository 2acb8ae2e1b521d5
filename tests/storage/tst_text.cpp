/*
 * Exercises the Windows-1252 byte conversions, two kinds of case folding and the case-insensitive
 * search that has to agree with them. Qt Test runs a slot once for each row its `_data` partner
 * adds, and QFETCH picks the values up by column name and type. A search object is built from a
 * Unicode needle and then asked for a position in Unicode text or for a yes or no on raw bytes;
 * both answers must match.
 */
#include "storage/TextSearch.h"
#include "storage/Win1252.h"

#include <QTest>

class TestText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void everyCodeRoundTrips()
    {
        // Windows-1252 leaves five codes, such as 0x81, without a character. They are included
        // here, so they too must survive the trip, each as one UTF-16 unit.
        QByteArray all(256, '\0');
        for (int i = 0; i < 256; ++i)
            all[i] = char(i);
        const QString text = Win1252::toUnicode(all);
        QCOMPARE(text.size(), 256);
        QCOMPARE(text[0x80], QChar(0x20AC)); // €
        QCOMPARE(text[0x9F], QChar(0x0178)); // Ÿ
        QCOMPARE(text[0xE9], QChar(0x00E9)); // é
        QCOMPARE(Win1252::fromUnicode(text), all);
    }

    void unmappableCharactersBecomeQuestionMarks()
    {
        QCOMPARE(Win1252::fromUnicode(u"a\u4E2Db"), QByteArray("a?b"));
        QVERIFY(!Win1252::canEncode(u"\u4E2D"));
        QVERIFY(Win1252::canEncode(u"\u20AC\u0152"));
    }

    void upperCaseFolding_data()
    {
        QTest::addColumn<int>("lower");
        QTest::addColumn<int>("upper");
        QTest::newRow("a") << int('a') << int('A');
        QTest::newRow("z") << int('z') << int('Z');
        QTest::newRow("e acute") << 0xE9 << 0xC9;
        // The distance between cases varies: 0x9A to 0x8A is 0x10, while 0xE9 to 0xC9 is 0x20.
        QTest::newRow("s caron") << 0x9A << 0x8A;
        QTest::newRow("oe") << 0x9C << 0x8C;
        QTest::newRow("z caron") << 0x9E << 0x8E;
        // Subtracting 0x20 here would give 0xDF, the sharp s, so this pair needs its own rule.
        QTest::newRow("y diaeresis") << 0xFF << 0x9F;
        QTest::newRow("thorn") << 0xFE << 0xDE;
        // 0xF7 lies among the lower-case letters, but 0x20 below it is the multiplication sign,
        // 0xD7.
        QTest::newRow("division sign unchanged") << 0xF7 << 0xF7;
        QTest::newRow("sharp s unchanged") << 0xDF << 0xDF;
        QTest::newRow("micro unchanged") << 0xB5 << 0xB5;
        QTest::newRow("digit unchanged") << int('7') << int('7');
        QTest::newRow("upper stays") << 0xC9 << 0xC9;
    }
    void upperCaseFolding()
    {
        QFETCH(int, lower);
        QFETCH(int, upper);
        QCOMPARE(int(Win1252::upper(static_cast<unsigned char>(lower))), upper);
    }

    void nameComparisonFoldsOnlyAToZ()
    {
        QVERIFY(Win1252::equalsAZ("Folder 1", "fOLDER 1"));
        QVERIFY(!Win1252::equalsAZ("\xE9t\xE9", "\xC9T\xC9")); // été / ÉTÉ
        QVERIFY(Win1252::equalsAZ("\xE9t\xE9", "\xE9T\xE9"));
        QVERIFY(!Win1252::equalsAZ("abc", "abcd"));
        // Raw bytes would order these the other way, as 'a' is 0x61 and 'B' is 0x42.
        QVERIFY(Win1252::compareAZ("apple", "Banana") < 0);
        QVERIFY(Win1252::compareAZ("b", "B") == 0);
        QVERIFY(Win1252::compareAZ("ab", "a") > 0);
    }

    void foldedSearch_data()
    {
        QTest::addColumn<QByteArray>("needle");
        QTest::addColumn<QByteArray>("haystack");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("expected");
        QTest::newRow("plain") << QByteArray("love") << QByteArray("All you need is LOVE.") << 0
                               << 16;
        QTest::newRow("at start") << QByteArray("all") << QByteArray("All") << 0 << 0;
        QTest::newRow("at end") << QByteArray("end") << QByteArray("the END") << 0 << 4;
        QTest::newRow("absent") << QByteArray("xyz") << QByteArray("abcabc") << 0 << -1;
        QTest::newRow("longer than text") << QByteArray("abcd") << QByteArray("abc") << 0 << -1;
        QTest::newRow("single char") << QByteArray("q") << QByteArray("aQb") << 0 << 1;
        QTest::newRow("accented") << QByteArray("\xE9t\xE9") << QByteArray("L'\xC9T\xC9 est") << 0
                                  << 2;
        QTest::newRow("s caron") << QByteArray("\x9A") << QByteArray("x\x8A") << 0 << 1;
        QTest::newRow("y diaeresis") << QByteArray("\xFF") << QByteArray("\x9F") << 0 << 0;
        // The result counts from the start of the text, not from `from`: the match at 0 is skipped
        // and 3 is returned.
        QTest::newRow("from skips earlier") << QByteArray("ab") << QByteArray("ab ab") << 1 << 3;
        // Positions 0 and 1 match two letters and fail on the third. The match at 2 overlaps both,
        // so a failed attempt must not skip the letters it covered.
        QTest::newRow("overlapping") << QByteArray("aab") << QByteArray("aaaab") << 0 << 2;
        QTest::newRow("empty needle") << QByteArray() << QByteArray("abc") << 1 << 1;
        // The explicit length keeps the bytes after the zero, where a plain C string would end.
        QTest::newRow("zero byte in text") << QByteArray("b") << QByteArray("a\0b", 3) << 0 << 2;
    }
    void foldedSearch()
    {
        QFETCH(QByteArray, needle);
        QFETCH(QByteArray, haystack);
        QFETCH(int, from);
        QFETCH(int, expected);
        const FoldedSearch search(Win1252::toUnicode(needle));
        QCOMPARE(int(search.indexIn(Win1252::toUnicode(haystack), from)), expected);
        // `containedIn` takes no start position, so rows with another `from` can't be compared
        // with it.
        if (from == 0) // stored bytes, searched as bytes
            QCOMPARE(search.containedIn(haystack), expected >= 0);
    }

    // The search must agree with a plain fold-then-find on arbitrary bytes.
    void foldedSearchAgreesWithNaiveSearch()
    {
        // A fixed seed gives the same texts on every run, so a failure can be repeated.
        std::uint32_t seed = 12345;
        auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
        // Nine characters precede the terminating zero, and the `% 9` below must follow any change
        // to this list.
        const char alphabet[] = "aAbB\xE9\xC9\x9A\x8A ";
        for (int round = 0; round < 2000; ++round) {
            QByteArray hay, needle;
            // Texts have 0 to 39 characters and needles 1 to 4, so a needle can be longer than its
            // text but never empty.
            const int hn = int(next() % 40), nn = 1 + int(next() % 4);
            for (int i = 0; i < hn; ++i)
                hay += alphabet[next() % 9];
            for (int i = 0; i < nn; ++i)
                needle += alphabet[next() % 9];
            // One byte becomes one UTF-16 unit, so this byte position can be compared directly
            // with the one from `indexIn`.
            const int expected = int(Win1252::toUpper(hay).indexOf(Win1252::toUpper(needle)));
            const FoldedSearch search(Win1252::toUnicode(needle));
            QCOMPARE(int(search.indexIn(Win1252::toUnicode(hay))), expected);
            QCOMPARE(search.containedIn(hay), expected >= 0);
        }
    }
};

QTEST_GUILESS_MAIN(TestText)
#include "tst_text.moc"
