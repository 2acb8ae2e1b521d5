#pragma once

#include "Database.h"
#include "DatabaseCommit.h"

#include <cstdint>
#include <vector>

// Where each quotation of the open list stands in the quotes file it was
// read from or last written to, so that a save writes only what changed: a
// record changed in place where its text keeps its length, one marked
// deleted where it stands, one whose text changed length marked deleted and
// written again at the end, new ones appended.
//
// A record written again at the end carries, in its reserved bytes 168..179
// (which every reader ignores), "PBmv" and the file offset of the place it
// stands for; reading puts it back there (in the place of the deleted record
// it replaced), so that the list keeps its order. A whole write clears them.
class QuoteFileMap
{
public:
    bool valid() const { return m_fileSize >= 0; }
    qint64 fileSize() const { return m_fileSize; }
    // Quotations 0 .. known()-1 of the list are accounted for.
    std::size_t known() const { return m_known; }
    // Bytes of records that are marked deleted: what a whole rewrite would drop.
    qint64 deadBytes() const { return m_deadBytes; }
    // Whether the deleted records have passed a quarter of the file.
    bool sweepDue() const { return valid() && m_deadBytes > m_fileSize / 4; }
    void invalidate() { *this = QuoteFileMap(); }

    // The map of a list just written whole (tombstones are not in the file).
    static QuoteFileMap afterWholeWrite(const QuoteList& quotes);

    // What a patch changes in the map, to apply() once it is written: the
    // records it writes or moves, those whose mark alone it changes, and the
    // file's new size.
    struct Update {
        struct Entry {
            std::size_t index;
            qint64 offset, origin;
            std::int32_t length;
            std::uint8_t deleted;
        };
        std::vector<Entry> entries;
        std::vector<std::size_t> marked, unmarked; // records only marked deleted, or live again
        qint64 fileSize = -1;                      // -1: nothing planned
        qint64 deadBytes = 0;
        std::size_t known = 0;
        bool sweepDue() const { return deadBytes > fileSize / 4; }
    };

    // The patch that makes the file hold `quotes`, given the records changed
    // since the map was made (`edited`, in order) and those appended to the
    // list. False when a patch cannot do it (the file must be written whole).
    // `update` makes the map that of the file once the patch is written.
    bool plan(const QuoteList& quotes, const std::vector<std::size_t>& edited,
              DatabaseCommit::Patch& patch, Update& update) const;
    void apply(const Update& update);

    // Writes the file the map describes anew to `to`, as a whole write of the
    // list would write it (no deleted records, no marks, the list's order),
    // reading only the file (`quotesPath`, which must be as the map has it);
    // `swept` becomes the map of the new file. For a sweep that runs beside
    // the window: the list itself is not touched.
    SaveResult sweep(const QString& dbDir, const QString& to, QuoteFileMap& swept) const;
    // The name of the file a sweep writes beside the quotes file.
    static QString sweptPath(const QString& dbDir);

    // Building a map while a file is read (see LoadQuotes): each record at
    // its offset, with its stored text length; then finish() puts records
    // written again back in their places.
    void startReading(qint64 fileSize, std::size_t expected);
    void record(qint64 offset, QuoteRecord& q);
    void finishReading(std::vector<QuoteRecord>& list);

    static constexpr qint64 HeaderSize = 30;
    static constexpr qint64 EntryOverhead = QuoteRecord::RecordSize + 4;

private:
    // A map of `n` quotations none of which is in a file yet.
    static QuoteFileMap afterWholeWriteShape(std::size_t n);

    qint64 m_fileSize = -1;
    qint64 m_deadBytes = 0;
    std::size_t m_known = 0;             // quotations 0 .. m_known-1 are accounted for
    std::vector<qint64> m_offsets;       // record start; -1: not in the file
    std::vector<std::int32_t> m_lengths; // the stored text length
    std::vector<qint64> m_origins;       // the place a record written again stands for; -1: none
    std::vector<std::uint8_t> m_deleted; // marked deleted in the file
};
