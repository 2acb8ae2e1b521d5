/*
 * Imports arbitrary bytes with arbitrary options into a small database and traps when a promise of
 * the import is broken. A failed or cancelled run must change nothing; a successful one must file
 * its quotations properly, keep the counts right, and survive both saving and export. The checks
 * compare against figures taken before the import, and a second import of the same input closes
 * the run.
 */
#include "ImportInput.h"
#include "storage/DatabaseFiles.h"
#include "storage/QuoteExport.h"
#include "storage/StoredText.h"

#include <QHash>

namespace
{

// The database reduced to the bytes its files would hold, plus the two values kept beside the
// lists, so that one comparison shows whether anything changed.
struct Snapshot {
    QByteArray quotes, authors, folders;
    std::int32_t nextFolderId;
    bool treeModified;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(const Database& db)
{
    return {SerializeQuotes(db.quotes), SerializeAuthors(db.authors), SerializeFolders(db.folders),
            db.NextFolderId, db.TreeModified};
}

// What the three files hold reads back to the same bytes.
void checkFilesRoundTrip(const Database& db)
{
    const Snapshot s = snapshot(db);
    QuoteList quotes;
    AuthorList authors;
    FolderTree folders;
    std::int32_t next = 0;
    if (ParseQuotes(s.quotes, quotes).state != FileReport::State::Read ||
        ParseAuthors(s.authors, authors).state != FileReport::State::Read ||
        ParseFolders(s.folders, folders, next).state != FileReport::State::Read)
        __builtin_trap();
    // Comparing the rewritten bytes covers all that is stored, without a comparison for each
    // record type.
    if (SerializeQuotes(quotes) != s.quotes || SerializeAuthors(authors) != s.authors ||
        SerializeFolders(folders) != s.folders)
        __builtin_trap();
}

// Every quotation the import made is filed in folders of the tree (not the
// root, each once) by a live author, and the counts say what the lists hold.
void checkImported(const Database& db, std::size_t quotesBefore,
                   const QHash<std::int32_t, int>& countsBefore)
{
    // New quotations for each author id, to be added to the counts from before.
    QHash<std::int32_t, int> added;
    for (std::size_t i = quotesBefore; i < db.quotes.size(); ++i) {
        const QuoteRecord& q = db.quotes[i];
        if (db.FindAuthorById(q.AuthorId) < 0 || q.FolderIds[0] <= 0 || !q.isLive())
            __builtin_trap();
        for (std::size_t s = 0; s < q.FolderIds.size(); ++s) {
            const std::int32_t id = q.FolderIds[s];
            if (id < 0) // the import leaves empty slots 0
                __builtin_trap();
            // Slots of 0 are skipped since they are empty and may repeat; a real folder id must
            // exist and stand in one slot only.
            if (id > 0 && (!db.FindFolderNode(id) ||
                           std::count(q.FolderIds.begin(), q.FolderIds.end(), id) != 1))
                __builtin_trap();
        }
        ++added[q.AuthorId];
    }
    for (int a = 0; a < db.authors.size(); ++a) {
        const AuthorRecord& author = db.authors[a];
        // value gives 0 for an id it doesn't hold, so authors made by the import start from
        // nothing. Author 100 starts with 1 quotation; two more imported for him must give 3.
        if (author.QuoteCount != countsBefore.value(author.AuthorId) + added.value(author.AuthorId))
            __builtin_trap();
    }
    for (std::size_t i = quotesBefore; i < db.quotes.size(); ++i)
        for (std::int32_t id : db.quotes[i].FolderIds)
            if (id > 0 &&
                db.FindFolderNode(id)->data().QuoteCount != int(db.QuotesInFolder(id).size()))
                __builtin_trap();
}

// The export writes every live quotation's text so that the reader gets it back.
void checkExportedTexts(const Database& db)
{
    QByteArray csv;
    if (!QuoteExport::writeCsv(db, -1, false, [&csv](const QByteArray& b) {
            csv += b;
            return true;
        }))
        __builtin_trap();
    DelimitedReader reader(csv);
    reader.skip();
    QByteArrayList fields;
    for (const QuoteRecord& q : db.quotes) {
        if (!q.isLive())
            continue;
        // Records are matched by order alone: each live quotation must take exactly one record,
        // with its text in the first field.
        if (!reader.next(fields) ||
            DecodeField(fields.value(0), TextEncoding::Utf8) != StoredText::decode(q.Text))
            __builtin_trap();
    }
    // A record left over would mean the export wrote more than the live quotations.
    if (reader.next(fields))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const ImportInput input = ImportInput::parse(data, size);
    Database db;
    ImportInput::buildDatabase(db);
    // ImportQuotes changes db in place, so everything needed for comparison is taken before the
    // call.
    const Snapshot before = snapshot(db);
    const std::size_t quotesBefore = db.quotes.size();
    const int authorsBefore = db.authors.size();
    const int foldersBefore = db.folders.nodeCount();
    QHash<std::int32_t, int> countsBefore;
    for (int a = 0; a < db.authors.size(); ++a)
        countsBefore[db.authors[a].AuthorId] = db.authors[a].QuoteCount;

    bool progressAsked = false;
    const ImportReport r = ImportQuotes(
        db, input.file, TextEncoding::Auto, input.options,
        [&](int lines, qsizetype done, qsizetype total) {
            if (lines <= 0 || done > total || done < 0)
                __builtin_trap();
            // Returning false asks the import to stop, and this notes that it was asked at all: an
            // input may finish without a progress report, and then cancel has no effect.
            progressAsked = true;
            return !input.cancel;
        });
    if (r.outcome != ImportReport::Outcome::Imported) {
        // A failed or cancelled import leaves the database as it was.
        if (!(snapshot(db) == before) ||
            (r.outcome == ImportReport::Outcome::Cancelled && !(input.cancel && progressAsked)))
            __builtin_trap();
        return 0;
    }
    // Each line counted is either imported or skipped as a duplicate, so 5 lines with 2 skipped
    // must add 3 quotations.
    if (db.quotes.size() != quotesBefore + std::size_t(r.imported) ||
        r.imported + r.duplicatesSkipped != r.lines ||
        db.authors.size() != authorsBefore + r.authorsMade ||
        db.folders.nodeCount() != foldersBefore + r.foldersMade)
        __builtin_trap();
    checkImported(db, quotesBefore, countsBefore);
    checkFilesRoundTrip(db);
    checkExportedTexts(db);

    // The same file imported again with duplicates skipped adds nothing.
    ImportOptions again = input.options;
    // Set even if the input left it off. The first run has put every line's quotation in db or
    // found it there, so all r.lines must now be skipped.
    again.skipDuplicates = true;
    const ImportReport second = ImportQuotes(db, input.file, TextEncoding::Auto, again);
    if (second.outcome != ImportReport::Outcome::Imported || second.imported != 0 ||
        second.duplicatesSkipped != r.lines)
        __builtin_trap();
    return 0;
}
