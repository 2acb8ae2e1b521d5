// What the open database's session tells the window: the day's backup that
// could not be made, work in the background, changes taken in from another
// program, a lock that could not be had.

#include "MainWindow.h"
#include "ui/ChangeCommit.h"
#include "session/Settings.h"
#include "ui/Ask.h"
#include "ui/BackupPrompt.h"
#include "ui/MessageDialog.h"
#include <QCoreApplication>
#include <QLabel>
#include <QTimer>

void MainWindow::wireBackups()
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
        m_frame->panelBackground->setText(what);
        m_frame->panelBackground->setVisible(!what.isEmpty());
    });
    connect(&m_session, &DatabaseSession::deferredSaveFailed, this, &TellSaveFailure);
    // What another program (a sync tool) wrote was merged in: the views
    // start again from it, and the bottom bar says what came in.
    connect(&m_session, &DatabaseSession::changesTakenIn, this, [this](const QString& summary) {
        afterDatabaseOpened({});
        m_frame->panelBackground->setText(summary);
        m_frame->panelBackground->setToolTip(summary);
        m_frame->panelBackground->show();
        QTimer::singleShot(15000, m_frame->panelBackground, [this, summary] {
            if (m_frame->panelBackground->text() == summary)
                m_frame->panelBackground->hide();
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
}
