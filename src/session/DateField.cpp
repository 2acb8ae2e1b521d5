#include "DateField.h"

#include "Chance.h"
#include "storage/TDateTime.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>

namespace DateField
{

QString format(const QLocale& locale)
{
    QString f = locale.dateFormat(QLocale::ShortFormat);
    // A run of one to three y's becomes yyyy; a run of four stays.
    static const QRegularExpression shortYear(QStringLiteral("(?<!y)y{1,3}(?!y)"));
    f.replace(shortYear, QStringLiteral("yyyy"));
    return f;
}

QString text(TDateTime value, const QLocale& locale)
{
    if (value == 0)
        return {};
    const QDateTime dt = DateTimeValue::toQDateTime(value);
    if (!dt.isValid())
        return {};
    return locale.toString(dt.date(), format(locale));
}

namespace
{
// Day, month and a four-digit year in the order the locale's short format
// gives day and month; or year, month, day.
QDate numericDate(const QString& t, const QLocale& locale)
{
    static const QRegularExpression numeric(
        QStringLiteral("^(\\d{1,4})\\s*[/.-]\\s*(\\d{1,2})\\s*[/.-]\\s*(\\d{1,4})$"));
    const QRegularExpressionMatch m = numeric.match(t);
    if (!m.hasMatch())
        return {};
    const QString a = m.captured(1);
    const int b = m.captured(2).toInt();
    const QString c = m.captured(3);
    if (a.size() == 4)
        return QDate(a.toInt(), b, c.toInt());
    if (c.size() != 4)
        return {};
    const QString f = locale.dateFormat(QLocale::ShortFormat);
    const qsizetype day = f.indexOf(QLatin1Char('d'));
    const qsizetype month = f.indexOf(QLatin1Char('M'));
    const bool monthFirst = month >= 0 && day >= 0 && month < day;
    return monthFirst ? QDate(c.toInt(), a.toInt(), b) : QDate(c.toInt(), b, a.toInt());
}

// The long format without its weekday: "22 February 1942" as well as
// "Sunday, 22 February 1942".
QString longFormatWithoutWeekday(const QLocale& locale)
{
    QString f = locale.dateFormat(QLocale::LongFormat);
    static const QRegularExpression weekday(QStringLiteral("d{4}[,\\s]*"));
    return f.remove(weekday).trimmed();
}
} // namespace

std::optional<TDateTime> parse(const QString& text, const QLocale& locale, const QDate& givenToday)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return TDateTime(0);
    const QDate today = givenToday.isValid() ? givenToday : Clock::now().date();
    // The locale's own format first: the widened one would take "76" as the year 76.
    const QString shortFormat = locale.dateFormat(QLocale::ShortFormat);
    QDate d = locale.toDate(t, shortFormat);
    if (d.isValid() && !shortFormat.contains(QLatin1String("yyyy"))) {
        // A two-digit year falls in the century that keeps it at most 20
        // years ahead of today (24 is 2024, 64 is 1964).
        int year = today.year() / 100 * 100 + d.year() % 100;
        if (year > today.year() + 20)
            year -= 100;
        d = QDate(year, d.month(), std::min(d.day(), QDate(year, d.month(), 1).daysInMonth()));
    }
    if (!d.isValid())
        d = locale.toDate(t, format(locale));
    if (!d.isValid())
        d = locale.toDate(t, QLocale::LongFormat);
    if (!d.isValid())
        d = locale.toDate(t, longFormatWithoutWeekday(locale));
    if (!d.isValid())
        d = QDate::fromString(t, Qt::ISODate);
    if (!d.isValid())
        d = numericDate(t, locale);
    if (!d.isValid())
        return std::nullopt;
    return DateTimeValue::fromDate(d);
}

TDateTime value(const QString& text, const QLocale& locale, const QDate& today)
{
    return parse(text, locale, today).value_or(0);
}

bool isReadable(const QString& text, const QLocale& locale)
{
    return parse(text, locale).has_value();
}

QString unreadableMessage(const QString& fieldName, const QString& text, const QLocale& locale)
{
    return QCoreApplication::translate("DateField",
                                       "\"%1\" in %2 is not a date. Type a date such as %3 "
                                       "or %4, or leave the field empty.")
        .arg(text.trimmed(), fieldName,
             locale.toString(QDate(1942, 2, 22), format(locale)),
             QStringLiteral("1942-02-22"));
}

TDateTime valueKeeping(const QString& typed, TDateTime original, const QLocale& locale)
{
    if (typed.trimmed() == text(original, locale))
        return original;
    return value(typed, locale);
}

} // namespace DateField
