#pragma once

#include "Database.h"

#include <QByteArray>
#include <QFile>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

// The three database files (quotes, authors, folder tree) and the folder node
// transfer record. Parsers work on the bytes of a whole file, so they can be
// driven directly by tests and fuzzers; loaders and savers add the file system.

namespace FileHeaders
{
inline constexpr char Quotes21[] = "Ovix - Pithbook v2.1 - Quotes ";
inline constexpr char Quotes20[] = "Ovix - Pithbook v2.0 - Quotes ";
inline constexpr char Authors[] = "Ovix - Pithbook v2.0 - Authors ";
inline constexpr char Folders[] = "Ovix - Pithbook v2.0 - Categories ";
inline constexpr char FolderNode[] = "Ovix - Branchly v1.2 - ";
} // namespace FileHeaders

enum class DbFile { Quotes, Authors, Folders };

// What reading one file found.
struct FileReport {
    enum class State {
        Missing,    // no such file: nothing read
        Read,       // read; `problems` says what was damaged, if anything
        Unreadable, // not a file this program can read (foreign, newer, too short): nothing read
    };
    QString path;
    State state = State::Missing;
    QString version; // "v2.1", "v2.0" when the header was recognised
    qint64 fileSize = 0;
    int records = 0; // records taken in, tombstones included
    int tombstones = 0;
    QStringList problems; // damage: each entry one plain sentence
    QStringList notes;    // readable oddities worth knowing (long texts)
    QString keptCopy;     // where a copy of a damaged or unreadable file was kept

    bool isDamaged() const { return state == State::Read && !problems.isEmpty(); }
    bool isUnreadable() const { return state == State::Unreadable; }
};

// ---- parsing and serialising -------------------------------------------------

// Told now and then how far a long read has come, in bytes of the file.
using LoadProgress = std::function<void(qint64 done, qint64 total)>;

// On success (state Read) `out` is replaced by the file's records; otherwise
// it is left alone.
FileReport ParseQuotes(QByteArrayView bytes, QuoteList& out, const LoadProgress& progress = {});
FileReport ParseAuthors(QByteArrayView bytes, AuthorList& out);
// Rebuilds `tree` from the level of each record and sets `nextFolderId`.
FileReport ParseFolders(QByteArrayView bytes, FolderTree& tree, std::int32_t& nextFolderId);

QByteArray SerializeQuotes(const QuoteList& quotes); // live records, v2.1
// One quotation as the quotes file holds it: record, text length, text
// (its reserved bytes 168..179 as they are: see QuoteFileMap).
QByteArray SerializeQuoteEntry(const QuoteRecord& q);
QByteArray SerializeAuthors(const AuthorList& authors); // live records
// Every node in pre-order with Expanded and Level taken from the tree.
QByteArray SerializeFolders(const FolderTree& tree);

// The transfer record of one folder node (copy, cut, paste, drag).
QByteArray SaveFolderNode(const FolderNode& node);
// Fills `out` from a transfer record. A record that is too short or carries a
// foreign header is ignored: `out` becomes an all-zero payload and the result
// is false. Setting TreeModified is the caller's business.
bool LoadFolderNode(QByteArrayView record, FolderRecord& out);

// ---- files -----------------------------------------------------------------

// The file of a database directory: an existing file whose name matches
// whatever its case, else the name the program creates ("Quotes.pbd", ...).
QString DatabaseFilePath(const QString& dbDir, DbFile file);
QString CanonicalFileName(DbFile file);

class QuoteFileMap;
// With a map, where each record stands in the file is noted in it (it is
// left invalid for a file that cannot be changed in place: an older
// version, a damaged one).
FileReport LoadQuotes(const QString& dbDir, QuoteList& out, const LoadProgress& progress = {},
                      QuoteFileMap* map = nullptr);
FileReport LoadAuthors(const QString& dbDir, AuthorList& out);

// Reads the quotes file front to back without keeping it: each record is
// handed to `visit` as it is read, with its text (the record's Text stays
// empty). The text is a view into the read buffer, valid during the call
// only; it is empty when `withTexts` is false, a quicker pass over the
// records. The report is the one LoadQuotes gives; records visited before a
// read error were visited all the same.
using QuoteVisitor = std::function<void(const QuoteRecord& q, QByteArrayView text)>;
// With `recordOffset`, it holds the file offset of the record being visited
// during each call.
FileReport ReadQuotesOneByOne(const QString& dbDir, const QuoteVisitor& visit,
                              bool withTexts = true, qint64* recordOffset = nullptr);
FileReport LoadFolders(const QString& dbDir, FolderTree& tree, std::int32_t& nextFolderId);

struct SaveResult {
    // Deferred: held by the program, to be written once the backup being
    // made is done.
    enum class State { Written, NoDirectory, Failed, Deferred };
    State state = State::Written;
    QString path;
    QString error; // plain reason when Failed
    bool ok() const { return state != State::Failed; }
};

// The longest text a quotation can hold: the file keeps its length in 32 bits.
inline constexpr qint64 MaxQuoteTextBytes = 0x7FFFFFFF;

// Each replaces its file atomically; when the directory is missing nothing is
// written (NoDirectory). A failure leaves the old file whole. With `to`, the
// file is written there instead of in the database (a commit's new file).
SaveResult SaveQuotes(const QString& dbDir, const QuoteList& quotes, const QString& to = {});
SaveResult SaveAuthors(const QString& dbDir, const AuthorList& authors, const QString& to = {});
// Writes the quotes file anew from itself, record by record, without holding
// it: the file SaveQuotes would write after LoadQuotes. `visit` sees every
// record read, live or not, and `read` gets the reading's report; a file
// that cannot be read is left as it was.
SaveResult RewriteQuotes(const QString& dbDir, const QuoteVisitor& visit, FileReport& read,
                         const QString& to = {});
SaveResult SaveFolders(const QString& dbDir, const FolderTree& tree, const QString& to = {});
// Writes a file of the database from pieces, as the functions above do:
// `fill` hands each piece to `put` in order and gives an empty string, or
// why the file must not be written.
using PiecePut = std::function<void(QByteArrayView)>;
SaveResult SaveFromPieces(const QString& dbDir, DbFile file,
                          const std::function<QString(const PiecePut& put)>& fill,
                          const QString& to = {});

// Writes the bytes to the path through a temporary file that replaces the
// old one only when everything was written.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error);

// Makes what was renamed or created in a directory survive a power cut.
bool SyncDirectory(const QString& dir);
// Makes what was written to the file survive a power cut.
bool SyncFile(QFile& f);
// Why the last call on the file failed: the system's words (errno) when it
// set them, else Qt's.
QString ReasonOf(const QFileDevice& f);
// Copies `from` to the new file `to` in pieces and syncs it. Whatever had the
// name `to` is removed first (a symbolic link as a link, never followed).
bool CopyFileSynced(const QString& from, const QString& to, QString* error);
// Removes `path` and, when it is a directory, what it holds; symbolic links
// are removed as links, never followed.
void RemoveTree(const QString& path);

// Test seam: the quotes file is read in pieces of this many bytes (0: the
// usual size), so that tests reach every boundary between pieces.
void SetReadChunkForTesting(qint64 bytes);

// Test seam: when set to n >= 0, the next atomic writes accept every byte
// but fail when flushed, once more than n bytes were written (as a full disk
// does for a buffered write).
void SetWriteFailureAfterForTesting(qint64 bytes);

// Copies a file the program could not read (fully) next to it, under a name
// that no later save touches (stamped with `now`); returns the copy's path,
// empty on failure.
QString KeepCopyOfFile(const QString& path, const QDateTime& now);
