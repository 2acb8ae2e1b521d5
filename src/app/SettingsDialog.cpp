/*
 * Builds the settings dialog from tables: one lists the pages, one the controls with the setting
 * each holds, one the boxes that stand for menu commands. The constructor turns the tables into
 * widgets and then loads the values; store() walks the same control table to copy them back.
 * Widgets are found again by object name, so the names in the tables tie building, loading and
 * storing together. Nothing is written while the dialog is open: the caller passes the settings in
 * as const and calls store() and commandStates() for the result. Two small widgets, a key
 * combination field and a colour sample, hold their own values in the form the settings use.
 */
#include "SettingsDialog.h"

#include "session/Chance.h"
#include "session/Settings.h"
#include "session/Utilities.h"
#include "quotelist/QuoteCellPainting.h"
#include "storage/TDateTime.h"
#include "ui/Ask.h"
#include "ui/HelpWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace SettingsPage
{

// The order matters twice: a depth 1 page hangs under the nearest depth 0 page above it, and a
// page's place here is also its index in the page stack. The object names are what Control::page
// refers to.
const std::vector<Page>& Pages()
{
    static const std::vector<Page> pages = {
        {"pgGeneral", QT_TRANSLATE_NOOP("TSettingsForm", "General"), 0},
        {"pgMinimizing", QT_TRANSLATE_NOOP("TSettingsForm", "Minimizing"), 1},
        {"pgToolbars", QT_TRANSLATE_NOOP("TSettingsForm", "Toolbars"), 1},
        {"pgWindow", QT_TRANSLATE_NOOP("TSettingsForm", "Window/Display"), 1},
        {"pgDateFormat", QT_TRANSLATE_NOOP("TSettingsForm", "Quotes"), 0},
        {"pgRatings", QT_TRANSLATE_NOOP("TSettingsForm", "Ratings Display"), 1},
        {"pgHotKey", QT_TRANSLATE_NOOP("TSettingsForm", "Hot Key"), 1},
        {"pgNavigator", QT_TRANSLATE_NOOP("TSettingsForm", "Navigator"), 0},
    };
    return pages;
}

// A new setting of an existing kind needs only a row here, because addControl(), load() and
// store() all work from this table. The order counts only among rows of the same page, since
// buildPage() picks out its own rows. Object names must be unique in the whole dialog.
const std::vector<Control>& Controls()
{
    using K = ControlKind;
    // The list is put together once, on the first call, and every caller shares it. It is made in
    // three parts so that the ten similar colour rows can come from a loop, right after "Unrated".
    static const std::vector<Control> controls = [] {
        std::vector<Control> c = {
            {"pgGeneral", "chkRunAtStartUp", K::Check, "RunAtStartUp",
             QT_TRANSLATE_NOOP("TSettingsForm", "Run Pithbook when you log in")},
            {"pgGeneral", "chkShowSplash", K::Check, "ShowSplash",
             QT_TRANSLATE_NOOP("TSettingsForm", "Show splash graphic")},
            {"pgGeneral", "chkOnlyAllowOneInstance", K::Check, "OnlyAllowOneInstance",
             QT_TRANSLATE_NOOP("TSettingsForm", "Only allow one Pithbook application to run")},
            {"pgGeneral", "chkWarnIfDeleting", K::Check, "WarnIfDeleting",
             QT_TRANSLATE_NOOP("TSettingsForm", "Confirm deletes")},
            {"pgGeneral", "chkShowRandomQuoteAtStartup", K::Check, "ShowRandomQuoteAtStartup",
             QT_TRANSLATE_NOOP("TSettingsForm", "Show a random quote at startup")},
            {"pgGeneral", "edBackupsToKeep", K::Number, "BackupsToKeep",
             QT_TRANSLATE_NOOP("TSettingsForm", "Backups kept of each database"), "", "", 1, 999},
            {"pgGeneral", "edBackupsRoomMB", K::Number, "BackupsRoomMB",
             QT_TRANSLATE_NOOP("TSettingsForm", "Room for them in MB (0: no limit)"), "", "", 0,
             99999},
            {"pgMinimizing", "rbMinimizeToTray", K::RadioPair, "MinimizeToTray",
             QT_TRANSLATE_NOOP("TSettingsForm", " Minimizing "),
             QT_TRANSLATE_NOOP("TSettingsForm", "Minimize to system tray"),
             QT_TRANSLATE_NOOP("TSettingsForm", "Minimize to the taskbar/panel")},
            {"pgToolbars", "chkShowNavToolbar", K::Check, "shownavtoolbar",
             QT_TRANSLATE_NOOP("TSettingsForm", "Show Navigator toolbar")},
            {"pgWindow", "chkSnapToDesk", K::Check, "SnapToDesk",
             QT_TRANSLATE_NOOP("TSettingsForm", "Snap Pithbook to the edges of the desktop")},
            {"pgWindow", "edSnapThreshold", K::Number, "SnapThreshold",
             QT_TRANSLATE_NOOP("TSettingsForm", "Number of pixels to edge"), "", "", 1, 100},
            {"pgWindow", "rbKeepInsideDesktop", K::RadioPair, "KeepInsideDesktop",
             QT_TRANSLATE_NOOP("TSettingsForm", " Window Position "),
             QT_TRANSLATE_NOOP("TSettingsForm", "Always keep Pithbook inside Desktop area"),
             QT_TRANSLATE_NOOP("TSettingsForm", "Allow Pithbook to move outside Desktop")},
            {"pgWindow", "rbAllowFullResizing", K::RadioPair, "AllowFullResizing",
             QT_TRANSLATE_NOOP("TSettingsForm", " Window Sizing "),
             QT_TRANSLATE_NOOP("TSettingsForm", "Allow full resizing"),
             QT_TRANSLATE_NOOP("TSettingsForm", "Limit resizing to minimum visibility")},
            {"pgDateFormat", "cbDataFormatOfDataGrid", K::DateFormat, "DataFormatOfDataGrid",
             QT_TRANSLATE_NOOP("TSettingsForm", "Date and time display format in list:")},
            {"pgRatings", "chkUseListRatingTextColor", K::Check, "UseListRatingTextColor",
             QT_TRANSLATE_NOOP("TSettingsForm", "Use ratings color in Quotations display")},
            {"pgRatings", "pnlListRatingTextColorDef", K::Colour, "ListRatingTextColorDef",
             QT_TRANSLATE_NOOP("TSettingsForm", "Unrated")},
        };
        // Object name, setting name and label of each band. Bands are ten ratings wide except the
        // last, which also takes 100. If RatingColourBands grew without a new row here, the extra
        // rows would hold null pointers and still go through the loop below.
        static const char* const bands[RatingColourBands][3] = {
            {"pnlListRatingTextColor00", "ListRatingTextColor00",
             QT_TRANSLATE_NOOP("TSettingsForm", "0 to 9")},
            {"pnlListRatingTextColor01", "ListRatingTextColor01",
             QT_TRANSLATE_NOOP("TSettingsForm", "10 to 19")},
            {"pnlListRatingTextColor02", "ListRatingTextColor02",
             QT_TRANSLATE_NOOP("TSettingsForm", "20 to 29")},
            {"pnlListRatingTextColor03", "ListRatingTextColor03",
             QT_TRANSLATE_NOOP("TSettingsForm", "30 to 39")},
            {"pnlListRatingTextColor04", "ListRatingTextColor04",
             QT_TRANSLATE_NOOP("TSettingsForm", "40 to 49")},
            {"pnlListRatingTextColor05", "ListRatingTextColor05",
             QT_TRANSLATE_NOOP("TSettingsForm", "50 to 59")},
            {"pnlListRatingTextColor06", "ListRatingTextColor06",
             QT_TRANSLATE_NOOP("TSettingsForm", "60 to 69")},
            {"pnlListRatingTextColor07", "ListRatingTextColor07",
             QT_TRANSLATE_NOOP("TSettingsForm", "70 to 79")},
            {"pnlListRatingTextColor08", "ListRatingTextColor08",
             QT_TRANSLATE_NOOP("TSettingsForm", "80 to 89")},
            {"pnlListRatingTextColor09", "ListRatingTextColor09",
             QT_TRANSLATE_NOOP("TSettingsForm", "90 to 100")},
        };
        for (const auto& b : bands)
            c.push_back({"pgRatings", b[0], K::Colour, b[1], b[2]});
        const std::vector<Control> rest = {
            {"pgHotKey", "chkUseAddURL_hotkey", K::Check, "UseAddURL_hotkey",
             QT_TRANSLATE_NOOP("TSettingsForm", "Use HotKey to add Quotation to current folder")},
            {"pgHotKey", "edAddURL_hotkeytext", K::HotKey, "AddURL_hotkeytext",
             QT_TRANSLATE_NOOP("TSettingsForm", "Assigned hotkey combination")},
            {"pgNavigator", "rbAutoSortTree", K::RadioPair, "AutoSortTree",
             QT_TRANSLATE_NOOP("TSettingsForm", " Folder Sorting "),
             QT_TRANSLATE_NOOP("TSettingsForm", "Automatically sort folders by name"),
             QT_TRANSLATE_NOOP("TSettingsForm", "Do not sort the folders")},
            {"pgNavigator", "rbCanAllowDupTreeNames", K::RadioPair, "CanAllowDupTreeNames",
             QT_TRANSLATE_NOOP("TSettingsForm", " Folder Names "),
             QT_TRANSLATE_NOOP("TSettingsForm", "Allow duplicate folder names in the tree"),
             QT_TRANSLATE_NOOP("TSettingsForm", "Do not allow the same folder names")},
            {"pgNavigator", "rbAutoScrollNavigatorOnDrag", K::RadioPair,
             "AutoScrollNavigatorOnDrag",
             QT_TRANSLATE_NOOP("TSettingsForm", " Automatic Folder Scrolling "),
             QT_TRANSLATE_NOOP("TSettingsForm", "Scroll the contents while dragging items"),
             QT_TRANSLATE_NOOP("TSettingsForm", "Don't scroll the contents automatically")},
        };
        c.insert(c.end(), rest.begin(), rest.end());
        return c;
    }();
    return controls;
}

// A box's place in this array is its index in CommandStates, both in load() and in
// commandStates(). Reordering the rows therefore changes what the caller's array means.
const std::array<CommandBox, CommandBoxCount>& CommandBoxes()
{
    static const std::array<CommandBox, CommandBoxCount> boxes = {{
        {"chkShowMainToolbar", QT_TRANSLATE_NOOP("TSettingsForm", "Show main toolbar"),
         Cmd::ViewMainToolbar},
        {"chkShowAuthorsToolbar", QT_TRANSLATE_NOOP("TSettingsForm", "Show Authors toolbar"),
         Cmd::ViewAuthorsToolbar},
        {"chkShowPreviewPanel", QT_TRANSLATE_NOOP("TSettingsForm", "Show Quotes Preview panel"),
         Cmd::ViewPreviewToolbar},
        {"chkShowFoldersPanel", QT_TRANSLATE_NOOP("TSettingsForm", "Show Navigator/Authors panel"),
         Cmd::ViewFolders},
        {"chkShowStatusPanel", QT_TRANSLATE_NOOP("TSettingsForm", "Show status panel"),
         Cmd::ViewSearchStatusBar},
    }};
    return boxes;
}

// 0 becomes 1 and 250 becomes 100. The limits are the same as those in the edSnapThreshold row of
// Controls(), so the two have to change together.
int ClampSnapThreshold(int pixels)
{
    return std::clamp(pixels, 1, 100);
}

// Ctrl+Shift+A passes, Shift+A does not. Both event() and keyPressEvent() of the key field ask
// this, so they agree on what counts as a combination.
bool IsAcceptableHotKey(QKeyCombination key)
{
    // Pressing Ctrl alone arrives as Key_Control and may carry the Ctrl modifier as well, which
    // would pass the test at the end. Modifier and lock keys are therefore turned away first,
    // while the user is still on the way to the full combination.
    switch (key.key()) {
    case Qt::Key_unknown:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
        return false;
    default:
        break;
    }
    // Shift and the keypad flag are left out of the mask, so neither is enough by itself, but both
    // may accompany Ctrl, Alt or Meta.
    return (key.keyboardModifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) !=
           0;
}

// Dropping the keypad flag makes Ctrl with the keypad's 5 read "Ctrl+5", without a "Num+" part.
// PortableText does not depend on the user's language, so the stored text can be read back after
// the language changes.
QString HotKeyText(QKeyCombination key)
{
    const QKeyCombination plain(key.keyboardModifiers() & ~Qt::KeypadModifier, key.key());
    return QKeySequence(plain).toString(QKeySequence::PortableText);
}

// Red goes in the lowest byte, the reverse of the usual RGB order: red 255, green 128, blue 0
// gives 255 + 128 * 256 = 33023, or 0x000080FF. Alpha is dropped.
TColor ToTColor(const QColor& color)
{
    return TColor(color.red() | (color.green() << 8) | (color.blue() << 16));
}

} // namespace SettingsPage

using namespace SettingsPage;

// ---- the hot key field ----------------------------------------------------------------

THotKeyEdit::THotKeyEdit(QWidget* parent) : QLineEdit(parent)
{
    // The placeholder shows only while the text is empty, so the translated word is seen without
    // ever being part of text().
    setPlaceholderText(QCoreApplication::translate("TSettingsForm", "None"));
    // Keys make no text here, and nothing is pasted or dropped in: every
    // key is taken as a combination.
    setReadOnly(true);
    setAcceptDrops(false);
    // An input method could otherwise take key presses to compose characters before they arrive
    // here as combinations.
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

// Keeps m_text and the visible text equal. The word "None" in any letter case becomes the empty
// string, so shortcutText() has a single form for no key. Other text is not checked.
void THotKeyEdit::setShortcutText(const QString& text)
{
    m_text = text.compare(QStringLiteral("None"), Qt::CaseInsensitive) == 0 ? QString() : text;
    setText(m_text);
}

// Steps in at two points where Qt would use a key before keyPressEvent() sees it: the shortcut
// check and the focus move on Tab.
bool THotKeyEdit::event(QEvent* event)
{
    // A combination is the field's, not a shortcut's or a button's mnemonic.
    if (event->type() == QEvent::ShortcutOverride &&
        IsAcceptableHotKey(static_cast<QKeyEvent*>(event)->keyCombination())) {
        // Accepting the override only claims the key; nothing is recorded yet. Qt then sends it as
        // an ordinary KeyPress instead of firing a shortcut, and keyPressEvent() takes it from
        // there.
        event->accept();
        return true;
    }
    // Tab with a modifier is a combination like any other; Tab alone still
    // moves on to the next control.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Shift+Tab arrives as Key_Backtab. With Shift alone it is not acceptable as a hot key, so
        // it falls through and still moves the focus back; Ctrl+Shift+Tab is recorded.
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
            IsAcceptableHotKey(key->keyCombination())) {
            keyPressEvent(key);
            return true;
        }
    }
    return QLineEdit::event(event);
}

// Each acceptable press replaces the whole combination; nothing is added to the one before. The
// base class is not called, so no key edits the text in the usual way.
void THotKeyEdit::keyPressEvent(QKeyEvent* event)
{
    const QKeyCombination key = event->keyCombination();
    // The keypad's Enter and Del carry the keypad flag. Without removing it they would not count
    // as pressed alone, and the tests below would miss them.
    const Qt::KeyboardModifiers mods = key.keyboardModifiers() & ~Qt::KeypadModifier;
    // Only the bare keys clear the field. Ctrl+Delete has a modifier, so it goes on to the next
    // branch and is recorded as a combination.
    if (mods == Qt::NoModifier && (key.key() == Qt::Key_Backspace || key.key() == Qt::Key_Delete)) {
        setShortcutText(QString());
    } else if (IsAcceptableHotKey(key)) {
        setShortcutText(HotKeyText(key));
    } else if (mods == Qt::NoModifier &&
               (key.key() == Qt::Key_Escape || key.key() == Qt::Key_Return ||
                key.key() == Qt::Key_Enter)) {
        // The dialog's own keys.
        event->ignore();
        // Leaving here keeps the accept() below from undoing ignore(). The ignored event goes on
        // to the dialog, where Escape cancels and Enter presses the default button.
        return;
    }
    // Refused keys, such as a plain letter, are accepted too: they change nothing and do not
    // travel on to the parent widgets.
    event->accept();
}

// Taking the event without calling QLineEdit keeps its edit menu from opening.
void THotKeyEdit::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept(); // nothing to cut or paste: the field is set by pressing keys
}

// ---- colour samples --------------------------------------------------------------------

TColourSample::TColourSample(QWidget* parent)
    : QLabel(QCoreApplication::translate("TSettingsForm", "Sample Text"), parent)
{
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    // A label does not normally paint its own background, so without this the white set in
    // setColour() would not show.
    setAutoFillBackground(true);
    setCursor(Qt::PointingHandCursor);
    setMinimumWidth(110);
    setColour(clWindowText);
}

// m_colour keeps the value exactly as given, while the palette gets the colour it stands for. A
// system colour such as clWindowText therefore comes back from colour() as itself and not as the
// shade it has on this desktop.
void TColourSample::setColour(TColor colour)
{
    m_colour = colour;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    // The parent's palette is used because this widget's own WindowText was overwritten by the
    // previous call. Resolving clWindowText against it would give the last colour shown, and "use
    // default" would seem to do nothing.
    pal.setColor(QPalette::WindowText,
                 QuoteCellPainting::ToQColor(colour, parentWidget() ? parentWidget()->palette()
                                                                    : QPalette()));
    setPalette(pal);
}

// A click counts on release, and only if the pointer is still over the sample, so dragging off it
// before letting go cancels the click, as with a button.
void TColourSample::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

// ---- the dialog ---------------------------------------------------------------------------

namespace
{

const char kPageIndex[] = "pageIndex";

QString name(const char* text)
{
    return QString::fromLatin1(text);
}

// A caption of the tables above, as the user reads it.
QString caption(const char* text)
{
    // The context must be the one used in the QT_TRANSLATE_NOOP marks. With another, no
    // translation is found and the source text is returned.
    return QCoreApplication::translate("TSettingsForm", text);
}

} // namespace

// All pages are built up front, including those never opened, because load() and store() expect to
// find every control. The settings are only read here; no reference to them is kept.
SettingsDialog::SettingsDialog(const PithbookSettings& settings, const CommandStates& commands,
                             QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("TSettingsForm"));
    setWindowTitle(QCoreApplication::translate("TSettingsForm", "Pithbook - Settings"));
    // Laid out for the main window's font, which a window does not inherit.
    if (parent)
        setFont(parent->font());

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("tvPages"));
    m_tree->setHeaderHidden(true);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setFixedWidth(150);
    m_header = new QLabel(QCoreApplication::translate("TSettingsForm", "Settings"), this);
    m_header->setObjectName(QStringLiteral("lblHeader"));
    QFont bold = m_header->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.25);
    m_header->setFont(bold);
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("pcPages"));

    QTreeWidgetItem* parentItem = nullptr;
    for (const Page& page : Pages()) {
        // With the present list, General gets Minimizing, Toolbars and Window/Display, Quotes gets
        // Ratings Display and Hot Key, and Navigator stands alone. A depth 1 page with no depth 0
        // page before it becomes a top-level node.
        auto* item = page.depth == 0 || !parentItem ? new QTreeWidgetItem(m_tree)
                                                    : new QTreeWidgetItem(parentItem);
        if (page.depth == 0)
            parentItem = item;
        item->setText(0, caption(page.title));
        // addWidget() returns the page's index in the stack. Keeping it in the node lets the
        // selection handler find the page without searching by name or position.
        item->setData(0, Qt::UserRole, m_pages->addWidget(buildPage(page)));
    }
    m_tree->expandAll();
    // The header says "Settings" until a page is chosen.
    m_tree->setCurrentItem(m_tree->topLevelItem(0));
    // Connected after the first node was made current. Connected earlier, the handler would run
    // for that change and put "General" in the header at once. The stack already shows its first
    // page without help.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // The current item is null when the tree loses its selection; the page and header then
        // stay as they are.
        if (!item)
            return;
        m_pages->setCurrentIndex(item->data(0, Qt::UserRole).toInt());
        m_header->setText(item->text(0));
    });

    auto* help = new QPushButton(QCoreApplication::translate("TSettingsForm", "&Help"), this);
    help->setObjectName(QStringLiteral("btnHelp"));
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter would press
    // whichever has the focus. Help, Cancel and the "use default" buttons give this up so that
    // Enter goes to Apply.
    help->setAutoDefault(false);
    connect(help, &QPushButton::clicked, this,
            [] { ShowHelpTopic(QString::fromLatin1(HelpTopic)); });
    auto* apply = new QPushButton(QCoreApplication::translate("TSettingsForm", "Apply"), this);
    apply->setObjectName(QStringLiteral("btnApply"));
    apply->setDefault(true);
    // Accepting only closes the dialog with its result code. Copying the values is left to the
    // caller, so Cancel has nothing to undo.
    connect(apply, &QPushButton::clicked, this, &QDialog::accept);
    auto* cancel = new QPushButton(QCoreApplication::translate("TSettingsForm", "&Cancel"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* right = new QVBoxLayout;
    right->addWidget(m_header);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    right->addWidget(line);
    right->addWidget(m_pages, 1);
    auto* top = new QHBoxLayout;
    top->addWidget(m_tree);
    top->addLayout(right, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(help);
    buttons->addStretch();
    buttons->addWidget(apply);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    setFixedSize(ClientWidth, ClientHeight);

    // Has to come last: load() uses the results of findChild() directly and needs every page to
    // exist.
    load(settings, commands);
}

// Rows of Controls() come first, then what is special to a page. The layout must be set before
// addControl() is called, since that fetches it from the page.
QWidget* SettingsDialog::buildPage(const Page& page)
{
    auto* w = new QWidget(m_pages);
    w->setObjectName(name(page.objectName));
    auto* layout = new QVBoxLayout(w);
    layout->setContentsMargins(4, 4, 4, 4);
    for (const Control& c : Controls())
        if (qstrcmp(c.page, page.objectName) == 0)
            addControl(w, c);

    const QString pageName = name(page.objectName);
    if (pageName == QLatin1String("pgToolbars")) {
        // These boxes come after the page's ordinary controls. They are not in Controls(), so
        // store() passes them by and commandStates() reports them.
        for (const CommandBox& b : CommandBoxes()) {
            auto* box = new QCheckBox(caption(b.caption), w);
            box->setObjectName(name(b.objectName));
            layout->addWidget(box);
        }
    } else if (pageName == QLatin1String("pgHotKey")) {
        auto* steps = new QLabel(
            QStringLiteral(
                "To assign a system-wide hotkey:\n"
                "1. Tick the checkbox above to enable the input field.\n"
                "2. Click in the input field.\n"
                "3. Press, on your keyboard, the combination of keys that you want to use. The "
                "combination will be displayed in the input field above.\n\n"
                "NOTE: Don't use a key combination that is widely used in other programs (e.g., "
                "Ctrl+C), otherwise it will conflict with other operations."),
            w);
        steps->setObjectName(QStringLiteral("lblHotKeySteps"));
        steps->setWordWrap(true);
        layout->addSpacing(12);
        layout->addWidget(steps);
    }
    // Takes up the spare height at the bottom, so the controls stay together at the top of the
    // page.
    layout->addStretch();
    return w;
}

// Makes the widgets for one row and gives the one that holds the value the row's object name. A
// new ControlKind needs a case here and in both load() and store().
void SettingsDialog::addControl(QWidget* page, const Control& c)
{
    // The cast relies on buildPage() having given the page a QVBoxLayout.
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    const QString objectName = name(c.objectName);
    switch (c.kind) {
    case ControlKind::Check: {
        auto* box = new QCheckBox(caption(c.caption), page);
        box->setObjectName(objectName);
        layout->addWidget(box);
        break;
    }
    case ControlKind::RadioPair: {
        // Radio buttons exclude each other within one parent. The box of its own is what keeps the
        // two pairs on the Window/Display page, or the three on Navigator, from clearing one
        // another.
        auto* group = new QGroupBox(caption(c.caption), page);
        group->setObjectName(objectName + QStringLiteral("Group"));
        auto* inner = new QVBoxLayout(group);
        auto* yes = new QRadioButton(caption(c.first), group);
        yes->setObjectName(objectName);
        auto* no = new QRadioButton(caption(c.second), group);
        no->setObjectName(objectName + QStringLiteral("No"));
        inner->addWidget(yes);
        inner->addWidget(no);
        layout->addWidget(group);
        break;
    }
    case ControlKind::Number: {
        auto* row = new QHBoxLayout;
        auto* label = new QLabel(caption(c.caption), page);
        auto* spin = new QSpinBox(page);
        spin->setObjectName(objectName);
        // Wide limits, so that what is typed arrives and is then kept in range.
        spin->setRange(-99999, 99999);
        spin->setFixedWidth(70);
        // For limits 1 to 100, typing 500 runs this with 500 and sets 100; the signal then comes
        // again with 100, which is in range, and it ends there. The row is captured by copy. A
        // limit beyond 99999 would also need the wider range above extended.
        connect(spin, &QSpinBox::valueChanged, spin, [spin, c](int v) {
            if (const int kept = std::clamp(v, c.low, c.high); kept != v)
                spin->setValue(kept);
        });
        label->setBuddy(spin);
        row->addSpacing(20);
        row->addWidget(label);
        row->addWidget(spin);
        row->addStretch();
        layout->addLayout(row);
        break;
    }
    case ControlKind::DateFormat: {
        auto* label = new QLabel(caption(c.caption), page);
        auto* combo = new QComboBox(page);
        combo->setObjectName(objectName);
        // The time is read once, so all twelve entries show the same moment and differ only in
        // format.
        const TDateTime now = DateTimeValue::fromQDateTime(Clock::now());
        // The entry's position is the value stored, so the entries must stay in index order. The
        // count of 12 is used again in load() to check the index.
        for (int i = 0; i < 12; ++i)
            combo->addItem(DateTimeText(i, now));
        label->setBuddy(combo);
        layout->addWidget(label);
        layout->addWidget(combo);
        break;
    }
    case ControlKind::Colour: {
        // The first colour row on a page creates the grid and later rows find it by name, so
        // labels, samples and buttons line up in shared columns.
        auto* grid = page->findChild<QGridLayout*>(QStringLiteral("colourRows"));
        if (!grid) {
            grid = new QGridLayout;
            grid->setObjectName(QStringLiteral("colourRows"));
            grid->setVerticalSpacing(2);
            // Column 4 holds nothing; it takes the spare width and keeps the other four together
            // at the left.
            grid->setColumnStretch(4, 1);
            layout->addLayout(grid);
        }
        // Read once, before anything is added: the first addWidget() raises the count, and reading
        // it again would put the rest of the row one line lower.
        const int row = grid->rowCount();
        auto* label = new QLabel(caption(c.caption), page);
        auto* sample = new TColourSample(page);
        sample->setObjectName(objectName);
        sample->setToolTip(QCoreApplication::translate("TSettingsForm", "Change color"));
        auto* pick = new QToolButton(page);
        pick->setObjectName(objectName + QStringLiteral("Pick"));
        pick->setText(QStringLiteral("..."));
        pick->setToolTip(QCoreApplication::translate("TSettingsForm", "Change color"));
        auto* reset =
            new QPushButton(QCoreApplication::translate("TSettingsForm", "use default"), page);
        reset->setObjectName(objectName + QStringLiteral("Default"));
        reset->setToolTip(
            QCoreApplication::translate("TSettingsForm", "Sets the color to Normal Black"));
        reset->setAutoDefault(false);
        connect(sample, &TColourSample::clicked, this, [this, sample] { chooseColour(sample); });
        connect(pick, &QToolButton::clicked, this, [this, sample] { chooseColour(sample); });
        // Sets the system colour, not a fixed black, so what is stored goes on following the
        // desktop's text colour.
        connect(reset, &QPushButton::clicked, sample,
                [sample] { sample->setColour(clWindowText); });
        grid->addWidget(label, row, 0);
        grid->addWidget(sample, row, 1);
        grid->addWidget(pick, row, 2);
        grid->addWidget(reset, row, 3);
        break;
    }
    case ControlKind::HotKey: {
        auto* label = new QLabel(caption(c.caption), page);
        auto* edit = new THotKeyEdit(page);
        edit->setObjectName(objectName);
        label->setBuddy(edit);
        layout->addWidget(label);
        layout->addWidget(edit);
        break;
    }
    }
}

// Looks up each row's setting by its value name and puts the value in the matching widget. The
// kind in the table must agree with the setting's type, since std::get throws when the value holds
// another one.
void SettingsDialog::load(const PithbookSettings& settings, const CommandStates& commands)
{
    for (const Control& c : Controls()) {
        const SettingDef* def = FindSetting(name(c.setting));
        // A setting name that is not found stops a debug build here. In a release build the row is
        // skipped and the control keeps its initial state.
        Q_ASSERT(def);
        if (!def)
            continue;
        const SettingValue v = def->get(settings);
        const QString objectName = name(c.objectName);
        switch (c.kind) {
        case ControlKind::Check:
            findChild<QCheckBox*>(objectName)->setChecked(std::get<bool>(v));
            break;
        case ControlKind::RadioPair: {
            const bool on = std::get<bool>(v);
            findChild<QRadioButton*>(objectName)->setChecked(on);
            // Both buttons are set. Unticking the first does not tick its partner, so a false
            // value would otherwise leave the pair with neither chosen.
            findChild<QRadioButton*>(objectName + QStringLiteral("No"))->setChecked(!on);
            break;
        }
        case ControlKind::Number:
            findChild<QSpinBox*>(objectName)->setValue(std::get<int>(v));
            break;
        case ControlKind::DateFormat: {
            // An index from outside the list, such as -1 or 12, shows the first format instead of
            // an empty box.
            const int index = std::get<int>(v);
            findChild<QComboBox*>(objectName)
                ->setCurrentIndex(index >= 0 && index < 12 ? index : 0);
            break;
        }
        case ControlKind::Colour:
            findChild<TColourSample*>(objectName)->setColour(std::get<int>(v));
            break;
        case ControlKind::HotKey:
            findChild<THotKeyEdit*>(objectName)->setShortcutText(std::get<QString>(v));
            break;
        }
    }
    for (std::size_t i = 0; i < CommandBoxes().size(); ++i)
        findChild<QCheckBox*>(name(CommandBoxes()[i].objectName))->setChecked(commands[i]);

    auto* snap = findChild<QCheckBox*>(QStringLiteral("chkSnapToDesk"));
    auto* useKey = findChild<QCheckBox*>(QStringLiteral("chkUseAddURL_hotkey"));
    // toggled is sent only when a tick changes, so a box that was loaded with its initial state
    // sends nothing. The direct call below brings the dependent fields in line in either case.
    connect(snap, &QCheckBox::toggled, this, &SettingsDialog::followTicks);
    connect(useKey, &QCheckBox::toggled, this, &SettingsDialog::followTicks);
    followTicks();
}

// The snap distance is editable only while snapping is on; the key field
// only while the key is used.
void SettingsDialog::followTicks()
{
    auto* spin = findChild<QSpinBox*>(QStringLiteral("edSnapThreshold"));
    const bool readOnly = !findChild<QCheckBox*>(QStringLiteral("chkSnapToDesk"))->isChecked();
    // Read-only, not disabled, and the number is left alone: store() still saves it while snapping
    // is off, and it is there when snapping is turned on again.
    spin->setReadOnly(readOnly);
    // Read-only looks it: no arrows, and the dialog's colour behind the number.
    spin->setButtonSymbols(readOnly ? QAbstractSpinBox::NoButtons : QAbstractSpinBox::UpDownArrows);
    // Starts from the dialog's palette on every call, so when snapping is turned on again the
    // normal background returns without having been saved.
    QPalette look = palette();
    if (readOnly)
        look.setBrush(QPalette::Base, palette().window());
    spin->setPalette(look);
    findChild<THotKeyEdit*>(QStringLiteral("edAddURL_hotkeytext"))
        ->setEnabled(findChild<QCheckBox*>(QStringLiteral("chkUseAddURL_hotkey"))->isChecked());
}

// The reverse of load(), over the same table. It reads the widgets directly, so it also works
// after the dialog has closed, as long as the object still exists.
void SettingsDialog::store(PithbookSettings& settings) const
{
    for (const Control& c : Controls()) {
        const SettingDef* def = FindSetting(name(c.setting));
        if (!def)
            continue;
        const QString objectName = name(c.objectName);
        switch (c.kind) {
        case ControlKind::Check:
            def->set(settings, findChild<QCheckBox*>(objectName)->isChecked());
            break;
        case ControlKind::RadioPair:
            // Reading the first button is enough: the second is its opposite.
            def->set(settings, findChild<QRadioButton*>(objectName)->isChecked());
            break;
        case ControlKind::Number:
            // Limited again because the spin box corrects itself only when its value changes. It
            // starts at 0, so loading a stored 0 sends no signal and a field limited to 1 to 100
            // would still hold 0; here it is saved as 1.
            def->set(settings,
                     std::clamp(findChild<QSpinBox*>(objectName)->value(), c.low, c.high));
            break;
        case ControlKind::DateFormat:
            // A combo box with nothing selected reports -1, which is stored as 0, the first
            // format.
            def->set(settings, std::max(0, findChild<QComboBox*>(objectName)->currentIndex()));
            break;
        case ControlKind::Colour:
            def->set(settings, int(findChild<TColourSample*>(objectName)->colour()));
            break;
        case ControlKind::HotKey:
            // Read even while the field is disabled, so unticking the hot key box does not lose
            // the combination.
            def->set(settings, findChild<THotKeyEdit*>(objectName)->shortcutText());
            break;
        }
    }
}

SettingsDialog::CommandStates SettingsDialog::commandStates() const
{
    CommandStates states{};
    for (std::size_t i = 0; i < CommandBoxes().size(); ++i)
        states[i] = findChild<QCheckBox*>(name(CommandBoxes()[i].objectName))->isChecked();
    return states;
}

QString SettingsDialog::currentPage() const
{
    // An empty stack has no current widget, and the result is then an empty string.
    return m_pages->currentWidget() ? m_pages->currentWidget()->objectName() : QString();
}

// Opens the colour choice on the colour now seen, with a system colour resolved through the
// palette. A choice is kept as a fixed RGB value, so picking even the same shade replaces
// clWindowText; without a choice the sample stays as it was.
void SettingsDialog::chooseColour(TColourSample* sample)
{
    const QColor now = QuoteCellPainting::ToQColor(sample->colour(), palette());
    if (const auto chosen =
            Ask::color(now, this, QCoreApplication::translate("TSettingsForm", "Change color")))
        sample->setColour(SettingsPage::ToTColor(*chosen));
}

void SettingsDialog::showEvent(QShowEvent* event)
{
    // The base class goes first. The frame is measured after that, so that the title bar and
    // borders can be counted in the centring.
    QDialog::showEvent(event);
    // Centred on the screen, not over the main window.
    if (QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen()) {
        // Uses the screen the parent is on, which matters with several monitors, and its available
        // area, which leaves out taskbars and panels. This runs at each show event, so a dialog
        // shown again returns to the centre.
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}
