#pragma once

#include "storage/Database.h"

#include <QAbstractTableModel>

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
    // Rows for every live author in list order, then sorted by `column`.
    void rebuild(const Database* db, int sortColumn = NameColumn,
                 Qt::SortOrder order = Qt::AscendingOrder);
    int authorIndex(int row) const;
    // The author drawn in bold: the one whose display name equals this.
    void setBoldName(const QString& displayName);
    int rowOfAuthorId(std::int32_t authorId) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    bool valid(int row) const;

    const Database* m_db = nullptr;
    std::vector<int> m_rows;
    QString m_boldName;
};
