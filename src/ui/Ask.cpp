/*
 * Puts questions to the person through Qt dialogs, or answers them from queues held in file-scope
 * variables. Colour, font and file questions take the same path: note the starting value, take the
 * oldest queued answer, else report to the handler and answer as a cancel, else run the real
 * dialog. Ask::exec differs in that the caller brings the window and a queued answer is a function
 * run on it. Ask and AskSeam share these variables without a lock.
 */
#include "Ask.h"
#include "Theme.h"

#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QList>

#include <utility>

namespace
{
// An empty optional in the queue is a cancel that was queued on purpose; an empty queue means that
// no answer was prepared.
QList<std::optional<QColor>> g_colors;
QList<std::optional<QFont>> g_fonts;
// Open and save questions draw on this one queue, so answers have to be queued in the order in
// which the questions will come.
QList<QString> g_fileNames;
QList<std::function<int(QDialog&)>> g_dialogs;
QVariant g_lastInitial;
std::function<void(const QString&)> g_unanswered;

// True when a test runs and queued no answer: the question is reported and
// given the answer of a cancel instead of waiting on a window nobody sees.
bool unanswered(const QString& what)
{
    if (!g_unanswered)
        return false;
    g_unanswered(what);
    return true;
}
QString askFileName(QWidget* parent, const QString& caption, const QString& dir,
                    const QString& filter, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent, caption, dir, filter);
    dialog.setAcceptMode(mode);
    // Opening accepts only a file that exists; saving must also accept a name that is still new.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    Theme::dress(&dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}
} // namespace

std::optional<QColor> Ask::color(const QColor& initial, QWidget* parent, const QString& title)
{
    // Noted before any answer is looked for, so lastInitial() holds it whichever way the question
    // is answered.
    g_lastInitial = initial;
    if (!g_colors.isEmpty())
        return g_colors.takeFirst();
    if (unanswered(QStringLiteral("colour dialog \"%1\"").arg(title)))
        return std::nullopt;
    QColorDialog dialog(initial, parent);
    dialog.setWindowTitle(title);
    Theme::dress(&dialog);
    if (dialog.exec() != QDialog::Accepted || !dialog.selectedColor().isValid())
        return std::nullopt;
    return dialog.selectedColor();
}

std::optional<QFont> Ask::font(const QFont& initial, QWidget* parent, const QString& title)
{
    g_lastInitial = initial;
    if (!g_fonts.isEmpty())
        return g_fonts.takeFirst();
    if (unanswered(QStringLiteral("font dialog \"%1\"").arg(title)))
        return std::nullopt;
    QFontDialog dialog(initial, parent);
    dialog.setWindowTitle(title);
    Theme::dress(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedFont();
}

QString Ask::openFileName(QWidget* parent, const QString& caption, const QString& dir,
                          const QString& filter)
{
    g_lastInitial = dir;
    if (!g_fileNames.isEmpty())
        return g_fileNames.takeFirst();
    if (unanswered(QStringLiteral("open file dialog \"%1\"").arg(caption)))
        return QString();
    return askFileName(parent, caption, dir, filter, QFileDialog::AcceptOpen);
}

QString Ask::saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                          const QString& filter)
{
    g_lastInitial = dir;
    if (!g_fileNames.isEmpty())
        return g_fileNames.takeFirst();
    if (unanswered(QStringLiteral("save file dialog \"%1\"").arg(caption)))
        return QString();
    return askFileName(parent, caption, dir, filter, QFileDialog::AcceptSave);
}

int Ask::exec(QDialog& dialog)
{
    // Dressing comes before the queue is looked at, so a queued answer gets the window in the
    // state in which it would be shown.
    Theme::dress(&dialog);
    if (!g_dialogs.isEmpty()) {
        // Taken off the queue before it runs: if the answer makes the window open another one,
        // that one gets the next entry and not this one again.
        const auto answer = g_dialogs.takeFirst();
        return answer(dialog);
    }
    if (unanswered(QStringLiteral("window %1 \"%2\"")
                       .arg(dialog.objectName(), dialog.windowTitle())))
        return QDialog::Rejected;
    return dialog.exec();
}

void AskSeam::queueColor(std::optional<QColor> answer)
{
    g_colors.append(answer);
}
void AskSeam::queueFont(std::optional<QFont> answer)
{
    g_fonts.append(answer);
}
void AskSeam::queueFileName(const QString& answer)
{
    g_fileNames.append(answer);
}
void AskSeam::queueDialog(std::function<int(QDialog&)> answer)
{
    g_dialogs.append(std::move(answer));
}
QVariant AskSeam::lastInitial()
{
    return g_lastInitial;
}
std::function<void(const QString&)> AskSeam::onUnanswered(
    std::function<void(const QString&)> report)
{
    // The old handler is handed back so that a caller can put it in place again later; an empty
    // `report` turns the real dialogs on again.
    return std::exchange(g_unanswered, std::move(report));
}
bool AskSeam::hasPending()
{
    return !g_colors.isEmpty() || !g_fonts.isEmpty() || !g_fileNames.isEmpty() ||
           !g_dialogs.isEmpty();
}
void AskSeam::reset()
{
    g_colors.clear();
    g_fonts.clear();
    g_fileNames.clear();
    g_dialogs.clear();
    g_lastInitial = QVariant();
}
