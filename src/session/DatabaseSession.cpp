#include "DatabaseSession.h"
#include "session/Chance.h"
#include "storage/ConflictCopies.h"
#include "storage/DatabaseCommit.h"
#include "storage/DatabaseMerge.h"
#include "storage/FileStamp.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <memory>
#include <utility>

DatabaseSession::DatabaseSession(const QString& dataDir, QObject* parent)
    : QObject(parent), m_dataDir(dataDir)
{
    if (!m_dataDir.endsWith(QLatin1Char('/')))
        m_dataDir += QLatin1Char('/');
    // A change on disk is looked at once the writer (a sync tool replacing
    // a file) has had a moment to finish.
    m_watcher = new QFileSystemWatcher(this);
    m_watchDelay = new QTimer(this);
    m_watchDelay->setSingleShot(true);
    m_watchDelay->setInterval(700);
    connect(m_watcher, &QFileSystemWatcher::fileChanged, m_watchDelay, qOverload<>(&QTimer::start));
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, m_watchDelay,
            qOverload<>(&QTimer::start));
    connect(m_watchDelay, &QTimer::timeout, this, [this] {
        if (m_worker) { // what it writes is looked at once it is done
            m_watchDelay->start();
            return;
        }
        watch(); // a file replaced by another is watched again
        if (m_loading || !changedOnDisk())
            return;
        const SaveResult r = save(false);
        if (!r.ok())
            Q_EMIT deferredSaveFailed(r);
    });
}

DatabaseSession::~DatabaseSession()
{
    finishBackground(Held::LeftToCaller);
}

DatabaseLoadReport DatabaseSession::LoadDatabase()
{
    finishBackground(Held::LeftToCaller);
    m_sweepFailed = false;
    m_loading = true;
    DatabaseLoadReport report =
        ReadDatabaseFiles(directory(), m_db, Clock::now(), m_progress, &m_written);
    m_unsaved.clear();
    m_loading = false;
    m_leaveAlone = report.filesToLeaveAlone();
    m_size = ScanDirectory(directory()).totalSize;
    noteStamps();
    watch();
    return report;
}

bool DatabaseSession::lockDatabase(const QString& name, DatabaseLock& lock, QString& holder)
{
    // Where no lock file can be made because nothing can write there, the
    // database is opened without one. A lock that fails for another reason
    // opens it too, but every save first takes the lock (see lockedForSaving).
    switch (lock.lock(directoryOf(name))) {
    case DatabaseLock::Outcome::InUse:
        holder = lock.holder();
        return false;
    case DatabaseLock::Outcome::Failed:
        Q_EMIT lockFailed(lock.error());
        return true;
    case DatabaseLock::Outcome::Locked:
    case DatabaseLock::Outcome::NotPossible:
        return true;
    }
    return true;
}

QString DatabaseSession::lockedForSaving()
{
    if (m_lock.isLocked())
        return {};
    switch (m_lock.lock(directory())) {
    case DatabaseLock::Outcome::Locked:
    case DatabaseLock::Outcome::NotPossible: // the write will tell
        return {};
    case DatabaseLock::Outcome::InUse:
        return QCoreApplication::translate("DatabaseSession",
                                           "the database is in use by %1; it was not saved over")
            .arg(m_lock.holder());
    case DatabaseLock::Outcome::Failed:
        break;
    }
    return QCoreApplication::translate("DatabaseSession", "the database could not be locked (%1)")
        .arg(m_lock.error());
}

DatabaseSession::StartUpResult DatabaseSession::startUp(const QString& name)
{
    StartUpResult result;
    QDir().mkpath(directoryOf(QString::fromLatin1(DefaultName)));
    QString wanted = name.trimmed().isEmpty() ? QString::fromLatin1(DefaultName) : name;
    if (CheckDatabaseNameForm(wanted) != NameCheck::Ok) {
        result.nameProblem =
            QCoreApplication::translate(
                "DatabaseSession",
                "The database name \"%1\" kept in the settings cannot be the name of a "
                "folder in the data folder, so the database \"%2\" was opened instead.")
                .arg(name, QString::fromLatin1(DefaultName));
        wanted = QString::fromLatin1(DefaultName);
    }
    QDir().mkpath(directoryOf(wanted));
    result.name = wanted;
    DatabaseLock lock;
    if (!lockDatabase(wanted, lock, result.holder))
        return result;
    Q_EMIT aboutToReplace();
    m_lock = std::move(lock);
    m_name = wanted;
    // Whatever files the directory holds are read, even without a quotes
    // file: the folders or authors saved before a crash must not be replaced
    // by an empty default at the next save. Missing files read as empty.
    result.report = LoadDatabase();
    takeInConflictCopies();
    result.opened = true;
    replacedNow();
    return result;
}

namespace
{
SaveResult notWhileLoading(const QString& path)
{
    return SaveResult{
        SaveResult::State::Failed, path,
        QCoreApplication::translate("DatabaseSession", "the database is still being opened")};
}
} // namespace

SaveResult DatabaseSession::SaveDatabase()
{
    return save(true);
}

SaveResult DatabaseSession::saveChanges()
{
    return save(false);
}

void DatabaseSession::replacedNow()
{
    m_history.reset(m_db);
    Q_EMIT replaced();
    Q_EMIT historyChanged();
}

void DatabaseSession::noteChange(const QString& what)
{
    if (!m_loading && m_history.record(what, m_db))
        Q_EMIT historyChanged();
}

SaveResult DatabaseSession::undo()
{
    return applyStep(true);
}

SaveResult DatabaseSession::redo()
{
    return applyStep(false);
}

SaveResult DatabaseSession::applyStep(bool undo)
{
    if (m_loading)
        return notWhileLoading(directory());
    noteChange(QCoreApplication::translate("DatabaseSession", "Change"));
    if (undo ? !m_history.canUndo() : !m_history.canRedo())
        return SaveResult{SaveResult::State::Written, directory(), {}};
    Q_EMIT aboutToReplace();
    if (undo)
        m_history.undo(m_db);
    else
        m_history.redo(m_db);
    Q_EMIT replaced();
    Q_EMIT historyChanged();
    Q_EMIT stepApplied();
    return saveChanges();
}

SaveResult DatabaseSession::save(bool wait)
{
    noteChange(QCoreApplication::translate("DatabaseSession", "Change"));
    // What changed since the files were last read or written is written, and
    // only that; when nothing did, nothing is (not even the day's backup).
    std::vector<std::size_t> edited = m_db.quotes.takeEdited();
    if (!m_unsaved.empty()) {
        edited.insert(edited.end(), m_unsaved.begin(), m_unsaved.end());
        std::sort(edited.begin(), edited.end());
        edited.erase(std::unique(edited.begin(), edited.end()), edited.end());
    }
    m_unsaved = std::move(edited); // until they are written
    if (m_loading)
        return notWhileLoading(directory());
    if (!wait && m_worker) {
        m_savePending = true;
        return SaveResult{SaveResult::State::Deferred, directory(), {}};
    }
    finishBackground(Held::LeftToCaller);
    // Never written over a state of the files this program has not read:
    // what another program wrote there is merged in first.
    if (changedOnDisk()) {
        QString why;
        if (!takeInChangesOnDisk(&why))
            return SaveResult{SaveResult::State::Failed, directory(), why};
        m_unsaved = m_db.quotes.takeEdited();
    }
    // A large quotes file is never written whole here: its sweep runs in the
    // background (see sweepInBackground).
    const bool sweepHere = m_size < m_backgroundFrom;
    ChangePlan plan =
        PlanChanges(directory(), m_db, m_unsaved, m_written, m_leaveAlone, sweepHere);
    if (plan.empty())
        return SaveResult{SaveResult::State::Written, directory(), {}};
    if (!wait && backUpInBackground()) {
        m_savePending = true;
        return SaveResult{SaveResult::State::Deferred, directory(), {}};
    }
    if (!wait && commitInBackground(plan))
        return SaveResult{SaveResult::State::Deferred, directory(), {}};
    const SaveResult r = withDailyBackup([&] {
        // A database directory removed while the program ran is made again, so
        // that the save does not silently write nothing.
        QDir().mkpath(directory());
        const SaveResult r = CommitChanges(plan, m_written);
        if (r.state == SaveResult::State::Written) {
            m_unsaved.clear();
            m_db.quotes.forgetOriginals();
            noteStamps();
        }
        return r;
    });
    if (!wait && r.state == SaveResult::State::Written)
        sweepInBackground();
    return r;
}

DatabaseSession::SwitchResult DatabaseSession::SwitchDatabase(const QString& name)
{
    SwitchResult result;
    if (isOpen(name)) {
        result.outcome = SwitchOutcome::SameDatabase;
        return result;
    }
    if (!IsDatabaseDir(directoryOf(name))) {
        result.outcome = SwitchOutcome::NotADatabase;
        return result;
    }
    DatabaseLock lock;
    if (!lockDatabase(name, lock, result.holder)) {
        result.outcome = SwitchOutcome::InUse;
        return result;
    }
    result.save = SaveDatabase();
    if (!result.save.ok()) {
        result.outcome = SwitchOutcome::SaveFailed;
        return result;
    }
    Q_EMIT aboutToReplace();
    m_lock = std::move(lock);
    m_name = name;
    result.report = LoadDatabase();
    takeInConflictCopies();
    replacedNow();
    return result;
}

DatabaseSession::CreateResult DatabaseSession::createDatabase(const QString& name)
{
    CreateResult result;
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
    DatabaseLock lock;
    if (!lockDatabase(trimmed, lock, result.holder)) {
        result.outcome = CreateOutcome::InUse;
        return result;
    }
    Q_EMIT aboutToReplace();
    m_lock = std::move(lock);
    m_name = trimmed;
    m_size = 0;
    m_leaveAlone = {};
    m_db.clear();
    m_db.buildDefaultTree();
    m_db.TreeModified = false;
    m_written = {}; // its files are written whole at its first save
    m_unsaved.clear();
    noteStamps();
    watch();
    replacedNow();
    return result;
}

// ---- changes made on disk by another program -------------------------------------

namespace
{
constexpr DbFile kFiles[] = {DbFile::Folders, DbFile::Quotes, DbFile::Authors};
}

void DatabaseSession::noteStamps()
{
    for (std::size_t f = 0; f < m_stamps.size(); ++f)
        m_stamps[f] = FileStamp(DatabaseFilePath(directory(), kFiles[f]));
}

bool DatabaseSession::changedOnDisk()
{
    for (std::size_t f = 0; f < m_stamps.size(); ++f) {
        const QString path = DatabaseFilePath(directory(), kFiles[f]);
        const QList<qint64> stamp = FileStamp(path);
        if (m_leaveAlone.contains(kFiles[f]) || stamp == m_stamps[f])
            continue;
        // Sync tools write a file anew and rename it over the old one: the
        // quotes file of the same size and identity was only touched.
        const auto sameFile = [&] {
            const QList<qint64> a = stampPadded(stamp), b = stampPadded(m_stamps[f]);
            return a[0] == b[0] && a[3] == b[3] && a[4] == b[4];
        };
        if (kFiles[f] == DbFile::Quotes && !stamp.isEmpty() && sameFile()) {
            m_stamps[f] = stamp;
            continue;
        }
        // The folder and author files are small: one only touched, or
        // written again as it was, holds what was read.
        const std::optional<std::size_t>& known = kFiles[f] == DbFile::Folders ? m_written.folders
                                                  : kFiles[f] == DbFile::Authors
                                                      ? m_written.authors
                                                      : std::optional<std::size_t>();
        QFile file(path);
        if (known && file.open(QIODevice::ReadOnly) && qHash(file.readAll()) == *known) {
            m_stamps[f] = stamp;
            continue;
        }
        return true;
    }
    return false;
}

void DatabaseSession::watch()
{
    if (!m_watcher->files().isEmpty())
        m_watcher->removePaths(m_watcher->files());
    if (!m_watcher->directories().isEmpty())
        m_watcher->removePaths(m_watcher->directories());
    if (!QFileInfo(directory()).isDir())
        return;
    m_watcher->addPath(directory());
    for (DbFile f : kFiles)
        if (const QString path = DatabaseFilePath(directory(), f); QFileInfo::exists(path))
            m_watcher->addPath(path);
}

bool DatabaseSession::takeInChangesOnDisk(QString* why)
{
    Database disk;
    const DatabaseLoadReport read = ReadDatabaseFiles(directory(), disk);
    if (read.anyUnreadable() || read.anyDamaged()) {
        *why = QCoreApplication::translate(
                   "DatabaseSession",
                   "the database's files were changed by another program and cannot be read "
                   "whole (%1); nothing is written over them until they can")
                   .arg(read.messages().join(QLatin1Char(' ')));
        return false;
    }
    // The state both sides started from: the records as the files held them
    // when last read or written here (those changed since as they were).
    const std::size_t known = m_written.quotes.known();
    const QuoteList& quotes = m_db.quotes;
    const auto then = [&quotes](std::size_t i) { return quotes.originalOf(i); };
    const auto wasLive = [&](std::size_t i) {
        const QuoteRecord* before = then(i);
        return i < known && (before ? before->isLive() : quotes[i].isLive());
    };
    const DatabaseMerge::EarlierState earlier{&m_db, wasLive, then};
    std::array<bool, 3> changed{}; // changedOnDisk() noted the files that were only touched
    for (std::size_t f = 0; f < changed.size(); ++f)
        changed[f] = FileStamp(DatabaseFilePath(directory(), kFiles[f])) != m_stamps[f];
    Q_EMIT aboutToReplace();
    const DatabaseMerge::Report report = DatabaseMerge::Merge(m_db, disk, earlier);
    // What was known of the files that changed no longer holds: they are
    // written whole next.
    if (changed[0])
        m_written.folders.reset();
    if (changed[1])
        m_written.quotes.invalidate();
    if (changed[2])
        m_written.authors.reset();
    noteStamps();
    m_size = ScanDirectory(directory()).totalSize;
    replacedNow();
    Q_EMIT changesTakenIn(report.summary());
    return true;
}

void DatabaseSession::takeInConflictCopies()
{
    const std::vector<ConflictCopies::Copy> copies = ConflictCopies::Find(directory());
    if (copies.empty() || !m_leaveAlone.empty())
        return; // with a file not read whole, nothing is merged into it
    DatabaseMerge::Report report;
    Q_EMIT aboutToReplace();
    for (const ConflictCopies::Copy& c : copies) {
        QTemporaryDir scratch;
        Database other;
        QString why;
        if (!scratch.isValid() || !ConflictCopies::Assemble(directory(), c, scratch.path(), &why))
            break;
        const DatabaseLoadReport read = ReadDatabaseFiles(scratch.path(), other);
        if (read.anyUnreadable() || read.anyDamaged())
            continue; // left where it is: pithbook-cli check names it
        report += DatabaseMerge::Merge(m_db, other);
    }
    replacedNow();
    // Put away only once what they brought is written; else they are taken
    // in again next time, which changes nothing more.
    QString why;
    if (!SaveDatabase().ok() || ConflictCopies::Shelve(directory(), copies, &why).isEmpty())
        return;
    Q_EMIT changesTakenIn(QCoreApplication::translate(
                              "DatabaseSession", "From the conflict copies a sync tool left: %1")
                              .arg(report.summary()));
}

// ---- backups ----------------------------------------------------------------------

namespace
{
// Whether today's backup is still to be made: none was made or tried in this
// run, and none of the backups is from today.
bool DailyBackupDue(const QString& dbDir, QDate& backedUpOn)
{
    const QDate today = Clock::now().date();
    if (backedUpOn == today)
        return false;
    backedUpOn = today;
    const std::vector<Backups::BackupInfo> made = Backups::ListBackups(dbDir, false);
    return made.empty() || made.front().time.date() != today;
}
} // namespace

QString DatabaseSession::backUpOncePerDay()
{
    if (!DailyBackupDue(directory(), m_backedUpOn))
        return {};
    const Backups::Result r = Backups::MakeBackup(directory(), m_backupLimit, Clock::now());
    if (!r.ok)
        m_backupError = r.error;
    return r.error;
}

bool DatabaseSession::backUpInBackground()
{
    if (m_worker)
        return true;
    // A small database is copied at once: the window would not notice.
    if (m_size < m_backgroundFrom || !lockedForSaving().isEmpty() ||
        !DailyBackupDue(directory(), m_backedUpOn))
        return false;
    // The files are not written until the copy is done (the changes wait
    // here), so the backup holds them as they were before today's first change.
    const QString dir = directory();
    const Backups::Limit keep = m_backupLimit;
    const QDateTime now = Clock::now();
    startInBackground(
        QCoreApplication::translate("DatabaseSession", "Making today's backup..."),
        [this, dir, keep, now] { m_backupResult = Backups::MakeBackup(dir, keep, now); },
        [this] { return m_backupResult.ok ? QString() : m_backupResult.error; });
    return true;
}

void DatabaseSession::sweepInBackground()
{
    // Nor while a step of the history would bring back a deleted record:
    // without its entry the file would have to be written whole here.
    if (m_worker || m_sweepFailed || !m_written.quotes.sweepDue() ||
        m_leaveAlone.contains(DbFile::Quotes) || m_history.mayRevive(m_db.quotes))
        return;
    // The sweep reads only the file, which is not written until it is done
    // (the changes wait here); then the file it wrote takes the old one's
    // place in one commit, and the changes held meanwhile are written to it.
    const QString dir = directory();
    startInBackground(
        QCoreApplication::translate("DatabaseSession", "Compacting the quotes file..."),
        [this, dir, map = m_written.quotes] {
            m_sweepResult = map.sweep(dir, QuoteFileMap::sweptPath(dir), m_swept);
        },
        [this, dir] {
            const QString swept = QuoteFileMap::sweptPath(dir);
            SaveResult r = m_sweepResult;
            if (r.state == SaveResult::State::Written)
                r = DatabaseCommit::Commit(
                    dir, {{DbFile::Quotes, [&swept](const QString& to) {
                               SaveResult moved{SaveResult::State::Written, to, {}};
                               if (!QFile::rename(swept, to))
                                   moved = {SaveResult::State::Failed, to,
                                            QStringLiteral("cannot rename %1").arg(swept)};
                               return moved;
                           }}});
            QFile::remove(swept);
            if (r.state == SaveResult::State::Written) {
                m_written.quotes = std::move(m_swept);
                m_size = ScanDirectory(dir).totalSize;
                noteStamps();
            } else {
                m_sweepFailed = true; // the file stays as it was, deleted records and all
            }
            return QString();
        });
}

bool DatabaseSession::commitInBackground(ChangePlan& plan)
{
    // A few records are written here at once; many (a deletion of a hundred
    // thousand quotations, or its undo) take seconds of a disk.
    if (m_worker || m_size < m_backgroundFrom || !plan.heavy() || plan.readsRecords() ||
        !lockedForSaving().isEmpty())
        return false;
    // The plan carries all it writes: the records change meanwhile, and what
    // changes is written after it, against the files as it leaves them.
    m_committing = std::exchange(m_unsaved, {});
    m_committingOriginals = m_db.quotes.takeOriginals();
    auto written = std::make_shared<ChangePlan>(std::move(plan));
    startInBackground(
        QCoreApplication::translate("DatabaseSession", "Saving..."),
        [this, written] {
            m_commitResult = DatabaseCommit::Commit(written->dbDir, written->changes,
                                                    written->patches);
        },
        [this, written] {
            if (m_commitResult.state == SaveResult::State::Written) {
                written->takeInto(m_written);
                m_committingOriginals.clear();
                noteStamps();
                m_size = ScanDirectory(directory()).totalSize;
            } else {
                // Written again with the next save, compared with what was read.
                m_unsaved.insert(m_unsaved.end(), m_committing.begin(), m_committing.end());
                std::sort(m_unsaved.begin(), m_unsaved.end());
                m_unsaved.erase(std::unique(m_unsaved.begin(), m_unsaved.end()), m_unsaved.end());
                m_db.quotes.putBackOriginals(std::exchange(m_committingOriginals, {}));
                m_commitFailure = m_commitResult;
            }
            m_committing.clear();
            return QString();
        });
    return true;
}

void DatabaseSession::startInBackground(const QString& what, std::function<void()> work,
                                        std::function<QString()> done, Held held)
{
    m_workerDone = std::move(done);
    m_worker = QThread::create(std::move(work));
    connect(m_worker, &QThread::finished, this, [this, held] { finishBackground(held); });
    m_worker->start(QThread::LowPriority);
    Q_EMIT backgroundWorkChanged(what);
}

void DatabaseSession::finishBackground(Held held)
{
    if (!m_worker)
        return;
    m_worker->wait();
    delete m_worker;
    m_worker = nullptr;
    const QString backupProblem = std::exchange(m_workerDone, {})();
    // A write that failed is made again by the next save; the caller's, or
    // the one held meanwhile, tells why should it fail again.
    const std::optional<SaveResult> unwritten = std::exchange(m_commitFailure, {});
    Q_EMIT backgroundWorkChanged({});
    if (!backupProblem.isEmpty())
        m_backupError = backupProblem;
    const bool pending = std::exchange(m_savePending, false);
    if (held == Held::LeftToCaller || !pending) {
        if (!backupProblem.isEmpty())
            Q_EMIT dailyBackupFailed(backupProblem);
        if (held == Held::WrittenThenMaybeSwept) {
            if (unwritten)
                Q_EMIT deferredSaveFailed(*unwritten);
            else
                sweepInBackground();
        }
        return;
    }
    const SaveResult saved = save(held == Held::WrittenNow);
    if (!saved.ok()) {
        if (!backupProblem.isEmpty())
            m_backedUpOn = QDate(); // tried again with the next save
        Q_EMIT deferredSaveFailed(saved);
    } else if (!backupProblem.isEmpty()) {
        Q_EMIT dailyBackupFailed(backupProblem);
    }
}

SaveResult DatabaseSession::withDailyBackup(const std::function<SaveResult()>& save)
{
    if (m_loading)
        return notWhileLoading(directory());
    // Files this program has not locked are never written over.
    if (const QString unlocked = lockedForSaving(); !unlocked.isEmpty())
        return SaveResult{SaveResult::State::Failed, directory(), unlocked};
    const QString problem = backUpOncePerDay();
    const SaveResult r = save();
    if (r.ok())
        m_size = ScanDirectory(directory()).totalSize;
    if (!problem.isEmpty()) {
        // A save that failed replaced nothing, and says why itself: the
        // backup is tried again at the next save.
        if (r.ok())
            Q_EMIT dailyBackupFailed(problem);
        else
            m_backedUpOn = QDate();
    }
    return r;
}

Backups::Result DatabaseSession::backUpAsItIs(Backups::Limit keep)
{
    const QString dir = directory();
    QDir().mkpath(dir);
    const QDateTime now = Clock::now();
    // This backup is the day's, should that be due: the save makes none.
    const QDate backedUpOn = std::exchange(m_backedUpOn, now.date());
    const Backups::Result r = copyAsItIs(dir, keep, now);
    if (!r.ok)
        m_backedUpOn = backedUpOn;
    return r;
}

Backups::Result DatabaseSession::copyAsItIs(const QString& dir, Backups::Limit keep,
                                            const QDateTime& now)
{
    if (!save(true).ok()) {
        // What the files lack is written from the records.
        return Backups::MakeBackupOf(dir, m_db, m_leaveAlone, keep, now);
    }
    if (m_size < m_backgroundFrom)
        return Backups::MakeBackup(dir, keep, now);
    // The files hold all the window shows: they are copied (cloned where the
    // file system can) by a worker. The window is painted meanwhile but takes
    // no input, as what comes next waits for the copy; saves asked for
    // meanwhile wait too, and so do changes arriving from disk.
    QEventLoop loop;
    startInBackground(
        QCoreApplication::translate("DatabaseSession", "Making a backup..."),
        [this, dir, keep, now] { m_backupResult = Backups::MakeBackup(dir, keep, now); },
        [&loop] {
            loop.quit();
            return QString(); // told by the caller, not as the day's backup
        },
        Held::WrittenNow); // no sweep: the caller goes on with the files
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return m_backupResult;
}

bool DatabaseSession::backupBeforeBulkChange()
{
    finishBackground(Held::WrittenNow);
    m_backupError.clear();
    if (m_loading) {
        m_backupError =
            QCoreApplication::translate("DatabaseSession", "the database is still being opened");
        return false;
    }
    const Backups::Result r = backUpAsItIs(m_backupLimit);
    m_backupError = r.error;
    return r.ok;
}

DatabaseSession::RestoreResult DatabaseSession::restoreBackup(const QString& name)
{
    RestoreResult result;
    finishBackground(Held::WrittenNow);
    if (m_loading) {
        result.error =
            QCoreApplication::translate("DatabaseSession", "the database is still being opened");
        return result;
    }
    // Made without pruning, so that the backup to restore stays, however old.
    const Backups::Result safety = backUpAsItIs(INT_MAX);
    if (!safety.ok) {
        result.error = safety.error;
        return result;
    }
    result.safetyBackup = safety.name;
    const Backups::Result restored = Backups::RestoreFiles(directory(), name);
    if (!restored.ok) {
        result.error = restored.error;
        return result;
    }
    m_backedUpOn = Clock::now().date();
    Q_EMIT aboutToReplace();
    result.report = LoadDatabase();
    replacedNow();
    // Neither the backup restored nor the one just made of what it replaced.
    Backups::PruneBackups(directory(), m_backupLimit, {name, result.safetyBackup});
    result.ok = true;
    return result;
}
