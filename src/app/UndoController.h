#pragma once

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>

#include "ui/PartContext.h"

class HistoryWindow;
struct SaveResult;

// Undo and Redo of the window: the Edit menu's two entries and their keys
// (Ctrl+Z; Ctrl+Shift+Z and Ctrl+Y), named after the step they take
// ("Undo Delete 3 Quotations"), over the open database's change history.
// The window tells where the user stands before a step and puts them back
// there after it. Edit > History shows the steps, and goes to any of them.
class UndoController : public QObject
{
    Q_OBJECT
public:
    struct Place {
        std::int32_t folderId = -1; // the focused folder
        int quoteIndex = -1;        // the focused quotation
    };
    struct Hooks {
        std::function<Place()> place;
        std::function<void(const Place&)> restore;
        std::function<void(const SaveResult&)> saveFailed;
    };
    UndoController(const PartContext& context, Hooks hooks, QObject* parent = nullptr);

    void undo() { take(true); }
    void redo() { take(false); }
    // Undoes or redoes steps until `done` of them are made.
    void goTo(int done);

private:
    void take(bool undo);
    void updateCaptions();
    void showHistory();

    PartContext m_context;
    Hooks m_hooks;
    QPointer<HistoryWindow> m_historyWindow; // made when first asked for
};
