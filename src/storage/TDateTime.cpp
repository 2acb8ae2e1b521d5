#include "TDateTime.h"

#include <cmath>
#include <cstring>

namespace DateTimeValue
{

namespace
{
constexpr qint64 kMsPerDay = 86400000;
// Days from the epoch to 31 December 9999, the last day the calendar handles.
constexpr double kLastDay = 2958465.0;
} // namespace

QDate epoch()
{
    return QDate(1899, 12, 30);
}

namespace
{
// The calendar date and the time of day a value stands for; false when it
// is beyond the calendar.
bool split(TDateTime value, QDate& date, QTime& time)
{
    if (!std::isfinite(value) || value < -693593.0 || value >= kLastDay + 1)
        return false;
    const double whole = std::trunc(value);
    qint64 ms = std::llround(std::fabs(value - whole) * double(kMsPerDay));
    qint64 days = qint64(whole);
    if (ms >= kMsPerDay) { // rounding reached midnight of the next day
        ms -= kMsPerDay;
        days += value < 0 ? -1 : 1;
    }
    date = epoch().addDays(days);
    time = QTime::fromMSecsSinceStartOfDay(int(ms));
    return true;
}
} // namespace

QDateTime toQDateTime(TDateTime value)
{
    QDate date;
    QTime time;
    return split(value, date, time) ? QDateTime(date, time) : QDateTime();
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
    // The stored wall-clock time as it stands, without a trip through the
    // local time zone (which would also move times inside a clock change).
    QDate date;
    QTime time;
    if (!split(value, date, time) || !date.isValid())
        return {};
    return date.toString(Qt::ISODate) + QLatin1Char('T') +
           time.toString(QStringLiteral("HH:mm:ss"));
}

int isoTextInto(TDateTime value, char* out)
{
    if (value == 0)
        return 0;
    QDate date;
    QTime time;
    if (!split(value, date, time) || !date.isValid())
        return 0;
    int y = 0, m = 0, d = 0;
    date.getDate(&y, &m, &d);
    if (y < 0 || y > 9999) {
        // Not reached for the dates split gives; kept exact all the same.
        const QByteArray text = isoText(value).toLatin1().left(IsoTextMax);
        std::memcpy(out, text.constData(), std::size_t(text.size()));
        return int(text.size());
    }
    auto digits = [&out](int v, int n) {
        for (int i = n - 1; i >= 0; --i, v /= 10)
            out[i] = char('0' + v % 10);
        out += n;
    };
    char* const start = out;
    digits(y, 4);
    *out++ = '-';
    digits(m, 2);
    *out++ = '-';
    digits(d, 2);
    *out++ = 'T';
    digits(time.hour(), 2);
    *out++ = ':';
    digits(time.minute(), 2);
    *out++ = ':';
    digits(time.second(), 2);
    return int(out - start);
}

} // namespace DateTimeValue
