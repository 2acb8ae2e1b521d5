#pragma once

#include <QComboBox>
#include <QStringList>

class QMenu;

// The history kept by the program's search and entry boxes: entries unique
// (compared exactly), sorted by their character codes as the database stores
// them, so upper-case letters come before lower-case ones.
namespace History
{
// The text without leading and trailing blanks and control characters.
QString trimmed(const QString& text);
// `entries` with `text` added and sorted; unchanged when the trimmed text is
// empty or an entry equals the text exactly.
QStringList added(const QStringList& entries, const QString& text);
// Index of the first entry equal to the text, -1 when none (or when the
// trimmed text is empty).
int indexToRemove(const QStringList& entries, const QString& text);
} // namespace History

// An editable combo box whose drop-down list is a history, with the history's
// context menu: Cut, Copy, Paste, Delete, Select All, "Remove This Item From
// History" and "Clear All Items From History" (both asked first).
class HistoryComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit HistoryComboBox(QWidget* parent = nullptr);

    QStringList entries() const;
    // The entries as stored, in their order (no sorting).
    void setEntries(const QStringList& entries);
    QMenu* historyMenu() const { return m_menu; }

    // The history convention: see History::added; the box's text stays.
    void AddToHistory(const QString& text);
    // Removes the first entry equal to the text and empties the box's text.
    void RemoveFromHistory(const QString& text);
    // Empties the text and the history.
    void clearAll();

Q_SIGNALS:
    // Enter was pressed and released in the box (the key goes no further).
    void enterReleased();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void askRemoveItem();
    void askClearAll();

    QMenu* m_menu;
    bool m_enterPressed = false;
};

// Free functions under the names the rest of the program uses.
inline void AddToHistory(const QString& text, HistoryComboBox* box)
{
    box->AddToHistory(text);
}
inline void RemoveFromHistory(const QString& text, HistoryComboBox* box)
{
    box->RemoveFromHistory(text);
}
