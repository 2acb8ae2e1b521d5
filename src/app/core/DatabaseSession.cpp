#include "DatabaseSession.h"

#include <QDir>
#include <QFileInfo>

DatabaseSession::DatabaseSession(const QString& dataDir) : m_dataDir(dataDir)
{
    if (!m_dataDir.endsWith(QLatin1Char('/')))
        m_dataDir += QLatin1Char('/');
}

DatabaseLoadReport DatabaseSession::load()
{
    DatabaseLoadReport report = LoadDatabase(directory(), m_db);
    m_size = ScanDirectory(directory()).totalSize;
    return report;
}

DatabaseLoadReport DatabaseSession::startUp(const QString& name)
{
    QDir().mkpath(directoryOf(QString::fromLatin1(DefaultName)));
    m_name = name.trimmed().isEmpty() ? QString::fromLatin1(DefaultName) : name;
    QDir().mkpath(directory());
    // Whatever files the directory holds are read, even without a quotes
    // file: the folders or authors saved before a crash must not be replaced
    // by an empty default at the next save. Missing files read as empty.
    return load();
}

SaveResult DatabaseSession::SaveDatabase()
{
    // A database directory removed while the program ran is made again, so
    // that the save does not silently write nothing.
    QDir().mkpath(directory());
    return ::SaveDatabase(directory(), m_db);
}

DatabaseSession::SwitchResult DatabaseSession::SwitchDatabase(const QString& name)
{
    SwitchResult result{SwitchOutcome::Switched, {}, {}};
    if (isOpen(name)) {
        result.outcome = SwitchOutcome::SameDatabase;
        return result;
    }
    if (!IsDatabaseDir(directoryOf(name))) {
        result.outcome = SwitchOutcome::NotADatabase;
        return result;
    }
    result.save = SaveDatabase();
    if (!result.save.ok()) {
        result.outcome = SwitchOutcome::SaveFailed;
        return result;
    }
    if (m_beforeReplace)
        m_beforeReplace();
    m_name = name;
    result.report = load();
    return result;
}

DatabaseSession::CreateResult DatabaseSession::createDatabase(const QString& name)
{
    CreateResult result{CreateOutcome::Created};
    const QString trimmed = name.trimmed();
    result.check = checkNewName(trimmed);
    if (result.check != NameCheck::Ok) {
        result.outcome = CreateOutcome::InvalidName;
        return result;
    }
    result.save = SaveDatabase();
    if (!result.save.ok()) {
        result.outcome = CreateOutcome::SaveFailed;
        return result;
    }
    if (!QDir().mkpath(directoryOf(trimmed))) {
        result.outcome = CreateOutcome::DirectoryFailed;
        return result;
    }
    if (m_beforeReplace)
        m_beforeReplace();
    m_name = trimmed;
    m_size = 0;
    m_db.clear();
    m_db.buildDefaultTree();
    m_db.TreeModified = false;
    return result;
}
