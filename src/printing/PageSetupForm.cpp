/*
 * Lets the user edit a print page setup and shows the header, footer and quotation fonts in live
 * samples. The build functions create the controls and keep pointers to them in members, then
 * fill() loads the given values. From then on a change to a margin, header or footer goes through
 * refresh(), which corrects margins and redraws the header and footer samples. The chosen fonts
 * have no control that holds them, so they live in m_bodyFont and in fontSpec of m_header and
 * m_footer. pageSetup() and details() read controls and fonts back when asked.
 */
#include "PageSetupForm.h"

#include "ui/Ask.h"
#include "ui/HelpWindow.h"
#include "ui/Theme.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace
{
const char kTopic[] = "Using Pithbook\\Print Page Setup.htm";
// The text sits outside the class, so it is marked with the class name as its translation context;
// tr(kFontHint) inside the dialog then finds the translation.
const char kFontHint[] =
    QT_TRANSLATE_NOOP("PageSetupDialog", "Change the font name, color, size and style");

// The label fills its own background, because without that the sample colour set in the palette
// would not be painted. The hand cursor tells the user it can be clicked, but a QLabel has no
// click signal: the caller has to install the dialog's event filter on it.
QLabel* sampleLabel(const QString& name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, QColor(Theme::PrintSample));
    label->setPalette(p);
    label->setMinimumHeight(28);
    label->setContentsMargins(6, 2, 6, 2);
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

// Changes a copy of the label's present palette and not a fresh one, so the background from
// sampleLabel() survives while the text colour follows the setting.
void showFont(QLabel* sample, const FontSpec& setting)
{
    sample->setFont(setting.font());
    QPalette p = sample->palette();
    p.setColor(QPalette::WindowText, setting.qcolor());
    sample->setPalette(p);
}
} // namespace

PageSetupDialog::PageSetupDialog(const PageSetup& setup, const PrintDetails& details,
                               const PageVariableValues& sampleValues, QWidget* parent)
    : QDialog(parent), m_sampleValues(sampleValues)
{
    setObjectName(QStringLiteral("TPageSetupForm"));
    setWindowTitle(tr("Ovix Pithbook - Print Page Setup"));

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(buildMargins());
    top->addWidget(buildDetails());
    layout->addLayout(top);
    layout->addWidget(buildBody());
    layout->addWidget(buildPart(m_header, "Header", tr(" Header "),
                                tr("Print this header on the top of each page"),
                                tr("Header text")));
    layout->addWidget(buildPart(m_footer, "Footer", tr(" Footer "),
                                tr("Print this footer on the bottom of each page"),
                                tr("Footer text")));

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* help = buttons->addButton(QDialogButtonBox::Help);
    QPushButton* preview = buttons->addButton(tr("P&review"), QDialogButtonBox::ActionRole);
    preview->setObjectName(QStringLiteral("MMButton5"));
    QPushButton* print = buttons->addButton(tr("&Print"), QDialogButtonBox::ActionRole);
    print->setObjectName(QStringLiteral("MMButton7"));
    QPushButton* ok = buttons->addButton(tr("&OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("bOK"));
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(tr("&Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("bCancel"));
    connect(help, &QPushButton::clicked, this, [] { ShowHelpTopic(QString::fromLatin1(kTopic)); });
    // The action is looked up at the click, since it is set after construction and may be empty.
    // It gets the values on screen at that moment, and the dialog stays open because this button
    // neither accepts nor rejects.
    connect(preview, &QPushButton::clicked, this, [this] {
        if (m_preview)
            m_preview(pageSetup(), this);
    });
    connect(print, &QPushButton::clicked, this, [this] {
        if (m_print)
            m_print(pageSetup(), this);
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Ties the dialog to the size its layout asks for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Has to come after all the build functions. Setting a control emits signals that run
    // refresh(), and that touches the margins, the header and the footer together, so a control
    // not yet built would be a null pointer.
    fill(setup, details);
}

QWidget* PageSetupDialog::buildMargins()
{
    auto* box = new QGroupBox(tr(" Margins "), this);
    auto* grid = new QGridLayout(box);
    const char* captions[] = {QT_TR_NOOP("Left margin"), QT_TR_NOOP("Right margin"),
                              QT_TR_NOOP("Top margin"), QT_TR_NOOP("Bottom margin")};
    // Left, right, top, bottom: fill() and pageSetup() address m_margins by the same positions, so
    // a change of order has to be made in all three.
    const char* names[] = {"edLeftMargin", "edRightMargin", "edTopMargin", "edBottomMargin"};
    for (int i = 0; i < 4; ++i) {
        auto* spin = new QSpinBox(box);
        Theme::markFieldFrame(spin);
        spin->setObjectName(QString::fromLatin1(names[i]));
        // Wide enough to type a value out of range, which the refresh brings back.
        spin->setRange(-9999, 9999);
        // valueChanged then comes when the entry is finished and not at each key. Otherwise
        // refresh() could correct a half-typed number under the user's hands.
        spin->setKeyboardTracking(false);
        grid->addWidget(new QLabel(tr(captions[i]), box), i, 0);
        grid->addWidget(spin, i, 1);
        grid->addWidget(new QLabel(tr("MM"), box), i, 2);
        connect(spin, &QSpinBox::valueChanged, this, [this] { refresh(); });
        m_margins[i] = spin;
    }
    return box;
}

QWidget* PageSetupDialog::buildDetails()
{
    auto* box = new QGroupBox(tr(" Details To Print "), this);
    auto* v = new QVBoxLayout(box);
    // The order authorName, authorDates, quoteYear, rating, source is shared with fill() and
    // details(), which use the index alone. The boxes are not connected to refresh(), as no sample
    // depends on them.
    const char* captions[] = {QT_TR_NOOP("Author name"), QT_TR_NOOP("Author birth/death dates"),
                              QT_TR_NOOP("Year of quote"), QT_TR_NOOP("Rating of quote"),
                              QT_TR_NOOP("Source of quote")};
    const char* names[] = {"cbAuthorName", "cbAuthorDates", "cbQuoteYear", "cbRating", "cbSource"};
    for (int i = 0; i < 5; ++i) {
        m_details[i] = new QCheckBox(tr(captions[i]), box);
        m_details[i]->setObjectName(QString::fromLatin1(names[i]));
        v->addWidget(m_details[i]);
    }
    return box;
}

QWidget* PageSetupDialog::buildBody()
{
    auto* box = new QGroupBox(tr(" Format Of Quote "), this);
    auto* h = new QHBoxLayout(box);
    m_bodySample = sampleLabel(QStringLiteral("lblBodySample"), box);
    m_bodySample->setText(tr("Text of Quotation or Comment"));
    m_bodySample->installEventFilter(this);
    auto* font = new QPushButton(tr("Font..."), box);
    font->setObjectName(QStringLiteral("bBodyFont"));
    font->setToolTip(tr(kFontHint));
    // The body sample is redrawn here because refresh() brings only the margins and the header and
    // footer samples up to date.
    connect(font, &QPushButton::clicked, this, [this] {
        chooseFont(m_bodyFont);
        showFont(m_bodySample, m_bodyFont);
    });
    h->addWidget(m_bodySample, 1);
    h->addWidget(font);
    h->addWidget(colorButton(QStringLiteral("bBodyColor"), m_bodyFont, box));
    return box;
}

// Builds one group for either the header or the footer and stores its controls in `part`. The
// prefix makes the object names distinct: "Header" gives "cbShowHeader", "edHeaderText" and
// "rbHeaderLeft". The connections keep a reference to `part`, so it must be a member of the dialog
// and not a local.
QWidget* PageSetupDialog::buildPart(Part& part, const char* prefix, const QString& title,
                                   const QString& showCaption, const QString& textCaption)
{
    const QString p = QString::fromLatin1(prefix);
    auto* box = new QGroupBox(title, this);
    auto* grid = new QGridLayout(box);
    part.show = new QCheckBox(showCaption, box);
    part.show->setObjectName(QStringLiteral("cbShow") + p);
    part.text = new QLineEdit(box);
    part.text->setObjectName(QStringLiteral("ed") + p + QStringLiteral("Text"));
    // Applies to loaded text as well: when fill() sets a longer text, QLineEdit cuts it to 255
    // characters.
    part.text->setMaxLength(255);
    Theme::markFieldFrame(part.text);
    part.text->setMinimumWidth(320);
    part.font = new QPushButton(tr("Font..."), box);
    part.font->setObjectName(QStringLiteral("b") + p + QStringLiteral("Font"));
    part.font->setToolTip(tr(kFontHint));
    part.insert = new QPushButton(tr("Insert"), box);
    part.insert->setObjectName(QStringLiteral("b") + p + QStringLiteral("Insert"));
    part.insert->setToolTip(tr("Insert a special variable..."));
    part.alignment = new QButtonGroup(box);
    auto* radios = new QHBoxLayout;
    const char* captions[] = {QT_TR_NOOP("Left-aligned"), QT_TR_NOOP("Centered"),
                              QT_TR_NOOP("Right-aligned")};
    const char* names[] = {"Left", "Center", "Right"};
    for (int i = 0; i < 3; ++i) {
        auto* r = new QRadioButton(tr(captions[i]), box);
        r->setObjectName(QStringLiteral("rb") + p + QString::fromLatin1(names[i]));
        // The button ids 0, 1 and 2 are the values of HeaderFooter::alignment for left, centre and
        // right. fill(), refreshPart() and pageSetup() rely on them.
        part.alignment->addButton(r, i);
        radios->addWidget(r);
    }
    radios->addStretch();
    part.sample = sampleLabel(QStringLiteral("lbl") + p + QStringLiteral("Sample"), box);
    part.sample->installEventFilter(this);

    grid->addWidget(part.show, 0, 0, 1, 5);
    // The same first column in the header's and the footer's group.
    grid->setColumnMinimumWidth(0, 90);
    grid->addWidget(new QLabel(textCaption, box), 1, 0);
    grid->addWidget(part.text, 1, 1);
    // Created after the insert button and the radio buttons, so by creation order Tab would reach
    // it last; the setTabOrder() calls below put it between font and insert. It keeps a reference
    // to part.fontSpec.
    part.color = colorButton(QStringLiteral("b") + p + QStringLiteral("Color"), part.fontSpec, box);
    grid->addWidget(part.font, 1, 2);
    grid->addWidget(part.color, 1, 3);
    grid->addWidget(part.insert, 1, 4);
    // Tab goes along the row as the buttons stand.
    setTabOrder(part.font, part.color);
    setTabOrder(part.color, part.insert);
    grid->addLayout(radios, 2, 1, 1, 4);
    grid->addWidget(new QLabel(tr("Sample"), box), 3, 0);
    grid->addWidget(part.sample, 3, 1, 1, 4);

    QMenu* menu = variablesMenu(part.text);
    menu->setObjectName(QStringLiteral("menu") + p + QStringLiteral("Variables"));
    connect(part.insert, &QPushButton::clicked, this, [menu, button = part.insert] {
        menu->popup(button->mapToGlobal(button->rect().bottomLeft()));
    });
    connect(part.font, &QPushButton::clicked, this, [this, &part] {
        chooseFont(part.fontSpec);
        refresh();
    });
    connect(part.show, &QCheckBox::toggled, this, [this] { refresh(); });
    connect(part.text, &QLineEdit::textChanged, this, [this] { refresh(); });
    // One choice toggles two buttons, the old one off and the new one on, so refresh() runs twice
    // for it. It must therefore stay free of effects that add up.
    connect(part.alignment, &QButtonGroup::idToggled, this, [this] { refresh(); });
    return box;
}

QMenu* PageSetupDialog::variablesMenu(QLineEdit* edit)
{
    auto* menu = new QMenu(this);
    const std::pair<const char*, const char*> entries[] = {
        {QT_TR_NOOP("Page number"), "[PageNumber] "},
        {QT_TR_NOOP("Page count"), "[PageCount] "},
        {QT_TR_NOOP("Current date"), "[CurrentDate] "},
        {QT_TR_NOOP("Current time"), "[CurrentTime] "},
    };
    for (const auto& [caption, variable] : entries) {
        QAction* a = menu->addAction(tr(caption));
        const QString text = QString::fromLatin1(variable);
        // insert() puts the variable at the cursor and replaces a selection. It also emits
        // textChanged, so the sample follows without a further call.
        connect(a, &QAction::triggered, edit, [edit, text] { edit->insert(text); });
    }
    menu->addAction(tr("Note title/name"))->setVisible(false);
    return menu;
}

// The click handler holds `setting` by reference and writes to it long after this function has
// returned, so callers pass a FontSpec that lives as long as the dialog. A cancelled colour choice
// changes nothing.
QPushButton* PageSetupDialog::colorButton(const QString& name, FontSpec& setting, QWidget* parent)
{
    // The font dialog has no colour of its own: the colour is chosen beside it.
    auto* button = new QPushButton(tr("Colour..."), parent);
    button->setObjectName(name);
    button->setToolTip(tr("Change the colour of the text"));
    connect(button, &QPushButton::clicked, this, [this, &setting] {
        if (const std::optional<QColor> c = Ask::color(setting.qcolor(), this)) {
            setting.color = TColorFromColor(*c);
            // The button does not know whether its setting belongs to the body, the header or the
            // footer, so all the samples are redrawn; refresh() alone would leave out the body.
            showFont(m_bodySample, m_bodyFont);
            refresh();
        }
    });
    return button;
}

// A QFont carries no colour, so the setting's present colour is passed on to the new FontSpec. On
// cancel the setting stays as it was. The samples are left to the caller.
void PageSetupDialog::chooseFont(FontSpec& setting)
{
    const std::optional<QFont> font = Ask::font(setting.font(), this);
    if (font)
        setting = FontSpec::from(*font, setting.qcolor());
}

// Makes a click on a sample work like the font button beside it. The header and footer samples
// react only while enabled, that is while their check box is on; the body sample has no such
// switch. Returning true ends the handling of the event there.
bool PageSetupDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == m_bodySample) {
            chooseFont(m_bodyFont);
            showFont(m_bodySample, m_bodyFont);
            return true;
        }
        for (Part* part : {&m_header, &m_footer}) {
            if (watched == part->sample && part->sample->isEnabled()) {
                chooseFont(part->fontSpec);
                refresh();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void PageSetupDialog::fill(const PageSetup& setup, const PrintDetails& details)
{
    const int margins[] = {setup.leftMarginMM, setup.rightMarginMM, setup.topMarginMM,
                           setup.bottomMarginMM};
    for (int i = 0; i < 4; ++i)
        m_margins[i]->setValue(margins[i]);
    const bool flags[] = {details.authorName, details.authorDates, details.quoteYear,
                          details.rating, details.source};
    for (int i = 0; i < 5; ++i)
        m_details[i]->setChecked(flags[i]);
    const std::pair<Part*, const HeaderFooter*> parts[] = {{&m_header, &setup.header},
                                                           {&m_footer, &setup.footer}};
    for (const auto& [part, values] : parts) {
        part->show->setChecked(values->showOnPage);
        part->text->setText(values->text);
        // An alignment outside the three ids is brought to the nearest one, so a stored 7 selects
        // id 2, right-aligned, and -1 selects id 0, left-aligned.
        if (QAbstractButton* b = part->alignment->button(std::clamp(values->alignment, 0, 2)))
            b->setChecked(true);
        part->fontSpec = values->font;
    }
    m_bodyFont = setup.body;
    showFont(m_bodySample, m_bodyFont);
    // Needed although the setters above already run refresh() through their signals: assigning
    // fontSpec emits nothing, and a control that already had its value stays silent too.
    refresh();
}

// Correcting a margin emits valueChanged and so calls this function again from within. The
// comparison stops that: once ClampMargin() leaves the values unchanged, no further setValue()
// follows.
void PageSetupDialog::refresh()
{
    for (QSpinBox* spin : m_margins)
        if (spin->value() != ClampMargin(spin->value()))
            spin->setValue(ClampMargin(spin->value()));
    refreshPart(m_header);
    refreshPart(m_footer);
}

void PageSetupDialog::refreshPart(Part& part)
{
    const bool on = part.show->isChecked();
    for (QAbstractButton* b : part.alignment->buttons())
        b->setEnabled(on);
    part.font->setEnabled(on);
    part.color->setEnabled(on);
    part.insert->setEnabled(on);
    part.sample->setEnabled(on);
    // The field becomes read-only and is not disabled, so the text of a switched-off part can
    // still be selected and copied.
    part.text->setReadOnly(!on);
    // checkedId() is -1 while no button is checked; max() turns that into 0, left-aligned.
    // pageSetup() does the same.
    const int alignment = std::max(part.alignment->checkedId(), 0);
    part.sample->setAlignment(Qt::AlignVCenter | (alignment == 1   ? Qt::AlignHCenter
                                                  : alignment == 2 ? Qt::AlignRight
                                                                   : Qt::AlignLeft));
    showFont(part.sample, part.fontSpec);
    // Only the sample shows the variables expanded. The field keeps the text as typed, for example
    // with [PageNumber] in it, and pageSetup() returns it in that form.
    part.sample->setText(ExpandPageVariables(part.text->text(), 0, 0, m_sampleValues));
}

// Clamps the margins once more, so the result is within range whatever the spin boxes hold at this
// moment. The fonts come from the stored FontSpec values, not from the sample labels.
PageSetup PageSetupDialog::pageSetup() const
{
    PageSetup s;
    s.leftMarginMM = ClampMargin(m_margins[0]->value());
    s.rightMarginMM = ClampMargin(m_margins[1]->value());
    s.topMarginMM = ClampMargin(m_margins[2]->value());
    s.bottomMarginMM = ClampMargin(m_margins[3]->value());
    const std::pair<const Part*, HeaderFooter*> parts[] = {{&m_header, &s.header},
                                                           {&m_footer, &s.footer}};
    for (const auto& [part, values] : parts) {
        values->showOnPage = part->show->isChecked();
        values->text = part->text->text();
        values->alignment = std::max(part->alignment->checkedId(), 0);
        values->font = part->fontSpec;
    }
    s.body = m_bodyFont;
    return s;
}

PrintDetails PageSetupDialog::details() const
{
    // Filled by position, so the order here has to match both the fields of PrintDetails and the
    // check boxes made in buildDetails().
    return {m_details[0]->isChecked(), m_details[1]->isChecked(), m_details[2]->isChecked(),
            m_details[3]->isChecked(), m_details[4]->isChecked()};
}
