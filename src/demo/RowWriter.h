#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>

#include "store/Schema.h"

namespace store {
class Database;
class Query;
}  // namespace store

namespace demo {

// Writes rows into one table through one prepared INSERT with bound values. Columns the
// table does not have are left out, and texts are cut to their column's width.
class RowWriter {
public:
    RowWriter(std::shared_ptr<store::Database> db, const QString& table, const QStringList& columns);
    ~RowWriter();
    void write(const QVariantMap& row);  // by the names given; missing names are written empty
    void write(const QVariantList& values);  // in the order of the names given

private:
    void bindAndRun(const std::function<QVariant(int)>& valueOf);

    store::TableDef def_;
    QStringList requested_;
    QList<int> fields_;  // per requested name: its field in def_, -1 when the table lacks it
    QStringList params_;  // per requested name: its placeholder
    std::unique_ptr<store::Query> insert_;
};

// Writes every row; the columns are those the rows name. Nothing happens when the table
// does not exist in the database.
void writeRows(const std::shared_ptr<store::Database>& db, const QString& table, const QList<QVariantMap>& rows);

}  // namespace demo
