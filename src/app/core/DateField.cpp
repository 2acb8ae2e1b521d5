#include "DateField.h"

#include "storage/TDateTime.h"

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

TDateTime value(const QString& text, const QLocale& locale, const QDate& today)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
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
        d = QDate::fromString(t, Qt::ISODate);
    return d.isValid() ? DateTimeValue::fromDate(d) : 0;
}

TDateTime valueKeeping(const QString& typed, TDateTime original, const QLocale& locale)
{
    if (typed.trimmed() == text(original, locale))
        return original;
    return value(typed, locale);
}

} // namespace DateField
