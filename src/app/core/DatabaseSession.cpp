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
    if (QFileInfo::exists(DatabaseFilePath(directory(), DbFile::Quotes)))
        return load();
    m_db.clear();
    m_db.buildDefaultTree();
    m_size = ScanDirectory(directory()).totalSize;
    DatabaseLoadReport report;
    report.defaultTree = true;
    return report;
}

SaveResult DatabaseSession::SaveDatabase() { return ::SaveDatabase(directory(), m_db); }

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
    m_name = trimmed;
    m_size = 0;
    m_db.clear();
    m_db.buildDefaultTree();
    m_db.TreeModified = false;
    return result;
}
