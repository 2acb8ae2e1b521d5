// pithbook-cli import: quotations from a comma-separated file, through the
// same engine as the program's import window.

#include "CliCommands.h"
#include "CommandLine.h"

#include "storage/Backups.h"

#include "storage/DatabaseDir.h"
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

namespace
{

struct ImportArgs {
    QString dbDir, file, folder;
    std::vector<int> fieldOfColumn;
    TextEncoding encoding = TextEncoding::Auto;
    bool skipDuplicates = false;
    bool json = false;
};

// "0=text,3=author": the field of each column named; why not, when it cannot.
QString parseMap(const QString& mapping, std::vector<int>& fieldOfColumn)
{
    for (const QString& pair : mapping.split(u',', Qt::SkipEmptyParts)) {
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
        if (fieldOfColumn.size() <= std::size_t(col))
            fieldOfColumn.resize(std::size_t(col) + 1, ImportField::Unused);
        fieldOfColumn[std::size_t(col)] = code;
    }
    return QString();
}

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
    const QString format = args.value("--format");
    if (args.has("--format") && format != QLatin1String("json") && format != QLatin1String("text"))
        return QStringLiteral("the import's report formats are text and json");
    a.json = format == QLatin1String("json");
    a.skipDuplicates = args.has("--skip-duplicates");
    if (!args.has("--folder"))
        return QStringLiteral("import needs --folder NAME");
    if (std::none_of(a.fieldOfColumn.cbegin(), a.fieldOfColumn.cend(),
                     [](int code) { return code > ImportField::Unused; }))
        return QStringLiteral("import needs --map with at least one column mapped to a field");
    return QString();
}

QString encodingName(TextEncoding e)
{
    return e == TextEncoding::Utf8 ? QStringLiteral("utf-8") : QStringLiteral("windows-1252");
}

void printReport(const ImportReport& r, bool json, QTextStream& out)
{
    if (!json) {
        out << r.summary() << "\nRead as " << encodingName(r.encoding) << ".\n";
        return;
    }
    const QJsonObject o{{"imported", r.imported},
                        {"lines", r.lines},
                        {"authorsMade", r.authorsMade},
                        {"foldersMade", r.foldersMade},
                        {"duplicatesSkipped", r.duplicatesSkipped},
                        {"datesNotRead", r.datesNotRead},
                        {"encoding", encodingName(r.encoding)}};
    out << QJsonDocument(o).toJson(QJsonDocument::Compact) << "\n";
}

int usage(QTextStream& err, const QString& why)
{
    return UsageError(QStringLiteral("import"), why + QStringLiteral("; nothing was imported"),
                      err);
}

} // namespace

namespace
{
int importCommand(const ParsedArgs& args, QTextStream& out, QTextStream& err)
{
    ImportArgs a;
    const QString why = parseImportArgs(args, a);
    if (!why.isEmpty())
        return usage(err, why);
    const bool fromStdin = a.file == QLatin1String("-");
    if (!fromStdin && !QFileInfo(a.file).isFile()) {
        err << "pithbook-cli: cannot read " << a.file << ": no such file; nothing was imported\n";
        return 1;
    }
    DatabaseTransaction change(a.dbDir);
    if (Refused(change.begin(), change, err) ||
        Refused(change.read(DatabaseTransaction::Reading::Everything), change, err))
        return 1;
    Database& db = change.db();
    const std::int32_t target = db.FindFolderIdByName(StoredText::encode(a.folder));
    if (target < 0)
        return usage(err, QStringLiteral("no folder is named \"%1\"").arg(a.folder));
    if (target == Database::RootFolderId)
        return usage(err, QStringLiteral("quotations are imported into a folder, not the root "
                                         "folder"));

    QFile file;
    const bool opened = fromStdin ? file.open(stdin, QIODevice::ReadOnly)
                                  : (file.setFileName(a.file), file.open(QIODevice::ReadOnly));
    if (!opened) {
        err << "pithbook-cli: cannot read " << a.file << ": " << file.errorString()
            << "; nothing was written\n";
        return 1;
    }
    ImportOptions options;
    options.fieldOfColumn = a.fieldOfColumn;
    options.targetFolderId = target;
    options.skipDuplicates = a.skipDuplicates;
    options.shortDateFormat = QLocale::system().dateFormat(QLocale::ShortFormat);
    options.now = DateTimeValue::fromQDateTime(QDateTime::currentDateTime());
    const ImportReport report = ImportQuotes(db, file, a.encoding, options);
    if (report.outcome != ImportReport::Outcome::Imported) {
        err << "pithbook-cli: " << a.file << ": " << report.error << "\n";
        return 1;
    }
    // The files as they were before the import are kept as a backup first.
    if (!CommitWithBackup(change, "the import", err))
        return 1;
    printReport(report, a.json, out);
    return 0;
}
} // namespace

int ImportCommand(const ParsedArgs& args, QTextStream& out, QTextStream& err)
{
    // A file too large for the memory there is: told, and nothing written
    // (the database is only replaced by a complete commit).
    try {
        return importCommand(args, out, err);
    } catch (const std::bad_alloc&) {
        err << "pithbook-cli: there is not enough memory for this import; nothing was written\n";
        return 1;
    }
}
