/*
 * Turns dates, times and byte counts into display text, and splits, capitalises or checks plain
 * text. The functions keep no state between calls. DateText and DateTimeText each pass their own
 * format table to formatFromList, which checks the index and the date before FormatTDateTime walks
 * the chosen format letter by letter. LongTimeText supplies the time part of the "c" format there.
 * Failure shows as an empty string, or as nullopt from UrlToOpen.
 */
#include "Utilities.h"

#include <QCoreApplication>

#include "storage/TDateTime.h"

namespace
{

constexpr const char* kDateFormats[12] = {"c",        "dddd, d mmmm yyyy", "dddddd",   "ddddd",
                                          "dddd",     "ddd d mmm yy",      "mmm d yy", "yy mmm d",
                                          "d mmm yy", "dd/mm/yy",          "mm/dd/yy", "yy/mm/dd"};

// Entries 2 to 11 are the date-only entries with ", hh:nn:ss" added; entry 0 is the same "c", and
// entry 1 has a shorter date. Both tables need twelve entries, because formatFromList checks the
// index against 11 for either.
constexpr const char* kDateTimeFormats[12] = {"c",
                                              "dddd d mmm yy, hh:nn:ss",
                                              "dddddd, hh:nn:ss",
                                              "ddddd, hh:nn:ss",
                                              "dddd, hh:nn:ss",
                                              "ddd d mmm yy, hh:nn:ss",
                                              "mmm d yy, hh:nn:ss",
                                              "yy mmm d, hh:nn:ss",
                                              "d mmm yy, hh:nn:ss",
                                              "dd/mm/yy, hh:nn:ss",
                                              "mm/dd/yy, hh:nn:ss",
                                              "yy/mm/dd, hh:nn:ss"};

// The largest date value the formatting accepts at all.
constexpr double kDateLimit = 2146790052.0;

// Length of the run of `c` starting at i.
qsizetype runLength(const QString& s, qsizetype i, QChar c)
{
    // Only the text is lower-cased, so `c` must come in lower case already. For "DDdd, d" at 0
    // with 'd' the result is 4.
    qsizetype n = 0;
    while (i + n < s.size() && s[i + n].toLower() == c)
        ++n;
    return n;
}

QString pad2(int v)
{
    return QString::number(v).rightJustified(2, QLatin1Char('0'));
}

} // namespace

QString LongTimeText(const QTime& time, const QLocale& locale)
{
    // The clock's long format carries a time zone, which a file time does not need.
    QString format = locale.timeFormat(QLocale::LongFormat);
    // "HH:mm:ss t" becomes "HH:mm:ss " here, and trimmed() then takes off the space left behind.
    format.remove(QLatin1Char('t'));
    return locale.toString(time, format.trimmed());
}

QString FormatTDateTime(const QString& format, TDateTime value, const QLocale& locale)
{
    const QDateTime dt = DateTimeValue::toQDateTime(value);
    if (!dt.isValid())
        return {};
    const QDate date = dt.date();
    const QTime time = dt.time();
    QString out;
    // The loop head does not advance i: each branch must move it past what it used, or the loop
    // would not end.
    for (qsizetype i = 0; i < format.size();) {
        const QChar ch = format[i];
        const QChar lower = ch.toLower();
        if (ch == QLatin1Char('"') || ch == QLatin1Char('\'')) {
            // The other kind of quote is plain text inside. Without a closing quote the rest of
            // the format is literal: stop is then the size, and i lands one past it, which ends
            // the loop.
            const qsizetype end = format.indexOf(ch, i + 1);
            const qsizetype stop = end < 0 ? format.size() : end;
            out += format.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        const qsizetype run = runLength(format, i, lower);
        if (lower == QLatin1Char('c')) {
            out += locale.toString(date, QLocale::ShortFormat);
            // The time is left out at exactly midnight, so a date without a time of day shows as
            // the date alone. Only one letter is used up, so "cc" writes the value twice.
            if (time.msecsSinceStartOfDay() != 0)
                out += QLatin1Char(' ') + LongTimeText(time, locale);
            i += 1;
        } else if (lower == QLatin1Char('d')) {
            // A longer run is split: seven d's give the long date (six) and then the day number
            // (one).
            const qsizetype n = std::min<qsizetype>(run, 6);
            switch (n) {
            case 1:
                out += QString::number(date.day());
                break;
            case 2:
                out += pad2(date.day());
                break;
            case 3:
                out += locale.dayName(date.dayOfWeek(), QLocale::ShortFormat);
                break;
            case 4:
                out += locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
                break;
            case 5:
                out += locale.toString(date, QLocale::ShortFormat);
                break;
            default:
                out += locale.toString(date, QLocale::LongFormat);
                break;
            }
            i += n;
        } else if (lower == QLatin1Char('m')) {
            const qsizetype n = std::min<qsizetype>(run, 4);
            switch (n) {
            case 1:
                out += QString::number(date.month());
                break;
            case 2:
                out += pad2(date.month());
                break;
            case 3:
                out += locale.monthName(date.month(), QLocale::ShortFormat);
                break;
            default:
                out += locale.monthName(date.month(), QLocale::LongFormat);
                break;
            }
            i += n;
        } else if (lower == QLatin1Char('y')) {
            // Three or four y's give the full year, one or two the last two digits. Five are read
            // as four and then one.
            if (run >= 3) {
                out += QString::number(date.year()).rightJustified(4, QLatin1Char('0'));
                i += std::min<qsizetype>(run, 4);
            } else {
                // The second modulo keeps the result in 0..99 for negative years too: -44 gives
                // -44, then 56, while 2024 gives 24, then 124, then 24.
                out += pad2(((date.year() % 100) + 100) % 100);
                i += run;
            }
        } else if (lower == QLatin1Char('h') || lower == QLatin1Char('n') ||
                   lower == QLatin1Char('s')) {
            // Minutes have the letter n because m is taken by the month, wherever it stands in the
            // format.
            const int v = lower == QLatin1Char('h')   ? time.hour()
                          : lower == QLatin1Char('n') ? time.minute()
                                                      : time.second();
            const qsizetype n = std::min<qsizetype>(run, 2);
            out += n == 2 ? pad2(v) : QString::number(v);
            i += n;
        } else {
            out += ch;
            ++i;
        }
    }
    return out;
}

namespace
{
QString formatFromList(const char* const* list, int index, TDateTime date, const QLocale& locale)
{
    // The index is checked before the table is read, so a bad one gives empty text and no access
    // outside the array.
    if (date <= 1 || date > kDateLimit || index < 0 || index > 11)
        return {};
    return FormatTDateTime(QString::fromLatin1(list[index]), date, locale);
}
} // namespace

QString DateText(int formatIndex, TDateTime date, const QLocale& locale)
{
    return formatFromList(kDateFormats, formatIndex, date, locale);
}

QString DateTimeText(int formatIndex, TDateTime date, const QLocale& locale)
{
    return formatFromList(kDateTimeFormats, formatIndex, date, locale);
}

QString SizeInMB(qint64 bytes, const QLocale& locale)
{
    QLocale l = locale;
    // Grouping is switched on in a copy, even when the caller's locale leaves it out. 1572864
    // bytes come out as 1.5 in the locale's form.
    l.setNumberOptions(l.numberOptions() & ~QLocale::OmitGroupSeparator);
    return l.toString(double(bytes) / 1048576.0, 'f', 1) + QStringLiteral(" MB");
}

QString SizeInKB(qint64 bytes)
{
    // The division drops the remainder before the one is added: 1023 bytes give "1 KB", 1024 give
    // "2 KB".
    return QString::number(bytes / 1024 + 1) + QStringLiteral(" KB");
}

QStringList SplitDelimited(const QString& line, QChar delimiter)
{
    QStringList fields;
    QString field;
    bool quoting = false;
    // With a comma as delimiter, a,"b,c",,d gives the four fields a / b,c / (empty) / d. A quote
    // that is never closed makes the later delimiters part of the last field.
    for (QChar c : line) {
        if (c == QLatin1Char('"')) {
            quoting = !quoting;
        } else if (!quoting && c == delimiter) {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    // "a," gives one field and "a,," gives two, so callers cannot rely on a fixed number of
    // fields. An empty line gives an empty list.
    if (!field.isEmpty())
        fields << field;
    return fields;
}

QString CapitalizeWords(const QString& text, const QString& delimiters)
{
    QString out = text;
    bool startOfWord = true;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        if (startOfWord && u >= u'a' && u <= u'z')
            c = QChar(u - 32);
        else if (!startOfWord && u >= u'A' && u <= u'Z')
            c = QChar(u + 32);
        // The test sees the character after its case was changed, which matters only if a
        // delimiter is itself a letter. With a space as delimiter, "hELLO wORLD" becomes "Hello
        // World".
        startOfWord = delimiters.contains(c);
    }
    return out;
}

std::optional<QUrl> UrlToOpen(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QString upper = trimmed.toUpper();
    QString chosen;
    // The markers are looked for in the upper-cased copy, but the URL is built from the trimmed
    // text, so its case is kept. An @ counts only with something before it; a text that starts
    // with its sole @ goes on to the web tests.
    if (upper.indexOf(QLatin1Char('@')) >= 1) {
        chosen = upper.contains(QLatin1String("MAILTO:")) ? trimmed
                                                          : QStringLiteral("mailto:") + trimmed;
    } else if (upper.contains(QLatin1String("HTTP://")) ||
               upper.contains(QLatin1String("HTTPS://")) || upper.contains(QLatin1String("WWW."))) {
        chosen =
            upper.startsWith(QLatin1String("WWW.")) ? QStringLiteral("http://") + trimmed : trimmed;
    } else {
        return std::nullopt;
    }
    // Only web and mail addresses are handed on; a text that merely contains
    // one of the markers above (file:, javascript: ...) is not.
    const QUrl url(chosen, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    // A bare "mailto:" has an empty path and gives nothing, just as a web URL without a host does.
    if (scheme == QLatin1String("mailto"))
        return url.path().isEmpty() ? std::nullopt : std::optional<QUrl>(url);
    if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
        !url.host().isEmpty())
        return url;
    return std::nullopt;
}

