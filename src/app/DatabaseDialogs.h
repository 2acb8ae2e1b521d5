#pragma once

#include "storage/DatabaseDir.h"
#include "ui/WindowPlace.h"

#include <QDialog>

#include <functional>

class QLineEdit;
class QPushButton;
class QTreeWidget;

// "Pithbook - Create A New Database": asks for the new database's name. OK
// runs `check`, which shows its own warning and answers whether the name will do.
class DatabaseNameDialog : public QDialog
{
    Q_OBJECT
public:
    DatabaseNameDialog(std::function<bool(const QString& trimmedName)> check, QWidget* parent = nullptr);
    QString name() const;

private:
    QLineEdit* m_name;
    std::function<bool(const QString&)> m_check;
};

// "Open A Pithbook Database": the databases of the data directory with their
// last change and size; OK gives the chosen name.
class DatabaseChooserDialog : public QDialog
{
    Q_OBJECT
public:
    DatabaseChooserDialog(const std::vector<DatabaseEntry>& databases, WindowPlace place,
               QWidget* parent = nullptr);
    QString chosenName() const { return m_chosen; }
    // Focuses the first row from the focused one on whose name holds `text`.
    bool search(const QString& text);

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateButtons();
    void fitColumns();

    QTreeWidget* m_list;
    QLineEdit* m_searchFor;
    QPushButton* m_search;
    QPushButton* m_open;
    WindowPlace m_place;
    QString m_chosen;
};

// Why a database cannot be opened: another program holds its lock.
QString DatabaseInUseText(const QString& name, const QString& holder);

// The two warnings of the create flow, and ours for names no directory can have.
QString NewDatabaseNameProblem(NameCheck check);
