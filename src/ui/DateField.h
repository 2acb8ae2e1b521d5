#pragma once

#include "storage/Records.h"

#include <QDate>
#include <QLocale>
#include <QString>

// The text of a date entry field: the user's short date format, with the
// year always written in full so that a date such as 1564 survives being
// shown and read back. Empty text stands for 0 (no date).
namespace DateField
{
// The locale's short date format with a four-digit year.
QString format(const QLocale& locale = QLocale::system());
// Empty for 0 and for values the calendar cannot show.
QString toText(TDateTime value, const QLocale& locale = QLocale::system());
// 0 when the text is empty or not a date. Takes the short format with a
// two-digit year too (placed in the century that keeps it at most 20 years
// ahead of `today`), the full-year form and ISO dates (2024-03-15).
TDateTime fromText(const QString& text, const QLocale& locale = QLocale::system(),
                   const QDate& today = QDate::currentDate());
} // namespace DateField
