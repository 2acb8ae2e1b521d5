/*
 * Lists groups of duplicate quotations in a two-level tree and lets the user settle them one group
 * at a time. A search fills the tree with a heading per group and a child row per quotation, each
 * row carrying its index in the quote list. Keeping a row passes that index and those of its
 * siblings to the callback given by the owner, which makes the actual change; the dialog itself
 * only reads the database. A group leaves the tree once the callback reports success.
 */
#include "DuplicatesDialog.h"

#include "storage/Database.h"
#include "storage/DuplicateFinder.h"
#include "storage/QuoteExport.h"
#include "storage/QuoteSearch.h"
#include "storage/StoredText.h"
#include "storage/TDateTime.h"

#include <QApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace
{
enum Column { TextColumn, AuthorColumn, FoldersColumn, AddedColumn, ColumnCount };
// Holds a quotation's index in the quote list, on the first column of child rows only; group
// headings have none.
constexpr int kQuoteRole = Qt::UserRole + 1;

// Line breaks and runs of spaces collapse to single spaces, so a text fits on one row. 120
// characters stay whole; 121 become the first 119 and an ellipsis, 120 again.
QString shortText(const QByteArray& stored)
{
    QString text = StoredText::decode(stored).simplified();
    if (text.size() > 120)
        text = text.left(119) + QChar(0x2026);
    return text;
}
} // namespace

// The database is held by reference and must outlive the dialog. The first search runs at the end,
// when the widgets it fills and the connections exist.
DuplicatesDialog::DuplicatesDialog(const Database& db, Keep keep, QWidget* parent)
    : QDialog(parent), m_db(db), m_keep(std::move(keep))
{
    setObjectName(QStringLiteral("DuplicatesDialog"));
    setWindowTitle(tr("Pithbook - Duplicate Quotations"));
    resize(760, 460);
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    auto* label = new QLabel(tr("Texts alike at &least:"), this);
    m_similarity = new QSpinBox(this);
    m_similarity->setObjectName(QStringLiteral("spinSimilarity"));
    m_similarity->setRange(50, 100);
    m_similarity->setValue(100);
    m_similarity->setSuffix(QStringLiteral(" %"));
    m_similarity->setToolTip(tr("100 %: the same text once case, spaces and punctuation are "
                                "set aside; less: texts sharing that much of their wording"));
    label->setBuddy(m_similarity);
    auto* findButton = new QPushButton(tr("&Find"), this);
    findButton->setObjectName(QStringLiteral("bFind"));
    top->addWidget(label);
    top->addWidget(m_similarity);
    top->addWidget(findButton);
    top->addStretch();
    layout->addLayout(top);

    m_groups = new QTreeWidget(this);
    m_groups->setObjectName(QStringLiteral("treeDuplicates"));
    m_groups->setColumnCount(ColumnCount);
    m_groups->setHeaderLabels({tr("Quotation"), tr("Author"), tr("Folders"), tr("Added")});
    m_groups->setAlternatingRowColors(true);
    m_groups->setUniformRowHeights(true);
    m_groups->header()->resizeSection(TextColumn, 330);
    m_groups->header()->resizeSection(AuthorColumn, 130);
    m_groups->header()->resizeSection(FoldersColumn, 150);
    layout->addWidget(m_groups, 1);

    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("lblSummary"));
    layout->addWidget(m_summary);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    m_keepButton = buttons->addButton(tr("&Keep This One, Delete the Others"),
                                      QDialogButtonBox::ActionRole);
    m_keepButton->setObjectName(QStringLiteral("bKeep"));
    m_keepButton->setToolTip(tr("The selected quotation stays and is filed in the folders of "
                                "the others, which are deleted (Edit > Undo brings them back)"));
    layout->addWidget(buttons);

    connect(findButton, &QPushButton::clicked, this, &DuplicatesDialog::find);
    connect(m_keepButton, &QPushButton::clicked, this, &DuplicatesDialog::keepSelected);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_groups, &QTreeWidget::currentItemChanged, this, &DuplicatesDialog::updateButtons);
    // A double click on a group heading arrives here too; keepSelected turns it away because a
    // heading has no parent.
    connect(m_groups, &QTreeWidget::itemDoubleClicked, this, &DuplicatesDialog::keepSelected);
    find();
}

// Rebuilds the whole tree from a fresh search, so earlier rows and their indexes are dropped. The
// search runs on the calling thread and returns only when it is done.
void DuplicatesDialog::find()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A search for near duplicates among a million quotations takes seconds:
    // the dialog says what it is doing meanwhile.
    m_groups->clear();
    m_summary->setText(tr("Looking for duplicates among %L1 quotations...").arg(m_db.liveQuoteCount()));
    // The search below keeps the event loop from running, so an ordinary update would come too
    // late; repaint draws the message at once. During the constructor's search the dialog is not
    // yet shown.
    if (isVisible())
        repaint();
    DuplicateOptions options;
    options.similarity = m_similarity->value();
    const std::vector<std::vector<int>> groups = FindDuplicateQuotes(m_db, options);
    m_groups->clear();
    int quotations = 0;
    for (const std::vector<int>& group : groups) {
        auto* head = new QTreeWidgetItem(m_groups);
        head->setText(TextColumn, tr("%1 quotations").arg(group.size()));
        head->setFirstColumnSpanned(true);
        // Enabled but not selectable: a heading stands for no quotation that could be kept.
        head->setFlags(Qt::ItemIsEnabled);
        for (const int i : group) {
            const QuoteRecord& q = m_db.quotes[std::size_t(i)];
            auto* row = new QTreeWidgetItem(head);
            row->setData(TextColumn, kQuoteRole, i);
            row->setText(TextColumn, shortText(q.Text));
            // The full text, with its line breaks, since the cell may show a shortened one.
            row->setToolTip(TextColumn, StoredText::decode(q.Text));
            row->setText(AuthorColumn, StoredText::decode(RandomAuthorName(m_db, q)));
            row->setText(FoldersColumn, QuoteExport::folderPaths(m_db, q));
            row->setText(AddedColumn, QLocale().toString(DateTimeValue::toQDateTime(q.DateAdded),
                                                         QLocale::ShortFormat));
        }
        // Counts every member of a group, the one to be kept included: groups of 2 and 3 give 5
        // quotations.
        quotations += int(group.size());
    }
    m_groups->expandAll();
    m_summary->setText(groups.empty()
                           ? tr("No duplicate quotations were found.")
                           : tr("%1 group(s), %2 quotations. Select the one to keep in a group.")
                                 .arg(groups.size())
                                 .arg(quotations));
    // Override cursors form a stack, so this must match the one set at the start, or the wait
    // cursor would stay.
    QApplication::restoreOverrideCursor();
    updateButtons();
}

// Works from the current item, whose siblings under the same heading become the ones to delete.
// With no current item, or with a heading as current, nothing happens.
void DuplicatesDialog::keepSelected()
{
    QTreeWidgetItem* chosen = m_groups->currentItem();
    if (!chosen || !chosen->parent())
        return;
    QTreeWidgetItem* group = chosen->parent();
    std::vector<int> others;
    for (int c = 0; c < group->childCount(); ++c)
        if (group->child(c) != chosen)
            others.push_back(group->child(c)->data(TextColumn, kQuoteRole).toInt());
    // On false nothing was changed, so the group stays listed and can be tried again.
    if (!m_keep(chosen->data(TextColumn, kQuoteRole).toInt(), others))
        return;
    // Deleting the heading removes it from the tree and destroys its rows, `chosen` among them, so
    // neither pointer may be used below. The kept quotation goes from the list too, as its group
    // is settled.
    delete group;
    m_summary->setText(m_groups->topLevelItemCount() == 0
                           ? tr("No duplicate quotations are left.")
                           : tr("%1 group(s) left.").arg(m_groups->topLevelItemCount()));
    updateButtons();
}

void DuplicatesDialog::updateButtons()
{
    const QTreeWidgetItem* current = m_groups->currentItem();
    // Only quotation rows have a parent item; group headings sit at the top level.
    m_keepButton->setEnabled(current && current->parent());
}
