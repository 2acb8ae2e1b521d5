/*
 * A text field that takes in and gives out plain text only. Ctrl+Tab, paste and drop all end in
 * insertPlain(), which settles the line breaks, while other keys go to QTextEdit. A drag out runs
 * through the mouse handlers: a left press inside the selection sets m_mayDragOut, and then either
 * a long enough move calls dragOut() or the release just places the caret. While dragOut() runs,
 * m_draggingOut makes the drag and drop handlers refuse the field's own text.
 */
#include "QuoteTextEdit.h"

#include "editing/QuoteFormRules.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextCursor>

namespace
{
// Selected text uses paragraph separators where lines break.
QString plainLines(QString text)
{
    // QTextCursor::selectedText() marks a new paragraph with U+2029 instead of a newline, which
    // other programs would not take as a line break.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

bool carriesText(const QMimeData* mime)
{
    return mime && (mime->hasText() || mime->hasHtml());
}
} // namespace

QuoteTextEdit::QuoteTextEdit(QWidget* parent) : QTextEdit(parent)
{
    setAcceptRichText(false);
    setAcceptDrops(true);
    // Tab moves on to the next control as in every other field; Ctrl+Tab
    // types a tab character.
    setTabChangesFocus(true);
}

void QuoteTextEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Tab && event->modifiers() == Qt::ControlModifier) {
        insertPlain(QStringLiteral("\t"));
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void QuoteTextEdit::insertPlain(const QString& text)
{
    QString t = text;
    // The pairs have to go first: with the lone CR replaced before them, "a\r\nb" would end up
    // with two line breaks.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    textCursor().insertText(t);
    ensureCursorVisible();
}

void QuoteTextEdit::deleteSelection()
{
    QTextCursor c = textCursor();
    if (c.hasSelection()) {
        c.removeSelectedText();
        // textCursor() hands out a copy, so the caret is set from it after the removal.
        setTextCursor(c);
    }
}

bool QuoteTextEdit::canInsertFromMimeData(const QMimeData* source) const
{
    return source && source->hasText();
}

QMimeData* QuoteTextEdit::createMimeDataFromSelection() const
{
    auto* mime = new QMimeData;
    mime->setText(plainLines(textCursor().selectedText()));
    return mime;
}

void QuoteTextEdit::insertFromMimeData(const QMimeData* source)
{
    if (source && source->hasText())
        insertPlain(source->text());
}

bool QuoteTextEdit::pressInSelection(const QPoint& viewportPos) const
{
    const QTextCursor c = textCursor();
    if (!c.hasSelection())
        return false;
    const int at = cursorForPosition(viewportPos).position();
    // The end is left out: with characters 3 to 6 selected the selection runs from 3 to 7, and a
    // press that maps to 7 is an ordinary click.
    return at >= c.selectionStart() && at < c.selectionEnd();
}

void QuoteTextEdit::mousePressEvent(QMouseEvent* event)
{
    // Decided anew on each press, so nothing is left over from an earlier one.
    m_mayDragOut =
        event->button() == Qt::LeftButton && pressInSelection(event->position().toPoint());
    if (m_mayDragOut) {
        m_pressPos = event->position().toPoint();
        setFocus(Qt::MouseFocusReason);
        return; // keep the selection for the drag
    }
    QTextEdit::mousePressEvent(event);
}

void QuoteTextEdit::mouseMoveEvent(QMouseEvent* event)
{
    if (m_mayDragOut) {
        // The distance is across plus down: with a drag distance of 10, a move of 6 across and 4
        // down starts the drag.
        if ((event->position().toPoint() - m_pressPos).manhattanLength() >=
            QApplication::startDragDistance()) {
            // Cleared before the drag because exec() does not return until the drag is over; mouse
            // events after it must not start a second one or move the caret.
            m_mayDragOut = false;
            dragOut();
        }
        return;
    }
    QTextEdit::mouseMoveEvent(event);
}

void QuoteTextEdit::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_mayDragOut) {
        // A click inside the selection without a drag: the caret goes there.
        m_mayDragOut = false;
        setTextCursor(cursorForPosition(event->position().toPoint()));
        return;
    }
    QTextEdit::mouseReleaseEvent(event);
}

void QuoteTextEdit::dragOut()
{
    auto* drag = new QDrag(this);
    auto* mime = new QMimeData;
    mime->setText(plainLines(textCursor().selectedText()));
    drag->setMimeData(mime);
    m_draggingOut = true;
    // Copy is the only action offered, so a target cannot ask for a move that would expect the
    // text to be removed here. The drag owns the mime data from setMimeData() on.
    drag->exec(Qt::CopyAction, Qt::CopyAction);
    m_draggingOut = false;
}

void QuoteTextEdit::dragEnterEvent(QDragEnterEvent* event)
{
    if (m_draggingOut || isReadOnly() || !carriesText(event->mimeData())) {
        event->ignore();
        return;
    }
    // The action is set to copy and then taken with accept(); acceptProposedAction() would bring
    // back the source's own proposal, which may be a move.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void QuoteTextEdit::dragMoveEvent(QDragMoveEvent* event)
{
    if (m_draggingOut || isReadOnly() || !carriesText(event->mimeData())) {
        event->ignore();
        return;
    }
    // The caret follows the pointer, so the drop lands where it shows.
    setFocus(Qt::OtherFocusReason);
    setTextCursor(cursorForPosition(event->position().toPoint()));
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void QuoteTextEdit::dropEvent(QDropEvent* event)
{
    if (m_draggingOut || isReadOnly() || !carriesText(event->mimeData())) {
        event->ignore();
        return;
    }
    const QMimeData* mime = event->mimeData();
    const QString text = QuoteFormRules::droppedText(mime->text(), mime->html());
    setFocus(Qt::OtherFocusReason);
    // The cursor at the drop point has no selection, so insertPlain() adds the text there instead
    // of replacing what was selected before.
    setTextCursor(cursorForPosition(event->position().toPoint()));
    if (!text.isEmpty())
        insertPlain(text);
    event->setDropAction(Qt::CopyAction);
    event->accept();
}
