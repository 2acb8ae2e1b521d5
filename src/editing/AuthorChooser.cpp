/*
 * Shows the authors in a two-column list with a search field and hands back the one chosen.
 * AuthorChoice holds the sorted rows and does the finding; the model here only presents them, so a
 * row number means the same in the view, the model and m_choice. A search moves the list's current
 * row, that change enables OK, and OK or a double click copies the current row into m_result
 * before the dialog closes. The dialog's place is restored at the end of construction and
 * remembered in done().
 */
#include "AuthorChooser.h"

#include "ChooserParts.h"
#include "session/Settings.h"
#include "ui/Theme.h"

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
const char kHelpTopic[] = "Introduction\\Intoduction.htm";

// The chooser's rows: name and count of quotations, in the order the rules
// sorted them once.
class AuthorChoiceModel : public QAbstractTableModel
{
public:
    // Keeps a reference, not a copy, so the choice must outlive the model, and its rows must not
    // change while the view shows them.
    AuthorChoiceModel(const AuthorChoice& choice, QObject* parent)
        : QAbstractTableModel(parent), m_choice(choice)
    {
    }
    int rowCount(const QModelIndex& parent = {}) const override
    {
        // A table has no child rows; a tree view asks for them, and must get 0 for a valid parent.
        return parent.isValid() ? 0 : m_choice.rowCount();
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : 2;
    }
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override
    {
        if (!index.isValid() || index.row() >= m_choice.rowCount())
            return {};
        const AuthorChoice::Row& row = m_choice.row(index.row());
        if (role == Qt::TextAlignmentRole && index.column() == 1)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (role != Qt::DisplayRole)
            return {};
        // The count goes out as a number, the name decoded from its stored bytes.
        return index.column() == 0 ? QVariant(row.displayName()) : QVariant(row.quoteCount);
    }
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override
    {
        if (orientation != Qt::Horizontal)
            return {};
        if (role == Qt::TextAlignmentRole && section == 1)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (role != Qt::DisplayRole)
            return {};
        return section == 0 ? QCoreApplication::translate("TfChooseAuthor", "Name")
                            : QCoreApplication::translate("TfChooseAuthor", "Quotes");
    }

private:
    const AuthorChoice& m_choice;
};

} // namespace

AuthorChooserDialog::AuthorChooserDialog(const AuthorList& authors, SettingsStore* store, QWidget* parent)
    : QDialog(parent), m_choice(authors),
      m_place(ChooserPlace(store, SettingsKeys::ChooseAuthorForm))
{
    setObjectName(QStringLiteral("TfChooseAuthor"));
    setWindowTitle(QCoreApplication::translate("TfChooseAuthor", "Choose an Author"));
    setSizeGripEnabled(true);

    m_list = new ChooserTreeView(this);
    m_list->setObjectName(QStringLiteral("vstAuthors"));
    m_list->setRootIsDecorated(false);
    m_list->setItemsExpandable(false);
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The model is a child of the list, so deleting the list takes the model with it; the
    // destructor relies on this.
    m_list->setModel(new AuthorChoiceModel(m_choice, m_list));
    // Sorted once by name; the headers do nothing when clicked. The counts
    // keep the width they need and the names take the rest, so that no count
    // is cut off and none stands far from its name in a wide window.
    QHeaderView* header = m_list->header();
    header->setSectionsClickable(false);
    header->setSectionsMovable(false);
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    header->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    Theme::markHeader(header);

    auto* label = new QLabel(QCoreApplication::translate("TfChooseAuthor", "Search for"), this);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("Edit1"));
    Theme::markFieldFrame(m_edit);
    label->setBuddy(m_edit);
    m_search = new QPushButton(QCoreApplication::translate("TfChooseAuthor", "&Search"), this);
    m_search->setObjectName(QStringLiteral("BitBtn1"));
    // A push button in a dialog is auto-default unless told otherwise, and would take over Enter
    // when focused. With this off here and on Cancel, OK stays the default.
    m_search->setAutoDefault(false);

    auto* help =
        ChooserHelpButton(this, QStringLiteral("MMButton4"), QString::fromLatin1(kHelpTopic));
    m_ok = new QPushButton(QCoreApplication::translate("TfChooseAuthor", "&OK"), this);
    m_ok->setObjectName(QStringLiteral("MMButton1"));
    m_ok->setDefault(true);
    auto* cancel = new QPushButton(QCoreApplication::translate("TfChooseAuthor", "&Cancel"), this);
    cancel->setObjectName(QStringLiteral("MMButton2"));
    cancel->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(WithRangeBar(m_list, nullptr, this), 1);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(label);
    searchRow->addWidget(m_edit, 1);
    searchRow->addWidget(m_search);
    layout->addLayout(searchRow);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(help);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    connect(m_edit, &QLineEdit::textChanged, this, &AuthorChooserDialog::updateButtons);
    // Enter in the search field searches; it must not also take the row the
    // search has just found, as the dialog's default button would.
    m_edit->installEventFilter(this);
    connect(m_search, &QPushButton::clicked, this, &AuthorChooserDialog::search);
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &AuthorChooserDialog::updateButtons);
    connect(m_list, &QAbstractItemView::doubleClicked, this, &AuthorChooserDialog::okClicked);
    connect(m_ok, &QPushButton::clicked, this, &AuthorChooserDialog::okClicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Small enough to tuck away, large enough to show a few rows.
    setMinimumSize(265, 200);
    // The size for a first opening. restore() follows it and the minimum, because a stored size
    // replaces this one and is raised to the minimum if it is smaller.
    resize(322, 368);
    m_place.restore(this);
    m_edit->setFocus();
    // Sets the first state of both buttons, which otherwise change only on a signal from the field
    // or the list.
    updateButtons();
}

AuthorChooserDialog::~AuthorChooserDialog()
{
    // The list's model reads m_choice, which goes before the children.
    delete m_list;
}

// Fills the field without searching; the change of text updates the search button.
void AuthorChooserDialog::setSearchText(const QString& text)
{
    m_edit->setText(text);
}

void AuthorChooserDialog::updateButtons()
{
    m_search->setEnabled(AuthorChoice::canSearch(m_edit->text()));
    m_ok->setEnabled(m_list->currentIndex().isValid());
}

bool AuthorChooserDialog::search()
{
    // The same text again goes on to the next author it finds; new text
    // starts at the top.
    const QString text = m_edit->text();
    const int current = m_list->currentIndex().isValid() ? m_list->currentIndex().row() : -1;
    // The search goes on from the current row, even if the user has moved it since. With row 4
    // current, the same text starts at 5; if 4 was the last row, find() takes 5 as 0 and begins at
    // the top. If no other row matches, the circle comes back to row 4 itself.
    const int from = text == m_lastSearch && current >= 0 ? current + 1 : 0;
    m_lastSearch = text;
    const int row = m_choice.find(text, from);
    // Nothing found: the current row and the focus stay where they were.
    if (row < 0)
        return false;
    const QModelIndex index = m_list->model()->index(row, 0);
    // Making the row current, not just selected, matters: updateButtons() and okClicked() both
    // look at the current index.
    m_list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                         QItemSelectionModel::Rows);
    m_list->scrollTo(index);
    // With the focus in the list, the arrow keys go on from the row found.
    m_list->setFocus();
    return true;
}

bool AuthorChooserDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return is the main key, Enter the one on the number pad. Both are swallowed even when
        // the search finds nothing or the field is blank, so the dialog stays open.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            search();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void AuthorChooserDialog::okClicked()
{
    const QModelIndex current = m_list->currentIndex();
    // A guard of its own, since a double click comes here without passing the OK button and its
    // enabled state.
    if (!current.isValid())
        return;
    const AuthorChoice::Row& row = m_choice.row(current.row());
    // Filled before accept(), so the result is in place when the dialog ends. It holds copies and
    // does not depend on the rows afterwards.
    m_result = Result{row.index, row.authorId, row.displayName()};
    accept();
}

void AuthorChooserDialog::done(int result)
{
    // accept() and reject() both end in done(), so the place is kept after Cancel or Escape as
    // well as OK. It is read before the base class hides the dialog.
    m_place.remember(this);
    QDialog::done(result);
}
