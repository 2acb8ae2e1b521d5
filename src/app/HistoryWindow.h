#pragma once

#include <QDialog>

#include <functional>

class ChangeHistory;
class QListWidget;

// The steps of the open database that Undo and Redo go through, oldest
// first, under a first row for the database as it was opened: those made in
// the usual colour, those undone greyed. Choosing a row takes the database
// to the state after that step, undoing or redoing the steps between.
class HistoryWindow : public QDialog
{
    Q_OBJECT
public:
    // `goTo(n)` leaves n steps made.
    HistoryWindow(const ChangeHistory& history, std::function<void(int)> goTo, QWidget* parent);

    // Fills the list again from the history.
    void refresh();

private:
    const ChangeHistory& m_history;
    std::function<void(int)> m_goTo;
    QListWidget* m_steps;
    bool m_filling = false;
};
