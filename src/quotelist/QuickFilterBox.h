#pragma once

#include <QKeyEvent>
#include <QLineEdit>

// The quick filter's entry: Escape empties it (and so shows every row again);
// with nothing in it, Escape goes on to the window as usual.
class QuickFilterBox : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier &&
            !text().isEmpty()) {
            clear();
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }
};
