/*
 * Lists the steps of a ChangeHistory and turns the choice of a row into a jump. A row number
 * equals the number of steps made: row 0 is the opened database and row i + 1 is step i, so rows
 * compare directly with done(). A choice only calls m_goTo; the list changes when refresh() is
 * called.
 */
#include "HistoryWindow.h"

#include "storage/ChangeHistory.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPalette>
#include <QVBoxLayout>

HistoryWindow::HistoryWindow(const ChangeHistory& history, std::function<void(int)> goTo,
                             QWidget* parent)
    : QDialog(parent), m_history(history), m_goTo(std::move(goTo))
{
    setObjectName(QStringLiteral("HistoryWindow"));
    setWindowTitle(tr("Pithbook - History"));
    resize(300, 360);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(tr("Choose a step to go back or forward to:"), this);
    label->setWordWrap(true);
    layout->addWidget(label);
    m_steps = new QListWidget(this);
    m_steps->setObjectName(QStringLiteral("lstSteps"));
    label->setBuddy(m_steps);
    layout->addWidget(m_steps, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    connect(m_steps, &QListWidget::currentRowChanged, this, [this](int row) {
        // Refilling moves the current row too, to -1 when the list is cleared; m_filling keeps
        // such moves from being taken for a choice.
        if (!m_filling && row >= 0 && row != m_history.done())
            m_goTo(row);
    });
    refresh();
}

void HistoryWindow::refresh()
{
    m_filling = true;
    m_steps->clear();
    m_steps->addItem(tr("The database as opened"));
    for (int i = 0; i < m_history.count(); ++i)
        m_steps->addItem(m_history.nameOf(i));
    const QColor undone = palette().color(QPalette::Disabled, QPalette::Text);
    // With 5 steps of which 3 are made, rows 4 and 5 are greyed.
    for (int row = m_history.done() + 1; row < m_steps->count(); ++row) {
        QListWidgetItem* item = m_steps->item(row);
        item->setForeground(undone);
        item->setToolTip(tr("Undone; Redo makes it again"));
    }
    m_steps->setCurrentRow(m_history.done());
    m_filling = false;
}
