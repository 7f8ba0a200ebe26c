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

// Writes rows into one table through prepared INSERTs with bound values. Columns the
// table does not have are left out, and texts are cut to their column's width.
// With `batchRows` above one, rows are kept and sent that many at a time in one
// statement (one round trip to a server instead of one per row): they reach the table at
// flush(), when the batch is full, or when the writer ends; call flush() before reading
// the table or committing with the writer still alive.
class RowWriter {
public:
    RowWriter(std::shared_ptr<store::Database> db, const QString& table, const QStringList& columns,
              int batchRows = 1);
    // Sends the rows still kept, unless an exception is already on its way.
    ~RowWriter() noexcept(false);
    void write(const QVariantMap& row);  // by the names given; missing names are written empty
    void write(const QVariantList& values);  // in the order of the names given
    void flush();

    // Rows per statement that keeps a statement's bound values to about `values`.
    static int rowsFor(const QStringList& columns, int values = 400);

private:
    void add(const std::function<QVariant(int)>& valueOf);
    store::Query& statementFor(int rows);

    std::shared_ptr<store::Database> db_;
    QString table_;
    store::TableDef def_;
    QStringList requested_;
    QList<int> fields_;  // per requested name: its field in def_, -1 when the table lacks it
    QStringList names_;  // the table's names of the fields written
    int batchRows_;
    QList<QVariantList> pending_;  // values of the fields written, per row kept
    int uncaught_;
    std::unique_ptr<store::Query> full_;     // the statement of a whole batch
    std::unique_ptr<store::Query> partial_;  // the last one used for fewer rows
};

// Writes every row; the columns are those the rows name. Nothing happens when the table
// does not exist in the database.
void writeRows(const std::shared_ptr<store::Database>& db, const QString& table, const QList<QVariantMap>& rows);

}  // namespace demo
