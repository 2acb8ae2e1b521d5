// The marking commands of the quote list: icons, ratings, styles, selection.

#include "MainWindow.h"
#include "ui/ChangeCommit.h"
#include "session/Settings.h"
#include "quotelist/QuoteListModel.h"
#include "quotelist/QuoteListView.h"
#include "quotelist/QuoteMarking.h"
#include "storage/StoredText.h"
#include "ui/Ask.h"
#include "ui/BackupPrompt.h"
#include "ui/MessageDialog.h"

#include <QCoreApplication>
#include <QTextBrowser>
#include <QTreeView>

#include <QItemSelectionModel>
#include <QMenu>

// Changes the icon, font or colour of the selected quotations, deletes them, or empties the whole
// database. Selected rows are first turned into record indexes, which QuoteMarking uses to change
// the records; afterMarking then notes the change as a named step and refreshes the window.
// Deleting has its own path, with a question, a backup and a save, and there the rows must leave
// the list before their records go.
std::vector<int> MainWindow::selectedQuotes() const
{
    std::vector<int> out;
    const QuoteListModel* model = m_quoteList->quoteModel();
    // Rows for which the model has no quotation are passed over, so the result can be empty
    // although rows are selected.
    for (const int row : m_quoteList->selectedRows())
        if (model->quote(row))
            out.push_back(model->quoteIndex(row));
    return out;
}

void MainWindow::afterMarking(bool showQuote, const char* what)
{
    // The callers pass untranslated text marked with QT_TRANSLATE_NOOP. Its context there must
    // stay "TMain", as here, or the translation is not found.
    m_session.noteChange(QCoreApplication::translate("TMain", what));
    m_quoteList->viewport()->update();
    refreshStatus();
    if (showQuote)
        showFocusedQuote();
}

void MainWindow::setIconOfSelected(int icon)
{
    const std::vector<int> quotes = selectedQuotes();
    if (quotes.empty())
        return;
    QuoteMarking::setIcon(m_session.db(), quotes, icon);
    // Only a real icon is remembered. After icon 7, marking as normal passes -1 and leaves 7 as
    // the one the toolbar button gives next.
    if (icon > 0)
        m_settings->LastHotIcon = icon;
    afterMarking(false, QT_TRANSLATE_NOOP("TMain", "Change Icon"));
}

void MainWindow::deleteSelectedQuotes()
{
    const std::size_t selected = selectedQuotes().size();
    if (selected == 0)
        return;
    if (m_settings->WarnIfDeleting &&
        MessageChoice(Warning,
                      QCoreApplication::translate(
                          "TMain", "Are you sure you want to delete the selected items?"),
                      HelpReference(QStringLiteral("Application Dialog Messages\\Deleting.htm")),
                      QCoreApplication::translate("TMain", "&Cancel"),
                      QCoreApplication::translate("TMain", "Do&n't Delete"),
                      QCoreApplication::translate("TMain", "&Delete")) != MrYes)
        return;
    // Asked before anything is touched, so a refusal here leaves both the list and the records as
    // they were.
    if (!BackUpBeforeChangeOf(m_session, selected))
        return;
    // The rows go first (the focus moves as they do), then the records.
    const std::vector<int> removed = m_quoteList->removeSelectedRows();
    // Uses the indexes handed back by the list, because the selection no longer holds the rows
    // just removed.
    QuoteMarking::deleteQuotes(m_session.db(), removed);
    m_session.noteChange(removed.size() == 1
                             ? QCoreApplication::translate("TMain", "Delete Quotation")
                             : QCoreApplication::translate("TMain", "Delete %1 Quotations")
                                   .arg(removed.size()));
    refreshStatus();
    showFocusedQuote();
    // A deletion is written at once: the quotes file leaves them out.
    const SaveResult saved = m_session.saveChanges();
    // A failed save is reported but does not bring the quotations back: they are gone from memory,
    // and the change is announced all the same.
    if (!saved.ok())
        TellSaveFailure(saved);
    m_session.announceQuotesChanged();
}

void MainWindow::removeAllQuotes()
{
    const QString help =
        HelpReference(QStringLiteral("Application Dialog Messages\\Deleting All Items.htm"));
    const QStringList warnings = {
        QStringLiteral(
            "Are you sure you want to remove all quotations?\r\n\r\nThis will clear ALL the "
            "quotations from this database."),
        QCoreApplication::translate(
            "TMain", "Are you REALLY sure you want to completely remove all quotations?"),
        QStringLiteral(
            "FINAL WARNING: Do you realise, this will empty all quotations from your current "
            "database not to be mixed with deleting individual or selected quotations?")};
    // Every warning must be answered with MrYes in turn; the first other answer ends the command
    // before the backup and before any change.
    for (const QString& text : warnings)
        if (MessageChoice(Warning, text, help, QCoreApplication::translate("TMain", "&Cancel"),
                          QCoreApplication::translate("TMain", "&Do Not remove"),
                          QCoreApplication::translate("TMain", "&Remove All")) != MrYes)
            return;
    if (!BackUpBeforeBulkChange(m_session))
        return;
    // The list is emptied first, so that it holds no rows for records that are about to go.
    m_quoteList->quoteModel()->clear();
    // Focus events stay muted while the records go. The flag is reset by hand below, so a return
    // added in between would leave them muted.
    m_viewState.FocusEventsMuted = true;
    QuoteMarking::removeAllQuotes(m_session.db());
    m_session.noteChange(QCoreApplication::translate("TMain", "Remove All Quotations"));
    m_folderTree->viewport()->update();
    m_viewState.FocusEventsMuted = false;
    refreshStatus();
    showFocusedQuote();
    m_session.announceQuotesChanged();
}

void MainWindow::changeQuoteFont()
{
    const std::vector<int> quotes = selectedQuotes();
    if (quotes.empty())
        return;
    // The dialog starts from the font chosen last in this run.
    static QFont last = [] {
        // Runs once, at the first call; later calls find the font last accepted.
        QFont f(QStringLiteral("MS Sans Serif"), 8);
        return f;
    }();
    const std::optional<QFont> chosen = Ask::font(last, this);
    if (!chosen)
        return;
    last = *chosen;
    QuoteMarking::FontChoice font;
    font.name = StoredText::encode(chosen->family());
    // pointSize() is -1 for a font whose size was set in pixels, and such a font is stored with
    // size 8.
    font.size = chosen->pointSize() > 0 ? chosen->pointSize() : 8;
    font.bold = chosen->bold();
    font.underline = chosen->underline();
    font.strikeOut = chosen->strikeOut();
    font.italic = chosen->italic();
    QuoteMarking::setFont(m_session.db(), quotes, font);
    afterMarking(true, QT_TRANSLATE_NOOP("TMain", "Change Font"));
}

void MainWindow::changeQuoteColor()
{
    const std::vector<int> quotes = selectedQuotes();
    if (quotes.empty())
        return;
    const std::optional<QColor> chosen = Ask::color(palette().color(QPalette::Text), this);
    if (!chosen || !chosen->isValid())
        return;
    // The components are read as RGB whatever colour model the dialog's answer uses.
    const QColor c = chosen->toRgb();
    // TColor keeps red in the lowest byte, then green, then blue. Red 255, green 128 and blue 0
    // give 255 + 128 * 256 = 33023.
    QuoteMarking::setTextColor(m_session.db(), quotes,
                               TColor(c.red() | (c.green() << 8) | (c.blue() << 16)));
    afterMarking(true, QT_TRANSLATE_NOOP("TMain", "Change Colour"));
}

void MainWindow::wireMarking()
{
    // Asked at every idle refresh: cheap, no list of rows.
    const auto hasSelection = [this] {
        // A view has no selection model until it has a model, hence the first test.
        return m_quoteList->selectionModel() && m_quoteList->selectionModel()->hasSelection();
    };
    m_commands.handle(
        Cmd::SelectAll,
        [this] {
            if (m_preview->hasFocus())
                m_preview->selectAll(); // the key of the focused preview
            else
                m_quoteList->selectAll();
        },
        [this] { return m_quoteList->quoteModel()->rowCount() > 0; });
    m_commands.handle(
        Cmd::DeselectAll, [this] { m_quoteList->clearSelection(); }, hasSelection);
    m_commands.handle(
        Cmd::QuoteRemoveColor,
        [this] {
            QuoteMarking::removeCustomColor(m_session.db(), selectedQuotes());
            afterMarking(true, QT_TRANSLATE_NOOP("TMain", "Remove Colour"));
        },
        hasSelection);
    m_commands.handle(
        Cmd::QuoteRemoveStyle,
        [this] {
            QuoteMarking::removeFontStyle(m_session.db(), selectedQuotes());
            afterMarking(true, QT_TRANSLATE_NOOP("TMain", "Remove Font Style"));
        },
        hasSelection);
    m_commands.handle(
        Cmd::QuoteDelete, [this] { deleteSelectedQuotes(); }, hasSelection);
    // The key goes through the action rather than straight to the method: a disabled action
    // ignores trigger(), so the key does nothing without a selection.
    connect(m_quoteList, &QuoteListView::deleteKeyReleased, this,
            [this] { m_commands.action(Cmd::QuoteDelete)->trigger(); });
    m_commands.handle(Cmd::RemoveAllQuotes, [this] { removeAllQuotes(); });
    m_commands.handle(
        Cmd::QuoteFont, [this] { changeQuoteFont(); }, hasSelection);
    m_commands.handle(
        Cmd::QuoteColor, [this] { changeQuoteColor(); }, hasSelection);
    m_commands.handle(
        Cmd::MarkNormal, [this] { setIconOfSelected(-1); }, hasSelection);
    // The hidden toolbar button gives the selected rows the icon chosen last.
    m_commands.handle(
        Cmd::ChangeIcon, [this] { setIconOfSelected(m_settings->LastHotIcon); }, hasSelection);
    // "Rated As" is a submenu only; its entries carry the ratings.
    m_commands.handle(
        Cmd::RateQuotes, [] {}, hasSelection);

    // The "Icon" header's menu.
    auto* headerMenu = new QMenu(m_quoteList);
    headerMenu->setObjectName(QStringLiteral("menuIconHeader"));
    headerMenu->addAction(QCoreApplication::translate("TMain", "None"))->setData(-1);
    headerMenu->addSeparator();
    // Each entry carries its icon number as data, 1 to 20, and "None" carries -1.
    for (int i = 1; i <= 20; ++i)
        headerMenu->addAction(QCoreApplication::translate("TMain", "Hot icon %1").arg(i))
            ->setData(i);
    headerMenu->addSeparator();
    // Given no data on purpose: the handler below tells it from the icons by the invalid variant,
    // and choosing it merely closes the menu.
    headerMenu->addAction(QCoreApplication::translate("TMain", "Cancel"));
    connect(headerMenu, &QMenu::triggered, this, [this](QAction* a) {
        if (a->data().isValid())
            setIconOfSelected(a->data().toInt());
    });
    // The position arrives in the list's coordinates, while popup() wants screen coordinates.
    connect(m_quoteList, &QuoteListView::iconHeaderClicked, this,
            [this, headerMenu](QPoint pos) { headerMenu->popup(m_quoteList->mapToGlobal(pos)); });
}
