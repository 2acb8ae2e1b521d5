#pragma once

#include "storage/Database.h"

#include <QAbstractTableModel>
#include <QIcon>

#include <vector>

class DatabaseSession;

// The author pane's model: one row per live author (an index into AuthorList),
// with the display name and the number of quotations as last counted.
class AuthorListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Columns { NameColumn = 0, QuotesColumn = 1 };
    enum Roles { AuthorIndexRole = Qt::UserRole + 1 };

    explicit AuthorListModel(QObject* parent = nullptr);

    // Shows the session's authors from now on, whatever database it opens
    // and whenever its authors change.
    void follow(const DatabaseSession& session);
    // Rows for every live author in list order, then sorted by the sort
    // column and direction.
    void rebuild(const Database* db);
    // The sort the rows follow; set, the rows are sorted again.
    void setSortState(int column, Qt::SortOrder order);
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }
    int authorIndex(int row) const;
    // The row showing AuthorList[authorIndex]; -1 when none does.
    int rowOfAuthorIndex(int authorIndex) const;
    // Takes one row out (its author stays in the list).
    void removeRowAt(int row);
    // Repaints the rows (an author's record changed in place).
    void refreshRows();
    // The "Name" text: the surname, then ", " and the first name as stored
    // when the first name, trimmed, is not empty.
    static QString rowName(const AuthorRecord& author);
    // The image of the "Name" column: 104 with an e-mail address and a home
    // page, 103 with an e-mail address alone, 102 with a home page alone,
    // 0 for none.
    static int rowImage(const AuthorRecord& author);
    // The author drawn in bold: the one whose display name equals this.
    void setBoldName(const QString& displayName);
    int rowOfAuthorId(std::int32_t authorId) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    // "Name" sorts by surname alone, A-Z without case; "Quotes" by the count.
    // Stable: authors that compare equal keep their order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    bool valid(int row) const;
    QIcon image(int number) const;

    const Database* m_db = nullptr;
    std::vector<int> m_rows;
    QString m_boldName;
    int m_sortColumn = NameColumn;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    mutable QIcon m_images[4]; // none, 102 .. 104; made when first drawn
};
