#include "DateField.h"

#include "storage/TDateTime.h"

#include <QRegularExpression>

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

TDateTime value(const QString& text, const QLocale& locale)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    // The locale's own format first: the widened one would take "76" as the year 76.
    for (const QString& f : {locale.dateFormat(QLocale::ShortFormat), format(locale)}) {
        const QDate d = locale.toDate(t, f);
        if (d.isValid())
            return DateTimeValue::fromDate(d);
    }
    const QDate iso = QDate::fromString(t, Qt::ISODate);
    return iso.isValid() ? DateTimeValue::fromDate(iso) : 0;
}

TDateTime valueKeeping(const QString& typed, TDateTime original, const QLocale& locale)
{
    if (typed.trimmed() == text(original, locale))
        return original;
    return value(typed, locale);
}

} // namespace DateField
