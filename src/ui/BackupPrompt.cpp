/*
 * Guards large changes with a backup: the count decides whether one is needed, the session makes
 * it, and after a failure the person decides.
 */
#include "BackupPrompt.h"
#include <QCoreApplication>

#include "session/DatabaseSession.h"
#include "ui/MessageDialog.h"

bool BackUpBeforeChangeOf(DatabaseSession& session, std::size_t quotations)
{
    // Exactly 10 quotations still go on without a backup; 11 ask for one.
    return quotations <= ManyQuotations || BackUpBeforeBulkChange(session);
}

bool BackUpBeforeBulkChange(DatabaseSession& session)
{
    if (session.backupBeforeBulkChange())
        return true;
    const QString text =
        QCoreApplication::translate(
            "BackupPrompt",
            "No backup of the database could be made before this change: %1.\r\n\r\n"
            "Do you want to go on without a backup?")
            .arg(session.backupError());
    return MessageYesNo(Warning, text, HelpReference(QString::fromLatin1(BackupsHelpTopic))) ==
           MrYes;
}
