/*
 * Implements a read-only table model that keeps a contiguous window of rows from a KeysetReader
 * and grows it by blocks at either end as views scroll. findNearest recentres the window on a row.
 * Every setter ends in reload(), which re-reads the definition, checks the index, maps columns to
 * field positions and loads the first block inside a model reset. Lookup columns are resolved from
 * another table in batched IN queries and cached per column until reload. walk() and totalRows()
 * build a separate reader the same way, so the shown window is never moved.
 */
#include "store/GridModel.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QTime>

#include "store/Database.h"
#include "store/Error.h"
#include "store/KeysetReader.h"
#include "store/Query.h"
#include "store/Values.h"

namespace store {

namespace {
// Rows per page; a page shorter than this means the reader reached that end of the order.
const int kBlock = 100;
// Caps each IN list: 450 missing keys take three queries of 200, 200 and 50.
const int kLookupKeysPerQuery = 200;

// A lookup key as the cache holds it (one text whatever the engine's integer width).
QString lookupKey(const QVariant& v)
{
    // The text form makes an int 5 and a qint64 5 the same key "5".
    return v.isNull() ? QString() : v.toString();
}
// What a list shows of a value: dates and times the Brazilian way, flags as "S"/"N".
QVariant shownValue(const QVariant& v)
{
    if (v.isNull())
        return v;
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("S") : QStringLiteral("N");
    default:
        return v;
    }
}
}  // namespace

struct GridModel::Private {
    std::shared_ptr<Database> db;
    QString table;
    TableDef def;
    QList<Column> columns;
    QList<int> columnFields;  // field position of each column
    QString indexName;
    Condition filter;
    QVariantList rangeFrom, rangeTo;
    KeysetReader reader;
    // Front is earliest in the order; atStart and atEnd say whether rows exist beyond either end
    // of this window.
    QVector<CursorRow> rows;  // a contiguous stretch of the order
    // Sets `r` up over the table in the model's order, under its filter and range.
    void setUpReader(KeysetReader& r, const IndexDef* index) const
    {
        r.setup(db.get(), def, index);
        r.setFilter(filter);
        r.setRange(rangeFrom, rangeTo);
    }
    // A reader of its own for a whole pass over the list (the grid's reader stays where it is).
    void setUpPassReader(KeysetReader& r) const
    {
        // Checked here because a pass can run long after the last reload, when the table may be
        // gone.
        if (!db->tableExists(table))
            throw Error(Error::Kind::NoSuchTable, QStringLiteral("Table does not exist: %1").arg(table));
        // nullptr selects the primary-key order, as reload() does for an empty name.
        setUpReader(r, indexName.isEmpty() ? nullptr : def.index(indexName));
    }
    // The block a walk() is handing out, and its lookup values.
    mutable QVector<CursorRow> walkRows;
    mutable QHash<int, QHash<QString, QVariant>> walkLookups;
    // Both start true after a reset until the first block shows otherwise.
    bool atStart = true;
    bool atEnd = true;
    // Lookup values by column, keyed by the source value; cleared at reload.
    mutable QHash<int, QHash<QString, QVariant>> lookups;

    const Column* lookupColumn(int column) const
    {
        // Out-of-range columns and plain columns both give nullptr, so callers use the result as a
        // test.
        if (column < 0 || column >= columns.size() || !columns.at(column).lookup)
            return nullptr;
        return &columns.at(column);
    }

    QVariant sourceValue(int row, int column) const
    {
        // For a lookup column this is the sourceField's position, so the value is the key, not the
        // shown result.
        const int fi = columnFields.at(column);
        return fromStorage(def.fields.at(fi), rows.at(row).values.at(fi));
    }

    // The lookup value of a loaded row; a key not read yet is read together with the
    // keys of every other loaded row that are not read either.
    QVariant lookupValue(int row, int column) const
    {
        const QVariant source = sourceValue(row, column);
        if (source.isNull())
            return QVariant();
        QHash<QString, QVariant>& cache = lookups[column];
        const QString key = lookupKey(source);
        auto hit = cache.constFind(key);
        // A cached invalid entry still counts as a hit, so a key with no target row is not queried
        // again.
        if (hit != cache.cend())
            return hit.value();
        QVariantList missing;
        QSet<QString> seen;
        // Collects every distinct uncached key in the loaded window: 100 rows with 3 new distinct
        // keys issue one query for those 3.
        for (int r = 0; r < rows.size(); ++r) {
            const QVariant v = sourceValue(r, column);
            const QString k = lookupKey(v);
            if (v.isNull() || cache.contains(k) || seen.contains(k))
                continue;
            seen.insert(k);
            missing.append(v);
        }
        readLookups(columns.at(column).lookup.value(), missing, cache);
        // After readLookups every key in missing is cached, found or empty, so this returns an
        // invalid QVariant when nothing matched.
        return cache.value(key);
    }

    void readLookups(const Lookup& l, const QVariantList& keys, QHash<QString, QVariant>& cache) const
    {
        // Keys that find nothing (or whose read fails) are kept as empty: each is read once.
        for (const QVariant& k : keys)
            cache.insert(lookupKey(k), QVariant());
        try {
            const TableDef target = db->definition(l.table);
            const FieldDef* key = target.field(l.keyField);
            const FieldDef* result = target.field(l.resultField);
            if (!key || !result)
                throw Error(Error::Kind::NoSuchField,
                            QStringLiteral("Field '%1' or '%2' not found in %3").arg(l.keyField, l.resultField, l.table));
            for (int from = 0; from < keys.size(); from += kLookupKeysPerQuery) {
                const int n = qMin(kLookupKeysPerQuery, int(keys.size()) - from);
                QStringList marks;
                for (int i = 0; i < n; ++i)
                    marks << QStringLiteral(":k%1").arg(i);
                // Field and table names go into the SQL text; only the key values are bound as
                // parameters.
                Query q(db, QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 IN (%4)")
                                .arg(key->name, result->name, target.sqlName(), marks.join(QStringLiteral(", "))));
                for (int i = 0; i < n; ++i)
                    q.bind(marks.at(i), keys.at(from + i));
                for (q.exec(); !q.eof(); q.next()) {
                    const QString k = lookupKey(q.value(0));
                    // The first row of a key stands, as a lookup finds it.
                    if (!cache.value(k).isValid())
                        cache.insert(k, q.value(1));
                }
            }
        } catch (const Error&) {
            // The list shows the column empty; the view must not be thrown out of.
        }
    }

    int fieldPosition(const QString& name) const
    {
        // Case-insensitive; the first match wins.
        for (int i = 0; i < def.fields.size(); ++i)
            if (def.fields.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        throw Error(Error::Kind::NoSuchField, QStringLiteral("Field '%1' not found").arg(name));
    }

    void mapColumns()
    {
        columnFields.clear();
        // With no columns set, every field is shown in definition order.
        if (columns.isEmpty()) {
            for (int i = 0; i < def.fields.size(); ++i)
                columnFields.append(i);
            return;
        }
        for (const Column& c : columns)
            columnFields.append(fieldPosition(c.lookup ? c.lookup->sourceField : c.field));
    }
};

GridModel::GridModel(std::shared_ptr<Database> db, const QString& table, QObject* parent)
    : QAbstractTableModel(parent), d(std::make_unique<Private>())
{
    d->db = std::move(db);
    d->table = table;
    // Loads immediately, so a missing table or failed read throws out of construction.
    reload();
}

GridModel::~GridModel() = default;

void GridModel::setColumns(const QList<Column>& cols)
{
    beginResetModel();
    d->columns = cols;
    try {
        // Uses the definition from the last reload, not a fresh read.
        d->mapColumns();
    } catch (...) {
        // Falls back to showing all fields so the model is consistent when the reset ends, then
        // rethrows.
        d->columns.clear();
        d->mapColumns();
        endResetModel();
        throw;
    }
    endResetModel();
}

void GridModel::setIndexName(const QString& name)
{
    d->indexName = name;
    // The range is in the old index's fields, so it is dropped with the index change.
    d->rangeFrom.clear();
    d->rangeTo.clear();
    reload();
}

void GridModel::setFilter(const Condition& c)
{
    d->filter = c;
    reload();
}

void GridModel::setRange(const QVariantList& from, const QVariantList& to)
{
    d->rangeFrom = from;
    d->rangeTo = to;
    reload();
}

void GridModel::reload()
{
    beginResetModel();
    d->rows.clear();
    // Lookup results are dropped too, since target rows may have changed.
    d->lookups.clear();
    d->atStart = d->atEnd = true;
    try {
        if (!d->db->tableExists(d->table))
            throw Error(Error::Kind::NoSuchTable, QStringLiteral("Table does not exist: %1").arg(d->table));
        d->def = d->db->definition(d->table);
        const IndexDef* index = nullptr;
        if (!d->indexName.isEmpty()) {
            index = d->def.index(d->indexName);
            if (!index)
                throw Error(Error::Kind::NoSuchIndex, QStringLiteral("Index does not exist: %1").arg(d->indexName));
        }
        d->mapColumns();
        d->db->ensureOrder(d->def, index);
        d->setUpReader(d->reader, index);
        d->rows = d->reader.first(kBlock);
        // A first block shorter than 100 means the whole list is loaded: 37 rows leave atEnd true
        // and canFetchMore false.
        d->atEnd = d->rows.size() < kBlock;
    } catch (...) {
        // The reset must be closed even on failure; the model then stays empty.
        endResetModel();
        throw;
    }
    endResetModel();
}

int GridModel::findNearest(const QVariantList& values)
{
    const QVector<CursorRow> hit = d->reader.from(values, false, 1);
    if (!hit.isEmpty()) {
        // If that row is already loaded, only its position is returned, with no reset.
        for (int i = 0; i < d->rows.size(); ++i)
            if (d->rows.at(i).id == hit.front().id)
                return i;
    }
    beginResetModel();
    int row = -1;
    if (hit.isEmpty()) {
        // Past the last row: show the end of the list.
        QVector<CursorRow> tail = d->reader.last(kBlock);
        std::reverse(tail.begin(), tail.end());
        d->rows = tail;
        d->atEnd = true;
        d->atStart = tail.size() < kBlock;
        row = int(tail.size()) - 1;
    } else {
        // Up to 50 rows before the hit and 100 after, so the hit sits near the middle at index
        // before.size(), for example 50.
        QVector<CursorRow> before = d->reader.before(hit.front(), kBlock / 2);
        std::reverse(before.begin(), before.end());
        const QVector<CursorRow> after = d->reader.after(hit.front(), kBlock);
        d->atStart = before.size() < kBlock / 2;
        d->atEnd = after.size() < kBlock;
        row = int(before.size());
        d->rows = before;
        d->rows.append(hit.front());
        d->rows += after;
    }
    endResetModel();
    return row;
}

QVariantMap GridModel::rowRecord(int row) const
{
    QVariantMap out;
    if (row < 0 || row >= d->rows.size())
        return out;
    for (int i = 0; i < d->def.fields.size(); ++i)
        out.insert(d->def.fields.at(i).name, fromStorage(d->def.fields.at(i), d->rows.at(row).values.at(i)));
    return out;
}

QVariant GridModel::fieldValue(int row, const QString& field) const
{
    for (int c = 0; c < d->columns.size(); ++c) {
        if (d->columns.at(c).lookup && d->columns.at(c).field.compare(field, Qt::CaseInsensitive) == 0)
            return row < 0 || row >= d->rows.size() ? QVariant() : d->lookupValue(row, c);
    }
    // Looked up before the row check, so an unknown field throws even for an invalid row.
    const int i = d->fieldPosition(field);
    if (row < 0 || row >= d->rows.size())
        return QVariant();
    return fromStorage(d->def.fields.at(i), d->rows.at(row).values.at(i));
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(d->rows.size());
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(d->columnFields.size());
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= d->rows.size() || index.column() >= d->columnFields.size())
        return QVariant();
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    const int fi = d->columnFields.at(index.column());
    const QVariant v = d->lookupColumn(index.column())
                           ? d->lookupValue(index.row(), index.column())
                           : fromStorage(d->def.fields.at(fi), d->rows.at(index.row()).values.at(fi));
    // EditRole gives the raw value, such as a QDate or bool; DisplayRole formats it through
    // shownValue.
    if (role == Qt::EditRole)
        return v;
    return shownValue(v);
}

QVariant GridModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (o == Qt::Vertical)
        return section + 1;
    if (section < 0 || section >= d->columnFields.size())
        return QVariant();
    // columns may be empty while columnFields covers every field, hence the size check.
    if (section < d->columns.size() && !d->columns.at(section).title.isEmpty())
        return d->columns.at(section).title;
    return d->def.fields.at(d->columnFields.at(section)).name;
}

bool GridModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && !d->atEnd;
}

// Qt's views call fetchMore() and fetchBefore() as they scroll, where an exception would end
// the program: a failed read (a busy database, a lost server) is reported once and the rows
// read so far stay; the list reads on after the next reload().
void GridModel::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid() || d->atEnd)
        return;
    QVector<CursorRow> more;
    try {
        more = d->rows.isEmpty() ? d->reader.first(kBlock) : d->reader.after(d->rows.back(), kBlock);
    } catch (const Error& e) {
        // Marking the end stops the view asking again until reload() resets it.
        d->atEnd = true;
        reportError(e);
        return;
    }
    d->atEnd = more.size() < kBlock;
    if (more.isEmpty())
        return;
    const int start = int(d->rows.size());
    // The insert is announced around the change to rows, as QAbstractItemModel requires.
    beginInsertRows(QModelIndex(), start, start + int(more.size()) - 1);
    d->rows += more;
    endInsertRows();
}

bool GridModel::canFetchBefore() const
{
    return !d->atStart;
}

void GridModel::fetchBefore()
{
    if (d->atStart || d->rows.isEmpty())
        return;
    QVector<CursorRow> more;
    try {
        // The reversal shows before() gives the nearest row first, so the block is reversed to
        // keep the window in order.
        more = d->reader.before(d->rows.front(), kBlock);
    } catch (const Error& e) {
        d->atStart = true;
        reportError(e);
        return;
    }
    d->atStart = more.size() < kBlock;
    if (more.isEmpty())
        return;
    std::reverse(more.begin(), more.end());
    // Prepending shifts every existing row index by more.size(); views track this through the
    // insert notifications.
    beginInsertRows(QModelIndex(), 0, int(more.size()) - 1);
    d->rows = more + d->rows;
    endInsertRows();
}

QVariant GridModel::WalkRow::display(int column) const
{
    const Private& d = *model_->d;
    if (column < 0 || column >= d.columnFields.size())
        return QVariant();
    const CursorRow& row = d.walkRows.at(at_);
    const int fi = d.columnFields.at(column);
    if (d.lookupColumn(column)) {
        const QVariant source = fromStorage(d.def.fields.at(fi), row.values.at(fi));
        // Uses walkLookups, which belongs to the current walk block, never the grid's cache.
        return source.isNull() ? QVariant() : shownValue(d.walkLookups.value(column).value(lookupKey(source)));
    }
    return shownValue(fromStorage(d.def.fields.at(fi), row.values.at(fi)));
}

QVariant GridModel::WalkRow::value(const QString& field) const
{
    const Private& d = *model_->d;
    for (int c = 0; c < d.columns.size(); ++c) {
        if (d.columns.at(c).lookup && d.columns.at(c).field.compare(field, Qt::CaseInsensitive) == 0) {
            const int fi = d.columnFields.at(c);
            const QVariant source = fromStorage(d.def.fields.at(fi), d.walkRows.at(at_).values.at(fi));
            return source.isNull() ? QVariant() : d.walkLookups.value(c).value(lookupKey(source));
        }
    }
    const int i = d.fieldPosition(field);
    return fromStorage(d.def.fields.at(i), d.walkRows.at(at_).values.at(i));
}

qint64 GridModel::walk(const std::function<bool(const WalkRow&)>& each, int block) const
{
    KeysetReader reader;
    d->setUpPassReader(reader);
    // At least one row per read, so each read can make progress.
    block = qMax(block, 1);
    qint64 walked = 0;
    WalkRow row;
    row.model_ = this;
    // The destructor clears the walk state however walk ends: normal return, early stop, or an
    // exception from each or the reader.
    struct Done {  // the block goes with the walk, however it ends
        const Private* d;
        ~Done()
        {
            d->walkRows.clear();
            d->walkLookups.clear();
        }
    } done{d.get()};
    for (d->walkRows = reader.first(block); !d->walkRows.isEmpty();) {
        // The block's lookup values, one read per lookup column.
        d->walkLookups.clear();
        for (int c = 0; c < d->columns.size(); ++c) {
            if (!d->lookupColumn(c))
                continue;
            const int fi = d->columnFields.at(c);
            QVariantList keys;
            QSet<QString> seen;
            for (const CursorRow& r : std::as_const(d->walkRows)) {
                const QVariant v = fromStorage(d->def.fields.at(fi), r.values.at(fi));
                if (!v.isNull() && !seen.contains(lookupKey(v))) {
                    seen.insert(lookupKey(v));
                    keys.append(v);
                }
            }
            d->readLookups(d->columns.at(c).lookup.value(), keys, d->walkLookups[c]);
        }
        for (row.at_ = 0; row.at_ < d->walkRows.size(); ++row.at_) {
            ++walked;
            // Stops at once; the count includes the row that asked to stop.
            if (!each(row))
                return walked;
        }
        // A short block is the last: 2500 rows with block 1000 read 1000, 1000 and 500, then stop;
        // exactly 2000 rows need a third read that returns empty.
        if (d->walkRows.size() < block)
            break;
        // Copied before walkRows is overwritten, since the row belongs to it.
        const CursorRow last = d->walkRows.back();
        d->walkRows = reader.after(last, block);
    }
    return walked;
}

qint64 GridModel::totalRows() const
{
    KeysetReader reader;
    d->setUpPassReader(reader);
    // Counts under the list's filter and range, whatever window is loaded.
    return reader.count();
}

}  // namespace store
