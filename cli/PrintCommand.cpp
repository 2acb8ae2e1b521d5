// pithbook-cli print: the quotations of a folder or an author laid out as the
// program prints them, with the default page setup, written as a PDF file.

#include "CliCommands.h"
#include "CommandLine.h"
#include "FindingCommon.h"

#include "printing/layout/PdfOutput.h"
#include "printing/layout/PrintDocument.h"
#include "storage/DatabaseDir.h"
#include "storage/Win1252.h"
#include "storage/StoredText.h"

#include <QBuffer>
#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>

namespace
{

// The command line of print, as parsePrintOptions fills it in. `byAuthor` tells which of `folder`
// and `author` was given; the other is not to be used.
struct PrintOptions {
    QString dbDir, folder, author, pdf;
    bool byAuthor = false;
    PrintDetails details;
};

// Returns an empty string when the options can be used, else the reason for a usage error. At
// least one positional argument must be there.
QString parsePrintOptions(const ParsedArgs& args, PrintOptions& o)
{
    o.dbDir = args.positionals[0];
    // Equal when both options are given or neither is, and both cases are refused.
    if (args.has("--folder") == args.has("--author"))
        return QStringLiteral("give --folder NAME or --author SURNAME, one of them");
    o.byAuthor = args.has("--author");
    o.folder = args.value("--folder");
    o.author = args.value("--author");
    o.pdf = args.value("--pdf");
    o.details.quoteYear = args.has("--year");
    o.details.rating = args.has("--rating");
    o.details.source = args.has("--source");
    // The author's name is printed unless turned off, while the other three details are printed
    // only when asked for.
    o.details.authorName = !args.has("--no-author");
    if (o.pdf.isEmpty())
        return QStringLiteral("give the PDF file to write with --pdf FILE (- for the standard "
                              "output)");
    return {};
}

// The author named "Surname" (when only one live author has it) or
// "Surname, First name"; -1 with a reason when none or several.
int findAuthor(const Database& db, const QString& name, QString& why)
{
    const qsizetype comma = name.indexOf(QLatin1Char(','));
    // Only the first comma splits the name: "Wilde, Oscar" has it at 5, so left(5) gives "Wilde"
    // and mid(6) gives " Oscar", trimmed to "Oscar".
    if (comma >= 0) {
        const int a = db.FindAuthorByName(StoredText::encode(name.left(comma).trimmed()),
                                          StoredText::encode(name.mid(comma + 1).trimmed()));
        if (a < 0)
            why = QStringLiteral("no author \"%1\"").arg(name);
        return a;
    }
    // Encoded as the records are, so that the comparison below sets stored text against stored
    // text.
    const QByteArray surname = StoredText::encode(name.trimmed());
    int found = -1;
    int count = 0;
    for (int i = 0; i < db.authors.size(); ++i) {
        const AuthorRecord& a = db.authors[i];
        if (a.isLive() && Win1252::compareAZ(a.Surname.view(), surname) == 0) {
            // The first match is kept, but counting goes on to the end, so that the message can
            // tell how many authors share the surname.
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
    // An index into `db.authors`, not an AuthorId; the caller converts it.
    return count == 1 ? found : -1;
}

} // namespace

// Returns 2 when the PDF's place, the folder or the author asked for will not do, and 1 when the
// database cannot be read or the PDF cannot be written.
int PrintCommand(const ParsedArgs& args, QTextStream& out, QTextStream& err)
{
    PrintOptions o;
    if (const QString why = parsePrintOptions(args, o); !why.isEmpty())
        return UsageError(QStringLiteral("print"), why, err);
    const bool toStdout = o.pdf == QLatin1String("-");
    if (!IsDatabaseDir(o.dbDir)) {
        err << "pithbook-cli: " << o.dbDir << " is not a Pithbook database directory\n";
        return 1;
    }
    // The PDF never lands in a database directory (over one of its files,
    // say), which this command has not locked.
    const QString pdfDir = QFileInfo(QFileInfo(o.pdf).absolutePath()).canonicalFilePath();
    // Skipped for the standard output, where "-" would otherwise be taken for a file of that name
    // in the current directory.
    if (!toStdout && (pdfDir == QFileInfo(o.dbDir).canonicalFilePath() || IsDatabaseDir(pdfDir))) {
        err << "pithbook-cli: " << o.pdf
            << " is inside a database directory; write the PDF somewhere else\n";
        return 2;
    }
    Database db;
    const DatabaseLoadReport report = ReadDatabaseFiles(o.dbDir, db);
    // Only these three files are looked at, and only an unreadable one stops the command; a report
    // of mere damage does not.
    for (const FileReport* r : {&report.folders, &report.quotes, &report.authors}) {
        if (r->isUnreadable()) {
            err << "pithbook-cli: cannot read " << r->path << ": "
                << r->problems.join(QLatin1Char(' ')) << "\n";
            return 1;
        }
    }

    // Holds an AuthorId or a folder's id, depending on `byAuthor`, which is therefore passed on to
    // PrintRowsFor along with it.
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
        id = db.FindFolderIdByName(StoredText::encode(o.folder));
        if (id < 0) {
            err << "pithbook-cli: no folder \"" << o.folder << "\"\n";
            return 2;
        }
    }

    PrintDocument doc(PageSetup{}, PageVariableValues::at(QDateTime::currentDateTime(), 0));
    doc.addQuotations(db, PrintRowsFor(db, id, o.byAuthor), o.details);
    QString why;
    if (toStdout) {
        // The PDF is made whole in memory first, so that when WritePdf fails nothing of it has
        // gone to the standard output. When it is writeOut that fails, `why` gets no reason from
        // it, hence the test for an empty one in the message.
        QBuffer pdf;
        pdf.open(QIODevice::WriteOnly);
        if (!WritePdf(doc, pdf, QPageLayout(), &why) || !Finding::writeOut(pdf.data())) {
            err << "pithbook-cli: the PDF could not be written to the standard output"
                << (why.isEmpty() ? QString() : QStringLiteral(": ") + why) << "\n";
            return 1;
        }
        // Goes to the error stream because the standard output carries the PDF itself, and a line
        // of text there would end up in it.
        err << doc.quotationCount() << " quotations on " << doc.pageCount() << " pages written\n";
        return 0;
    }
    if (!WritePdf(doc, o.pdf, QPageLayout(), &why)) {
        err << "pithbook-cli: " << o.pdf << " could not be written: " << why << "\n";
        return 1;
    }
    out << doc.quotationCount() << " quotations on " << doc.pageCount() << " pages written to "
        << QFileInfo(o.pdf).absoluteFilePath() << "\n";
    return 0;
}

// Runs print with a QGuiApplication of its own. The platform variable and the message filter must
// both be in place before that object is made, since Qt chooses its platform, and may complain,
// while making it.
int PrintMain(int argc, char** argv)
{
    // Pages are drawn without a window: no display is needed, or used. The
    // window system's complaint about a missing runtime directory, which
    // drawing pages never needs, is not the user's concern.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Installing null returns the handler in use until now, to which the filter passes all other
    // messages. It is static because a lambda that serves as a plain function pointer can capture
    // nothing.
    static const QtMessageHandler previous = qInstallMessageHandler(nullptr);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& m) {
        if (!m.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR")))
            previous(type, context, m);
    });
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pithbook-cli"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    ParsedArgs parsed;
    // Drops the program's name and the command word: "pithbook-cli print DB --pdf x.pdf" leaves
    // "DB --pdf x.pdf".
    const int status = ParseCommandArgs(*FindCliCommand(QStringLiteral("print")),
                                        app.arguments().mid(2), parsed, out, err);
    // A status of 0 or more ends the run here; a negative one means that `parsed` is ready for the
    // command.
    return status >= 0 ? status : PrintCommand(parsed, out, err);
}
