/*
 * Records a change as a history step, saves it at once and turns a failed save into an error
 * message.
 */
#include "ChangeCommit.h"

#include "HelpWindow.h"
#include "MessageDialog.h"
#include "session/DatabaseSession.h"

#include <QDir>

namespace
{
const char kGeneralTopic[] = "Application Dialog Messages\\General Information.htm";
}

bool CommitChange(DatabaseSession& session, const QString& what)
{
    // Noted before saving; when the write fails, nothing here takes the step back, so false means
    // unwritten, not undone.
    session.noteChange(what);
    const SaveResult result = session.saveChanges();
    if (!result.ok())
        TellSaveFailure(result);
    return result.ok();
}

void TellSaveFailure(const SaveResult& result)
{
    MessageOk(Error,
              QStringLiteral(
                  "The file \"%1\" could not be written: %2.\n\nNothing was lost: the file on disk "
                  "is unchanged and everything is still open here.")
                  .arg(QDir::toNativeSeparators(result.path), result.error),
              HelpReference(QString::fromLatin1(kGeneralTopic)));
}
