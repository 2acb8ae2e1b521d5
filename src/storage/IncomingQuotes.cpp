/*
 * Files quotations read from other programs into the database, and tells which kind of file some
 * bytes are. ImportWholeFile picks the reader for a kind; a reader such as the fortune one fills a
 * list of IncomingQuote and passes it to FileIncomingQuotes, which asks the progress callback a
 * last time and then calls AddIncomingQuotes. There, each quote is put into its stored form,
 * checked against those already present, given a folder and an author, and appended. Folder counts
 * are brought up to date at the end, author counts along the way.
 */
#include "IncomingQuotes.h"

#include "ClippingsImport.h"
#include "FortuneFiles.h"
#include "JsonImport.h"

#include "StoredText.h"
#include "Win1252.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace
{

QString withCrLf(const QString& text)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QString t = text;
    return t.replace(lineBreak, QStringLiteral("\r\n"));
}

QByteArray sameKey(QByteArrayView source, QByteArrayView text)
{
    // The zero byte keeps the two parts apart: without it, source "ab" with text "c" and source
    // "a" with text "bc" would give the same key.
    QByteArray key;
    key.reserve(source.size() + 1 + text.size());
    return key.append(source).append('\0').append(text);
}

// Looks at direct children only and returns the first match, or null when there is none.
FolderNode* childNamed(const FolderNode* parent, QByteArrayView name)
{
    for (int i = 0; i < parent->childCount(); ++i)
        if (Win1252::equalsAZ(parent->child(i)->data().Name.view(), name))
            return parent->child(i);
    return nullptr;
}

// The author of a quotation, found or made; its index in the author list.
int authorOf(Database& db, const IncomingQuote& in, ImportReport& report)
{
    QString surname = in.surname.trimmed();
    QString firstName = in.firstName.trimmed();
    // A first name beside the surname "Unknown" is dropped, so all such quotations share one
    // author.
    if (surname.isEmpty() || surname == QLatin1String("Unknown")) {
        surname = QStringLiteral("Unknown");
        firstName.clear();
    }
    // The names are cut before the lookup, not just before storing. An overlong name thus finds
    // the author that an earlier quotation made from it, instead of making another.
    const QByteArray s = StoredText::encodeCut(surname, AuthorRecord::EnteredSurnameLimit);
    const QByteArray f = StoredText::encodeCut(firstName, AuthorRecord().FirstName.Capacity);
    const int found = db.FindAuthorByName(s, f);
    if (found >= 0) {
        // The count goes up here, so this may be called only for a quotation that will really be
        // appended.
        ++db.authors.edit(found).QuoteCount;
        return found;
    }
    AuthorRecord a;
    a.AuthorId = db.NewAuthorId();
    a.Surname.assign(s);
    a.FirstName.assign(f);
    a.QuoteCount = 1;
    ++report.authorsMade;
    return db.authors.append(a);
}

} // namespace

// Walks down from the first top folder one name at a time; once a folder had to be made, the rest
// of the path is made below it. Without a top folder the result is -1, as for an empty path.
// `made` is added to, not reset, so one counter can serve many calls.
std::int32_t FolderOfPath(Database& db, const QStringList& path, int* made)
{
    FolderNode* node = db.folders.firstNode();
    if (path.isEmpty() || !node)
        return -1;
    for (const QString& name : path) {
        const QByteArray stored = StoredText::encodeCut(name.trimmed(), FolderRecord().Name.Capacity);
        FolderNode* child = childNamed(node, stored);
        if (!child) {
            child = db.FindFolderNode(db.AddFolderNode(node, stored));
            db.TreeModified = true;
            if (made)
                ++*made;
        }
        node = child;
    }
    return node->data().FolderId;
}

void AddIncomingQuotes(Database& db, const std::vector<IncomingQuote>& quotes,
                       const IncomingOptions& options, ImportReport& report)
{
    // Only quotations with a source one of the new ones has can be the same.
    QSet<QByteArray> seen;
    if (options.skipSameTextAndSource) {
        QSet<QByteArray> sources;
        // The sources are cut as they will be stored; an uncut long source would never match that
        // of a quotation in the database.
        for (const IncomingQuote& in : quotes)
            sources.insert(StoredText::encodeCut(in.source, QuoteRecord().Source.Capacity));
        for (const QuoteRecord& q : db.quotes)
            if (q.isLive() && sources.contains(q.Source.bytes()))
                seen.insert(sameKey(q.Source.view(), q.Text));
    }
    QHash<QString, std::int32_t> folderOfPath;
    QSet<std::int32_t> filedInto;
    for (const IncomingQuote& in : quotes) {
        QuoteRecord q;
        q.Source.assign(StoredText::encodeCut(in.source, q.Source.Capacity));
        // Line ends are made uniform before encoding, so texts that differ only in LF against CR
        // LF count as the same. The length is taken afterwards and includes the added CRs.
        q.Text = StoredText::encode(withCrLf(in.text));
        q.TextLength = std::int32_t(q.Text.size());
        if (options.skipSameTextAndSource) {
            const QByteArray key = sameKey(q.Source.view(), q.Text);
            // Tested before the folder and the author are looked up, so a quotation left out makes
            // neither and raises no author's count.
            if (seen.contains(key)) {
                ++report.duplicatesSkipped;
                continue;
            }
            seen.insert(key);
        }
        std::int32_t folder = options.targetFolderId;
        if (!in.folderPath.isEmpty()) {
            // Each distinct path is resolved once. Spellings that differ in case have separate
            // entries here, yet FolderOfPath leads them to the same folder.
            const QString key = in.folderPath.join(QChar(0));
            auto it = folderOfPath.constFind(key);
            if (it == folderOfPath.cend())
                it = folderOfPath.insert(key, FolderOfPath(db, in.folderPath, &report.foldersMade));
            folder = *it;
        }
        q.FolderIds.fill(0);
        q.FolderIds[0] = folder;
        q.AuthorId = db.authors[authorOf(db, in, report)].AuthorId;
        q.DateAdded = in.dateAdded != 0 ? in.dateAdded : options.now;
        db.quotes.push_back(std::move(q));
        // Only noted here: the folder's quotations are counted once, after all have been appended.
        filedInto.insert(folder);
        ++report.imported;
    }
    // The searches and F4 go by the stored counts.
    for (const std::int32_t id : filedInto)
        if (FolderNode* node = db.FindFolderNode(id))
            db.folders.edit(node).QuoteCount = std::int32_t(db.QuotesInFolder(id).size());
}

void SplitPersonName(QStringView name, QString& surname, QString& firstName)
{
    const QStringView n = name.trimmed();
    const qsizetype comma = n.indexOf(u',');
    if (comma >= 0) {
        surname = n.first(comma).trimmed().toString();
        firstName = n.sliced(comma + 1).trimmed().toString();
        return;
    }
    // Searches backwards for the last space: in "Mark Twain" it is at 4, giving the surname
    // "Twain" and the first name "Mark". For "Plato" it ends at -1, so the whole name is the
    // surname. The trimming above ensures that the last word is not empty.
    qsizetype space = n.size() - 1;
    while (space >= 0 && !n[space].isSpace())
        --space;
    surname = n.sliced(space + 1).toString();
    firstName = space > 0 ? n.first(space).trimmed().toString() : QString();
}

// ---- kinds of file ------------------------------------------------------------

namespace
{

QByteArrayView withoutBom(QByteArrayView bytes)
{
    return bytes.startsWith("\xEF\xBB\xBF") ? bytes.sliced(3) : bytes;
}

} // namespace

ImportFormat DetectImportFormat(QByteArrayView head)
{
    const QByteArrayView bytes = withoutBom(head);
    qsizetype i = 0;
    while (i < bytes.size() && QChar::isSpace(uchar(bytes[i])))
        ++i;
    // Comes before the line tests, so an export whose texts hold "%" lines is still taken for
    // JSON.
    if (i < bytes.size() && bytes[i] == '{')
        return ImportFormat::JsonExport;
    bool tenEquals = false, metaLine = false, percentLine = false;
    for (qsizetype start = 0; start < bytes.size();) {
        qsizetype end = bytes.indexOf('\n', start);
        // The last line may lack its line break, or be cut off where the head ends; it is tested
        // as it stands.
        if (end < 0)
            end = bytes.size();
        QByteArrayView line = bytes.sliced(start, end - start);
        start = end + 1;
        if (line.startsWith("\xEF\xBB\xBF")) // Kindles put one before each title
            line = line.sliced(3);
        while (!line.isEmpty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.chop(1);
        tenEquals = tenEquals || line == "==========";
        metaLine = metaLine || (line.startsWith("- ") && line.contains(" | "));
        percentLine = percentLine || line == "%";
    }
    // Both marks are required, since a row of "=" can occur in other text. Clippings come before
    // fortune files, because a clipping may contain a line with "%" alone.
    if (tenEquals && metaLine)
        return ImportFormat::Clippings;
    if (percentLine)
        return ImportFormat::Fortune;
    return ImportFormat::Csv;
}

namespace
{
// In the order of the ImportFormat values, which serve as indexes here. A new format needs its
// name at the same position and a higher limit in the loop of ImportFormatFromName.
const char* const kFormatNames[] = {"csv", "clippings", "fortune", "json"};
}

// The comparison is exact, capitals included. `ok` must point to a bool, as it is written in
// either case.
ImportFormat ImportFormatFromName(const QString& name, bool* ok)
{
    for (int i = 0; i < 4; ++i) {
        if (name == QLatin1String(kFormatNames[i])) {
            *ok = true;
            return ImportFormat(i);
        }
    }
    *ok = false;
    return ImportFormat::Csv;
}

QString ImportFormatName(ImportFormat format)
{
    return QLatin1String(kFormatNames[int(format)]);
}

QString DecodeTextFile(QByteArrayView bytes)
{
    const QByteArrayView b = withoutBom(bytes);
    // A byte-order mark settles the encoding; the choice by content is made only without one.
    const TextEncoding e = bytes.startsWith("\xEF\xBB\xBF") ? TextEncoding::Utf8 : ChooseEncoding(b);
    return DecodeField(b, e);
}

void FileIncomingQuotes(Database& db, const std::vector<IncomingQuote>& quotes,
                        std::int32_t targetFolderId, TDateTime now,
                        const ImportProgress& progress, ImportReport& report)
{
    // The last point at which a cancel is possible; from here on the quotations are filed without
    // asking again.
    if (progress && !progress(report.lines, report.lines, report.lines)) {
        report.outcome = ImportReport::Outcome::Cancelled;
        return;
    }
    IncomingOptions incoming;
    incoming.targetFolderId = targetFolderId;
    incoming.skipSameTextAndSource = true;
    incoming.now = now;
    AddIncomingQuotes(db, quotes, incoming, report);
}

ImportReport ImportWholeFile(Database& db, ImportFormat kind, QByteArrayView bytes,
                             std::int32_t targetFolderId, const QString& fortuneFolder,
                             TDateTime now)
{
    // No progress callback is passed on, so these imports cannot be cancelled. The JSON export is
    // given no target folder either, as it brings its own tree.
    switch (kind) {
    case ImportFormat::Clippings: {
        ClippingsOptions options;
        options.targetFolderId = targetFolderId;
        options.now = now;
        return ImportClippings(db, bytes, options);
    }
    case ImportFormat::Fortune: {
        FortuneFiles::Options options;
        options.targetFolderId = targetFolderId;
        options.folderName = fortuneFolder;
        options.now = now;
        return FortuneFiles::importFile(db, bytes, options);
    }
    case ImportFormat::JsonExport:
        return ImportJsonExport(db, bytes);
    case ImportFormat::Csv:
        break;
    }
    // Reached for comma-separated files only; the database has not been touched.
    ImportReport report;
    report.outcome = ImportReport::Outcome::Failed;
    report.error = QStringLiteral("comma-separated files are read line by line, not whole");
    return report;
}
