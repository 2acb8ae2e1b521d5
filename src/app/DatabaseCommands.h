#pragma once

#include "storage/DatabaseDir.h"

#include <QObject>
#include <QString>

#include <initializer_list>

class CommandMap;
class DatabaseSession;
class QMenu;
class QWidget;
class SettingsStore;

// The commands that change which database is open: New (a name asked for),
// Open (the chooser), and a name picked from the Reopen menu or the open
// button's drop-down. Each tells the user what stopped it (a name in use by
// another program, a save that failed); what opened is handed on.
class DatabaseCommands : public QObject
{
    Q_OBJECT
public:
    // `nameMenus` list the databases each time they open; `store` keeps the
    // chooser's place (none in tests).
    DatabaseCommands(QWidget* window, DatabaseSession& session, CommandMap& commands,
                     SettingsStore* store, std::initializer_list<QMenu*> nameMenus);

    void createDatabase();
    void openDatabase();
    void switchDatabase(const QString& name);
    // The Open dialog; the chosen name, empty when cancelled.
    QString chooseDatabase();

Q_SIGNALS:
    // Another database is open: a new and empty one (`created`), or one
    // that was read with what the report says.
    void opened(const DatabaseLoadReport& report, bool created);

private:
    void fillMenu(QMenu* menu);

    QWidget* m_window;
    DatabaseSession& m_session;
    CommandMap& m_commands;
    SettingsStore* m_store;
};
