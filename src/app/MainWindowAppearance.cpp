// Appearance: the two colour themes and the switch between the two views.

#include "BrowsingController.h"
#include "MainWindow.h"
#include "quotelist/QuoteListController.h"
#include "session/Settings.h"
#include "search/FindingController.h"
#include "search/SearchForm.h"
#include "ui/Theme.h"

#include <QAction>
#include <QApplication>
#include <QTextBrowser>

void MainWindow::wireAppearance()
{
    m_commands.handle(Cmd::ThemeBlue, [this] {
        m_settings->PithTheme = Theme::Blue;
        ApplyTheme();
    });
    m_commands.handle(Cmd::ThemeStandard, [this] {
        m_settings->PithTheme = Theme::Standard;
        ApplyTheme();
    });
    m_commands.handle(Cmd::SwitchView, [this] { m_frame->switchView(*m_settings); });
}

void MainWindow::ApplyTheme()
{
    const Theme::Kind kind = Theme::chosen(m_settings->PithTheme, QApplication::palette());
    Theme::setCurrent(kind);
    m_commands.action(Cmd::ThemeBlue)->setChecked(kind == Theme::Blue);
    m_commands.action(Cmd::ThemeStandard)->setChecked(kind == Theme::Standard);

    const QPalette system = QApplication::palette();
    const QColor previewText = m_frame->preview->palette().color(QPalette::Text);
    m_frame->applyTheme(kind, system);
    // The search window takes the new colours at once; the other dialogs
    // take them the next time they are shown.
    if (QWidget* search = m_finding->searchForm())
        Theme::applyToDialog(search, kind, system);
    // A quotation without a colour of its own is drawn in the preview's text colour.
    if (m_frame->preview->palette().color(QPalette::Text) != previewText)
        m_browsing->quotes()->showFocusedQuote();
    // The menus take another width in another theme: the help links beside
    // them make room again if they must.
    m_frame->fitMenuBarCorner();
    update();
}
