#pragma once

#include "editing/QuoteFormRules.h"
#include "storage/Database.h"

#include <QDialog>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class HistoryComboBox;
class QCheckBox;
class QComboBox;
class QAction;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QToolBar;
class QToolButton;
class QuoteTextEdit;
class SettingsStore;

struct ChosenFolder {
    std::int32_t id = -1;
    QString name;
};

// The other windows the quote editor opens, handed in by whoever shows it.
struct QuoteFormServices {
    // Opens the folder chooser with these exclusions (the current slots) and
    // `current` focused (-1 none); nothing when cancelled.
    std::function<std::optional<ChosenFolder>(const std::array<std::int32_t, 10>& excluded,
                                              std::int32_t current)>
        chooseFolder;
    // Opens the author chooser preset with `surname`; the chosen AuthorList
    // index, or nothing.
    std::function<std::optional<int>(const QString& surname)> chooseAuthor;
};

// The quote editor ("Quote Details"). The add and edit flows fill it, run it
// and, when it answers MrYes (saved), take its entries back; it never changes
// the database itself. MrNo: cancelled; MrCancel: closed by the title bar.
class QuoteEditor : public QDialog
{
    Q_OBJECT
public:
    static constexpr int MinimumWidth = 561;
    static constexpr int MinimumHeight = 500;

    // `db` gives folder names and the authors to choose from; `store` (may be
    // null) the window's place and the four histories.
    QuoteEditor(const Database& db, SettingsStore* store, QuoteFormServices services,
               QWidget* parent = nullptr);

    std::array<std::int32_t, 10> FolderSlots; // all -1 at start
    std::int32_t ChosenAuthorId = -1;
    bool Modified = false;

    void RefreshFolderList();
    // Replaces the text with this plain text (CR LF, CR or LF line breaks) in
    // the quotation's style. The caller's filling does not count as a change.
    void SetQuoteText(const QString& text);
    // The text as plain text, lines joined by CR LF.
    QString GetQuoteText() const;

    // The edit flow's filling from a record (every quote field except
    // FolderIds and the author) and taking back into one (cut and converted
    // as the record's fields need; TextLength set). Taking back never touches
    // AuthorId, FolderIds, DateAdded or the reserved fields.
    void fillFrom(const QuoteRecord& quote);
    void takeInto(QuoteRecord& quote) const;

    // The six author fields.
    struct AuthorFields {
        QString surname, firstName, email, homePage;
        TDateTime birth = 0, death = 0;
    };
    void setAuthorFields(const AuthorFields& fields);
    AuthorFields authorFields() const;
    // Display-only: tinted, no keyboard focus, no changes.
    void setAuthorFieldsReadOnly(bool readOnly);
    bool authorFieldsReadOnly() const { return m_authorReadOnly; }

    // The quotation's entries as the controls hold them now.
    QuoteFields fields() const;
    void setFields(const QuoteFields& fields);
    const FolderRows& folderRows() const { return m_rows; }

    // Entries of the histories.
    QStringList sourceHistory() const;
    QStringList publisherHistory() const;
    QStringList cityHistory() const;
    QStringList languageHistory() const;

    void done(int result) override;
    // Closing by the title bar: asks first while there are changes.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void limitToTheRecords();
    void buildLayout();
    void buildTextCommands();
    void buildIconMenu();
    void markThemedFrames();
    void connectChanges();
    void loadSettings();
    void saveSettings();

    void note(FormEvent event);
    void updateFolderButtons();
    int selectedRow() const;
    static QStringList entriesOf(const QComboBox* box);
    void addFolder();
    void editFolder();
    void removeFolder();
    void chooseAuthor();
    void setIcon(std::int32_t icon);
    void applyFont();
    void chooseFont();
    void chooseColour();
    void changeCase(QString (*convert)(const QString&));
    void clearText();
    enum class EditOp { Cut, Copy, Paste };
    void routeEdit(EditOp op);
    bool confirmCancel(const QString& text);

    void bSaveQClick();
    void bCancelQClick();
    void escapePressed();
    bool checkDates();

    bool acceptsTextDrop(QObject* field) const;
    bool textFieldDrop(QLineEdit* field, QEvent* event);

    const Database& m_db;
    SettingsStore* m_store;
    QuoteFormServices m_services;
    FolderRows m_rows;
    QuoteFont m_font;
    std::int32_t m_icon = 0;
    DateEntry m_birth, m_death, m_copyright;
    bool m_authorReadOnly = false;
    bool m_programChange = false; // text put in by the program, not typed
    bool m_shown = false;

    QLineEdit* edQName = nullptr;
    QLineEdit* RzMultiEdit1 = nullptr; // first name
    QLineEdit* RzMultiEdit2 = nullptr; // date of birth
    QLineEdit* RzMultiEdit3 = nullptr; // date of death
    QLineEdit* RzMultiEdit5 = nullptr; // e-mail
    QLineEdit* RzMultiEdit6 = nullptr; // home page
    QPushButton* Button1 = nullptr;    // choose an author
    QPushButton* MMButton3 = nullptr;  // write e-mail
    QPushButton* MMButton5 = nullptr;  // open home page
    QListWidget* ListBox1 = nullptr;
    QPushButton* Button2 = nullptr;   // Add
    QPushButton* MMButton1 = nullptr; // Edit
    QPushButton* MMButton2 = nullptr; // Remove
    QLineEdit* edQDate = nullptr;
    QCheckBox* cbBI = nullptr;
    QLineEdit* seRate = nullptr;
    HistoryComboBox* RzMultiEdit4 = nullptr; // source
    QCheckBox* CheckBox1 = nullptr;          // favourite
    QLineEdit* RzMultiEdit7 = nullptr;       // edition
    QLineEdit* RzMultiEdit8 = nullptr;       // page number
    QLineEdit* RzMultiEdit9 = nullptr;       // copyright date
    QComboBox* RzComboBox1 = nullptr;        // publisher
    QComboBox* RzComboBox2 = nullptr;        // city
    QComboBox* RzComboBox3 = nullptr;        // language
    QToolButton* TBSubmenuItem1 = nullptr;   // icon
    QToolBar* TBToolbar1 = nullptr;
    QWidget* mQuoteX = nullptr; // the editor's frame
    QuoteTextEdit* rve = nullptr;
    QMenu* m_textMenu = nullptr;
    QPushButton* MMButton4 = nullptr; // help
    QPushButton* bSaveQ = nullptr;
    QPushButton* bCancelQ = nullptr;
};
