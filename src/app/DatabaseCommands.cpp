/*
 * Runs the commands that create a database or switch to another, and turns each outcome the
 * session reports into a message, a silent return or the opened signal. A menu pick and the
 * chooser both end in switchDatabase, while a new database goes through the name dialog first. The
 * signal is emitted on success alone, so its receivers can take it that the session now holds
 * another database.
 */
#include "DatabaseCommands.h"

#include "DatabaseDialogs.h"
#include "MenuBuilder.h"
#include "session/DatabaseSession.h"
#include "session/Settings.h"
#include "ui/Ask.h"
#include "ui/ChangeCommit.h"
#include "ui/Commands.h"
#include "ui/HelpWindow.h"
#include "ui/MessageDialog.h"
#include "ui/WindowPlace.h"

#include <QCoreApplication>
#include <QDir>
#include <QMenu>

namespace
{

const char kGeneralTopic[] = "Application Dialog Messages\\General Information.htm";

void showInUse(const QString& name, const QString& holder)
{
    MessageOk(Warning, DatabaseInUseText(name, holder),
              HelpReference(QString::fromLatin1(kGeneralTopic)));
}

} // namespace

DatabaseCommands::DatabaseCommands(QWidget* window, DatabaseSession& session, CommandMap& commands,
                                   SettingsStore* store, std::initializer_list<QMenu*> nameMenus)
    : QObject(window), m_window(window), m_session(session), m_commands(commands), m_store(store)
{
    commands.handle(Cmd::CreateDatabase, [this] { createDatabase(); });
    commands.handle(Cmd::OpenDatabase, [this] { openDatabase(); });
    // The menus of names are filled each time they open.
    for (QMenu* menu : nameMenus)
        if (menu)
            connect(menu, &QMenu::aboutToShow, this, [this, menu] { fillMenu(menu); });
}

void DatabaseCommands::fillMenu(QMenu* menu)
{
    QStringList names;
    for (const DatabaseEntry& e : m_session.listDatabases(/*plainOnly=*/true))
        names << e.name;
    // The callbacks capture `this` and no local variable, because a name is picked after this
    // method has returned.
    MenuBuilder::fillDatabaseMenu(
        menu, m_commands.action(Cmd::OpenDatabase), names,
        [this](const QString& n) { return m_session.isOpen(n); },
        [this](const QString& n) { switchDatabase(n); });
}

void DatabaseCommands::createDatabase()
{
    DatabaseNameDialog form(
        [this](const QString& name) {
            // Runs when OK is pressed, with the form still open, so after the warning the user can
            // correct the name he typed.
            const NameCheck check = m_session.checkNewName(name);
            if (check == NameCheck::Ok)
                return true;
            MessageOk(Warning, NewDatabaseNameProblem(check),
                      HelpReference(QStringLiteral("Introduction\\Intoduction.htm")));
            return false;
        },
        m_window);
    if (Ask::exec(form) != QDialog::Accepted)
        return;
    const DatabaseSession::CreateResult r = m_session.createDatabase(form.name());
    switch (r.outcome) {
    case DatabaseSession::CreateOutcome::SaveFailed:
        TellSaveFailure(r.save);
        return;
    case DatabaseSession::CreateOutcome::DirectoryFailed:
        MessageOk(Error,
                  QCoreApplication::translate(
                      "TMain", "The folder for the database \"%1\" could not be made in %2.")
                      .arg(form.name(), QDir::toNativeSeparators(m_session.dataDir())),
                  HelpReference(QString::fromLatin1(kGeneralTopic)));
        return;
    case DatabaseSession::CreateOutcome::InUse:
        showInUse(form.name().trimmed(), r.holder);
        return;
    // The session checks the name once more. It can refuse one the dialog let through, for
    // instance when a database of that name has appeared in between.
    case DatabaseSession::CreateOutcome::InvalidName:
        MessageOk(Warning, NewDatabaseNameProblem(r.check), QString());
        return;
    case DatabaseSession::CreateOutcome::Created:
        break;
    }
    // Reached by Created alone, as the other outcomes return above. Nothing was read from disk, so
    // the report is an empty one.
    Q_EMIT opened(DatabaseLoadReport{}, true);
}

QString DatabaseCommands::chooseDatabase()
{
    DatabaseChooserDialog dialog(
        m_session.listDatabases(),
        WindowPlace::inSettings(m_store, QString::fromLatin1(SettingsKeys::ChooseDBForm)), m_window);
    if (Ask::exec(dialog) != QDialog::Accepted)
        return QString();
    return dialog.chosenName();
}

void DatabaseCommands::openDatabase()
{
    const QString name = chooseDatabase();
    // An empty name means the chooser was cancelled, and the open database stays.
    if (!name.isEmpty())
        switchDatabase(name);
}

void DatabaseCommands::switchDatabase(const QString& name)
{
    const DatabaseSession::SwitchResult r = m_session.SwitchDatabase(name);
    switch (r.outcome) {
    // Picking the database that is already open, or a name that is no database, ends without a
    // message.
    case DatabaseSession::SwitchOutcome::SameDatabase:
    case DatabaseSession::SwitchOutcome::NotADatabase:
        return;
    case DatabaseSession::SwitchOutcome::InUse:
        showInUse(name, r.holder);
        return;
    // No signal follows a failure, so the window goes on showing the database it has.
    case DatabaseSession::SwitchOutcome::SaveFailed:
        TellSaveFailure(r.save);
        return;
    case DatabaseSession::SwitchOutcome::Switched:
        // The report travels with the signal, so that the receiver can tell the user what the
        // reading found.
        Q_EMIT opened(r.report, false);
        return;
    }
}
