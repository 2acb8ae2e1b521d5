#pragma once

#include "DatabaseFiles.h"

#include <QString>

#include <functional>
#include <vector>

// Changes of several files of a database made all or nothing.
//
// The quotes file may also be changed in place (records marked deleted or
// rewritten where they stand, records appended), so that a change costs what
// it changes: the bytes about to be overwritten and the file's size are first
// kept in a rollback journal ("Pithbook.journal", synced), then the file is
// changed and synced. The journal's removal (or, with new files, the commit
// record) makes the change; a crash before leaves a journal by which the
// next writer puts the old bytes back, and through which readers read the
// old state meanwhile.
//
// The protocol: every new file is written whole and synced beside its old
// one, as "<name>.new"; then a small commit record ("Pithbook.commit",
// itself written atomically and synced) names them: from that moment the
// change is made. Then the new files are renamed over the old ones, the
// directory is synced and the record removed.
//
// A crash before the record leaves the old files as they were (the ".new"
// files are removed by the next writer); a crash after it leaves the new
// state, which readers read through the record (they never write) and the
// next writer, holding the database's lock, completes.
namespace DatabaseCommit
{
constexpr const char* RecordName = "Pithbook.commit";
constexpr const char* JournalName = "Pithbook.journal";

// Changes to a file made where it stands (the quotes or the authors file).
struct Patch {
    DbFile file = DbFile::Quotes;
    qint64 expectedSize = -1; // the size of the file the patch was made for
    std::vector<std::pair<qint64, QByteArray>> overwrites; // bytes put at an offset
    QByteArray append;                                     // bytes added at the end
    // A byte 1 or 0 put at each offset (records' deleted marks): kept apart,
    // as a deletion of many writes hundreds of thousands of them.
    std::vector<qint64> ones = {}, zeros = {};
    bool empty() const
    {
        return overwrites.empty() && ones.empty() && zeros.empty() && append.isEmpty();
    }
    std::size_t regions() const { return overwrites.size() + ones.size() + zeros.size(); }
};

// What a reader lays over a file while a patch is unfinished: the bytes it
// had and its size then. None (size < 0) when the file is as it is.
struct Overlay {
    DbFile file = DbFile::Quotes;
    qint64 size = -1;
    std::vector<std::pair<qint64, QByteArray>> regions;
    bool empty() const { return size < 0; }
};
Overlay ReadOverlay(const QString& dbDir, DbFile file);
// The journal of the overlays (one a file), as the commit writes it.
QByteArray JournalBytes(const std::vector<Overlay>& overlays);

// The file a reader reads for `file`: the new file a commit record names
// and that is not yet renamed into place, else the database's own file.
QString ReadPath(const QString& dbDir, DbFile file);

// Writes one file's new content to `path`; a failure changes nothing else.
using Writer = std::function<SaveResult(const QString& path)>;
struct Change {
    DbFile file;
    Writer write;
};

// Makes the changes all or nothing (see above). On failure before the
// record, nothing changed; the result says which file and why.
// Patches change their files in place as part of the same change (at most
// one a file, none for a file that is also written anew); a file of another
// size than its patch expects is not touched, nor anything else.
SaveResult Commit(const QString& dbDir, const std::vector<Change>& changes,
                  const std::vector<Patch>& patches = {});

// For the holder of the database's lock, before it writes: completes a
// commit whose record is there, removes the new files of one that stopped
// before its record, and removes what interrupted writes left behind
// (temporary files of atomic saves and of restores). Symbolic links are
// removed as links, never followed.
void Recover(const QString& dbDir);
} // namespace DatabaseCommit
