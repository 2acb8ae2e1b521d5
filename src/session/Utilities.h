#pragma once

#include "storage/Records.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// Small shared helpers that need no window.

// A date in one of the twelve formats of the date-only list (index 0..11).
// Empty for no date (<= 1), dates out of range, or an unknown index.
QString DateText(int formatIndex, TDateTime date, const QLocale& locale = QLocale::system());
// The same with the time of day, from the list with times.
QString DateTimeText(int formatIndex, TDateTime date, const QLocale& locale = QLocale::system());
// Formats with the format letters of the date lists: d dd ddd dddd ddddd
// dddddd, m mm mmm mmmm, yy yyyy, h hh, n nn, s ss, c; text in double or
// single quotes is literal. Returns an empty string when it cannot.
QString FormatTDateTime(const QString& format, TDateTime date, const QLocale& locale);

// The locale's long time format without a time zone.
QString LongTimeText(const QTime& time, const QLocale& locale = QLocale::system());

// "1,234.5 MB" (thousands separators and one decimal, in the locale's form).
QString SizeInMB(qint64 bytes, const QLocale& locale = QLocale::system());
// The size in whole KB plus one: "1 KB" for 0 bytes.
QString SizeInKB(qint64 bytes);


// Splits a line at the delimiter; double quotes switch quoting on and off and
// never appear in the fields. An empty last field is left out.
QStringList SplitDelimited(const QString& line, QChar delimiter);

// Upper-cases the first letter and each letter after a delimiter, lower-cases
// the rest; only A-Z and a-z change.
QString CapitalizeWords(const QString& text, const QString& delimiters);

// What OpenUrlOrMail hands to the system for a text: an e-mail address as a
// mailto: URL, a web address (one starting with "www." gets "http://"), or
// nothing. Only http, https and mailto URLs are ever returned.
std::optional<QUrl> UrlToOpen(const QString& text);
