/*
 * Checks the message windows and the functions that open them, the seams that answer or record in
 * their place, the help window and the launching of links and programs. A message function does
 * not return until its window is answered, so a test first builds a MessageDriver, whose timer
 * fires inside the modal loop and acts on the window from there. The seams hold state shared by
 * the whole process, so it is cleared before and after every test and every data row. Tests with a
 * _data partner run once per row and fetch their columns by name.
 */
#include "ui/Ask.h"
#include "ui/HelpWindow.h"
#include "ui/Launch.h"
#include "ui/MessageDialog.h"

// Mouse clicks go through the window system, so a window blocked by a modal
// one does not get them.
#define QTEST_QPA_MOUSE_HANDLING

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDirIterator>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <functional>

namespace
{

using DialogAction = std::function<void(MessageWindow*)>;

// Runs `action` on the message window once it is up inside its modal loop.
// Should the action leave it open, the window is closed after a few seconds
// with a result no caller expects, so a failing test never hangs.
class MessageDriver : public QObject
{
public:
    // Build the driver before the blocking call and keep it alive across that call: its timer only
    // fires while an event loop runs, and in these tests that is the loop of the message window
    // itself. Lambdas passed in capture locals by reference, so those locals have to be declared
    // before the driver.
    explicit MessageDriver(DialogAction action) : action_(std::move(action))
    {
        // Connecting through a member pointer needs no slot declaration, which is why this class
        // does without Q_OBJECT.
        connect(&poll_, &QTimer::timeout, this, &MessageDriver::tick);
        poll_.start(10);
    }
    bool acted() const { return acted_; }

private:
    // Waits until the topmost modal widget is a visible message window, then runs the action on
    // the first tick that finds one. Later ticks only count towards the forced close, so one
    // driver acts on one window at most, even if several open during its life.
    void tick()
    {
        // The cast gives null both when nothing is modal and when the modal widget is of another
        // type, so the driver simply keeps polling in either case.
        auto* dialog = qobject_cast<MessageWindow*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        if (!acted_) {
            // Set before the call because an action may run an event loop of its own, as waiting
            // for the help window does; a tick entered meanwhile would then not start the action a
            // second time.
            acted_ = true;
            action_(dialog);
            return;
        }
        // Only ticks that find a message window still open are counted. At 10 ms each, the 501st
        // comes after roughly five seconds, and the -1 then fails the caller's comparison.
        if (++ticksAfter_ > 500)
            dialog->done(-1);
    }

    DialogAction action_;
    QTimer poll_;
    bool acted_ = false;
    int ticksAfter_ = 0;
};

enum class Function { YesNo, Ok, Choice };

// Opens one of the three kinds of message with fixed texts and blocks until it is answered, unless
// the seam supplies the answer. The result is the one the tests compare with MrYes, MrNo or
// MrCancel.
int callMessage(Function f, MessageKind kind = Confirmation, const QString& help = QString())
{
    switch (f) {
    case Function::YesNo:
        return MessageYesNo(kind, QStringLiteral("Remove it?"), help);
    case Function::Ok:
        return MessageOk(kind, QStringLiteral("Done."), help);
    case Function::Choice:
        // The captions are passed from the third button to the first, while the window and the log
        // list them from the first to the third. So "&Cancel" goes in first here and comes out
        // last in buttonCaptions().
        return MessageChoice(
            kind, QStringLiteral("Are you sure you want to delete the selected items?"), help,
            QStringLiteral("&Cancel"), QStringLiteral("Do&n't Delete"), QStringLiteral("&Delete"));
    }
    // Reached only with a value outside the enumeration, since every named case returns.
    return -1;
}

// Gives a window built by the test the same buttons callMessage would, but without entering a
// modal loop, so the test can show it and look at it step by step.
void useButtons(MessageWindow& dialog, Function f)
{
    switch (f) {
    case Function::YesNo:
        dialog.useYesNo();
        break;
    case Function::Ok:
        dialog.useOk();
        break;
    case Function::Choice:
        dialog.useChoice(QStringLiteral("&Cancel"), QStringLiteral("Do&n't Delete"),
                         QStringLiteral("&Delete"));
        break;
    }
}

// Gives the path of the page on show without its scheme, so a page at qrc:/help/Welcome.htm reads
// as "/help/Welcome.htm". Without a help window the result is empty, which makes a comparison fail
// instead of dereferencing null.
QString helpPath()
{
    HelpWindow* w = HelpWindow::instance();
    return w ? w->browser()->source().path() : QString();
}

QString helpPageTitle()
{
    HelpWindow* w = HelpWindow::instance();
    return w ? w->browser()->documentTitle() : QString();
}

} // namespace

// Data columns are stored as QVariant, so both enumerations have to be known to the meta-type
// system. The macro specialises a Qt template and therefore has to stand outside the unnamed
// namespace.
Q_DECLARE_METATYPE(Function)
Q_DECLARE_METATYPE(MessageKind)

class TestMessages : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before every test function and again before each data row.
    void init()
    {
        MessageSeam::reset();
        LaunchSeam::reset();
        // Has to follow the reset, which switches capturing off again. With capturing on, links
        // and programs are recorded instead of being opened or started.
        LaunchSeam::setCapturing(true);
    }
    void cleanup()
    {
        // A help window left open would otherwise carry its page and history into the next test,
        // because later calls reuse it.
        CloseHelpWindows();
        MessageSeam::reset();
        LaunchSeam::reset();
    }

    // --- the message functions, answered through their window ---

    void answers_data()
    {
        QTest::addColumn<Function>("function");
        QTest::addColumn<QString>("press"); // a button's name, or "close" for the title bar
        QTest::addColumn<int>("expected");
        QTest::addColumn<QStringList>("captions");
        const QStringList yesNo{"&Yes", "&No"};
        const QStringList ok{"&OK"};
        // Captions are expected from the first button to the third, the reverse of the order in
        // which useChoice takes them.
        const QStringList choice{"&Delete", "Do&n't Delete", "&Cancel"};
        QTest::newRow("yesno yes") << Function::YesNo << "bYes" << int(MrYes) << yesNo;
        QTest::newRow("yesno no") << Function::YesNo << "bNo" << int(MrNo) << yesNo;
        // Closing by the title bar gives MrCancel even where no Cancel button exists. That differs
        // from Escape, which answers a Yes/No message with MrNo and an OK message with MrYes.
        QTest::newRow("yesno closed") << Function::YesNo << "close" << int(MrCancel) << yesNo;
        // The OK message reuses the first button, so its object name is still bYes and its answer
        // is MrYes.
        QTest::newRow("ok ok") << Function::Ok << "bYes" << int(MrYes) << ok;
        QTest::newRow("ok closed") << Function::Ok << "close" << int(MrCancel) << ok;
        QTest::newRow("choice first") << Function::Choice << "bYes" << int(MrYes) << choice;
        QTest::newRow("choice second") << Function::Choice << "bNo" << int(MrNo) << choice;
        QTest::newRow("choice third") << Function::Choice << "bCancel" << int(MrCancel) << choice;
        QTest::newRow("choice closed") << Function::Choice << "close" << int(MrCancel) << choice;
    }
    void answers()
    {
        QFETCH(Function, function);
        QFETCH(QString, press);
        QFETCH(int, expected);
        QFETCH(QStringList, captions);

        QStringList shownCaptions;
        MessageDriver driver([&](MessageWindow* dialog) {
            // Read while the window is up, because the window belongs to the message function and
            // is out of reach once that call returns.
            shownCaptions = dialog->buttonCaptions();
            if (press == QLatin1String("close")) {
                dialog->close();
                return;
            }
            auto* button = dialog->findChild<QPushButton*>(press);
            // A failed check in here leaves only the lambda, not the test. The window then stays
            // open until the driver closes it with -1, and the comparison of the result fails as
            // well.
            QVERIFY(button && button->isVisible());
            QTest::mouseClick(button, Qt::LeftButton);
        });
        QCOMPARE(callMessage(function), expected);
        // Shows that a window really came up, so the result cannot have come from a queued or
        // unattended answer.
        QVERIFY(driver.acted());
        QCOMPARE(shownCaptions, captions);
        // Answers from the window are logged like queued ones.
        QCOMPARE(MessageSeam::log().size(), 1);
        QCOMPARE(MessageSeam::log().first().result, expected);
        QCOMPARE(MessageSeam::log().first().captions, captions);
        QVERIFY(!MessageSeam::log().first().unexpected);
    }

    void escapeActsOnRelease_data()
    {
        QTest::addColumn<Function>("function");
        QTest::addColumn<QString>("focused");
        QTest::addColumn<int>("expected");
        // Focus starts on the first button in every row, yet Escape gives the answer of the last
        // one: No for Yes/No, Cancel for a choice. For OK both are the same button.
        QTest::newRow("yesno") << Function::YesNo << "bYes" << int(MrNo);
        QTest::newRow("ok") << Function::Ok << "bYes" << int(MrYes);
        QTest::newRow("choice") << Function::Choice << "bYes" << int(MrCancel);
    }
    void escapeActsOnRelease()
    {
        QFETCH(Function, function);
        QFETCH(QString, focused);
        QFETCH(int, expected);

        MessageWindow dialog;
        dialog.setMessage(Warning, QStringLiteral("Text"), QString());
        useButtons(dialog, function);
        QSignalSpy finished(&dialog, &QDialog::finished);
        // Shown without exec(), so control stays here and the state between pressing and releasing
        // the key can be examined.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QWidget* focus = dialog.focusWidget();
        QVERIFY(focus);
        QCOMPARE(focus->objectName(), focused);

        // Keys go to the focused button and travel up to the window.
        QTest::keyPress(focus, Qt::Key_Escape);
        // The press alone must neither hide the window nor emit finished; the answer comes with
        // the release, and exactly once.
        QVERIFY(dialog.isVisible());
        QCOMPARE(finished.count(), 0);
        QTest::keyRelease(focus, Qt::Key_Escape);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toInt(), expected);
        QVERIFY(!dialog.isVisible());
    }

    void escapeThroughMessageFunction()
    {
        // The same Escape handling, now inside the modal loop. As the press leaves the window
        // open, its focused button is still there to take the release.
        MessageDriver driver([](MessageWindow* dialog) {
            QTest::keyPress(dialog->focusWidget(), Qt::Key_Escape);
            QTest::keyRelease(dialog->focusWidget(), Qt::Key_Escape);
        });
        QCOMPARE(callMessage(Function::YesNo), int(MrNo));
        QVERIFY(driver.acted());
    }

    void kinds_data()
    {
        QTest::addColumn<MessageKind>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QColor>("colour");
        // One colour serves for both the title text and the strip, and the window caption is the
        // title with "Pithbook - " in front.
        QTest::newRow("warning") << Warning << "Pithbook - Warning"
                                 << "Warning" << QColor(255, 0, 0);
        QTest::newRow("error") << Error << "Pithbook - Error"
                               << "Error" << QColor(255, 128, 0);
        QTest::newRow("information") << Information << "Pithbook - Information"
                                     << "Information" << QColor(47, 175, 29);
        QTest::newRow("confirmation") << Confirmation << "Pithbook - Confirmation"
                                      << "Confirmation" << QColor(73, 141, 216);
    }
    void kinds()
    {
        QFETCH(MessageKind, kind);
        QFETCH(QString, caption);
        QFETCH(QString, title);
        QFETCH(QColor, colour);

        MessageWindow dialog;
        // The tag would vanish if the label took the text as rich text, and the two characters of
        // the line end would show as more than one break if they were not joined.
        dialog.setMessage(kind, QStringLiteral("<b>Quotes</b>\n\rline two"), QString());
        QCOMPARE(dialog.windowTitle(), caption);
        auto* titleLabel = dialog.findChild<QLabel*>(QStringLiteral("lblTitle"));
        QVERIFY(titleLabel);
        QCOMPARE(titleLabel->text(), title);
        QCOMPARE(titleLabel->palette().color(QPalette::WindowText), colour);
        QCOMPARE(titleLabel->font().pixelSize(), 24);
        auto* strip = dialog.findChild<QWidget*>(QStringLiteral("pnStrip"));
        QVERIFY(strip);
        QCOMPARE(strip->palette().color(QPalette::Window), colour);
        auto* icon = dialog.findChild<QLabel*>(QStringLiteral("imgKind"));
        QVERIFY(icon && !icon->pixmap().isNull());

        // The text is shown as written (no markup), one break per line-end pair.
        auto* text = dialog.findChild<QLabel*>(QStringLiteral("lblText"));
        QVERIFY(text);
        QCOMPARE(text->textFormat(), Qt::PlainText);
        QCOMPARE(text->text(), QStringLiteral("<b>Quotes</b>\nline two"));
        QCOMPARE(text->font().pixelSize(), 12);
        QVERIFY(text->wordWrap());
        QCOMPARE(text->size(), QSize(MessageWindow::TextWidth, MessageWindow::TextHeight));
        // The strip stands beside the text, over its full height.
        QVERIFY(strip->geometry().right() < text->geometry().left());
        QCOMPARE(strip->geometry().top(), text->geometry().top());
        QCOMPARE(strip->height(), text->height());
    }

    void windowFrame()
    {
        MessageWindow dialog;
        dialog.useYesNo();
        QCOMPARE(dialog.size(), QSize(393, 217));
        // Equal minimum and maximum sizes mean the user cannot resize the window, which the fixed
        // button positions below rely on.
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        QVERIFY(!(dialog.windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(dialog.windowFlags() & Qt::WindowMaximizeButtonHint));

        // Yes/No: the second button at the right edge, the first 10 px left of it.
        QPushButton* yes = dialog.firstButton();
        QPushButton* no = dialog.secondButton();
        // The window is never shown in this test, so isVisible() would be false for every button.
        // isVisibleTo asks whether the button would appear if the window did.
        QVERIFY(!dialog.thirdButton()->isVisibleTo(&dialog));
        QCOMPARE(no->width(), 80);
        QCOMPARE(yes->width(), 80);
        // QRect::right() is the last pixel inside, one less than x plus width, hence the added 1.
        // The second button thus ends at 383 and starts at 303; the first ends at 293 and starts
        // at 213.
        QCOMPARE(no->geometry().right() + 1, 393 - 10);
        QCOMPARE(yes->geometry().right() + 1, no->x() - 10);
        // The button bar is the bottom 38 px; the help button sits at its left.
        const QRect help = dialog.helpButton()->geometry();
        QVERIFY(help.left() < yes->x());
        // The button's parent is the bar itself, whose top has to be at 217 - 38 = 179.
        QVERIFY(dialog.helpButton()->parentWidget()->geometry().top() == 217 - 38);

        // Changing the layout of the same window must move the first button from 213 to 303, where
        // the second one stood, and leave only one caption.
        dialog.useOk();
        QCOMPARE(dialog.buttonCaptions(), QStringList{"&OK"});
        QCOMPARE(yes->geometry().right() + 1, 393 - 10);
        QCOMPARE(yes->width(), 80);
        QCOMPARE(dialog.focusWidget(), yes);
    }

    void choiceButtonsFitCaptions_data()
    {
        QTest::addColumn<QString>("third");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("first");
        QTest::newRow("delete") << "&Cancel"
                                << "Do&n't Delete"
                                << "&Delete";
        QTest::newRow("remove all") << "&Cancel"
                                    << "&Do Not remove"
                                    << "&Remove All";
        // One-letter captions show that no minimum width applies here, unlike the fixed 80 pixels
        // of the Yes/No and OK buttons.
        QTest::newRow("short") << "C"
                               << "N"
                               << "Y";
        QTest::newRow("long first") << "&Abort"
                                    << "Do&nt Cancel"
                                    << "Cancel every change made here";
    }
    void choiceButtonsFitCaptions()
    {
        QFETCH(QString, third);
        QFETCH(QString, second);
        QFETCH(QString, first);

        MessageWindow dialog;
        dialog.useYesNo(); // a previous layout must not leak into the choice
        dialog.useChoice(third, second, first);
        QCOMPARE(dialog.buttonCaptions(), (QStringList{first, second, third}));

        const QFontMetrics metrics(dialog.font());
        // Measures the caption with two spaces on either side and adds 6 pixels, so "C" is
        // measured as five characters. The ampersand of a shortcut is not stripped and counts
        // towards the width, so the window has to measure the raw caption too.
        auto expectedWidth = [&](const QString& caption) {
            return metrics.horizontalAdvance(QStringLiteral("  ") + caption +
                                             QStringLiteral("  ")) +
                   6;
        };
        QPushButton* b1 = dialog.firstButton();
        QPushButton* b2 = dialog.secondButton();
        QPushButton* b3 = dialog.thirdButton();
        QCOMPARE(b3->width(), expectedWidth(third));
        QCOMPARE(b2->width(), expectedWidth(second));
        QCOMPARE(b1->width(), expectedWidth(first));
        // The row is laid out from the right: the third button ends at 383, and each earlier one
        // ends 10 pixels before the next begins. A wider caption therefore pushes the buttons
        // before it to the left.
        QCOMPARE(b3->x() + b3->width(), 393 - 10);
        QCOMPARE(b2->x() + b2->width(), b3->x() - 10);
        QCOMPARE(b1->x() + b1->width(), b2->x() - 10);
        QCOMPARE(b1->y(), b3->y());
        QCOMPARE(dialog.focusWidget(), b1);
    }

    // --- the seam ---

    void queuedAnswersOpenNoWindow()
    {
        bool windowAppeared = false;
        // Should a window open after all, this notes it and answers at once, so the test fails on
        // the flag instead of hanging.
        MessageDriver guard([&](MessageWindow* dialog) {
            windowAppeared = true;
            dialog->done(MrCancel);
        });
        // Answers are used up in the order they were queued, one per message: MrNo for the first
        // call, MrYes for the second, MrCancel for the third.
        MessageSeam::queueAnswer(MrNo);
        MessageSeam::queueAnswer(MrYes);
        MessageSeam::queueAnswer(MrCancel);
        const QString help =
            HelpReference(QStringLiteral("Application Dialog Messages\\Deleting.htm"));
        QCOMPARE(MessageYesNo(Confirmation, QStringLiteral("First?"), help), int(MrNo));
        // No help reference is given here, and the log has to record that as an empty string.
        QCOMPARE(MessageOk(Error, QStringLiteral("Second.")), int(MrYes));
        QCOMPARE(MessageChoice(Warning, QStringLiteral("Third?"), help, QStringLiteral("&Cancel"),
                               QStringLiteral("&Do Not Cut"), QStringLiteral("&Cut")),
                 int(MrCancel));
        QVERIFY(!windowAppeared);

        const QList<MessageSeam::Entry>& log = MessageSeam::log();
        QCOMPARE(log.size(), 3);
        QCOMPARE(log[0].kind, Confirmation);
        QCOMPARE(log[0].text, QStringLiteral("First?"));
        QCOMPARE(log[0].helpReference, help);
        QCOMPARE(log[0].captions, (QStringList{"&Yes", "&No"}));
        QCOMPARE(log[1].kind, Error);
        QCOMPARE(log[1].helpReference, QString());
        QCOMPARE(log[1].captions, QStringList{"&OK"});
        QCOMPARE(log[2].captions, (QStringList{"&Cut", "&Do Not Cut", "&Cancel"}));
        QCOMPARE(log[2].result, int(MrCancel));
        for (const MessageSeam::Entry& e : log)
            QVERIFY(!e.unexpected);
    }

    void unattendedMessagesDoNotBlock()
    {
        // The guard acts only once, and that one turn has to remain unused until the reset below;
        // the flag is checked false before it and true after it.
        bool windowAppeared = false;
        MessageDriver guard([&](MessageWindow* dialog) {
            windowAppeared = true;
            dialog->done(MrYes);
        });
        MessageSeam::setUnattended(true);
        MessageSeam::queueAnswer(MrYes);
        QCOMPARE(callMessage(Function::YesNo), int(MrYes)); // a queued answer still comes first
        // With the queue empty, unattended mode answers for the user: MrCancel for anything that
        // asks a question, MrYes for a plain OK message. All three such answers are logged as
        // unexpected, the OK one included.
        QCOMPARE(callMessage(Function::YesNo), int(MrCancel));
        QCOMPARE(callMessage(Function::Choice), int(MrCancel));
        QCOMPARE(callMessage(Function::Ok), int(MrYes));
        QVERIFY(!windowAppeared);
        const QList<MessageSeam::Entry>& log = MessageSeam::log();
        QCOMPARE(log.size(), 4);
        QVERIFY(!log[0].unexpected);
        QVERIFY(log[1].unexpected && log[2].unexpected && log[3].unexpected);

        MessageSeam::reset();
        QVERIFY(MessageSeam::log().isEmpty());
        // After a reset nothing is queued and unattended mode is off: a window opens.
        QCOMPARE(callMessage(Function::Ok), int(MrYes));
        QVERIFY(windowAppeared);
    }

    // A window, file or font question nobody queued an answer for is told to
    // the handler tests install (which fails them) and answered as a cancel.
    void unansweredQuestionsAreReportedNotShown()
    {
        QStringList asked;
        // The call hands back the handler that was installed before. It is put back further down,
        // because the new one refers to a local list that ends with this test.
        const auto before =
            AskSeam::onUnanswered([&asked](const QString& what) { asked << what; });
        QDialog dialog;
        dialog.setObjectName("fmProbe");
        dialog.setWindowTitle("Probe");
        // A way out if exec does open the window: it would be accepted after two seconds, and the
        // comparison with Rejected would fail. The dialog is the timer's context, so the callback
        // is dropped when the dialog is destroyed.
        QTimer::singleShot(2000, &dialog, [&dialog] { dialog.done(QDialog::Accepted); });
        QCOMPARE(Ask::exec(dialog), int(QDialog::Rejected));
        // Each kind of question has its own form of cancel: Rejected for a window, an empty name
        // for a file, no value for a font.
        QCOMPARE(Ask::openFileName(nullptr, "Open It", {}, {}), QString());
        QVERIFY(!Ask::font(QFont(), nullptr, "Pick").has_value());
        // A queued answer is a function that receives the dialog and returns its result, so a test
        // could also fill in fields before accepting.
        AskSeam::queueDialog([](QDialog&) { return int(QDialog::Accepted); });
        QCOMPARE(Ask::exec(dialog), int(QDialog::Accepted)); // a queued answer comes first
        AskSeam::onUnanswered(before);
        // Four questions were asked but three are reported, since the one with a queued answer
        // never reaches the handler.
        QCOMPARE(asked, (QStringList{"window fmProbe \"Probe\"", "open file dialog \"Open It\"",
                                     "font dialog \"Pick\""}));
    }

    // --- help ---

    void helpTopics_data()
    {
        QTest::addColumn<QString>("topic");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        // Topics may use either slash; the page path that comes out has forward slashes only.
        QTest::newRow("backslash") << "Using Pithbook\\Getting Started.htm"
                                   << "/help/Using Pithbook/Getting Started.htm"
                                   << "Getting Started - Pithbook Help";
        QTest::newRow("slash") << "Application Dialog Messages/Clear History.htm"
                               << "/help/Application Dialog Messages/Clear History.htm"
                               << "Clear History - Pithbook Help";
        QTest::newRow("top level") << "Welcome.htm"
                                   << "/help/Welcome.htm"
                                   << "Welcome to Pithbook - Pithbook Help";
        QTest::newRow("comma in name")
            << "Using Pithbook\\Adding, editing and deleting quotes.htm"
            << "/help/Using Pithbook/Adding, editing and deleting quotes.htm"
            << "Adding, editing and deleting quotes - Pithbook Help";
    }
    void helpTopics()
    {
        QFETCH(QString, topic);
        QFETCH(QString, path);
        QFETCH(QString, title);

        QVERIFY(ShowHelpTopic(topic));
        HelpWindow* window = HelpWindow::instance();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("Pithbook Help"));
        QCOMPARE(helpPath(), path);
        QCOMPARE(helpPageTitle(), title);

        // The same through a full reference, as a message's help button has it.
        const QString reference = HelpReference(topic);
        // The reference keeps the topic exactly as given, backslashes included, so the conversion
        // has to happen when the reference is opened.
        QCOMPARE(reference, QStringLiteral("qrc:/help::/") + topic);
        // Moves to another page first, so that for topics other than the welcome page the path
        // check below cannot pass on what was already showing.
        ShowHelpTopic(QStringLiteral("Welcome.htm"));
        QVERIFY(ShowHelpReference(reference));
        QCOMPARE(HelpWindow::instance(), window);
        QCOMPARE(helpPath(), path);
    }

    // The version a page names is the program's own.
    void helpPageShowsTheProgramsVersion()
    {
        QVERIFY(ShowHelpTopic(QStringLiteral("Welcome.htm")));
        const QString shown = HelpWindow::instance()->browser()->toPlainText();
        // PITHBOOK_VERSION has to be a string literal, as it is joined to the text before it at
        // compile time.
        QVERIFY2(shown.contains(QStringLiteral("Pithbook version " PITHBOOK_VERSION)),
                 qPrintable(shown));
    }

    // Nothing shipped with the program writes a version number of its own:
    // pages use the mark the help window fills in, the splash picture leaves
    // its version to the program.
    void noShippedPageOrPictureNamesAVersion()
    {
        // Matches text such as "Version 2" or "Pithbook v3". The word followed by anything but a
        // digit, such as a placeholder, does not match.
        const QRegularExpression version(QStringLiteral("[Vv]ersion\\s+\\d|Pithbook\\s+v\\d"));
        int checked = 0;
        for (const QString& root :
             {QStringLiteral(":/help"), QStringLiteral(":/share/icons/app")}) {
            QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                QFile f(it.next());
                QVERIFY(f.open(QIODevice::ReadOnly));
                // Pictures are read as text as well, so a version is found only where the file
                // holds it as plain characters.
                const QString text = QString::fromUtf8(f.readAll());
                const QRegularExpressionMatch m = version.match(text);
                QVERIFY2(!m.hasMatch(),
                         qPrintable(f.fileName() + ": " + text.mid(m.capturedStart() - 20, 60)));
                ++checked;
            }
        }
        // If the resources were not built in, the loops would find no files and every check would
        // pass unseen; the count rules that out.
        QVERIFY(checked > 10);
    }

    void missingHelpPage()
    {
        // An unknown topic still counts as shown: the call returns true and the window displays a
        // page that names the missing file.
        QVERIFY(ShowHelpTopic(QStringLiteral("Application Dialog Messages\\No Such Page.htm")));
        const QString shown = HelpWindow::instance()->browser()->toPlainText();
        QVERIFY2(shown.contains(QStringLiteral("not found"), Qt::CaseInsensitive),
                 qPrintable(shown));
        QVERIFY2(shown.contains(QStringLiteral("No Such Page.htm")), qPrintable(shown));
    }

    void helpNavigation()
    {
        ShowHelpTopic(QStringLiteral("Welcome.htm"));
        HelpWindow* window = HelpWindow::instance();
        THelpBrowser* browser = window->browser();
        QVERIFY(QTest::qWaitForWindowExposed(window));

        // Follow the first link of the contents page from the keyboard.
        browser->setFocus();
        // In a text browser, Tab selects the next link, which is why a selection proves that one
        // was found; Return then follows it.
        QTest::keyClick(browser, Qt::Key_Tab);
        QVERIFY(browser->textCursor().hasSelection());
        QTest::keyClick(browser, Qt::Key_Return);
        QCOMPARE(helpPath(), QStringLiteral("/help/Using Pithbook/Getting Started.htm"));
        QCOMPARE(helpPageTitle(), QStringLiteral("Getting Started - Pithbook Help"));

        auto trigger = [&](const char* name) {
            auto* action = window->findChild<QAction*>(QLatin1String(name));
            QVERIFY(action);
            // trigger() does nothing on a disabled action, so this tells a wrongly disabled button
            // apart from one that leads to the wrong page.
            QVERIFY(action->isEnabled());
            action->trigger();
        };
        // The history now holds the welcome page and Getting Started, so Back and Forward move
        // between just these two.
        trigger("actBack");
        QCOMPARE(helpPath(), QStringLiteral("/help/Welcome.htm"));
        trigger("actForward");
        QCOMPARE(helpPath(), QStringLiteral("/help/Using Pithbook/Getting Started.htm"));
        // Leaves the welcome page by a topic call, so that Home has somewhere to come back from.
        ShowHelpTopic(QStringLiteral("Application Dialog Messages\\Deleting.htm"));
        trigger("actHome");
        QCOMPARE(helpPath(), QStringLiteral("/help/Welcome.htm"));

        // Links to the web or to mail leave the help to the system.
        browser->setSource(QUrl(QStringLiteral("mailto:support@pithbook.test")));
        // The browser has to stay on its page, while the address turns up in the launch record
        // instead.
        QCOMPARE(helpPath(), QStringLiteral("/help/Welcome.htm"));
        QCOMPARE(LaunchSeam::openedUrls(), QList<QUrl>{QUrl("mailto:support@pithbook.test")});

        // One window, reused; closing it only hides it, releasing it ends it.
        ShowHelpTopic(QStringLiteral("Using Pithbook\\Search.htm"));
        QCOMPARE(HelpWindow::instance(), window);
        int helpWindows = 0;
        // Hidden windows are in this list too, so a second help window would be counted even if it
        // were not showing.
        for (QWidget* w : QApplication::topLevelWidgets())
            helpWindows += qobject_cast<HelpWindow*>(w) != nullptr;
        QCOMPARE(helpWindows, 1);
        trigger("actClose");
        QVERIFY(!window->isVisible());
        CloseHelpWindows();
        QVERIFY(!HelpWindow::instance());
    }

    void messageHelpButton()
    {
        MessageWindow dialog;
        dialog.setMessage(
            Warning, QStringLiteral("Delete?"),
            HelpReference(QStringLiteral("Application Dialog Messages\\Deleting.htm")));
        dialog.useYesNo();
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::mouseClick(dialog.helpButton(), Qt::LeftButton);
        QCOMPARE(helpPath(), QStringLiteral("/help/Application Dialog Messages/Deleting.htm"));
        QVERIFY(dialog.isVisible()); // help does not answer the message
        dialog.close();

        // Ends the help window opened by the first message, so that the last check can tell
        // whether the second one opened any.
        CloseHelpWindows();
        MessageWindow plain;
        plain.setMessage(Warning, QStringLiteral("Please choose a folder to search."), QString());
        plain.useOk();
        plain.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plain));
        // The spy proves that the click reached the button. Without it, a missed click would look
        // the same as a button that rightly does nothing.
        QSignalSpy pressed(plain.helpButton(), &QPushButton::clicked);
        QTest::mouseClick(plain.helpButton(), Qt::LeftButton);
        QCOMPARE(pressed.count(), 1);
        QVERIFY(!HelpWindow::instance());
    }

    void helpFromRunningMessageIsUsable()
    {
        // Help already open from before the message must come out from under it too.
        ShowHelpTopic(QStringLiteral("Using Pithbook\\Search.htm"));
        // Results are carried out of the lambda in flags, because a failed check inside it would
        // not end the test itself.
        bool helpShown = false;
        bool helpReachable = false;
        MessageDriver driver([&](MessageWindow* dialog) {
            QTest::mouseClick(dialog->helpButton(), Qt::LeftButton);
            HelpWindow* help = HelpWindow::instance();
            // Recorded before Home is clicked, since that click changes the page.
            helpShown =
                help && help->isVisible() &&
                helpPath() == QLatin1String("/help/Application Dialog Messages/Blank quote.htm");
            // While the message is up, a click in the help window must still work.
            if (help) {
                QVERIFY(QTest::qWaitForWindowExposed(help));
                auto* home = help->findChild<QAction*>(QStringLiteral("actHome"));
                auto* bar = help->findChild<QToolBar*>(QStringLiteral("helpToolBar"));
                // Looks up the actual button in the tool bar, because triggering the action
                // directly would work even with the help window blocked by the message. A real
                // click gets through only if the window accepts input.
                QWidget* homeButton = home && bar ? bar->widgetForAction(home) : nullptr;
                if (homeButton) {
                    QTest::mouseClick(homeButton, Qt::LeftButton);
                    helpReachable = helpPath() == QLatin1String("/help/Welcome.htm");
                }
            }
            // Reading help does not answer the message, so the first button has to be pressed to
            // end the loop; this gives the MrYes expected below.
            dialog->firstButton()->click();
        });
        QCOMPARE(MessageChoice(
                     Warning, QStringLiteral("Are you sure you want to enter a blank quote?"),
                     HelpReference(QStringLiteral("Application Dialog Messages\\Blank quote.htm")),
                     QStringLiteral("&Cancel"), QStringLiteral("&No"), QStringLiteral("&Yes")),
                 int(MrYes));
        QVERIFY(helpShown);
        QVERIFY(helpReachable);
    }

    // --- launching ---

    void openUrlOrMail_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("opened"); // empty: nothing opened
        // Surrounding spaces are dropped, and an address without a scheme gets "mailto:" in front.
        QTest::newRow("mail") << "  writer@pithbook.test "
                              << "mailto:writer@pithbook.test";
        QTest::newRow("mailto kept") << "MAILTO:writer@pithbook.test"
                                     << "MAILTO:writer@pithbook.test";
        QTest::newRow("https with www") << "https://www.pithbook.test/quotes"
                                        << "https://www.pithbook.test/quotes";
        // Text without a name before the at sign is not taken for an address, and neither this nor
        // a bare domain opens anything.
        QTest::newRow("at sign first") << "@pithbook.test"
                                       << "";
        QTest::newRow("bare domain") << "pithbook.test"
                                     << "";
        QTest::newRow("blank") << "   "
                               << "";
        QTest::newRow("file with marker") << "file:///etc/www.passwd"
                                          << "";
    }
    void openUrlOrMail()
    {
        QFETCH(QString, text);
        QFETCH(QString, opened);
        OpenUrlOrMail(text);
        const QList<QUrl>& urls = LaunchSeam::openedUrls();
        if (opened.isEmpty()) {
            QVERIFY(urls.isEmpty());
        } else {
            QCOMPARE(urls.size(), 1);
            // QUrl turns the scheme into lower case, so "MAILTO:" comes back as "mailto:"; both
            // sides are lowered to compare the rest.
            QCOMPARE(urls.first().toString().toLower(), opened.toLower());
        }
    }

    void runProgram_data()
    {
        QTest::addColumn<QString>("parameters");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("none") << "" << QStringList();
        QTest::newRow("plain") << "-nosplash" << QStringList{"-nosplash"};
        // Quotes keep words together and are removed themselves, so this line yields three
        // arguments, the second being My Quotes.txt with its space.
        QTest::newRow("quoted") << "--open \"My Quotes.txt\" -x"
                                << QStringList{"--open", "My Quotes.txt", "-x"};
    }
    void runProgram()
    {
        QFETCH(QString, parameters);
        QFETCH(QStringList, arguments);
        // The space is deliberate test input: the program path has to arrive whole, as only the
        // parameters are split. It need not exist, because capturing records the start without
        // making it.
        const QString program = QStringLiteral("/opt/tools/Quote Tool");
        QVERIFY(RunProgram(program, parameters));
        QCOMPARE(LaunchSeam::startedPrograms().size(), 1);
        QCOMPARE(LaunchSeam::startedPrograms().first().program, program);
        QCOMPARE(LaunchSeam::startedPrograms().first().arguments, arguments);
    }

    void runProgramReportsFailure()
    {
        // The reset undoes the capturing that init switched on, so the start is really attempted,
        // fails, and must leave no entry in the record.
        LaunchSeam::reset(); // really try
        QVERIFY(!RunProgram(QStringLiteral("/nonexistent/pithbook-tool")));
        QVERIFY(LaunchSeam::startedPrograms().isEmpty());
    }
};

// Provides main() with an application object and runs the slots above. As the class with Q_OBJECT
// is defined in a source file, its generated moc code has to be included after it.
QTEST_MAIN(TestMessages)
#include "tst_messages.moc"
