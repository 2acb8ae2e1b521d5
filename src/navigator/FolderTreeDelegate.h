#pragma once

#include <QStyledItemDelegate>

#include <functional>

class FolderNode;
struct ViewState;

// Draws a navigator row: folder icon and flag side by side, the name (bold
// for the owner of the focused quotation, green for the last drop target,
// else the folder's own colour) and the count after it in navy. Also tells
// the navigator when an in-place edit was confirmed.
class FolderTreeDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit FolderTreeDelegate(const ViewState& view, QObject* parent = nullptr);

    // Called after every confirmed edit (not a cancelled one), whether or not
    // the text changed.
    void setEditConfirmedHandler(std::function<void(FolderNode*)> handler)
    {
        m_editConfirmed = std::move(handler);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Hands the text to the model only when the user typed in the editor.
    // A name editor that takes no more than the record's name holds.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

    // What the row's name is drawn with; public for tests.
    struct TextLook {
        bool bold = false;
        QColor name;
        QColor count;
    };
    TextLook textLook(const QStyleOptionViewItem& option, const QModelIndex& index) const;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    const ViewState& m_view;
    std::function<void(FolderNode*)> m_editConfirmed;
};

// A stored colour (0x00BBGGRR) as a QColor; `none` for 0 and for the
// platform's system-colour constants, which have no meaning here.
QColor FolderTextColor(int tcolor, const QColor& none);
