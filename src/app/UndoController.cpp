/*
 * Binds Undo, Redo and History to the change history of the session. Each step keeps one order:
 * ask the window for the user's place, let the session undo or redo, restore the place, then
 * report a failed save. Captions are not touched by the step itself; they follow the session's
 * historyChanged signal, which also refreshes an open history window.
 */
#include "UndoController.h"

#include "HistoryWindow.h"

#include "session/DatabaseSession.h"
#include "ui/Commands.h"
#include "ui/Theme.h"

#include <QAction>
#include <QCoreApplication>

UndoController::UndoController(const PartContext& context, Hooks hooks, QObject* parent)
    : QObject(parent), m_context(context), m_hooks(std::move(hooks))
{
    DatabaseSession& session = m_context.session;
    CommandMap& c = m_context.commands;
    c.handle(
        Cmd::Undo, [this] { undo(); }, [&session] { return session.history().canUndo(); });
    c.handle(
        Cmd::Redo, [this] { redo(); }, [&session] { return session.history().canRedo(); });
    c.handle(Cmd::History, [this] { showHistory(); });
    connect(&session, &DatabaseSession::historyChanged, this, &UndoController::updateCaptions);
    // The signal brings later changes only, so the present state is shown by a direct call.
    updateCaptions();
}

void UndoController::goTo(int done)
{
    const ChangeHistory& history = m_context.session.history();
    // A step that cannot be written stops the walk where it failed.
    int before = -1;
    // From 5 steps made to `done` 3, two undos run. If a step succeeds but leaves the count as it
    // was, `before` equals it and the loop ends instead of running forever.
    while (history.done() != done && history.done() != before) {
        before = history.done();
        const Place place = m_hooks.place();
        const SaveResult saved =
            history.done() > done ? m_context.session.undo() : m_context.session.redo();
        m_hooks.restore(place);
        if (!saved.ok()) {
            m_hooks.saveFailed(saved);
            return;
        }
    }
}

void UndoController::showHistory()
{
    // The window deletes itself on closing, which clears the QPointer, so the next request makes a
    // new one.
    if (!m_historyWindow) {
        auto* parent = qobject_cast<QWidget*>(this->parent());
        m_historyWindow = new HistoryWindow(
            m_context.session.history(), [this](int done) { goTo(done); }, parent);
        m_historyWindow->setAttribute(Qt::WA_DeleteOnClose);
        Theme::dress(m_historyWindow);
    }
    m_historyWindow->show();
    m_historyWindow->raise();
    m_historyWindow->activateWindow();
}

void UndoController::take(bool undo)
{
    const Place place = m_hooks.place();
    const SaveResult saved = undo ? m_context.session.undo() : m_context.session.redo();
    m_hooks.restore(place);
    if (!saved.ok())
        m_hooks.saveFailed(saved);
}

void UndoController::updateCaptions()
{
    const ChangeHistory& history = m_context.session.history();
    CommandMap& c = m_context.commands;
    // The texts reach translate() as variables, so QT_TRANSLATE_NOOP marks the literals below for
    // the translation tools. An empty step name selects the plain text.
    const auto caption = [](const char* plain, const char* named, const QString& step) {
        return step.isEmpty() ? QCoreApplication::translate("UndoController", plain)
                              : QCoreApplication::translate("UndoController", named).arg(step);
    };
    QAction* undo = c.action(Cmd::Undo);
    QAction* redo = c.action(Cmd::Redo);
    undo->setText(caption(QT_TRANSLATE_NOOP("UndoController", "&Undo"),
                          QT_TRANSLATE_NOOP("UndoController", "&Undo %1"), history.undoName()));
    redo->setText(caption(QT_TRANSLATE_NOOP("UndoController", "&Redo"),
                          QT_TRANSLATE_NOOP("UndoController", "&Redo %1"), history.redoName()));
    for (QAction* a : {undo, redo}) {
        // The ampersand marks the shortcut letter in a menu but would show in a tip. text()
        // returns a copy, so the action keeps its own.
        const QString plain = a->text().remove(QLatin1Char('&'));
        a->setToolTip(plain);
        a->setStatusTip(plain);
    }
    c.refresh();
    if (m_historyWindow)
        m_historyWindow->refresh();
}
