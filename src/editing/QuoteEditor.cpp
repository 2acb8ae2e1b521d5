/*
 * Builds and runs the quote details dialog, moving values between its controls and a QuoteFields
 * snapshot, through which records are filled and taken back. The caller writes FolderSlots
 * directly and then calls RefreshFolderList, which rebuilds the visible rows and the folder
 * buttons from them. User edits reach Modified through note, while text the program puts in is
 * kept out by the choice of signals and by m_programChange. Histories and window place are read in
 * the constructor and written in done, whatever the result.
 */
#include "QuoteEditor.h"

#include "session/Settings.h"
#include "editing/QuoteTextEdit.h"
#include "storage/StoredText.h"
#include "ui/HelpWindow.h"
#include "ui/HistoryComboBox.h"
#include "ui/Launch.h"
#include "ui/Theme.h"
#include "ui/WindowPlace.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QShowEvent>
#include <QTextCursor>
#include <QTextDocument>

namespace
{
// Each history is stored under a count key and an entry prefix. Loading and saving share these
// constants, and changing one would orphan the entries users already have.
const QString kSourceCount = QStringLiteral("MRU.SourceItems");
const QString kSourcePrefix = QStringLiteral("MRU.Source");
const QString kPublisherCount = QStringLiteral("MRU.PubNames.count");
const QString kPublisherPrefix = QStringLiteral("MRU.PubNames.");
const QString kCityCount = QStringLiteral("MRU.City.count");
const QString kCityPrefix = QStringLiteral("MRU.City.");
const QString kLanguageCount = QStringLiteral("MRU.Lang.count");
const QString kLanguagePrefix = QStringLiteral("MRU.Lang.");

QString subkey()
{
    return QString::fromLatin1(SettingsKeys::QuoteForm);
}

// Clearing an editable box also empties its edit text, and adding items to an empty one selects
// the first. The text is therefore kept aside and put back, so loading a history never alters the
// entry.
void setComboEntries(QComboBox* box, const QStringList& entries)
{
    const QString text = box->currentText();
    box->clear();
    box->addItems(entries);
    box->setEditText(text);
}
} // namespace

QuoteEditor::QuoteEditor(const Database& db, SettingsStore* store, QuoteFormServices services,
                       QWidget* parent)
    : QDialog(parent), m_db(db), m_store(store), m_services(std::move(services))
{
    // std::array leaves its integers uninitialised, so the slots are filled before
    // RefreshFolderList or a caller can read them.
    FolderSlots.fill(-1);
    setObjectName(QStringLiteral("TQuoteForm"));
    setWindowTitle(QCoreApplication::translate("TQuoteForm", "Ovix - Pithbook / Quote Details"));
    setMinimumSize(MinimumWidth, MinimumHeight);
    resize(640, 560);
    setSizeGripEnabled(true);

    // The controls must exist before anything connects, styles or fills them. Settings come after
    // the default resize, so a remembered place replaces the 640 by 560 size.
    buildControls();
    buildTextCommands();
    buildIconMenu();
    buildLayout();
    markThemedFrames();
    connectChanges();
    applyFont();
    loadSettings();

    // Decided once, here: the button needs at least one author to choose from and a chooser
    // supplied by the caller.
    Button1->setEnabled(!m_db.authors.isEmpty() && bool(m_services.chooseAuthor));
    RefreshFolderList();
    edQName->setFocus();
}

void QuoteEditor::loadSettings()
{
    // Without a store, or before anything was saved under this key, only the language box gets
    // entries, from the built-in list; the other histories start empty. Once the key exists, the
    // saved languages replace the built-in ones entirely.
    if (m_store && m_store->keyExists(subkey())) {
        RzMultiEdit4->setEntries(m_store->readSubkeyList(subkey(), kSourceCount, kSourcePrefix));
        setComboEntries(RzComboBox1, QuoteFormRules::withoutRepeats(m_store->readSubkeyList(
                                         subkey(), kPublisherCount, kPublisherPrefix)));
        setComboEntries(RzComboBox2, QuoteFormRules::withoutRepeats(m_store->readSubkeyList(
                                         subkey(), kCityCount, kCityPrefix)));
        setComboEntries(RzComboBox3, QuoteFormRules::withoutRepeats(m_store->readSubkeyList(
                                         subkey(), kLanguageCount, kLanguagePrefix)));
    } else {
        setComboEntries(RzComboBox3, QuoteFormRules::builtInLanguages());
    }
    WindowPlace::inSettings(m_store, subkey()).restore(this);
}

void QuoteEditor::saveSettings()
{
    if (!m_store)
        return;
    // A dialog that was never shown has no place worth keeping, and a maximized one would
    // overwrite the normal size. In both cases the earlier place stays, but the histories are
    // still written.
    if (m_shown && !isMaximized())
        WindowPlace::inSettings(m_store, subkey()).remember(this);
    m_store->writeSubkeyList(subkey(), kSourceCount, kSourcePrefix, sourceHistory());
    m_store->writeSubkeyList(subkey(), kPublisherCount, kPublisherPrefix, publisherHistory());
    m_store->writeSubkeyList(subkey(), kCityCount, kCityPrefix, cityHistory());
    m_store->writeSubkeyList(subkey(), kLanguageCount, kLanguagePrefix, languageHistory());
}

QStringList QuoteEditor::sourceHistory() const
{
    return RzMultiEdit4->entries();
}
QStringList QuoteEditor::publisherHistory() const
{
    return entriesOf(RzComboBox1);
}
QStringList QuoteEditor::cityHistory() const
{
    return entriesOf(RzComboBox2);
}
QStringList QuoteEditor::languageHistory() const
{
    return entriesOf(RzComboBox3);
}

void QuoteEditor::connectChanges()
{
    // The user's edits count; what the program puts in (setText) does not.
    for (QLineEdit* e : {edQName, RzMultiEdit1, RzMultiEdit2, RzMultiEdit3, RzMultiEdit5,
                         RzMultiEdit6, edQDate, seRate, RzMultiEdit7, RzMultiEdit8, RzMultiEdit9})
        connect(e, &QLineEdit::textEdited, this, [this] { note(FormEvent::EntryEdited); });
    // The cast gives the list one element type, as the source box is a HistoryComboBox. Typing and
    // picking from the list arrive by different signals, hence two connections for each box; both
    // ignore setEditText.
    for (QComboBox* c :
         {static_cast<QComboBox*>(RzMultiEdit4), RzComboBox1, RzComboBox2, RzComboBox3}) {
        connect(c->lineEdit(), &QLineEdit::textEdited, this,
                [this] { note(FormEvent::EntryEdited); });
        connect(c, &QComboBox::activated, this, [this] { note(FormEvent::EntryEdited); });
    }
    // clicked, unlike toggled, is not emitted by setChecked, so setFields can tick the boxes
    // without marking a change.
    for (QCheckBox* b : {cbBI, CheckBox1})
        connect(b, &QCheckBox::clicked, this, [this] { note(FormEvent::EntryEdited); });
    // QTextEdit has no signal for user edits alone: textChanged also fires for setPlainText.
    // SetQuoteText raises m_programChange around its call so that filling is ignored here.
    connect(rve, &QTextEdit::textChanged, this, [this] {
        if (!m_programChange)
            note(FormEvent::TextChanged);
    });

    connect(ListBox1, &QListWidget::itemSelectionChanged, this, &QuoteEditor::updateFolderButtons);
    connect(Button2, &QPushButton::clicked, this, &QuoteEditor::addFolder);
    connect(MMButton1, &QPushButton::clicked, this, &QuoteEditor::editFolder);
    connect(MMButton2, &QPushButton::clicked, this, &QuoteEditor::removeFolder);
    // A double click does not pass through the Edit button, so its enabled state is checked here
    // to apply the same conditions.
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] {
        if (MMButton1->isEnabled())
            editFolder();
    });

    connect(Button1, &QPushButton::clicked, this, &QuoteEditor::chooseAuthor);
    connect(MMButton3, &QPushButton::clicked, this,
            [this] { OpenUrlOrMail(RzMultiEdit5->text()); });
    connect(MMButton5, &QPushButton::clicked, this,
            [this] { OpenUrlOrMail(RzMultiEdit6->text()); });

    connect(MMButton4, &QPushButton::clicked, this, [] {
        ShowHelpTopic(QStringLiteral("Using Pithbook\\Adding, editing and deleting quotes.htm"));
    });
    connect(bSaveQ, &QPushButton::clicked, this, &QuoteEditor::bSaveQClick);
    connect(bCancelQ, &QPushButton::clicked, this, &QuoteEditor::bCancelQClick);

    // The source box's history menu, with this window's captions and
    // entries enabled only when they can act.
    QMenu* menu = RzMultiEdit4->historyMenu();
    // Captions and enabling go by position in the history menu: 0 to 3 and 5 are the editing
    // entries, 7 and 8 the history ones. The blanks at 4 and 6 keep the two lists aligned, so
    // reordering that menu means changing this method too.
    const QList<QAction*> acts = menu->actions();
    const QStringList captions{
        QCoreApplication::translate("TQuoteForm", "Cut"),
        QCoreApplication::translate("TQuoteForm", "Copy"),
        QCoreApplication::translate("TQuoteForm", "Paste"),
        QCoreApplication::translate("TQuoteForm", "Delete"),
        QString(),
        QCoreApplication::translate("TQuoteForm", "Select all"),
        QString(),
        QCoreApplication::translate("TQuoteForm", "Remove this item from history"),
        QCoreApplication::translate("TQuoteForm", "Clear all items from history")};
    for (int i = 0; i < acts.size() && i < captions.size(); ++i)
        if (!acts[i]->isSeparator())
            acts[i]->setText(captions[i]);
    // States are worked out at each opening, as selection, clipboard and history change in
    // between. The size test guards the fixed indices, of which 8 is the highest.
    connect(menu, &QMenu::aboutToShow, this, [this, acts] {
        if (acts.size() < 9)
            return;
        const bool selected = RzMultiEdit4->lineEdit()->hasSelectedText();
        const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
        acts[0]->setEnabled(selected);
        acts[1]->setEnabled(selected);
        acts[2]->setEnabled(clip && clip->hasText());
        acts[3]->setEnabled(selected);
        acts[7]->setEnabled(!RzMultiEdit4->currentText().isEmpty());
        acts[8]->setEnabled(RzMultiEdit4->count() > 0);
    });
}

void QuoteEditor::note(FormEvent event)
{
    // The whole rule for what counts as a change lies in modifiedAfter; this only feeds it the
    // current flag and the event.
    Modified = modifiedAfter(Modified, event);
}

void QuoteEditor::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, for example when a minimized window is
    // restored. Returning here keeps the cursor and the change state as the user left them.
    if (event->spontaneous())
        return;
    m_shown = true;
    QTextCursor c = rve->textCursor();
    c.movePosition(QTextCursor::Start);
    rve->setTextCursor(c);
    note(FormEvent::Shown);
}

void QuoteEditor::done(int result)
{
    // Saved while the dialog is still visible, before the base class hides it, and for every
    // result, so a cancelled editor also keeps its place and histories.
    saveSettings();
    QDialog::done(result);
}

void QuoteEditor::RefreshFolderList()
{
    // Names are looked up by id and decoded from their stored form on each refresh; the rows hold
    // the result for the list and for the button rules.
    m_rows.refresh(FolderSlots,
                   [this](std::int32_t id) { return StoredText::decode(m_db.FindFolderName(id)); });
    ListBox1->clear();
    for (const FolderRows::Row& row : m_rows.rows())
        ListBox1->addItem(row.name);
    // Called directly because whether a folder can be added depends on the slots, which may change
    // without any selection signal.
    updateFolderButtons();
}

int QuoteEditor::selectedRow() const
{
    // Goes by selection rather than current row, which can remain set with nothing selected; -1
    // means no row.
    const QList<QListWidgetItem*> selected = ListBox1->selectedItems();
    return selected.isEmpty() ? -1 : ListBox1->row(selected.first());
}

QStringList QuoteEditor::entriesOf(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

void QuoteEditor::updateFolderButtons()
{
    const int row = selectedRow();
    const bool chooser = bool(m_services.chooseFolder);
    // Add and Edit open the chooser and so need that service; Remove works without it.
    Button2->setEnabled(chooser && m_rows.canAdd(FolderSlots));
    MMButton1->setEnabled(chooser && m_rows.canEdit(row));
    MMButton2->setEnabled(m_rows.canRemove(row));
}

void QuoteEditor::SetQuoteText(const QString& text)
{
    QString t = text;
    // CR LF has to go first. Replacing the lone CR first would turn "a\r\nb" into "a\n\nb", adding
    // an empty line.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_programChange = true;
    rve->setPlainText(t); // also forgets the undo steps: filling is not undone by Ctrl+Z
    m_programChange = false;
}

QString QuoteEditor::GetQuoteText() const
{
    // Raw text keeps characters such as no-break spaces that toPlainText would replace, but marks
    // line ends with Unicode separators. Both kinds become LF and then CR LF, so two paragraphs
    // "a" and "b" give "a\r\nb".
    QString t = rve->document()->toRawText();
    t.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    t.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

QuoteFields QuoteEditor::fields() const
{
    QuoteFields f;
    f.source = RzMultiEdit4->currentText();
    f.edition = RzMultiEdit7->text();
    f.pageNumber = RzMultiEdit8->text();
    f.publisher = RzComboBox1->currentText();
    f.city = RzComboBox2->currentText();
    f.language = RzComboBox3->currentText();
    f.yearText = edQDate->text();
    f.ratingText = seRate->text();
    f.bc = cbBI->isChecked();
    f.favorite = CheckBox1->isChecked();
    // The same DateEntry object produced the field's text in setFields, so it is the one to turn
    // that text back into a date. Birth and death work alike with their own objects.
    f.copyrightDate = m_copyright.value(RzMultiEdit9->text());
    f.icon = m_icon;
    f.font = m_font;
    f.text = GetQuoteText();
    return f;
}

void QuoteEditor::setFields(const QuoteFields& f)
{
    RzMultiEdit4->setEditText(f.source);
    RzMultiEdit7->setText(f.edition);
    RzMultiEdit8->setText(f.pageNumber);
    RzComboBox1->setEditText(f.publisher);
    RzComboBox2->setEditText(f.city);
    RzComboBox3->setEditText(f.language);
    edQDate->setText(f.yearText);
    seRate->setText(f.ratingText);
    cbBI->setChecked(f.bc);
    CheckBox1->setChecked(f.favorite);
    RzMultiEdit9->setText(m_copyright.set(f.copyrightDate));
    setIcon(f.icon);
    // The font is stored and applied before the text goes in, because SetQuoteText fills the
    // editor in the quotation's current style.
    m_font = f.font;
    applyFont();
    SetQuoteText(f.text);
}

void QuoteEditor::fillFrom(const QuoteRecord& quote)
{
    // Starts from what the controls hold, so whatever the record's fill leaves unset goes back
    // unchanged.
    QuoteFields f = fields();
    f.fill(quote);
    setFields(f);
}

void QuoteEditor::takeInto(QuoteRecord& quote) const
{
    fields().takeInto(quote);
}

void QuoteEditor::setAuthorFields(const AuthorFields& a)
{
    edQName->setText(a.surname);
    RzMultiEdit1->setText(a.firstName);
    RzMultiEdit2->setText(m_birth.set(a.birth));
    RzMultiEdit3->setText(m_death.set(a.death));
    RzMultiEdit5->setText(a.email);
    RzMultiEdit6->setText(a.homePage);
}

QuoteEditor::AuthorFields QuoteEditor::authorFields() const
{
    AuthorFields a;
    a.surname = edQName->text();
    a.firstName = RzMultiEdit1->text();
    a.birth = m_birth.value(RzMultiEdit2->text());
    a.death = m_death.value(RzMultiEdit3->text());
    a.email = RzMultiEdit5->text();
    a.homePage = RzMultiEdit6->text();
    return a;
}

void QuoteEditor::setAuthorFieldsReadOnly(bool readOnly)
{
    m_authorReadOnly = readOnly;
    // Read-only stops typing, not setText, so the program can still fill these fields. The tint is
    // taken from the current theme at the time of the call, and passing false restores editing,
    // focus and the list background.
    for (QLineEdit* e :
         {edQName, RzMultiEdit1, RzMultiEdit2, RzMultiEdit3, RzMultiEdit5, RzMultiEdit6}) {
        e->setReadOnly(readOnly);
        e->setFocusPolicy(readOnly ? Qt::NoFocus : Qt::StrongFocus);
        QPalette p = e->palette();
        const Theme::Colours colours = Theme::colours(Theme::current(), QApplication::palette());
        p.setColor(QPalette::Base, readOnly ? colours.readOnlyField : colours.listBackground);
        e->setPalette(p);
    }
    // The fields take no focus now: the text is the next place to type.
    if (readOnly) {
        // Changing the focus policy does not take focus away from a field that already has it.
        // focusWidget also answers before the dialog is shown: the constructor focuses the
        // surname, so an edit with a known author opens with the cursor in the text.
        QWidget* f = focusWidget();
        for (QLineEdit* e :
             {edQName, RzMultiEdit1, RzMultiEdit2, RzMultiEdit3, RzMultiEdit5, RzMultiEdit6})
            if (f == e)
                rve->setFocus();
    }
}
