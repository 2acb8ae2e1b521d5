// How the quote editor is put together: its controls with their design
// names, the text toolbar and menus, the icon drop-down and the layout.

#include "QuoteEditor.h"

#include "session/DateField.h"
#include "editing/QuoteTextEdit.h"
#include "ui/HistoryComboBox.h"
#include "ui/StoredLength.h"
#include "ui/Theme.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
// Creates the quote editor's widgets, connects them to its commands and arranges them.
// buildControls has to run before buildTextCommands, which hooks its menu to rve, and before
// buildLayout, which places the controls. buildLayout also needs the toolbar and the icon button,
// so buildTextCommands and buildIconMenu come before it as well. The toolbar and menu entries hold
// little logic: their lambdas call the editor's commands, such as routeEdit, changeCase and
// setIcon. Qt's parent links own the widgets, so nothing is deleted by hand.
QLineEdit* lineEdit(QWidget* parent, const char* name, int maxLength = 0)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    // A length of 0 sets no limit here. The name, e-mail and home page fields get theirs later
    // from limitToTheRecords, and the date fields keep none.
    if (maxLength > 0)
        LimitStoredLength(e, maxLength);
    return e;
}

// Makes an editable box whose list doesn't grow when the user presses Enter; bSaveQClick adds the
// new entries. The editable state also gives the box the line edit that limitToTheRecords and
// buildControls reach for.
QComboBox* historyBox(QWidget* parent, const char* name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert); // entries come only from saving
    c->setMinimumContentsLength(6);
    // The width follows the minimum of six characters instead of the longest entry, so a long
    // saved name cannot widen the dialog.
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return c;
}

// Push buttons inside a QDialog are auto-default unless told otherwise, and Enter in a line edit
// would then click one of them. Create the dialog's buttons through this helper to keep that off.
QPushButton* button(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false); // Enter in a field never saves or closes
    return b;
}

// Builds the resource path from the bare name: author-email becomes
// :/share/icons/actions/author-email.svg.
QIcon actionIcon(const char* name)
{
    return QIcon(QStringLiteral(":/share/icons/actions/%1.svg").arg(QLatin1String(name)));
}

} // namespace

// The entries take no more than their fields of the records hold, counted
// in stored bytes, so that nothing typed is cut when it is saved.
void QuoteEditor::limitToTheRecords()
{
    using Q = QuoteRecord;
    using A = AuthorRecord;
    LimitStoredLength(edQName, A::EnteredSurnameLimit);
    LimitStoredLength(RzMultiEdit1, A::EnteredSurnameLimit);
    // The capacity is read from the type of the record's field, so the limit follows by itself
    // when that field is resized.
    LimitStoredLength(RzMultiEdit5, decltype(A::Email)::Capacity);
    LimitStoredLength(RzMultiEdit6, decltype(A::HomePage)::Capacity);
    // A combo box has no stored text of its own to limit, so the limit goes on its line edit. The
    // box must be editable by now, or lineEdit() would be null.
    LimitStoredLength(RzMultiEdit4->lineEdit(), decltype(Q::Source)::Capacity);
    LimitStoredLength(RzComboBox1->lineEdit(), decltype(Q::Publisher)::Capacity);
    LimitStoredLength(RzComboBox2->lineEdit(), decltype(Q::City)::Capacity);
    LimitStoredLength(RzComboBox3->lineEdit(), decltype(Q::Language)::Capacity);
}

// Creates the fields, buttons and text editor, then sets limits, event filters and drop rules. The
// order matters inside the method: a later block uses pointers set by an earlier one, and the size
// of the small buttons is taken from edQName.
void QuoteEditor::buildControls()
{
    edQName = lineEdit(this, "edQName");
    RzMultiEdit1 = lineEdit(this, "RzMultiEdit1");
    RzMultiEdit2 = lineEdit(this, "RzMultiEdit2");
    RzMultiEdit3 = lineEdit(this, "RzMultiEdit3");
    RzMultiEdit5 = lineEdit(this, "RzMultiEdit5");
    RzMultiEdit6 = lineEdit(this, "RzMultiEdit6");
    // The sample date passes through DateField, so the tooltip shows the form that DateField
    // writes. As 31 cannot be a month, the sample also makes the order of day and month plain.
    const QString dateHint =
        QCoreApplication::translate("TQuoteForm", "A date such as %1; leave empty for none")
            .arg(
                DateField::text(DateField::value(QStringLiteral("2001-12-31"), QLocale::system())));
    for (QLineEdit* date : {RzMultiEdit2, RzMultiEdit3})
        date->setToolTip(dateHint);

    Button1 = button(this, "Button1", QStringLiteral("..."));
    Button1->setToolTip(QCoreApplication::translate("TQuoteForm", "Choose an author"));
    MMButton3 = button(this, "MMButton3", QString());
    MMButton3->setIcon(actionIcon("author-email"));
    MMButton3->setToolTip(QCoreApplication::translate("TQuoteForm", "Write to this address"));
    // The button shows only a picture, so the accessible name gives screen readers the words that
    // its empty caption lacks. MMButton5 is treated alike.
    MMButton3->setAccessibleName(QCoreApplication::translate("TQuoteForm", "Send an e-mail"));
    MMButton5 = button(this, "MMButton5", QString());
    MMButton5->setIcon(actionIcon("author-homepage"));
    MMButton5->setToolTip(QCoreApplication::translate("TQuoteForm", "Open this page"));
    MMButton5->setAccessibleName(QCoreApplication::translate("TQuoteForm", "Open the home page"));
    // As high as the fields beside them, so the author rows stay close.
    const int fieldHeight = edQName->sizeHint().height();
    for (QPushButton* b : {Button1, MMButton3, MMButton5}) {
        b->setFixedSize(28, fieldHeight);
        // Tab reaches these buttons, but a mouse click on one leaves the focus in the field where
        // the user was typing.
        b->setFocusPolicy(Qt::TabFocus);
    }

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    // As tall as the author fields beside it, no taller.
    ListBox1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    Button2 = button(this, "Button2", QCoreApplication::translate("TQuoteForm", "Add"));
    MMButton1 = button(this, "MMButton1", QCoreApplication::translate("TQuoteForm", "Edit"));
    MMButton2 = button(this, "MMButton2", QCoreApplication::translate("TQuoteForm", "Remove"));

    // The year, the rating and the two edition fields take their lengths from QuoteFormRules at
    // creation, so limitToTheRecords leaves them out.
    edQDate = lineEdit(this, "edQDate", QuoteFormRules::YearMaxLength);
    cbBI = new QCheckBox(QCoreApplication::translate("TQuoteForm", "BC (Before Christ)"), this);
    cbBI->setObjectName(QStringLiteral("cbBI"));
    seRate = lineEdit(this, "seRate", QuoteFormRules::RatingMaxLength);
    for (QLineEdit* number : {edQDate, seRate})
        number->installEventFilter(this); // the key filter
    // This box has its own class, whose AddToHistory is used on saving, so it doesn't come from
    // historyBox. The two width settings are repeated here to size it like the other three.
    RzMultiEdit4 = new HistoryComboBox(this);
    RzMultiEdit4->setObjectName(QStringLiteral("RzMultiEdit4"));
    RzMultiEdit4->setMinimumContentsLength(6);
    RzMultiEdit4->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    CheckBox1 =
        new QCheckBox(QCoreApplication::translate("TQuoteForm", "Favorite Quotation"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    RzMultiEdit7 = lineEdit(this, "RzMultiEdit7", QuoteFormRules::EditionMaxLength);
    RzMultiEdit8 = lineEdit(this, "RzMultiEdit8", QuoteFormRules::EditionMaxLength);
    RzMultiEdit9 = lineEdit(this, "RzMultiEdit9");
    RzMultiEdit9->setToolTip(dateHint);
    RzComboBox1 = historyBox(this, "RzComboBox1");
    RzComboBox2 = historyBox(this, "RzComboBox2");
    RzComboBox3 = historyBox(this, "RzComboBox3");
    // Must come after the last of the fields it limits, since it uses their pointers without
    // testing them.
    limitToTheRecords();

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("mQuoteX"));
    frame->setFrameShape(QFrame::StyledPanel);
    // The frame is kept as a member because buildLayout places it and markThemedFrames marks it.
    // The editor inside is reached through rve.
    mQuoteX = frame;
    rve = new QuoteTextEdit(frame);
    rve->setObjectName(QStringLiteral("rve"));
    rve->setAccessibleName(QCoreApplication::translate("TQuoteForm", "Quotation Text"));
    // The editor draws no frame of its own; the panel around it already does, and two would show
    // as a double border.
    rve->setFrameShape(QFrame::NoFrame);
    rve->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(2, 2, 2, 2);
    RangeBar* bar = nullptr;
    // WithRangeBar returns the widget to place in the layout and hands the bar back through its
    // second argument. The next line uses that pointer at once, so the call has to stay ahead of
    // it.
    frameLayout->addWidget(WithRangeBar(rve, &bar, frame));
    bar->setObjectName(QStringLiteral("RangeBar2"));
    bar->setTogglesFrame(false); // the frame memo around it is the editor's frame

    MMButton4 = button(this, "MMButton4", QString());
    MMButton4->setIcon(QIcon(QStringLiteral(":/share/icons/ui/help-button.svg")));
    MMButton4->setToolTip(QCoreApplication::translate("TQuoteForm", "Help"));
    bSaveQ = button(this, "bSaveQ", QCoreApplication::translate("TQuoteForm", "&Save"));
    bCancelQ = button(this, "bCancelQ", QCoreApplication::translate("TQuoteForm", "&Cancel"));

    // Alt+Down in an author field opens the author chooser; text dropped on
    // a single-line field replaces its text.
    for (QLineEdit* f : {edQName, RzMultiEdit1, RzMultiEdit2, RzMultiEdit3, RzMultiEdit5,
                         RzMultiEdit6, edQDate, seRate, RzMultiEdit7, RzMultiEdit8})
        f->installEventFilter(this);
    // With drops switched off, Qt sends these fields no drag events, so textFieldDrop is not
    // consulted for them. RzMultiEdit9 has no event filter at all, which leaves this flag as its
    // only guard.
    for (QLineEdit* date : {RzMultiEdit2, RzMultiEdit3, RzMultiEdit9})
        date->setAcceptDrops(false);
    // The cast gives the list one element type; with HistoryComboBox and QComboBox pointers mixed,
    // the compiler could not deduce it.
    for (QComboBox* box :
         {static_cast<QComboBox*>(RzMultiEdit4), RzComboBox1, RzComboBox2, RzComboBox3}) {
        box->setAcceptDrops(false);
        // The line edit inside a combo box is a widget with its own drop flag, and a line edit
        // accepts drops by default. Switching off the box alone would still let text in.
        box->lineEdit()->setAcceptDrops(false);
    }
}

// Builds the toolbar and the editor's context menu, which share most commands. They differ in
// their target: the toolbar's Cut, Copy and Paste follow the focus, while the menu's act on rve.
void QuoteEditor::buildTextCommands()
{
    TBToolbar1 = new QToolBar(this);
    TBToolbar1->setObjectName(QStringLiteral("TBToolbar1"));
    TBToolbar1->setIconSize(QSize(16, 16));
    TBToolbar1->setToolButtonStyle(Qt::ToolButtonIconOnly);

    // Creates one action, connects it and appends it to the toolbar, so the order of the calls is
    // the order of the buttons. The slot parameter is auto because each lambda has a type of its
    // own.
    auto tool = [this](const char* name, const char* image, const QString& text,
                       const QString& hint, auto slot) {
        auto* a = new QAction(text, this);
        if (*image)
            Theme::setActionImage(a, QStringLiteral("actions/") + QLatin1String(image));
        a->setObjectName(QLatin1String(name));
        a->setToolTip(hint);
        connect(a, &QAction::triggered, this, slot);
        TBToolbar1->addAction(a);
        return a;
    };
    tool("actSelectAll", "select-all", QCoreApplication::translate("TQuoteForm", "Select all"),
         QCoreApplication::translate("TQuoteForm", "Select all"), [this] { rve->selectAll(); });
    tool("actClearAll", "remove-all", QCoreApplication::translate("TQuoteForm", "Clear all"),
         QCoreApplication::translate("TQuoteForm", "Clear all"), [this] { clearText(); });
    TBToolbar1->addSeparator();
    tool("actFont", "quote-font", QCoreApplication::translate("TQuoteForm", "Font"),
         QCoreApplication::translate("TQuoteForm", "Font name, style and size"),
         [this] { chooseFont(); });
    tool("actColour", "quote-color", QCoreApplication::translate("TQuoteForm", "Colour"),
         QCoreApplication::translate("TQuoteForm", "Font text color"), [this] { chooseColour(); });
    TBToolbar1->addSeparator();
    // Cut, Copy and Paste go through routeEdit, so they also work in a line edit or combo box that
    // has the focus. Select all, Clear all and Delete act on the quotation text wherever the focus
    // is.
    tool("actCut", "cut", QCoreApplication::translate("TQuoteForm", "Cut"),
         QCoreApplication::translate("TQuoteForm", "Cut"), [this] { routeEdit(EditOp::Cut); });
    tool("actCopy", "copy", QCoreApplication::translate("TQuoteForm", "Copy"),
         QCoreApplication::translate("TQuoteForm", "Copy"), [this] { routeEdit(EditOp::Copy); });
    tool("actPaste", "paste", QCoreApplication::translate("TQuoteForm", "Paste"),
         QCoreApplication::translate("TQuoteForm", "Paste"), [this] { routeEdit(EditOp::Paste); });
    tool("actDelete", "quote-delete", QCoreApplication::translate("TQuoteForm", "Delete"),
         QCoreApplication::translate("TQuoteForm", "Delete selected text"),
         [this] { rve->deleteSelection(); });
    TBToolbar1->addSeparator();
    // The two case actions are kept because their buttons need a style of their own.
    // widgetForAction finds a button only after the action has been added to the toolbar, which
    // tool() has done by then.
    QAction* lower = tool("actLowercase", "", QStringLiteral("ab"),
                          QCoreApplication::translate("TQuoteForm", "Lowercase selected text"),
                          [this] { changeCase(&QuoteFormRules::lowerAZ); });
    QAction* upper = tool("actUppercase", "", QStringLiteral("AB"),
                          QCoreApplication::translate("TQuoteForm", "UPPERCASE selected text"),
                          [this] { changeCase(&QuoteFormRules::upperAZ); });
    // The two case buttons show their text: there is no picture for them.
    for (QAction* a : {lower, upper})
        if (auto* b = qobject_cast<QToolButton*>(TBToolbar1->widgetForAction(a)))
            b->setToolButtonStyle(Qt::ToolButtonTextOnly);

    // The editor's own menu.
    m_textMenu = new QMenu(this);
    m_textMenu->setObjectName(QStringLiteral("menuText"));
    m_textMenu->addAction(QCoreApplication::translate("TQuoteForm", "Select all"), this,
                          [this] { rve->selectAll(); });
    m_textMenu->addAction(QCoreApplication::translate("TQuoteForm", "Clear all"), this,
                          [this] { clearText(); });
    m_textMenu->addSeparator();
    // Adds an entry that shows the platform's usual key beside its text, with the key taken from
    // Qt's standard sequences instead of being spelled out.
    auto menuEdit = [this](const QString& text, QKeySequence::StandardKey key, auto slot) {
        QAction* a = m_textMenu->addAction(text, this, slot);
        a->setShortcut(key); // shown only: the editor handles the keys itself
        // The narrow context ties the shortcut to the menu itself. A wider one would compete with
        // the editor for the same keys, and Qt runs neither side of an ambiguous shortcut.
        a->setShortcutContext(Qt::WidgetShortcut);
        // Some platforms hide shortcuts in context menus, so showing them is asked for explicitly.
        a->setShortcutVisibleInContextMenu(true);
    };
    // These three call rve directly, without routeEdit, because the menu is opened only from a
    // request made on rve.
    menuEdit(QCoreApplication::translate("TQuoteForm", "Cut"), QKeySequence::Cut,
             [this] { rve->cut(); });
    menuEdit(QCoreApplication::translate("TQuoteForm", "Copy"), QKeySequence::Copy,
             [this] { rve->copy(); });
    menuEdit(QCoreApplication::translate("TQuoteForm", "Paste"), QKeySequence::Paste,
             [this] { rve->paste(); });
    m_textMenu->addAction(QCoreApplication::translate("TQuoteForm", "Delete"), this,
                          [this] { rve->deleteSelection(); });
    m_textMenu->addSeparator();
    // The submenu passes its converters to the same changeCase as the toolbar and adds Capitalize,
    // which has no toolbar button.
    QMenu* caseMenu = m_textMenu->addMenu(
        QCoreApplication::translate("TQuoteForm", "Change case of selected to"));
    caseMenu->setObjectName(QStringLiteral("menuCase"));
    caseMenu->addAction(QCoreApplication::translate("TQuoteForm", "Capitalize"), this,
                        [this] { changeCase(&QuoteFormRules::capitalized); });
    caseMenu->addAction(QCoreApplication::translate("TQuoteForm", "lowercase"), this,
                        [this] { changeCase(&QuoteFormRules::lowerAZ); });
    caseMenu->addAction(QCoreApplication::translate("TQuoteForm", "UPPERCASE"), this,
                        [this] { changeCase(&QuoteFormRules::upperAZ); });
    m_textMenu->addSeparator();
    m_textMenu->addAction(
        QCoreApplication::translate("TQuoteForm", "Cancel")); // only closes the menu
    // This policy replaces the text editor's built-in menu with a signal, which the connection
    // below answers by opening m_textMenu.
    rve->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports the position in the coordinates of its viewport, so the viewport has
    // to map it to the screen. Mapping through rve itself would shift the menu by the viewport's
    // offset.
    connect(rve, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { m_textMenu->popup(rve->viewport()->mapToGlobal(pos)); });
}

// Builds the icon button with its menu. The button has no action of its own: it shows the current
// choice, and InstantPopup opens the menu as soon as it is pressed.
void QuoteEditor::buildIconMenu()
{
    TBSubmenuItem1 = new QToolButton(this);
    TBSubmenuItem1->setObjectName(QStringLiteral("TBSubmenuItem1"));
    TBSubmenuItem1->setToolTip(QCoreApplication::translate("TQuoteForm", "Icon for this quote"));
    TBSubmenuItem1->setPopupMode(QToolButton::InstantPopup);
    TBSubmenuItem1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    TBSubmenuItem1->setIconSize(QSize(16, 16));
    auto* menu = new QMenu(TBSubmenuItem1);
    menu->setObjectName(QStringLiteral("menuIcon"));
    // The range matches the one setIcon can show, with 0 as None and 1 to 20 as the numbered
    // pictures. Raise both limits together, or setIcon would show None for the new entries.
    for (int i = 0; i <= 20; ++i) {
        const QString text = i == 0 ? QCoreApplication::translate("TQuoteForm", "None")
                                    : QCoreApplication::translate("TQuoteForm", "Icon %1").arg(i);
        // The number is captured by value, since the loop variable is gone by the time the user
        // picks an entry. The picture for 3 is hot-03.svg, the same name that setIcon builds.
        QAction* a = menu->addAction(
            QIcon(QStringLiteral(":/share/icons/hot/hot-%1.svg").arg(i, 2, 10, QLatin1Char('0'))),
            text, this, [this, i] {
                // setIcon only stores and shows the icon and reports nothing. The event is noted
                // here, so that setting an icon from code, as at the end of this method, is not
                // taken for a choice by the user.
                setIcon(i);
                note(FormEvent::IconChosen);
            });
        a->setData(i);
    }
    menu->addSeparator();
    // The entry has no slot; picking it closes the menu and leaves the icon alone.
    menu->addAction(QCoreApplication::translate("TQuoteForm", "Cancel"));
    TBSubmenuItem1->setMenu(menu);
    // Gives the button its first picture and caption. It also replaces the icon-only style set
    // above with text beside the icon, and it needs TBSubmenuItem1 to exist.
    setIcon(0);
}

// Places the finished controls and sets the tab order. From top to bottom come the author and
// folder groups, the details grid, the text toolbar, the quotation text and the bottom buttons.
void QuoteEditor::buildLayout()
{
    auto label = [this](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        // The buddy link ties the caption to its field, and Qt's accessibility support uses it to
        // name a field that has no name of its own.
        l->setBuddy(buddy);
        return l;
    };

    auto* author = new QGroupBox(QCoreApplication::translate("TQuoteForm", " Author "), this);
    author->setObjectName(QStringLiteral("gbAuthor"));
    auto* ag = new QGridLayout(author);
    ag->setContentsMargins(6, 4, 6, 6);
    ag->setVerticalSpacing(2);
    // The position in this table is the grid row, so its order fixes what the user sees. The small
    // buttons further down are placed by plain row numbers that must agree with it.
    const std::array<std::pair<QString, QLineEdit*>, 6> authorRows{{
        {QCoreApplication::translate("TQuoteForm", "Author's Surname"), edQName},
        {QCoreApplication::translate("TQuoteForm", "Author's Firstname"), RzMultiEdit1},
        {QCoreApplication::translate("TQuoteForm", "Date Of Birth"), RzMultiEdit2},
        {QCoreApplication::translate("TQuoteForm", "Date Of Death"), RzMultiEdit3},
        {QCoreApplication::translate("TQuoteForm", "Contact E-mail"), RzMultiEdit5},
        {QCoreApplication::translate("TQuoteForm", "Home Page URL"), RzMultiEdit6},
    }};
    for (int r = 0; r < int(authorRows.size()); ++r) {
        ag->addWidget(label(authorRows[std::size_t(r)].first, authorRows[std::size_t(r)].second), r,
                      0);
        ag->addWidget(authorRows[std::size_t(r)].second, r, 1);
    }
    // Button1 goes beside the surname in row 0, MMButton3 beside the e-mail in row 4 and MMButton5
    // beside the home page in row 5. Adding or moving a row in the table means changing these
    // numbers too.
    ag->addWidget(Button1, 0, 2);
    ag->addWidget(MMButton3, 4, 2);
    ag->addWidget(MMButton5, 5, 2);
    ag->setColumnStretch(1, 1);

    auto* folders = new QGroupBox(
        QCoreApplication::translate("TQuoteForm", " Store Quote In Folder(s) "), this);
    folders->setObjectName(QStringLiteral("gbFolders"));
    auto* fl = new QHBoxLayout(folders);
    fl->setContentsMargins(6, 4, 6, 6);
    fl->addWidget(ListBox1, 1);
    auto* fb = new QVBoxLayout;
    fb->addWidget(Button2);
    fb->addWidget(MMButton1);
    fb->addWidget(MMButton2);
    // The stretch takes the spare height, so the three buttons stay together at the top of the
    // list.
    fb->addStretch();
    fl->addLayout(fb);
    for (QPushButton* b : {Button2, MMButton1, MMButton2})
        b->setMinimumWidth(64);

    auto* top = new QHBoxLayout;
    // The stretch factors divide the width three to two: 1000 pixels give the author group about
    // 600 and the folders about 400, as far as their minimum sizes allow.
    top->addWidget(author, 3);
    top->addWidget(folders, 2);

    // Two columns of label and field; the year and the rating are short, so
    // their check boxes stand beside them.
    auto* details = new QGridLayout;
    details->setVerticalSpacing(3);
    // Puts a field and its check box side by side, with a stretch behind them so that both stay at
    // the left edge of the cell. The row has no parent until addLayout takes it over.
    auto pair = [](QWidget* field, QWidget* mark) {
        auto* row = new QHBoxLayout;
        row->addWidget(field);
        row->addWidget(mark);
        row->addStretch();
        return row;
    };
    // The width comes from the font, so the text fits at other font sizes too. With digits 8
    // pixels wide, the year gets 7 times 8 plus 8, or 64 pixels, and the rating 4 times 8 plus 8,
    // or 40.
    edQDate->setFixedWidth(edQDate->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 8);
    seRate->setFixedWidth(seRate->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 8);
    details->addWidget(label(QCoreApplication::translate("TQuoteForm", "Year Of Quote"), edQDate),
                       0, 0);
    details->addLayout(pair(edQDate, cbBI), 0, 1);
    details->addWidget(label(QCoreApplication::translate("TQuoteForm", "Edition"), RzMultiEdit7), 0,
                       2);
    details->addWidget(RzMultiEdit7, 0, 3);
    details->addWidget(
        label(QCoreApplication::translate("TQuoteForm", "Rate It - 0 to 100"), seRate), 1, 0);
    details->addLayout(pair(seRate, CheckBox1), 1, 1);
    details->addWidget(
        label(QCoreApplication::translate("TQuoteForm", "Page Number"), RzMultiEdit8), 1, 2);
    details->addWidget(RzMultiEdit8, 1, 3);
    details->addWidget(
        label(QCoreApplication::translate("TQuoteForm", "Source Of Quote"), RzMultiEdit4), 2, 0);
    // The last two numbers are the row and column spans: the source takes one row and columns 1 to
    // 3, the full width beside its label.
    details->addWidget(RzMultiEdit4, 2, 1, 1, 3);
    details->addWidget(
        label(QCoreApplication::translate("TQuoteForm", "Publisher's Name"), RzComboBox1), 3, 0);
    details->addWidget(RzComboBox1, 3, 1);
    details->addWidget(
        label(QCoreApplication::translate("TQuoteForm", "City/Location"), RzComboBox2), 3, 2);
    details->addWidget(RzComboBox2, 3, 3);
    details->addWidget(label(QCoreApplication::translate("TQuoteForm", "Language"), RzComboBox3), 4,
                       0);
    details->addWidget(RzComboBox3, 4, 1);
    details->addWidget(
        label(QCoreApplication::translate("TQuoteForm", "Date Of Copyright"), RzMultiEdit9), 4, 2);
    details->addWidget(RzMultiEdit9, 4, 3);
    // Columns 1 and 3 hold the fields and share the spare width equally, while the label columns
    // stay as narrow as their texts.
    details->setColumnStretch(1, 1);
    details->setColumnStretch(3, 1);

    auto* textBar = new QHBoxLayout;
    textBar->addWidget(label(QCoreApplication::translate("TQuoteForm", "Quotation Text"), rve));
    // The toolbar takes the spare width and so pushes the icon caption and its button to the right
    // edge.
    textBar->addWidget(TBToolbar1, 1);
    textBar->addWidget(
        label(QCoreApplication::translate("TQuoteForm", "Quote Icon:"), TBSubmenuItem1));
    textBar->addWidget(TBSubmenuItem1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(MMButton4);
    // The stretch keeps help at the left and moves Save and Cancel to the right.
    bottom->addStretch();
    bottom->addWidget(bSaveQ);
    bottom->addWidget(bCancelQ);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(4);
    layout->addLayout(top);
    layout->addLayout(details);
    layout->addLayout(textBar);
    // Only the quotation text has a stretch factor among these rows, so it takes the extra height
    // when the dialog grows.
    layout->addWidget(mQuoteX, 1);
    layout->addLayout(bottom);

    // Tab moves row by row, left to right, as the fields are laid out; the
    // author's fields follow each other, the chooser's "..." button (also
    // Alt+Down in a name field) comes after them.
    const QList<QWidget*> order{
        edQName,  RzMultiEdit1, RzMultiEdit2, RzMultiEdit3, RzMultiEdit5, MMButton3,
        RzMultiEdit6, MMButton5, Button1,     ListBox1,     Button2,      MMButton1,
        MMButton2, edQDate,     cbBI,         RzMultiEdit7, seRate,       CheckBox1,
        RzMultiEdit8, RzMultiEdit4, RzComboBox1, RzComboBox2, RzComboBox3, RzMultiEdit9,
        TBSubmenuItem1, rve,    MMButton4,    bSaveQ,       bCancelQ};
    // Each call links one widget to the next, so the loop starts at 1 and 29 widgets need 28
    // calls. The pairs must be set from front to back to form one chain. A new control has to be
    // added to the list to get its place in it.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// Runs after buildControls, since it passes on the pointers set there. The list names its element
// type because the widgets have different classes. The quotation text is represented by mQuoteX,
// as rve has no frame.
void QuoteEditor::markThemedFrames()
{
    // The entry fields, the folder list and the frame memo show their frames
    // in the blue theme only.
    for (QWidget* field : std::initializer_list<QWidget*>{
             edQName, RzMultiEdit1, RzMultiEdit2, RzMultiEdit3, RzMultiEdit5, RzMultiEdit6, edQDate,
             seRate, RzMultiEdit7, RzMultiEdit8, RzMultiEdit9, RzMultiEdit4, RzComboBox1,
             RzComboBox2, RzComboBox3, ListBox1, mQuoteX})
        Theme::markFieldFrame(field);
}
