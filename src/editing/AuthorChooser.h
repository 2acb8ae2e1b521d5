#pragma once

#include "AuthorChoice.h"
#include "ui/WindowPlace.h"

#include <QDialog>
#include <QString>

#include <cstdint>

class AuthorList;
class ChooserTreeView;
class QLineEdit;
class QPushButton;
class SettingsStore;

// "Choose an Author": picks one live author for the quotation being edited.
// The caller may preset the search text, runs it through Ask::exec and reads
// result() when it gave QDialog::Accepted.
//
// Results: "&OK" closes with QDialog::Accepted (the modal result OK, 1).
// "&Cancel" (the modal result No, 7), Esc and the title bar (Cancel, 2) all
// close with QDialog::Rejected; callers treat every result but Accepted as a
// cancellation, so the two cancellations need not differ.
//
// Controls (object names): the list "vstAuthors" (columns "Name" and
// "Quotes"), the search field "Edit1", "BitBtn1" "&Search", "MMButton4"
// help, "MMButton1" "&OK", "MMButton2" "&Cancel". "&Search" is enabled while
// the search text holds more than blanks, "&OK" while the list has a focused
// row; nothing is focused until a search finds a row or the person picks one.
// Enter in the search field searches; double-clicking a row acts as "&OK".
class AuthorChooserDialog : public QDialog
{
    Q_OBJECT
public:
    // Rows for every live author of `authors`; place from
    // SettingsKeys::ChooseAuthorForm (store may be null: nothing read or
    // written). The place is written back however it closes.
    AuthorChooserDialog(const AuthorList& authors, SettingsStore* store, QWidget* parent = nullptr);
    ~AuthorChooserDialog() override;

    void setSearchText(const QString& text); // presets Edit1

    struct Result {
        int index = -1; // in AuthorList
        std::int32_t authorId = -1;
        QString displayName;
    };
    // Valid after it closed with OK. It hides QDialog::result(): the modal
    // result is what Ask::exec gave.
    Result result() const { return m_result; }

    // Focuses the first row, from the top, whose name holds the search text;
    // false (and nothing changes) when none does.
    bool search();

    const AuthorChoice& choice() const { return m_choice; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void updateButtons();
    void okClicked();

    AuthorChoice m_choice;
    ChooserTreeView* m_list = nullptr;
    QLineEdit* m_edit = nullptr;
    QPushButton* m_search = nullptr;
    QPushButton* m_ok = nullptr;
    WindowPlace m_place;
    Result m_result;
    QString m_lastSearch; // the text of the last search
};
