// pithbook-cli import: quotations from a comma-separated file, through the
// same engine as the program's import window.

#include "CliCommands.h"
#include "CommandLine.h"

#include "storage/Backups.h"

#include "storage/ClippingsImport.h"
#include "storage/DatabaseDir.h"
#include "storage/FortuneFiles.h"
#include "storage/IncomingQuotes.h"
#include "storage/JsonImport.h"
#include "storage/QuoteImport.h"
#include "storage/TDateTime.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <limits>
#include <new>
#include <optional>

namespace
{

// The import's arguments once checked. The index into fieldOfColumn is the column. hasFolder is
// kept beside folder because --folder may be given with an empty name.
struct ImportArgs {
    QString dbDir, file, folder;
    bool hasFolder = false;
    std::vector<int> fieldOfColumn;
    TextEncoding encoding = TextEncoding::Auto;
    bool skipDuplicates = false;
    bool json = false;
    std::optional<ImportFormat> kind; // forced, else told by the content
};

// "0=text,3=author": the field of each column named; why not, when it cannot.
QString parseMap(const QString& mapping, std::vector<int>& fieldOfColumn)
{
    for (const QString& pair : mapping.split(u',', Qt::SkipEmptyParts)) {
        // An "=" at the start or a missing one leaves `ok` false, so "=text" and "text" are both
        // refused with the message below. The limit of 9999 keeps a mistyped number from growing
        // the list without bound.
        const qsizetype eq = pair.indexOf(u'=');
        bool ok = false;
        const int col = eq > 0 ? pair.first(eq).trimmed().toInt(&ok) : -1;
        if (!ok || col < 0 || col > 9999)
            return QStringLiteral(
                       "--map takes COL=FIELD pairs with COL counting from 0, not \"%1\"")
                .arg(pair);
        const QString name = pair.sliced(eq + 1).trimmed().toLower();
        const int code = ImportField::fromName(name);
        if (code < 0)
            return QStringLiteral("unknown field \"%1\"; the fields are: %2")
                .arg(name, ImportField::names().join(u' '));
        // Columns not named are filled with Unused. "0=text,3=author" makes the list 1 long, then
        // 4 long, with columns 1 and 2 unused. A column named twice keeps its last field, also
        // across several --map options, since they fill the same list.
        if (fieldOfColumn.size() <= std::size_t(col))
            fieldOfColumn.resize(std::size_t(col) + 1, ImportField::Unused);
        fieldOfColumn[std::size_t(col)] = code;
    }
    return QString();
}

// Returns the reason for a refusal, or an empty string when all is well, as parseMap and
// checkCsvArgs do. Both positional arguments exist, because the table requires them.
QString parseImportArgs(const ParsedArgs& args, ImportArgs& a)
{
    a.dbDir = args.positionals[0];
    a.file = args.positionals[1];
    a.folder = args.value("--folder");
    for (const QString& mapping : args.all("--map"))
        if (const QString why = parseMap(mapping, a.fieldOfColumn); !why.isEmpty())
            return why;
    if (args.has("--encoding")) {
        bool ok = false;
        a.encoding = EncodingFromName(args.value("--encoding"), &ok);
        if (!ok)
            return QStringLiteral("--encoding is auto, utf-8 or windows-1252");
    }
    a.hasFolder = args.has("--folder");
    // --format names the report's format, as it always did, or the kind of
    // file; --from only the kind ("json" there is the JSON export).
    const QString format = args.value("--format");
    bool isKind = false;
    if (args.has("--format")) {
        const ImportFormat kind = ImportFormatFromName(format, &isKind);
        // "json" is left out here as it means the report's format under --format; it falls through
        // to the next test and sets a.json below. So "--format json --from csv" reads CSV and
        // reports as JSON.
        if (isKind && kind != ImportFormat::JsonExport)
            a.kind = kind;
        else if (format != QLatin1String("json") && format != QLatin1String("text"))
            return QStringLiteral("--format is text or json (the report), or csv, clippings or "
                                  "fortune (the kind of file)");
    }
    a.json = format == QLatin1String("json");
    if (args.has("--from")) {
        bool ok = false;
        const ImportFormat kind = ImportFormatFromName(args.value("--from"), &ok);
        if (!ok)
            return QStringLiteral("--from is csv, clippings, fortune or json");
        // Naming the same kind with both options is accepted; only a contradiction such as
        // "--format csv --from fortune" is refused.
        if (a.kind && *a.kind != kind)
            return QStringLiteral("--format and --from name different kinds of file");
        a.kind = kind;
    }
    // A map of columns only makes sense for comma-separated text.
    if (!a.kind && !a.fieldOfColumn.empty())
        a.kind = ImportFormat::Csv;
    a.skipDuplicates = args.has("--skip-duplicates");
    return QString();
}

// What comma-separated text needs besides the file.
QString checkCsvArgs(const ImportArgs& a)
{
    if (!a.hasFolder)
        return QStringLiteral("import needs --folder NAME");
    // A map made only of unused columns, like "0=unused", is refused, and so is an empty one, for
    // which none_of is true.
    if (std::none_of(a.fieldOfColumn.cbegin(), a.fieldOfColumn.cend(),
                     [](int code) { return code > ImportField::Unused; }))
        return QStringLiteral("import needs --map with at least one column mapped to a field");
    return QString();
}

QString encodingName(TextEncoding e)
{
    return e == TextEncoding::Utf8 ? QStringLiteral("utf-8") : QStringLiteral("windows-1252");
}

void printReport(const ImportReport& r, ImportFormat kind, bool json, QTextStream& out)
{
    if (!json) {
        // The encoding is left out for a JSON export in the text form only; the JSON report has
        // the same keys for every kind of file.
        out << r.summary() << "\nRead as ";
        if (kind == ImportFormat::JsonExport)
            out << "a JSON export.\n";
        else
            out << (kind == ImportFormat::Csv ? "" : ImportFormatName(kind) + u' ')
                << encodingName(r.encoding) << ".\n";
        return;
    }
    const QJsonObject o{{"format", ImportFormatName(kind)},
                        {"notesSkipped", r.notesSkipped},
                        {"bookmarksSkipped", r.bookmarksSkipped},
                        {"datesTakenAsNow", r.datesTakenAsNow},
                        {"imported", r.imported},
                        {"lines", r.lines},
                        {"authorsMade", r.authorsMade},
                        {"foldersMade", r.foldersMade},
                        {"duplicatesSkipped", r.duplicatesSkipped},
                        {"datesNotRead", r.datesNotRead},
                        {"encoding", encodingName(r.encoding)}};
    out << QJsonDocument(o).toJson(QJsonDocument::Compact) << "\n";
}

// Its message says that nothing was imported, so it may only be called before the commit.
int usage(QTextStream& err, const QString& why)
{
    return UsageError(QStringLiteral("import"), why + QStringLiteral("; nothing was imported"),
                      err);
}

} // namespace

namespace
{

// The kind of a file not forced by the arguments, from its beginning; the
// standard input is read whole for it (into `whole`).
ImportFormat detectKind(QFile& file, bool fromStdin, QByteArray& whole)
{
    constexpr qint64 Head = 64 << 10;
    // peek leaves the reading position at the start, so the importer still gets the file from its
    // first byte. Standard input may be a pipe, which cannot be rewound, so it is kept in `whole`
    // instead.
    if (!fromStdin)
        return DetectImportFormat(file.peek(Head));
    whole = file.readAll();
    // first() must not be asked for more bytes than there are, hence the smaller of the size and
    // 65536.
    return DetectImportFormat(QByteArrayView(whole).first(std::min<qsizetype>(whole.size(), Head)));
}

// The name of the folder a fortune file goes into when none is given.
QString fortuneFolder(const QString& path, bool fromStdin)
{
    // Only the last extension is dropped: "jokes.old.txt" gives "jokes.old". A name like ".txt"
    // leaves nothing and falls back to "Fortunes", as does the standard input.
    const QString base = fromStdin ? QString() : QFileInfo(path).completeBaseName().trimmed();
    return base.isEmpty() ? QStringLiteral("Fortunes") : base;
}

int importCommand(const ParsedArgs& args, QTextStream& out, QTextStream& err)
{
    ImportArgs a;
    QString why = parseImportArgs(args, a);
    // An undecided kind compares unequal to Csv, so its check waits until the content has been
    // looked at.
    if (why.isEmpty() && a.kind == ImportFormat::Csv)
        why = checkCsvArgs(a);
    if (!why.isEmpty())
        return usage(err, why);
    const bool fromStdin = a.file == QLatin1String("-");
    if (!fromStdin && !QFileInfo(a.file).isFile()) {
        err << "pithbook-cli: cannot read " << a.file << ": no such file; nothing was imported\n";
        return 1;
    }
    QFile file;
    const bool opened = fromStdin ? file.open(stdin, QIODevice::ReadOnly)
                                  : (file.setFileName(a.file), file.open(QIODevice::ReadOnly));
    if (!opened) {
        err << "pithbook-cli: cannot read " << a.file << ": " << file.errorString()
            << "; nothing was written\n";
        return 1;
    }
    QByteArray whole; // the file, for the kinds that are read whole
    if (!a.kind) {
        a.kind = detectKind(file, fromStdin, whole);
        // The same check as above, now for a file found to be CSV. The hint is added because the
        // user did not name that kind.
        if (*a.kind == ImportFormat::Csv && !(why = checkCsvArgs(a)).isEmpty())
            return usage(err, why + QStringLiteral(" (the file was taken for CSV; --from names "
                                                   "another kind)"));
    }
    const ImportFormat kind = *a.kind;
    // Placed after the detection, so it covers an export recognised by its content as well as one
    // named with --from.
    if (kind == ImportFormat::JsonExport && a.hasFolder)
        return usage(err, QStringLiteral("a JSON export brings its own folders: --folder is for "
                                         "the other kinds of file"));

    DatabaseTransaction change(a.dbDir);
    // read is tried only if begin was not refused, as || stops at the first refusal.
    if (Refused(change.begin(), change, err) ||
        Refused(change.read(DatabaseTransaction::Reading::Everything), change, err))
        return 1;
    Database& db = change.db();
    // -1 means that no folder was given. For CSV it is always replaced below, since checkCsvArgs
    // insists on --folder.
    std::int32_t target = -1;
    if (a.hasFolder) {
        target = db.FindFolderIdByName(StoredText::encode(a.folder));
        if (target < 0)
            return usage(err, QStringLiteral("no folder is named \"%1\"").arg(a.folder));
        if (target == Database::RootFolderId)
            return usage(err, QStringLiteral("quotations are imported into a folder, not the "
                                             "root folder"));
    }
    // Taken once, so that one import works with a single moment however long it lasts.
    const TDateTime now = DateTimeValue::fromQDateTime(QDateTime::currentDateTime());
    if (kind != ImportFormat::Csv && !fromStdin)
        whole = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        err << "pithbook-cli: cannot read " << a.file << ": " << file.errorString()
            << "; nothing was written\n";
        return 1;
    }
    ImportReport report;
    switch (kind) {
    case ImportFormat::Csv: {
        ImportOptions options;
        options.fieldOfColumn = a.fieldOfColumn;
        options.targetFolderId = target;
        options.skipDuplicates = a.skipDuplicates;
        options.shortDateFormat = QLocale::system().dateFormat(QLocale::ShortFormat);
        options.now = now;
        // The standard input was read whole when its kind was told from it.
        report = fromStdin && !whole.isNull()
                     ? ImportQuotes(db, QByteArrayView(whole), a.encoding, options)
                     : ImportQuotes(db, file, a.encoding, options);
        break;
    }
    default:
        report = ImportWholeFile(db, kind, whole, target, fortuneFolder(a.file, fromStdin), now);
        break;
    }
    // Leaves before the commit, so whatever the importer had already changed in db does not reach
    // the files.
    if (report.outcome != ImportReport::Outcome::Imported) {
        err << "pithbook-cli: " << a.file << ": " << report.error << "\n";
        return 1;
    }
    // The files as they were before the import are kept as a backup first.
    if (!CommitWithBackup(change, "the import", err))
        return 1;
    // Printed only after the commit has succeeded, so the counts are not shown for an import that
    // was not written.
    printReport(report, kind, a.json, out);
    return 0;
}
} // namespace

int ImportCommand(const ParsedArgs& args, QTextStream& out, QTextStream& err)
{
    // A file too large for the memory there is: told, and nothing written
    // (the database is only replaced by a complete commit).
    try {
        // Caught outside importCommand, so the file's bytes and the database in memory are already
        // released when the message is written.
        return importCommand(args, out, err);
    } catch (const std::bad_alloc&) {
        err << "pithbook-cli: there is not enough memory for this import; nothing was written\n";
        return 1;
    }
}
