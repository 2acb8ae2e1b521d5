#pragma once

#include "storage/QuoteImport.h"

#include <QDialog>
#include <QString>

#include <cstdint>
#include <vector>

class Database;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTableWidget;
class SettingsStore;

// The import window: the first lines of a comma-separated file in a grid,
// a field chosen for each column through its header, and the import of the
// whole file into the database when OK is pressed. The caller saves the
// database and brings its panes up to date after OK.
class ImportWindow : public QDialog
{
    Q_OBJECT
public:
    static constexpr int PreviewRows = 149;
    static constexpr int PreviewColumns = 50;
    static constexpr int CellWidth = 255;

    ImportWindow(Database& db, SettingsStore* store, QWidget* parent = nullptr);
    ~ImportWindow() override;

    // Fills the grid from the file and remembers its path; false (and
    // `error`) when it cannot be read.
    bool LoadPreview(const QString& path, QString* error = nullptr);
    // The leftmost column feeding the field, -1 when none.
    int ColumnOfField(int code) const;
    // The folder the quotations go to when a line names none.
    std::int32_t TargetFolderId = -1;

    // What the last import did (valid after OK).
    const ImportReport& report() const { return m_report; }
    QTableWidget* grid() const { return vst; }
    QMenu* fieldMenu() const { return PopupMenu1; }
    // A click on a column's header: remembers it and offers the field menu.
    void vstHeaderClick(int column);
    // A field chosen from the menu for the remembered column.
    void TBItem10Click(int code);

    void reject() override;
    void done(int result) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void buildFieldMenu();
    void fillGrid();
    void setColumnField(int column, int code);
    void bSaveQClick();
    bool importProgress(int lines, qsizetype done, qsizetype total);
    void setImporting(bool on);
    void restorePlace();
    void rememberPlace();

    Database& m_db;
    SettingsStore* m_store;
    QString m_path;
    DelimitedPreview m_preview;
    std::vector<int> m_fieldOfColumn;
    int m_clickedColumn = -1;
    bool m_importing = false;
    bool m_cancelRequested = false;
    bool m_placeRemembered = false;
    ImportReport m_report;

    QLabel* m_label = nullptr;
    QTableWidget* vst = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QComboBox* cbEncoding = nullptr;
    QCheckBox* cbSkipDuplicates = nullptr;
    QProgressBar* pbImport = nullptr;
    QLabel* lbProgress = nullptr;
    QPushButton* bHelp = nullptr;
    QPushButton* bSaveQ = nullptr;
    QPushButton* bCancelQ = nullptr;
};
