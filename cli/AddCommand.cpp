#include "CliCommands.h"
#include "CommandLine.h"

#include "storage/DatabaseCommit.h"
#include "storage/DatabaseDir.h"
#include "storage/QuoteSaving.h"
#include "storage/QuotesSummary.h"
#include "storage/TDateTime.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstring>
#include <optional>

namespace
{

struct AddOptions {
    QString dbDir;
    QStringList folders;
    QString text;
    QString textFile;
    bool hasText = false;
    QString surname, firstName, source;
    int year = 0;
    int rating = 0;
    bool favourite = false;
};

// Why the arguments cannot be used, empty when they can.
QString parseAddOptions(const ParsedArgs& args, AddOptions& o)
{
    const auto number = [&args](const char* option, int& into) {
        bool ok = true;
        if (args.has(option))
            into = args.value(option).trimmed().toInt(&ok);
        return ok;
    };
    o.dbDir = args.positionals[0];
    o.folders = args.all("--folder");
    o.hasText = args.has("--text") || args.has("--text-file");
    if (args.has("--text") && args.has("--text-file"))
        return QStringLiteral("give the text once, with --text or --text-file");
    o.text = args.value("--text");
    o.textFile = args.value("--text-file");
    o.surname = args.value("--surname");
    o.firstName = args.value("--firstname");
    o.source = args.value("--source");
    o.favourite = args.has("--favourite");
    if (!number("--year", o.year))
        return QStringLiteral("--year needs a whole number (negative for BC)");
    if (!number("--rating", o.rating) || o.rating < 0 || o.rating > 100)
        return QStringLiteral("--rating needs a whole number from 0 to 100");
    if (o.folders.isEmpty())
        return QStringLiteral("add needs at least one --folder");
    if (o.folders.size() > QuoteRecord::FolderSlots)
        return QStringLiteral("a quotation is filed in at most %1 folders")
            .arg(QuoteRecord::FolderSlots);
    if (!o.hasText)
        return QStringLiteral("add needs --text or --text-file");
    return QString();
}

// The text of --text-file: a file, or the standard input for "-". Empty
// with why on `err` when it cannot be had.
std::optional<QByteArray> readTextFile(const QString& path, QTextStream& err)
{
    QFile f;
    const bool opened = path == QLatin1String("-")
                            ? f.open(stdin, QIODevice::ReadOnly)
                            : (f.setFileName(path), f.open(QIODevice::ReadOnly));
    if (!opened) {
        err << "pithbook-cli: cannot read " << path << ": " << f.errorString() << "\n";
        return std::nullopt;
    }
    // One byte more than a quotation holds tells a text too long, from a
    // pipe as from a file.
    QByteArray bytes = f.read(qint64(MaxQuoteTextBytes) + 1);
    if (bytes.size() > MaxQuoteTextBytes) {
        err << "pithbook-cli: " << path << " holds more than a quotation can hold ("
            << MaxQuoteTextBytes << " bytes); nothing was written\n";
        return std::nullopt;
    }
    return bytes;
}

// Lines end in CR LF in the quotes file, whatever the input used.
QString withCrLf(const QString& text)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QString t = text;
    return t.replace(lineBreak, QStringLiteral("\r\n"));
}

// Appends the quotation to the quotes file and writes its author's record
// where it stands (or after the others when new), all or nothing; the
// authors file is written whole when its records are not whole. The
// summary follows the quotes file.
SaveResult appendQuote(DatabaseTransaction& change, const QuoteRecord& q, int authorIndex,
                       int authorsBefore, QuotesSummary& summary)
{
    const QString& dbDir = change.dir();
    const Database& db = change.db();
    const QByteArray entry = SerializeQuoteEntry(q);
    std::vector<DatabaseCommit::Patch> patches{{DbFile::Quotes, summary.size, {}, entry}};
    std::vector<DatabaseCommit::Change> changes;
    const qint64 header = qint64(std::strlen(FileHeaders::Authors));
    const qint64 authorsSize = QFileInfo(DatabaseFilePath(dbDir, DbFile::Authors)).size();
    const QByteArray record = RecordImage::encode(db.authors[authorIndex]);
    if (authorsSize == header + qint64(authorsBefore) * AuthorRecord::RecordSize) {
        DatabaseCommit::Patch authors{DbFile::Authors, authorsSize, {}, {}};
        if (authorIndex < authorsBefore)
            authors.overwrites.emplace_back(
                header + qint64(authorIndex) * AuthorRecord::RecordSize, record);
        else
            authors.append = record;
        patches.push_back(std::move(authors));
    } else {
        changes.push_back({DbFile::Authors,
                           [&](const QString& to) { return SaveAuthors(dbDir, db.authors, to); }});
    }
    const SaveResult r = change.commit(changes, patches);
    if (r.ok()) {
        summary.noteAppended(entry.size(), q.AuthorId);
        CacheQuotesSummary(dbDir, summary);
    }
    return r;
}

} // namespace

int AddCommand(const ParsedArgs& args, QTextStream& out, QTextStream& err)
{
    AddOptions o;
    if (const QString why = parseAddOptions(args, o); !why.isEmpty())
        return UsageError(QStringLiteral("add"), why, err);
    if (args.has("--text-file")) {
        const std::optional<QByteArray> bytes = readTextFile(o.textFile, err);
        if (!bytes)
            return 1;
        o.text = QString::fromUtf8(*bytes);
        // The line break a file ends with is not part of the quotation.
        while (o.text.endsWith(QLatin1Char('\n')) || o.text.endsWith(QLatin1Char('\r')))
            o.text.chop(1);
    }
    o.text = withCrLf(o.text);
    if (o.surname.trimmed().isEmpty())
        o.surname = QStringLiteral("Unknown");
    DatabaseTransaction change(o.dbDir);
    if (Refused(change.begin(), change, err))
        return 1;
    // A current quotes file whose records are whole is appended to without
    // being read: its summary (cached, or made by a pass over its records)
    // gives the author ids in use and the count. Any other is read and
    // written whole.
    std::optional<QuotesSummary> summary = SummarizeQuotes(o.dbDir);
    using Reading = DatabaseTransaction::Reading;
    if (Refused(change.read(summary ? Reading::FoldersAndAuthors : Reading::Everything), change,
                err))
        return 1;
    Database& db = change.db();

    QuoteRecord q;
    q.FolderIds.fill(-1);
    int slot = 0;
    for (const QString& name : o.folders) {
        const std::int32_t id = db.FindFolderIdByName(StoredText::encode(name));
        if (id < 0) {
            err << "pithbook-cli: no folder is named \"" << name << "\"\n";
            return 2;
        }
        if (id == Database::RootFolderId) {
            err << "pithbook-cli: quotations are filed in folders, not in the root folder\n";
            return 2;
        }
        if (!q.inFolder(id))
            q.FolderIds[std::size_t(slot++)] = id;
    }
    TypedAuthor author;
    author.surname = StoredText::encode(o.surname);
    author.firstName = StoredText::encode(o.firstName);
    if (summary)
        for (const std::int32_t id : summary->authorIds)
            db.noteQuoteAuthorId(id);
    const int authorsBefore = db.authors.size();
    q.AuthorId = ResolveAuthor(db, -1, author);
    q.Source.assignText(o.source);
    q.QuoteYear = o.year;
    q.Rating = o.rating;
    q.Favorite = o.favourite ? 1 : 0;
    q.DateAdded = DateTimeValue::fromQDateTime(QDateTime::currentDateTime());
    q.Text = StoredText::encode(o.text);
    q.TextLength = std::int32_t(q.Text.size());
    const int authorIndex = db.FindAuthorById(q.AuthorId);
    int liveNow = 0;
    SaveResult saved;
    if (summary) {
        saved = appendQuote(change, q, authorIndex, authorsBefore, *summary);
        liveNow = summary->live;
    } else {
        db.quotes.push_back(q);
        saved = change.commitWhole();
        liveNow = db.liveQuoteCount();
    }
    if (!saved.ok()) {
        err << "pithbook-cli: cannot write " << saved.path << ": " << saved.error << "\n";
        return 1;
    }
    out << "Added a quotation by " << db.authors[authorIndex].displayName() << " to " << o.dbDir
        << " (" << liveNow << " quotation(s) now)\n";
    return 0;
}
