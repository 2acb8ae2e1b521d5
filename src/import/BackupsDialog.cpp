/*
 * Shows a database's backups in a list and lets the user pick one; restoring it is left to the
 * caller. The constructor builds one row for each backup in the order given, adds up their sizes
 * for the line below, and ties the Restore button to the list's current row. The caller runs the
 * dialog and, once it is accepted, asks chosenName() for the name stored with that row.
 */
#include "BackupsDialog.h"

#include "session/Utilities.h"
#include "ui/BackupPrompt.h"
#include "ui/HelpWindow.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// Both halves use the system locale, so the list and any message built with this text show a
// backup's date in the same form.
QString BackupDateText(const QDateTime& time)
{
    const QLocale locale = QLocale::system();
    return locale.toString(time.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           LongTimeText(time.time(), locale);
}

BackupsDialog::BackupsDialog(const QString& databaseName,
                           const std::vector<Backups::BackupInfo>& backups, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TBackupsForm"));
    setWindowTitle(QCoreApplication::translate("BackupsDialog", "Restore From Backup"));
    setMinimumSize(380, 240);
    auto* layout = new QVBoxLayout(this);
    auto* label =
        new QLabel(QCoreApplication::translate(
                       "BackupsDialog", "Choose the backup of the database \"%1\" to restore:")
                       .arg(databaseName),
                   this);
    label->setWordWrap(true);
    layout->addWidget(label);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("lvBackups"));
    m_list->setRootIsDecorated(false);
    m_list->setAllColumnsShowFocus(true);
    m_list->setHeaderLabels({QCoreApplication::translate("BackupsDialog", "Date"),
                             QCoreApplication::translate("BackupsDialog", "Quotations"),
                             QCoreApplication::translate("BackupsDialog", "Size"),
                             QCoreApplication::translate("BackupsDialog", "Backup")});
    qint64 room = 0;
    for (const Backups::BackupInfo& b : backups) {
        auto* row = new QTreeWidgetItem(m_list);
        row->setText(0, BackupDateText(b.time));
        // A negative count marks a backup whose quotations could not be counted; it is still
        // listed and can be chosen.
        row->setText(1, b.quotations < 0
                            ? QCoreApplication::translate("BackupsDialog", "unreadable")
                            : QLocale::system().toString(b.quotations));
        row->setText(2, SizeInMB(b.bytes));
        // The count and the size are figures, so they line up on the right; date and name stay on
        // the left.
        for (int column : {1, 2})
            row->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
        row->setText(3, b.name);
        // The name is also kept as data on column 0, where chosenName() reads it. Changing what
        // the columns show or their order then does not change what is returned.
        row->setData(0, Qt::UserRole, b.name);
        room += b.bytes;
    }
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    label->setBuddy(m_list);
    layout->addWidget(m_list);
    // Both values go in with one arg() call, and the total is only known after the loop above, so
    // this label is made after the list is filled.
    m_room = new QLabel(QCoreApplication::translate(
                            "BackupsDialog", "Backups: %1, taking %2 together. Settings, General "
                                             "limits how many are kept and the room they take.")
                            .arg(QLocale::system().toString(qint64(backups.size())),
                                 SizeInMB(room)),
                        this);
    m_room->setObjectName(QStringLiteral("lblRoom"));
    m_room->setWordWrap(true);
    layout->addWidget(m_room);

    auto* buttons = new QHBoxLayout;
    auto* help =
        new QPushButton(QIcon(QStringLiteral(":/share/icons/ui/help-button.svg")), QString(), this);
    help->setObjectName(QStringLiteral("bHelp"));
    help->setToolTip(QCoreApplication::translate("BackupsDialog", "Help"));
    // In a dialog a push button is auto-default unless told otherwise and would take over Enter
    // while it has the focus; this keeps Restore as the default button.
    help->setAutoDefault(false);
    connect(help, &QPushButton::clicked, this,
            [] { ShowHelpTopic(QString::fromLatin1(BackupsHelpTopic)); });
    buttons->addWidget(help);
    buttons->addStretch();
    m_restore = new QPushButton(QCoreApplication::translate("BackupsDialog", "&Restore"), this);
    m_restore->setObjectName(QStringLiteral("bRestore"));
    m_restore->setDefault(true);
    auto* cancel = new QPushButton(QCoreApplication::translate("BackupsDialog", "&Cancel"), this);
    cancel->setObjectName(QStringLiteral("bCancel"));
    buttons->addWidget(m_restore);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    connect(m_restore, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // A double click needs no check for a chosen row, since it comes from an item.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
    auto update = [this] { m_restore->setEnabled(m_list->currentItem() != nullptr); };
    connect(m_list, &QTreeWidget::currentItemChanged, this, update);
    // The first row is chosen at the start, so Restore can be used at once. The connection above
    // is already in place and hears of it.
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
    // Called by hand as well because an empty list never changes its current item, and the button
    // would otherwise stay enabled with nothing to restore.
    update();
    resize(460, 300);
}

QString BackupsDialog::chosenName() const
{
    // With no current row the result is an empty string, which the caller has to treat as no
    // choice.
    const QTreeWidgetItem* item = m_list->currentItem();
    return item ? item->data(0, Qt::UserRole).toString() : QString();
}
