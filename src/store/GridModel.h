#pragma once
#include <QAbstractTableModel>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "store/Condition.h"

namespace store {

class Database;

// A read-only grid model over a table in a named order. Rows are fetched lazily
// in blocks around the rows being looked at, paging by key (never by OFFSET), so
// showing a million-row table costs a few small indexed queries.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // A column read from another table of the same database: the `resultField` of the
    // `table` row whose `keyField` equals this row's `sourceField` (empty when none).
    // The values are read for all the loaded rows at once, one query per block of keys,
    // and kept until the next reload.
    struct Lookup {
        QString table;
        QString keyField;
        QString resultField;
        QString sourceField;
    };
    struct Column {
        QString field;  // a field of the table, or the name of a lookup column
        QString title;
        std::optional<Lookup> lookup;
    };
    GridModel(std::shared_ptr<Database> db, const QString& table, QObject* parent = nullptr);
    ~GridModel() override;

    void setColumns(const QList<Column>& cols);
    void setIndexName(const QString& name);  // "" = primary key
    void setFilter(const Condition& c);
    void setRange(const QVariantList& from, const QVariantList& to);
    // Re-reads from the first row of the order.
    void reload();
    // Positions on the first row whose order fields are >= values, by one indexed query;
    // returns the row of the model that holds it (-1 when the list is empty).
    int findNearest(const QVariantList& values);
    QVariantMap rowRecord(int row) const;  // every field of the row's record
    // A field of the row, or the value of the lookup column named `field`.
    QVariant fieldValue(int row, const QString& field) const;

    // One row met by walk(): what a column shows (as data() gives it for display) and
    // the value of any field of the row or of a lookup column.
    class WalkRow {
    public:
        QVariant display(int column) const;
        QVariant value(const QString& field) const;

    private:
        friend class GridModel;
        const GridModel* model_ = nullptr;
        int at_ = 0;  // the row's place in the block being walked
    };
    // Every row of the list's order, filter and range from the first, a block at a time,
    // read apart from the rows the list holds (which stay as they are): memory stays
    // that of one block however long the list. `each` returns false to stop. Returns
    // the rows handed to `each`. Store errors throw.
    qint64 walk(const std::function<bool(const WalkRow&)>& each, int block = 1000) const;
    // How many rows the list's order, filter and range hold (one counting query).
    qint64 totalRows() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    // Loading rows before the first loaded one (the view calls it when scrolled to the top).
    bool canFetchBefore() const;
    void fetchBefore();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

}  // namespace store
