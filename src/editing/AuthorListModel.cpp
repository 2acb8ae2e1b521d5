/*
 * Feeds the author list: m_rows holds indexes into the database's AuthorList, and names and counts
 * are looked up there through m_db, so no author data is copied. rebuild() collects the live
 * authors and sorts them; sort() just reorders m_rows. Whoever changes a record in place calls
 * refreshRows(), while a change in which authors exist needs rebuild() or removeRowAt(). Once
 * follow() is called, the session's signals do the rebuilding, and the rows are emptied while a
 * database is being replaced.
 */
#include "AuthorListModel.h"

#include "session/DatabaseSession.h"

#include "storage/StoredText.h"

#include <QCoreApplication>
#include <QFont>
#include <QPixmap>

#include <algorithm>

AuthorListModel::AuthorListModel(QObject* parent) : QAbstractTableModel(parent) {}

void AuthorListModel::rebuild(const Database* db)
{
    beginResetModel();
    m_db = db;
    m_rows.clear();
    if (db)
        for (int i = 0; i < db->authors.size(); ++i)
            if (db->authors[i].isLive())
                m_rows.push_back(i);
    endResetModel();
    // Starts from list order each time, so authors that tie come out in list order, not in the
    // order an earlier sort left. Without a database sort() returns at once.
    sort(m_sortColumn, m_sortOrder);
}

void AuthorListModel::setSortState(int column, Qt::SortOrder order)
{
    // Any column but Quotes becomes Name, so a stored number such as 7 cannot leave the rows
    // unsorted.
    m_sortColumn = column == QuotesColumn ? QuotesColumn : NameColumn;
    m_sortOrder = order;
    sort(m_sortColumn, m_sortOrder);
}

int AuthorListModel::rowOfAuthorIndex(int authorIndex) const
{
    const auto it = std::find(m_rows.begin(), m_rows.end(), authorIndex);
    return it == m_rows.end() ? -1 : int(it - m_rows.begin());
}

void AuthorListModel::removeRowAt(int row)
{
    if (row < 0 || row >= int(m_rows.size()))
        return;
    beginRemoveRows({}, row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
}

void AuthorListModel::refreshRows()
{
    // With no rows the range would run to row -1.
    if (!m_rows.empty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

QString AuthorListModel::rowName(const AuthorRecord& a)
{
    if (a.FirstName.text().trimmed().isEmpty())
        return a.Surname.text();
    return a.Surname.text() + QStringLiteral(", ") + a.FirstName.text();
}

int AuthorListModel::rowImage(const AuthorRecord& a)
{
    const bool mail = !a.Email.isEmpty();
    const bool home = !a.HomePage.isEmpty();
    return mail && home ? 104 : mail ? 103 : home ? 102 : 0;
}

QIcon AuthorListModel::image(int number) const
{
    // Slot 0 is the blank image, and 102, 103, 104 minus 101 give slots 1, 2, 3. Pass just the
    // numbers rowImage() returns: 105 would already fall outside the array.
    QIcon& icon = m_images[number == 0 ? 0 : number - 101];
    if (!icon.isNull())
        return icon;
    if (number == 0) {
        QPixmap blank(16, 16);
        blank.fill(Qt::transparent);
        icon = QIcon(blank);
    } else {
        icon = QIcon(QStringLiteral(":/share/icons/authors/author-%1.svg").arg(number));
    }
    return icon;
}

bool AuthorListModel::valid(int row) const
{
    // The last test covers a list that has become shorter since the rows were collected.
    return m_db && row >= 0 && row < int(m_rows.size()) &&
           m_rows[std::size_t(row)] < m_db->authors.size();
}

int AuthorListModel::authorIndex(int row) const
{
    return valid(row) ? m_rows[std::size_t(row)] : -1;
}

void AuthorListModel::setBoldName(const QString& displayName)
{
    if (displayName == m_boldName)
        return;
    m_boldName = displayName;
    if (!m_rows.empty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::FontRole});
}

int AuthorListModel::rowOfAuthorId(std::int32_t authorId) const
{
    for (int r = 0; r < int(m_rows.size()); ++r)
        if (valid(r) && m_db->authors[m_rows[std::size_t(r)]].AuthorId == authorId)
            return r;
    return -1;
}

int AuthorListModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: a row has no children, which a tree view asks about.
    return parent.isValid() ? 0 : int(m_rows.size());
}
int AuthorListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant AuthorListModel::data(const QModelIndex& index, int role) const
{
    if (!valid(index.row()))
        return {};
    const AuthorRecord& a = m_db->authors[m_rows[std::size_t(index.row())]];
    if (role == AuthorIndexRole)
        return m_rows[std::size_t(index.row())];
    if (role == Qt::TextAlignmentRole && index.column() == QuotesColumn)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::DecorationRole && index.column() == NameColumn) {
        // Rows without an image get an empty one, so that every name starts
        // at the same place.
        return image(rowImage(a));
    }
    // Compared by text, so every author with exactly this display name is drawn bold.
    if (role == Qt::FontRole && index.column() == NameColumn && !m_boldName.isEmpty() &&
        rowName(a) == m_boldName) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    if (role != Qt::DisplayRole)
        return {};
    if (index.column() == NameColumn)
        return rowName(a);
    // The blank keeps the right-aligned digits off the edge of the column: 12 shows as "12 ".
    return QString::number(a.QuoteCount) + QLatin1Char(' ');
}

QVariant AuthorListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::TextAlignmentRole)
        return int((section == QuotesColumn ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    return section == NameColumn ? QCoreApplication::translate("AuthorListModel", "Name")
                                 : QCoreApplication::translate("AuthorListModel", "Quotes");
}

void AuthorListModel::sort(int column, Qt::SortOrder order)
{
    if (!m_db || column < 0 || column >= columnCount())
        return;
    // Comes before the persistent indexes are read, as views may create theirs in answer to this
    // signal.
    Q_EMIT layoutAboutToBeChanged();
    const auto& authors = m_db->authors;
    auto less = [&](int a, int b) {
        if (column == QuotesColumn)
            return authors[a].QuoteCount < authors[b].QuoteCount;
        return StoredText::compareAZ(authors[a].Surname.view(), authors[b].Surname.view()) < 0;
    };
    const QModelIndexList before = persistentIndexList();
    std::vector<int> authorsBefore;
    // Noted as author numbers, since row numbers lose their meaning once m_rows is reordered.
    for (const QModelIndex& i : before)
        authorsBefore.push_back(authorIndex(i.row()));
    // Swapping the arguments, not reversing the result, keeps ties in order: counts 3, 5, 3 for A,
    // B, C give B, A, C when descending.
    if (order == Qt::AscendingOrder)
        std::stable_sort(m_rows.begin(), m_rows.end(), less);
    else
        std::stable_sort(m_rows.begin(), m_rows.end(), [&](int a, int b) { return less(b, a); });
    // Selections and the current row follow their authors to the new places.
    QModelIndexList after;
    for (std::size_t k = 0; k < authorsBefore.size(); ++k) {
        const auto it = std::find(m_rows.begin(), m_rows.end(), authorsBefore[k]);
        after << (it == m_rows.end() ? QModelIndex()
                                     : index(int(it - m_rows.begin()), before[int(k)].column()));
    }
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged();
}

void AuthorListModel::follow(const DatabaseSession& session)
{
    // Lets go of the old database before it is replaced, so that a repaint in between finds no
    // rows.
    connect(&session, &DatabaseSession::aboutToReplace, this, [this] { rebuild(nullptr); });
    connect(&session, &DatabaseSession::replaced, this,
            [this, &session] { rebuild(&session.db()); });
    connect(&session, &DatabaseSession::authorsChanged, this,
            [this, &session] { rebuild(&session.db()); });
}
