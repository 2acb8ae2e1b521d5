// pithbook-cli duplicates: groups of quotations with the same text, read
// in two passes over the quotes file that never hold it: the first folds
// and hashes every text, the second keeps the quotations that may belong
// to a group.

#include "CliCommands.h"
#include "CommandLine.h"
#include "QuoteHandOver.h"

#include "storage/DatabaseDir.h"
#include "storage/DuplicateFinder.h"
#include "storage/QuoteExport.h"
#include "storage/StoredText.h"

#include <QHash>

#include <array>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace
{

// What the second pass keeps of a quotation that may belong to a group: the record for its folders
// and author, and its own copy of the text, because the view given to the callback owns nothing
// and the hash outlives the call.
struct Held {
    QuoteRecord record;
    QByteArray text;
};

// The beginning of a text on one line.
QString startOf(QByteArrayView stored)
{
    // Counts UTF-16 units of the decoded text. The stored text is first cut with a limit of 60 *
    // 12 = 720, so that a very long one is not decoded whole for a short extract.
    constexpr qsizetype Shown = 60;
    QString text = StoredText::decode(StoredText::cut(stored, Shown * 12));
    text.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(u'\n', u' ').replace(u'\t', u' ');
    // Runs of white space become one space and the ends are trimmed. Tabs and line breaks must not
    // survive, as the plain output puts one quotation on a line with tabs between its fields. More
    // than 60 units are shortened to 60 and an ellipsis.
    text = text.simplified();
    return text.size() > Shown ? text.first(Shown) + QChar(0x2026) : text;
}

QString authorOf(const Database& db, std::int32_t id)
{
    const int a = db.FindAuthorById(id);
    return a >= 0 ? db.authors[a].displayName() : QString();
}

} // namespace

int DuplicatesCommand(const ParsedArgs& args, QTextStream& out, QTextStream& err)
{
    // 100 asks for the same texts only, and is also what stands when the option is missing.
    int similarity = 100;
    if (args.has("--similarity")) {
        bool ok = false;
        similarity = args.value("--similarity").trimmed().toInt(&ok);
        // `ok` is false for anything but a whole number, so "80%" is refused as well as 49 or 101.
        if (!ok || similarity < 50 || similarity > 100)
            return UsageError(QStringLiteral("duplicates"),
                              QStringLiteral("--similarity takes a whole number from 50 to 100"),
                              err);
    }
    if (args.has("--format") && args.value("--format") != QLatin1String("json"))
        return UsageError(QStringLiteral("duplicates"),
                          QStringLiteral("the only --format is json"), err);
    const bool json = args.has("--format");
    const QString& dbDir = args.positionals[0];
    if (!RequireDatabase(dbDir, err))
        return 1;
    Database db;
    DatabaseLoadReport report = ReadFoldersAndAuthors(dbDir, db);
    if (report.defaultTree)
        report = ReadDatabaseFilesButQuotes(dbDir, db);
    if (!ReportLoad(report, err))
        return 1;

    // The texts are folded on two threads while this one reads on: runs of
    // kRun live quotations go to each in turn, and their finders are merged.
    constexpr std::int64_t kRun = 4096;
    const DuplicateOptions options{similarity};
    std::array<DuplicateFinder, 2> finders{DuplicateFinder(options), DuplicateFinder(options)};
    std::array<std::int64_t, 2> folded{0, 0}; // each written by its own thread only
    const auto folder = [&finders, &folded](std::size_t w) {
        return [&finders, &folded, w](const QuoteRecord&, QByteArrayView text) {
            // The n-th text of this thread is live quotation number:
            const std::int64_t n = folded[w]++;
            // Turns a thread's own count back into the number over all live quotations. For w = 1
            // and n = 5000: 5000 / 4096 = 1, so 1 * 2 * 4096 + 4096 + 904 = 13192, which lies in
            // run 3, an odd one. It must match the way the reading loop deals out the runs, and
            // counts on each thread getting its texts in order.
            finders[w].add((n / kRun) * 2 * kRun + std::int64_t(w) * kRun + n % kRun, text);
        };
    };
    // Declared after finders and folded, which the threads use by reference, so these two are
    // destroyed first.
    QuoteHandOver even(folder(0)), odd(folder(1));
    std::int64_t live = 0;
    const FileReport first = ReadQuotesOneByOne(dbDir, [&](const QuoteRecord& q, QByteArrayView text) {
        if (q.isLive())
            ((live++ / kRun) % 2 ? odd : even).add(q, text);
    });
    // Both are finished before the merge, as the threads write to the finders until then.
    even.finish();
    odd.finish();
    DuplicateFinder& finder = finders[0];
    finder.merge(std::move(finders[1]));
    DatabaseLoadReport quotesOnly;
    quotesOnly.quotes = first;
    if (!ReportLoad(quotesOnly, err))
        return 1;

    const std::vector<std::int64_t> wanted = finder.candidates();
    QHash<std::int64_t, Held> held;
    held.reserve(qsizetype(wanted.size()));
    std::size_t next = 0;
    // Starts the numbering again, so that a quotation gets the same number as in the first pass.
    live = 0;
    const FileReport second = ReadQuotesOneByOne(dbDir, [&](const QuoteRecord& q, QByteArrayView text) {
        if (!q.isLive())
            return;
        // `next` only moves forward, which relies on the candidates being in ascending order. With
        // candidates 3 and 7, live quotation 3 is kept and the search goes on for 7.
        if (next < wanted.size() && wanted[next] == live) {
            held.insert(live, {q, text.toByteArray()});
            ++next;
        }
        ++live;
    });
    // The candidates are only numbers; applied to a file that has changed they would name other
    // quotations.
    if (second.state != first.state || second.records != first.records ||
        second.tombstones != first.tombstones) {
        err << "pithbook-cli: the quotes file changed while it was read; try again\n";
        return 1;
    }
    const auto groups = finder.groups([&held](std::int64_t key) { return held.value(key).text; });

    if (json) {
        QJsonArray list;
        for (const auto& g : groups) {
            QJsonArray members;
            for (const std::int64_t id : g) {
                const Held& h = held[id];
                members.append(QJsonObject{{"id", qint64(id)},
                                           {"folders", QuoteExport::folderPaths(db, h.record)},
                                           {"author", authorOf(db, h.record.AuthorId)},
                                           {"text", startOf(h.text)}});
            }
            list.append(members);
        }
        // Written even when there are no groups, with an empty list, so a reader of the JSON gets
        // an object in either case.
        out << QJsonDocument(QJsonObject{{"similarity", similarity}, {"groups", list}})
                   .toJson(QJsonDocument::Compact)
            << "\n";
    } else {
        bool firstGroup = true;
        for (const auto& g : groups) {
            if (!firstGroup)
                out << "\n";
            firstGroup = false;
            for (const std::int64_t id : g) {
                const Held& h = held[id];
                out << id << '\t' << QuoteExport::folderPaths(db, h.record) << '\t'
                    << authorOf(db, h.record.AuthorId) << '\t' << startOf(h.text) << '\n';
            }
        }
    }
    return groups.empty() ? 1 : 0;
}
