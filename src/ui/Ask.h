#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class QDialog;
class QWidget;

// Everything the program asks a person, besides messages (MessageDialog.h):
// colours, fonts, file names and the answer of its own modal windows. Each
// call shows the real dialog unless a test queued the answer (AskSeam).
namespace Ask
{
// Empty when the person cancels.
std::optional<QColor> color(const QColor& initial, QWidget* parent,
                            const QString& title = QString());
std::optional<QFont> font(const QFont& initial, QWidget* parent, const QString& title = QString());
// Empty when the person cancels.
QString openFileName(QWidget* parent, const QString& caption, const QString& dir,
                     const QString& filter);
QString saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                     const QString& filter);
// Runs a modal window and gives its result (QDialog::Accepted, Rejected, or
// what done() was given).
int exec(QDialog& dialog);
} // namespace Ask

namespace AskSeam
{
void queueColor(std::optional<QColor> answer);
void queueFont(std::optional<QFont> answer);
void queueFileName(const QString& answer);
// The next modal window is handed to `answer` once it is set up, instead of
// being shown; what `answer` returns is its result. It may fill in the
// window's controls first.
void queueDialog(std::function<int(QDialog&)> answer);
// What the last colour, font or file question offered as its starting value
// (for a file: the folder or file the dialog starts at).
QVariant lastInitial();
// With a handler set, a question with no queued answer is told to it (what
// was asked) and answered as a cancel, never shown: tests set one that fails.
// reset() keeps it. Gives the handler it replaces.
std::function<void(const QString&)> onUnanswered(std::function<void(const QString&)> report);
// True while answers are queued that nobody asked for yet.
bool hasPending();
void reset();
} // namespace AskSeam
