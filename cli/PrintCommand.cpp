// pithbook-cli print: the quotations of a folder or an author laid out as the
// program prints them, with the default page setup, written as a PDF file.

#include "CliCommands.h"

#include "printing/layout/PdfOutput.h"
#include "printing/layout/PrintDocument.h"
#include "storage/DatabaseDir.h"
#include "storage/Win1252.h"

#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>

namespace
{

struct PrintOptions {
    QString dbDir, folder, author, pdf;
    bool byAuthor = false;
    PrintDetails details;
};

QString parsePrintOptions(const QStringList& args, PrintOptions& o)
{
    bool named = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool takesValue = a == QLatin1String("--folder") || a == QLatin1String("--author") ||
                                a == QLatin1String("--pdf");
        if (takesValue) {
            if (i + 1 >= args.size())
                return QStringLiteral("%1 needs a value").arg(a);
            const QString value = args[++i];
            if (a == QLatin1String("--pdf")) {
                o.pdf = value;
                continue;
            }
            if (named)
                return QStringLiteral("give one --folder or one --author");
            named = true;
            o.byAuthor = a == QLatin1String("--author");
            (o.byAuthor ? o.author : o.folder) = value;
        } else if (a == QLatin1String("--year")) {
            o.details.quoteYear = true;
        } else if (a == QLatin1String("--rating")) {
            o.details.rating = true;
        } else if (a == QLatin1String("--source")) {
            o.details.source = true;
        } else if (a == QLatin1String("--no-author")) {
            o.details.authorName = false;
        } else if (a.startsWith(QLatin1String("--"))) {
            return QStringLiteral("unknown option %1").arg(a);
        } else {
            if (!o.dbDir.isEmpty())
                return QStringLiteral("expected one database directory");
            o.dbDir = a;
        }
    }
    if (o.dbDir.isEmpty())
        return QStringLiteral("expected one database directory");
    if (!named)
        return QStringLiteral("give --folder NAME or --author SURNAME");
    if (o.pdf.isEmpty())
        return QStringLiteral("give the PDF file to write with --pdf FILE");
    return {};
}

// The author named "Surname" (when only one live author has it) or
// "Surname, First name"; -1 with a reason when none or several.
int findAuthor(const Database& db, const QString& name, QString& why)
{
    const qsizetype comma = name.indexOf(QLatin1Char(','));
    if (comma >= 0) {
        const int a = db.FindAuthorByName(Win1252::fromUnicode(name.left(comma).trimmed()),
                                          Win1252::fromUnicode(name.mid(comma + 1).trimmed()));
        if (a < 0)
            why = QStringLiteral("no author \"%1\"").arg(name);
        return a;
    }
    const QByteArray surname = Win1252::fromUnicode(name.trimmed());
    int found = -1;
    int count = 0;
    for (int i = 0; i < db.authors.size(); ++i) {
        const TAuthorNodeData& a = db.authors[i];
        if (a.isLive() && Win1252::compareAZ(a.Surname.view(), surname) == 0) {
            if (found < 0)
                found = i;
            ++count;
        }
    }
    if (count == 0)
        why = QStringLiteral("no author with the surname \"%1\"").arg(name);
    else if (count > 1)
        why = QStringLiteral("%1 authors have the surname \"%2\"; name one as \"Surname, First "
                             "name\"")
                  .arg(count)
                  .arg(name);
    return count == 1 ? found : -1;
}

} // namespace

int PrintCommand(const QStringList& args, QTextStream& out, QTextStream& err)
{
    PrintOptions o;
    if (const QString why = parsePrintOptions(args, o); !why.isEmpty()) {
        err << "pithbook-cli: " << why << "\n";
        return 2;
    }
    if (!IsDatabaseDir(o.dbDir)) {
        err << "pithbook-cli: " << o.dbDir << " is not a Pithbook database directory\n";
        return 1;
    }
    // The PDF never lands in a database directory (over one of its files,
    // say), which this command has not locked.
    const QString pdfDir = QFileInfo(QFileInfo(o.pdf).absolutePath()).canonicalFilePath();
    if (pdfDir == QFileInfo(o.dbDir).canonicalFilePath() || IsDatabaseDir(pdfDir)) {
        err << "pithbook-cli: " << o.pdf
            << " is inside a database directory; write the PDF somewhere else\n";
        return 2;
    }
    Database db;
    const DatabaseLoadReport report = ReadDatabaseFiles(o.dbDir, db);
    for (const FileReport* r : {&report.folders, &report.quotes, &report.authors}) {
        if (r->isUnreadable()) {
            err << "pithbook-cli: cannot read " << r->path << ": "
                << r->problems.join(QLatin1Char(' ')) << "\n";
            return 1;
        }
    }

    std::int32_t id = -1;
    if (o.byAuthor) {
        QString why;
        const int a = findAuthor(db, o.author, why);
        if (a < 0) {
            err << "pithbook-cli: " << why << "\n";
            return 2;
        }
        id = db.authors[a].AuthorId;
    } else {
        id = db.FindFolderIdByName(Win1252::fromUnicode(o.folder));
        if (id < 0) {
            err << "pithbook-cli: no folder \"" << o.folder << "\"\n";
            return 2;
        }
    }

    PrintDocument doc(PageSetup{}, PageVariableValues::at(QDateTime::currentDateTime(), 0));
    doc.addQuotations(db, PrintRowsFor(db, id, o.byAuthor), o.details);
    QString why;
    if (!WritePdf(doc, o.pdf, QPageLayout(), &why)) {
        err << "pithbook-cli: " << o.pdf << " could not be written: " << why << "\n";
        return 1;
    }
    out << doc.quotationCount() << " quotations on " << doc.pageCount() << " pages written to "
        << QFileInfo(o.pdf).absoluteFilePath() << "\n";
    return 0;
}

int PrintMain(int argc, char** argv)
{
    // Pages are drawn without a window: no display is needed, or used.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pithbook-cli"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    return PrintCommand(app.arguments().mid(2), out, err);
}
