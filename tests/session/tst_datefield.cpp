// Date entry fields: a stored date shown in the short date format with a
// four-digit year, and the typed text read back.

#include "session/DateField.h"
#include "storage/TDateTime.h"

#include <QTest>

namespace
{
// The three locales differ in the order of day and month, in the separator and in the width of the
// year, so a rule that fits one of them by luck fails on another.
const QLocale kUS(QLocale::English, QLocale::UnitedStates); // short format M/d/yy
const QLocale kUK(QLocale::English, QLocale::UnitedKingdom);
const QLocale kDE(QLocale::German, QLocale::Germany);

// Expected values go through the same conversion the program uses: a whole number of days, with no
// time of day. A time is added as a fraction, as in day(1900, 5, 1) + 0.5.
TDateTime day(int y, int m, int d)
{
    return DateTimeValue::fromDate(QDate(y, m, d));
}
} // namespace

class TestDateField : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void formatHasFourDigitYear()
    {
        // The locale's own format gives the year two digits here; only the year is widened, while
        // the order, the separator and the one-digit month and day stay.
        QCOMPARE(DateField::format(kUS), QStringLiteral("M/d/yyyy"));
        QCOMPARE(DateField::format(kUK), QStringLiteral("dd/MM/yyyy"));
        QCOMPARE(DateField::format(kDE), QStringLiteral("dd.MM.yyyy"));
    }

    void roundTrip_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<TDateTime>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("US") << kUS << day(1952, 3, 11) << QStringLiteral("3/11/1952");
        QTest::newRow("UK") << kUK << day(1952, 3, 11) << QStringLiteral("11/03/1952");
        QTest::newRow("DE") << kDE << day(2001, 12, 24) << QStringLiteral("24.12.2001");
        // Before the epoch the values are negative; the century must survive.
        QTest::newRow("1564, not 1964") << kUS << day(1564, 4, 23) << QStringLiteral("4/23/1564");
        // Given as a number and not through day(), so the row pins the count itself: 1.0 is 31
        // December 1899, which puts 0, used as "no date", on the day before.
        QTest::newRow("first day") << kUK << 1.0 << QStringLiteral("31/12/1899");
    }
    void roundTrip()
    {
        QFETCH(QLocale, locale);
        QFETCH(TDateTime, value);
        QFETCH(QString, text);
        QCOMPARE(DateField::text(value, locale), text);
        QCOMPARE(DateField::value(text, locale), value);
    }

    // -1: refused (the editor says so and stays open).
    void readsWhatPeopleType_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<TDateTime>("value");
        // Empty and blank texts are readable and mean no date. A refused text gives 0.0 from
        // value() too, so only parse() and isReadable() tell the two apart.
        QTest::newRow("empty") << kUS << QString() << 0.0;
        QTest::newRow("blanks") << kUS << QStringLiteral("   ") << 0.0;
        QTest::newRow("not a date") << kUS << QStringLiteral("spring 1820") << -1.0;
        // Rightly formed, but not in the calendar: it is refused, not rolled over into March.
        QTest::newRow("no such day") << kUS << QStringLiteral("2/30/1990") << -1.0;
        QTest::newRow("blanks around") << kUS << QStringLiteral(" 7/4/1776 ") << day(1776, 7, 4);
        // Two digits are taken as 19xx, 76 as 1976; the row above shows that 1776 typed in full
        // keeps its century.
        QTest::newRow("two-digit year") << kUS << QStringLiteral("7/4/76") << day(1976, 7, 4);
        QTest::newRow("ISO") << kUS << QStringLiteral("1776-07-04") << day(1776, 7, 4);
        QTest::newRow("ISO, UK") << kUK << QStringLiteral("1942-02-22") << day(1942, 2, 22);
        QTest::newRow("UK day first") << kUK << QStringLiteral("22/02/1942") << day(1942, 2, 22);
        QTest::newRow("UK one digit") << kUK << QStringLiteral("22/2/1942") << day(1942, 2, 22);
        QTest::newRow("UK dots") << kUK << QStringLiteral("22.02.1942") << day(1942, 2, 22);
        QTest::newRow("US month first") << kUS << QStringLiteral("02/22/1942") << day(1942, 2, 22);
        // 22 cannot be a month, yet day and month are not swapped to make it fit. The UK row with
        // the same text reads it.
        QTest::newRow("US, day first refused") << kUS << QStringLiteral("22/02/1942") << -1.0;
        QTest::newRow("DE slashes") << kDE << QStringLiteral("22/02/1942") << day(1942, 2, 22);
        QTest::newRow("UK long") << kUK << QStringLiteral("Sunday, 22 February 1942")
                                 << day(1942, 2, 22);
        QTest::newRow("UK long, no weekday") << kUK << QStringLiteral("22 February 1942")
                                             << day(1942, 2, 22);
        QTest::newRow("US long, no weekday") << kUS << QStringLiteral("February 22, 1942")
                                             << day(1942, 2, 22);
        QTest::newRow("DE long") << kDE << QStringLiteral("22. Februar 1942") << day(1942, 2, 22);
        QTest::newRow("month 13") << kUK << QStringLiteral("22/13/1942") << -1.0;
        // A missing year is not filled in from today's.
        QTest::newRow("two numbers") << kUK << QStringLiteral("22/02") << -1.0;
        QTest::newRow("trailing words") << kUK << QStringLiteral("22/02/1942 or so") << -1.0;
    }
    void readsWhatPeopleType()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, typed);
        QFETCH(TDateTime, value);
        const std::optional<TDateTime> read = DateField::parse(typed, locale);
        // The mark -1.0 is itself a day, 29 December 1899, so no row can expect that date.
        QCOMPARE(read.has_value(), value != -1.0);
        QCOMPARE(DateField::isReadable(typed, locale), value != -1.0);
        QCOMPARE(DateField::value(typed, locale), value == -1.0 ? 0.0 : value);
        if (read)
            QCOMPARE(*read, value);
    }

    void noDateIsEmpty()
    {
        QCOMPARE(DateField::text(0, kUK), QString());
        // A number far beyond the calendar shows as no date, too.
        QCOMPARE(DateField::text(1e300, kUK), QString());
    }

    // A field left as it was shown gives back the stored value whole, time
    // of day included; a changed one gives the day typed.
    void unchangedTextKeepsTheStoredValue()
    {
        // Half a day is noon. The text shows the day alone, so the half survives only if
        // valueKeeping() sees that the text is unchanged.
        const TDateTime stored = day(1900, 5, 1) + 0.5;
        const QString shown = DateField::text(stored, kUK);
        QCOMPARE(shown, QStringLiteral("01/05/1900"));
        QCOMPARE(DateField::valueKeeping(shown, stored, kUK), stored);
        // The new day comes without the old noon: the time belonged to the date that was replaced.
        QCOMPARE(DateField::valueKeeping(QStringLiteral("02/05/1900"), stored, kUK),
                 day(1900, 5, 2));
        // Emptying the field clears the date; the stored value is not kept for it.
        QCOMPARE(DateField::valueKeeping(QString(), stored, kUK), 0.0);
        QCOMPARE(DateField::valueKeeping(QString(), 0, kUK), 0.0);
    }
};

QTEST_GUILESS_MAIN(TestDateField)
#include "tst_datefield.moc"
