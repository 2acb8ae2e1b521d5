#pragma once

#include <QString>

class DatabaseSession;
struct SaveResult;

// The one way a change made in the window reaches the files: it becomes a
// step of the open database's history under `what` ("Delete Quotation"),
// and is written at once. A write that fails is told; nothing is lost, the
// change stays open here and goes with the next save. True when written.
bool CommitChange(DatabaseSession& session, const QString& what);

// Tells the person that a file could not be written and that nothing was lost.
void TellSaveFailure(const SaveResult& result);
