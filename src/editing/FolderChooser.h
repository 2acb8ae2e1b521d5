#pragma once

#include "FolderChoice.h"
#include "ui/WindowPlace.h"

#include <QDialog>
#include <QString>

#include <array>
#include <cstdint>

class ChooserTreeView;
class FolderChoiceModel;
class SettingsStore;

// "Choose a folder": picks one folder of the database as its folder file was
// last written. The caller sets the inputs after creating it, runs it through
// Ask::exec and reads ChosenFolderId and ChosenFolderName when the result is
// QDialog::Accepted.
//
// Results: OK closes with QDialog::Accepted (the modal result OK, 1); Cancel,
// Esc and the title bar close with QDialog::Rejected (the modal result
// Cancel, 2). Callers treat every result but Accepted as a cancellation.
//
// Controls (object names): the tree "vstCateg", the buttons "bOK", "bCancel"
// and the help button "bHelp". Enter in the tree acts as OK, Esc as Cancel.
// Excluded folders are drawn in silver and the focus cannot rest on them
// (unless IgnoreExclusions is set); OK on no folder, an excluded one or one
// with a negative id keeps the dialog open. The folder named by
// ChosenFolderId is focused when the dialog is shown.
class FolderChooserDialog : public QDialog
{
    Q_OBJECT
public:
    // Reads the folder file of the database directory `databaseDir` as last
    // written (not the in-memory tree), and its place from the settings
    // subkey SettingsKeys::ChooseCateg of `store` (store may be null: nothing
    // read or written). The place is written back however it closes.
    FolderChooserDialog(const QString& databaseDir, SettingsStore* store, QWidget* parent = nullptr);
    ~FolderChooserDialog() override;

    std::array<std::int32_t, 50> ExcludedFolderIds; // every slot -1 at start
    bool IgnoreExclusions = false;
    std::int32_t ChosenFolderId = -1; // in: folder focused on showing; out: chosen id or -1
    QString ChosenFolderName;         // out

    const FolderChoice& choice() const { return m_choice; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void focusChosenFolder();
    void okClicked();

    FolderChoice m_choice;
    FolderChoiceModel* m_model = nullptr;
    ChooserTreeView* m_tree = nullptr;
    WindowPlace m_place;
    bool m_shown = false;
};
