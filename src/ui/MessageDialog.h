#pragma once

#include "ui/HelpWindow.h"

#include <QColor>
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QLabel;
class QPushButton;
class QWidget;

// What a message is about; sets the window caption, the large title, its
// colour and the icon.
enum MessageKind { Warning = 0, Error = 1, Information = 2, Confirmation = 3 };

// Answers of the program's modal windows, numbered as the platform's modal
// results so that every caller compares against the same values.
enum ModalResult { MrNone = 0, MrOk = 1, MrCancel = 2, MrYes = 6, MrNo = 7 };

// "Pithbook - Warning" etc.
QString MessageCaption(MessageKind kind);
// "Warning", "Error", "Information", "Confirmation".
QString MessageTitle(MessageKind kind);
// The colour of the large title and of the strip beside the text.
QColor MessageTitleColor(MessageKind kind);

// Asks with "&Yes" and "&No": MrYes, MrNo, or MrCancel when closed by the
// title bar. helpReference is a full reference (HelpReference(topic)); an
// empty one makes the help button do nothing.
int MessageYesNo(MessageKind kind, const QString& text, const QString& helpReference = QString());
// Tells with one "&OK" button: MrYes when pressed, MrCancel when closed by
// the title bar.
int MessageOk(MessageKind kind, const QString& text, const QString& helpReference = QString());
// Asks with three buttons of the given captions; the first (leftmost) answers
// MrYes, the second MrNo, the third MrCancel. An empty caption leaves that
// button out.
int MessageChoice(MessageKind kind, const QString& text, const QString& helpReference,
                  const QString& thirdCaption, const QString& secondCaption,
                  const QString& firstCaption);

// The message window. The message functions are the way to use it; tests
// build one directly to look at it and drive it with keys.
class MessageWindow : public QDialog
{
    Q_OBJECT
public:
    static constexpr int ClientWidth = 393;
    static constexpr int ClientHeight = 217;
    static constexpr int BandHeight = 50;
    static constexpr int ButtonBarHeight = 38;
    static constexpr int TextWidth = 299;
    static constexpr int TextHeight = 106;
    static constexpr int ButtonWidth = 80;
    static constexpr int ButtonMargin = 10;

    explicit MessageWindow(QWidget* owner = nullptr);

    void setMessage(MessageKind kind, const QString& text, const QString& helpReference);
    // Button sets: "&Yes" "&No"; "&OK" alone; three captions sized to fit.
    void useYesNo();
    void useOk();
    void useChoice(const QString& thirdCaption, const QString& secondCaption,
                   const QString& firstCaption);

    MessageKind kind() const { return kind_; }
    QString helpReference() const { return helpReference_; }
    // Captions of the visible buttons, left to right.
    QStringList buttonCaptions() const;

    QPushButton* firstButton() const { return bYes_; }
    QPushButton* secondButton() const { return bNo_; }
    QPushButton* thirdButton() const { return bCancel_; }
    QPushButton* helpButton() const { return bHelp_; }

    // Closing by the title bar answers Cancel.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void focusFirstVisibleButton();
    void showHelp();

    MessageKind kind_ = Warning;
    QString helpReference_;
    QLabel* icon_ = nullptr;
    QLabel* title_ = nullptr;
    QWidget* strip_ = nullptr;
    QLabel* text_ = nullptr;
    QPushButton* bYes_ = nullptr;
    QPushButton* bNo_ = nullptr;
    QPushButton* bCancel_ = nullptr;
    QPushButton* bHelp_ = nullptr;
};

// Test seam: lets a test answer messages without any window and see what was
// asked. Production code never calls it.
namespace MessageSeam
{
struct Entry {
    MessageKind kind = Warning;
    QString text;
    QString helpReference;
    QStringList captions; // visible buttons, left to right
    int result = MrNone;
    bool unexpected = false; // answered by the unattended default, nobody asked for it
};
// The next message answers this at once, without a window. Answers queue up.
void queueAnswer(int result);
// When on, a message with no queued answer does not open a window either: it
// answers MrCancel (MrYes for MessageOk) and is logged as unexpected.
void setUnattended(bool on);
// Every message shown since the last reset, oldest first.
const QList<Entry>& log();
// Forgets queued answers and the log and turns unattended mode off.
void reset();
} // namespace MessageSeam
