#include "TDateTime.h"

#include <cmath>

namespace DateTimeValue {

namespace {
constexpr qint64 kMsPerDay = 86400000;
// Days from the epoch to 31 December 9999, the last day the calendar handles.
constexpr double kLastDay = 2958465.0;
} // namespace

QDate epoch() { return QDate(1899, 12, 30); }

QDateTime toQDateTime(TDateTime value)
{
    if (!std::isfinite(value) || value < -693593.0 || value >= kLastDay + 1)
        return {};
    const double whole = std::trunc(value);
    qint64 ms = std::llround(std::fabs(value - whole) * double(kMsPerDay));
    qint64 days = qint64(whole);
    if (ms >= kMsPerDay) { // rounding reached midnight of the next day
        ms -= kMsPerDay;
        days += value < 0 ? -1 : 1;
    }
    const QDate date = epoch().addDays(days);
    const QTime time = QTime::fromMSecsSinceStartOfDay(int(ms));
    return QDateTime(date, time);
}

TDateTime fromQDateTime(const QDateTime& dt)
{
    if (!dt.isValid())
        return 0;
    const double days = double(epoch().daysTo(dt.date()));
    const double fraction = double(dt.time().msecsSinceStartOfDay()) / double(kMsPerDay);
    return days >= 0 ? days + fraction : days - fraction;
}

TDateTime fromDate(const QDate& date)
{
    return date.isValid() ? double(epoch().daysTo(date)) : 0;
}

QString isoText(TDateTime value)
{
    if (value == 0)
        return {};
    const QDateTime dt = toQDateTime(value);
    if (!dt.isValid())
        return {};
    return dt.date().toString(Qt::ISODate) + QLatin1Char('T') +
           dt.time().toString(QStringLiteral("HH:mm:ss"));
}

} // namespace DateTimeValue
