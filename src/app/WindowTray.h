#pragma once

#include <QObject>

#include <functional>

class CommandMap;
class QMainWindow;
class QMenu;
class QSystemTrayIcon;

// The window's icon in the system tray, its menu, and minimising to it.
// Where the desktop has no tray there is no icon, and minimising goes to the
// taskbar as usual. It handles the tray's own commands (show, minimise).
class WindowTray : public QObject
{
    Q_OBJECT
public:
    // `toTray` says whether minimising should hide the window in the tray.
    WindowTray(QMainWindow* window, CommandMap& commands, std::function<bool()> toTray);

    bool exists() const { return m_tray != nullptr; }
    // Shows or hides the icon (the setting to minimise to it changed).
    void setShown(bool shown);
    void hide();
    void minimizeWindow();
    void restoreWindow();
    // After the window was minimised by its own button: into the tray, when
    // the settings say so.
    void windowMinimized();

private:
    void refreshEntries();

    QMainWindow* m_window;
    CommandMap& m_commands;
    std::function<bool()> m_toTray;
    QSystemTrayIcon* m_tray = nullptr;
    QMenu* m_menu = nullptr;
};
