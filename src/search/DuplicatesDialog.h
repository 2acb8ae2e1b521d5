#pragma once

#include <QDialog>

#include <functional>
#include <vector>

class Database;
class QLabel;
class QPushButton;
class QSpinBox;
class QTreeWidget;

// Tools > Find Duplicate Quotations: the groups of live quotations whose
// texts are the same once case, spaces and punctuation are set aside (or,
// below 100 %, nearly the same), each quotation with its author, folders and
// date; the user keeps one of a group and the others go, their folders
// passing to the one kept.
class DuplicatesDialog : public QDialog
{
    Q_OBJECT
public:
    // Makes the change (one step, written) and tells whether it was made.
    using Keep = std::function<bool(int keep, const std::vector<int>& others)>;
    DuplicatesDialog(const Database& db, Keep keep, QWidget* parent = nullptr);

    // Looks for the groups at the similarity chosen and lists them.
    void find();
    // Keeps the selected quotation of its group; nothing when no quotation is selected.
    void keepSelected();

private:
    void updateButtons();

    const Database& m_db;
    Keep m_keep;
    QSpinBox* m_similarity;
    QTreeWidget* m_groups;
    QLabel* m_summary;
    QPushButton* m_keepButton;
};
