// Adding and editing quotations: the editing part's controller, the
// system-wide key, and what the list shows after a save.

#include "BrowsingController.h"
#include "GlobalHotKey.h"
#include "MainWindow.h"
#include "WindowTray.h"
#include "editing/AuthorPaneController.h"
#include "editing/QuoteEditingController.h"
#include "navigator/NavigatorController.h"
#include "quotelist/QuoteListModel.h"
#include "quotelist/QuoteListView.h"
#include "session/Settings.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>

void MainWindow::wireEditing()
{
    QuoteEditingController::Services services;
    services.focusedFolder = [this] { return m_browsing->navigator()->focusedFolder(); };
    services.focusedQuote = [this] {
        if (!m_frame->quoteList->selectionModel()->hasSelection())
            return -1;
        const QuoteListModel* list = m_frame->quoteList->quoteModel();
        return list->quote(m_frame->quoteList->focusedRow()) ? list->quoteIndex(m_frame->quoteList->focusedRow())
                                                        : -1;
    };
    m_editing = new QuoteEditingController(partContext(), m_options.store, services, this);
    connect(m_frame->quoteList, &QAbstractItemView::doubleClicked, m_editing,
            &QuoteEditingController::editQuote);
    connect(m_editing, &QuoteEditingController::quoteAdded, m_browsing, &BrowsingController::showAddedQuote);
    connect(m_editing, &QuoteEditingController::quoteEdited, m_browsing, &BrowsingController::showEditedQuote);
    // The tray's entry is always there and adds for whatever folder is focused.
    m_commands.handle(Cmd::TrayAddQuote, [this] {
        m_tray->restoreWindow();
        m_editing->addQuote();
    });

    m_hotKey = new GlobalHotKey(this);
    connect(m_hotKey, &GlobalHotKey::pressed, this, [this] {
        comeForward();
        // An editor or another question already open keeps its place.
        if (QApplication::activeModalWidget())
            return;
        // After the window has come forward, so that the editor opens over it.
        QTimer::singleShot(0, m_editing, &QuoteEditingController::addQuote);
    });
}

void MainWindow::registerHotKey()
{
    const QString why = registerHotKeyNow();
    if (why.isEmpty() || std::exchange(m_hotKeyProblemTold, true))
        return;
    m_pendingMessages << QCoreApplication::translate(
                             "TMain", "The hot key %1 that adds a quotation could not be "
                                      "registered: %2. Pithbook works without it; you can "
                                      "choose another key in the settings.")
                             .arg(m_settings->AddURL_hotkeytext, why);
    if (m_started && isVisible())
        tellPendingMessages();
}

void MainWindow::unregisterHotKey()
{
    if (m_hotKey)
        m_hotKey->unregisterKey();
}
