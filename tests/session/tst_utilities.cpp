/*
 * Checks the conversion between calendar dates and day counts held as doubles, and the helpers
 * that turn dates, file sizes, delimited lines, names and addresses into what the user sees or
 * opens. Qt Test calls each private slot by itself; a slot with a _data partner runs once for
 * every row of that table, and QFETCH picks the row's values by column name. The date checks share
 * one fixed moment and one fixed locale. No test leaves state behind, so their order does not
 * matter.
 */
#include "session/Utilities.h"
#include "storage/TDateTime.h"

#include <QTest>

namespace
{
// Wednesday 15 March 2023, 14:05:09
TDateTime sampleDate()
{
    // As a day count this is 45000 plus 50709 of the day's 86400 seconds, about 45000.587.
    return DateTimeValue::fromQDateTime(QDateTime(QDate(2023, 3, 15), QTime(14, 5, 9)));
}
// Fixed, so that day and month names and the decimal sign do not follow the settings of the
// machine running the tests.
const QLocale kLocale(QLocale::English, QLocale::UnitedKingdom);
} // namespace

class TestUtilities : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void tdatetimeConversions()
    {
        // Day 0 is 30 December 1899; the whole part counts days from there and the fraction is the
        // part of the day gone by, so .75 below is 18:00.
        QCOMPARE(DateTimeValue::fromDate(QDate(1899, 12, 30)), 0.0);
        QCOMPARE(DateTimeValue::fromDate(QDate(2000, 1, 1)), 36526.0);
        QCOMPARE(DateTimeValue::toQDateTime(36526.75), QDateTime(QDate(2000, 1, 1), QTime(18, 0)));
        // Before 1899 the fraction is the time of day without its sign.
        QCOMPARE(DateTimeValue::toQDateTime(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
        // The way back must give the same number: day -1, then a quarter of a day written with the
        // minus sign. Plain addition would take -1.25 for 18:00 on 28 December.
        QCOMPARE(DateTimeValue::fromQDateTime(QDateTime(QDate(1899, 12, 29), QTime(6, 0))), -1.25);
        // A fraction that rounds to the next midnight.
        QCOMPARE(DateTimeValue::toQDateTime(1.9999999999),
                 QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
        QCOMPARE(DateTimeValue::isoText(sampleDate()), QStringLiteral("2023-03-15T14:05:09"));
        // Zero counts as no date here, although fromDate gives the same number for 30 December
        // 1899.
        QCOMPARE(DateTimeValue::isoText(0), QString());
        // The size has to be checked before the number becomes a whole day count: converting a
        // double that does not fit an integer type is undefined in C++.
        QVERIFY(!DateTimeValue::toQDateTime(1e300).isValid());
    }

    // The formats with a fixed layout; 0, 2 and 3 depend on the locale and are checked in
    // localeFormats.
    void dateText_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("withTime");
        // The only row where the time is not simply added after a comma: the date itself changes
        // to a short month and year and loses its comma.
        QTest::newRow("1") << 1 << "Wednesday, 15 March 2023"
                           << "Wednesday 15 Mar 23, 14:05:09";
        QTest::newRow("4") << 4 << "Wednesday"
                           << "Wednesday, 14:05:09";
        QTest::newRow("5") << 5 << "Wed 15 Mar 23"
                           << "Wed 15 Mar 23, 14:05:09";
        QTest::newRow("6") << 6 << "Mar 15 23"
                           << "Mar 15 23, 14:05:09";
        QTest::newRow("7") << 7 << "23 Mar 15"
                           << "23 Mar 15, 14:05:09";
        QTest::newRow("8") << 8 << "15 Mar 23"
                           << "15 Mar 23, 14:05:09";
        QTest::newRow("9") << 9 << "15/03/23"
                           << "15/03/23, 14:05:09";
        QTest::newRow("10") << 10 << "03/15/23"
                            << "03/15/23, 14:05:09";
        QTest::newRow("11") << 11 << "23/03/15"
                            << "23/03/15, 14:05:09";
    }
    void dateText()
    {
        QFETCH(int, index);
        QFETCH(QString, date);
        QFETCH(QString, withTime);
        QCOMPARE(DateText(index, sampleDate(), kLocale), date);
        QCOMPARE(DateTimeText(index, sampleDate(), kLocale), withTime);
    }

    void localeFormats()
    {
        const QDate d(2023, 3, 15);
        const QString shortDate = kLocale.toString(d, QLocale::ShortFormat);
        QCOMPARE(DateText(3, sampleDate(), kLocale), shortDate);
        QCOMPARE(DateText(2, sampleDate(), kLocale), kLocale.toString(d, QLocale::LongFormat));
        QCOMPARE(DateTimeText(3, sampleDate(), kLocale), shortDate + ", 14:05:09");
        // "c": short date and long time, the time left out at midnight.
        QVERIFY(DateText(0, sampleDate(), kLocale).startsWith(shortDate + ' '));
        // Only the clock part is looked for, since a locale's long time may carry more, such as a
        // time zone.
        QVERIFY(DateText(0, sampleDate(), kLocale).contains("14:05:09"));
        QCOMPARE(DateText(0, DateTimeValue::fromDate(d), kLocale), shortDate);
    }

    void emptyDateTexts_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("date");
        QTest::newRow("no date") << 3 << 0.0;
        // Day 1 is 31 December 1899, a real day for the conversions, yet it gives no text.
        QTest::newRow("one") << 3 << 1.0;
        // 45000 is 15 March 2023, a good date, so in this row and the next the index alone causes
        // the empty text.
        QTest::newRow("index too large") << 12 << 45000.0;
        QTest::newRow("index negative") << -1 << 45000.0;
        QTest::newRow("beyond the limit") << 0 << 2146790053.0;
        // Three million days lead to the year 10113, past the four-digit years.
        QTest::newRow("beyond the calendar") << 0 << 3000000.0;
    }
    void emptyDateTexts()
    {
        QFETCH(int, index);
        QFETCH(double, date);
        QCOMPARE(DateText(index, date, kLocale), QString());
        QCOMPARE(DateTimeText(index, date, kLocale), QString());
    }

    void sizes()
    {
        // The figures fit whole kilobytes plus one, not rounding up: 1024 / 1024 + 1 is 2, and an
        // empty file still shows 1 KB.
        QCOMPARE(SizeInKB(0), QStringLiteral("1 KB"));
        QCOMPARE(SizeInKB(1023), QStringLiteral("1 KB"));
        QCOMPARE(SizeInKB(1024), QStringLiteral("2 KB"));
        QCOMPARE(SizeInMB(0, kLocale), QStringLiteral("0.0 MB"));
        QCOMPARE(SizeInMB(1572864, kLocale), QStringLiteral("1.5 MB"));
        QCOMPARE(SizeInMB(qint64(1234) * 1048576 + 524288, kLocale), QStringLiteral("1,234.5 MB"));
        QCOMPARE(SizeInMB(1572864, QLocale(QLocale::German)), QStringLiteral("1,5 MB"));
    }

    void splitDelimited_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("quoted comma and empty field")
            << "one,\"two, too\",,four" << QStringList{"one", "two, too", "", "four"};
        // A delimiter ends a field, and what follows the last one counts only if there is
        // something: two commas alone give two empty fields, not three.
        QTest::newRow("trailing comma") << "a,b," << QStringList{"a", "b"};
        QTest::newRow("empty line") << "" << QStringList{};
        QTest::newRow("only commas") << ",," << QStringList{"", ""};
        QTest::newRow("quotes inside a word")
            << "say \"hi\" now,x" << QStringList{"say hi now", "x"};
        // Without a closing quote the rest of the line, commas included, is one field.
        QTest::newRow("unclosed quote") << "\"a,b" << QStringList{"a,b"};
    }
    void splitDelimited()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, fields);
        QCOMPARE(SplitDelimited(line, ','), fields);
    }

    void capitalizeWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("delimiters");
        QTest::addColumn<QString>("expected");
        QTest::newRow("blank") << "hELLO wORLD"
                               << " "
                               << "Hello World";
        QTest::newRow("several delimiters") << "o'neil-smith"
                                            << "'-"
                                            << "O'Neil-Smith";
        // An accented first letter is not raised, but it still counts as the start of the word, so
        // the C after it is lowered.
        QTest::newRow("accents untouched")
            << QString::fromUtf8("éCOLE élan") << " " << QString::fromUtf8("école élan");
        QTest::newRow("empty") << ""
                               << " "
                               << "";
    }
    void capitalizeWords()
    {
        QFETCH(QString, text);
        QFETCH(QString, delimiters);
        QFETCH(QString, expected);
        QCOMPARE(CapitalizeWords(text, delimiters), expected);
    }

    void urlToOpen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("url"); // empty: nothing is opened
        QTest::newRow("mail") << "jane@example.org"
                              << "mailto:jane@example.org";
        QTest::newRow("mail with prefix") << "MAILTO:jane@example.org"
                                          << "MAILTO:jane@example.org";
        QTest::newRow("web") << "https://www.example.org/a"
                             << "https://www.example.org/a";
        QTest::newRow("www only") << "www.example.org"
                                  << "http://www.example.org";
        QTest::newRow("blanks around") << "  http://example.org  "
                                       << "http://example.org";
        QTest::newRow("at sign first") << "@example"
                                       << "";
        QTest::newRow("bare domain") << "example.org"
                                     << "";
        QTest::newRow("empty") << "   "
                               << "";
        QTest::newRow("file url") << "file:///etc/passwd#http://"
                                  << "";
        QTest::newRow("script") << "javascript:alert('http://x')"
                                << "";
        QTest::newRow("www inside text") << "see www.example.org"
                                         << "";
        QTest::newRow("other scheme") << "ftp://www.example.org"
                                      << "";
    }
    void urlToOpen()
    {
        QFETCH(QString, text);
        QFETCH(QString, url);
        const std::optional<QUrl> chosen = UrlToOpen(text);
        if (url.isEmpty()) {
            // The message needs its own test of chosen, because reading an empty optional is
            // undefined.
            QVERIFY2(!chosen, qPrintable(chosen ? chosen->toString() : QString()));
        } else {
            QVERIFY(chosen);
            // The expected text goes through QUrl too, which lowers the scheme: MAILTO: becomes
            // mailto: on both sides.
            QCOMPARE(chosen->toString(), QUrl(url).toString());
        }
    }
};

QTEST_GUILESS_MAIN(TestUtilities)
#include "tst_utilities.moc"
