#pragma once
// Reads a table in the order of one of its indexes, a block of rows at a time,
// by key: "the rows after this key, in this order" (never by position), so every
// read is one indexed query whatever the table's size. Shared by Table and GridModel.
// Every statement is finished before its rows are handed back.

#include <QHash>
#include <QList>
#include <functional>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QVector>
#include <memory>
#include <optional>

#include "store/Condition.h"
#include "store/Schema.h"
#include "store/Sql.h"

namespace store {

class Backend;
class Database;

class ResultRows;

// The field values of one row read, in storage form and the definition's field order,
// each converted from what the engine read when it is asked for.
class RowValues {
public:
    RowValues() = default;
    RowValues(std::shared_ptr<const ResultRows> rows, int row, int count)
        : rows_(std::move(rows)), row_(row), count_(count)
    {
    }
    int size() const { return count_; }
    QVariant at(int i) const;
    QVariantList toList() const;

private:
    std::shared_ptr<const ResultRows> rows_;  // the block the row came in
    int row_ = 0;
    int count_ = 0;
};

struct CursorRow {
    qint64 id = 0;
    RowValues values;
    QVariantList keys;  // the order's key columns, as the engine holds them
};

class KeysetReader {
public:
    // The table (its definition as read from the database) and the order: nullptr = primary key.
    void setup(Database* db, const TableDef& def, const IndexDef* index);
    void setFilter(const Condition& c);
    // Range on the leading fields of the order, both ends inclusive (empty lists: no range).
    void setRange(const QVariantList& from, const QVariantList& to);
    // Only rows whose `fields` equal `values` (master/detail); `empty` shows no rows at all.
    void setLink(const QStringList& fields, const QVariantList& values, bool empty = false);
    void clearLink();

    const TableDef& definition() const { return def_; }
    const QList<sql::KeyPart>& parts() const { return parts_; }

    QVector<CursorRow> first(int n);                        // ascending from the first row
    QVector<CursorRow> last(int n);                         // descending from the last row
    QVector<CursorRow> after(const CursorRow& row, int n);  // ascending, after `row`
    QVector<CursorRow> before(const CursorRow& row, int n); // descending, before `row`
    // Ascending from the first row whose leading order fields are >= values (exact: ==).
    QVector<CursorRow> from(const QVariantList& values, bool exact, int n);
    // Ascending from the first row that also satisfies `extra`.
    QVector<CursorRow> locate(const sql::Fragment& extra, int n);
    std::optional<CursorRow> byId(qint64 id);
    qint64 count();

    QString selectList() const;
    QString lastSql() const { return lastSql_; }

private:
    enum class Kind { First, Last, KeysAfter, KeysBefore, Equal, AtLeast, ById };

    void compile();
    std::optional<sql::Fragment> substringPlan(const FieldDef& field, const QString& folded);
    // The full text of a read; `where` is called only the first time the text is needed.
    QString statement(Kind kind, int k, int n, const std::function<QString()>& where, bool descending,
                      bool rowIdOrder = false);
    QVector<CursorRow> fetch(const QString& text, const QVariantList& params, int n);  // n: the LIMIT
    QVector<CursorRow> ends(bool last, int n);
    QVector<CursorRow> beside(const CursorRow& row, bool backwards, int n);
    QString rangeWhere(QVariantList& params) const;  // base conditions and both range ends
    QString rowValue(int from, int to) const;  // "(k_from, ..., k_to-1)"
    QString orderBy(bool descending) const;
    QString placeholders(int count) const;
    QVariantList slice(const QVariantList& keys, int from, int to) const;

    Database* db_ = nullptr;
    Backend* backend_ = nullptr;
    TableDef def_;
    const IndexDef* index_ = nullptr;
    QString indexName_;
    QList<sql::KeyPart> parts_;
    QSet<QString> keyColumns_;
    Condition filter_;
    QVariantList rangeFrom_, rangeTo_;
    QStringList linkFields_;
    QVariantList linkValues_;
    bool linkEmpty_ = false;

    // Compiled from the above.
    bool dirty_ = true;
    int fixed_ = 0;               // leading order parts pinned to one value
    QVariantList fixedValues_;
    QString baseWhere_;           // fixed parts, link, filter, range outside the order
    QVariantList baseParams_;
    QString lowerTerm_, upperTerm_;  // the range on the free order parts
    QVariantList lowerParams_, upperParams_;
    QString select_;
    QHash<qint64, QString> statements_;  // texts of the reads, for the compiled state
    QString lastSql_;
};

// Reads the rows of a statement over several tables (its select list, and its FROM and
// WHERE with named parameters) in the order of one key expression, then `tieBreak`
// (unique among the rows), a block at a time by key: "the rows after this key", never
// by position, as KeysetReader reads a table.
class StatementKeysetReader {
public:
    struct Row {
        QVariantMap values;  // by lower-case name of the select list
        QVariant key, tie;   // the order's key (folded text for a folded order) and tie-breaker
    };

    // `body` is the statement's FROM and its WHERE clause, which it must have ("WHERE 1 = 1"
    // when nothing narrows it): the reader adds its key conditions with AND.
    StatementKeysetReader(std::shared_ptr<Database> db, const QString& selectList, const QString& body,
                          const QString& tieBreak);

    void setParams(const QVariantMap& params);
    // Orders by `expression`: as it is, or folded (letter case and accents ignored, null as "").
    void setOrder(const QString& expression, bool folded);

    QVector<Row> first(int n) const;                  // ascending from the first row
    QVector<Row> after(const Row& row, int n) const;  // ascending, after `row`
    // The first row whose key equals `key` (exact) or is at least `key`; `key` as the
    // order holds it (store::foldKey for a folded order).
    std::optional<Row> seek(const QVariant& key, bool exact) const;

private:
    QVector<Row> read(const QString& where, const QVariantMap& extra, int n) const;

    std::shared_ptr<Database> db_;
    QString select_, body_, tie_;
    QString key_;  // the order's key expression
    QVariantMap params_;
};

}  // namespace store
