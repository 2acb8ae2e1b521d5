#pragma once

#include "storage/Records.h"

#include <QDate>
#include <QLocale>
#include <QString>

#include <optional>

// What a date entry field shows for a stored date and what it gives back for
// the text typed into it. The text is the user's short date format, with the
// year always in four digits: a two-digit year could not tell 1564 from 1964,
// and a field opened and saved unchanged must give back the date it showed.
// No date (0) shows as empty text; empty text, or text that is not a date,
// gives 0.
namespace DateField
{
// The locale's short date format with its year widened to four digits.
QString format(const QLocale& locale = QLocale::system());
// Empty for 0 and for values that are no calendar date.
QString text(TDateTime value, const QLocale& locale = QLocale::system());
// The day the text names (no time of day): 0 when empty, nothing when the
// text is no date. Read: the field's format, the locale's own short format (a
// two-digit year then falls in the century that keeps it at most 20 years
// ahead of `today`), its long format (with or without the weekday), the ISO
// form 1942-02-22, and day, month and four-digit year separated by / . or -
// in the order the locale puts day and month.
std::optional<TDateTime> parse(const QString& text, const QLocale& locale = QLocale::system(),
                               const QDate& today = QDate());
// parse(), with 0 for text that is no date.
TDateTime value(const QString& text, const QLocale& locale = QLocale::system(),
                const QDate& today = QDate());
// False for text that is neither empty nor a date parse() reads.
bool isReadable(const QString& text, const QLocale& locale = QLocale::system());
// The message for a date field whose text is no date: names the field and
// shows the forms it reads.
QString unreadableMessage(const QString& fieldName, const QString& text,
                          const QLocale& locale = QLocale::system());
// value(), except that text still showing `original` gives `original` back
// whole, time of day included.
TDateTime valueKeeping(const QString& text, TDateTime original,
                       const QLocale& locale = QLocale::system());
} // namespace DateField
