#pragma once

#include "storage/Backups.h"

#include <QDialog>

class QPushButton;
class QLabel;
class QTreeWidget;

// "Restore From Backup": the backups of the open database, newest first,
// with their date and number of quotations; OK gives the chosen one.
class BackupsDialog : public QDialog
{
    Q_OBJECT
public:
    BackupsDialog(const QString& databaseName, const std::vector<Backups::BackupInfo>& backups,
                 QWidget* parent = nullptr);
    // The chosen backup's name; empty until one is chosen.
    QString chosenName() const;
    QTreeWidget* list() const { return m_list; }
    // How many backups there are and the room they take together.
    QLabel* roomLabel() const { return m_room; }

private:
    QTreeWidget* m_list;
    QPushButton* m_restore;
    QLabel* m_room;
};

// The text of a backup's date: the short date and the long time.
QString BackupDateText(const QDateTime& time);
