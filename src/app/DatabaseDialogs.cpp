/*
 * Builds the dialogs that name a new database and choose an existing one, and words the messages
 * for unusable names and databases in use. The name dialog leaves the verdict to a callback and
 * closes once that agrees. The chooser fills its list in the constructor, fits the columns to it,
 * restores its place and starts in the search box; after that the current row and the search text
 * decide which buttons are enabled. The Open button and a double click share one handler, which
 * stores the chosen name before it accepts.
 */
#include "DatabaseDialogs.h"

#include "session/Utilities.h"
#include "ui/HelpWindow.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace
{
const char kHelpTopic[] = "Introduction\\Intoduction.htm";

QPushButton* helpButton(QWidget* parent)
{
    auto* b = new QPushButton(QIcon(QStringLiteral(":/share/icons/ui/help-button.svg")), QString(),
                              parent);
    b->setObjectName(QStringLiteral("bHelp"));
    b->setToolTip(QCoreApplication::translate("DatabaseDialogs", "Help"));
    // A push button in a dialog is auto-default unless told otherwise, and with the focus on it
    // would take Enter from the default button.
    b->setAutoDefault(false);
    QObject::connect(b, &QPushButton::clicked, parent,
                     [] { ShowHelpTopic(QString::fromLatin1(kHelpTopic)); });
    return b;
}
} // namespace

QString NewDatabaseNameProblem(NameCheck check)
{
    // Without a default label a compiler can warn when NameCheck gains a value; the return after
    // the switch serves a value outside the enum.
    switch (check) {
    case NameCheck::Ok:
        return {};
    case NameCheck::Empty:
        return QCoreApplication::translate(
            "DatabaseDialogs", "A new database must have a name before it can be created.");
    case NameCheck::Exists:
        return QStringLiteral(
            "A database already exists with this name. Please choose a different one.");
    case NameCheck::Invalid:
        return QStringLiteral(
            "A database name cannot be \".\" or \"..\", cannot be longer than 255 "
            "characters, and cannot hold control characters or any of / \\ : * ? \" < > |. "
            "Please choose a different one.");
    }
    return {};
}

DatabaseNameDialog::DatabaseNameDialog(std::function<bool(const QString&)> check, QWidget* parent)
    : QDialog(parent), m_check(std::move(check))
{
    setObjectName(QStringLiteral("TDatabaseForm"));
    setWindowTitle(
        QCoreApplication::translate("DatabaseDialogs", "Pithbook - Create A New Database"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(
        QCoreApplication::translate("DatabaseDialogs", "Enter the name of the new database below:"),
        this);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("edName"));
    label->setBuddy(m_name);
    layout->addWidget(label);
    layout->addWidget(m_name);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(helpButton(this));
    buttons->addStretch();
    auto* ok = new QPushButton(QCoreApplication::translate("DatabaseDialogs", "&OK"), this);
    ok->setObjectName(QStringLiteral("bOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QCoreApplication::translate("DatabaseDialogs", "&Cancel"), this);
    cancel->setObjectName(QStringLiteral("bCancel"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] {
        // Without a check any name is accepted, even an empty one. After a refusal the dialog
        // stays open, and the focus goes back to the field for another try.
        if (!m_check || m_check(name()))
            accept();
        else
            m_name->setFocus();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    setMinimumWidth(340);
}

QString DatabaseNameDialog::name() const
{
    // The check and the caller both read the name here, so what was checked is what gets created:
    // "  Notes " counts as "Notes" for both.
    return m_name->text().trimmed();
}

DatabaseChooserDialog::DatabaseChooserDialog(const std::vector<DatabaseEntry>& databases, WindowPlace place,
                       QWidget* parent)
    : QDialog(parent), m_place(std::move(place))
{
    setObjectName(QStringLiteral("TfChooseDB"));
    setWindowTitle(QCoreApplication::translate("DatabaseDialogs", "Open A Pithbook Database"));
    setMinimumSize(273, 150);
    resize(440, 300);
    setSizeGripEnabled(true);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("vstDatabases"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->setHeaderLabels({QCoreApplication::translate("DatabaseDialogs", "Database Name"),
                             QCoreApplication::translate("DatabaseDialogs", "Date Last Modified"),
                             QCoreApplication::translate("DatabaseDialogs", "Size")});
    m_list->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    const QLocale locale;
    for (const DatabaseEntry& e : databases) {
        auto* item = new QTreeWidgetItem(m_list);
        // Shows 80 characters at most. The whole name is kept under UserRole, and that is what
        // Open reads: a name of 200 characters is cut in the list but still opens.
        item->setText(0, e.name.left(80));
        item->setIcon(0, QIcon(QStringLiteral(":/share/icons/folders/folder-00.svg")));
        // Without a valid time the date cell stays empty.
        if (e.scan.newestTime.isValid())
            item->setText(1, locale.toString(e.scan.newestTime.date(), QLocale::ShortFormat) +
                                 QLatin1Char(' ') + LongTimeText(e.scan.newestTime.time(), locale));
        // The trailing space keeps the right-aligned size off the edge of the cell.
        item->setText(2, SizeInKB(e.scan.totalSize) + QLatin1Char(' '));
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        item->setData(0, Qt::UserRole, e.name);
    }
    // Must follow the filling of the list, as the widths are measured from its rows.
    fitColumns();

    auto* searchLabel =
        new QLabel(QCoreApplication::translate("DatabaseDialogs", "Search for"), this);
    m_searchFor = new QLineEdit(this);
    m_searchFor->setObjectName(QStringLiteral("edSearchFor"));
    searchLabel->setBuddy(m_searchFor);
    m_search = new QPushButton(QCoreApplication::translate("DatabaseDialogs", "&Search"), this);
    m_search->setObjectName(QStringLiteral("bSearch"));
    // Not auto-default, so Open remains the default button even while the focus is here.
    m_search->setAutoDefault(false);
    m_open = new QPushButton(QCoreApplication::translate("DatabaseDialogs", "&Open"), this);
    m_open->setObjectName(QStringLiteral("bOpen"));
    m_open->setDefault(true);
    auto* cancel = new QPushButton(QCoreApplication::translate("DatabaseDialogs", "&Cancel"), this);
    cancel->setObjectName(QStringLiteral("bCancel"));
    cancel->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(m_searchFor, 1);
    searchRow->addWidget(m_search);
    layout->addLayout(searchRow);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(helpButton(this));
    buttons->addStretch();
    buttons->addWidget(m_open);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    connect(m_searchFor, &QLineEdit::textChanged, this, &DatabaseChooserDialog::updateButtons);
    // Enter in the search box searches; it must not also open the database
    // the search has just found, as the dialog's default button would.
    m_searchFor->installEventFilter(this);
    connect(m_search, &QPushButton::clicked, this, [this] { search(m_searchFor->text()); });
    connect(m_list, &QTreeWidget::currentItemChanged, this, &DatabaseChooserDialog::updateButtons);
    // Goes through the button, so a double click chooses exactly as Open does; click() does
    // nothing while the button is disabled.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { m_open->click(); });
    connect(m_open, &QPushButton::clicked, this, [this] {
        if (QTreeWidgetItem* item = m_list->currentItem()) {
            m_chosen = item->data(0, Qt::UserRole).toString();
            accept();
        }
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Comes after fitColumns, so that a remembered size is not widened again.
    m_place.restore(this);
    // Starting in the search box leaves the list without a focused row, so
    // "Open" waits until the user picks one.
    m_searchFor->setFocus();
    // The signals connected above report changes only, so the first state of the buttons is set by
    // hand.
    updateButtons();
}

void DatabaseChooserDialog::fitColumns()
{
    // The laid-out widths, unless the header's caption or the longest date or
    // size in this font and style needs more; the names may shorten.
    static constexpr int kDesigned[] = {200, 140, 65};
    QHeaderView* header = m_list->header();
    int total = 0;
    for (int c = 0; c < 3; ++c) {
        int width = kDesigned[c];
        // The name column stays at 200; the others take the largest need. With a caption needing
        // 150 and a longest date of 165, column 1 becomes max(140, 150, 165) = 165. The cast is
        // there because sizeHintForColumn is public in QAbstractItemView but protected in
        // QTreeView.
        if (c > 0)
            width = std::max({width, header->sectionSizeHint(c),
                              static_cast<const QAbstractItemView*>(m_list)->sizeHintForColumn(c)});
        header->resizeSection(c, width);
        total += width;
    }
    // Wide enough at first to show them all without scrolling sideways.
    const int chrome = 2 * m_list->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                       style()->pixelMetric(QStyle::PM_LayoutLeftMargin) +
                       style()->pixelMetric(QStyle::PM_LayoutRightMargin);
    // Widens and never narrows: with a chrome of 30, columns of 405 need 435 and the 440 set
    // before stays, while columns of 460 make it 490.
    resize(std::max(width(), total + chrome), height());
}

bool DatabaseChooserDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_searchFor && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Qt tells the main Enter key (Key_Return) from the keypad's (Key_Enter). Both are
        // swallowed even when the search finds nothing, so neither reaches the default button.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            search(m_searchFor->text());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void DatabaseChooserDialog::updateButtons()
{
    // Trimmed as in search(), so the button is disabled for just the texts that search() would
    // turn down.
    m_search->setEnabled(!m_searchFor->text().trimmed().isEmpty());
    m_open->setEnabled(m_list->currentItem() != nullptr);
}

bool DatabaseChooserDialog::search(const QString& text)
{
    if (text.trimmed().isEmpty())
        return false;
    const int count = m_list->topLevelItemCount();
    // Begins on the current row itself and does not wrap round. With row 3 of 10 current, rows 3
    // to 9 are tried, so searching again for the same text stays on the same hit.
    const int start =
        m_list->currentItem() ? m_list->indexOfTopLevelItem(m_list->currentItem()) : 0;
    for (int i = start; i < count; ++i) {
        QTreeWidgetItem* item = m_list->topLevelItem(i);
        if (item->text(0).contains(text, Qt::CaseInsensitive)) {
            m_list->setCurrentItem(item);
            m_list->scrollToItem(item);
            // With the focus in the list, the next Enter presses Open for the row just found.
            m_list->setFocus();
            return true;
        }
    }
    // A miss leaves the current row and the focus where they were.
    return false;
}

void DatabaseChooserDialog::done(int result)
{
    // accept() and reject() both end in done(), so the place is kept however the dialog is closed,
    // and it is read before the base class hides the window.
    m_place.remember(this);
    QDialog::done(result);
}

QString DatabaseInUseText(const QString& name, const QString& holder)
{
    // The two-argument arg() replaces both markers in one pass, so a "%2" inside a database name
    // is not taken for the holder's place.
    return QStringLiteral(
               "The database \"%1\" is open in %2. Pithbook does not open a database that another "
               "program is using, so that neither overwrites the other's changes.")
        .arg(name, holder);
}
