/*
 * Keeps a cursor over one database table: it reads small blocks of rows in index order through a
 * KeysetReader, moves inside that buffer, and reads the next block only when it walks past either
 * end. Opening resolves the database, by alias or as given, sets the reader up with the index,
 * filter, range and master link, and then lands on the first row. Changes go through an edit
 * buffer in storage form: edit() locks and rereads the row, insert() starts an empty record, and
 * post() writes it in a transaction and lands on the written row, while cancel() drops it. Every
 * move first posts a pending edit. A detail table follows a master cursor through signal
 * connections, which restrict its reader to the master's link values.
 */
#include "store/Table.h"

#include <QPointer>

#include "store/Backend.h"
#include "store/Database.h"
#include "store/Error.h"
#include "store/KeysetReader.h"
#include "store/Sql.h"
#include "store/Values.h"

namespace store {

using sql::quote;

namespace {
// Rows read when the cursor lands somewhere (a search, a post) and when it walks on.
// A cursor that walks past the rows of its landing usually walks on (a report, a copy):
// its first block is already large, since the rows of a block are only turned into
// values when asked for, and each block is a round trip to a database server.
const int kLandingBlock = 1;
// Used only by first() and last(); finds by key or by search read kLandingBlock rows.
const int kEndBlock = 32;
// The size of the first read past the buffer after each landing; land() resets walkBlock to it.
const int kFirstWalkBlock = 128;
// next() and prior() double walkBlock after each block they read, up to this cap: 128, then 256,
// then 512, then 512 again.
const int kMaxWalkBlock = 512;
}  // namespace

struct Table::Private {
    QString alias;  // empty: the database was given
    QString name;
    std::shared_ptr<Database> db;
    TableDef def;
    std::shared_ptr<const FieldLayout> layout;  // positions, required fields, column list
    // Stored as given while closed and checked only by open(); empty means no named index, and
    // indexFields() then reports the primary key.
    QString indexName;
    // The filter and range are kept while the table is closed and handed to the reader at open.
    Condition filter;
    QVariantList rangeFrom, rangeTo;
    // QPointer becomes null when the master is destroyed, so the `d->master` checks then see no
    // master.
    QPointer<Table> master;
    QStringList masterFields, detailFields;
    // Made by setMasterSource() and disconnected there when the master is replaced.
    QList<QMetaObject::Connection> masterConnections;
    // followMaster() compares the master's current link with these two fields to skip relinks that
    // change nothing.
    QVariantList linkValues;  // what the link was last set to
    bool linkEmpty = true;

    KeysetReader reader;
    // Kept in index order: last() and prior() reverse the rows the reader gives them.
    QVector<CursorRow> buf;  // rows around the current one, in order
    // The index of the current row in buf, or -1 when there is none.
    int cur = -1;
    bool eof = true;
    bool bof = true;
    // Rows asked for by the next read past either end of buf.
    int walkBlock = kFirstWalkBlock;

    // Cleared at each open, where the field layout is read again.
    QString insertSql;  // made at the first insert posted

    CursorState state = CursorState::Inactive;
    // One entry per field in def.fields order, valid only in Edit or Insert.
    QVariantList editValues;  // storage form
    // Marks the fields setValue() touched; an update writes only these.
    QVector<bool> modified;
    qint64 lockedId = 0;
    bool locked = false;
    quint64 lockSession = 0;  // the backend session the lock was taken in

    bool hasRow() const { return cur >= 0 && cur < buf.size(); }
    const CursorRow& row() const { return buf.at(cur); }
};

// The database is looked up by alias at each open and dropped at each close.
Table::Table(const QString& alias, const QString& tableName, QObject* parent)
    : QObject(parent), d(std::make_unique<Private>())
{
    d->alias = alias;
    d->name = tableName;
}

// The given database stays with the table; close() does not drop it.
Table::Table(std::shared_ptr<Database> db, const QString& tableName, QObject* parent)
    : QObject(parent), d(std::make_unique<Private>())
{
    d->db = std::move(db);
    d->name = tableName;
}

Table::~Table()
{
    // Signals are blocked so that detail tables and other listeners are not called while this
    // object is being destroyed; close() cancels any pending edit and releases its lock.
    blockSignals(true);
    try {
        close();
    } catch (...) {
        // Nothing can be reported from a destructor; the lock goes with the process at worst.
    }
}

QString Table::tableName() const
{
    return d->name;
}

const TableDef& Table::definition() const
{
    return d->def;
}

std::shared_ptr<Database> Table::database() const
{
    return d->db;
}

// Edit and Insert count as open, as does Browse.
bool Table::isOpen() const
{
    return d->state != CursorState::Inactive;
}

CursorState Table::state() const
{
    return d->state;
}

namespace {

// An empty name gives null (no index); a name the definition lacks throws.
const IndexDef* findIndex(const TableDef& def, const QString& name)
{
    if (name.isEmpty())
        return nullptr;
    const IndexDef* i = def.index(name);
    if (!i)
        throw Error(Error::Kind::NoSuchIndex, QStringLiteral("Index does not exist: %1").arg(name));
    return i;
}

}  // namespace

void Table::requireOpen() const
{
    if (!isOpen())
        throw Error(Error::Kind::General, QStringLiteral("Table is not open: %1").arg(d->name));
}

void Table::open()
{
    // Opening an open table does nothing.
    if (isOpen())
        return;
    if (!d->alias.isEmpty())
        d->db = Aliases::database(d->alias);
    if (!d->db)
        throw Error(Error::Kind::General, QStringLiteral("No database for table %1").arg(d->name));
    if (!d->db->tableExists(d->name))
        throw Error(Error::Kind::NoSuchTable, QStringLiteral("Table does not exist: %1").arg(d->name));
    d->def = d->db->definition(d->name);
    d->layout = d->db->fieldLayout(d->def);
    d->insertSql.clear();
    const IndexDef* index = findIndex(d->def, d->indexName);
    d->db->ensureOrder(d->def, index);
    d->reader.setup(d->db.get(), d->def, index);
    d->reader.setFilter(d->filter);
    d->reader.setRange(d->rangeFrom, d->rangeTo);
    d->db->registerCursor(this);
    // Set before first(), whose requireOpen() would otherwise throw.
    d->state = CursorState::Browse;
    try {
        applyMasterLink();
        first();  // also where a filter naming a missing field is found
    } catch (...) {
        d->db->unregisterCursor(this);
        d->state = CursorState::Inactive;
        if (!d->alias.isEmpty())
            d->db.reset();
        throw;
    }
    emit stateChanged(d->state);
}

void Table::close()
{
    if (!isOpen())
        return;
    // A pending edit or insert is cancelled here, not posted.
    if (d->state == CursorState::Edit || d->state == CursorState::Insert)
        cancel();
    d->db->unregisterCursor(this);
    d->buf.clear();
    d->cur = -1;
    d->eof = d->bof = true;
    d->state = CursorState::Inactive;
    if (!d->alias.isEmpty())
        d->db.reset();
    emit stateChanged(d->state);
}

// Every move calls this first, so moving away from an edit saves it; if post() throws, the move
// does not happen.
void Table::checkBrowseMode()
{
    if (d->state == CursorState::Edit || d->state == CursorState::Insert)
        post();
}

void Table::setIndexName(const QString& name)
{
    // The names are compared ignoring case.
    if (name.compare(d->indexName, Qt::CaseInsensitive) == 0)
        return;  // already the order: the cursor is left as it is
    if (!isOpen()) {
        d->indexName = name;
        return;
    }
    // Looked up before the pending edit is posted, so an unknown name throws before anything is
    // written.
    const IndexDef* index = findIndex(d->def, name);
    checkBrowseMode();
    // The current row's id, kept before the reader is set up again.
    const std::optional<qint64> current = d->hasRow() ? std::optional<qint64>(d->row().id) : std::nullopt;
    d->db->ensureOrder(d->def, index);
    // Keeps the index's own spelling of its name.
    d->indexName = index ? index->name : QString();
    // The range goes with the old order and is not given to the new reader; the filter and master
    // link are.
    d->rangeFrom.clear();
    d->rangeTo.clear();
    d->reader.setup(d->db.get(), d->def, index);
    d->reader.setFilter(d->filter);
    applyMasterLink();
    // The current record stays current in the new order.
    if (current) {
        // If the row can still be read by its id, the cursor lands on it alone; otherwise it goes
        // to the first row.
        if (std::optional<CursorRow> r = d->reader.byId(*current)) {
            land({*r});
            return;
        }
    }
    first();
}

QString Table::indexName() const
{
    return d->indexName;
}

QStringList Table::indexFields() const
{
    // While open, the key parts the reader actually orders by; while closed, from the definition,
    // with an empty list for an unknown index name.
    if (isOpen()) {
        QStringList out;
        for (const sql::KeyPart& p : d->reader.parts())
            out.append(p.field);
        return out;
    }
    if (d->indexName.isEmpty())
        return d->def.primaryKey;
    const IndexDef* i = d->def.index(d->indexName);
    return i ? i->fields : QStringList();
}

void Table::setFilter(const Condition& c)
{
    // A pending edit is posted before the filter changes, so a failed post leaves the old filter
    // in place.
    if (isOpen())
        checkBrowseMode();
    d->filter = c;
    if (!isOpen())
        return;
    d->reader.setFilter(c);
    first();
}

void Table::clearFilter()
{
    setFilter(Condition());
}

void Table::setRange(const QVariantList& from, const QVariantList& to)
{
    if (isOpen())
        checkBrowseMode();
    d->rangeFrom = from;
    d->rangeTo = to;
    if (!isOpen())
        return;
    // The new range applies from the first row.
    d->reader.setRange(from, to);
    first();
}

void Table::cancelRange()
{
    setRange({}, {});
}

void Table::setMasterSource(Table* master, const QStringList& masterFields, const QStringList& detailFields)
{
    // Checked before anything changes, so a bad call leaves the old link whole.
    if (masterFields.size() != detailFields.size())
        throw Error(Error::Kind::General, QStringLiteral("Master and detail fields differ in number"));
    // The old master no longer drives this table.
    for (const QMetaObject::Connection& c : d->masterConnections)
        disconnect(c);
    d->masterConnections.clear();
    d->master = master;
    d->masterFields = masterFields;
    d->detailFields = detailFields;
    if (master) {
        // afterScroll always makes the detail relink; stateChanged and fieldChanged do so only
        // when the link values differ from the last ones applied.
        d->masterConnections = {
            connect(master, &Table::afterScroll, this, [this] { followMaster(false); }),
            // Entering or leaving an insert is no move, yet the master's record is another.
            connect(master, &Table::stateChanged, this, [this] { followMaster(true); }),
            connect(master, &Table::fieldChanged, this,
                    [this](const QString& field) {
                        // Only a change to a link field matters, matched ignoring case.
                        if (d->masterFields.contains(field, Qt::CaseInsensitive))
                            followMaster(true);
                    }),
        };
    }
    // While open, the new link applies at once, from the first row.
    if (isOpen()) {
        checkBrowseMode();
        applyMasterLink();
        first();
    }
}

namespace {

// The master's link values as its detail sees them: the edit buffer while the master
// edits or inserts, its current row otherwise. Empty (no details) when the master has
// no record or a link field has no value yet.
bool masterLink(const Table* master, const QStringList& fields, bool masterHasRow, QVariantList& values)
{
    // Returns true for empty. With no master row the list is empty; link fields A and B reading 5
    // and null give [5, null] and true.
    values.clear();
    if (!masterHasRow)
        return true;
    bool empty = false;
    for (const QString& f : fields) {
        values.append(master->value(f));
        empty = empty || values.back().isNull();
    }
    return empty;
}

}  // namespace

void Table::followMaster(bool onlyWhenChanged)
{
    if (!isOpen() || !d->master)
        return;
    if (onlyWhenChanged) {
        QVariantList values;
        const bool empty = masterLink(d->master, d->masterFields,
                                      d->master->isOpen() && !d->master->eofAndBof(), values);
        // Skips when both old and new links are empty, or when both are non-empty with equal
        // values.
        if (empty == d->linkEmpty && (empty || values == d->linkValues))
            return;
    }
    // A pending change of the detail is saved before it follows the master;
    // if it cannot be saved it is dropped rather than shown under another master.
    try {
        checkBrowseMode();
    } catch (const Error&) {
        cancel();
    }
    applyMasterLink();
    first();
}

void Table::applyMasterLink()
{
    // With no master, the reader is given no link, and linkEmpty is false because nothing holds
    // rows back.
    if (!d->master) {
        d->reader.clearLink();
        d->linkValues.clear();
        d->linkEmpty = false;
        return;
    }
    // A master in Insert counts as having a row, so its edit buffer, link fields included, drives
    // the detail.
    const bool masterHasRow = d->master->isOpen() && !d->master->eofAndBof();
    QVariantList values;
    const bool empty = masterLink(d->master, d->masterFields, masterHasRow, values);
    d->reader.setLink(d->detailFields, values, empty);
    d->linkValues = values;
    d->linkEmpty = empty;
}

bool Table::eofAndBof() const
{
    // True when there is no current row, except during Insert, where the new record counts as one.
    return d->state != CursorState::Insert && !d->hasRow();
}

// Replaces the buffer; eof and bof reflect only whether rows came back, and callers set them
// further after the call. The walk block starts again at its first size.
void Table::land(const QVector<CursorRow>& rows, int at)
{
    d->buf = rows;
    d->cur = rows.isEmpty() ? -1 : at;
    d->eof = rows.isEmpty();
    d->bof = rows.isEmpty();
    d->walkBlock = kFirstWalkBlock;
    emit afterScroll();
}

void Table::first()
{
    requireOpen();
    checkBrowseMode();
    land(d->reader.first(kEndBlock));
    // Set after land(), which clears it for any non-empty result.
    d->bof = true;
}

void Table::last()
{
    requireOpen();
    checkBrowseMode();
    QVector<CursorRow> rows = d->reader.last(kEndBlock);
    // Reversed into index order, so the last row ends up at the end of buf.
    std::reverse(rows.begin(), rows.end());
    // With no rows this gives -1, and land() leaves the cursor on no row.
    land(rows, int(rows.size()) - 1);
    d->eof = true;
}

void Table::next()
{
    requireOpen();
    checkBrowseMode();
    // With no row there is nothing to walk from: eof is set and no signal is sent.
    if (!d->hasRow()) {
        d->eof = true;
        return;
    }
    // Inside the buffer the move reads nothing.
    if (d->cur + 1 < d->buf.size()) {
        ++d->cur;
    } else {
        // Reads the rows after the current one; for example, with walkBlock 128 it asks for 128
        // rows, and the next read asks for 256.
        QVector<CursorRow> rows = d->reader.after(d->row(), d->walkBlock);
        // At the end the cursor stays on its last row, eof is set and no afterScroll is sent.
        if (rows.isEmpty()) {
            d->eof = true;
            return;
        }
        d->walkBlock = qMin(d->walkBlock * 2, kMaxWalkBlock);
        d->buf = std::move(rows);
        d->cur = 0;
    }
    d->eof = d->bof = false;
    emit afterScroll();
}

void Table::prior()
{
    requireOpen();
    checkBrowseMode();
    if (!d->hasRow()) {
        d->bof = true;
        return;
    }
    if (d->cur > 0) {
        --d->cur;
    } else {
        // Reads rows before the current one, which come back nearest first; reversed, the nearest
        // one ends up last and becomes current.
        QVector<CursorRow> rows = d->reader.before(d->row(), d->walkBlock);
        if (rows.isEmpty()) {
            d->bof = true;
            return;
        }
        d->walkBlock = qMin(d->walkBlock * 2, kMaxWalkBlock);
        std::reverse(rows.begin(), rows.end());
        d->buf = std::move(rows);
        d->cur = int(d->buf.size()) - 1;
    }
    d->eof = d->bof = false;
    emit afterScroll();
}

bool Table::eof() const
{
    return d->eof;
}

bool Table::bof() const
{
    return d->bof;
}

// A current row answers without a query; otherwise the first row is read.
bool Table::isEmpty()
{
    if (!isOpen())
        return true;
    if (d->hasRow())
        return false;
    return d->reader.first(1).isEmpty();
}

bool Table::findKey(const QVariantList& values)
{
    requireOpen();
    checkBrowseMode();
    // The true argument asks the reader for an exact match; with none, the cursor stays where it
    // was.
    QVector<CursorRow> rows = d->reader.from(values, true, kLandingBlock);
    if (rows.isEmpty())
        return false;
    land(rows);
    return true;
}

void Table::findNearest(const QVariantList& values)
{
    requireOpen();
    checkBrowseMode();
    QVector<CursorRow> rows = d->reader.from(values, false, kLandingBlock);
    // When the reader finds nothing for the values, the cursor goes to the last row.
    if (rows.isEmpty()) {
        last();
        return;
    }
    land(rows);
}

bool Table::locate(const QStringList& fields, const QVariantList& values, bool caseInsensitive, bool partialKey)
{
    requireOpen();
    checkBrowseMode();
    sql::Fragment all;
    QStringList terms;
    const QSet<QString> keyColumns = d->db->keyColumns(d->def.sqlName());
    // One comparison per field, joined with AND; values.value(i) gives a null QVariant where
    // values is shorter than fields.
    for (int i = 0; i < fields.size(); ++i) {
        const FieldDef* f = d->def.field(fields.at(i));
        if (!f)
            throw Error(Error::Kind::NoSuchField, QStringLiteral("Field '%1' not found").arg(fields.at(i)));
        // Only text fields take a prefix match; every other field is compared for equality even
        // with partialKey.
        const bool prefix = partialKey && isTextType(f->type);
        const sql::Fragment one = sql::renderComparison(*f, prefix ? Condition::Op::StartsWith : Condition::Op::Eq,
                                                        values.value(i), caseInsensitive, keyColumns,
                                                        d->db->backend());
        terms.append(one.text);
        all.params += one.params;
    }
    // With no fields the condition holds for every row.
    all.text = terms.isEmpty() ? QStringLiteral("1 = 1") : terms.join(QLatin1String(" AND "));
    QVector<CursorRow> rows = d->reader.locate(all, kLandingBlock);
    if (rows.isEmpty())
        return false;
    land(rows);
    return true;
}

void Table::refresh()
{
    requireOpen();
    checkBrowseMode();
    if (!d->hasRow()) {
        first();
        return;
    }
    // Copied, because the buffer is replaced below.
    const CursorRow old = d->row();
    if (std::optional<CursorRow> r = d->reader.byId(old.id)) {
        // The buffer is cut to this one row, so the next move reads again; the row is the same, so
        // no afterScroll is sent.
        d->buf = {*r};
        d->cur = 0;
        return;
    }
    landBeside(old);
}

// If nothing follows and nothing precedes it, land() gets an empty list and the cursor stands on
// no row.
void Table::landBeside(const CursorRow& gone)
{
    // Stand on the row that followed `gone` (or, at the end, the one before it).
    QVector<CursorRow> rows = d->reader.after(gone, kLandingBlock);
    if (!rows.isEmpty()) {
        land(rows);
        return;
    }
    land(d->reader.before(gone, kLandingBlock));
    d->eof = true;
}

qint64 Table::recordCount()
{
    requireOpen();
    // Asked of the reader on every call; nothing is cached.
    return d->reader.count();
}

int Table::fieldPosition(const QString& field) const
{
    // The name is lowercased for the lookup, so fields are found ignoring case; an unknown name
    // throws.
    auto it = d->layout->position.find(field.toLower());
    if (it == d->layout->position.end())
        throw Error(Error::Kind::NoSuchField, QStringLiteral("Field '%1' not found").arg(field));
    return it.value();
}

QVariant Table::value(const QString& field) const
{
    requireOpen();
    const int i = fieldPosition(field);
    const FieldDef& f = d->def.fields.at(i);
    // In Edit or Insert every field reads from the edit buffer, whether modified or not.
    if (d->state == CursorState::Edit || d->state == CursorState::Insert)
        return fromStorage(f, d->editValues.at(i));
    // Without a row, a null QVariant is returned.
    if (!d->hasRow())
        return QVariant();
    return fromStorage(f, d->row().values.at(i));
}

void Table::setValue(const QString& field, const QVariant& value)
{
    if (d->state != CursorState::Edit && d->state != CursorState::Insert)
        throw Error(Error::Kind::NotEditing, QStringLiteral("Table is not in edit or insert mode: %1").arg(d->name));
    const int i = fieldPosition(field);
    d->editValues[i] = toStorage(d->def.fields.at(i), value);
    d->modified[i] = true;
    // Emitted with the definition's spelling of the name, which the master link compares ignoring
    // case.
    emit fieldChanged(d->def.fields.at(i).name);
}

bool Table::isNull(const QString& field) const
{
    return value(field).isNull();
}

QVariantMap Table::record() const
{
    QVariantMap out;
    // A closed table gives an empty map.
    if (!isOpen())
        return out;
    for (const FieldDef& f : d->def.fields)
        out.insert(f.name, value(f.name));
    return out;
}

QVariantList Table::keyValues() const
{
    QVariantList out;
    for (const QString& f : d->def.primaryKey)
        out.append(value(f));
    return out;
}

void Table::edit()
{
    requireOpen();
    // Calling it while already editing or inserting does nothing.
    if (d->state == CursorState::Edit || d->state == CursorState::Insert)
        return;
    if (!d->hasRow())
        throw Error(Error::Kind::General, QStringLiteral("Table is empty: %1").arg(d->name));
    const qint64 id = d->row().id;
    d->db->lockRecord(d->def.sqlName(), id, this);
    // Edit what is stored now, not what was read before the lock.
    const std::optional<CursorRow> fresh = d->reader.byId(id);
    // The row went after it was read: it is unlocked again, and the cursor stays in Browse.
    if (!fresh) {
        d->db->unlockRecord(d->def.sqlName(), id, this);
        throw Error(Error::Kind::RecordDeleted, QString::fromLatin1(kRecordDeletedText));
    }
    // Storing the fresh row means the cursor shows the stored values after a cancel too.
    d->buf[d->cur] = *fresh;
    d->lockedId = id;
    d->locked = true;
    // Recorded so that requireLockHeld() can tell whether the connection was made again since.
    d->lockSession = d->db->backend().sessionNumber();
    d->editValues = fresh->values.toList();
    d->modified = QVector<bool>(d->def.fields.size(), false);
    d->state = CursorState::Edit;
    // The hook runs in Edit state; if it throws, cancel() releases the lock before the error goes
    // on.
    if (PostHook hook = d->db->editHook(d->def.sqlName())) {
        try {
            hook(*this);
        } catch (...) {
            cancel();
            throw;
        }
    }
    emit stateChanged(d->state);
}

void Table::insert()
{
    requireOpen();
    // A pending edit is posted before the new record starts.
    checkBrowseMode();
    d->editValues = QVariantList();
    for (int i = 0; i < d->def.fields.size(); ++i)
        d->editValues.append(QVariant());
    d->modified = QVector<bool>(d->def.fields.size(), false);
    d->state = CursorState::Insert;
    // Link fields are copied from the master through setValue(), so they count as modified and
    // each emits fieldChanged before stateChanged.
    if (d->master && d->master->isOpen() && !d->master->eofAndBof()) {
        for (int i = 0; i < d->detailFields.size(); ++i)
            setValue(d->detailFields.at(i), d->master->value(d->masterFields.at(i)));
    }
    emit stateChanged(d->state);
}

void Table::append()
{
    insert();
}

// Inside the write's transaction, whose start made the connection again if the server
// had dropped it: a lock of an earlier session is gone, and another workstation may have
// changed the record since. The edit is not written; the cursor stays in edit for the
// caller to cancel.
void Table::requireLockHeld() const
{
    // Without a lock (an insert) this never throws.
    if (d->locked && d->db->backend().sessionNumber() != d->lockSession)
        throw Error(Error::Kind::General,
                    QStringLiteral("Connection to the database server was lost and made again: the record being "
                                   "edited was not saved. Cancel and edit it again."));
}

void Table::releaseLock()
{
    if (!d->locked)
        return;
    d->db->unlockRecord(d->def.sqlName(), d->lockedId, this);
    d->locked = false;
}

void Table::post()
{
    if (d->state != CursorState::Edit && d->state != CursorState::Insert)
        throw Error(Error::Kind::NotEditing, QStringLiteral("Table is not in edit or insert mode: %1").arg(d->name));
    // The hook runs before the values are copied, so values it sets are checked and written.
    if (PostHook hook = d->db->beforePostHook(d->def.sqlName()))
        hook(*this);
    const bool inserting = d->state == CursorState::Insert;
    const TableDef& def = d->def;
    QVariantList values = d->editValues;
    for (int i = 0; i < def.fields.size(); ++i) {
        const FieldDef& f = def.fields.at(i);
        // On insert an AutoInc field may be null; it is filled inside the transaction.
        const bool filledByStore = inserting && f.type == FieldType::AutoInc;
        if (d->layout->required.at(i) && values.at(i).isNull() && !filledByStore)
            throw Error(Error::Kind::General, QStringLiteral("Field '%1' must have a value.").arg(f.name));
    }

    Backend& b = d->db->backend();
    const QString table = quote(def.sqlName());
    // For an edit, the locked row; an insert replaces it with the id the insert returns.
    qint64 id = d->lockedId;
    inTransaction(b, [&] {
        requireLockHeld();
        if (inserting) {
            for (int i = 0; i < def.fields.size(); ++i) {
                const FieldDef& f = def.fields.at(i);
                // Only AutoInc fields left null are filled; a given value is kept. With a highest
                // value of 41 this gives 42, and 1 in an empty table.
                if (f.type == FieldType::AutoInc && values.at(i).isNull()) {
                    b.lockForNewKeys(def.sqlName());
                    // Highest + 1, read inside this transaction so no other writer can take it.
                    auto st = b.prepare(QStringLiteral("SELECT coalesce(max(%1), 0) + 1 FROM %2")
                                            .arg(quote(sql::columnName(f.name)), table));
                    st->step();
                    values[i] = st->column(0);
                }
            }
            // Built once per open: one placeholder per field, bound in def.fields order.
            if (d->insertSql.isEmpty()) {
                QStringList marks;
                for (int i = 0; i < def.fields.size(); ++i)
                    marks.append(QStringLiteral("?"));
                d->insertSql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4")
                                   .arg(table, d->layout->columnList, marks.join(QLatin1String(", ")),
                                        QString::fromLatin1(kRowIdColumn));
            }
            auto st = b.prepare(d->insertSql);
            for (int i = 0; i < values.size(); ++i)
                st->bind(i, values.at(i));
            st->step();
            // RETURNING gives the new row's id; the loop below steps the statement through to its
            // end.
            id = st->column(0).toLongLong();
            while (st->step()) {
            }
        } else {
            QStringList sets;
            QVariantList params;
            // Only modified fields are set; with none modified no statement runs, yet post() still
            // ends the edit and lands on the row.
            for (int i = 0; i < def.fields.size(); ++i) {
                if (!d->modified.at(i))
                    continue;
                sets.append(quote(sql::columnName(def.fields.at(i).name)) + QLatin1String(" = ?"));
                params.append(values.at(i));
            }
            if (!sets.isEmpty()) {
                auto st = b.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                                        .arg(table, sets.join(QLatin1String(", ")), QString::fromLatin1(kRowIdColumn)));
                for (int i = 0; i < params.size(); ++i)
                    st->bind(i, params.at(i));
                // The id binds to the last placeholder: with two fields set, at position 2.
                st->bind(int(params.size()), id);
                st->step();
                // A row another workstation deleted meanwhile (before this one held its
                // lock) takes no update: the edit was not saved.
                if (st->rowsAffected() == 0)
                    throw Error(Error::Kind::RecordDeleted, QString::fromLatin1(kRecordDeletedText));
            }
        }
    });

    // Reached only when the transaction returned; if it threw, the lock and the edit buffer stay
    // for cancel().
    releaseLock();
    d->editValues.clear();
    d->modified.clear();
    d->state = CursorState::Browse;
    // On the posted row before anyone hears of the state, so that linked cursors
    // follow the record just written, not the one the cursor stood on before.
    if (std::optional<CursorRow> r = d->reader.byId(id))
        land({*r});
    emit stateChanged(d->state);
    // Runs after listeners have heard of Browse.
    if (PostHook hook = d->db->afterPostHook(def.sqlName()))
        hook(*this);
}

void Table::cancel()
{
    if (d->state != CursorState::Edit && d->state != CursorState::Insert)
        return;
    // Leaving an insert puts the buffer row back on show, so afterScroll is sent too; cancelling
    // an edit rereads nothing.
    const bool wasInsert = d->state == CursorState::Insert;
    releaseLock();
    d->editValues.clear();
    d->modified.clear();
    d->state = CursorState::Browse;
    emit stateChanged(d->state);
    if (wasInsert)
        emit afterScroll();
}

void Table::remove()
{
    requireOpen();
    // An unposted record has nothing to delete; it is just dropped.
    if (d->state == CursorState::Insert) {
        cancel();
        return;
    }
    if (!d->hasRow())
        throw Error(Error::Kind::General, QStringLiteral("Table is empty: %1").arg(d->name));
    const CursorRow gone = d->row();
    const bool wasEditing = d->state == CursorState::Edit;
    d->db->lockRecord(d->def.sqlName(), gone.id, this);
    // In Edit the lock and its session come from edit(), so a connection made again since then is
    // still found by requireLockHeld().
    if (!wasEditing)
        d->lockSession = d->db->backend().sessionNumber();
    d->lockedId = gone.id;
    d->locked = true;
    Backend& b = d->db->backend();
    try {
        inTransaction(b, [&] {
            requireLockHeld();
            auto st = b.prepare(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                                    .arg(quote(d->def.sqlName()), QString::fromLatin1(kRowIdColumn)));
            st->bind(0, gone.id);
            st->step();
        });
    } catch (...) {
        // A lock taken here for the delete is released on failure; an editing cursor keeps its
        // lock with its edit.
        if (!wasEditing)
            releaseLock();
        throw;
    }
    releaseLock();
    // The edit ends because its row is gone.
    if (wasEditing) {
        d->editValues.clear();
        d->modified.clear();
        d->state = CursorState::Browse;
        emit stateChanged(d->state);
    }
    // The following row, if buffered, now sits at cur.
    d->buf.remove(d->cur);
    // With the following row already in the buffer only the signal is needed; otherwise
    // landBeside() reads around the deleted row.
    if (d->cur < d->buf.size())
        emit afterScroll();  // the following row was already read
    else
        landBeside(gone);
}


}  // namespace store
