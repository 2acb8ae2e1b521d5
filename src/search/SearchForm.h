#pragma once

#include "SearchResults.h"
#include "ui/WindowPlace.h"

#include <QDialog>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

class Database;
class HistoryComboBox;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class SettingsStore;

// What the search window asks of the main window.
struct SearchFormServices {
    // The database searched (asked at each search: another may have been opened).
    std::function<const Database*()> database;
    // Opens the folder chooser with every folder choosable and `current`
    // focused; the chosen folder's id and name, nothing when cancelled.
    std::function<std::optional<std::pair<std::int32_t, QString>>(std::int32_t current)>
        chooseFolder;
    // Shows a hit in the main window: its folder focused, the quotation's row
    // focused, `searchText` highlighted in the preview.
    std::function<void(std::int32_t folderId, int quoteIndex, const QString& searchText)> showHit;
};

// "Pithbook / Advanced Search": modeless and on top, it searches the open
// database for a text, an author's surname or both, in every folder or in one
// folder (with or without its sub-folders), lists the hits with their
// folders, and shows each focused hit in the main window. Closing it writes
// its settings and destroys it.
//
// Controls (object names): "MultiEdit1" (text, with history), "CheckBox1"
// (Case sensitive), "CheckBox2" (Whole words), "RzComboBox1" (surname, with
// history), "RzRadioButton1"/"RzRadioButton2" (scope), "RzMultiEdit5" (the
// chosen folder), "MMButtonChooseFolder", "RzCheckBox1" (sub-folders), the
// grid "vstSearch", "MFButton1".."MFButton4" (First, Last, Previous, Next),
// the status line "RzPanel1", "MMButton1" (help), "Button1" (Start Search),
// "MMButton2" (Clear), "Button3" (Close), the animation area "Anim".
class SearchWindow : public QDialog
{
    Q_OBJECT
public:
    static constexpr int MinimumWidth = 316;
    static constexpr int MinimumHeight = 460;

    // Reads its settings from SettingsKeys::Search of `store` (may be null).
    SearchWindow(SearchFormServices services, SettingsStore* store, QWidget* parent = nullptr);
    ~SearchWindow() override;

    std::int32_t SearchFolderId = 0; // -1 after "C&lear"
    int resultCount() const { return m_resultCount; }
    SearchResultsModel* results() const { return m_model; }
    QTableView* grid() const { return m_grid; }

    // The main window's quick-search text becomes the search text.
    void setSearchText(const QString& text);
    // "&Start Search".
    void Search();
    void Clear();
    // The four step buttons.
    void First();
    void Last();
    void Previous();
    void Next();
    // The database was replaced: its hits mean nothing any more.
    void forgetResults();

protected:
    void done(int result) override;

private:
    void buildControls();
    void setUpHistoryMenu(HistoryComboBox* box);
    void readSettings();
    void writeSettings();
    void updateButtons();
    void chooseFolder();
    void focusRow(int row);
    void rowFocused(int row);

    SearchFormServices m_services;
    SettingsStore* m_store;
    WindowPlace m_place;
    SearchResultsModel* m_model;
    int m_resultCount = 0;
    bool m_settingsWritten = false;

    QLabel* m_anim = nullptr;
    HistoryComboBox* m_text = nullptr;
    HistoryComboBox* m_surname = nullptr;
    QCheckBox* m_caseSensitive = nullptr;
    QCheckBox* m_wholeWords = nullptr;
    QCheckBox* m_ignoreAccents = nullptr;
    QRadioButton* m_allFolders = nullptr;
    QRadioButton* m_oneFolder = nullptr;
    QLineEdit* m_folderField = nullptr;
    QPushButton* m_chooseFolder = nullptr;
    QCheckBox* m_subFolders = nullptr;
    QTableView* m_grid = nullptr;
    QPushButton* m_first = nullptr;
    QPushButton* m_last = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_clear = nullptr;
};
