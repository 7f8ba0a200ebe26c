#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QVector>
#include <memory>

namespace store {

class Database;

// A statement with named bound parameters (":name"). Table and column names are
// written unquoted as in the suite, without ".db" ("SELECT * FROM ParametrosEmpresa
// WHERE Filial = :f"): the store keeps them in lower case and every engine it runs on
// resolves unquoted names case-insensitively, so the SQL is passed on as written.
// Operator input only ever enters through bind(). Dates, times and booleans may be
// bound as QDate/QTime/QDateTime/bool; result columns of date, time, timestamp and
// boolean columns come back as those types. The store's hidden columns (vv_...) are
// left out of the results, so "SELECT *" gives the table's fields.
//
// After exec() the query stands on its first row (eof() when there is none), as the
// suite's queries did:   for (q.exec(); !q.eof(); q.next()) { ... q.value("Nome") ... }
class Query {
public:
    Query(std::shared_ptr<Database> db, const QString& sql);
    ~Query();
    Query(Query&&) noexcept;
    Query& operator=(Query&&) noexcept;

    // Error General naming the parameter when the statement has no ":name" (the same
    // rule as Database::execute).
    void bind(const QString& name, const QVariant& value);
    // Runs the statement. A SELECT fetches every row before returning (the statement is
    // finished before rows are served); use Table or GridModel for large lists.
    void exec();
    qint64 rowsAffected() const;

    // Result navigation (after exec()).
    QStringList columns() const;
    int size() const;
    bool next();            // moves to the next row; false (and eof()) after the last
    void first();
    bool eof() const;
    QVariant value(const QString& column) const;  // case-insensitive
    QVariant value(int column) const;
    QVariantMap row() const;
    const QVector<QVariantList>& rows() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

}  // namespace store
