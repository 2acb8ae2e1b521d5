#pragma once

#include "storage/ChangeHistory.h"
#include "storage/Backups.h"
#include "storage/DatabaseDir.h"
#include "storage/DatabaseLock.h"

#include <QDate>
#include <QObject>
#include <QString>

class QFileSystemWatcher;
class QThread;
class QTimer;

#include <algorithm>
#include <array>
#include <functional>
#include <optional>

// The open database of the running program: which one it is, where it lives,
// and the rules for opening, creating, switching and saving. The main window
// owns one and turns its results into messages. It announces when its
// database is replaced and, through the parts that change them, when its
// quotations, authors or folders changed; models and views subscribe.
class DatabaseSession : public QObject
{
    Q_OBJECT
public:
    static constexpr const char* DefaultName = "Default";

    explicit DatabaseSession(const QString& dataDir, QObject* parent = nullptr);
    ~DatabaseSession() override;

    Database& db() { return m_db; }
    const Database& db() const { return m_db; }
    const QString& dataDir() const { return m_dataDir; }
    const QString& CurrentDatabaseName() const { return m_name; }
    QString directory() const { return directoryOf(m_name); }
    QString directoryOf(const QString& name) const { return m_dataDir + name; }
    qint64 DatabaseSize() const { return m_size; }

    struct StartUpResult {
        bool opened = false; // false: the database is in use by `holder`
        QString name;        // the database tried
        QString holder;
        QString nameProblem; // the settings named a database that cannot be: Default was taken
        DatabaseLoadReport report; // when opened
    };
    // Start-up: make Data/Default when missing, then open `name` (the
    // database the settings name) unless another program has it open. A
    // database without a directory gets one, so that what the user enters in
    // this run is saved; one without files starts as the default tree. A name
    // that cannot be a directory of the data directory is not used.
    StartUpResult startUp(const QString& name);

    // Writes what changed in the open database since its files were read or
    // last written (see WriteChanges): a few records for a change of a few
    // quotations, nothing when nothing changed. A file that could not be read
    // and of which no copy was kept is left as it is.
    // The day's backup is made first when due; one being made in the
    // background is waited for.
    SaveResult SaveDatabase();
    // The same after a change made in the window, except that the window is
    // never held up by a copy or a rewrite of the whole database: on a large
    // database the day's backup, a change of many records, and the sweep of
    // the quotes file once its deleted records pass a quarter of it (and no
    // step of the history would bring one of them back), run beside the window while the
    // changes made meanwhile stay here (Deferred); then they are written,
    // and a failure is told (deferredSaveFailed).
    SaveResult saveChanges();

    // Undo and Redo: the steps of the changes made to the open database.
    // noteChange() makes what changed since the last step a step named
    // `what` ("Delete Quotations"); a change not noted becomes a step
    // "Change" when it is saved. The steps start again whenever the records
    // are replaced (another database, a restore, changes taken in from disk).
    void noteChange(const QString& what);
    const ChangeHistory& history() const { return m_history; }
    // Takes the last step back, or makes the next one again, and writes it
    // at once; between aboutToReplace and replaced, then stepApplied.
    SaveResult undo();
    SaveResult redo();

    bool isWorkingInBackground() const { return m_worker != nullptr; }
    // The database size from which that work runs in the background.
    void setBackgroundWorkFrom(qint64 bytes) { m_backgroundFrom = bytes; }

    enum class SwitchOutcome { SameDatabase, NotADatabase, InUse, SaveFailed, Switched };
    struct SwitchResult {
        SwitchOutcome outcome = SwitchOutcome::Switched;
        SaveResult save;           // when SaveFailed
        DatabaseLoadReport report; // when Switched
        QString holder;            // when InUse
    };
    // Saves the open database and opens `name`; nothing happens for the open
    // database itself (names compared without case), a directory that lacks
    // one of the three files, or a database another program has open.
    SwitchResult SwitchDatabase(const QString& name);

    enum class CreateOutcome { Created, InvalidName, SaveFailed, DirectoryFailed, InUse };
    struct CreateResult {
        CreateOutcome outcome = CreateOutcome::Created;
        NameCheck check = NameCheck::Ok;
        SaveResult save;
        QString holder; // when InUse
    };
    NameCheck checkNewName(const QString& name) const
    {
        return CheckNewDatabaseName(m_dataDir, name);
    }
    // Saves the open database, then makes the new one (its files are written
    // at its first save) with the default tree.
    CreateResult createDatabase(const QString& name);

    std::vector<DatabaseEntry> listDatabases(bool plainOnly = false) const
    {
        return ListDatabases(m_dataDir, plainOnly);
    }
    // A part that changed the records tells everyone else through these.
    void announceQuotesChanged() { Q_EMIT quotesChanged(); }
    void announceAuthorsChanged() { Q_EMIT authorsChanged(); }
    void announceFoldersChanged() { Q_EMIT foldersChanged(); }
    // Told how far a database being opened has been read (see LoadDatabase).
    // While it is told, the records are half read: nothing may be saved.
    void setLoadProgress(LoadProgress f) { m_progress = std::move(f); }
    bool isLoading() const { return m_loading; }

    bool isOpen(const QString& name) const
    {
        return name.compare(m_name, Qt::CaseInsensitive) == 0;
    }

    // The files the next saves leave alone (see SaveDatabase).
    DbFileSet filesLeftAlone() const { return m_leaveAlone; }

    // Backups (backups/YYYYMMDD-HHMMSS/ in the database's directory). The
    // first save of each day backs up the files it is about to replace.
    // One to 999 (a value out of that range, from a hand-edited settings
    // file, is brought into it).
    void setBackupsToKeep(int n) { m_backupLimit.count = std::clamp(n, 1, 999); }
    int backupsToKeep() const { return m_backupLimit.count; }
    // The room the backups of a database may take, in MB; 0: no limit.
    void setBackupRoom(int megabytes)
    {
        m_backupLimit.bytes = qint64(std::max(megabytes, 0)) * 1024 * 1024;
    }
    qint64 backupRoom() const { return m_backupLimit.bytes; }
    // Called before a change of many records (an import, removing all
    // quotations, those of an author, a folder holding quotations): a backup
    // of the open database as it is now, unsaved changes written first (or
    // included from the records, when they cannot be). On a large database
    // the files are copied by a worker while the window paints. False when
    // none could be made; backupError() says why.
    bool backupBeforeBulkChange();
    const QString& backupError() const { return m_backupError; }
    std::vector<Backups::BackupInfo> listBackups() const
    {
        return Backups::ListBackups(directory());
    }
    struct RestoreResult {
        bool ok = false;
        QString error;             // when !ok: nothing was changed
        QString safetyBackup;      // the backup holding the database as it was
        DatabaseLoadReport report; // when ok
    };
    // The open database as it is now becomes a backup, the backup `name`
    // replaces its files, and the database is read again from them.
    RestoreResult restoreBackup(const QString& name);

Q_SIGNALS:
    // Just before the open database's records are replaced (another database
    // opened or created): views let go of them.
    void aboutToReplace();
    // Another database is open now (its records may be those of a new one).
    void replaced();
    void quotesChanged();
    void authorsChanged();
    void foldersChanged();
    // The day's backup before the first save could not be made, and the
    // save went on and worked: told once a day.
    void dailyBackupFailed(const QString& error);
    // Work started in the background (what it is, for the user), or ended
    // (empty).
    void backgroundWorkChanged(const QString& what);
    // Changes held while the backup was made could not be written after it.
    void deferredSaveFailed(const SaveResult& result);
    // The files were changed on disk by another program (a sync tool
    // bringing another machine's copy) and what they hold was merged into
    // the open database (between aboutToReplace and replaced); `summary`
    // says what came in.
    void changesTakenIn(const QString& summary);
    // The database was opened without its lock because the lock could not
    // be had (a full disk...): nothing is saved until it can be.
    void lockFailed(const QString& error);
    // What can be undone or redone changed.
    void historyChanged();
    // An undo or a redo changed the records (after replaced).
    void stepApplied();

private:
    // Before a save: the day's backup of the files about to be replaced;
    // why it could not be made, empty when it was (or was not due).
    QString backUpOncePerDay();
    // Runs a save after the day's backup; a backup that failed before a save
    // that worked is told (dailyBackupFailed).
    SaveResult withDailyBackup(const std::function<SaveResult()>& save);
    // Starts the day's backup in the background when it is due and the
    // database is large; true when work is running in the background.
    bool backUpInBackground();
    // A backup of the open database as the window shows it (see
    // backupBeforeBulkChange), pruned to `keep`; it stands for the day's.
    Backups::Result backUpAsItIs(Backups::Limit keep);
    Backups::Result copyAsItIs(const QString& dir, Backups::Limit keep, const QDateTime& now);
    // Starts the sweep of the quotes file when it is due.
    void sweepInBackground();
    // Starts writing a plan of many records in the background, on a large
    // database; false when it is to be written here.
    bool commitInBackground(ChangePlan& plan);
    // How the changes held while work ran in the background are written once
    // it ended: by the caller, at once, or at once and then the sweep when due.
    enum class Held { LeftToCaller, WrittenNow, WrittenThenMaybeSwept };
    // Runs `work` on a thread of its own; `done` runs on this one once it
    // ended and gives the backup's problem, if any; then `held` applies.
    void startInBackground(const QString& what, std::function<void()> work,
                           std::function<QString()> done,
                           Held held = Held::WrittenThenMaybeSwept);
    // Waits for the work running in the background and takes its result;
    // then the changes held meanwhile are written as `held` says.
    void finishBackground(Held held);
    // Writes what changed; `wait`: see SaveDatabase and saveChanges.
    SaveResult save(bool wait);
    SaveResult applyStep(bool undo);
    // The records were replaced: the steps start again.
    void replacedNow();
    // The files as last read or written, to tell when another program
    // changed them (see takeInChangesOnDisk).
    void noteStamps();
    // Whether another program changed a file since; a folder or author file
    // only touched (its records as they were) is noted as it is now.
    bool changedOnDisk();
    // Merges what the files hold now into the open database, the state they
    // held when last read or written here being the common earlier one.
    // False, and nothing changed, when the files cannot be read whole.
    bool takeInChangesOnDisk(QString* why);
    // Merges in the conflict copies a sync tool left beside the files, saves,
    // then moves them into backups/ (see ConflictCopies).
    void takeInConflictCopies();
    void watch();
    // Reads the open database (folders, quotes, authors) and measures its size.
    DatabaseLoadReport LoadDatabase();
    // Locks the database `name`; false when another program holds it.
    bool lockDatabase(const QString& name, DatabaseLock& lock, QString& holder);
    // Empty when the open database may be written: its lock is held or taken
    // now; otherwise why not.
    QString lockedForSaving();

    QString m_dataDir;
    QString m_name = QString::fromLatin1(DefaultName);
    Database m_db;
    qint64 m_size = 0;
    DatabaseLock m_lock;
    DbFileSet m_leaveAlone;
    WrittenState m_written;             // what the files hold
    ChangeHistory m_history;
    std::vector<std::size_t> m_unsaved; // quotations changed whose save failed
    LoadProgress m_progress;
    bool m_loading = false;
    Backups::Limit m_backupLimit;
    QDate m_backedUpOn; // the day whose backup is made (or was tried)
    QString m_backupError;
    qint64 m_backgroundFrom = 64 * 1024 * 1024;
    QThread* m_worker = nullptr;           // the work running in the background
    std::function<QString()> m_workerDone; // what is left to do here once it ended
    Backups::Result m_backupResult;        // written by the worker until it ends
    SaveResult m_sweepResult;              // the same
    SaveResult m_commitResult;             // the same
    // While a plan is written in the background: the quotations it writes and
    // their originals, put back should it fail (and told, when no save waits).
    std::vector<std::size_t> m_committing;
    QuoteOriginals m_committingOriginals;
    std::optional<SaveResult> m_commitFailure;
    QuoteFileMap m_swept;                  // the same
    bool m_sweepFailed = false;            // not tried again until the database is read again
    bool m_savePending = false;            // changes held until it ends
    std::array<QList<qint64>, 3> m_stamps; // the files as last read or written
    QFileSystemWatcher* m_watcher = nullptr;
    QTimer* m_watchDelay = nullptr;
};
