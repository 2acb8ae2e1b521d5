#include "Ask.h"

#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QList>

#include <utility>

namespace
{
QList<std::optional<QColor>> g_colors;
QList<std::optional<QFont>> g_fonts;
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
} // namespace

std::optional<QColor> Ask::color(const QColor& initial, QWidget* parent, const QString& title)
{
    g_lastInitial = initial;
    if (!g_colors.isEmpty())
        return g_colors.takeFirst();
    if (unanswered(QStringLiteral("colour dialog \"%1\"").arg(title)))
        return std::nullopt;
    const QColor c = QColorDialog::getColor(initial, parent, title);
    return c.isValid() ? std::optional<QColor>(c) : std::nullopt;
}

std::optional<QFont> Ask::font(const QFont& initial, QWidget* parent, const QString& title)
{
    g_lastInitial = initial;
    if (!g_fonts.isEmpty())
        return g_fonts.takeFirst();
    if (unanswered(QStringLiteral("font dialog \"%1\"").arg(title)))
        return std::nullopt;
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, initial, parent, title);
    return ok ? std::optional<QFont>(f) : std::nullopt;
}

QString Ask::openFileName(QWidget* parent, const QString& caption, const QString& dir,
                          const QString& filter)
{
    g_lastInitial = dir;
    if (!g_fileNames.isEmpty())
        return g_fileNames.takeFirst();
    if (unanswered(QStringLiteral("open file dialog \"%1\"").arg(caption)))
        return QString();
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QString Ask::saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                          const QString& filter)
{
    g_lastInitial = dir;
    if (!g_fileNames.isEmpty())
        return g_fileNames.takeFirst();
    if (unanswered(QStringLiteral("save file dialog \"%1\"").arg(caption)))
        return QString();
    return QFileDialog::getSaveFileName(parent, caption, dir, filter);
}

int Ask::exec(QDialog& dialog)
{
    if (!g_dialogs.isEmpty()) {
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
