#pragma once

#include "Records.h"

#include <QDateTime>
#include <QString>

// TDateTime values count days since 30 December 1899 in local wall-clock time;
// the fraction is the time of day (for days before 1899 too, it is taken
// without its sign). 0 means "no date".
namespace DateTimeValue
{

QDate epoch();
QDateTime toQDateTime(TDateTime value); // invalid for values it cannot represent
TDateTime fromQDateTime(const QDateTime& dt);
TDateTime fromDate(const QDate& date);
// "2023-03-15T12:00:00", or empty text for 0 and for values out of range.
QString isoText(TDateTime value);
// The same text as isoText, written at `out` (room for IsoTextMax
// characters); returns its length.
inline constexpr int IsoTextMax = 19;
int isoTextInto(TDateTime value, char* out);

} // namespace DateTimeValue
