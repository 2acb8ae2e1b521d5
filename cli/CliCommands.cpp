#include "CliCommands.h"
#include "storage/ConflictCopies.h"

#include "CommandLine.h"
#include "JsonWriter.h"
#include "QuoteHandOver.h"
#include "storage/DatabaseDir.h"
#include "storage/FortuneFiles.h"
#include "storage/QuoteExport.h"
#include "storage/TDateTime.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace
{

// Names the files a database directory lacks; empty when it has all three.
QStringList missingFiles(const QString& dbDir)
{
    QStringList missing;
    for (DbFile f : {DbFile::Folders, DbFile::Quotes, DbFile::Authors})
        if (!QFileInfo(DatabaseFilePath(dbDir, f)).isFile())
            missing << CanonicalFileName(f);
    return missing;
}

bool requireDatabase(const QString& dbDir, QTextStream& err)
{
    if (!QFileInfo(dbDir).isDir()) {
        err << "pithbook-cli: " << dbDir << ": no such directory\n";
        return false;
    }
    const QStringList missing = missingFiles(dbDir);
    if (!missing.isEmpty()) {
        err << "pithbook-cli: " << dbDir << " is not a Pithbook database: missing "
            << missing.join(QStringLiteral(", ")) << "\n";
        return false;
    }
    return true;
}

// Reports unreadable files (returns false) and warns about damaged ones.
bool reportLoad(const DatabaseLoadReport& report, QTextStream& err)
{
    bool readable = true;
    for (const FileReport* r : {&report.folders, &report.quotes, &report.authors}) {
        const QString name = QFileInfo(r->path).fileName();
        if (r->isUnreadable()) {
            err << "pithbook-cli: cannot read " << r->path << ": "
                << r->problems.join(QLatin1Char(' ')) << "\n";
            readable = false;
        } else if (r->isDamaged()) {
            err << "pithbook-cli: warning: " << name
                << " is damaged; only what could be read is used: "
                << r->problems.join(QLatin1Char(' ')) << "\n";
        }
    }
    return readable;
}

// One folder's fields; its children follow under "children".
void writeFolderFields(JsonWriter& w, const FolderNode* n, int depth)
{
    const FolderRecord& d = n->data();
    w.key("Expanded"), w.value(n->isExpanded());
    w.key("FlagMarker"), w.value(qint64(d.FlagMarker));
    w.key("FolderId"), w.value(qint64(d.FolderId));
    w.key("IconIndex"), w.value(qint64(d.IconIndex));
    w.key("Level"), w.value(qint64(depth));
    w.key("Name"), w.valueStored(d.Name.view());
    w.key("QuoteCount"), w.value(qint64(d.QuoteCount));
    w.key("TextColor"), w.value(qint64(d.TextColor));
}

// The folder tree as nested JSON, written without recursion: a damaged file
// can hold a chain of folders far deeper than any call stack.
void writeFolders(JsonWriter& w, const FolderTree& tree)
{
    struct Open {
        const FolderNode* node;
        int nextChild;
    };
    std::vector<Open> stack;
    auto begin = [&w, &stack](const FolderNode* n) {
        w.beginObject();
        writeFolderFields(w, n, int(stack.size()));
        w.key("children");
        w.beginArray();
        stack.push_back({n, 0});
    };
    w.beginArray();
    for (int i = 0; i < tree.topLevelCount(); ++i) {
        begin(tree.topLevel(i));
        while (!stack.empty()) {
            Open& top = stack.back();
            if (top.nextChild < top.node->childCount()) {
                begin(top.node->child(top.nextChild++));
            } else {
                w.endArray();
                w.endObject();
                stack.pop_back();
            }
        }
    }
    w.endArray();
}

template <std::size_t N> void writeDate(JsonWriter& w, const char (&key)[N], TDateTime value)
{
    w.key(key);
    char text[DateTimeValue::IsoTextMax];
    w.plainValue(text, DateTimeValue::isoTextInto(value, text));
}

// Keys in the order QJsonObject would give them (sorted), as earlier exports did.
void writeAuthor(JsonWriter& w, const AuthorRecord& a)
{
    w.beginObject();
    w.key("AuthorId"), w.value(qint64(a.AuthorId));
    writeDate(w, "BirthDate", a.BirthDate);
    writeDate(w, "DeathDate", a.DeathDate);
    w.key("Description"), w.valueStored(a.Description.view());
    w.key("Email"), w.valueStored(a.Email.view());
    w.key("FirstName"), w.valueStored(a.FirstName.view());
    w.key("HomePage"), w.valueStored(a.HomePage.view());
    w.key("QuoteCount"), w.value(qint64(a.QuoteCount));
    w.key("Surname"), w.valueStored(a.Surname.view());
    w.endObject();
}

// The text is given apart from the record, which may not hold it.
void writeQuote(JsonWriter& w, const QuoteRecord& q, QByteArrayView text)
{
    w.beginObject();
    w.key("AuthorId"), w.value(qint64(q.AuthorId));
    w.key("Bold"), w.value(q.Bold != 0);
    w.key("City"), w.valueStored(q.City.view());
    writeDate(w, "CopyrightDate", q.CopyrightDate);
    writeDate(w, "DateAdded", q.DateAdded);
    w.key("Edition"), w.valueStored(q.Edition.view());
    w.key("Favorite"), w.value(q.Favorite != 0);
    w.key("FolderIds");
    w.beginArray();
    for (auto id : q.FolderIds)
        w.value(qint64(id));
    w.endArray();
    w.key("FontName"), w.valueStored(q.FontName.view());
    w.key("FontSize"), w.value(qint64(q.FontSize));
    w.key("IconIndex"), w.value(qint64(q.IconIndex));
    w.key("Italic"), w.value(q.Italic != 0);
    w.key("Language"), w.valueStored(q.Language.view());
    w.key("PageNumber"), w.valueStored(q.PageNumber.view());
    w.key("Publisher"), w.valueStored(q.Publisher.view());
    w.key("QuoteYear"), w.value(qint64(q.QuoteYear));
    w.key("Rating"), w.value(qint64(q.Rating));
    w.key("Source"), w.valueStored(q.Source.view());
    w.key("StrikeOut"), w.value(q.StrikeOut != 0);
    w.key("Text"), w.valueStored(text);
    w.key("TextColor"), w.value(qint64(q.TextColor));
    w.key("Underline"), w.value(q.Underline != 0);
    w.endObject();
}

void printFileReport(const FileReport& r, QTextStream& out)
{
    out << QFileInfo(r.path).fileName() << ": ";
    switch (r.state) {
    case FileReport::State::Missing:
        out << "missing\n";
        return;
    case FileReport::State::Unreadable:
        out << "unreadable, " << r.fileSize << " bytes\n";
        break;
    case FileReport::State::Read:
        out << r.version << ", " << r.fileSize << " bytes, " << r.records << " record(s), "
            << r.tombstones << " deleted\n";
        break;
    }
    for (const QString& p : r.problems)
        out << "  problem: " << p << "\n";
    for (const QString& n : r.notes)
        out << "  note: " << n << "\n";
}

struct ExportOptions {
    bool csv = false; // else JSON, or
    bool fortune = false;
    QString folder;   // only the quotations filed in this folder, when not empty
    bool hasFolder = false;
};

} // namespace

int ExportCommand(const ParsedArgs& args, QTextStream& out, QTextStream& err)
{
    const QString format = args.has("--format") ? args.value("--format") : QStringLiteral("json");
    if (format != QLatin1String("json") && format != QLatin1String("csv") &&
        format != QLatin1String("fortune"))
        return UsageError(QStringLiteral("export"),
                          QStringLiteral("the export formats are json, csv and fortune"), err);
    ExportOptions options;
    options.csv = format == QLatin1String("csv");
    options.fortune = format == QLatin1String("fortune");
    options.hasFolder = args.has("--folder");
    options.folder = args.value("--folder");
    const QString& dbDir = args.positionals[0];
    if (!requireDatabase(dbDir, err))
        return 1;
    // Written as the quotations are read, in one pass that never holds them;
    // only when the folder file is lost are they looked through first, as
    // the folder id counter at the top of the JSON depends on them.
    Database db;
    DatabaseLoadReport report;
    if ((report = ReadFoldersAndAuthors(dbDir, db)).defaultTree)
        report = ReadDatabaseFilesButQuotes(dbDir, db);
    if (!reportLoad(report, err))
        return 1;
    std::int32_t folderId = -1;
    if (options.hasFolder) {
        folderId = db.FindFolderIdByName(StoredText::encode(options.folder));
        if (folderId < 0) {
            err << "pithbook-cli: no folder is named \"" << options.folder << "\"\n";
            return 2;
        }
    }
    out.flush();
    // Nothing is written before the quotes file has shown itself readable: a
    // file of another kind gives no output at all.
    JsonWriter w(stdout);
    bool csvWritten = true;
    QuoteExport::CsvWriter csv(db, [&csvWritten](const QByteArray& chunk) {
        csvWritten = csvWritten && std::fwrite(chunk.constData(), 1, std::size_t(chunk.size()),
                                               stdout) == std::size_t(chunk.size());
        return csvWritten;
    });
    bool fortuneWritten = true;
    FortuneFiles::CookieMaker cookies(db);
    const auto writeCookie = [&](const QuoteRecord& q, QByteArrayView text) {
        const QByteArray cookie = cookies.cookie(q, text);
        fortuneWritten = fortuneWritten && std::fwrite(cookie.constData(), 1, std::size_t(cookie.size()),
                                                       stdout) == std::size_t(cookie.size());
    };
    bool begun = false;
    const auto begin = [&] {
        begun = true;
        if (options.fortune)
            return;
        if (options.csv) {
            csv.header(/*byteOrderMark=*/false);
            return;
        }
        w.raw("{\"NextFolderId\":");
        w.raw(QByteArray::number(db.NextFolderId).constData());
        w.raw(",\"folders\":");
        writeFolders(w, db.folders);
        w.raw(",\"authors\":");
        w.beginArray();
        for (const auto& a : db.authors.items())
            if (a.isLive())
                writeAuthor(w, a);
        w.endArray();
        w.raw(",\"quotes\":");
        w.beginArray();
    };
    // The quotations are written on a second thread while this one reads on.
    QuoteHandOver writer([&](const QuoteRecord& q, QByteArrayView text) {
        if (options.csv)
            csv.row(q, text);
        else if (options.fortune)
            writeCookie(q, text);
        else
            writeQuote(w, q, text);
    });
    const FileReport quotes = ReadQuotesOneByOne(
        dbDir, [&writer, &begun, &begin, folderId](const QuoteRecord& q, QByteArrayView text) {
            if (!begun)
                begin();
            if (q.isLive() && (folderId == -1 || q.inFolder(folderId)))
                writer.add(q, text);
        });
    writer.finish();
    const bool lookedThrough = report.quotes.state != FileReport::State::Missing;
    if (!begun && !quotes.isUnreadable())
        begin();
    if (begun && !options.csv && !options.fortune) {
        w.endArray();
        w.raw("}\n");
    }
    const bool written = options.csv       ? csv.finish() && std::fflush(stdout) == 0
                         : options.fortune ? fortuneWritten && std::fflush(stdout) == 0
                                           : w.flush();
    if (!lookedThrough) {
        DatabaseLoadReport quotesOnly;
        quotesOnly.quotes = quotes;
        reportLoad(quotesOnly, err);
    }
    const bool sameAsBefore = !lookedThrough || (quotes.state == report.quotes.state &&
                                                 quotes.records == report.quotes.records &&
                                                 quotes.problems == report.quotes.problems);
    if (written && sameAsBefore && !quotes.isUnreadable())
        return 0;
    // Unless nothing was written for a quotes file of another kind, told of above.
    if (begun || !sameAsBefore)
        err << "pithbook-cli: the output could not be written whole"
            << (!sameAsBefore           ? ": the quotes file changed or failed while it was read"
                : quotes.isUnreadable() ? ": the quotes file failed while it was read"
                                        : "")
            << "\n";
    return 1;
}

int CheckCommand(const ParsedArgs& args, QTextStream& out, QTextStream& err)
{
    const QString& dbDir = args.positionals[0];
    if (!QFileInfo(dbDir).isDir()) {
        err << "pithbook-cli: " << dbDir << ": no such directory\n";
        return 1;
    }
    // The quotations are looked through one by one, never held: a large
    // database takes no more memory to check than a small one.
    Database db;
    QSet<std::int32_t> folderIds;
    bool folderIdsKnown = false;
    QHash<std::int32_t, int> liveByAuthor;
    int withoutFolder = 0;
    const DatabaseLoadReport report =
        ReadDatabaseFilesButQuotes(dbDir, db, [&](const QuoteRecord& q, QByteArrayView) {
            if (!q.isLive())
                return;
            if (!folderIdsKnown) {
                db.folders.forEachPreOrder(
                    [&folderIds](FolderNode* n) { folderIds.insert(n->data().FolderId); });
                folderIdsKnown = true;
            }
            ++liveByAuthor[q.AuthorId];
            bool filed = false;
            for (auto id : q.FolderIds)
                filed = filed || (id > 0 && folderIds.contains(id));
            withoutFolder += !filed;
        });
    bool allWell = true;
    for (const FileReport* r : {&report.folders, &report.quotes, &report.authors}) {
        printFileReport(*r, out);
        allWell = allWell && r->state == FileReport::State::Read && r->problems.isEmpty();
    }

    // Cross references: quotations whose author or folders are gone.
    int withoutAuthor = 0;
    for (auto it = liveByAuthor.cbegin(); it != liveByAuthor.cend(); ++it)
        if (db.FindAuthorById(it.key()) < 0)
            withoutAuthor += it.value();
    // A quotation whose author is gone would pass to the next author given
    // that id: a problem, which upgrade mends.
    if (withoutAuthor && !report.authors.isUnreadable()) {
        out << "problem: " << withoutAuthor
            << " quotation(s) name an author id that no author has (pithbook-cli upgrade gives "
               "them a placeholder author)\n";
        allWell = false;
    }
    if (withoutFolder)
        out << "note: " << withoutFolder << " quotation(s) are filed in no existing folder\n";
    // What a sync tool left beside the files is changes not yet taken in.
    for (const ConflictCopies::Copy& c : ConflictCopies::Find(dbDir)) {
        for (const auto& [file, path] : c.files)
            out << "problem: conflict copy " << QFileInfo(path).fileName() << "\n";
        allWell = false;
    }
    if (!ConflictCopies::Find(dbDir).empty())
        out << "(pithbook-cli merge " << dbDir << " takes them in)\n";
    out << (allWell ? "All is well.\n" : "Problems found.\n");
    return allWell ? 0 : 1;
}

namespace
{
// Quotations whose author is gone get a placeholder author of that id, so
// that no new author takes them over; gives how many were made.
int addPlaceholderAuthors(Database& db, const QHash<std::int32_t, int>& liveByAuthor)
{
    int made = 0;
    for (auto it = liveByAuthor.cbegin(); it != liveByAuthor.cend(); ++it) {
        if (db.FindAuthorById(it.key()) >= 0)
            continue;
        AuthorRecord a;
        a.AuthorId = it.key();
        a.Surname.assign("Unknown author " + QByteArray::number(it.key()));
        a.QuoteCount = it.value();
        db.authors.append(a);
        ++made;
    }
    return made;
}
} // namespace

int UpgradeCommand(const ParsedArgs& args, QTextStream& out, QTextStream& err)
{
    const QString& dbDir = args.positionals[0];
    if (!requireDatabase(dbDir, err))
        return 1;
    DatabaseTransaction change(dbDir);
    if (Refused(change.begin(), change, err))
        return 1;
    // The quotes file is rewritten from itself record by record, never held,
    // in one pass that also counts what it holds. A default tree made for a
    // missing folder file names the quotations' folders: they are read first.
    Database& db = change.db();
    change.read(DatabaseTransaction::Reading::FoldersAndAuthors, {}, /*damagedAllowed=*/true);
    if (change.report().defaultTree)
        change.read(DatabaseTransaction::Reading::AllButQuotes, {}, /*damagedAllowed=*/true);
    DatabaseLoadReport& report = change.report();
    if (!reportLoad(report, err)) {
        err << "pithbook-cli: nothing was written\n";
        return 1;
    }
    // What a damaged file held beyond what could be read survives in a copy.
    const auto keepCopy = [&err](FileReport& r) {
        if (!r.isDamaged())
            return true;
        r.keptCopy = KeepCopyOfFile(r.path, QDateTime::currentDateTime());
        if (r.keptCopy.isEmpty())
            return false;
        err << "pithbook-cli: a copy of the damaged file was kept as " << r.keptCopy << "\n";
        return true;
    };
    for (FileReport* r : {&report.folders, &report.authors})
        if (!keepCopy(*r)) {
            err << "pithbook-cli: cannot keep a copy of " << r->path << "; nothing was written\n";
            return 1;
        }
    int liveQuotes = 0;
    QHash<std::int32_t, int> liveByAuthor;
    int placeholders = 0;
    FileReport quotesRead;
    const SaveResult saved = RewriteDatabaseFiles(
        dbDir, db,
        [&](const QuoteRecord& q, QByteArrayView) {
            if (q.isLive()) {
                ++liveQuotes;
                ++liveByAuthor[q.AuthorId];
            }
        },
        quotesRead,
        [&] {
            DatabaseLoadReport quotesOnly;
            quotesOnly.quotes = quotesRead;
            reportLoad(quotesOnly, err); // a damaged file is told
            if (!keepCopy(quotesRead))
                return QStringLiteral("cannot keep a copy of the damaged file");
            placeholders = addPlaceholderAuthors(db, liveByAuthor);
            return QString();
        });
    if (!saved.ok()) {
        if (quotesRead.isUnreadable())
            err << "pithbook-cli: cannot read " << quotesRead.path << ": "
                << quotesRead.problems.join(QLatin1Char(' ')) << "\n";
        else
            err << "pithbook-cli: cannot write " << saved.path << ": " << saved.error << "\n";
        err << "pithbook-cli: nothing was written\n";
        return 1;
    }
    out << "Upgraded " << dbDir << ": " << liveQuotes << " quotation(s), " << db.liveAuthorCount()
        << " author(s), " << db.folders.nodeCount() << " folder(s)\n";
    if (placeholders)
        out << "Made " << placeholders
            << " placeholder author(s) (\"Unknown author N\") for quotations whose author was "
               "missing\n";
    return 0;
}

bool RequireDatabase(const QString& dbDir, QTextStream& err)
{
    return requireDatabase(dbDir, err);
}

bool ReportLoad(const DatabaseLoadReport& report, QTextStream& err)
{
    return reportLoad(report, err);
}

bool CommitWithBackup(DatabaseTransaction& change, const char* what, QTextStream& err)
{
    // Older backups make room only once the change is written.
    const Backups::Result backup = change.backUpFirst(Backups::DefaultKept);
    if (!backup.ok) {
        err << "pithbook-cli: cannot make a backup before " << what << ": " << backup.error
            << "; nothing was written\n";
        return false;
    }
    const SaveResult saved = change.commitWhole();
    if (!saved.ok()) {
        err << "pithbook-cli: cannot write " << saved.path << ": " << saved.error
            << "; the database is as it was\n";
        return false;
    }
    return true;
}

bool Refused(DatabaseTransaction::Begun step, const DatabaseTransaction& change, QTextStream& err)
{
    if (step == DatabaseTransaction::Begun::Ready)
        return false;
    err << "pithbook-cli: " << change.problem() << "; nothing was written\n";
    return true;
}
