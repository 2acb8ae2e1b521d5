/*
 * Converts a stored date number to entry-field text and back, both ways through one full-year
 * format, with parsing trying the locale's two-digit form first, then the full-year form, then
 * ISO.
 */
#include "DateField.h"

#include "storage/TDateTime.h"

#include <algorithm>

namespace DateField
{

QString format(const QLocale& locale)
{
    QString f = locale.dateFormat(QLocale::ShortFormat);
    // The check keeps a format that already has four year digits from growing to eight; dd.MM.yy
    // becomes dd.MM.yyyy.
    if (!f.contains(QLatin1String("yyyy")))
        f.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return f;
}

QString toText(TDateTime value, const QLocale& locale)
{
    if (value == 0)
        return QString();
    const QDateTime dt = DateTimeValue::toQDateTime(value);
    return dt.isValid() ? locale.toString(dt.date(), format(locale)) : QString();
}

TDateTime fromText(const QString& text, const QLocale& locale, const QDate& today)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    // A two-digit year first: the full-year format would read "64" as the year 64.
    const QString shortFormat = locale.dateFormat(QLocale::ShortFormat);
    if (!shortFormat.contains(QLatin1String("yyyy")) && shortFormat.contains(QLatin1String("yy"))) {
        QDate d = locale.toDate(t, shortFormat);
        if (d.isValid()) {
            const int yy = d.year() % 100;
            const int century = today.year() / 100 * 100;
            int year = century + yy;
            // With today in 2024, 30 gives 2030 and stays, while 64 gives 2064, beyond 2044, and
            // becomes 1964.
            if (year > today.year() + 20)
                year -= 100;
            // The day is clamped because changing the century can change whether 29 February
            // exists.
            d = QDate(year, d.month(), std::min(d.day(), QDate(year, d.month(), 1).daysInMonth()));
            return DateTimeValue::fromDate(d);
        }
    }
    QDate d = locale.toDate(t, format(locale));
    if (!d.isValid())
        d = QDate::fromString(t, Qt::ISODate);
    return d.isValid() ? DateTimeValue::fromDate(d) : 0;
}

} // namespace DateField
