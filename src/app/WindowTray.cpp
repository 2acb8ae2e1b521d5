/*
 * Moves the main window between shown, minimised to the taskbar and hidden behind a tray icon.
 * Menu entries, clicks on the icon and the window's own minimise button end in the same few
 * methods, which refresh the commands afterwards because their state depends on whether the window
 * is visible. m_toTray is asked at each minimising, so its answer may change while the program
 * runs. m_tray stays null without a system tray, and the methods that use it test for that.
 */
#include "WindowTray.h"

#include "ui/Commands.h"

#include <QAction>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

WindowTray::WindowTray(QMainWindow* window, CommandMap& commands, std::function<bool()> toTray)
    : QObject(window), m_window(window), m_commands(commands), m_toTray(std::move(toTray))
{
    // Set up before the tray test, so that both commands have their handlers on a desktop without
    // a tray too.
    commands.handle(
        Cmd::TrayShow, [this] { restoreWindow(); }, [window] { return !window->isVisible(); });
    commands.handle(
        Cmd::TrayMinimize, [this] { minimizeWindow(); }, [window] { return window->isVisible(); });
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return; // the program works without one; minimising goes to the taskbar
    m_tray = new QSystemTrayIcon(window->windowIcon(), this);
    m_tray->setToolTip(QCoreApplication::translate("TMain", "Ovix Pithbook"));
    m_menu = new QMenu(window);
    m_menu->setObjectName(QStringLiteral("menuTray"));
    // The random quotation under the tray's own wording.
    QAction* random = commands.action(Cmd::RandomQuote);
    // A second action carries the other wording; it copies the enabled state once, then follows it
    // by signal, and passes its trigger on to the command's own action.
    QAction* trayRandom =
        m_menu->addAction(random->icon(), QCoreApplication::translate("TMain", "Show Random Quote"));
    trayRandom->setEnabled(random->isEnabled());
    connect(random, &QAction::enabledChanged, trayRandom, &QAction::setEnabled);
    connect(trayRandom, &QAction::triggered, random, &QAction::trigger);
    m_menu->addSeparator();
    m_menu->addAction(commands.action(Cmd::TrayShow));
    m_menu->addAction(commands.action(Cmd::TrayMinimize));
    m_menu->addSeparator();
    m_menu->addAction(commands.action(Cmd::TrayAddQuote));
    m_menu->addSeparator();
    m_menu->addAction(commands.action(Cmd::TrayHelp));
    m_menu->addAction(commands.action(Cmd::TrayAbout));
    m_menu->addSeparator();
    m_menu->addAction(commands.action(Cmd::TrayExit));
    m_tray->setContextMenu(m_menu);
    connect(m_menu, &QMenu::aboutToShow, this, &WindowTray::refreshEntries);
    connect(m_tray, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason != QSystemTrayIcon::Trigger)
                    return;
                // Qt counts a minimised window as visible, so both tests are needed for a click to
                // bring it back from the taskbar.
                if (m_window->isVisible() && !m_window->isMinimized())
                    minimizeWindow();
                else
                    restoreWindow();
            });
}

void WindowTray::setShown(bool shown)
{
    if (m_tray)
        m_tray->setVisible(shown);
}

void WindowTray::hide()
{
    setShown(false);
}

void WindowTray::refreshEntries()
{
    m_commands.refresh();
}

void WindowTray::minimizeWindow()
{
    if (m_tray && m_toTray())
        m_window->hide();
    else
        m_window->showMinimized();
    refreshEntries();
}

void WindowTray::restoreWindow()
{
    m_window->show();
    // show() keeps the minimised state, so a window hidden while minimised also needs
    // showNormal().
    if (m_window->isMinimized())
        m_window->showNormal();
    m_window->raise();
    m_window->activateWindow();
    refreshEntries();
}

void WindowTray::windowMinimized()
{
    if (!m_tray || !m_toTray())
        return;
    // Minimising goes to the tray: the window leaves the taskbar.
    QTimer::singleShot(0, this, [this] {
        // Runs from the event loop, after the state change has been dealt with; the window may be
        // restored by then, so its state is tested again.
        if (m_window->isMinimized())
            m_window->hide();
        refreshEntries();
    });
}
