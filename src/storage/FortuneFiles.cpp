/*
 * Reads fortune files into quotations and writes quotations out as cookies. For reading, parse
 * cuts the text at the "%" lines and makeCookie takes the attribution off each piece; importFile
 * turns the cookies into incoming quotes and hands the finished list to FileIncomingQuotes, which
 * alone changes the database. For writing, CookieMaker looks up the author's name and passes it on
 * to the free function cookie. The two directions must agree on how "%" lines are lengthened and
 * shortened.
 */
#include "FortuneFiles.h"
#include "StoredText.h"

#include <QRegularExpression>

namespace FortuneFiles
{

namespace
{

bool isPercentsOnly(QStringView line)
{
    // An empty line has to be ruled out first, as all_of is true for an empty range.
    return !line.isEmpty() && std::all_of(line.begin(), line.end(), [](QChar c) { return c == u'%'; });
}

// The attribution of a last line ("-- Author, Work"); false when it is none.
bool attribution(QStringView line, QString& author, QString& source)
{
    QStringView l = line.trimmed();
    if (l.startsWith(QLatin1String("--")))
        l = l.sliced(2);
    else if (l.startsWith(QChar(0x2014)) || l.startsWith(QChar(0x2015)))
        l = l.sliced(1);
    else
        return false;
    l = l.trimmed();
    // A dash with nothing after it stays part of the text.
    if (l.isEmpty())
        return false;
    // Only the first comma divides: "-- Aurelius, Meditations, Book 2" gives the author "Aurelius"
    // and the source "Meditations, Book 2".
    const qsizetype comma = l.indexOf(u',');
    author = (comma < 0 ? l : l.first(comma)).trimmed().toString();
    source = comma < 0 ? QString() : l.sliced(comma + 1).trimmed().toString();
    return true;
}

Cookie makeCookie(QList<QStringView> lines)
{
    Cookie c;
    // Blank lines at the end go first, because only the very last line is tried as an attribution.
    while (!lines.isEmpty() && lines.back().trimmed().isEmpty())
        lines.removeLast();
    while (!lines.isEmpty() && lines.front().trimmed().isEmpty())
        lines.removeFirst();
    if (!lines.isEmpty() && attribution(lines.back(), c.author, c.source)) {
        lines.removeLast();
        while (!lines.isEmpty() && lines.back().trimmed().isEmpty())
            lines.removeLast();
    }
    QStringList text;
    for (QStringView l : lines)
        text << (isPercentsOnly(l) ? l.sliced(1).toString() : l.toString());
    c.text = text.join(u'\n');
    return c;
}

} // namespace

std::vector<Cookie> parse(QStringView text)
{
    std::vector<Cookie> out;
    QList<QStringView> lines;
    const auto finish = [&] {
        Cookie c = makeCookie(lines);
        // Drops the empty pieces that neighbouring "%" lines or one at the end of the file leave,
        // but keeps a cookie that has an author and no text.
        if (!c.text.isEmpty() || !c.author.isEmpty())
            out.push_back(std::move(c));
        lines.clear();
    };
    for (QStringView line : text.tokenize(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line == QLatin1String("%"))
            finish();
        else
            lines << line;
    }
    // The last cookie need not be closed by a "%" line.
    finish();
    return out;
}

QByteArray cookie(QStringView text, QStringView author, QStringView source)
{
    QString out;
    out.reserve(text.size() + author.size() + source.size() + 16);
    for (QStringView line : text.tokenize(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        // The counterpart of the shortening in makeCookie: "%" is written as "%%" and "%%" as
        // "%%%".
        if (isPercentsOnly(line))
            out += u'%';
        out += line;
        out += u'\n';
    }
    out += QLatin1String("-- ");
    out += author.isEmpty() ? QStringView(u"Unknown") : author;
    if (!source.isEmpty()) {
        out += QLatin1String(", ");
        out += source;
    }
    out += QLatin1String("\n%\n");
    return out.toUtf8();
}

QString authorName(const AuthorRecord& author)
{
    const QString surname = author.Surname.text();
    return author.FirstName.isEmpty() ? surname : author.FirstName.text() + u' ' + surname;
}

QByteArray CookieMaker::cookie(const QuoteRecord& q, QByteArrayView storedText)
{
    auto author = m_authors.constFind(q.AuthorId);
    // An id without an author is remembered too, with an empty name, which the cookie then shows
    // as "Unknown".
    if (author == m_authors.cend()) {
        const int a = m_db.FindAuthorById(q.AuthorId);
        author = m_authors.insert(q.AuthorId, a >= 0 ? authorName(m_db.authors[a]) : QString());
    }
    return FortuneFiles::cookie(StoredText::decode(storedText), *author, q.Source.text());
}

ImportReport importFile(Database& db, QByteArrayView bytes, const Options& options,
                        const ImportProgress& progress)
{
    ImportReport report;
    report.encoding = ChooseEncoding(bytes);
    const std::vector<Cookie> cookies = parse(DecodeTextFile(bytes));
    std::vector<IncomingQuote> quotes;
    quotes.reserve(cookies.size());
    for (const Cookie& c : cookies) {
        ++report.lines;
        if (progress && report.lines % ProgressEvery == 0 &&
            !progress(report.lines, report.lines, qsizetype(cookies.size()))) {
            report.outcome = ImportReport::Outcome::Cancelled;
            return report;
        }
        IncomingQuote q;
        q.text = c.text;
        q.source = c.source;
        SplitPersonName(c.author, q.surname, q.firstName);
        // Without a target folder, each quote carries the folder's name as its path, and the
        // folder is found or made when the quotes are filed.
        if (options.targetFolderId < 0)
            q.folderPath << options.folderName;
        quotes.push_back(std::move(q));
    }
    FileIncomingQuotes(db, quotes, options.targetFolderId, options.now, progress, report);
    return report;
}

} // namespace FortuneFiles
