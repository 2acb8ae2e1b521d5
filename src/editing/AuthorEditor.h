#pragma once

#include "AuthorEntry.h"
#include "ui/WindowPlace.h"

#include <QDialog>

class AuthorList;
class QLineEdit;
class QPushButton;

// "Pithbook - Add/Edit Author Details": the six fields of one author. The
// caller fills it, runs it through Ask::exec and, when it closes with OK,
// takes fields() back through AuthorEntry. Its checks are AuthorEntry's.
class AuthorEditor : public QDialog
{
    Q_OBJECT
public:
    static constexpr int ClientWidth = 396;
    static constexpr int ClientHeight = 205;

    // `authors` is asked for an author of the same names when adding.
    AuthorEditor(const AuthorList& authors, WindowPlace place, QWidget* parent = nullptr);

    // Adding (empty fields) or editing; only adding looks for duplicates.
    void setNewAuthor(bool isNew) { m_isNewAuthor = isNew; }
    bool IsNewAuthor() const { return m_isNewAuthor; }
    void setFields(const AuthorEntry::Fields& fields);
    // The six fields have frames in the blue theme, none in the standard one.
    void setFieldFrames(bool shown);
    AuthorEntry::Fields fields() const;

    // "&Save": the checks; closes with OK when they pass, else tells why
    // and stays open with the entries as they are.
    void bSaveQClick();

protected:
    void done(int result) override;
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* addField(const char* objectName);

    const AuthorList& m_authors;
    WindowPlace m_place;
    bool m_isNewAuthor = true;
    QLineEdit* m_surname = nullptr;
    QLineEdit* m_firstName = nullptr;
    QLineEdit* m_birth = nullptr;
    QLineEdit* m_death = nullptr;
    QLineEdit* m_email = nullptr;
    QLineEdit* m_homePage = nullptr;
};
