/*
 * Tests the form in which texts are stored: Windows-1252 bytes, with characters outside that code
 * page written as decimal references such as "&#321;". Encoding and decoding must undo each other,
 * including for typed text that looks like a reference. Cutting, sorting and searching work on the
 * stored bytes but have to give the results of the characters, so most tests run the byte version
 * and the QString version side by side. The last test ties the byte folding tables to the folding
 * of characters.
 */
#include "storage/StoredText.h"
#include "storage/TextFolding.h"
#include "storage/TextSearch.h"
#include "storage/Win1252.h"

#include <QRandomGenerator>
#include <QTest>

// Texts of every script in and out of their stored form, and how searches
// and sorts treat them.
class TestStoredText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void storedForms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("stored");
        // The digit 5 is written as \x35 because a plain 5 after \x80 would be read as part of the
        // hex escape.
        QTest::newRow("Western text as its bytes")
            << QString::fromUtf8("Café “€5” – ÿ & ‰")
            << QByteArray("Caf\xE9 \x93\x80\x35\x94 \x96 \xFF & \x89");
        // The literal is split after \xF3 because d is a hex digit too and would be drawn into the
        // escape.
        QTest::newRow("Polish") << QString::fromUtf8("Łódź")
                                << QByteArray("&#321;\xF3"
                                              "d&#378;");
        QTest::newRow("Greek") << QString::fromUtf8("γνῶθι")
                               << QByteArray("&#947;&#957;&#8182;&#952;&#953;");
        QTest::newRow("Russian") << QString::fromUtf8("Ахматова")
                                 << QByteArray(
                                        "&#1040;&#1093;&#1084;&#1072;&#1090;&#1086;&#1074;&#1072;");
        QTest::newRow("Chinese") << QString::fromUtf8("老子") << QByteArray("&#32769;&#23376;");
        QTest::newRow("emoji, one reference for the pair")
            << QString::fromUtf8("a😀") << QByteArray("a&#128512;");
        QTest::newRow("zero character")
            << QStringLiteral("a") + QChar(0) + QStringLiteral("b") << QByteArray("a&#0;b");
        QTest::newRow("unpaired surrogate") << QString(QChar(0xD800)) << QByteArray("&#55296;");
        // Text that would read as a reference has its ampersand stored as "&#38;"; the rest stays
        // plain. Decoding turns that back into "&" and does not look at the result again, so
        // "&#38;#321;" gives "&#321;" and not the letter.
        QTest::newRow("typed reference kept as typed")
            << QStringLiteral("&#321;") << QByteArray("&#38;#321;");
        QTest::newRow("typed escape of an ampersand")
            << QStringLiteral("&#38;") << QByteArray("&#38;#38;");
        QTest::newRow("typed zero reference") << QStringLiteral("&#0;") << QByteArray("&#38;#0;");
        // These stay as they are in both directions, since decoding does not take them for
        // references: no digits, hex digits, a leading zero, characters the code page holds itself
        // (169 and 65), and numbers above the last code point, 1114111. Escaping them would change
        // bytes without need.
        QTest::newRow("ampersands that read as nothing")
            << QStringLiteral("& &# &#; &#x141; &#0321; &#169; &#65; &#1114112; &#12345678;")
            << QByteArray("& &# &#; &#x141; &#0321; &#169; &#65; &#1114112; &#12345678;");
        QTest::newRow("last code point")
            << QString::fromUcs4(U"\U0010FFFF") << QByteArray("&#1114111;");
    }
    void storedForms()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, stored);
        QCOMPARE(StoredText::encode(text), stored);
        QCOMPARE(StoredText::decode(stored), text);
        // The size worked out for a text must be that of its encoded form, references included:
        // "a&#128512;" counts 10.
        QCOMPARE(StoredText::storedSize(text), stored.size());
    }

    // A database holding only Windows-1252 characters keeps its bytes.
    void everyCodePageTextKeepsItsBytes()
    {
        QByteArray all;
        // Zero is left out because it is stored as "&#0;". The loop includes the five bytes to
        // which Windows-1252 assigns no character, such as 0x81; they must survive as well.
        for (int b = 1; b < 256; ++b)
            all += char(b);
        // Adds near misses: a reference without its semicolon, one without digits, and one for a
        // character of the code page.
        all += "&#321 &#; &#169;";
        QCOMPARE(StoredText::encode(Win1252::toUnicode(all)), all);
        QCOMPARE(StoredText::decode(all), Win1252::toUnicode(all));
        QVERIFY(!StoredText::hasReference(all));
        QVERIFY(StoredText::hasReference("x&#321;"));
    }

    // A cut at any limit ends between characters: the part reads as the
    // beginning of the text.
    void cutsNeverSplitAReference()
    {
        const QString text = QString::fromUtf8("aŁ😀&#38;b日");
        const QByteArray stored = StoredText::encode(text);
        QCOMPARE(stored, QByteArray("a&#321;&#128512;&#38;#38;b&#26085;"));
        // Entry n is the cut for limit n. The characters end at bytes 1, 7 and 16, then at 21 for
        // the escaped ampersand, 22 to 25 for "#38;", 26 for b and 34. A limit of 15 falls inside
        // the emoji's reference and so goes back to 7.
        const QList<int> cuts{0,  1,  1,  1,  1,  1,  1,  7,  7,  7,  7,  7,
                              7,  7,  7,  7,  16, 16, 16, 16, 16, 21, 22, 23,
                              24, 25, 26, 26, 26, 26, 26, 26, 26, 26, 34};
        for (int limit = 0; limit <= stored.size(); ++limit) {
            const qsizetype cut = StoredText::cutPoint(stored, limit);
            QCOMPARE(int(cut), cuts.value(limit));
            QVERIFY(text.startsWith(StoredText::decode(stored.first(cut))));
            // Encoding straight to a limit must give the same bytes as encoding everything and
            // cutting afterwards.
            QCOMPARE(StoredText::encodeCut(text, limit), stored.first(cut));
        }
        // The emoji counts as one character although a QString holds it as two units: 1 + 6 + 9 =
        // 16.
        QCOMPARE(int(StoredText::sizeOfCharacters(stored, 3)), 16);
    }

    void sortOrder()
    {
        // Western characters as before; every other after them by code point.
        const QList<QByteArray> sorted{"apple",
                                       "Banana",
                                       "banana",
                                       "z",
                                       "\xE9t\xE9",
                                       "\xFF",
                                       "&#321;\xF3"
                                       "d&#378;",
                                       "&#963;",
                                       "&#32769;"};
        for (qsizetype i = 0; i + 1 < sorted.size(); ++i) {
            // Neighbours may compare as equal, as "Banana" and "banana" do, hence <= 0. Comparing
            // the raw bytes would fail here, because '&' comes before the letters and would move
            // the references to the front.
            QVERIFY2(StoredText::compareAZ(sorted[i], sorted[i + 1]) <= 0, sorted[i].constData());
            const QString a = StoredText::decode(sorted[i]), b = StoredText::decode(sorted[i + 1]);
            // Both overloads must return the same number, not merely the same sign.
            QCOMPARE(StoredText::compareAZ(QStringView(a), QStringView(b)),
                     StoredText::compareAZ(sorted[i], sorted[i + 1]));
        }
        QCOMPARE(StoredText::compareAZ("banana", "BANANA"), 0);
        // As bytes, '&' is below 0xFF; as characters, U+0141 comes after U+00FF.
        QVERIFY(StoredText::compareAZ("a&#321;", "a\xFF") > 0);
        QVERIFY(StoredText::compareAZ("a&#38;#321;", "a&") > 0); // "&#321;" typed is longer
    }

    // Two heads that differ order their texts as the whole comparison does.
    void sortHeadsAgreeWithTheComparison()
    {
        // A fixed seed keeps the 3000 pairs the same from run to run.
        QRandomGenerator rng(7);
        // Holds both cases, the neighbours on either side of the code page's edge (U+00FF and
        // U+0141), a plain ampersand and a surrogate pair.
        const QStringList pieces{"a", "B", "\u00FF", "\u0141", "\u00E9", "&", " ", "\U0001F600"};
        const auto randomText = [&] {
            QString t;
            // The upper bound is excluded, so a text has 0 to 21 pieces; empty texts take part
            // too.
            for (int i = rng.bounded(0, 22); i > 0; --i)
                t += pieces[rng.bounded(int(pieces.size()))];
            return t;
        };
        for (int round = 0; round < 3000; ++round) {
            const QString a = randomText(), b = randomText();
            const QByteArray sa = StoredText::encode(a), sb = StoredText::encode(b);
            const int whole = StoredText::compareAZ(sa, sb);
            const auto ha = StoredText::sortHead(sa), hb = StoredText::sortHead(sb);
            QCOMPARE(ha, StoredText::sortHead(QStringView(a)));
            // Equal heads decide nothing, and the whole comparison is then needed. Different heads
            // must give its sign, so texts that compare as equal may not have different heads.
            // Both sides are reduced to -1, 0 or 1 because the size of the result has no meaning.
            if (ha != hb)
                QCOMPARE(ha < hb ? -1 : 1, whole < 0 ? -1 : (whole > 0 ? 1 : 0));
        }
    }

    void searchesFoldEveryScript_data()
    {
        QTest::addColumn<QString>("needle");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("ignoreAccents");
        QTest::addColumn<bool>("found");
        QTest::newRow("Polish upper finds lower") << "ŻÓŁĆ"
                                                  << "żółć" << false << false << true;
        QTest::newRow("Greek upper finds lower") << "ΣΕΑΥΤΌΝ"
                                                 << "γνῶθι σεαυτόν" << false << false << true;
        // The text holds only the final form of the letter, so both forms have to fold to one.
        QTest::newRow("final sigma") << "σ"
                                     << "λόγος" << false << false << true;
        QTest::newRow("Russian") << "АХМАТОВА"
                                 << "Анна Ахматова" << false << false << true;
        QTest::newRow("case kept when asked") << "ŻÓŁĆ"
                                              << "żółć" << true << false << false;
        QTest::newRow("accents count by default") << "cafe"
                                                  << "café" << false << false << false;
        QTest::newRow("accents ignored") << "cafe"
                                         << "CAFÉ" << false << true << true;
        // Unicode gives the stroked letter no decomposition, so removing combining marks would not
        // turn it into a plain l; it needs a rule of its own.
        QTest::newRow("stroke ignored") << "lodz"
                                        << "Łódź" << false << true << true;
        QTest::newRow("accented needle, plain text") << "Łódź"
                                                     << "LODZ" << false << true << true;
        QTest::newRow("accents ignored, case kept") << "Lodz"
                                                    << "łódź" << true << true << false;
        // U+00B5 and U+03BC share one upper-case letter in Unicode, so a plain upper-casing would
        // make them match. Folding keeps them apart.
        QTest::newRow("micro is not Greek mu") << "µ"
                                               << "μ" << false << false << false;
        // Folding goes from one character to one character; the sharp s is not widened to two
        // letters.
        QTest::newRow("sharp s stays") << "ss"
                                       << "ß" << false << false << false;
        QTest::newRow("y diaeresis") << "ÿ"
                                     << "Ÿ" << false << false << true;
        QTest::newRow("Chinese") << "老子"
                                 << "《老子》" << false << false << true;
        QTest::newRow("emoji") << "😀"
                               << "smile 😀" << false << true << true;
        QTest::newRow("typed reference is text") << "&#321;"
                                                 << "&#321; is Ł" << false << false << true;
        // The stored form of the letter is exactly the bytes of this needle, so a plain search of
        // the bytes would wrongly find it.
        QTest::newRow("reference does not find the letter") << "&#321;"
                                                            << "Ł" << false << false << false;
        // Where an '&' stands beside the sixteen-byte blocks of the byte scan.
        const QString filler(40, u'x');
        QTest::newRow("found before a far reference") << "Tolstoy"
                                                     << "tolstoy " + filler + " Ł" << false << false << true;
        QTest::newRow("found after a reference") << "Tolstoy"
                                                 << "Ł " + filler + " TOLSTOY" << false << false << true;
        QTest::newRow("found after a plain ampersand") << "Tolstoy"
                                                       << "War & Peace " + filler + " Tolstoy" << false
                                                       << false << true;
        QTest::newRow("plain ampersand, not found") << "Tolstoy"
                                                    << filler + " & " + filler << false << false << false;
        QTest::newRow("ampersand in the needle") << "war & peace"
                                                 << filler + "War & Peace" << false << false << true;
        // The digits belong to the stored form of the letter, not to the text, and must not match.
        QTest::newRow("digits of a far reference") << "321"
                                                   << filler + filler + "Ł" + filler << false << false
                                                   << false;
        QTest::newRow("digits of a near reference") << "#3"
                                                    << "Ł" << false << false << false;
        // The match begins with the last plain x of the filler and ends in the reference, so it
        // crosses from one kind of stored character to the other.
        QTest::newRow("reference at the very end") << "xł"
                                                   << filler + "Ł" << false << false << true;
    }
    void searchesFoldEveryScript()
    {
        QFETCH(QString, needle);
        QFETCH(QString, text);
        QFETCH(bool, matchCase);
        QFETCH(bool, ignoreAccents);
        QFETCH(bool, found);
        const FoldedSearch search(needle, {matchCase, ignoreAccents});
        // The same search runs over the stored bytes and over the QString, and both must give the
        // expected answer.
        QCOMPARE(search.containedIn(StoredText::encode(text)), found);
        QCOMPARE(search.indexIn(text) >= 0, found);
    }

    // The byte path for code-page texts and the character path agree on
    // every pair of code-page characters.
    void byteTablesAgreeWithCharacterFolding()
    {
        // The four combinations of matchCase and ignoreAccents, in that order.
        for (const FoldOptions o : {FoldOptions{false, false}, FoldOptions{true, false},
                                    FoldOptions{false, true}, FoldOptions{true, true}}) {
            const unsigned char* table = TextFolding::byteTable(o);
            for (int b = 0; b < 256; ++b) {
                const char16_t u = Win1252::toUnicode(static_cast<unsigned char>(b));
                // The table gives a byte, so this also shows that folding a code-page character
                // stays within the code page. The casts to int let a failure print the two values
                // as numbers.
                QCOMPARE(int(Win1252::toUnicode(table[b])), int(TextFolding::fold(u, o)));
            }
        }
        // Western folding is the code page's own.
        const unsigned char* upper = TextFolding::byteTable({});
        for (int b = 0; b < 256; ++b)
            QCOMPARE(int(upper[b]), int(Win1252::upper(static_cast<unsigned char>(b))));
    }
};

QTEST_GUILESS_MAIN(TestStoredText)
#include "tst_storedtext.moc"
