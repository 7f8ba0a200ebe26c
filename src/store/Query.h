#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QVector>
#include <memory>

namespace store {

class Database;

// A statement with named bound parameters (":name"). Table names are written
// as in the suite without ".db" ("CLIFOR", "ParametrosEmpresa"); the store maps them.
// Operator input only ever enters through bind().
class Query {
public:
    Query(std::shared_ptr<Database> db, const QString& sql);
    ~Query();
    Query(Query&&) noexcept;
    Query& operator=(Query&&) noexcept;

    void bind(const QString& name, const QVariant& value);
    // Runs the statement. A SELECT fetches every row before returning (the statement is
    // finished before rows are served); use Table or GridModel for large lists.
    void exec();
    qint64 rowsAffected() const;

    // Result navigation (after exec()).
    QStringList columns() const;
    int size() const;
    bool next();            // moves to the next row; false after the last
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
