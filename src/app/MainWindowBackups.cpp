// The main window's side of the backups: File > "Restore From Backup..." and
// telling when the day's backup could not be made.

#include "BackupsDialog.h"
#include "MainWindow.h"
#include "ui/ChangeCommit.h"
#include "session/Settings.h"
#include "ui/Ask.h"
#include "ui/BackupPrompt.h"
#include "ui/MessageDialog.h"
#include <QCoreApplication>
#include <QLabel>
#include <QTimer>

void TMain::wireBackups()
{
    connect(&m_session, &DatabaseSession::dailyBackupFailed, this, [](const QString& error) {
        MessageOk(Warning,
                  QCoreApplication::translate(
                      "TMain", "Today's backup of the database could not be made before "
                               "saving: %1.\r\n\r\nThe database itself was saved as usual.")
                      .arg(error),
                  HelpReference(QString::fromLatin1(BackupsHelpTopic)));
    });
    connect(&m_session, &DatabaseSession::backgroundWorkChanged, this, [this](const QString& what) {
        m_panelBackground->setText(what);
        m_panelBackground->setVisible(!what.isEmpty());
    });
    connect(&m_session, &DatabaseSession::deferredSaveFailed, this, &TellSaveFailure);
    // What another program (a sync tool) wrote was merged in: the views
    // start again from it, and the bottom bar says what came in.
    connect(&m_session, &DatabaseSession::changesTakenIn, this, [this](const QString& summary) {
        afterDatabaseOpened({});
        m_panelBackground->setText(summary);
        m_panelBackground->setToolTip(summary);
        m_panelBackground->show();
        QTimer::singleShot(15000, m_panelBackground, [this, summary] {
            if (m_panelBackground->text() == summary)
                m_panelBackground->hide();
        });
    });
    connect(&m_session, &DatabaseSession::lockFailed, this, [this](const QString& error) {
        m_pendingMessages << QCoreApplication::translate(
                                 "TMain", "The database could not be locked against other "
                                          "programs: %1.\r\n\r\nIt is open, but nothing is "
                                          "saved until it can be locked (free some disk "
                                          "space, then save again).")
                                 .arg(error);
        if (m_started && isVisible())
            tellPendingMessages();
    });
    m_commands.handle(
        Cmd::RestoreBackup, [this] { restoreFromBackup(); },
        [this] { return m_started && !m_session.isLoading(); });
}

void TMain::restoreFromBackup()
{
    const QString help = HelpReference(QString::fromLatin1(BackupsHelpTopic));
    const std::vector<Backups::BackupInfo> backups = m_session.listBackups();
    if (backups.empty()) {
        MessageOk(Information,
                  QCoreApplication::translate(
                      "TMain", "The database \"%1\" has no backups yet.\r\n\r\nPithbook makes "
                               "one at the first save of each day and before changes to many "
                               "quotations at once.")
                      .arg(m_session.CurrentDatabaseName()),
                  help);
        return;
    }
    TBackupsForm dialog(m_session.CurrentDatabaseName(), backups, this);
    if (Ask::exec(dialog) != QDialog::Accepted || dialog.chosenName().isEmpty())
        return;
    const QString name = dialog.chosenName();
    QDateTime when;
    for (const Backups::BackupInfo& b : backups)
        if (b.name == name)
            when = b.time;
    const QString question =
        QCoreApplication::translate(
            "TMain", "Do you want to replace the database \"%1\" with its backup of %2?"
                     "\r\n\r\nThe database as it is now is kept as a backup first.")
            .arg(m_session.CurrentDatabaseName(), BackupDateText(when));
    if (MessageYesNo(Confirmation, question, help) != MrYes)
        return;
    const DatabaseSession::RestoreResult r = m_session.restoreBackup(name);
    if (!r.ok) {
        MessageOk(Error,
                  QCoreApplication::translate(
                      "TMain", "The backup could not be restored: %1.\r\n\r\nThe database "
                               "was left as it was.")
                      .arg(r.error),
                  help);
        return;
    }
    afterDatabaseOpened(r.report);
}
