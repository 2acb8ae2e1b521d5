// pithbook-cli import: quotations from a comma-separated file, through the
// same engine as the program's import window.

#include "CliCommands.h"

#include "storage/Backups.h"

#include "storage/DatabaseDir.h"
#include "storage/DatabaseLock.h"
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

QString parseImportArgs(const QStringList& args, ImportArgs& a)
{
    QStringList positional;
    bool folderGiven = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == QLatin1String("--folder") || arg == QLatin1String("--map") ||
            arg == QLatin1String("--encoding") || arg == QLatin1String("--format")) {
            if (!hasValue)
                return QStringLiteral("%1 needs a value").arg(arg);
            const QString v = args[++i];
            if (arg == QLatin1String("--folder")) {
                a.folder = v;
                folderGiven = true;
            } else if (arg == QLatin1String("--map")) {
                const QString why = parseMap(v, a.fieldOfColumn);
                if (!why.isEmpty())
                    return why;
            } else if (arg == QLatin1String("--encoding")) {
                bool ok = false;
                a.encoding = EncodingFromName(v, &ok);
                if (!ok)
                    return QStringLiteral("--encoding is auto, utf-8 or windows-1252");
            } else if (v == QLatin1String("json")) {
                a.json = true;
            } else if (v != QLatin1String("text")) {
                return QStringLiteral("the import's report formats are text and json");
            }
        } else if (arg == QLatin1String("--skip-duplicates")) {
            a.skipDuplicates = true;
        } else if (arg.startsWith(QLatin1String("--"))) {
            return QStringLiteral("unknown option %1").arg(arg);
        } else {
            positional << arg;
        }
    }
    if (positional.size() != 2)
        return QStringLiteral("import needs a database directory and a file");
    a.dbDir = positional[0];
    a.file = positional[1];
    if (!folderGiven)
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
                        {"replacedCharacters", r.replacedCharacters},
                        {"datesNotRead", r.datesNotRead},
                        {"encoding", encodingName(r.encoding)}};
    out << QJsonDocument(o).toJson(QJsonDocument::Compact) << "\n";
}

int usage(QTextStream& err, const QString& why)
{
    err << "pithbook-cli: " << why << "; nothing was imported\nTry pithbook-cli --help.\n";
    return 2;
}

} // namespace

namespace
{
int importCommand(const QStringList& args, QTextStream& out, QTextStream& err)
{
    ImportArgs a;
    const QString why = parseImportArgs(args, a);
    if (!why.isEmpty())
        return usage(err, why);
    if (!QFileInfo(a.file).isFile())
        return usage(err, QStringLiteral("no such file: %1").arg(a.file));
    if (!QFileInfo(a.dbDir).isDir() || !IsDatabaseDir(a.dbDir)) {
        err << "pithbook-cli: " << a.dbDir << " is not a Pithbook database\n";
        return 1;
    }
    DatabaseLock lock;
    if (!TakeLock(a.dbDir, lock, err))
        return 1;
    Database db;
    const DatabaseLoadReport loaded = ReadDatabaseFiles(a.dbDir, db);
    if (loaded.anyUnreadable() || loaded.anyDamaged()) {
        err << "pithbook-cli: the database has unreadable or damaged files (see pithbook-cli "
               "check); nothing was written\n";
        return 1;
    }
    const std::int32_t target = db.FindFolderIdByName(Win1252::fromUnicode(a.folder));
    if (target < 0)
        return usage(err, QStringLiteral("no folder is named \"%1\"").arg(a.folder));
    if (target == Database::RootFolderId)
        return usage(err, QStringLiteral("quotations are imported into a folder, not the root "
                                         "folder"));

    QFile file(a.file);
    if (!file.open(QIODevice::ReadOnly)) {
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
    // The files as they were before the import are kept as a backup first;
    // older backups make room only once the import is written.
    const Backups::Result backup =
        Backups::MakeBackup(a.dbDir, std::numeric_limits<int>::max(), QDateTime::currentDateTime());
    if (!backup.ok) {
        err << "pithbook-cli: cannot make a backup before the import: " << backup.error
            << "; nothing was written\n";
        return 1;
    }
    const SaveResult saved = WriteDatabaseFiles(a.dbDir, db);
    if (!saved.ok()) {
        Backups::DiscardBackup(a.dbDir, backup.name); // the database is as that backup holds it
        err << "pithbook-cli: cannot write " << saved.path << ": " << saved.error
            << "; the database is as it was\n";
        return 1;
    }
    Backups::PruneBackups(a.dbDir, Backups::DefaultKept, {backup.name});
    printReport(report, a.json, out);
    return 0;
}
} // namespace

int ImportCommand(const QStringList& args, QTextStream& out, QTextStream& err)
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
