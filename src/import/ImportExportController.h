#pragma once

#include "storage/IncomingQuotes.h"
#include "ui/PartContext.h"

#include <QObject>

#include <cstdint>
#include <functional>

class FolderNode;
class QFile;
struct DatabaseLoadReport;
class QWidget;
class SettingsStore;

// File > Import From..., Export To... and Restore From Backup...: quotations
// brought in through the import window, the whole database written out as
// a comma-separated file, and a backup put in the database's place.
class ImportExportController : public QObject
{
    Q_OBJECT
public:
    struct Services {
        // The navigator's focused folder, null when none.
        std::function<FolderNode*()> focusedFolder;
        // Asks which folder to import into (the root is refused); -1 when cancelled.
        std::function<std::int32_t(QWidget* parent)> chooseFolder;
        // The start's database is open (a backup can be restored).
        std::function<bool()> databaseReady;
    };
    ImportExportController(const PartContext& context, SettingsStore* store, Services services,
                           QWidget* window);

    void importFromFile();
    void exportToFile();
    // File > "Restore From Backup...": the backups of the open database, a
    // confirmation, then the chosen one replaces the database, which is read again.
    void restoreFromBackup();

Q_SIGNALS:
    // An import was written: the views show the new folders, authors and
    // quotations, with `target` focused (none when null).
    void imported(FolderNode* target);
    // A backup replaced the database: the views start again from it.
    void restored(const DatabaseLoadReport& report);

private:
    void importCsv(const QString& path);
    void importWhole(QFile& file, ImportFormat kind);
    // Writes what was imported as one step, shows `shown` and tells the report.
    void commitImport(const ImportReport& report, FolderNode* shown);
    void tellUnreadable(const QString& path, const QString& why);
    // The folder an import files into; null when there is none (told) or the user cancelled.
    FolderNode* importTarget();

    PartContext m_context;
    SettingsStore* m_store;
    Services m_services;
    QWidget* m_window;
};
