#include "Ask.h"

#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QList>

namespace
{
QList<std::optional<QColor>> g_colors;
QList<std::optional<QFont>> g_fonts;
QList<QString> g_fileNames;
QList<std::function<int(QDialog&)>> g_dialogs;
QVariant g_lastInitial;
} // namespace

std::optional<QColor> Ask::color(const QColor& initial, QWidget* parent, const QString& title)
{
    g_lastInitial = initial;
    if (!g_colors.isEmpty())
        return g_colors.takeFirst();
    const QColor c = QColorDialog::getColor(initial, parent, title);
    return c.isValid() ? std::optional<QColor>(c) : std::nullopt;
}

std::optional<QFont> Ask::font(const QFont& initial, QWidget* parent, const QString& title)
{
    g_lastInitial = initial;
    if (!g_fonts.isEmpty())
        return g_fonts.takeFirst();
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, initial, parent, title);
    return ok ? std::optional<QFont>(f) : std::nullopt;
}

QString Ask::openFileName(QWidget* parent, const QString& caption, const QString& dir,
                          const QString& filter)
{
    if (!g_fileNames.isEmpty())
        return g_fileNames.takeFirst();
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QString Ask::saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                          const QString& filter)
{
    if (!g_fileNames.isEmpty())
        return g_fileNames.takeFirst();
    return QFileDialog::getSaveFileName(parent, caption, dir, filter);
}

int Ask::exec(QDialog& dialog)
{
    if (!g_dialogs.isEmpty()) {
        const auto answer = g_dialogs.takeFirst();
        return answer(dialog);
    }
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
