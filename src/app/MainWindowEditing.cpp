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
    if (!m_hotKey)
        return;
    m_hotKey->unregisterKey();
    if (!m_settings->UseAddURL_hotkey)
        return;
    const GlobalHotKey::Outcome outcome = m_hotKey->registerKey(m_settings->AddURL_hotkeytext);
    QString why;
    switch (outcome) {
    case GlobalHotKey::Outcome::Off:
    case GlobalHotKey::Outcome::Registered:
        return;
    case GlobalHotKey::Outcome::Unsupported:
        why = QStringLiteral("this desktop does not let a program take a key for itself");
        break;
    case GlobalHotKey::Outcome::Taken:
        why = QStringLiteral("another program already uses it");
        break;
    case GlobalHotKey::Outcome::NoKey:
        why = QStringLiteral("it is not a key combination this desktop knows");
        break;
    }
    if (std::exchange(m_hotKeyProblemTold, true))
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
