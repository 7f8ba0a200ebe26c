/*
 * Implements both kinds of OrderedList. TableList pairs a lazily read grid model with a second
 * table cursor on the same index, range and filter: the cursor locates the typed value, and the
 * grid is then moved to the row carrying that cursor's index key. JoinedList is itself the table
 * model: it holds the rows read so far from a keyset reader and reads further blocks as views
 * scroll or a search needs them. Until setOrder succeeds, a TableList's finder is never opened and
 * its find reports no match.
 */
#include "common/OrderedList.h"

#include "store/Database.h"
#include "store/Error.h"
#include "store/GridModel.h"
#include "store/Query.h"
#include "store/Table.h"

namespace common {

namespace {
// Rows per keyset read; a read returning fewer than this marks the end of the list.
const int kBlock = 100;
}

// ---- TableList ----

TableList::TableList(std::shared_ptr<store::Database> db, const QString& table,
                     const QList<QPair<QString, QString>>& columns, const QList<TableOrder>& orders,
                     const QVariantList& lead)
    : db_(std::move(db)), table_(table), orders_(orders), lead_(lead)
{
    model_ = std::make_unique<store::GridModel>(db_, table_);
    QList<store::GridModel::Column> cols;
    for (const auto& [field, title] : columns)
        cols.append({field, title});
    model_->setColumns(cols);
    finder_ = std::make_unique<store::Table>(db_, table_);
}

TableList::~TableList() = default;

const TableOrder* TableList::orderOf(int column) const
{
    for (const TableOrder& o : orders_)
        if (o.column == column)
            return &o;
    return nullptr;
}

void TableList::setFilter(const store::Condition& filter)
{
    filter_ = filter;
    model_->setFilter(filter_);
    // Before any order is chosen the finder has no index to open on, so only the model is
    // refiltered.
    if (order_ >= 0)
        reopenFinder();
}

void TableList::setLead(const QVariantList& lead)
{
    lead_ = lead;
    // Re-applying the current order puts the new lead into both the grid's range and the finder.
    if (order_ >= 0)
        setOrder(order_);
}

QAbstractItemModel& TableList::model()
{
    return *model_;
}

bool TableList::hasOrder(int column) const
{
    return orderOf(column) != nullptr;
}

void TableList::setOrder(int column)
{
    const TableOrder* o = orderOf(column);
    // Columns without an order are ignored, leaving the current order and rows as they are.
    if (!o)
        return;
    order_ = column;
    model_->setFilter(filter_);
    model_->setIndexName(o->index);
    // A range of the order, unlike a filter, pins the leading key: reads in both
    // directions from any row stay seeks however large the table.
    if (!lead_.isEmpty())
        model_->setRange(lead_, lead_);
    reopenFinder();
}

int TableList::order() const
{
    return order_;
}

void TableList::reopenFinder()
{
    finder_->close();
    // Closed first so that index, range and filter are all set before it opens; order_ must name
    // an existing order here, which callers ensure by checking order_ or going through setOrder.
    finder_->setIndexName(orderOf(order_)->index);
    finder_->setRange(lead_, lead_);
    finder_->setFilter(filter_);
    finder_->open();
}

void TableList::reload()
{
    model_->reload();
    if (order_ >= 0)
        finder_->refresh();
}

OrderedList::Found TableList::find(const QString& text)
{
    Found out;
    const TableOrder* o = orderOf(order_);
    if (text.isEmpty() || !o)
        return out;
    bool located = false;
    if (o->numeric) {
        bool ok = false;
        // "12" gives 12, while "12a" fails and reports NotAnInteger without searching.
        const int code = text.toInt(&ok);
        if (!ok) {
            out.outcome = Found::NotAnInteger;
            return out;
        }
        located = finder_->locate({o->field}, {code});
    } else {
        located = finder_->locate({o->field}, {text}, true, true);
    }
    if (!located)
        return out;
    // The grid goes to the first row of the order at the found row's key: that row.
    QVariantList key;
    // The full index key of the located row, read field by field in index order, is what the grid
    // searches for.
    for (const QString& field : finder_->indexFields())
        key << finder_->value(field);
    out.row = model_->findNearest(key);
    out.outcome = out.row >= 0 ? Found::Row : Found::NoMatch;
    return out;
}

QVariant TableList::value(int row, const QString& field) const
{
    return model_->fieldValue(row, field);
}

bool TableList::canFetchBefore() const
{
    return model_->canFetchBefore();
}

void TableList::fetchBefore()
{
    model_->fetchBefore();
}

// ---- JoinedList ----

JoinedList::JoinedList(std::shared_ptr<store::Database> db, const QString& selectList, const QString& body,
                       const QString& tieBreak, const QList<Column>& columns, const QList<JoinedOrder>& orders)
    : reader_(std::make_unique<store::StatementKeysetReader>(std::move(db), selectList, body, tieBreak)),
      columns_(columns), orders_(orders), order_(orders.isEmpty() ? -1 : orders.front().column)
{
}

JoinedList::~JoinedList() = default;

void JoinedList::setParams(const QVariantMap& params)
{
    reader_->setParams(params);
}

bool JoinedList::hasOrder(int column) const
{
    for (const JoinedOrder& o : orders_)
        if (o.column == column)
            return true;
    return false;
}

const JoinedOrder& JoinedList::current() const
{
    for (const JoinedOrder& o : orders_)
        if (o.column == order_)
            return o;
    // When order_ names no order the first order is used; orders_ must not be empty here.
    return orders_.front();
}

void JoinedList::setOrder(int column)
{
    if (!hasOrder(column))
        return;
    order_ = column;
    reload();
}

// Text orders compare folded (case and accents ignored); codes as they are.
void JoinedList::applyOrder()
{
    reader_->setOrder(current().expression, !current().numeric);
}

void JoinedList::reload()
{
    // Rows are emptied and atEnd_ set before reading, so a failed read leaves an empty list that
    // asks for nothing more.
    beginResetModel();
    rows_.clear();
    atEnd_ = true;
    try {
        applyOrder();
        rows_ = reader_->first(kBlock);
        // 100 rows back means more may follow; 37 means the list has ended.
        atEnd_ = rows_.size() < kBlock;
    } catch (...) {
        // The reset is closed before rethrowing so attached views are not left inside an
        // unfinished reset.
        endResetModel();
        throw;
    }
    endResetModel();
}

bool JoinedList::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && !atEnd_;
}

void JoinedList::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid() || atEnd_)
        return;
    // Called by the views as they scroll: a failed read is reported once, the rows read
    // so far stay, and the list reads on after the next reload.
    QVector<Row> more;
    try {
        // An empty list starts from the top; otherwise reading continues after the key of the last
        // row held.
        more = rows_.isEmpty() ? reader_->first(kBlock) : reader_->after(rows_.back(), kBlock);
    } catch (const store::Error& e) {
        atEnd_ = true;
        store::reportError(e);
        return;
    }
    atEnd_ = more.size() < kBlock;
    if (more.isEmpty())
        return;
    // With 100 rows held and 100 read, rows 100 to 199 are announced.
    beginInsertRows(QModelIndex(), int(rows_.size()), int(rows_.size() + more.size()) - 1);
    rows_ += more;
    endInsertRows();
}

OrderedList::Found JoinedList::find(const QString& text)
{
    Found out;
    if (text.isEmpty() || orders_.isEmpty())
        return out;
    std::optional<Row> hit;
    if (current().numeric) {
        bool ok = false;
        const int code = text.toInt(&ok);
        if (!ok) {
            out.outcome = Found::NotAnInteger;
            return out;
        }
        hit = reader_->seek(code, true);
    } else {
        const QString folded = store::foldKey(text);
        hit = reader_->seek(folded, false);
        // A text hit counts only when its key begins with the folded text; otherwise the search
        // finds nothing.
        if (hit && !hit->key.toString().startsWith(folded))
            hit.reset();
    }
    if (!hit)
        return out;
    // Rows are read in order until the match is among them.
    for (int i = 0;; ++i) {
        // When the held rows run out, one more block is read; a failed or empty read leaves the
        // count unchanged and the search ends with no match.
        if (i == rows_.size()) {
            if (atEnd_)
                return out;
            fetchMore({});
            if (i == rows_.size())
                return out;
        }
        // Key and tie together pick out one row, since tieBreak is unique within the list.
        if (rows_.at(i).key == hit->key && rows_.at(i).tie == hit->tie) {
            out.outcome = Found::Row;
            out.row = i;
            return out;
        }
    }
}

QVariant JoinedList::value(int row, const QString& field) const
{
    if (row < 0 || row >= rows_.size())
        return QVariant();
    // Field names are looked up in lower case, so "Nome" and "nome" read the same entry.
    return rows_.at(row).values.value(field.toLower());
}

int JoinedList::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int JoinedList::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant JoinedList::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole || index.column() >= columns_.size())
        return QVariant();
    return value(index.row(), columns_.at(index.column()).field);
}

QVariant JoinedList::headerData(int section, Qt::Orientation o, int role) const
{
    if (role != Qt::DisplayRole || o != Qt::Horizontal || section < 0 || section >= columns_.size())
        return QAbstractTableModel::headerData(section, o, role);
    return columns_.at(section).title;
}

}  // namespace common
