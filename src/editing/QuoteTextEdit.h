#pragma once

#include <QPoint>
#include <QTextEdit>

// The quote editor's text field. Everything that comes in (typing, paste,
// drop) arrives as plain text; dragging selected text out gives other
// programs a copy and never takes the text away.
class QuoteTextEdit : public QTextEdit
{
    Q_OBJECT
public:
    explicit QuoteTextEdit(QWidget* parent = nullptr);

    // Puts text at the caret as plain text, replacing the selection.
    void insertPlain(const QString& text);
    void deleteSelection();
    bool draggingOut() const { return m_draggingOut; }

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    QMimeData* createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData* source) override;

    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool pressInSelection(const QPoint& viewportPos) const;
    void dragOut();

    QPoint m_pressPos;
    bool m_mayDragOut = false;
    bool m_draggingOut = false;
};
