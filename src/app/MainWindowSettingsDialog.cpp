// The settings dialog opened from the main window, what its "Apply" changes
// in the window, and snapping the window to the desktop edges.

#include "DesktopSnap.h"
#include "GlobalHotKey.h"
#include "MainWindow.h"
#include "WindowTray.h"
#include "SettingsDialog.h"
#include "session/Settings.h"
#include "quotelist/QuoteListView.h"
#include "ui/Ask.h"
#include "ui/MessageDialog.h"

#include <QAction>
#include <QCoreApplication>
#include <QTreeView>

namespace
{

// Both limits apply only while AllowFullResizing is off; applyPreferences drops them otherwise.
constexpr int kMinimumWidth = 400;
constexpr int kMinimumHeight = 332;
const char kGeneralTopic[] = "Application Dialog Messages\\General Information.htm";

} // namespace

void MainWindow::wireSettingsDialog()
{
    m_commands.handle(Cmd::Settings, [this] { openSettingsDialog(); });
    FollowDesktopSnap(this, [this] { snapToDesktop(); });
}

void MainWindow::snapToDesktop()
{
    SnapToDesktop(this, *m_settings);
}

// Pushes values already in *m_settings into the session, window, tray and lists, so the settings
// must be written before this runs. Desktop snapping and the hot key are left out;
// openSettingsDialog handles those itself.
void MainWindow::applyPreferences()
{
    const PithbookSettings& s = *m_settings;
    m_session.setBackupsToKeep(s.BackupsToKeep);
    m_session.setBackupRoom(s.BackupsRoomMB);
    setMinimumSize(s.AllowFullResizing ? QSize(0, 0) : QSize(kMinimumWidth, kMinimumHeight));
    m_tray->setShown(s.MinimizeToTray);
    m_frame->quoteList->quoteDelegate()->setRatingColours(QuoteCellPainting::RatingTextColours::fromSettings(s));
    m_frame->folderTree->setAutoScroll(s.AutoScrollNavigatorOnDrag);
}

// Returns an empty string both on success and when there is nothing to register (no hot key
// object, or the option is off), so a caller may treat any text as a problem to report.
QString MainWindow::registerHotKeyNow()
{
    if (!m_hotKey)
        return QString();
    // The old key is released before the option is tested, so switching the option off really
    // frees it and a changed key text replaces the former one.
    m_hotKey->unregisterKey();
    if (!m_settings->UseAddURL_hotkey)
        return QString();
    return GlobalHotKey::problemOf(m_hotKey->registerKey(m_settings->AddURL_hotkeytext));
}

void MainWindow::openSettingsDialog()
{
    // Pressing the present key in the key field must not add a quotation.
    unregisterHotKey();

    // The dialog starts from a copy, so cancelling leaves *m_settings as it was.
    PithbookSettings shown = *m_settings;
    shown.shownavtoolbar = m_commands.action(Cmd::ViewNavigatorToolbar)->isChecked();
    SettingsDialog::CommandStates bars{};
    // Position i in the states stands for entry i of CommandBoxes(), both here and when the wanted
    // states are read back below.
    for (std::size_t i = 0; i < bars.size(); ++i)
        bars[i] = m_commands.action(SettingsPage::CommandBoxes()[i].command)->isChecked();

    SettingsDialog form(shown, bars, this);
    if (Ask::exec(form) != QDialog::Accepted) {
        // The key was released before the dialog opened, so the cancel path has to take it back as
        // well.
        registerHotKey();
        return;
    }

    // From here on the settings hold the user's choices, and s refers to that same object, so the
    // steps below see the new values.
    form.store(*m_settings);
    PithbookSettings& s = *m_settings;
    s.RzPanel7visible = s.shownavtoolbar;
    // The View menu's commands carry out the toolbar boxes, check marks included.
    setViewChoice(Cmd::ViewNavigatorToolbar, s.shownavtoolbar);
    const SettingsDialog::CommandStates wanted = form.commandStates();
    for (std::size_t i = 0; i < wanted.size(); ++i)
        setViewChoice(SettingsPage::CommandBoxes()[i].command, wanted[i]);
    applyPreferences();
    snapToDesktop();

    collectSettings();
    if (m_options.store) {
        // Without a store the choices still take effect in the window, but nothing is written
        // here.
        const SettingsSaveResult saved = SaveSettings(*m_options.store, s, m_options.autostartArguments);
        for (const QString& text : saved.messages)
            MessageOk(Warning, text, HelpReference(QString::fromLatin1(kGeneralTopic)));
    }

    m_frame->folderTree->viewport()->update();
    m_frame->quoteList->viewport()->update();
    refreshStatus();

    // The key is kept in the settings even when it cannot be had now.
    if (const QString why = registerHotKeyNow(); !why.isEmpty()) {
        // Shown last, after the settings have been applied and saved, so a refused key holds up
        // none of the other changes.
        MessageOk(Warning,
                  QCoreApplication::translate(
                      "TMain", "The hot key %1 that adds a quotation could not be registered: "
                               "%2. The setting is kept; Pithbook tries the key again at its "
                               "next start.")
                      .arg(s.AddURL_hotkeytext, why),
                  HelpReference(QString::fromLatin1(kGeneralTopic)));
    }
}
