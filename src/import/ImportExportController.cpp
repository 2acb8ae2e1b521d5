// File > Import From... and File > Export To...: quotations brought in from a
// comma-separated file through the import window, and written out as one.

#include "ImportExportController.h"

#include "BackupsDialog.h"
#include "ImportForm.h"
#include "session/DatabaseSession.h"
#include "storage/FolderTree.h"
#include "storage/FortuneFiles.h"
#include "storage/IncomingQuotes.h"
#include "storage/TDateTime.h"
#include "storage/QuoteExport.h"
#include "ui/Ask.h"
#include "ui/BackupPrompt.h"
#include "ui/ChangeCommit.h"
#include "ui/Commands.h"
#include "ui/HelpWindow.h"
#include "ui/MessageDialog.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>

namespace
{
// The help page that the import messages point to; the doubled backslash is a single one in the
// text.
const char kImportTopic[] = "Using Pithbook\\Importing your quotes.htm";
}

// The window becomes the QObject parent and so deletes this controller with itself. The handlers
// registered here capture this, so they must not be called after that. Where a second function is
// given, it tells whether the command can be used at the moment: import needs a focused folder,
// restore a database that is ready and not loading.
ImportExportController::ImportExportController(const PartContext& context, SettingsStore* store,
                                               Services services, QWidget* window)
    : QObject(window), m_context(context), m_store(store), m_services(std::move(services)),
      m_window(window)
{
    // Importing files quotations into the focused folder; with the root
    // focused, into one the user chooses.
    m_context.commands.handle(
        Cmd::Import, [this] { importFromFile(); },
        [this] { return m_services.focusedFolder() != nullptr; });
    m_context.commands.handle(Cmd::ExportTo, [this] { exportToFile(); });
    m_context.commands.handle(
        Cmd::RestoreBackup, [this] { restoreFromBackup(); },
        [this] { return m_services.databaseReady() && !m_context.session.isLoading(); });
}

// Finds the folder for a comma-separated import. A focused folder other than the root is taken
// without asking. A null result means stop: nothing is focused, the user chose no folder, or a
// message has already told why.
FolderNode* ImportExportController::importTarget()
{
    FolderNode* focused = m_services.focusedFolder();
    if (!focused || focused->data().FolderId != Database::RootFolderId)
        return focused;
    // Quotations are filed in folders, never in the root.
    if (focused->childCount() == 0) {
        MessageOk(Information,
                  QCoreApplication::translate("TMain",
                                              "Quotations are imported into a folder. Make a "
                                              "folder in the Navigator first."),
                  HelpReference(QString::fromLatin1(kImportTopic)));
        return nullptr;
    }
    if (m_context.session.db().TreeModified) { // the chooser shows the folders as saved
        // Without a good save the chooser would offer an outdated tree, so a failure ends the
        // import here, before anything has been read.
        const SaveResult saved = m_context.session.SaveDatabase();
        if (!saved.ok()) {
            TellSaveFailure(saved);
            return nullptr;
        }
    }
    const std::int32_t chosen = m_services.chooseFolder(m_window);
    // A negative id stands for no choice; any other is looked up in the tree to get its node.
    return chosen < 0 ? nullptr : m_context.session.db().FindFolderNode(chosen);
}

void ImportExportController::importFromFile()
{
    const QString path = Ask::openFileName(
        m_window, QCoreApplication::translate("TMain", "Import From"), m_context.fileFolder,
        QCoreApplication::translate(
            "TMain", "Quotations (*.csv *.txt *.json *.fortune);;Comma Separated Values files "
                     "(*.csv);;Text files (*.txt);;Pithbook JSON exports (*.json);;All files (*)"));
    // An empty path is a cancelled file dialog. A folder or a name that does not exist also ends
    // here without a message.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    // Remembered before the file is opened, so the next file dialog, for import or export, starts
    // here even if the opening fails.
    m_context.fileFolder = QFileInfo(path).absolutePath();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        tellUnreadable(path, file.errorString());
        return;
    }
    // What kind of file it is shows in its first lines: comma-separated
    // text goes through the import window, the others are read whole.
    const ImportFormat kind = DetectImportFormat(file.peek(64 * 1024));
    if (kind == ImportFormat::Csv)
        importCsv(path);
    else
        importWhole(file, kind);
}

// Each step can end the import, and they run from the cheapest to the most lasting: choose the
// folder, make the backup, load the preview, show the window. Only a window closed with OK reaches
// commitImport().
void ImportExportController::importCsv(const QString& path)
{
    // Asked before the backup, so that a cancelled choice does not leave a backup behind. It may
    // also save the folder tree, and the backup then comes after that save.
    FolderNode* target = importTarget();
    if (!target)
        return;
    // A bulk change: the database as it is now is kept as a backup first.
    if (!BackUpBeforeBulkChange(m_context.session))
        return;
    ImportWindow form(m_context.session.db(), m_store, m_window);
    QString error;
    if (!form.LoadPreview(path, &error)) {
        tellUnreadable(path, error);
        return;
    }
    // Has to be set before the window runs, since the import is over when Ask::exec() returns.
    form.TargetFolderId = target->data().FolderId;
    if (Ask::exec(form) != MrOk)
        return;
    commitImport(form.report(), target);
}

// Imports a file that is not comma-separated in one go, without a preview. The file must be open
// and still at its start. The backup is made before the database is touched, and commitImport() is
// reached only when the outcome is Imported.
void ImportExportController::importWhole(QFile& file, ImportFormat kind)
{
    // Fortune cookies go into the focused folder (with the top folder
    // focused, into one named after the file); clippings into a folder for
    // each book; an export into its own folders.
    std::int32_t target = -1;
    // Only fortune files look at the focused folder. In the other cases, and with the root
    // focused, target stays at -1 and ImportWholeFile() gets no folder to use.
    if (kind == ImportFormat::Fortune)
        if (FolderNode* focused = m_services.focusedFolder();
            focused && focused->data().FolderId != Database::RootFolderId)
            target = focused->data().FolderId;
    if (!BackUpBeforeBulkChange(m_context.session))
        return;
    const QByteArray whole = file.readAll();
    // readAll() returns just the bytes it got and cannot report a failure itself, so the file's
    // error state is checked before half a file is imported.
    if (file.error() != QFileDevice::NoError) {
        tellUnreadable(file.fileName(), file.errorString());
        return;
    }
    Database& db = m_context.session.db();
    // Taken before the import to find the first new quotation afterwards. This counts on new ones
    // being added at the end: with 120 quotations before, the first new one is at index 120.
    const std::size_t before = db.quotes.size();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Everything before the last dot is kept: "old.sayings.txt" gives "old.sayings". A file called
    // ".txt" has no base name and falls back to "Fortunes".
    const QString base = QFileInfo(file.fileName()).completeBaseName().trimmed();
    const ImportReport report =
        ImportWholeFile(db, kind, whole, target, base.isEmpty() ? QStringLiteral("Fortunes") : base,
                        DateTimeValue::fromQDateTime(QDateTime::currentDateTime()));
    // Override cursors are stacked, so each set needs its restore; it comes before the messages
    // below so that they do not appear under a wait cursor.
    QApplication::restoreOverrideCursor();
    if (report.outcome != ImportReport::Outcome::Imported) {
        MessageOk(Error,
                  QCoreApplication::translate("TMain", "The file \"%1\" cannot be imported: %2.")
                      .arg(QDir::toNativeSeparators(file.fileName()), report.error),
                  HelpReference(QString::fromLatin1(kImportTopic)));
        return;
    }
    // The list goes to the folder of the first quotation brought in.
    FolderNode* shown = db.quotes.size() > before
                            ? db.FindFolderNode(db.quotes[before].FolderIds[0])
                            : m_services.focusedFolder();
    commitImport(report, shown);
}

// The shared end of both import paths. The change is noted first and then saved, so the save
// covers it as one step named "Import".
void ImportExportController::commitImport(const ImportReport& report, FolderNode* shown)
{
    // The import is one step, written at once: a crash after it was
    // reported must not lose it.
    m_context.session.noteChange(QCoreApplication::translate("TMain", "Import"));
    const SaveResult saved = m_context.session.SaveDatabase();
    // A failed save is told but does not end the method: the quotations are already in the open
    // database, so the rest of the program still has to hear of them.
    if (!saved.ok())
        TellSaveFailure(saved);
    m_context.session.announceFoldersChanged();
    m_context.session.announceAuthorsChanged();
    m_context.session.announceQuotesChanged();
    // Sent after the three announcements, so receivers learn of new folders before they are asked
    // to go to one. The summary waits until all of this is done.
    Q_EMIT imported(shown);
    MessageOk(Information, report.summary(), HelpReference(QString::fromLatin1(kImportTopic)));
}

// Path and reason go in with a single arg() call: with two calls, a path containing "%2" would be
// filled with the reason.
void ImportExportController::tellUnreadable(const QString& path, const QString& why)
{
    MessageOk(Error,
              QCoreApplication::translate("TMain", "The file \"%1\" cannot be read: %2.")
                  .arg(QDir::toNativeSeparators(path), why),
              HelpReference(QString::fromLatin1(kImportTopic)));
}

void ImportExportController::exportToFile()
{
    const QString suggested =
        QDir(m_context.fileFolder).filePath(m_context.session.CurrentDatabaseName() + QStringLiteral(".csv"));
    QString path = Ask::saveFileName(
        m_window, QCoreApplication::translate("TMain", "Export To"), suggested,
        QCoreApplication::translate(
            "TMain", "Comma Separated Values files (*.csv);;Fortune cookie files (*.fortune)"));
    if (path.isEmpty())
        return;
    // "quotes" becomes "quotes.csv". A name with some other suffix, such as "my.quotes", is kept
    // as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".csv");
    m_context.fileFolder = QFileInfo(path).absolutePath();

    // Replaced only when every byte was written, like the database files.
    QSaveFile file(path);
    int rows = 0;
    // A chunk counts as written only when all its bytes were taken; a short write is a failure
    // just like an error.
    const auto write = [&file](const QByteArray& chunk) { return file.write(chunk) == chunk.size(); };
    const Database& db = m_context.session.db();
    // From here on written carries the result of every step, and once it is false the later steps
    // are skipped.
    bool written = file.open(QIODevice::WriteOnly);
    // The suffix of the name picks the format, not the filter chosen in the dialog: ".fortune" in
    // any case gives cookies, everything else is written as CSV.
    if (QFileInfo(path).suffix().compare(QLatin1String("fortune"), Qt::CaseInsensitive) == 0) {
        // Each quotation a cookie with "-- Author" under it, as fortune and strfile read them.
        FortuneFiles::CookieMaker cookies(db);
        // Stops at the first failed write. Quotations that are not live are passed over and not
        // counted.
        for (std::size_t i = 0; written && i < db.quotes.size(); ++i)
            if (const QuoteRecord& q = db.quotes[i]; q.isLive()) {
                written = write(cookies.cookie(q, q.Text));
                ++rows;
            }
    } else {
        written = written && QuoteExport::writeCsv(db, -1, /*byteOrderMark=*/true, write, &rows);
    }
    written = written && file.commit();
    if (!written) {
        // Read before cancelWriting(), so that the message gives the reason of the step that
        // failed.
        const QString why = file.errorString();
        file.cancelWriting();
        MessageOk(Error,
                  QCoreApplication::translate(
                      "TMain", "The file \"%1\" could not be written: %2. Nothing was exported.")
                      .arg(QDir::toNativeSeparators(path), why));
        return;
    }
    MessageOk(Information,
              QCoreApplication::translate("TMain", "%1 quotation(s) were exported to \"%2\".")
                  .arg(QLocale().toString(rows), QDir::toNativeSeparators(path)));
}

// Goes from the list through the choice and a question to the restore. Leaving at any point before
// restoreBackup() changes nothing, and the restored signal is sent only after a success.
void ImportExportController::restoreFromBackup()
{
    const QString help = HelpReference(QString::fromLatin1(BackupsHelpTopic));
    // Read once and used for both the dialog and the date in the question, so the two speak of the
    // same backups.
    const std::vector<Backups::BackupInfo> backups = m_context.session.listBackups();
    if (backups.empty()) {
        MessageOk(Information,
                  QCoreApplication::translate(
                      "TMain", "The database \"%1\" has no backups yet.\r\n\r\nPithbook makes "
                               "one at the first save of each day and before changes to many "
                               "quotations at once.")
                      .arg(m_context.session.CurrentDatabaseName()),
                  help);
        return;
    }
    BackupsDialog dialog(m_context.session.CurrentDatabaseName(), backups, m_window);
    // The name is checked too, because accepting the dialog does not by itself prove that a row
    // was chosen.
    if (Ask::exec(dialog) != QDialog::Accepted || dialog.chosenName().isEmpty())
        return;
    const QString name = dialog.chosenName();
    QDateTime when;
    // The dialog hands back only a name, so its time is looked up in the same list to be shown in
    // the question.
    for (const Backups::BackupInfo& b : backups)
        if (b.name == name)
            when = b.time;
    const QString question =
        QCoreApplication::translate(
            "TMain", "Do you want to replace the database \"%1\" with its backup of %2?"
                     "\r\n\r\nThe database as it is now is kept as a backup first.")
            .arg(m_context.session.CurrentDatabaseName(), BackupDateText(when));
    // Anything but a clear Yes, closing the question included, leaves the database alone.
    if (MessageYesNo(Confirmation, question, help) != MrYes)
        return;
    const DatabaseSession::RestoreResult r = m_context.session.restoreBackup(name);
    if (!r.ok) {
        MessageOk(Error,
                  QCoreApplication::translate(
                      "TMain", "The backup could not be restored: %1.\r\n\r\nThe database "
                               "was left as it was.")
                      .arg(r.error),
                  help);
        return;
    }
    Q_EMIT restored(r.report);
}
