// The author pane: its rows, focus, sorting, keys and menu, and the author
// commands with the author editor.

#include "AuthorPaneController.h"

#include "AuthorEntry.h"
#include "AuthorEditor.h"
#include "AuthorListModel.h"
#include "AuthorPaneRules.h"
#include "session/DatabaseSession.h"
#include "session/Settings.h"
#include "session/ViewState.h"
#include "ui/Ask.h"
#include "ui/BackupPrompt.h"
#include "ui/ChangeCommit.h"
#include "ui/Commands.h"
#include "ui/HelpWindow.h"
#include "ui/Launch.h"
#include "ui/MessageDialog.h"
#include "ui/Theme.h"
#include "ui/WindowPlace.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QTreeView>

#include <utility>

namespace
{
const char kDeletingTopic[] = "Application Dialog Messages\\Deleting.htm";

// The author editor keeps its place under its own subkey.
WindowPlace authorFormPlace(SettingsStore* store)
{
    return WindowPlace::inSettings(store, QString::fromLatin1(SettingsKeys::AuthorForm));
}

// Sends the pane's released Delete key to the delete command.
class DeleteKeyFilter : public QObject
{
public:
    DeleteKeyFilter(QObject* parent, std::function<void()> onDelete)
        : QObject(parent), m_onDelete(std::move(onDelete))
    {
    }

protected:
    // Acts on the release, not the press, and returns true so that the pane does not see that
    // event as well. Presses and all other keys go on as usual, as does Delete with a modifier
    // such as Shift.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyRelease) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Holding the key down can send a run of releases marked as auto-repeat; skipping them
            // gives one command per keystroke.
            if (key->key() == Qt::Key_Delete && !key->isAutoRepeat() &&
                key->modifiers() == Qt::NoModifier) {
                m_onDelete();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onDelete;
};
} // namespace

// The pane must already show `model`: setModel gives a view a new selection model, and the
// connection made below would stay with the old one.
AuthorPaneController::AuthorPaneController(QTreeView* pane, AuthorListModel* model,
                                           const PartContext& context, SettingsStore* store,
                                           QObject* parent)
    : QObject(parent), m_pane(pane), m_model(model), m_context(context), m_store(store)
{
    m_pane->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pane->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pane->setAllColumnsShowFocus(true);
    m_pane->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pane->setIconSize(QSize(16, 16));
    QHeaderView* header = m_pane->header();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    // The view's own sorting is not switched on here: headerClicked() sorts through the model, and
    // the arrow is set by hand to match.
    header->setSortIndicator(m_model->sortColumn(), m_model->sortOrder());
    header->setStretchLastSection(true);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(header, &QHeaderView::sectionClicked, this, &AuthorPaneController::headerClicked);
    connect(m_pane->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                // An invalid index has row -1, for which authorIndex() gives -1, so losing the
                // focus emits nothing. FocusEventsMuted holds the signal back while deleteAuthor()
                // takes a row out.
                const int index = m_model->authorIndex(current.row());
                if (!m_context.view.FocusEventsMuted && index >= 0)
                    Q_EMIT authorFocused(index);
            });
    // Goes through the command's action, as the Delete key does, so a disabled command is not run.
    connect(m_pane, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.isValid())
            m_context.commands.action(Cmd::AuthorEdit)->trigger();
    });
    m_pane->installEventFilter(new DeleteKeyFilter(
        m_pane, [this] { m_context.commands.action(Cmd::AuthorDelete)->trigger(); }));
    wireCommands();
    buildMenu();
}

void AuthorPaneController::wireCommands()
{
    CommandMap& commands = m_context.commands;
    // The handlers below keep this reference and are run long after this method returns, so they
    // depend on the session giving out one and the same Database object.
    Database& db = m_context.session.db();
    // A focused author that is also selected.
    const auto hasAuthor = [this] { return focusedAuthor() >= 0; };
    // Makes an enabling test for one text field of the record: authorHas(&AuthorRecord::Email)
    // gives a test that is true while the focused author has an e-mail address. The returned
    // lambda copies `field`, because the call that made it is over when the test runs.
    const auto authorHas = [this, &db](auto field) {
        return [this, &db, field] {
            const int i = focusedAuthor();
            return i >= 0 && !(db.authors[i].*field).isEmpty();
        };
    };
    commands.handle(Cmd::AuthorAdd, [this] { addAuthor(); });
    commands.handle(
        Cmd::AuthorEdit, [this] { editAuthor(); }, hasAuthor);
    commands.handle(
        Cmd::AuthorDelete, [this] { deleteAuthor(); }, hasAuthor);
    commands.handle(
        Cmd::AuthorRemoveQuotes, [this] { removeQuotesOfAuthor(); }, hasAuthor);
    commands.handle(
        Cmd::AuthorEmail,
        [this, &db] {
            if (const int i = focusedAuthor(); i >= 0 && !db.authors[i].Email.isEmpty())
                OpenUrlOrMail(QStringLiteral("mailto:") + db.authors[i].Email.text());
        },
        authorHas(&AuthorRecord::Email));
    commands.handle(
        Cmd::AuthorHomePage,
        [this, &db] {
            if (const int i = focusedAuthor(); i >= 0 && !db.authors[i].HomePage.isEmpty())
                OpenUrlOrMail(db.authors[i].HomePage.text());
        },
        authorHas(&AuthorRecord::HomePage));
}

void AuthorPaneController::buildMenu()
{
    auto* menu = new CommandMenu(m_context.commands, m_pane, QStringLiteral("menuAuthorList"));
    menu->add(Cmd::AuthorAdd, QCoreApplication::translate("TMain", "Add a New Author"),
              QStringLiteral("Ctrl+N"));
    menu->add(Cmd::AuthorEdit, QCoreApplication::translate("TMain", "Edit Selected Author"),
              QStringLiteral("Ctrl+E"));
    menu->add(Cmd::AuthorDelete, QCoreApplication::translate("TMain", "Delete Selected Author"));
    menu->addSeparator();
    menu->add(Cmd::AuthorEmail,
              QCoreApplication::translate("TMain", "Send E-mail to Selected Author"));
    menu->add(Cmd::AuthorHomePage,
              QCoreApplication::translate("TMain", "Launch Author's Home Page in Browser"));
    menu->addSeparator();
    menu->addCancel();
}

void AuthorPaneController::applySettings()
{
    const PithbookSettings& s = m_context.settings;
    QHeaderView* header = m_pane->header();
    for (int c = 0; c < AuthorListColumns; ++c) {
        const auto n = std::size_t(c);
        // A width of 0 or less counts as not stored and leaves the column as it is.
        if (s.vstAuthorsColWid[n] > 0)
            header->resizeSection(c, s.vstAuthorsColWid[n]);
        header->setSectionHidden(c, !s.vstAuthorsColVis[n]);
    }
    // Positions as stored, when they name each column once.
    std::array<int, AuthorListColumns> logical{};
    // -1 marks a position not yet taken. Positions 0, 0 fail at the second column because place 0
    // is taken; when each column passes, each place has been filled exactly once.
    logical.fill(-1);
    bool whole = true;
    for (int c = 0; c < AuthorListColumns; ++c) {
        const int pos = s.vstAuthorsColPos[std::size_t(c)];
        if (pos < 0 || pos >= AuthorListColumns || logical[std::size_t(pos)] >= 0)
            whole = false;
        else
            logical[std::size_t(pos)] = c;
    }
    // Filled from the left, so a later move does not disturb a finished place: for stored
    // positions 1, 0 column 1 moves to place 0, and column 0 is then already at place 1.
    if (whole)
        for (int pos = 0; pos < AuthorListColumns; ++pos)
            header->moveSection(header->visualIndex(logical[std::size_t(pos)]), pos);
    // The name column never goes: it is the pane's only way to tell authors apart.
    header->setSectionHidden(AuthorListModel::NameColumn, false);
    const Qt::SortOrder order =
        s.vstAuthorsHeaderSortDirection == 1 ? Qt::DescendingOrder : Qt::AscendingOrder;
    m_model->setSortState(s.vstAuthorsHeaderSortColumn, order);
    header->setSortIndicator(m_model->sortColumn(), m_model->sortOrder());
}

void AuthorPaneController::collectSettings()
{
    PithbookSettings& s = m_context.settings;
    const QHeaderView* header = m_pane->header();
    for (int c = 0; c < AuthorListColumns; ++c) {
        const auto n = std::size_t(c);
        // A hidden section reports the size 0; leaving the stored width alone lets the column come
        // back as wide as it was.
        if (!header->isSectionHidden(c))
            s.vstAuthorsColWid[n] = header->sectionSize(c);
        s.vstAuthorsColPos[n] = header->visualIndex(c);
        s.vstAuthorsColVis[n] = !header->isSectionHidden(c);
    }
    s.vstAuthorsHeaderSortColumn = m_model->sortColumn();
    s.vstAuthorsHeaderSortDirection = m_model->sortOrder() == Qt::DescendingOrder ? 1 : 0;
}

// The model reset takes the focus and the selection with it, so no author is focused afterwards
// until a row is chosen.
void AuthorPaneController::rebuild()
{
    m_model->rebuild(&m_context.session.db());
    m_pane->header()->setSortIndicator(m_model->sortColumn(), m_model->sortOrder());
}

void AuthorPaneController::reset()
{
    m_model->setBoldName(QString());
    m_pane->scrollToTop();
}

void AuthorPaneController::clearFocus()
{
    // The current index has to go too: clearing the selection alone leaves it in place.
    m_pane->clearSelection();
    m_pane->setCurrentIndex(QModelIndex());
}

// Shows whose quotation is current without moving the pane's focus, so authorFocused is not
// emitted. `ownerText` must be spelled as AuthorListModel::rowName() spells it, or no row turns
// bold; a null quote takes the mark away.
void AuthorPaneController::markOwnerOf(const QuoteRecord* quote, const QString& ownerText)
{
    m_model->setBoldName(quote ? ownerText : QString());
    if (quote) {
        const int row = m_model->rowOfAuthorId(quote->AuthorId);
        if (row >= 0)
            m_pane->scrollTo(m_model->index(row, 0), QAbstractItemView::PositionAtCenter);
    }
    m_pane->viewport()->update();
}

// Takes an index into AuthorList, not a row. The rows are repainted but keep their places, even
// when they are sorted by the count.
void AuthorPaneController::setQuoteCount(int authorIndex, int count)
{
    m_context.session.db().authors.edit(authorIndex).QuoteCount = count;
    m_model->refreshRows();
}

void AuthorPaneController::headerClicked(int column)
{
    // The sort column again reverses the direction; another column keeps it.
    Qt::SortOrder order = m_model->sortOrder();
    if (column == m_model->sortColumn())
        order = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    m_model->setSortState(column, order);
    m_pane->header()->setSortIndicator(m_model->sortColumn(),
                                             m_model->sortOrder());
}

// Gives the index in AuthorList, or -1. The current row alone is not enough: a row can stay
// current after its selection was taken away, and the commands must not act on a row that does not
// look chosen.
int AuthorPaneController::focusedAuthor() const
{
    const QItemSelectionModel* selection = m_pane->selectionModel();
    const QModelIndex current = selection->currentIndex();
    if (!current.isValid() || !selection->isRowSelected(current.row(), {}))
        return -1;
    return m_model->authorIndex(current.row());
}

void AuthorPaneController::addAuthor()
{
    AuthorEditor form(m_context.session.db().authors, authorFormPlace(m_store), m_pane->window());
    form.setNewAuthor(true);
    form.setFieldFrames(Theme::current() == Theme::Blue);
    if (Ask::exec(form) != QDialog::Accepted)
        return;
    Database& db = m_context.session.db();
    db.authors.append(AuthorEntry::newAuthor(form.fields(), db));
    CommitChange(m_context.session, QCoreApplication::translate("TMain", "Add Author"));
    // Collects the rows again, so that the new author gets one in its sorted place.
    rebuild();
}

void AuthorPaneController::editAuthor()
{
    const int index = focusedAuthor();
    if (index < 0 || index >= m_context.session.db().authors.size())
        return;
    AuthorEditor form(m_context.session.db().authors, authorFormPlace(m_store), m_pane->window());
    form.setNewAuthor(false);
    form.setFieldFrames(Theme::current() == Theme::Blue);
    form.setFields(AuthorEntry::fieldsOf(m_context.session.db().authors[index]));
    if (Ask::exec(form) != QDialog::Accepted)
        return;
    AuthorList& authors = m_context.session.db().authors;
    // `index` is a place in AuthorList, not a row, so sorting does not change it. The present
    // record is the base, which keeps the id, the count and the rest that the fields do not show.
    authors.edit(index) = AuthorEntry::apply(authors[index], form.fields());
    CommitChange(m_context.session, QCoreApplication::translate("TMain", "Edit Author"));
    // Repainted, not sorted again; quote-list rows keep the old name until rebuilt.
    m_model->refreshRows();
}

void AuthorPaneController::deleteAuthor()
{
    const QModelIndexList selected = m_pane->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    const int row = selected.first().row();
    const int index = m_model->authorIndex(row);
    if (index < 0)
        return;
    Database& db = m_context.session.db();
    if (m_context.settings.WarnIfDeleting) {
        const AuthorRecord& a = db.authors[index];
        const QString text = AuthorPaneRules::deleteQuestion(
            AuthorListModel::rowName(a), AuthorPaneRules::liveQuoteCount(db, a.AuthorId));
        // Any answer but MrYes leaves the list as it was.
        if (MessageChoice(Warning, text, HelpReference(QString::fromLatin1(kDeletingTopic)),
                          QCoreApplication::translate("TMain", "&Cancel"),
                          QCoreApplication::translate("TMain", "Do&n't Delete"),
                          QCoreApplication::translate("TMain", "&Delete")) != MrYes)
            return;
    }
    // Asked while the model still has the row, so the answer counts it: with row 2 going, an
    // answer of 3 is row 2 afterwards, and 1 stays 1. The correction follows once the row is gone.
    int next = AuthorPaneRules::rowToFocusAfterRemoval(m_model->rowCount(), row);
    AuthorPaneRules::deleteAuthor(db, index);
    // The view would move its focus by itself as the row goes; the focus
    // handling waits for the row chosen here.
    QItemSelectionModel* selection = m_pane->selectionModel();
    // The old value is put back later rather than false, as a caller may have muted the events
    // already.
    const bool muted = std::exchange(m_context.view.FocusEventsMuted, true);
    m_model->removeRowAt(row);
    // With nothing current, choosing the next row is a real change, so currentChanged comes even
    // if the view had moved there by itself.
    selection->clear();
    m_context.view.FocusEventsMuted = muted;
    if (next >= 0) {
        if (next > row)
            --next;
        // Focus events are back at their earlier state here, so this reaches authorFocused unless
        // a caller muted them.
        selection->setCurrentIndex(m_model->index(next, 0),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_pane->scrollTo(m_model->index(next, 0));
    }
    CommitChange(m_context.session, QCoreApplication::translate("TMain", "Delete Author"));
}

void AuthorPaneController::removeQuotesOfAuthor()
{
    const int index = focusedAuthor();
    if (index < 0)
        return;
    Database& db = m_context.session.db();
    const QString name = AuthorListModel::rowName(db.authors[index]);
    // Counted now by author id, not taken from the record's QuoteCount, which holds the last count
    // made.
    const int count = AuthorPaneRules::liveQuoteCount(db, db.authors[index].AuthorId);
    if (count == 0) {
        MessageOk(Information,
                  QCoreApplication::translate("TMain", "%1 has no quotations.").arg(name),
                  HelpReference(QString::fromLatin1(kDeletingTopic)));
        return;
    }
    if (MessageChoice(Warning, AuthorPaneRules::removeQuotesQuestion(name, count),
                      HelpReference(QString::fromLatin1(kDeletingTopic)), QStringLiteral("&Cancel"),
                      QCoreApplication::translate("TMain", "Do&n't Delete"),
                      QCoreApplication::translate("TMain", "&Delete")) != MrYes)
        return;
    // Asked after the confirmation and before the first change; false ends the command with
    // nothing removed.
    if (!BackUpBeforeBulkChange(m_context.session))
        return;
    AuthorPaneRules::removeQuotesOfAuthor(db, index);
    m_model->refreshRows();
    CommitChange(m_context.session,
                 QCoreApplication::translate("TMain", "Remove the Author's Quotations"));
    // The quote list lets go of their rows wherever it shows them.
    m_context.session.announceQuotesChanged();
}
