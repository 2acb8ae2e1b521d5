// The quote list and its preview: marking, deleting, selecting, copying,
// stepping and zooming, and their menus.

#include "QuoteListController.h"

#include "PreviewPane.h"
#include "QuoteListModel.h"
#include "QuoteListView.h"
#include "QuoteMarking.h"
#include "session/DatabaseSession.h"
#include "session/Settings.h"
#include "session/ViewState.h"
#include "storage/StoredText.h"
#include "ui/Ask.h"
#include "ui/BackupPrompt.h"
#include "ui/ChangeCommit.h"
#include "ui/Commands.h"
#include "ui/MessageDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QMenu>
#include <QTextBrowser>
#include <QTextCursor>

// The window is the QObject parent, so this object is deleted along with it. The handlers and menu
// slots set up here capture this and read the members each time they run, so the list, the preview
// and the context must stay usable for as long as commands can fire.
QuoteListController::QuoteListController(QuoteListView* list, QTextBrowser* preview,
                                         const PartContext& context, Highlight highlight,
                                         QWidget* window)
    : QObject(window), m_list(list), m_preview(preview), m_context(context),
      m_highlight(std::move(highlight)), m_window(window)
{
    wirePreview();
    wireMarking();
    buildPreviewMenu();
    buildListMenu();
}

void QuoteListController::wirePreview()
{
    // True only if the focused row leads to a record. With no row focused the model is asked for a
    // row out of range and answers null, which turns these commands off.
    auto hasRow = [this] { return focusedQuote() != nullptr; };
    // Stricter than the test of the same name in wireMarking: a row must have the focus as well as
    // something being selected.
    auto hasSelection = [this] {
        return m_list->focusedRow() >= 0 && m_list->selectionModel()->hasSelection();
    };
    m_context.commands.handle(
        Cmd::CopyQuoteText, [this] { copyQuoteText(); }, hasSelection);
    // Both copy commands run the same function, which takes the selected rows of the list. With
    // several rows selected, more is copied than the one quotation the preview shows.
    m_context.commands.handle(
        Cmd::PreviewCopyAll, [this] { copyQuoteText(); }, hasSelection);
    m_context.commands.handle(
        Cmd::PreviewSelectAll, [this] { m_preview->selectAll(); }, hasRow);
    m_context.commands.handle(
        Cmd::PreviewDeselect,
        [this] {
            // textCursor() returns a copy, so clearing its selection changes nothing on screen
            // until the cursor is handed back with setTextCursor.
            QTextCursor c = m_preview->textCursor();
            c.clearSelection();
            m_preview->setTextCursor(c);
        },
        hasRow);
    // Depends on text marked inside the preview, not on the rows selected in the list.
    m_context.commands.handle(
        Cmd::PreviewCopySelected, [this] { m_preview->copy(); },
        [this] { return m_preview->textCursor().hasSelection(); });
    // The new value is stored first because showFocusedQuote reads the zoom from the settings.
    // Quotations shown later therefore keep it too. The handlers below capture this lambda by
    // value, since they run long after this function has returned.
    auto zoom = [this](int value) {
        m_context.settings.CurrentFontScaling = value;
        showFocusedQuote();
    };
    m_context.commands.handle(Cmd::PreviewZoomIn,
                      [this, zoom] { zoom(PreviewPane::ZoomIn(m_context.settings.CurrentFontScaling)); });
    m_context.commands.handle(Cmd::PreviewZoomOut,
                      [this, zoom] { zoom(PreviewPane::ZoomOut(m_context.settings.CurrentFontScaling)); });
    m_context.commands.handle(Cmd::PreviewZoomNormal, [zoom] { zoom(PreviewPane::NormalZoom); });
    // Stepping needs rows but no focused row, because stepQuote picks an end of the list when
    // nothing has the focus.
    m_context.commands.handle(
        Cmd::PreviewPrevious, [this] { stepQuote(-1); },
        [this] { return m_list->quoteModel()->rowCount() > 0; });
    m_context.commands.handle(
        Cmd::PreviewNext, [this] { stepQuote(+1); },
        [this] { return m_list->quoteModel()->rowCount() > 0; });
}

// The pointer leads into the database's own list of quotations. Use it at once and ask again after
// anything that may change that list or the focus.
const QuoteRecord* QuoteListController::focusedQuote() const
{
    return m_list->quoteModel()->quote(m_list->focusedRow());
}

// Call this after whatever changes the focused row, its look or the zoom. With no focused
// quotation Render is still called, with a null record, so the old text does not simply stay for
// want of a call. The highlight callback is asked anew each time and so follows the current search
// text.
void QuoteListController::showFocusedQuote()
{
    PreviewPane::Render(m_preview->document(), focusedQuote(), m_context.settings.CurrentFontScaling,
                        m_highlight(), m_preview->palette().color(QPalette::Text));
    // Starts the new text at its top. Moving the cursor without keeping its anchor also drops a
    // text selection.
    m_preview->moveCursor(QTextCursor::Start);
}

// Only the sign of step counts, and the ends wrap around. With 5 rows, back from row 0 gives 4 and
// forward from row 4 gives 0. With no focused row (-1), back gives 4 and forward gives 0. The
// empty list returns early because there would be no row to wrap to.
void QuoteListController::stepQuote(int step)
{
    const int rows = m_list->quoteModel()->rowCount();
    if (rows == 0)
        return;
    const int current = m_list->focusedRow();
    int target;
    if (step < 0)
        target = current <= 0 ? rows - 1 : current - 1;
    else
        target = (current < 0 || current >= rows - 1) ? 0 : current + 1;
    m_list->focusRow(target, QAbstractItemView::PositionAtCenter);
}

// Builds one text from the selected rows, in the order selectedRows gives them, and skips rows
// that lead to no record. The owner text comes from the row, since it is kept there and not in the
// quotation.
void QuoteListController::copyQuoteText()
{
    QString text;
    for (int row : m_list->selectedRows())
        if (const QuoteRecord* q = m_list->quoteModel()->quote(row))
            text += PreviewPane::CopyLine(*q, m_list->quoteModel()->rowData(row).OwnerText);
    // With nothing to copy, the clipboard keeps what it already holds.
    if (text.isEmpty())
        return;
    QApplication::clipboard()->setText(text);
}

// Turns view rows into indexes into the database's quotations, which is what the QuoteMarking
// calls take. If row 3 shows quotation 17, the result holds 17. Sorting or filtering changes the
// row but not that index. Rows without a record are left out, so the result can be shorter than
// the selection, or empty.
std::vector<int> QuoteListController::selectedQuotes() const
{
    std::vector<int> out;
    const QuoteListModel* model = m_list->quoteModel();
    for (const int row : m_list->selectedRows())
        if (model->quote(row))
            out.push_back(model->quoteIndex(row));
    return out;
}

// The common ending of the marking commands, to be called once the records have been changed. The
// argument what is the untranslated text that QT_TRANSLATE_NOOP marked under "TMain"; it is
// translated here, so the context must be the same in both places. Pass showQuote as true when the
// preview's look depends on the change, as with fonts and colours.
void QuoteListController::afterMarking(bool showQuote, const char* what)
{
    m_context.session.noteChange(QCoreApplication::translate("TMain", what));
    // No dataChanged is emitted on this path, so the repaint is what makes the rows read their
    // records again.
    m_list->viewport()->update();
    if (showQuote)
        showFocusedQuote();
}

// Gives the selected quotations one icon; -1 is what the "None" and "Mark as No Icon" entries
// pass.
void QuoteListController::setIconOfSelected(int icon)
{
    const std::vector<int> quotes = selectedQuotes();
    if (quotes.empty())
        return;
    QuoteMarking::setIcon(m_context.session.db(), quotes, icon);
    // Only a real icon is remembered. After icon 7 and then "None", LastHotIcon is still 7, so the
    // ChangeIcon command gives 7 again.
    if (icon > 0)
        m_context.settings.LastHotIcon = icon;
    afterMarking(false, QT_TRANSLATE_NOOP("TMain", "Change Icon"));
}

// Both questions come before the first change, so a refusal at either leaves rows and records as
// they were. After that the order matters: rows, records, preview, commit, announcement.
void QuoteListController::deleteSelectedQuotes()
{
    const std::size_t selected = selectedQuotes().size();
    if (selected == 0)
        return;
    // The question can be switched off in the settings. An answer other than MrYes ends the
    // deletion.
    if (m_context.settings.WarnIfDeleting &&
        MessageChoice(Warning,
                      QCoreApplication::translate(
                          "TMain", "Are you sure you want to delete the selected items?"),
                      HelpReference(QStringLiteral("Application Dialog Messages\\Deleting.htm")),
                      QCoreApplication::translate("TMain", "&Cancel"),
                      QCoreApplication::translate("TMain", "Do&n't Delete"),
                      QCoreApplication::translate("TMain", "&Delete")) != MrYes)
        return;
    // The number of quotations is passed on to the backup step; a false result abandons the
    // deletion.
    if (!BackUpBeforeChangeOf(m_context.session, selected))
        return;
    // The rows go first (the focus moves as they do), then the records.
    const std::vector<int> removed = m_list->removeSelectedRows();
    // Works from the list that removeSelectedRows returned, because the selection it came from is
    // gone by now. The singular or plural wording below counts the same list.
    QuoteMarking::deleteQuotes(m_context.session.db(), removed);
    showFocusedQuote();
    // A deletion is written at once: the quotes file leaves them out.
    CommitChange(m_context.session,
                 removed.size() == 1
                     ? QCoreApplication::translate("TMain", "Delete Quotation")
                     : QCoreApplication::translate("TMain", "Delete %1 Quotations").arg(removed.size()));
    // Sent last, so that listeners look at the data after the deletion has been committed.
    m_context.session.announceQuotesChanged();
}

// Empties the whole database of quotations, whatever is selected or filtered. The questions are
// put one after another and each must be answered with MrYes; the first other answer ends it with
// nothing changed.
void QuoteListController::removeAllQuotes()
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
    for (const QString& text : warnings)
        if (MessageChoice(Warning, text, help, QCoreApplication::translate("TMain", "&Cancel"),
                          QCoreApplication::translate("TMain", "&Do Not remove"),
                          QCoreApplication::translate("TMain", "&Remove All")) != MrYes)
            return;
    if (!BackUpBeforeBulkChange(m_context.session))
        return;
    // The rows go before the records do, so the list holds no index into quotations that are being
    // removed.
    m_list->quoteModel()->clear();
    // The mute covers emptying the database and noting the change. It is a flag in the shared view
    // state, so it must be cleared again on each way out; do not add a return before the line that
    // resets it.
    m_context.view.FocusEventsMuted = true;
    QuoteMarking::removeAllQuotes(m_context.session.db());
    m_context.session.noteChange(QCoreApplication::translate("TMain", "Remove All Quotations"));
    m_context.view.FocusEventsMuted = false;
    showFocusedQuote();
    m_context.session.announceQuotesChanged();
}

// The selection is read before the dialog opens, and with nothing selected no dialog appears. The
// static font is shared by the whole program run and is not taken from the selected quotations.
void QuoteListController::changeQuoteFont()
{
    const std::vector<int> quotes = selectedQuotes();
    if (quotes.empty())
        return;
    // The dialog starts from the font chosen last in this run.
    static QFont last = [] {
        QFont f(QStringLiteral("MS Sans Serif"), 8);
        return f;
    }();
    const std::optional<QFont> chosen = Ask::font(last, m_window);
    if (!chosen)
        return;
    // Reached only after a font was chosen, so cancelling leaves the starting font for next time
    // unchanged.
    last = *chosen;
    QuoteMarking::FontChoice font;
    // The family name is converted to the encoding of stored texts before it goes into the
    // records.
    font.name = StoredText::encode(chosen->family());
    // pointSize() is -1 for a font whose size was set in pixels; such a font is stored with size
    // 8.
    font.size = chosen->pointSize() > 0 ? chosen->pointSize() : 8;
    font.bold = chosen->bold();
    font.underline = chosen->underline();
    font.strikeOut = chosen->strikeOut();
    font.italic = chosen->italic();
    QuoteMarking::setFont(m_context.session.db(), quotes, font);
    afterMarking(true, QT_TRANSLATE_NOOP("TMain", "Change Font"));
}

// The dialog starts from the window's text colour, not from the colour the quotations have now. A
// cancelled dialog and an invalid colour both end without a change.
void QuoteListController::changeQuoteColor()
{
    const std::vector<int> quotes = selectedQuotes();
    if (quotes.empty())
        return;
    const std::optional<QColor> chosen = Ask::color(m_window->palette().color(QPalette::Text), m_window);
    if (!chosen || !chosen->isValid())
        return;
    const QColor c = chosen->toRgb();
    // Red goes into the lowest byte, then green, then blue, the reverse of the usual RRGGBB order.
    // Red 255, green 128 and blue 0 give 255 + 128 * 256 = 33023, or 0x0080FF.
    QuoteMarking::setTextColor(m_context.session.db(), quotes,
                               TColor(c.red() | (c.green() << 8) | (c.blue() << 16)));
    afterMarking(true, QT_TRANSLATE_NOOP("TMain", "Change Colour"));
}

void QuoteListController::wireMarking()
{
    // Asked at every idle refresh: cheap, no list of rows.
    const auto hasSelection = [this] {
        // A view has no selection model until a model is set on it, so the pointer is tested
        // before use.
        return m_list->selectionModel() && m_list->selectionModel()->hasSelection();
    };
    m_context.commands.handle(
        Cmd::SelectAll,
        [this] {
            if (m_preview->hasFocus())
                m_preview->selectAll(); // the key of the focused preview
            else
                m_list->selectAll();
        },
        [this] { return m_list->quoteModel()->rowCount() > 0; });
    m_context.commands.handle(
        Cmd::DeselectAll, [this] { m_list->clearSelection(); }, hasSelection);
    m_context.commands.handle(
        Cmd::QuoteRemoveColor,
        [this] {
            QuoteMarking::removeCustomColor(m_context.session.db(), selectedQuotes());
            afterMarking(true, QT_TRANSLATE_NOOP("TMain", "Remove Colour"));
        },
        hasSelection);
    m_context.commands.handle(
        Cmd::QuoteRemoveStyle,
        [this] {
            QuoteMarking::removeFontStyle(m_context.session.db(), selectedQuotes());
            afterMarking(true, QT_TRANSLATE_NOOP("TMain", "Remove Font Style"));
        },
        hasSelection);
    m_context.commands.handle(
        Cmd::QuoteDelete, [this] { deleteSelectedQuotes(); }, hasSelection);
    // The key goes through the command's action and not straight to deleteSelectedQuotes. A
    // disabled action ignores trigger(), so the key follows the same enabling rule as the menu
    // entry.
    connect(m_list, &QuoteListView::deleteKeyReleased, this,
            [this] { m_context.commands.action(Cmd::QuoteDelete)->trigger(); });
    // Registered without an enabling test, because it does not depend on the selection.
    m_context.commands.handle(Cmd::RemoveAllQuotes, [this] { removeAllQuotes(); });
    m_context.commands.handle(
        Cmd::QuoteFont, [this] { changeQuoteFont(); }, hasSelection);
    m_context.commands.handle(
        Cmd::QuoteColor, [this] { changeQuoteColor(); }, hasSelection);
    m_context.commands.handle(
        Cmd::MarkNormal, [this] { setIconOfSelected(-1); }, hasSelection);
    // The hidden toolbar button gives the selected rows the icon chosen last.
    m_context.commands.handle(
        Cmd::ChangeIcon, [this] { setIconOfSelected(m_context.settings.LastHotIcon); }, hasSelection);
    // "Rated As" is a submenu only; its entries carry the ratings.
    m_context.commands.handle(
        Cmd::RateQuotes, [] {}, hasSelection);

    // The "Icon" header's menu.
    auto* headerMenu = new QMenu(m_list);
    headerMenu->setObjectName(QStringLiteral("menuIconHeader"));
    // The entry's data is the icon number that setIconOfSelected receives: -1 for none, 1 to 20
    // for the hot icons.
    headerMenu->addAction(QCoreApplication::translate("TMain", "None"))->setData(-1);
    headerMenu->addSeparator();
    for (int i = 1; i <= 20; ++i)
        headerMenu->addAction(QCoreApplication::translate("TMain", "Hot icon %1").arg(i))
            ->setData(i);
    headerMenu->addSeparator();
    headerMenu->addAction(QCoreApplication::translate("TMain", "Cancel"));
    connect(headerMenu, &QMenu::triggered, this, [this](QAction* a) {
        // "Cancel" carries no data, and this test is what tells it from "None", whose -1 is a
        // valid value. Without it toInt() would turn the missing data into 0 and the icons would
        // be changed.
        if (a->data().isValid())
            setIconOfSelected(a->data().toInt());
    });
    // popup() wants screen coordinates and returns at once; the choice arrives later through the
    // triggered signal above.
    connect(m_list, &QuoteListView::iconHeaderClicked, this,
            [this, headerMenu](QPoint pos) { headerMenu->popup(m_list->mapToGlobal(pos)); });
}

// The preview's own menu; entries whose commands come later stay disabled.
void QuoteListController::buildPreviewMenu()
{
    auto* menu = new CommandMenu(m_context.commands, m_preview, QStringLiteral("menuPreview"));
    menu->add(Cmd::QuoteAdd, QCoreApplication::translate("TMain", "Add a New Quote"),
              QStringLiteral("Ctrl+N"));
    menu->add(Cmd::QuoteEdit, QCoreApplication::translate("TMain", "Edit Selected Quote Details"),
              QStringLiteral("Ctrl+E"));
    // Ctrl+A is the window's "Select All", which selects the preview's text
    // while the preview has the focus: one key, never two claiming it.
    menu->add(Cmd::PreviewSelectAll, QCoreApplication::translate("TMain", "Select All"));
    menu->add(Cmd::PreviewCopySelected, QCoreApplication::translate("TMain", "Copy Selected Text"),
              QStringLiteral("Ctrl+C"));
    menu->add(Cmd::PreviewCopyAll,
              QCoreApplication::translate("TMain", "Copy Full Quote Text to Clipboard"),
              QStringLiteral("Shift+Ctrl+C"));
    menu->add(Cmd::QuoteFont,
              QCoreApplication::translate("TMain", "Change Font Size and Style of Quote"));
    menu->add(Cmd::QuoteColor, QCoreApplication::translate("TMain", "Change Text Color..."));
    menu->add(Cmd::QuoteRemoveColor, QCoreApplication::translate("TMain", "Remove Custom Color"));
    menu->addSeparator();
    menu->addCancel();
}

// The quote list's menu; entries whose commands come later stay disabled.
void QuoteListController::buildListMenu()
{
    auto* menu = new CommandMenu(m_context.commands, m_list, QStringLiteral("menuQuoteList"));
    menu->add(Cmd::QuoteAdd, QCoreApplication::translate("TMain", "Add a New Quote"),
              QStringLiteral("Ctrl+N"));
    menu->add(Cmd::QuoteEdit, QCoreApplication::translate("TMain", "Edit Selected Quote Details"),
              QStringLiteral("Ctrl+E"));
    menu->add(Cmd::QuoteDelete, QCoreApplication::translate("TMain", "Delete Selected Quote(s)"));
    menu->addSeparator();
    // The folder clipboard's entries are kept hidden; their keys work through the Edit menu.
    for (const auto& [cmd, caption] :
         {std::pair{Cmd::Cut, "Cut"}, {Cmd::Copy, "Copy"}, {Cmd::Paste, "Paste"}})
        menu->add(cmd, QString::fromLatin1(caption))->setVisible(false);
    // The submenu is a child of the list's menu and is deleted with it.
    QMenu* icons =
        new QMenu(QCoreApplication::translate("TMain", "Change Icon of Selected"), menu->menu());
    icons->setObjectName(QStringLiteral("menuQuoteIcons"));
    icons->addAction(QCoreApplication::translate("TMain", "None"))->setData(-1);
    icons->addSeparator();
    for (int i = 1; i <= 20; ++i)
        icons->addAction(QCoreApplication::translate("TMain", "Hot icon %1").arg(i))->setData(i);
    menu->addSubmenu(icons, Cmd::ChangeIcon);
    // No test for missing data is needed here, unlike in the header's menu: each entry that can be
    // chosen carries a number, as there is no "Cancel" in this submenu.
    connect(icons, &QMenu::triggered, this,
            [this](QAction* a) { setIconOfSelected(a->data().toInt()); });
    menu->add(Cmd::MarkNormal, QCoreApplication::translate("TMain", "Mark as No Icon"));
    QMenu* ratings = new QMenu(QCoreApplication::translate("TMain", "Rated As"), menu->menu());
    ratings->setObjectName(QStringLiteral("menuQuoteRatings"));
    // "Unrated" sends -1 and "0%" sends 0, so they are different values, although the list's
    // rating column shows a blank for any rating not above 0.
    ratings->addAction(QCoreApplication::translate("TMain", "Unrated"))->setData(-1);
    ratings->addSeparator();
    for (int r = 0; r <= 100; r += 10)
        ratings->addAction(QStringLiteral("%1%").arg(r))->setData(r);
    menu->addSubmenu(ratings, Cmd::RateQuotes);
    // The ratings bypass the RateQuotes command, whose own handler does nothing. The preview is
    // not drawn again, hence the false.
    connect(ratings, &QMenu::triggered, this, [this](QAction* a) {
        QuoteMarking::setRating(m_context.session.db(), selectedQuotes(), a->data().toInt());
        afterMarking(false, QT_TRANSLATE_NOOP("TMain", "Change Rating"));
    });
    menu->addSeparator();
    menu->add(Cmd::QuoteFont,
              QCoreApplication::translate("TMain", "Change Font Size and Style of Quote"));
    menu->add(Cmd::QuoteColor, QCoreApplication::translate("TMain", "Change Text Color..."));
    menu->add(Cmd::QuoteRemoveColor, QCoreApplication::translate("TMain", "Remove Custom Color"));
    menu->add(Cmd::QuoteRemoveStyle, QCoreApplication::translate("TMain", "Remove Font Style"));
    menu->addSeparator();
    menu->add(Cmd::SelectAll, QCoreApplication::translate("TMain", "Select All"));
    menu->add(Cmd::DeselectAll, QCoreApplication::translate("TMain", "Deselect All"));
    menu->addSeparator();
    menu->add(Cmd::CopyQuoteText,
              QCoreApplication::translate("TMain", "Copy Quote Text to Clipboard"));
    menu->addSeparator();
    menu->addCancel();
}

