#pragma once

#include "storage/Database.h"

#include <QAbstractItemModel>

// The navigator's model: one row per folder of the open database's tree. The
// root folder shows the database's name instead of its stored one.
class FolderTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Roles { FolderIdRole = Qt::UserRole + 1, QuoteCountRole };

    explicit FolderTreeModel(QObject* parent = nullptr);

    // The tree shown; call reset() after it was replaced or rebuilt.
    void setDatabase(const Database* db, const QString& databaseName);
    void setDatabaseName(const QString& name);
    void reset();

    FolderNode* nodeOf(const QModelIndex& index) const;
    QModelIndex indexOf(const FolderNode* node) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    static bool isRoot(const FolderNode* node);

private:
    const Database* m_db = nullptr;
    QString m_databaseName;
};
