// File > Import From... and File > Export To...: quotations brought in from a
// comma-separated file through the import window, and written out as one.

#include "MainWindow.h"
#include "editing/AuthorPaneController.h"
#include "ui/ChangeCommit.h"
#include "editing/FolderChooser.h"
#include "import/ImportForm.h"
#include "navigator/FolderTreeModel.h"
#include "navigator/NavigatorController.h"
#include "storage/QuoteExport.h"
#include "ui/Ask.h"
#include "ui/BackupPrompt.h"
#include "ui/MessageDialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>

namespace
{
const char kImportTopic[] = "Using Pithbook\\Importing your quotes.htm";
}

void TMain::wireImportExport()
{
    // Importing files quotations into the focused folder; with the root
    // focused, into one the user chooses.
    m_commands.handle(
        Cmd::Import, [this] { importFromFile(); },
        [this] { return m_navigator->focusedFolder() != nullptr; });
    m_commands.handle(Cmd::ExportTo, [this] { exportToFile(); });
}

FolderNode* TMain::importTarget()
{
    FolderNode* focused = m_navigator->focusedFolder();
    if (!focused || !FolderTreeModel::isRoot(focused))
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
    if (m_session.db().TreeModified) { // the chooser shows the folders as saved
        const SaveResult saved = m_session.SaveDatabase();
        if (!saved.ok()) {
            TellSaveFailure(saved);
            return nullptr;
        }
    }
    TfChooseCateg chooser(m_session.directory(), m_options.store, this);
    chooser.setWindowTitle(QCoreApplication::translate("TMain", "Import Into Which Folder?"));
    chooser.ExcludedFolderIds[0] = Database::RootFolderId;
    if (Ask::exec(chooser) != QDialog::Accepted || chooser.ChosenFolderId < 0)
        return nullptr;
    return m_session.db().FindFolderNode(chooser.ChosenFolderId);
}

void TMain::importFromFile()
{
    FolderNode* target = importTarget();
    if (!target)
        return;
    const QString path =
        Ask::openFileName(this, QCoreApplication::translate("TMain", "Import From"), m_fileFolder,
                          QCoreApplication::translate(
                              "TMain", "Comma Separated Values files (*.csv);;Text files (*.txt)"));
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    m_fileFolder = QFileInfo(path).absolutePath();

    // A bulk change: the database as it is now is kept as a backup first.
    if (!BackUpBeforeBulkChange(m_session))
        return;
    TImportForm form(m_session.db(), m_options.store, this);
    QString error;
    if (!form.LoadPreview(path, &error)) {
        MessageOk(Error,
                  QCoreApplication::translate("TMain", "The file \"%1\" cannot be read: %2.")
                      .arg(QDir::toNativeSeparators(path), error),
                  HelpReference(QString::fromLatin1(kImportTopic)));
        return;
    }
    form.TargetFolderId = target->data().FolderId;
    if (Ask::exec(form) != MrOk)
        return;

    // The import is one step, written at once: a crash after it was
    // reported must not lose it.
    m_session.noteChange(QCoreApplication::translate("TMain", "Import"));
    const SaveResult saved = m_session.SaveDatabase();
    if (!saved.ok())
        TellSaveFailure(saved);
    m_session.announceFoldersChanged();
    m_session.announceAuthorsChanged();
    m_session.announceQuotesChanged();
    m_navigator->reloadTree();
    m_authorPane->rebuild();
    m_navigator->focusFolder(target);
    RefreshStatus();
    MessageOk(Information, form.report().summary(),
              HelpReference(QString::fromLatin1(kImportTopic)));
}

void TMain::exportToFile()
{
    const QString suggested =
        QDir(m_fileFolder).filePath(m_session.CurrentDatabaseName() + QStringLiteral(".csv"));
    QString path = Ask::saveFileName(
        this, QCoreApplication::translate("TMain", "Export To"), suggested,
        QCoreApplication::translate("TMain", "Comma Separated Values files (*.csv)"));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".csv");
    m_fileFolder = QFileInfo(path).absolutePath();

    // Replaced only when every byte was written, like the database files.
    QSaveFile file(path);
    int rows = 0;
    const bool written =
        file.open(QIODevice::WriteOnly) &&
        QuoteExport::writeCsv(
            m_session.db(), -1, /*byteOrderMark=*/true,
            [&file](const QByteArray& chunk) { return file.write(chunk) == chunk.size(); },
            &rows) &&
        file.commit();
    if (!written) {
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
