#pragma once

#include "storage/DatabaseDir.h"

#include <QString>

#include <functional>

// The open database of the running program: which one it is, where it lives,
// and the rules for opening, creating, switching and saving. The main window
// owns one and turns its results into messages and view updates.
class DatabaseSession {
public:
    static constexpr const char* DefaultName = "Default";

    explicit DatabaseSession(const QString& dataDir);

    Database& db() { return m_db; }
    const Database& db() const { return m_db; }
    const QString& dataDir() const { return m_dataDir; }
    const QString& CurrentDatabaseName() const { return m_name; }
    QString directory() const { return directoryOf(m_name); }
    QString directoryOf(const QString& name) const { return m_dataDir + name; }
    qint64 DatabaseSize() const { return m_size; }

    // Start-up: make Data/Default when missing, then open `name` (the
    // database the settings name). A database without a directory gets one,
    // so that what the user enters in this run is saved; one without files
    // starts as the default tree.
    DatabaseLoadReport startUp(const QString& name);

    // Writes folders, quotes and authors of the open database.
    SaveResult SaveDatabase();

    enum class SwitchOutcome { SameDatabase, NotADatabase, SaveFailed, Switched };
    struct SwitchResult {
        SwitchOutcome outcome;
        SaveResult save;           // when SaveFailed
        DatabaseLoadReport report; // when Switched
    };
    // Saves the open database and opens `name`; nothing happens for the open
    // database itself (names compared without case) or a directory that lacks
    // one of the three files.
    SwitchResult SwitchDatabase(const QString& name);

    enum class CreateOutcome { Created, InvalidName, SaveFailed, DirectoryFailed };
    struct CreateResult {
        CreateOutcome outcome;
        NameCheck check = NameCheck::Ok;
        SaveResult save;
    };
    NameCheck checkNewName(const QString& name) const { return CheckNewDatabaseName(m_dataDir, name); }
    // Saves the open database, then makes the new one (its files are written
    // at its first save) with the default tree.
    CreateResult createDatabase(const QString& name);

    std::vector<DatabaseEntry> listDatabases(bool plainOnly = false) const
    {
        return ListDatabases(m_dataDir, plainOnly);
    }
    // Called just before the open database's records are replaced (another
    // database opened or created), so views can let go of them first.
    void setBeforeReplace(std::function<void()> f) { m_beforeReplace = std::move(f); }

    bool isOpen(const QString& name) const { return name.compare(m_name, Qt::CaseInsensitive) == 0; }

private:
    DatabaseLoadReport load();

    QString m_dataDir;
    QString m_name = QString::fromLatin1(DefaultName);
    Database m_db;
    qint64 m_size = 0;
    std::function<void()> m_beforeReplace;
};
