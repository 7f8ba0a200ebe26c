#pragma once
#include "common/TextRoutines.h"
#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <memory>

#include "store/Condition.h"
#include "store/KeysetReader.h"

namespace store {
class Database;
class GridModel;
class Table;
}  // namespace store

namespace common {

// A list shown in a grid whose column titles choose its order, with a search box that
// moves to the first row matching what is typed. Orders are named by the grid column
// whose title selects them.
class OrderedList {
public:
    struct Found {
        enum Outcome { Row, NoMatch, NotAnInteger } outcome = NoMatch;
        int row = -1;  // the model row of the match
    };

    virtual ~OrderedList() = default;
    virtual QAbstractItemModel& model() = 0;
    virtual bool hasOrder(int column) const = 0;
    // Re-reads the list in the order of `column`, from its first row.
    virtual void setOrder(int column) = 0;
    virtual int order() const = 0;
    virtual void reload() = 0;
    // The first row matching `text` in the current order: in a code order the code equal
    // to the text as an integer, otherwise the order's column beginning with the text,
    // letter case and accents ignored. Rows may be read to reach it; the list is never
    // narrowed. Empty text matches nothing.
    virtual Found find(const QString& text) = 0;
    virtual QVariant value(int row, const QString& field) const = 0;
    // Lists read from the middle (after a jump) read the rows above on request.
    virtual bool canFetchBefore() const { return false; }
    virtual void fetchBefore() {}
};

// One order of a table list: the table's index ("" the primary key), the field searched,
// and whether that field is a code (searched as an exact integer).
struct TableOrder {
    int column;
    QString index;
    QString field;
    bool numeric = false;
};

// A list over one table, read lazily by the store's grid model in the order of an index.
// `lead` holds the values the leading fields of every order are fixed to (the branch):
// the list reads them as a range of the order, so that every read and search seeks by key.
class TableList : public OrderedList {
public:
    TableList(std::shared_ptr<store::Database> db, const QString& table, const QList<QPair<QString, QString>>& columns,
              const QList<TableOrder>& orders, const QVariantList& lead = {});
    ~TableList() override;

    void setFilter(const store::Condition& filter);  // re-reads the list
    void setLead(const QVariantList& lead);          // re-reads the list

    QAbstractItemModel& model() override;
    bool hasOrder(int column) const override;
    void setOrder(int column) override;
    int order() const override;
    void reload() override;
    Found find(const QString& text) override;
    QVariant value(int row, const QString& field) const override;
    bool canFetchBefore() const override;
    void fetchBefore() override;

private:
    const TableOrder* orderOf(int column) const;
    void reopenFinder();

    std::shared_ptr<store::Database> db_;
    QString table_;
    QList<TableOrder> orders_;
    QVariantList lead_;
    store::Condition filter_;
    int order_ = -1;
    std::unique_ptr<store::GridModel> model_;
    std::unique_ptr<store::Table> finder_;  // the list's order and filter; finds the first match
};

// One order of a joined list: the SQL expression ordered by, and whether it is a code.
// Text orders compare folded (case and accents ignored).
struct JoinedOrder {
    int column;
    QString expression;
    bool numeric = false;
};

// A list read from a statement joining several tables, a block of rows at a time by key
// (the order's value, then `tieBreak`, which must be unique within the list), through the
// store's StatementKeysetReader.
// `body` is the statement's FROM and WHERE, with named parameters given by setParams.
class JoinedList : public QAbstractTableModel, public OrderedList {
public:
    struct Column {
        QString field;  // a name of the select list
        QString title;
    };
    JoinedList(std::shared_ptr<store::Database> db, const QString& selectList, const QString& body,
               const QString& tieBreak, const QList<Column>& columns, const QList<JoinedOrder>& orders);
    ~JoinedList() override;

    void setParams(const QVariantMap& params);  // does not re-read

    QAbstractItemModel& model() override { return *this; }
    bool hasOrder(int column) const override;
    void setOrder(int column) override;
    int order() const override { return order_; }
    void reload() override;
    Found find(const QString& text) override;
    QVariant value(int row, const QString& field) const override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    using Row = store::StatementKeysetReader::Row;
    const JoinedOrder& current() const;
    void applyOrder();

    std::unique_ptr<store::StatementKeysetReader> reader_;
    QList<Column> columns_;
    QList<JoinedOrder> orders_;
    int order_;
    QVector<Row> rows_;
    bool atEnd_ = true;
};

}  // namespace common
