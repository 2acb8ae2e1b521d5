// pithbook-cli search: the advanced search of the program on the command line.

#include "CliCommands.h"
#include "FindingCommon.h"
#include "JsonWriter.h"
#include "storage/QuoteSearch.h"
#include "storage/StoredText.h"

// The query is completed and checked before the quotes file is read, because each record is tested
// as it passes and can't be visited again. Returns 0 with hits, and 1 for no hits as well as for a
// failed read or write.
int SearchCommand(const ParsedArgs& p, QTextStream& out, QTextStream& err)
{
    using namespace Finding;
    const auto value = [&p](const char* name) { return p.value(name); };
    const auto has = [&p](const char* name) { return p.has(name); };
    if (has("--format") && value("--format") != QLatin1String("json"))
        return UsageError(QStringLiteral("search"), QStringLiteral("the only format is json"), err);
    const auto flag = [&p](const char* name) { return p.has(name); };

    SearchQuery query;
    query.text = value("--text");
    query.surname = value("--surname");
    query.subFolders = !flag("--no-subfolders");
    query.caseSensitive = flag("--case-sensitive");
    query.ignoreAccents = flag("--ignore-accents");
    query.wholeWords = flag("--whole-words");
    // Options such as --whole-words only shape a search, so they don't count as one without a text
    // or surname.
    if (query.isEmpty())
        return UsageError(QStringLiteral("search"),
                          QStringLiteral("search needs --text or --surname"), err);
    if (has("--folder") && has("--folder-id"))
        return UsageError(QStringLiteral("search"),
                          QStringLiteral("give the folder once, with --folder or --folder-id"),
                          err);
    bool idOk = true;
    // idOk starts true and changes only when the option is given, so a missing --folder-id passes
    // the next check with -1, while "12x" or "-3" is refused.
    const int folderId = has("--folder-id") ? value("--folder-id").trimmed().toInt(&idOk) : -1;
    if (has("--folder-id") && (!idOk || folderId < 0))
        return UsageError(QStringLiteral("search"),
                          QStringLiteral("--folder-id needs a folder id (0 or more)"), err);

    // The quotations are searched as they are read, never held.
    Database db;
    if (!isDatabase(p.positionals[0], err))
        return 1;
    // Folders and authors come first: the folder option is resolved against them, and the search
    // is handed db before any quotation is read.
    DatabaseLoadReport report = ReadFoldersAndAuthors(p.positionals[0], db);
    if (!reportFiles(report, err))
        return 1;
    if (has("--folder")) {
        query.folderId = db.FindFolderIdByName(StoredText::encode(value("--folder")));
        if (query.folderId < 0)
            return UsageError(QStringLiteral("search"),
                              QStringLiteral("no folder is named \"%1\"").arg(value("--folder")),
                              err);
    } else if (has("--folder-id")) {
        // An unknown id is refused here, so a mistyped folder is told apart from a folder without
        // hits.
        if (!db.FindFolderNode(folderId))
            return UsageError(QStringLiteral("search"),
                              QStringLiteral("no folder has the id %1").arg(folderId), err);
        query.folderId = folderId;
    }
    StreamingSearch search(db, query);
    // Folders and authors were reported above; this second report has only its quotes part filled
    // in, so their problems aren't printed twice.
    DatabaseLoadReport quotesOnly;
    quotesOnly.quotes = ReadQuotesOneByOne(
        p.positionals[0],
        [&search](const QuoteRecord& q, QByteArrayView text) { search.consider(q, text); });
    if (!reportFiles(quotesOnly, err))
        return 1;
    // Hits are taken only once the whole file has been read and reported as usable, so a broken
    // read never prints a partial result.
    const std::vector<StreamingSearch::Hit> hits = search.hits();

    // JsonWriter and writeOut don't go through out, so its buffer is emptied first to keep the
    // output in order.
    out.flush();
    bool written = true;
    if (has("--format")) {
        JsonWriter w(stdout);
        w.beginArray();
        for (const StreamingSearch::Hit& h : hits) {
            w.beginObject();
            w.key("Extract"), w.valueStored(h.extract);
            w.key("Folder"), w.valueStored(db.FindFolderName(h.hit.folderId));
            w.key("FolderId"), w.value(qint64(h.hit.folderId));
            w.key("Quote"), w.value(qint64(h.livePosition));
            w.endObject();
        }
        w.endArray();
        w.raw("\n");
        written = w.flush();
    } else {
        // One line a hit: line breaks and tabs inside a field become blanks.
        const auto oneLine = [](QByteArray field) {
            // Each character is replaced singly, so CR LF turns into two blanks. The field is
            // passed by value, which leaves the hit itself unchanged.
            for (char& c : field)
                if (c == '\r' || c == '\n' || c == '\t')
                    c = ' ';
            return field;
        };
        QByteArray text;
        for (const StreamingSearch::Hit& h : hits) {
            // Since oneLine removes tabs from both fields, the one added here is the only tab in
            // the line, and a script can split folder from extract at it.
            const QByteArray line =
                oneLine(db.FindFolderName(h.hit.folderId)) + '\t' + oneLine(h.extract);
            text += StoredText::decode(line).toUtf8();
            text += '\n';
        }
        written = writeOut(text);
    }
    if (!written) {
        err << "pithbook-cli: the output could not be written whole\n";
        return 1;
    }
    return hits.empty() ? 1 : 0;
}
