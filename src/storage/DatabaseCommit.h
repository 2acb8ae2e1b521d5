#pragma once

#include "DatabaseFiles.h"

#include <QString>

#include <functional>
#include <vector>

// Changes of several files of a database made all or nothing.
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
SaveResult Commit(const QString& dbDir, const std::vector<Change>& changes);

// For the holder of the database's lock, before it writes: completes a
// commit whose record is there, removes the new files of one that stopped
// before its record, and removes what interrupted writes left behind
// (temporary files of atomic saves and of restores). Symbolic links are
// removed as links, never followed.
void Recover(const QString& dbDir);
} // namespace DatabaseCommit
