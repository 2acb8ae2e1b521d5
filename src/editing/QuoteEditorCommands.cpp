// The quote editor's commands: saving and cancelling, the folder list, the
// author chooser, the text commands, the key filters and text dropped on the
// single-line fields.

#include "QuoteEditor.h"

#include "session/DateField.h"
#include "editing/QuoteTextEdit.h"
#include "ui/Ask.h"
#include "ui/HelpWindow.h"
#include "ui/HistoryComboBox.h"
#include "ui/MessageDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTextCursor>
#include <QToolButton>

namespace
{
// Carries out what the user does in the quote editor and decides how the dialog ends. Saving runs
// its checks first, changes the history lists only once all of them pass, and closes with MrYes;
// the cancelling paths ask first when Modified is set and close with MrNo or MrCancel. Folder,
// author, font and text commands change the editor's state, bring the controls in line with it and
// report through note(). eventFilter sends keys and drops on the line edits to the author chooser,
// the number filter or textFieldDrop.
const char kCancelText[] =
    QT_TRANSLATE_NOOP("TQuoteForm", "Are you sure you want to cancel any changes to this quote?");
const char kAbortText[] =
    QT_TRANSLATE_NOOP("TQuoteForm", "Are you sure you want to abort any changes to this quote?");
const QString kCancelHelp = QStringLiteral("Application Dialog Messages\\Cancel changes.htm");
const char kNoFolderText[] = QT_TRANSLATE_NOOP(
    "TQuoteForm", "You must choose at least one category to place this quote into.");
const QString kNoFolderHelp = QStringLiteral("Application Dialog Messages\\Duplicate records.htm");
const char kBlankText[] =
    QT_TRANSLATE_NOOP("TQuoteForm", "Are you sure you want to enter a blank quote?");
const QString kBlankHelp = QStringLiteral("Application Dialog Messages\\Blank quote.htm");

// A stored colour as the editor paints it: a system colour (high bit set)
// is the palette's text colour, 0 is black.
QColor paintColour(TColor c, const QPalette& palette)
{
    // Any bit in the top byte selects the palette colour, so 0x80000008 never reaches the RGB
    // split below.
    if (quint32(c) & 0xFF000000u)
        return palette.color(QPalette::Text);
    // Red sits in the lowest byte: 0x0080FF gives red 255, green 128 and blue 0.
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// Reverses the RGB split of paintColour: red 255, green 128, blue 0 is stored as 0x0080FF. The top
// byte stays zero, so the result is never read back as a system colour; alpha is lost.
TColor storedColour(const QColor& c)
{
    return TColor(c.red() | (c.green() << 8) | (c.blue() << 16));
}

// Data with only HTML counts too, because textFieldDrop hands both forms to droppedText. A null
// pointer counts as no text.
bool carriesText(const QMimeData* mime)
{
    return mime && (mime->hasText() || mime->hasHtml());
}
} // namespace

// ---- save, cancel, close ---------------------------------------------------

void QuoteEditor::bSaveQClick()
{
    if (m_rows.count() == 0) {
        MessageOk(Error, QCoreApplication::translate("TQuoteForm", kNoFolderText),
                  HelpReference(kNoFolderHelp));
        return;
    }
    const QString surname = QuoteFormRules::surnameToSave(edQName->text());
    // The field is written only when the rule changed the name, since setText moves the cursor and
    // clears the undo history.
    if (surname != edQName->text())
        edQName->setText(surname); // kept even when a later step stops the save
    // The question appears only for blank text. Both Cancel and No return to the editor; just
    // MrYes goes on to the date check.
    if (QuoteFormRules::isBlankText(GetQuoteText()) &&
        MessageChoice(Warning, QCoreApplication::translate("TQuoteForm", kBlankText),
                      HelpReference(kBlankHelp),
                      QCoreApplication::translate("TQuoteForm", "&Cancel"),
                      QCoreApplication::translate("TQuoteForm", "&No"),
                      QCoreApplication::translate("TQuoteForm", "&Yes")) != MrYes)
        return;
    // This is the last check that can stop the save. It stands before the history code so that an
    // unreadable date leaves the lists as they were.
    if (!checkDates())
        return;

    RzMultiEdit4->AddToHistory(RzMultiEdit4->currentText());
    for (QComboBox* box : {RzComboBox1, RzComboBox2, RzComboBox3}) {
        const QString text = box->currentText();
        const QStringList before = entriesOf(box);
        // The new list either equals the old one or ends with the new entry, so comparing the two
        // tells whether last() has to be added to the box.
        const QStringList after = QuoteFormRules::appendedIfNew(before, text);
        if (after != before) {
            box->addItem(after.last());
            // Adding the first item to an empty combo box makes it current and puts it in the edit
            // field. Setting the text again keeps what the user typed.
            box->setEditText(text);
        }
    }
    done(MrYes);
}

bool QuoteEditor::checkDates()
{
    const std::array<std::pair<const char*, QLineEdit*>, 3> dates{{
        {QT_TRANSLATE_NOOP("TQuoteForm", "Date Of Birth"), RzMultiEdit2},
        {QT_TRANSLATE_NOOP("TQuoteForm", "Date Of Death"), RzMultiEdit3},
        {QT_TRANSLATE_NOOP("TQuoteForm", "Date Of Copyright"), RzMultiEdit9},
    }};
    for (const auto& [label, edit] : dates) {
        if (DateField::isReadable(edit->text()))
            continue;
        // The editor stays open with the text as typed.
        MessageOk(Error,
                  DateField::unreadableMessage(QCoreApplication::translate("TQuoteForm", label),
                                               edit->text()),
                  QString());
        // The focus is set after the message has closed, so the user lands in the field that has
        // to be corrected.
        edit->setFocus();
        return false;
    }
    return true;
}

// Keep Editing takes the place of No and Discard Changes that of Yes, as in the blank quote
// question. Every answer but MrYes therefore means that the editor stays open.
bool QuoteEditor::confirmCancel(const QString& text)
{
    // The buttons say what they do; closing the message keeps editing too.
    return MessageChoice(Confirmation, text, HelpReference(kCancelHelp), QString(),
                         QCoreApplication::translate("TQuoteForm", "&Keep Editing"),
                         QCoreApplication::translate("TQuoteForm", "&Discard Changes")) == MrYes;
}

void QuoteEditor::bCancelQClick()
{
    if (!Modified || confirmCancel(QCoreApplication::translate("TQuoteForm", kCancelText)))
        done(MrNo);
}

void QuoteEditor::escapePressed()
{
    if (!Modified || confirmCancel(QCoreApplication::translate("TQuoteForm", kAbortText)))
        done(MrNo);
}

// QDialog calls this when its window is closed and ignores the close if the dialog is still
// visible afterwards. Returning without done() is thus enough to keep the editor open.
void QuoteEditor::reject()
{
    // The title bar: typed work is never thrown away without asking.
    if (!Modified || confirmCancel(QCoreApplication::translate("TQuoteForm", kCancelText)))
        done(MrCancel);
}

void QuoteEditor::keyPressEvent(QKeyEvent* event)
{
    // Escape is taken here because QDialog's own handler would call reject(), which ends with
    // MrCancel instead of MrNo and asks with the other wording.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        escapePressed();
        return;
    }
    QDialog::keyPressEvent(event);
}

// ---- folders ---------------------------------------------------------------

void QuoteEditor::addFolder()
{
    if (!m_services.chooseFolder)
        return;
    // The -1 stands where editFolder passes the id of the folder being replaced; here there is
    // none.
    const std::optional<ChosenFolder> chosen = m_services.chooseFolder(FolderSlots, -1);
    if (!chosen)
        return;
    FolderRows::add(FolderSlots, chosen->id);
    note(FormEvent::FolderCommand);
    RefreshFolderList();
}

void QuoteEditor::editFolder()
{
    // A list row is not a slot number, so m_rows translates it. The negative result must be caught
    // here, because the cast to size_t below would turn -1 into a huge index.
    const int slot = m_rows.slotOf(selectedRow());
    if (slot < 0 || !m_services.chooseFolder)
        return;
    const std::optional<ChosenFolder> chosen =
        m_services.chooseFolder(FolderSlots, FolderSlots[std::size_t(slot)]);
    if (!chosen)
        return;
    // The list is rebuilt only when replace reports a change, but the command is noted for every
    // accepted choice.
    if (FolderRows::replace(FolderSlots, slot, chosen->id))
        RefreshFolderList();
    note(FormEvent::FolderCommand);
}

void QuoteEditor::removeFolder()
{
    const int row = selectedRow();
    // The slot is used below without a check of its own, so canRemove has to refuse a row that has
    // no slot.
    if (!m_rows.canRemove(row))
        return;
    FolderRows::remove(FolderSlots, m_rows.slotOf(row));
    note(FormEvent::FolderCommand);
    RefreshFolderList();
}

// ---- the author ------------------------------------------------------------

void QuoteEditor::chooseAuthor()
{
    // Alt+Down calls this method without going through Button1, so the button's enabled state is
    // tested here to block both ways alike.
    if (!m_services.chooseAuthor || !Button1->isEnabled())
        return;
    const std::optional<int> index = m_services.chooseAuthor(edQName->text());
    // The chooser answers with a position in m_db.authors, not an author id. A position outside
    // the list is dropped and the fields stay as they are.
    if (!index || *index < 0 || *index >= m_db.authors.size())
        return;
    const AuthorRecord& a = m_db.authors[*index];
    setAuthorFields({a.Surname.text(), a.FirstName.text(), a.Email.text(), a.HomePage.text(),
                     a.BirthDate, a.DeathDate});
    ChosenAuthorId = a.AuthorId;
    // With the id stored, the fields are locked so that they keep showing that author. A read-only
    // field also refuses dropped text, see acceptsTextDrop.
    setAuthorFieldsReadOnly(true);
    note(FormEvent::AuthorChosen);
}

// ---- icon, font and colour -------------------------------------------------

void QuoteEditor::setIcon(std::int32_t icon)
{
    // The number is kept as given and only the display falls back: 25 stays in m_icon while the
    // button shows None with hot-00.svg. Icon 7 shows hot-07.svg, padded to two digits.
    m_icon = icon;
    const int image = (icon >= 1 && icon <= 20) ? icon : 0;
    TBSubmenuItem1->setIcon(
        QIcon(QStringLiteral(":/share/icons/hot/hot-%1.svg").arg(image, 2, 10, QLatin1Char('0'))));
    TBSubmenuItem1->setText(image == 0
                                ? QCoreApplication::translate("TQuoteForm", "None")
                                : QCoreApplication::translate("TQuoteForm", "Icon %1").arg(image));
    TBSubmenuItem1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

void QuoteEditor::applyFont()
{
    QFont f(m_font.name);
    // A size of zero or less leaves QFont's default size in place.
    if (m_font.size > 0)
        f.setPointSize(m_font.size);
    f.setBold(m_font.bold);
    f.setItalic(m_font.italic);
    f.setUnderline(m_font.underline);
    f.setStrikeOut(m_font.strikeOut);
    // The flag marks the font and palette changes below as the program's own. It must be lowered
    // again on every path, so don't return in between.
    m_programChange = true;
    rve->setFont(f);
    QPalette p = rve->palette();
    // The system colour is looked up in the dialog's palette, since the text colour in rve's
    // palette may be one set here earlier.
    p.setColor(QPalette::Text, paintColour(m_font.color, palette()));
    rve->setPalette(p);
    m_programChange = false;
}

void QuoteEditor::chooseFont()
{
    // The font dialog has no colour of its own: the colour stays as it is.
    const std::optional<QFont> chosen = Ask::font(
        rve->font(), this, QCoreApplication::translate("TQuoteForm", "Font name, style and size"));
    if (!chosen)
        return;
    m_font.name = chosen->family();
    // pointSize() is -1 for a font sized in pixels; the old size then stays.
    if (chosen->pointSize() > 0)
        m_font.size = chosen->pointSize();
    m_font.bold = chosen->bold();
    m_font.italic = chosen->italic();
    m_font.underline = chosen->underline();
    m_font.strikeOut = chosen->strikeOut();
    applyFont();
    note(FormEvent::FontChosen);
}

void QuoteEditor::chooseColour()
{
    const std::optional<QColor> chosen =
        Ask::color(paintColour(m_font.color, palette()), this,
                   QCoreApplication::translate("TQuoteForm", "Font text color"));
    if (!chosen)
        return;
    // An accepted colour is stored as fixed RGB, so a system colour stops following the palette
    // from here on.
    m_font.color = storedColour(*chosen);
    applyFont();
    note(FormEvent::ColourChosen);
}

// ---- text commands ---------------------------------------------------------

void QuoteEditor::changeCase(QString (*convert)(const QString&))
{
    QTextCursor c = rve->textCursor();
    if (!c.hasSelection())
        return;
    // The start is read before insertText, which replaces the selection and leaves the cursor
    // behind the new text. A selection from 5 to 9 that keeps its four characters is selected
    // again from 5 to 9, ready for another command.
    const int start = c.selectionStart();
    const QString changed = convert(c.selectedText());
    c.insertText(changed);
    c.setPosition(start);
    c.setPosition(start + int(changed.size()), QTextCursor::KeepAnchor);
    // textCursor() returned a copy, so the restored selection shows only once it is handed back.
    rve->setTextCursor(c);
    note(FormEvent::CaseCommand);
}

void QuoteEditor::clearText()
{
    if (GetQuoteText().isEmpty())
        return;
    SetQuoteText(QString());
    note(FormEvent::TextChanged);
}

void QuoteEditor::routeEdit(EditOp op)
{
    // The toolbar takes no focus: it acts on the control that has it.
    QWidget* w = QApplication::focusWidget();
    if (w == rve || w == rve->viewport()) {
        op == EditOp::Cut ? rve->cut() : op == EditOp::Copy ? rve->copy() : rve->paste();
        return;
    }
    QLineEdit* line = qobject_cast<QLineEdit*>(w);
    // An editable combo box holds the focus on behalf of its line edit, so the box is what
    // focusWidget() returns. A box that is not editable gives a null line edit, and nothing
    // happens.
    if (auto* box = qobject_cast<QComboBox*>(w))
        line = box->lineEdit();
    if (line)
        op == EditOp::Cut ? line->cut() : op == EditOp::Copy ? line->copy() : line->paste();
}

// ---- keys and drops on the fields -------------------------------------------

bool QuoteEditor::acceptsTextDrop(QObject* field) const
{
    for (QLineEdit* f : {edQName, RzMultiEdit1, RzMultiEdit5, RzMultiEdit6, edQDate, seRate,
                         RzMultiEdit7, RzMultiEdit8})
        if (field == f)
            return !f->isReadOnly();
    return false;
}

bool QuoteEditor::textFieldDrop(QLineEdit* field, QEvent* event)
{
    // Qt derives the drag enter and drag move events from QDropEvent, so one cast serves the three
    // event types sent here.
    auto* drop = static_cast<QDropEvent*>(event);
    if (!acceptsTextDrop(field) || !carriesText(drop->mimeData())) {
        drop->ignore();
        // Returning true even for a refused drop keeps the line edit from inserting the text
        // itself.
        return true;
    }
    // Forcing a copy keeps a source that offered a move from deleting its own text.
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (event->type() != QEvent::Drop)
        return true;
    // The key filter of year and rating does not apply to a drop.
    const QString text =
        QuoteFormRules::droppedText(drop->mimeData()->text(), drop->mimeData()->html());
    if (!text.isEmpty()) {
        field->setText(text);
        note(FormEvent::TextDropped);
    }
    return true;
}

bool QuoteEditor::eventFilter(QObject* watched, QEvent* event)
{
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (!field)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool authorField = field == edQName || field == RzMultiEdit1 ||
                                 field == RzMultiEdit2 || field == RzMultiEdit3 ||
                                 field == RzMultiEdit5 || field == RzMultiEdit6;
        if (authorField && key->key() == Qt::Key_Down && key->modifiers() == Qt::AltModifier) {
            chooseAuthor();
            return true;
        }
        // Keys without text, such as the arrows, and Ctrl or Meta combinations skip the filter, so
        // moving and shortcuts keep working.
        if ((field == edQDate || field == seRate) && !key->text().isEmpty() &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
            const QChar c = key->text().front();
            // Backspace arrives as character 8, below the space at 32, and so passes without being
            // asked about.
            if (c.unicode() >= ' ' && !QuoteFormRules::acceptsNumberKey(c))
                return true; // dropped
        }
        break;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return textFieldDrop(field, event);
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}
