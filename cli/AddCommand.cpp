#include "CliCommands.h"

#include "storage/DatabaseDir.h"
#include "storage/DatabaseLock.h"
#include "storage/QuoteSaving.h"
#include "storage/TDateTime.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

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
QString parseAddOptions(QStringList args, AddOptions& o)
{
    const auto takeValue = [&args](int i, QString& into) {
        if (i + 1 >= args.size())
            return false;
        into = args[i + 1];
        return true;
    };
    const auto takeNumber = [&takeValue](int i, int& into) {
        QString value;
        bool ok = false;
        if (takeValue(i, value))
            into = value.trimmed().toInt(&ok);
        return ok;
    };
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        bool ok = true;
        if (a == QLatin1String("--folder")) {
            QString name;
            ok = takeValue(i, name);
            o.folders << name;
        } else if (a == QLatin1String("--text") || a == QLatin1String("--text-file")) {
            if (o.hasText)
                return QStringLiteral("give the text once, with --text or --text-file");
            o.hasText = true;
            ok = takeValue(i, a == QLatin1String("--text") ? o.text : o.textFile);
        } else if (a == QLatin1String("--surname")) {
            ok = takeValue(i, o.surname);
        } else if (a == QLatin1String("--firstname")) {
            ok = takeValue(i, o.firstName);
        } else if (a == QLatin1String("--source")) {
            ok = takeValue(i, o.source);
        } else if (a == QLatin1String("--year")) {
            if (!takeNumber(i, o.year))
                return QStringLiteral("--year needs a whole number (negative for BC)");
        } else if (a == QLatin1String("--rating")) {
            if (!takeNumber(i, o.rating) || o.rating < 0 || o.rating > 100)
                return QStringLiteral("--rating needs a whole number from 0 to 100");
        } else if (a == QLatin1String("--favourite")) {
            o.favourite = true;
            continue;
        } else if (a.startsWith(QLatin1String("--"))) {
            return QStringLiteral("unknown option %1").arg(a);
        } else {
            if (!o.dbDir.isEmpty())
                return QStringLiteral("expected one database directory");
            o.dbDir = a;
            continue;
        }
        if (!ok)
            return QStringLiteral("%1 needs a value").arg(a);
        ++i; // the option's value
    }
    if (o.dbDir.isEmpty())
        return QStringLiteral("expected one database directory");
    if (o.folders.isEmpty())
        return QStringLiteral("add needs at least one --folder");
    if (o.folders.size() > TQuoteNodeData::FolderSlots)
        return QStringLiteral("a quotation is filed in at most %1 folders")
            .arg(TQuoteNodeData::FolderSlots);
    if (!o.hasText)
        return QStringLiteral("add needs --text or --text-file");
    return QString();
}

// Lines end in CR LF in the quotes file, whatever the input used.
QString withCrLf(const QString& text)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QString t = text;
    return t.replace(lineBreak, QStringLiteral("\r\n"));
}

// Names the fields holding characters the files cannot store; empty when none.
QString unstorable(const QList<QPair<QString, QString>>& fields)
{
    QStringList problems;
    for (const auto& [what, value] : fields) {
        const QStringList chars = Win1252::unstorableCharacters(value);
        if (!chars.isEmpty())
            problems << QStringLiteral("%1 (%2)").arg(what, chars.join(QLatin1Char(' ')));
    }
    return problems.join(QStringLiteral(", "));
}

} // namespace

int AddCommand(const QStringList& args, QTextStream& out, QTextStream& err)
{
    AddOptions o;
    const QString usage = parseAddOptions(args, o);
    if (!usage.isEmpty()) {
        err << "pithbook-cli: " << usage << "\nTry pithbook-cli --help.\n";
        return 2;
    }
    if (!o.textFile.isEmpty()) {
        QFile f(o.textFile);
        if (!f.open(QIODevice::ReadOnly)) {
            err << "pithbook-cli: cannot read " << o.textFile << ": " << f.errorString() << "\n";
            return 1;
        }
        if (f.size() > MaxQuoteTextBytes) {
            err << "pithbook-cli: " << o.textFile << " holds " << f.size()
                << " bytes, more than a quotation can hold (" << MaxQuoteTextBytes
                << "); nothing was written\n";
            return 1;
        }
        o.text = QString::fromUtf8(f.readAll());
    }
    o.text = withCrLf(o.text);
    if (o.surname.trimmed().isEmpty())
        o.surname = QStringLiteral("Unknown");
    const QString cannot = unstorable({{QStringLiteral("the text"), o.text},
                                       {QStringLiteral("the surname"), o.surname},
                                       {QStringLiteral("the first name"), o.firstName},
                                       {QStringLiteral("the source"), o.source}});
    if (!cannot.isEmpty()) {
        err << "pithbook-cli: Pithbook cannot store these characters: " << cannot
            << "; nothing was written\n";
        return 1;
    }
    if (!QFileInfo(o.dbDir).isDir() || !IsDatabaseDir(o.dbDir)) {
        err << "pithbook-cli: " << o.dbDir << " is not a Pithbook database\n";
        return 1;
    }
    DatabaseLock lock;
    if (!TakeLock(o.dbDir, lock, err))
        return 1;
    Database db;
    const DatabaseLoadReport report = ReadDatabaseFiles(o.dbDir, db);
    if (report.anyUnreadable() || report.anyDamaged()) {
        err << "pithbook-cli: the database has unreadable or damaged files (see pithbook-cli "
               "check); nothing was written\n";
        return 1;
    }

    TQuoteNodeData q;
    q.FolderIds.fill(-1);
    int slot = 0;
    for (const QString& name : o.folders) {
        const std::int32_t id = db.FindFolderIdByName(Win1252::fromUnicode(name));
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
    author.surname = Win1252::fromUnicode(o.surname);
    author.firstName = Win1252::fromUnicode(o.firstName);
    q.AuthorId = ResolveAuthor(db, -1, author);
    q.Source.assignText(o.source);
    q.QuoteYear = o.year;
    q.Rating = o.rating;
    q.Favorite = o.favourite ? 1 : 0;
    q.DateAdded = DateTimeValue::fromQDateTime(QDateTime::currentDateTime());
    q.Text = Win1252::fromUnicode(o.text);
    q.TextLength = std::int32_t(q.Text.size());
    db.quotes.push_back(q);

    const SaveResult saved = WriteDatabaseFiles(o.dbDir, db);
    if (!saved.ok()) {
        err << "pithbook-cli: cannot write " << saved.path << ": " << saved.error << "\n";
        return 1;
    }
    const TAuthorNodeData& a = db.authors[db.FindAuthorById(q.AuthorId)];
    out << "Added a quotation by " << a.displayName() << " to " << o.dbDir << " ("
        << db.liveQuoteCount() << " quotation(s) now)\n";
    return 0;
}
