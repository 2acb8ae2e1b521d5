/*
 * Reads a text file of an e-reader's clippings and files its highlights as quotations.
 * ParseClippings cuts the text into entries at the separator lines, and parseEntry takes each one
 * apart into a title line, a meta line and the text below. ImportClippings then leaves out notes
 * and bookmarks, gathers the rest and hands them to FileIncomingQuotes in one go, so the database
 * is not touched while entries are still being read.
 */
#include "ClippingsImport.h"

#include "TDateTime.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>

namespace
{

// Exactly ten "=" once the spaces around them are cut; a longer or shorter row is ordinary text.
bool isSeparator(QStringView line)
{
    return line.trimmed() == QLatin1String("==========");
}

// What an entry is, from the words of its meta line before the first " | ":
// the English words and those of a few other languages readers use.
Clipping::Kind kindOf(QStringView meta, bool hasText)
{
    const qsizetype bar = meta.indexOf(QLatin1String(" | "));
    const QString head = (bar < 0 ? meta : meta.first(bar)).toString().toLower();
    static const QRegularExpression word(QStringLiteral("\\w+"));
    // The first known word decides: "- Your Note on page 12 | Added on ..." passes over "your" and
    // stops at "note". What follows the bar is not searched.
    for (auto it = word.globalMatch(head); it.hasNext();) {
        const QString w = it.next().captured();
        if (w == QLatin1String("note") || w == QLatin1String("notiz") || w == QLatin1String("nota"))
            return Clipping::Kind::Note;
        if (w == QLatin1String("bookmark") || w == QLatin1String("lesezeichen") ||
            w == QLatin1String("signet") || w == QLatin1String("marcador"))
            return Clipping::Kind::Bookmark;
        if (w == QLatin1String("highlight") || w == QLatin1String("clipping") ||
            w == QLatin1String("markierung") || w == QLatin1String("surlignement") ||
            w == QLatin1String("subrayado"))
            return Clipping::Kind::Highlight;
    }
    // With no known word the text decides: an entry that has some is kept as a highlight, an empty
    // one is later skipped as a bookmark.
    return hasText ? Clipping::Kind::Highlight : Clipping::Kind::Bookmark;
}

// Needs at least one line that is not blank, as the title is read without a bounds check;
// ParseClippings drops blank entries before calling it.
Clipping parseEntry(const QList<QStringView>& lines)
{
    Clipping c;
    qsizetype i = 0;
    while (i < lines.size() && lines[i].trimmed().isEmpty())
        ++i;
    SplitClippingTitle(lines[i++], c.title, c.surname, c.firstName);
    // An entry of a title alone gets an empty meta line, and so no date and no text.
    const QStringView meta = i < lines.size() ? lines[i++].trimmed() : QStringView();
    qsizetype end = lines.size();
    while (i < end && lines[i].trimmed().isEmpty())
        ++i;
    // Blank lines are cut at both ends only; those between paragraphs stay in the text.
    while (end > i && lines[end - 1].trimmed().isEmpty())
        --end;
    QStringList text;
    for (qsizetype k = i; k < end; ++k)
        text << lines[k].toString();
    c.text = text.join(u'\n');
    c.kind = kindOf(meta, !c.text.trimmed().isEmpty());
    c.added = ParseClippingDate(meta);
    return c;
}

// Only the first three letters count, in either case, so "Sept" and "September" both give 9.
// Returns 0 for any other word.
int monthOf(const QString& word)
{
    static const char* const months[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                         "jul", "aug", "sep", "oct", "nov", "dec"};
    if (word.size() < 3)
        return 0;
    const QString w = word.toLower();
    for (int m = 0; m < 12; ++m)
        if (w.startsWith(QLatin1String(months[m])))
            return m + 1;
    return 0;
}

} // namespace

void SplitClippingTitle(QStringView line, QString& title, QString& surname, QString& firstName)
{
    QStringView t = line.trimmed();
    // A byte order mark at the start is not a space to trimmed() and would otherwise become part
    // of the title.
    while (t.startsWith(QChar(0xFEFF)))
        t = t.sliced(1).trimmed();
    surname.clear();
    firstName.clear();
    if (t.endsWith(u')')) {
        int depth = 0;
        // Goes backwards to the bracket that opens the last group, counting nested ones: "Title
        // (Part 1) (Smith, John (Jr.))" gives the title "Title (Part 1)" and the author "Smith,
        // John (Jr.)". If the brackets do not balance, the whole line stays the title and the
        // names stay empty.
        for (qsizetype i = t.size() - 1; i >= 0; --i) {
            depth += t[i] == u')' ? 1 : t[i] == u'(' ? -1 : 0;
            if (depth == 0) {
                QStringView author = t.sliced(i + 1, t.size() - i - 2).trimmed();
                // Several authors ("A; B"): the first is the quotation's.
                if (const qsizetype semi = author.indexOf(u';'); semi >= 0)
                    author = author.first(semi);
                SplitPersonName(author, surname, firstName);
                t = t.first(i).trimmed();
                break;
            }
        }
    }
    title = t.toString();
}

// Takes the words after the last bar in whatever order they come: "Added on Tuesday, March 4, 2014
// 9:05:32 PM" gives year 2014, month 3, day 4 and 21:05:32. Returns 0 when year, month or day is
// missing or the date or time is impossible; a missing time means midnight.
TDateTime ParseClippingDate(QStringView meta)
{
    const qsizetype bar = meta.lastIndexOf(QLatin1String(" | "));
    const QString part = (bar >= 0 ? meta.sliced(bar + 3) : meta).toString();
    static const QRegularExpression token(QStringLiteral("[\\w:]+"));
    static const QRegularExpression clock(QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2}))?$"));
    int year = 0, month = 0, day = 0;
    QTime time(0, 0);
    bool pm = false, am = false;
    for (auto it = token.globalMatch(part); it.hasNext();) {
        const QString w = it.next().captured();
        bool isNumber = false;
        const int n = w.toInt(&isNumber);
        if (const auto m = clock.match(w); m.hasMatch()) {
            // Without seconds the third capture is empty, which toInt reads as 0.
            time = QTime(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        } else if (isNumber && w.size() == 4) {
            // Tested before the day, so that four digits are always a year; the day is the first
            // number from 1 to 31.
            year = n;
        } else if (isNumber && n >= 1 && n <= 31 && day == 0) {
            day = n;
        } else if (w.compare(QLatin1String("pm"), Qt::CaseInsensitive) == 0) {
            pm = true;
        } else if (w.compare(QLatin1String("am"), Qt::CaseInsensitive) == 0) {
            am = true;
        } else if (month == 0) {
            month = monthOf(w);
        }
    }
    const QDate date(year, month, day);
    if (!date.isValid() || !time.isValid())
        return 0;
    // 12 PM is noon and stays as it is, while 12:30 AM becomes 0:30. An hour past 12 is left alone
    // even with "PM".
    if (pm && time.hour() < 12)
        time = time.addSecs(12 * 3600);
    else if (am && time.hour() == 12)
        time = time.addSecs(-12 * 3600);
    return DateTimeValue::fromQDateTime(QDateTime(date, time));
}

std::vector<Clipping> ParseClippings(QStringView text)
{
    std::vector<Clipping> out;
    QList<QStringView> entry;
    const auto finish = [&] {
        const bool blank = std::all_of(entry.cbegin(), entry.cend(),
                                       [](QStringView l) { return l.trimmed().isEmpty(); });
        // A file that ends with a separator leaves a blank last entry, which is dropped here.
        if (!blank)
            out.push_back(parseEntry(entry));
        entry.clear();
    };
    for (QStringView line : text.tokenize(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (isSeparator(line))
            finish();
        else
            entry << line;
    }
    finish(); // a last entry without its line of "="
    return out;
}

ImportReport ImportClippings(Database& db, QByteArrayView bytes, const ClippingsOptions& options,
                             const ImportProgress& progress)
{
    ImportReport report;
    report.encoding = TextEncoding::Utf8;
    const std::vector<Clipping> clippings = ParseClippings(DecodeTextFile(bytes));
    std::vector<IncomingQuote> quotes;
    for (const Clipping& c : clippings) {
        // Counts entries here, not lines of the file.
        ++report.lines;
        if (progress && report.lines % ProgressEvery == 0 &&
            !progress(report.lines, report.lines, qsizetype(clippings.size()))) {
            // Nothing has been filed yet at this point, so cancelling leaves the database as it
            // was.
            report.outcome = ImportReport::Outcome::Cancelled;
            return report;
        }
        if (c.kind == Clipping::Kind::Note) {
            ++report.notesSkipped;
            continue;
        }
        if (c.kind == Clipping::Kind::Bookmark) {
            ++report.bookmarksSkipped;
            continue;
        }
        IncomingQuote q;
        q.text = c.text;
        q.source = c.title;
        q.surname = c.surname;
        q.firstName = c.firstName;
        q.dateAdded = c.added;
        // A date of 0 means that none could be read; each such quotation adds one to the count.
        report.datesTakenAsNow += c.added == 0;
        // Without a target folder each title gets a folder of its own under the parent folder; a
        // quotation with a blank title goes straight into the parent.
        if (options.targetFolderId < 0) {
            q.folderPath << options.parentFolder;
            if (!c.title.trimmed().isEmpty())
                q.folderPath << c.title;
        }
        quotes.push_back(std::move(q));
    }
    FileIncomingQuotes(db, quotes, options.targetFolderId, options.now, progress, report);
    return report;
}
