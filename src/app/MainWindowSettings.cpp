// Applying the settings to the main window and collecting them back.

#include "BrowsingController.h"
#include "MainWindow.h"
#include "WindowTray.h"
#include "editing/AuthorPaneController.h"
#include "TooltipSwitch.h"
#include "session/Settings.h"
#include "quotelist/QuoteListView.h"
#include "ui/HistoryComboBox.h"
#include "ui/WindowPlace.h"

#include <QAction>
#include <QSplitter>
#include <QToolBar>

namespace
{
// The View menu's show/hide choices kept in the settings besides the
// navigator toolbar's and the tooltips'.
struct ViewChoice {
    Cmd command;
    bool PithbookSettings::*shown;
};
constexpr ViewChoice kViewChoices[] = {
    {Cmd::ViewSearchStatusBar, &PithbookSettings::showsearchstatusbar},
    {Cmd::ViewMainToolbar, &PithbookSettings::showmaintoolbar},
    {Cmd::ViewAuthorsToolbar, &PithbookSettings::showauthorstoolbar},
    {Cmd::ViewPreviewToolbar, &PithbookSettings::showpreviewtoolbar},
    {Cmd::ViewFolders, &PithbookSettings::showfolders},
};
} // namespace

void MainWindow::setViewChoice(Cmd command, bool on)
{
    // The command carries the choice out, check mark included.
    if (QAction* a = m_commands.action(command); a->isChecked() != on)
        a->trigger();
}

void MainWindow::applySettings()
{
    const PithbookSettings& s = *m_settings;
    if (!s.MainWindowMaximized) {
        const QRect place(s.MainWindowLeft, s.MainWindowTop, s.MainWindowWidth, s.MainWindowHeight);
        // A place kept from a screen that is no longer attached comes onto one that is.
        if (place.width() > 0 && place.height() > 0)
            setGeometry(FitOnScreens(place, AvailableScreenAreas()));
    } else {
        setWindowState(windowState() | Qt::WindowMaximized);
    }
    applyPreferences();

    m_frame->quoteList->applySettings(s);
    m_browsing->authorPane()->applySettings();
    // The history comes back in its stored order; the text does not.
    m_frame->searchBox->setEntries(s.SearchHistory);
    m_frame->searchBox->setEditText(QString());
    m_commands.action(Cmd::ViewTooltips)->setChecked(s.showhints);
    TooltipSwitch::setEnabled(s.showhints);
    const bool navToolbar = s.shownavtoolbar && s.RzPanel7visible;
    setViewChoice(Cmd::ViewNavigatorToolbar, navToolbar);
    for (const ViewChoice& c : kViewChoices)
        setViewChoice(c.command, s.*c.shown);

    m_frame->applyPaneSizes(s);

    // Starting minimised turns minimise-to-tray on; without a tray the window
    // simply starts shown.
    m_startHidden = s.StartMinimized && m_tray->exists();
    if (m_startHidden)
        m_settings->MinimizeToTray = true;
    m_tray->setShown(m_settings->MinimizeToTray);
}

void MainWindow::collectSettings()
{
    PithbookSettings& s = *m_settings;
    s.MainWindowMaximized = isMaximized();
    if (!s.MainWindowMaximized) {
        const QRect g = geometry();
        s.MainWindowLeft = g.left();
        s.MainWindowTop = g.top();
        s.MainWindowWidth = g.width();
        s.MainWindowHeight = g.height();
        // The client size and the frame's place (what move() takes) of the
        // view in use.
        const QPoint place = pos();
        if (s.ViewButtontag == 0) {
            s.LastHClientWidth = g.width();
            s.LastHClientHeight = g.height();
            s.LastHX = place.x();
            s.LastHY = place.y();
        } else {
            s.LastVClientWidth = g.width();
            s.LastVClientHeight = g.height();
            s.LastVX = place.x();
            s.LastVY = place.y();
        }
    }
    m_frame->quoteList->collectSettings(s);
    m_browsing->authorPane()->collectSettings();
    s.SearchHistory = m_frame->searchBox->entries();
    s.LastSearchText = m_frame->searchBox->currentText();
    s.showhints = TooltipSwitch::isEnabled();
    s.shownavtoolbar = s.RzPanel7visible =
        m_commands.action(Cmd::ViewNavigatorToolbar)->isChecked();
    for (const ViewChoice& c : kViewChoices)
        s.*c.shown = m_commands.action(c.command)->isChecked();
    m_frame->collectPaneSizes(s);
    s.CurrentDatabaseName = m_session.CurrentDatabaseName();
}
