/*
 * Shows the program's modal messages in a fixed-size window and returns the user's answer as a
 * ModalResult. The public functions choose captions and a button set and hand them to showMessage,
 * which either takes a prepared answer from the seam state or builds a MessageWindow, runs it and
 * deletes it; both ways end in a log entry. Inside the window three answer buttons are reused for
 * every layout: a use function sets their captions, places and visibility, and the first visible
 * one then gets the focus. Clicking one ends the dialog with the result it was bound to at
 * construction.
 */
#include "MessageDialog.h"
#include "Theme.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>

#include <functional>

namespace
{

constexpr int kButtonHeight = 25;
constexpr int kHelpButtonSize = 24;
constexpr int kIconSize = 32;
constexpr int kStripWidth = 4;
constexpr int kTextLeft = 56;

// The title is an untranslated literal that is merely marked for extraction; MessageTitle
// translates it at each call, so the static table does not fix a language.
struct KindLook {
    const char* title;
    int tcolor; // 0x00BBGGRR, as the colours were first chosen
    QStyle::StandardPixmap icon;
};

const KindLook& lookOf(MessageKind kind)
{
    static const KindLook looks[] = {
        {QT_TRANSLATE_NOOP("Message", "Warning"), 0x0000FF, QStyle::SP_MessageBoxWarning},
        {QT_TRANSLATE_NOOP("Message", "Error"), 0x0080FF, QStyle::SP_MessageBoxCritical},
        {QT_TRANSLATE_NOOP("Message", "Information"), 0x1DAF2F, QStyle::SP_MessageBoxInformation},
        {QT_TRANSLATE_NOOP("Message", "Confirmation"), 0xD88D49, QStyle::SP_MessageBoxQuestion},
    };
    // The rows are in the order of the MessageKind values, which serve as indexes, so a new kind
    // needs its row in the same place. A value outside 0 to 3 falls back to the Warning row.
    const int i = int(kind);
    return looks[(i >= 0 && i < 4) ? i : 0];
}

QFont messageFont(int pixelSize)
{
    // The family is looked up once, on the first call, and kept. The font database needs the
    // application object, so no message font may be requested before that exists.
    static const QString family = [] {
        const QString verdana = QStringLiteral("Verdana");
        if (QFontDatabase::families().contains(verdana, Qt::CaseInsensitive))
            return verdana;
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }();
    QFont font(family);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    return font;
}

// Messages are written with Windows line ends and sometimes with LF CR
// pairs; each pair is one line break.
QString normalizedLineBreaks(QString text)
{
    // The two-character pairs come first in the pattern; otherwise "\r\n" would match as two
    // single breaks. With this order "a\r\n\r\nb" becomes "a\n\nb", which keeps the empty line.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n\r|\r|\n"));
    return text.replace(breaks, QStringLiteral("\n"));
}

struct SeamState {
    QList<int> answers;
    bool unattended = false;
    QList<MessageSeam::Entry> log;
};

SeamState& seam()
{
    static SeamState state;
    return state;
}

QWidget* currentOwner()
{
    // A modal window blocks the others, so a message raised from one must be owned by it to stay
    // in front and take input.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    QWidget* active = QApplication::activeWindow();
    // A menu or tooltip closes on its own; the window behind it owns the message.
    while (active && (active->windowType() == Qt::Popup || active->windowType() == Qt::ToolTip))
        active = active->parentWidget() ? active->parentWidget()->window() : nullptr;
    return active;
}

int showMessage(MessageKind kind, const QString& text, const QString& helpReference,
                const QStringList& captions, int unattendedAnswer,
                const std::function<void(MessageWindow&)>& useButtons)
{
    MessageSeam::Entry entry;
    entry.kind = kind;
    entry.text = text;
    entry.helpReference = helpReference;
    for (const QString& caption : captions)
        if (!caption.isEmpty()) // a button left out
            entry.captions << caption;

    SeamState& s = seam();
    // Queued answers win over unattended mode and are used up in order. They are not marked
    // unexpected, and the queued value is returned as it is, without the mapping applied to a real
    // dialog's result.
    if (!s.answers.isEmpty()) {
        entry.result = s.answers.takeFirst();
    } else if (s.unattended) {
        entry.result = unattendedAnswer;
        entry.unexpected = true;
    } else {
        // The owner may go away while the message is up; so may the message.
        QPointer<MessageWindow> dialog = new MessageWindow(currentOwner());
        dialog->setMessage(kind, text, helpReference);
        useButtons(*dialog);
        Theme::dress(dialog);
        const int result = dialog->exec();
        // If the owner was destroyed during exec, it took the dialog with it and the pointer is
        // now null, so nothing is deleted twice.
        delete dialog.data();
        // Any result other than Yes or No counts as Cancel, including the 0 that exec gives when
        // the window goes away without an answer.
        entry.result = (result == MrYes || result == MrNo) ? result : MrCancel;
    }
    // The entry is added once the answer is known, so a message raised while another is still open
    // is logged before it.
    s.log.append(entry);
    return entry.result;
}

} // namespace

QString MessageCaption(MessageKind kind)
{
    return QCoreApplication::translate("Message", "Pithbook - ") + MessageTitle(kind);
}

QString MessageTitle(MessageKind kind)
{
    return QCoreApplication::translate("Message", lookOf(kind).title);
}

QColor MessageTitleColor(MessageKind kind)
{
    const int c = lookOf(kind).tcolor;
    // The lowest byte is red, so 0x1DAF2F gives red 0x2F, green 0xAF and blue 0x1D. Passing the
    // number straight to QColor would swap red and blue.
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

int MessageYesNo(MessageKind kind, const QString& text, const QString& helpReference)
{
    return showMessage(kind, text, helpReference,
                       {QCoreApplication::translate("Message", "&Yes"),
                        QCoreApplication::translate("Message", "&No")},
                       MrCancel, [](MessageWindow& d) { d.useYesNo(); });
}

int MessageOk(MessageKind kind, const QString& text, const QString& helpReference)
{
    return showMessage(kind, text, helpReference, {QCoreApplication::translate("Message", "&OK")},
                       MrYes, [](MessageWindow& d) { d.useOk(); });
}

int MessageChoice(MessageKind kind, const QString& text, const QString& helpReference,
                  const QString& thirdCaption, const QString& secondCaption,
                  const QString& firstCaption)
{
    // The captions go into the log list leftmost first, the reverse of the parameter order. The
    // lambda may capture by reference because showMessage calls it before returning.
    return showMessage(
        kind, text, helpReference, {firstCaption, secondCaption, thirdCaption}, MrCancel,
        [&](MessageWindow& d) { d.useChoice(thirdCaption, secondCaption, firstCaption); });
}

MessageWindow::MessageWindow(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                         Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("TDynaMess"));
    setFixedSize(ClientWidth, ClientHeight);
    setSizeGripEnabled(false);

    auto* band = new QWidget(this);
    band->setObjectName(QStringLiteral("pnTitle"));
    band->setGeometry(0, 0, ClientWidth, BandHeight);
    band->setAutoFillBackground(true);
    // The band is the colour of a text field, its title the colour of a
    // field's text: white and black on a light desktop, readable on a dark one.
    band->setBackgroundRole(QPalette::Base);

    icon_ = new QLabel(band);
    icon_->setObjectName(QStringLiteral("imgKind"));
    icon_->setGeometry(12, (BandHeight - kIconSize) / 2, kIconSize, kIconSize);

    title_ = new QLabel(band);
    title_->setObjectName(QStringLiteral("lblTitle"));
    title_->setGeometry(kTextLeft, 0, ClientWidth - kTextLeft - 8, BandHeight);
    title_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    title_->setFont(messageFont(24));

    auto* rule = new QFrame(this);
    rule->setGeometry(0, BandHeight, ClientWidth, 1);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Plain);
    rule->setForegroundRole(QPalette::Mid);

    const int middleHeight = ClientHeight - BandHeight - ButtonBarHeight;
    // The middle area is 217 - 50 - 38 = 129 high, so the 106 high text starts at 50 + 11 = 61 and
    // ends at 167, above the button bar that begins at 179.
    const int textTop = BandHeight + (middleHeight - TextHeight) / 2;

    strip_ = new QWidget(this);
    strip_->setObjectName(QStringLiteral("pnStrip"));
    strip_->setGeometry(kTextLeft - 10 - kStripWidth, textTop, kStripWidth, TextHeight);
    strip_->setAutoFillBackground(true);

    text_ = new QLabel(this);
    text_->setObjectName(QStringLiteral("lblText"));
    text_->setGeometry(kTextLeft, textTop, TextWidth, TextHeight);
    text_->setFont(messageFont(12));
    text_->setWordWrap(true);
    text_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Messages quote user data (folder names, search text): never rich text.
    text_->setTextFormat(Qt::PlainText);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("pnButtons"));
    bar->setGeometry(0, ClientHeight - ButtonBarHeight, ClientWidth, ButtonBarHeight);
    bar->setFrameShape(QFrame::NoFrame);

    const int buttonTop = (ButtonBarHeight - kButtonHeight) / 2;
    // All three buttons start in the same place at the right edge. The use functions later change
    // x and width but keep the y and height set here. The result is bound to the button, not to
    // its caption, so relabelling never changes the answer.
    auto makeButton = [&](const char* name, const QString& caption, int result) {
        auto* button = new QPushButton(caption, bar);
        button->setObjectName(QLatin1String(name));
        button->setGeometry(ClientWidth - ButtonMargin - ButtonWidth, buttonTop, ButtonWidth,
                            kButtonHeight);
        connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
        return button;
    };
    bYes_ = makeButton("bYes", tr("&Yes"), MrYes);
    bNo_ = makeButton("bNo", tr("&No"), MrNo);
    bCancel_ = makeButton("bCancel", tr("&Cancel"), MrCancel);

    bHelp_ = new QPushButton(bar);
    bHelp_->setObjectName(QStringLiteral("bHelp"));
    bHelp_->setGeometry(ButtonMargin, (ButtonBarHeight - kHelpButtonSize) / 2, kHelpButtonSize,
                        kHelpButtonSize);
    // Without auto-default, the help button does not become the default when it is tabbed to, so
    // Enter still gives the answer of the default button. Tab-only focus likewise keeps a mouse
    // click on help from taking the focus off the answers.
    bHelp_->setAutoDefault(false);
    bHelp_->setFocusPolicy(Qt::TabFocus);
    bHelp_->setToolTip(tr("Help"));
    // A plain question mark: the styles' help icons vary too much, or are missing.
    bHelp_->setText(QStringLiteral("?"));
    QFont helpFont = bHelp_->font();
    helpFont.setBold(true);
    bHelp_->setFont(helpFont);
    connect(bHelp_, &QPushButton::clicked, this, &MessageWindow::showHelp);

    // Gives the window a complete state before any caller configures it. Both calls use the labels
    // and buttons made above, so they must stay after them.
    setMessage(Warning, QString(), QString());
    useYesNo();

    // Centred on the screen the owner is on.
    QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (screen)
        move(screen->availableGeometry().center() - rect().center());
}

void MessageWindow::setMessage(MessageKind kind, const QString& text, const QString& helpReference)
{
    kind_ = kind;
    helpReference_ = helpReference;
    setWindowTitle(MessageCaption(kind));
    title_->setText(MessageTitle(kind));
    const QColor colour = MessageTitleColor(kind);
    // The title label draws its text with the WindowText role, while the strip fills its
    // background with the Window role, so the same colour is set under a different role for each.
    QPalette titlePalette = title_->palette();
    titlePalette.setColor(QPalette::WindowText, colour);
    title_->setPalette(titlePalette);
    QPalette stripPalette = strip_->palette();
    stripPalette.setColor(QPalette::Window, colour);
    strip_->setPalette(stripPalette);
    icon_->setPixmap(style()->standardIcon(lookOf(kind).icon).pixmap(kIconSize, kIconSize));
    text_->setText(normalizedLineBreaks(text));
}

void MessageWindow::useYesNo()
{
    // With right at 383, No spans 303 to 383 and Yes spans 213 to 293, leaving one margin of 10
    // between them.
    const int right = ClientWidth - ButtonMargin;
    bYes_->setText(tr("&Yes"));
    bNo_->setText(tr("&No"));
    bNo_->setGeometry(right - ButtonWidth, bNo_->y(), ButtonWidth, bNo_->height());
    bYes_->setGeometry(right - 2 * ButtonWidth - ButtonMargin, bYes_->y(), ButtonWidth,
                       bYes_->height());
    bYes_->setVisible(true);
    bNo_->setVisible(true);
    bCancel_->setVisible(false);
    focusFirstVisibleButton();
}

void MessageWindow::useOk()
{
    // The first button doubles as OK, which is why MessageOk answers MrYes rather than MrOk.
    bYes_->setText(tr("&OK"));
    bYes_->setGeometry(ClientWidth - ButtonMargin - ButtonWidth, bYes_->y(), ButtonWidth,
                       bYes_->height());
    bYes_->setVisible(true);
    bNo_->setVisible(false);
    bCancel_->setVisible(false);
    focusFirstVisibleButton();
}

void MessageWindow::useChoice(const QString& thirdCaption, const QString& secondCaption,
                          const QString& firstCaption)
{
    bYes_->setText(firstCaption);
    bNo_->setText(secondCaption);
    bCancel_->setText(thirdCaption);
    // Each button is as wide as its caption with two blanks either side, laid
    // out leftwards from the right edge.
    const QFontMetrics metrics(font());
    int right = ClientWidth - ButtonMargin;
    // Runs from the rightmost button to the leftmost. A padded caption 44 wide gives a width of
    // 50, so that button starts at 333 and the next one ends at 323. A skipped button does not
    // move the edge, so the others close the gap.
    for (QPushButton* button : {bCancel_, bNo_, bYes_}) {
        if (button->text().isEmpty()) { // a question with two answers
            button->setVisible(false);
            continue;
        }
        const QString padded = QStringLiteral("  ") + button->text() + QStringLiteral("  ");
        const int width = metrics.horizontalAdvance(padded) + 6;
        button->setGeometry(right - width, button->y(), width, button->height());
        button->setVisible(true);
        right -= width + ButtonMargin;
    }
    focusFirstVisibleButton();
}

QStringList MessageWindow::buttonCaptions() const
{
    QStringList captions;
    for (QPushButton* button : {bYes_, bNo_, bCancel_}) {
        // Visibility is asked relative to this window, so the captions are also right before the
        // window has been shown, when isVisible would be false for every button.
        if (button->isVisibleTo(this))
            captions << button->text();
    }
    return captions;
}

void MessageWindow::reject()
{
    // QDialog's own reject would finish with 0; this finishes with MrCancel, so code that runs the
    // window directly gets a ModalResult too.
    done(MrCancel);
}

void MessageWindow::keyPressEvent(QKeyEvent* event)
{
    // Esc is answered when the key comes up, so its press must not reach
    // QDialog, which would close the window at once.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void MessageWindow::keyReleaseEvent(QKeyEvent* event)
{
    // Esc clicks the rightmost visible button, so it answers Cancel with three buttons, No with
    // Yes and No, and MrYes with OK alone. Closing by the title bar differs: it goes through
    // reject and gives MrCancel in each case.
    if (event->key() == Qt::Key_Escape && !event->isAutoRepeat()) {
        event->accept();
        for (QPushButton* button : {bCancel_, bNo_, bYes_}) {
            if (button->isVisibleTo(this)) {
                button->click();
                return;
            }
        }
        return;
    }
    QDialog::keyReleaseEvent(event);
}

void MessageWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Chosen again after the base class has handled the event, so the window opens with the first
    // answer focused whatever had the focus before.
    focusFirstVisibleButton();
}

void MessageWindow::focusFirstVisibleButton()
{
    for (QPushButton* button : {bYes_, bNo_, bCancel_}) {
        if (button->isVisibleTo(this)) {
            // Default and focus go to the same button, so Enter and Space give the same answer
            // when the window opens.
            button->setDefault(true);
            button->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void MessageWindow::showHelp()
{
    // Does not finish the dialog: the question stays open after help is shown.
    ShowHelpReference(helpReference_);
}

namespace MessageSeam
{
void queueAnswer(int result)
{
    seam().answers.append(result);
}
void setUnattended(bool on)
{
    seam().unattended = on;
}
const QList<Entry>& log()
{
    // This is the live list, not a copy: a reference kept by the caller sees later messages and is
    // emptied by reset.
    return seam().log;
}
void reset()
{
    // Assigns into the one static state instead of replacing the object, so references obtained
    // from seam or log stay valid.
    seam() = SeamState();
}
} // namespace MessageSeam
