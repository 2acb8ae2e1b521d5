// The author pane: its rows, focus, sorting, keys and menu, and the author
// commands with the author editor.

#include "MainWindow.h"
#include "session/Settings.h"
#include "editing/AuthorEntry.h"
#include "editing/AuthorForm.h"
#include "editing/AuthorListModel.h"
#include "editing/AuthorPaneRules.h"
#include "navigator/NavigatorController.h"
#include "quotelist/QuoteListView.h"
#include "ui/Ask.h"
#include "ui/BackupPrompt.h"
#include "ui/Theme.h"
#include "ui/HelpWindow.h"
#include "ui/Launch.h"
#include "ui/MessageDialog.h"
#include "ui/WindowPlace.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QTreeView>

namespace
{
const char kDeletingTopic[] = "Application Dialog Messages\\Deleting.htm";

// The author editor keeps its place under its own subkey.
WindowPlace authorFormPlace(SettingsStore* store)
{
    // Without a store the place goes back with no read or write set here, so nothing is kept
    // between runs.
    WindowPlace place;
    if (!store)
        return place;
    const QString subkey = QString::fromLatin1(SettingsKeys::AuthorForm);
    // Both functions hold the bare store pointer, so the store must outlive the place and the form
    // that uses it; the subkey is copied into each.
    place.read = [store, subkey](const QString& name) {
        return store->readSubkeyInt(subkey, name);
    };
    place.write = [store, subkey](const QString& name, int v) {
        store->writeSubkeyInt(subkey, name, v);
    };
    return place;
}

// Sends the pane's released Delete key to the delete command.
class DeleteKeyFilter : public QObject
{
public:
    // The parent owns the filter, which therefore goes when the view goes.
    DeleteKeyFilter(QObject* parent, std::function<void()> onDelete)
        : QObject(parent), m_onDelete(std::move(onDelete))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyRelease) {
            auto* key = static_cast<QKeyEvent*>(event);
            // A held key sends repeated releases marked as auto-repeat; skipping them makes one
            // press one deletion. With Shift, Ctrl or another modifier the key is left to the
            // view.
            if (key->key() == Qt::Key_Delete && !key->isAutoRepeat() &&
                key->modifiers() == Qt::NoModifier) {
                m_onDelete();
                // True ends the event here, so the view does not see this release.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onDelete;
};
} // namespace

void TMain::wireAuthors()
{
    m_vstAuthors->setSelectionMode(QAbstractItemView::SingleSelection);
    m_vstAuthors->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_vstAuthors->setAllColumnsShowFocus(true);
    m_vstAuthors->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_vstAuthors->setIconSize(QSize(16, 16));
    QHeaderView* header = m_vstAuthors->header();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    // The view's own sorting is not switched on. The model holds the sort column and order and the
    // header only shows them, so whatever changes the model's sorting must set the indicator
    // again.
    header->setSortIndicator(m_authorModel->sortColumn(), m_authorModel->sortOrder());
    header->setStretchLastSection(true);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(header, &QHeaderView::sectionClicked, this, &TMain::authorHeaderClicked);
    // Bound to the selection model the view has now: giving the view another model would replace
    // it and silence this connection. When the focus leaves all rows, the row passed on is -1.
    connect(m_vstAuthors->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { onAuthorFocused(current.row()); });
    connect(m_vstAuthors, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.isValid())
            m_commands.action(Cmd::AuthorEdit)->trigger();
    });
    // Going through the action rather than calling deleteAuthor() keeps the key in step with the
    // command's state: a disabled QAction ignores trigger().
    m_vstAuthors->installEventFilter(new DeleteKeyFilter(
        m_vstAuthors, [this] { m_commands.action(Cmd::AuthorDelete)->trigger(); }));

    // U: a focused author that is also selected.
    const auto hasAuthor = [this] { return focusedAuthor() >= 0; };
    // Makes a test for one text field of the author, given as a pointer to member. The test looks
    // up the focused author each time it runs, so it follows the focus without being made again.
    const auto authorHas = [this](auto field) {
        return [this, field] {
            const int i = focusedAuthor();
            return i >= 0 && !(m_session.db().authors[i].*field).isEmpty();
        };
    };
    m_commands.handle(Cmd::AuthorAdd, [this] { addAuthor(); });
    m_commands.handle(
        Cmd::AuthorEdit, [this] { editAuthor(); }, hasAuthor);
    m_commands.handle(
        Cmd::AuthorDelete, [this] { deleteAuthor(); }, hasAuthor);
    m_commands.handle(
        Cmd::AuthorRemoveQuotes, [this] { removeQuotesOfAuthor(); }, hasAuthor);
    m_commands.handle(
        Cmd::AuthorEmail,
        [this] {
            // The author is looked up again when the command runs; with -1 or an empty address
            // nothing is launched, and the list is not indexed with -1.
            if (const int i = focusedAuthor(); i >= 0 && !m_session.db().authors[i].Email.isEmpty())
                OpenUrlOrMail(QStringLiteral("mailto:") + m_session.db().authors[i].Email.text());
        },
        authorHas(&TAuthorNodeData::Email));
    m_commands.handle(
        Cmd::AuthorHomePage,
        [this] {
            if (const int i = focusedAuthor();
                i >= 0 && !m_session.db().authors[i].HomePage.isEmpty())
                OpenUrlOrMail(m_session.db().authors[i].HomePage.text());
        },
        authorHas(&TAuthorNodeData::HomePage));
    buildAuthorMenu();
}

void TMain::buildAuthorMenu()
{
    auto* menu = new CommandMenu(m_commands, m_vstAuthors, QStringLiteral("menuAuthorList"));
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

// Puts the stored column widths, visibility, order and sorting into the header and the model;
// collectAuthorSettings() is the way back. A stored width of 0 or less leaves the column's present
// width.
void TMain::applyAuthorSettings()
{
    const PithbookSettings& s = *m_settings;
    QHeaderView* header = m_vstAuthors->header();
    for (int c = 0; c < AuthorListColumns; ++c) {
        const auto n = std::size_t(c);
        if (s.vstAuthorsColWid[n] > 0)
            header->resizeSection(c, s.vstAuthorsColWid[n]);
        header->setSectionHidden(c, !s.vstAuthorsColVis[n]);
    }
    // Positions as stored, when they name each column once.
    std::array<int, AuthorListColumns> logical{};
    // Turns the stored map from column to position into one from position to column; -1 marks a
    // position not yet claimed. With three columns stored at positions 2, 0, 1 the result is 1, 2,
    // 0. A position out of range or claimed twice clears `whole`, and the header keeps the order
    // it has.
    logical.fill(-1);
    bool whole = true;
    for (int c = 0; c < AuthorListColumns; ++c) {
        const int pos = s.vstAuthorsColPos[std::size_t(c)];
        if (pos < 0 || pos >= AuthorListColumns || logical[std::size_t(pos)] >= 0)
            whole = false;
        else
            logical[std::size_t(pos)] = c;
    }
    // Filled from the left, so a later move does not disturb the positions already set. The visual
    // index is read afresh each time because earlier moves shift the other columns: for 1, 2, 0
    // the header goes from 0, 1, 2 to 1, 0, 2 and then to 1, 2, 0.
    if (whole)
        for (int pos = 0; pos < AuthorListColumns; ++pos)
            header->moveSection(header->visualIndex(logical[std::size_t(pos)]), pos);
    // The name column never goes: it is the pane's only way to tell authors apart.
    header->setSectionHidden(AuthorListModel::NameColumn, false);
    // Only 1 means descending; any other stored number sorts ascending.
    const Qt::SortOrder order =
        s.vstAuthorsHeaderSortDirection == 1 ? Qt::DescendingOrder : Qt::AscendingOrder;
    m_authorModel->setSortState(s.vstAuthorsHeaderSortColumn, order);
    header->setSortIndicator(m_authorModel->sortColumn(), m_authorModel->sortOrder());
}

void TMain::collectAuthorSettings()
{
    PithbookSettings& s = *m_settings;
    const QHeaderView* header = m_vstAuthors->header();
    for (int c = 0; c < AuthorListColumns; ++c) {
        const auto n = std::size_t(c);
        // A hidden section reports size 0, so its earlier width stays in the settings for when the
        // column is shown again.
        if (!header->isSectionHidden(c))
            s.vstAuthorsColWid[n] = header->sectionSize(c);
        s.vstAuthorsColPos[n] = header->visualIndex(c);
        s.vstAuthorsColVis[n] = !header->isSectionHidden(c);
    }
    s.vstAuthorsHeaderSortColumn = m_authorModel->sortColumn();
    s.vstAuthorsHeaderSortDirection = m_authorModel->sortOrder() == Qt::DescendingOrder ? 1 : 0;
}

// Fills the pane afresh from the database, as adding an author needs. Editing and deleting refresh
// or remove rows instead, which keeps the other rows in place.
void TMain::RebuildAuthorPane()
{
    m_authorModel->rebuild(&m_session.db());
    m_vstAuthors->header()->setSortIndicator(m_authorModel->sortColumn(),
                                             m_authorModel->sortOrder());
    scheduleRefresh();
}

void TMain::authorHeaderClicked(int column)
{
    // The sort column again reverses the direction; another column keeps it.
    Qt::SortOrder order = m_authorModel->sortOrder();
    // Sorted descending on column 0, a click on column 1 sorts that descending too; a second click
    // there makes it ascending.
    if (column == m_authorModel->sortColumn())
        order = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    m_authorModel->setSortState(column, order);
    m_vstAuthors->header()->setSortIndicator(m_authorModel->sortColumn(),
                                             m_authorModel->sortOrder());
}

// Gives an index into the database's author list, not a row of the pane; the two differ once the
// pane is sorted. It is -1 when no row is current, or when the current row is not selected, which
// Qt allows.
int TMain::focusedAuthor() const
{
    const QItemSelectionModel* selection = m_vstAuthors->selectionModel();
    const QModelIndex current = selection->currentIndex();
    if (!current.isValid() || !selection->isRowSelected(current.row(), {}))
        return -1;
    return m_authorModel->authorIndex(current.row());
}

// Switches the window from a folder to the author in this row: the folder tree and quotation list
// are emptied first, then the list is built for the author. Does nothing while focus events are
// muted, as during deleteAuthor(), or when the row has no author.
void TMain::onAuthorFocused(int row)
{
    const int index = m_authorModel->authorIndex(row);
    if (m_viewState.FocusEventsMuted || index < 0)
        return;
    // The folder tree lets go of its folder: the current one first, so that
    // the tree does not select it again when its selection empties.
    QItemSelectionModel* folders = m_vst->selectionModel();
    folders->clearCurrentIndex();
    folders->clearSelection();

    QuoteListModel* list = m_vdt->quoteModel();
    list->clear();
    m_viewState.FocusedQuoteOwner.clear();
    m_authorModel->setBoldName(QString());
    ShowFocusedQuote(); // no row: the preview empties, its styles reset

    m_viewState.AuthorMode = true;
    m_rightArea->setCurrentWidget(m_quoteArea);
    Database& db = m_session.db();
    list->BuildQuoteList(db.authors[index].AuthorId, true);
    // The author's stored count is set from the rows just listed, before the pane's rows are
    // refreshed.
    db.authors.edit(index).QuoteCount = list->rowCount();
    m_authorModel->refreshRows();
    m_vdt->sortList();
    // Focus comes after sorting, so that row 0 is the first row as the user sees it. A row still
    // selected is preferred to it.
    if (list->rowCount() > 0) {
        const std::vector<int> selected = m_vdt->selectedRows();
        m_vdt->focusRow(selected.empty() ? 0 : selected.front());
    }
    m_vdt->viewport()->update();
    RefreshStatus();
}

// Callers change the database first; this then names the step and saves. Adding, editing and
// deleting share the one step name. If saving fails the user is told, and the change stays in
// memory.
void TMain::saveAuthorsNow()
{
    m_session.noteChange(QCoreApplication::translate("TMain", "Change Authors"));
    const SaveResult r = m_session.saveChanges();
    if (!r.ok())
        showSaveError(r);
}

void TMain::addAuthor()
{
    TAuthorForm form(m_session.db().authors, authorFormPlace(m_options.store), this);
    form.setNewAuthor(true);
    form.setFieldFrames(Theme::current() == Theme::Blue);
    // Nothing in the database has been touched yet, so leaving the form any other way needs no
    // undoing.
    if (Ask::exec(form) != QDialog::Accepted)
        return;
    Database& db = m_session.db();
    db.authors.append(AuthorEntry::newAuthor(form.fields(), db));
    saveAuthorsNow();
    RebuildAuthorPane();
}

void TMain::editAuthor()
{
    // This index is used again after the form closes, so the author list must keep its order while
    // the form is open.
    const int index = focusedAuthor();
    if (index < 0 || index >= m_session.db().authors.size())
        return;
    TAuthorForm form(m_session.db().authors, authorFormPlace(m_options.store), this);
    form.setNewAuthor(false);
    form.setFieldFrames(Theme::current() == Theme::Blue);
    form.setFields(AuthorEntry::fieldsOf(m_session.db().authors[index]));
    if (Ask::exec(form) != QDialog::Accepted)
        return;
    AuthorList& authors = m_session.db().authors;
    authors.edit(index) = AuthorEntry::apply(authors[index], form.fields());
    saveAuthorsNow();
    // Repainted, not sorted again; quote-list rows keep the old name until rebuilt.
    m_authorModel->refreshRows();
    scheduleRefresh();
}

// Asks first if the settings want it, then deletes from the database, takes the row out of the
// pane, focuses a neighbour and saves. `row` counts in the pane and `index` in the database; they
// must not be mixed.
void TMain::deleteAuthor()
{
    const QModelIndexList selected = m_vstAuthors->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    const int row = selected.first().row();
    const int index = m_authorModel->authorIndex(row);
    if (index < 0)
        return;
    Database& db = m_session.db();
    if (m_settings->WarnIfDeleting) {
        const TAuthorNodeData& a = db.authors[index];
        const QString text = AuthorPaneRules::deleteQuestion(
            AuthorListModel::rowName(a), AuthorPaneRules::liveQuoteCount(db, a.AuthorId));
        if (MessageChoice(Warning, text, HelpReference(QString::fromLatin1(kDeletingTopic)),
                          QCoreApplication::translate("TMain", "&Cancel"),
                          QCoreApplication::translate("TMain", "Do&n't Delete"),
                          QCoreApplication::translate("TMain", "&Delete")) != MrYes)
            return;
    }
    // Chosen while the row is still there, so the answer counts rows as they are before the
    // removal.
    int next = AuthorPaneRules::rowToFocusAfterRemoval(m_authorModel->rowCount(), row);
    AuthorPaneRules::deleteAuthor(db, index);
    // The view would move its focus by itself as the row goes; the focus
    // handling waits for the row chosen here.
    QItemSelectionModel* selection = m_vstAuthors->selectionModel();
    // The earlier value is kept and put back, rather than false, so that muting begun by a caller
    // would last.
    const bool muted = std::exchange(m_viewState.FocusEventsMuted, true);
    m_authorModel->removeRowAt(row);
    // With no current row left, setting the next one below is a real change of focus even if the
    // view had already moved there. It therefore reaches onAuthorFocused(), which by then is no
    // longer muted and lists that author's quotations.
    selection->clear();
    m_viewState.FocusEventsMuted = muted;
    if (next >= 0) {
        // Rows below the removed one have moved up by one: after removing row 2, a next row of 3
        // becomes 2, while 1 stays 1.
        if (next > row)
            --next;
        selection->setCurrentIndex(m_authorModel->index(next, 0),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_vstAuthors->scrollTo(m_authorModel->index(next, 0));
    }
    RefreshStatus();
    saveAuthorsNow();
}

// Removes the author's quotations but leaves the author. The question and the backup both come
// before the first change, so stopping at either leaves the database as it was.
void TMain::removeQuotesOfAuthor()
{
    const int index = focusedAuthor();
    if (index < 0)
        return;
    Database& db = m_session.db();
    const QString name = AuthorListModel::rowName(db.authors[index]);
    const int count = AuthorPaneRules::liveQuoteCount(db, db.authors[index].AuthorId);
    if (count == 0) {
        MessageOk(Information,
                  QCoreApplication::translate("TMain", "%1 has no quotations.").arg(name),
                  HelpReference(QString::fromLatin1(kDeletingTopic)));
        return;
    }
    // Asked whatever WarnIfDeleting says, unlike the question in deleteAuthor().
    if (MessageChoice(Warning, AuthorPaneRules::removeQuotesQuestion(name, count),
                      HelpReference(QString::fromLatin1(kDeletingTopic)), QStringLiteral("&Cancel"),
                      QCoreApplication::translate("TMain", "Do&n't Delete"),
                      QCoreApplication::translate("TMain", "&Delete")) != MrYes)
        return;
    if (!BackUpBeforeBulkChange(m_session))
        return;
    AuthorPaneRules::removeQuotesOfAuthor(db, index);
    // The list lets go of the rows of those quotations, wherever it shows them.
    QuoteListModel* list = m_vdt->quoteModel();
    // The removed quotations can still be read through the list and are known by isLive() being
    // false. Their rows are gathered first and removed in one call, since removing inside the loop
    // would shift the rows still to be looked at.
    std::vector<int> gone;
    for (int r = 0; r < list->rowCount(); ++r)
        if (const TQuoteNodeData* q = list->quote(r); q && !q->isLive())
            gone.push_back(r);
    if (!gone.empty()) {
        list->removeRowsAt(gone);
        // Focus moves to the first row only if the removal left none focused.
        if (list->rowCount() > 0 && m_vdt->focusedRow() < 0)
            m_vdt->focusRow(0);
    }
    m_authorModel->refreshRows();
    m_vst->viewport()->update();
    ShowFocusedQuote();
    RefreshStatus();
    // The step is named after the data has changed and before it is saved, the same order as in
    // saveAuthorsNow().
    m_session.noteChange(QCoreApplication::translate("TMain", "Remove the Author's Quotations"));
    const SaveResult saved = m_session.saveChanges();
    if (!saved.ok())
        showSaveError(saved);
    // Announced even when saving failed, because the quotations in memory have changed either way.
    m_session.announceQuotesChanged();
}
