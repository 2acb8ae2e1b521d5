#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QMimeData>

// What the program's own drags and clipboard entries carry. Each holds this
// run's token, so that data from another program (or another copy of this
// one) is told apart from ours and refused.
namespace DragData
{
// A folder dragged inside the navigator.
inline constexpr char FolderMime[] = "application/x-pithbook-folder";
// Rows of the quote list dragged onto a folder.
inline constexpr char QuotationsMime[] = "application/x-pithbook-quotations";
// Folders with their sub-folders on the clipboard: the token, then the branch.
inline constexpr char BranchMime[] = "application/x-pithbook-folder-branch";
// Quotations on the clipboard (the quotations themselves stay in the program).
inline constexpr char QuotationsClipMime[] = "application/x-pithbook-quotation-clip";

inline const QByteArray& token()
{
    static const QByteArray t = QByteArray::number(QCoreApplication::applicationPid()) + '-' +
                                QByteArray::number(quintptr(&t), 16);
    return t;
}

// Mime data of ours of the given kind, with `payload` after the token.
inline QMimeData* make(const char* mime, const QByteArray& payload = QByteArray())
{
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(mime), token() + '\n' + payload);
    return data;
}

// True when `data` holds an entry of ours of this kind; `payload` gets what follows the token.
inline bool isOurs(const QMimeData* data, const char* mime, QByteArray* payload = nullptr)
{
    if (!data || !data->hasFormat(QString::fromLatin1(mime)))
        return false;
    const QByteArray bytes = data->data(QString::fromLatin1(mime));
    const qsizetype end = bytes.indexOf('\n');
    if (end < 0 || QByteArrayView(bytes).first(end) != token())
        return false;
    if (payload)
        *payload = bytes.mid(end + 1);
    return true;
}
} // namespace DragData
