// Adding and editing quotations: the commands, the system-wide key, and the
// flows around the quote editor.

#include "GlobalHotKey.h"
#include "MainWindow.h"
#include "app/core/Settings.h"
#include "ui/MessageDialog.h"

#include <QApplication>
#include <QTimer>

void TMain::wireEditing()
{
    m_hotKey = new GlobalHotKey(this);
    connect(m_hotKey, &GlobalHotKey::pressed, this, [this] {
        comeForward();
        // An editor or another question already open keeps its place.
        if (QApplication::activeModalWidget())
            return;
        // After the window has come forward, so that the editor opens over it.
        QTimer::singleShot(0, this, [this] { m_commands.action(Cmd::QuoteAdd)->trigger(); });
    });
}

void TMain::registerHotKey()
{
    const QString why = registerHotKeyNow();
    if (why.isEmpty() || std::exchange(m_hotKeyProblemTold, true))
        return;
    m_pendingMessages << QStringLiteral("The hot key %1 that adds a quotation could not be "
                                        "registered: %2. Pithbook works without it; you can "
                                        "choose another key in the settings.")
                             .arg(m_settings->AddURL_hotkeytext, why);
    if (m_started && isVisible())
        tellPendingMessages();
}

void TMain::unregisterHotKey()
{
    if (m_hotKey)
        m_hotKey->unregisterKey();
}
