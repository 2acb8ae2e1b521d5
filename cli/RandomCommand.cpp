// pithbook-cli random: quotations drawn at random, like a fortune cookie.

#include "CliCommands.h"
#include "FindingCommon.h"
#include "JsonWriter.h"
#include "storage/QuoteSearch.h"
#include "storage/QuotesIndex.h"
#include "storage/StoredText.h"

#include <QRandomGenerator>

// Checks all options that need no database first, then finds the candidates, picks from them,
// reads the picked records and prints them last, so a failed read leaves no partial output.
// Returns 1 when the database can't be read, nothing matches or writing fails.
int RandomCommand(const ParsedArgs& p, QTextStream& out, QTextStream& err)
{
    using namespace Finding;
    const auto value = [&p](const char* name) { return p.value(name); };
    const auto has = [&p](const char* name) { return p.has(name); };
    if (has("--format") && value("--format") != QLatin1String("json"))
        return UsageError(QStringLiteral("random"), QStringLiteral("the only format is json"), err);

    bool ok = true;
    // toInt clears ok on text that is no number or doesn't fit an int, so "abc", "0" and "-2" are
    // all refused; without the option one quotation is drawn.
    const int count = has("--count") ? value("--count").trimmed().toInt(&ok) : 1;
    if (!ok || count < 1)
        return UsageError(QStringLiteral("random"),
                          QStringLiteral("--count needs a whole number of 1 or more"), err);
    RandomFilter filter;
    filter.favouritesOnly = p.has("--favourites");
    if (has("--min-rating")) {
        filter.minRating = value("--min-rating").trimmed().toInt(&ok);
        if (!ok || filter.minRating < 0)
            return UsageError(QStringLiteral("random"),
                              QStringLiteral("--min-rating needs a whole number of 0 or more"),
                              err);
    }

    // A draw reads the quotes file's table (cached, or made now) and the
    // records drawn, not the file; without a table the whole file is read.
    const QString& dbDir = p.positionals[0];
    Database db;
    if (!isDatabase(dbDir, err))
        return 1;
    const std::unique_ptr<QuotesTable> index = QuotesIndex(dbDir);
    // With a table only folders and authors are loaded and db.quotes is not filled; without one
    // the whole database is. Later steps must therefore test index before they touch db.quotes.
    if (index ? !reportFiles(ReadFoldersAndAuthors(dbDir, db), err) : !readDatabase(dbDir, db, err))
        return 1;
    if (has("--folder")) {
        // The name is encoded first because folder names are held as stored bytes, not as QString;
        // a negative id means no match.
        filter.folderId = db.FindFolderIdByName(StoredText::encode(value("--folder")));
        if (filter.folderId < 0)
            return UsageError(QStringLiteral("random"),
                              QStringLiteral("no folder is named \"%1\"").arg(value("--folder")),
                              err);
    }
    // The numbers returned are places in the table or in db.quotes, depending on index, and must
    // be looked up in the same one.
    const std::vector<int> candidates =
        index ? RandomCandidates(db, *index, filter) : RandomCandidates(db, filter);
    // An empty list ends here without a message, and the draw below is never asked for a number
    // under 0 choices.
    if (candidates.empty())
        return 1;

    const auto draw = [](int n) { return int(QRandomGenerator::global()->bounded(quint32(n))); };
    std::vector<int> picked;
    // Nothing is taken out of candidates between picks, so a quotation can come up more than once;
    // --count may also exceed the number of candidates.
    for (int i = 0; i < count; ++i)
        picked.push_back(PickRandomQuote(candidates, draw));

    // The quotations drawn, with their places among the live ones.
    std::vector<QuoteRecord> drawn;
    std::vector<qint64> positions;
    // A place in the table already serves as the printed position, while a place in db.quotes has
    // to be translated through this list.
    const std::vector<int> live = index ? std::vector<int>() : LivePositions(db.quotes);
    for (const int i : picked) {
        if (!index) {
            drawn.push_back(db.quotes[std::size_t(i)]);
            positions.push_back(live[std::size_t(i)]);
            continue;
        }
        std::optional<QuoteRecord> q = ReadQuoteAt(dbDir, (*index)[std::size_t(i)].offset);
        if (!q) {
            err << "pithbook-cli: the quotes file changed while it was read; try again\n";
            return 1;
        }
        drawn.push_back(std::move(*q));
        positions.push_back(i);
    }

    // What follows writes to stdout directly, past the buffer of out, so anything still waiting
    // there must go first to keep the order.
    out.flush();
    bool written = true;
    if (has("--format")) {
        JsonWriter w(stdout);
        w.beginArray();
        for (std::size_t k = 0; k < drawn.size(); ++k) {
            const QuoteRecord& q = drawn[k];
            w.beginObject();
            w.key("Author"), w.valueStored(RandomAuthorName(db, q));
            w.key("Quote"), w.value(positions[k]);
            w.key("Text"), w.valueStored(q.Text);
            w.endObject();
        }
        w.endArray();
        w.raw("\n");
        written = w.flush();
    } else {
        // Like a fortune cookie: the text, then "  -- " and the author.
        QByteArray text;
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            const QuoteRecord& q = drawn[i];
            QByteArray body = q.Text;
            body.replace("\r\n", "\n");
            // The separator goes between quotations only: three drawn give two lines of %.
            if (i > 0)
                text += "%\n";
            text += StoredText::decode(body).toUtf8() + '\n';
            text += "  -- " + StoredText::decode(RandomAuthorName(db, q)).toUtf8() + '\n';
        }
        written = writeOut(text);
    }
    if (!written) {
        err << "pithbook-cli: the output could not be written whole\n";
        return 1;
    }
    return 0;
}
