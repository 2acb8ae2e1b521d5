/*
 * Keeps an editable combo box's drop-down as a sorted history of exact, distinct texts and turns
 * Enter into a signal. The functions in History decide on plain string lists what is added or
 * removed, and the widget reads its items into such a list, asks them, and writes the outcome
 * back. The context menu drives the line edit directly for editing and goes through a confirmation
 * before it changes the history. The event filter watches both the box and its line edit, sharing
 * one flag that pairs an Enter press with its release.
 */
#include "HistoryComboBox.h"

#include "storage/StoredText.h"
#include "ui/MessageDialog.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>

#include <algorithm>

namespace History
{

QString trimmed(const QString& text)
{
    // Works inwards from both ends, so "\t a b \n" gives "a b" with the inner blank kept. Text
    // made only of such characters leaves begin equal to end and gives an empty string.
    qsizetype begin = 0, end = text.size();
    while (begin < end && text[begin].unicode() <= ' ')
        ++begin;
    while (end > begin && text[end - 1].unicode() <= ' ')
        --end;
    return text.mid(begin, end - begin);
}

QStringList added(const QStringList& entries, const QString& text)
{
    if (trimmed(text).isEmpty() || entries.contains(text))
        return entries;
    // The text goes in untrimmed, so "a" and " a" are separate entries. The whole list is sorted,
    // so entries that setEntries loaded in another order are rearranged by the next addition.
    QStringList out = entries;
    out << text;
    // By the codes the database stores, byte by byte; equal entries keep
    // their order, as repeated neighbour swaps would leave them.
    std::stable_sort(out.begin(), out.end(), [](const QString& a, const QString& b) {
        const QByteArray x = StoredText::encode(a), y = StoredText::encode(b);
        // The casts matter where char is signed: without them, bytes from 0x80 up would count as
        // negative and sort before the ASCII letters.
        return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(),
                                            [](char p, char q) { return uchar(p) < uchar(q); });
    });
    return out;
}

int indexToRemove(const QStringList& entries, const QString& text)
{
    return trimmed(text).isEmpty() ? -1 : int(entries.indexOf(text));
}

} // namespace History

HistoryComboBox::HistoryComboBox(QWidget* parent) : QComboBox(parent), m_menu(new QMenu(this))
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert); // entries come only through AddToHistory
    setDuplicatesEnabled(true);
    // Keys reach the box first (its edit field is its focus proxy's inside),
    // so Enter is caught on both.
    installEventFilter(this);
    lineEdit()->installEventFilter(this);

    m_menu->setObjectName(QStringLiteral("menuHistory"));
    QLineEdit* edit = lineEdit();
    m_menu->addAction(tr("Cut"), edit, &QLineEdit::cut);
    m_menu->addAction(tr("Copy"), edit, &QLineEdit::copy);
    m_menu->addAction(tr("Paste"), edit, &QLineEdit::paste);
    m_menu->addAction(tr("Delete"), edit, &QLineEdit::del);
    m_menu->addSeparator();
    m_menu->addAction(tr("Select All"), edit, &QLineEdit::selectAll);
    m_menu->addSeparator();
    m_menu->addAction(tr("Remove This Item From History"), this, &HistoryComboBox::askRemoveItem);
    m_menu->addAction(tr("Clear All Items From History"), this, &HistoryComboBox::askClearAll);
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(edit, &QWidget::customContextMenuRequested, this,
            [this, edit](const QPoint& pos) { m_menu->popup(edit->mapToGlobal(pos)); });
}

QStringList HistoryComboBox::entries() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i)
        out << itemText(i);
    return out;
}

void HistoryComboBox::setEntries(const QStringList& entries)
{
    // Clearing an editable box also empties its edit field, and adding items to an empty box
    // selects the first one, so the typed text is saved here and put back last.
    const QString text = currentText();
    clear();
    addItems(entries);
    setEditText(text);
}

void HistoryComboBox::AddToHistory(const QString& text)
{
    const QStringList before = entries();
    const QStringList after = History::added(before, text);
    if (after != before)
        setEntries(after);
}

void HistoryComboBox::RemoveFromHistory(const QString& text)
{
    const int i = History::indexToRemove(entries(), text);
    if (i < 0)
        return;
    removeItem(i);
    setEditText(QString());
}

void HistoryComboBox::clearAll()
{
    clear();
    setEditText(QString());
}

void HistoryComboBox::askRemoveItem()
{
    if (MessageYesNo(
            Confirmation, tr("Are you sure you want to remove this item from the combobox list?"),
            HelpReference(QStringLiteral("Application Dialog Messages/Deleting.htm"))) == MrYes)
        RemoveFromHistory(currentText());
}

void HistoryComboBox::askClearAll()
{
    if (MessageYesNo(
            Confirmation, tr("Are you sure you want to clear all the items in this combobox list?"),
            HelpReference(QStringLiteral("Application Dialog Messages/Clear History.htm"))) ==
        MrYes)
        clearAll();
}

bool HistoryComboBox::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == this || watched == lineEdit()) &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (event->type() == QEvent::KeyPress) {
                // Auto-repeat may set this again while the key is held; the signal still waits for
                // the one real release.
                m_enterPressed = true;
            } else if (!key->isAutoRepeat() && m_enterPressed) {
                // Only an Enter pressed here counts: the release of an Enter that
                // closed a message box lands here too and must not search again.
                m_enterPressed = false;
                Q_EMIT enterReleased();
            }
            return true; // consumed: no default button, no insertion
        }
    }
    // A press is forgotten when the focus leaves, so a release that arrives after the focus
    // returns emits nothing.
    if ((watched == this || watched == lineEdit()) && event->type() == QEvent::FocusOut)
        m_enterPressed = false;
    return QComboBox::eventFilter(watched, event);
}
