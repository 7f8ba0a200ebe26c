/*
 * Keeps one Database object per directory in a process-wide map of weak pointers, each wrapping
 * the Backend that runs its SQL. Table creation, dropping and column additions run in transactions
 * under the backend's catalogue lock, and each created table's definition is stored as compact
 * JSON in vv_catalog. definition() rebuilds a table's description from its live columns, the
 * schema registry, that catalogue and the definitions given to createTable, and caches the result
 * until the columns, the registry generation or the local change counter move. Side indexes and
 * order indexes are made on first use and remembered in ensuredOrders. Record locks map a
 * "table:rowid" key to the cursor holding it. Aliases map upper-cased names to directories and
 * open their databases lazily.
 */
#include "store/Database.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <utility>

#include "store/Backend.h"
#include "store/Error.h"
#include "store/Sql.h"
#include "store/Table.h"
#include "store/Values.h"

namespace store {

using sql::quote;

namespace {

// Name of the table holding each created table's definition, keyed by SQL name; the SQL text below
// spells the same name literally, so the two must stay equal.
const char* const kCatalog = "vv_catalog";

// Absolute and cleaned (no ".", "..", or trailing separator), so "data/", "./data" and the
// absolute path all give one key in openDatabases and in the alias map.
QString normalDirectory(const QString& directory)
{
    return QDir::cleanPath(QDir(directory).absolutePath());
}

// Databases open in this process, by directory: one object per directory.
// Never destroyed, so a database held in a static can still close at exit.
QHash<QString, std::weak_ptr<Database>>& openDatabases()
{
    // The map holds weak pointers, so it never keeps a database open; the destructor erases a dead
    // entry.
    static auto* map = new QHash<QString, std::weak_ptr<Database>>;
    return *map;
}

// Null both when the directory was never opened and when its last shared pointer has gone, since
// lock() on an expired weak_ptr yields null.
std::shared_ptr<Database> findOpen(const QString& directory)
{
    auto it = openDatabases().find(normalDirectory(directory));
    return it == openDatabases().end() ? nullptr : it->lock();
}

// Only what the catalogue needs to describe columns and indexes is written; the post and edit
// hooks are not, so they come back only from the registry or from createdHere.
QJsonObject toJson(const TableDef& def)
{
    QJsonArray fields;
    for (const FieldDef& f : def.fields)
        fields.append(QJsonObject{{"name", f.name},
                                  {"type", fieldTypeName(f.type)},
                                  {"width", f.width},
                                  {"required", f.required}});
    QJsonArray indexes;
    for (const IndexDef& i : def.indexes)
        indexes.append(QJsonObject{{"name", i.name},
                                   {"fields", QJsonArray::fromStringList(i.fields)},
                                   {"caseInsensitive", i.caseInsensitive},
                                   {"unique", i.unique}});
    QJsonObject out{{"fileName", def.fileName},
                    {"fields", fields},
                    {"primaryKey", QJsonArray::fromStringList(def.primaryKey)},
                    {"indexes", indexes}};
    // Left out when empty; fromJson reads a missing key as an empty list, because toArray() of an
    // undefined value is empty.
    if (!def.nullIndexed.isEmpty())
        out.insert("nullIndexed", QJsonArray::fromStringList(def.nullIndexed));
    if (!def.substringIndexed.isEmpty())
        out.insert("substringIndexed", QJsonArray::fromStringList(def.substringIndexed));
    return out;
}

QStringList stringList(const QJsonValue& v)
{
    QStringList out;
    for (const QJsonValue& x : v.toArray())
        out.append(x.toString());
    return out;
}

// Missing keys read as empty strings, 0, false or empty lists, so an entry lacking parts gives a
// definition with empty parts rather than an error.
TableDef fromJson(const QJsonObject& o)
{
    TableDef def;
    def.fileName = o.value("fileName").toString();
    for (const QJsonValue& v : o.value("fields").toArray()) {
        const QJsonObject f = v.toObject();
        def.fields.append(FieldDef{f.value("name").toString(), fieldTypeFromName(f.value("type").toString()),
                                   f.value("width").toInt(), f.value("required").toBool()});
    }
    def.primaryKey = stringList(o.value("primaryKey"));
    for (const QJsonValue& v : o.value("indexes").toArray()) {
        const QJsonObject i = v.toObject();
        def.indexes.append(IndexDef{i.value("name").toString(), stringList(i.value("fields")),
                                    i.value("caseInsensitive").toBool(), i.value("unique").toBool()});
    }
    def.nullIndexed = stringList(o.value("nullIndexed"));
    def.substringIndexed = stringList(o.value("substringIndexed"));
    return def;
}

}  // namespace

struct Database::Private {
    QString directory;
    EngineConfig engine;
    std::unique_ptr<Backend> backend;
    QSet<Table*> cursors;
    // The table part is the canonical name; the owner pointer is only compared for identity, never
    // used.
    QHash<QString, const void*> locks;        // "table:rowid" -> the cursor holding it
    // Locks their cursors let go of inside a transaction: kept until it ends, so no other
    // workstation edits a row this one has written or deleted but not yet committed.
    QSet<QString> releasing;

    // Runs when the outermost transaction ends. The exchange empties releasing first, so the next
    // kept release in a later transaction sees an empty set and registers a new callback. The key
    // is split at its last colon: "clifor:42" gives table "clifor" and row 42.
    void releaseKeptLocks()
    {
        const QSet<QString> keys = std::exchange(releasing, {});
        for (const QString& key : keys) {
            locks.remove(key);
            const qsizetype colon = key.lastIndexOf(QLatin1Char(':'));
            backend->unlockRecord(key.left(colon), key.mid(colon + 1).toLongLong());
        }
    }
    // Keyed by SQL name; it supplies hooks and side-index lists for tables the registry does not
    // declare.
    QHash<QString, TableDef> createdHere;     // definitions given to createTable (their hooks)
    // Entries are "sqlName/#side" for side indexes, "sqlName/" plus the lower-case index name for
    // an order, and "sqlName/" alone for the default order; dropTable removes them by that prefix.
    QSet<QString> ensuredOrders;              // "table/index" already checked
    // What was worked out of a table's columns, kept while its columns, the registry and
    // the tables made here stay as they were (a cursor opening reads them every time).
    struct Worked {
        QList<ColumnInfo> columns;
        quint64 registry = 0;
        quint64 local = 0;
        TableDef def;
    };
    QHash<QString, Worked> definitions;  // by the name asked for (it names the definition)
    // Each entry keeps the column list it was worked out of, so a changed column list recomputes
    // the generated names.
    QHash<QString, std::pair<QList<ColumnInfo>, QSet<QString>>> keyColumns;  // by SQL name
    // Bumped by createTable, createTables, dropTable and addColumn, even when they change nothing,
    // which invalidates every cached definition.
    quint64 changes = 0;  // tables made, dropped or altered here
    // A layout is reused while its fields and primary key equal the definition's.
    QHash<QString, std::shared_ptr<const FieldLayout>> layouts;  // by SQL name

    // Returns a pointer into the definitions hash; definition() copies it at once, before any
    // insert could move it.
    const TableDef* knownDefinition(const QString& table, const QList<ColumnInfo>& cols) const
    {
        auto it = definitions.constFind(table);
        if (it == definitions.cend() || it->local != changes ||
            it->registry != SchemaRegistry::global().generation() || it->columns != cols)
            return nullptr;
        return &it->def;
    }

    // Nullopt when the catalogue table is missing or has no row for the name.
    std::optional<TableDef> catalogEntry(const QString& sqlName)
    {
        if (!backend->tableExists(QString::fromLatin1(kCatalog)))
            return std::nullopt;
        auto st = backend->prepare(QStringLiteral("SELECT definition FROM vv_catalog WHERE name = ?"));
        st->bind(0, sqlName);
        if (!st->step())
            return std::nullopt;
        return fromJson(QJsonDocument::fromJson(st->column(0).toString().toUtf8()).object());
    }

    // Creates the catalogue on first use; the upsert replaces an existing row, so addColumn can
    // rewrite a table's definition. Callers run it inside their transaction after lockCatalog.
    void writeCatalog(const TableDef& def)
    {
        backend->exec(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS vv_catalog (name TEXT PRIMARY KEY, definition TEXT NOT NULL)"));
        auto st = backend->prepare(QStringLiteral(
            "INSERT INTO vv_catalog (name, definition) VALUES (?, ?) "
            "ON CONFLICT (name) DO UPDATE SET definition = excluded.definition"));
        st->bind(0, def.sqlName());
        st->bind(1, QString::fromUtf8(QJsonDocument(toJson(def)).toJson(QJsonDocument::Compact)));
        st->step();
    }
};

// Private: open() is the only maker, and hands over the directory already normalized.
Database::Database(const QString& directory, std::unique_ptr<Backend> backend) : d(std::make_unique<Private>())
{
    d->directory = directory;
    d->backend = std::move(backend);
}

// By the time the destructor runs, the last shared pointer is gone and the weak entry is expired;
// the check leaves an entry that points to a live object for that directory.
Database::~Database()
{
    auto& map = openDatabases();
    auto it = map.find(d->directory);
    if (it != map.end() && it->expired())
        map.erase(it);
}

// A second open of the same directory returns the existing object with the engine it was opened
// with, whatever `engine` is passed now.
std::shared_ptr<Database> Database::open(const QString& directory, const EngineConfig& engine)
{
    const QString dir = normalDirectory(directory);
    if (auto db = findOpen(dir))
        return db;
    // Plain new rather than make_shared, because the constructor is private.
    std::shared_ptr<Database> db(new Database(dir, makeBackend(dir, engine)));
    db->d->engine = engine;
    openDatabases().insert(dir, db);
    return db;
}

QString Database::directory() const
{
    return d->directory;
}

Backend& Database::backend()
{
    return *d->backend;
}

bool Database::tableExists(const QString& table)
{
    return d->backend->tableExists(TableDef::canonicalName(table));
}

// The definition goes into createdHere and the change counter moves even when the table exists, so
// hooks and later definition() calls follow the latest definition given. The existence check
// outside the transaction spares one for the common case; it is repeated after lockCatalog because
// another workstation may have created the table between the two.
bool Database::createTable(const TableDef& def)
{
    if (def.fields.isEmpty())
        throw Error(Error::Kind::General, QStringLiteral("Table %1 has no fields").arg(def.fileName));
    d->createdHere.insert(def.sqlName(), def);
    ++d->changes;
    if (tableExists(def.sqlName()))
        return false;
    const QStringList statements = sql::createTableStatements(def, *d->backend);
    bool created = false;
    // Returning early leaves created false, so the function reports that this call did not create
    // the table.
    inTransaction(*d->backend, [&] {
        // Another workstation may be creating it at this moment: the second one waits, then finds it.
        d->backend->lockCatalog();
        if (tableExists(def.sqlName()))
            return;
        for (const QString& s : statements)
            d->backend->exec(s);
        d->writeCatalog(def);
        created = true;
    });
    // Side indexes are made after the transaction, since ensureIndexes opens its own and may
    // prepare an extension outside any transaction.
    if (created)
        ensureIndexes(def);
    return created;
}

// Every definition is checked for fields before any table is made. Unlike createTable, this does
// not make side indexes; a later ensureIndexes or ensureOrder does. Returns the SQL names of the
// tables this call created.
QStringList Database::createTables(const QList<TableDef>& defs)
{
    QList<TableDef> missing;
    for (const TableDef& def : defs) {
        if (def.fields.isEmpty())
            throw Error(Error::Kind::General, QStringLiteral("Table %1 has no fields").arg(def.fileName));
        d->createdHere.insert(def.sqlName(), def);
        ++d->changes;
        if (!tableExists(def.sqlName()))
            missing.append(def);
    }
    QStringList created;
    if (missing.isEmpty())
        return created;
    inTransaction(*d->backend, [&] {
        // Cleared at the start of the body, so the list holds only what the body's last run
        // created.
        created.clear();
        d->backend->lockCatalog();
        for (const TableDef& def : missing) {
            if (tableExists(def.sqlName()))
                continue;  // made by another workstation meanwhile
            for (const QString& s : sql::createTableStatements(def, *d->backend))
                d->backend->exec(s);
            d->writeCatalog(def);
            created.append(def.sqlName());
        }
    });
    return created;
}

bool Database::createTable(const QString& table)
{
    const std::optional<TableDef> def = SchemaRegistry::global().find(table);
    if (!def)
        throw Error(Error::Kind::NoSuchTable, QStringLiteral("Table is not declared: %1").arg(table));
    return createTable(*def);
}

// Cursors on the table are closed first, over a copy of the set, so cursors leaving the set as
// they close do not disturb the loop.
void Database::dropTable(const QString& table)
{
    const QString name = TableDef::canonicalName(table);
    for (Table* t : QSet<Table*>(d->cursors))
        if (TableDef::canonicalName(t->tableName()) == name)
            t->close();
    inTransaction(*d->backend, [&] {
        d->backend->exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(quote(name)));
        // The catalogue may not exist yet, when no table was created through this store in this
        // database.
        if (d->backend->tableExists(QString::fromLatin1(kCatalog))) {
            auto st = d->backend->prepare(QStringLiteral("DELETE FROM vv_catalog WHERE name = ?"));
            st->bind(0, name);
            st->step();
        }
    });
    d->createdHere.remove(name);
    ++d->changes;
    // Removes every "name/..." entry, so a table re-created under that name has its indexes
    // checked again; the trailing slash keeps "clifor2/..." when "clifor" is dropped.
    for (auto it = d->ensuredOrders.begin(); it != d->ensuredOrders.end();) {
        if (it->startsWith(name + QLatin1Char('/')))
            it = d->ensuredOrders.erase(it);
        else
            ++it;
    }
}

// Column names are compared case-insensitively. A table with no columns is taken as missing. The
// check is repeated under the catalogue lock for another workstation adding the same column. The
// catalogue entry is extended only when the table has one.
bool Database::addColumn(const QString& table, const FieldDef& field)
{
    const QString name = TableDef::canonicalName(table);
    const QList<ColumnInfo> cols = d->backend->columns(name);
    if (cols.isEmpty())
        throw Error(Error::Kind::NoSuchTable, QStringLiteral("Table does not exist: %1").arg(table));
    for (const ColumnInfo& c : cols)
        if (c.name.compare(field.name, Qt::CaseInsensitive) == 0)
            return false;
    bool added = false;
    inTransaction(*d->backend, [&] {
        d->backend->lockCatalog();
        for (const ColumnInfo& c : d->backend->columns(name))
            if (c.name.compare(field.name, Qt::CaseInsensitive) == 0)
                return;  // added by another workstation meanwhile
        added = true;
        d->backend->exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                             .arg(quote(name), quote(sql::columnName(field.name)), d->backend->typeName(field)));
        if (std::optional<TableDef> entry = d->catalogEntry(name)) {
            entry->fields.append(field);
            d->writeCatalog(*entry);
        }
    });
    ++d->changes;
    return added;
}

// Built from definition(), so generated and vv_-prefixed columns are not listed, and the order is
// the database's column order.
QStringList Database::columnNames(const QString& table)
{
    QStringList out;
    for (const FieldDef& f : definition(table).fields)
        out.append(f.name);
    return out;
}

// `key` is a leading part of the primary key, one value up to all of them: with key (empresa,
// codigo), {1} asks whether any row with empresa 1 exists. Values are converted with toStorage
// when the field is known, so they compare as stored. The backend's row-hold clause is appended to
// the SELECT.
bool Database::holdRow(const QString& table, const QVariantList& key)
{
    Backend& b = *d->backend;
    if (b.transactionDepth() == 0)
        throw Error(Error::Kind::General, QStringLiteral("A row is held only inside a transaction: %1").arg(table));
    const std::optional<TableDef> registered = SchemaRegistry::global().find(table);
    const TableDef def = registered ? *registered : definition(table);
    if (key.isEmpty() || key.size() > def.primaryKey.size())
        throw Error(Error::Kind::General, QStringLiteral("Key of %1 values for table %2").arg(key.size()).arg(table));
    QStringList conditions;
    for (int i = 0; i < key.size(); ++i)
        conditions << sql::quote(sql::columnName(def.primaryKey.at(i))) + QStringLiteral(" = ?");
    // SQLite's transactions take the write lock when they begin (one writer at a time), so
    // there reading the row inside the transaction is enough.
    auto st = b.prepare(QStringLiteral("SELECT 1 FROM %1 WHERE %2%3")
                            .arg(sql::quote(def.sqlName()), conditions.join(QStringLiteral(" AND ")),
                                 b.rowHoldClause()));
    for (int i = 0; i < key.size(); ++i) {
        const FieldDef* f = def.field(def.primaryKey.at(i));
        st->bind(i, f ? toStorage(*f, key.at(i)) : key.at(i));
    }
    // One step is enough: only whether a row came back matters.
    const bool there = st->step();
    st->reset();
    return there;
}

// Live columns come first; a cached result is used while they, the registry generation and the
// change counter match. The base description is the registry's, else the catalogue's, else a bare
// one with only fileName. The fields are then rebuilt in the database's column order, each
// described by the base, else the catalogue, else inferred from its declared type. A registry
// field with no column is left out; a column added with addColumn and catalogued is described by
// the catalogue.
TableDef Database::definition(const QString& table)
{
    const QString name = TableDef::canonicalName(table);
    const QList<ColumnInfo> cols = d->backend->columns(name);
    if (const TableDef* known = d->knownDefinition(table, cols))
        return *known;
    const std::optional<TableDef> registered = SchemaRegistry::global().find(table);
    // No columns means the table is not in the database; a registered table is then returned as
    // the registry has it, and nothing is cached.
    if (cols.isEmpty()) {
        if (registered)
            return *registered;
        throw Error(Error::Kind::NoSuchTable, QStringLiteral("Table does not exist: %1").arg(table));
    }
    // The catalogue is read only when the registry does not know every column.
    std::optional<TableDef> catalog;
    bool catalogRead = false;
    // Lazy, so the catalogue is queried at most once per call, and not at all when the registry or
    // the base covers every column.
    auto catalogued = [&]() -> const std::optional<TableDef>& {
        if (!catalogRead) {
            catalog = d->catalogEntry(name);
            catalogRead = true;
        }
        return catalog;
    };
    TableDef base;
    if (registered)
        base = *registered;
    else if (catalogued())
        base = *catalogued();
    else
        base.fileName = table;
    if (!registered) {
        auto it = d->createdHere.find(name);
        if (it != d->createdHere.end()) {
            base.beforePost = it->beforePost;
            base.afterPost = it->afterPost;
            base.nullIndexed = it->nullIndexed;
            base.substringIndexed = it->substringIndexed;
        }
    }
    // The columns as they are in the database, described by the definition where it knows them.
    TableDef out = base;
    out.fields.clear();
    for (const ColumnInfo& c : cols) {
        // Generated columns and columns named with the vv_ prefix are not fields of the
        // definition.
        if (c.generated || c.name.startsWith(QLatin1String("vv_"), Qt::CaseInsensitive))
            continue;
        if (const FieldDef* f = base.field(c.name))
            out.fields.append(*f);
        else if (const FieldDef* f = catalogued() ? catalogued()->field(c.name) : nullptr)
            out.fields.append(*f);
        else
            out.fields.append(fieldFromDeclaredType(c.name, c.declaredType, c.notNull));
    }
    d->definitions.insert(table, {cols, SchemaRegistry::global().generation(), d->changes, out});
    return out;
}

// Keys are lower-cased before prepareNamed, so two map keys differing only in case become one
// parameter. Rows are drained; a statement that returns columns reports 0, others the backend's
// affected row count.
qint64 Database::execute(const QString& sqlText, const QVariantMap& params)
{
    QHash<QString, QVariant> lower;
    for (auto it = params.begin(); it != params.end(); ++it)
        lower.insert(it.key().toLower(), it.value());
    auto st = sql::prepareNamed(*d->backend, sqlText, lower);
    while (st->step()) {
    }
    const qint64 n = st->columnCount() > 0 ? 0 : st->rowsAffected();
    st->reset();
    return n;
}

// Opens the other directory with this database's engine, unless it is already open; `other` is
// released on return unless something else holds it.
QString Database::attach(const QString& directory)
{
    // Opening it creates the other directory's database (and waits for its setup).
    const std::shared_ptr<Database> other = Database::open(directory, d->engine);
    return d->backend->attach(other->directory());
}

void Database::detach(const QString& name)
{
    d->backend->detach(name);
}

// Only a PostgreSQL configuration without an error drops anything.
void Database::dropStorage(const QString& root, const EngineConfig& engine)
{
    if (engine.kind == EngineConfig::Kind::PostgreSQL && engine.configError.isEmpty())
        dropPostgresStorage(root, engine);
}

void Database::closeAllTables()
{
    // Iterates a copy of the set, as dropTable does.
    for (Table* t : QSet<Table*>(d->cursors))
        t->close();
}

void Database::registerCursor(Table* t)
{
    d->cursors.insert(t);
}

void Database::unregisterCursor(Table* t)
{
    d->cursors.remove(t);
}

// Skips building the definition when the side indexes were already checked here.
void Database::ensureIndexes(const QString& table)
{
    if (!d->ensuredOrders.contains(TableDef::canonicalName(table) + QStringLiteral("/#side")))
        ensureIndexes(definition(table));
}

// Nothing to do when the definition declares no partial or substring indexes. The missing lambda
// is run once outside any transaction and again under the catalogue lock, so a second workstation
// making the same indexes finds them made. A substring field that is unknown or not text is
// skipped. Its generated key column is added with ALTER TABLE only when keyColumns lacks it, and
// keyColumns is read at most once per run.
void Database::ensureIndexes(const TableDef& def)
{
    if (def.nullIndexed.isEmpty() && def.substringIndexed.isEmpty())
        return;
    const QString key = def.sqlName() + QStringLiteral("/#side");
    if (d->ensuredOrders.contains(key))
        return;
    Backend& b = *d->backend;
    const QString table = def.sqlName();
    // What is missing, as statements; asked again under the catalogue lock, since another
    // workstation may be making the same.
    auto missing = [&] {
        QStringList out;
        for (const QString& field : def.nullIndexed)
            if (def.field(field) && !b.indexExists(sql::nullIndexName(table, field)))
                out.append(sql::nullIndexStatement(table, field));
        QSet<QString> existing;
        bool columnsRead = false;
        for (const QString& field : def.substringIndexed) {
            const FieldDef* f = def.field(field);
            if (!f || !isTextType(f->type))
                continue;
            const sql::KeyPart p = sql::keyPart(def, f->name, true, b);
            if (b.substringIndexExists(table, p.column))
                continue;
            if (!columnsRead) {
                existing = keyColumns(table);
                columnsRead = true;
            }
            if (!existing.contains(p.column))
                out.append(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                               .arg(quote(table), b.generatedColumn(quote(p.column), p.generatedType, p.generatedExpr)));
            out += b.substringIndexStatements(table, f->name, p.column);
        }
        return out;
    };
    if (!def.substringIndexed.isEmpty())
        b.substringIndexesAvailable();  // outside the transaction: it may make an extension
    if (!missing().isEmpty()) {
        inTransaction(b, [&] {
            b.lockCatalog();
            for (const QString& s : missing())
                b.exec(s);
        });
    }
    // Marked even when nothing was missing, so later calls skip the backend checks.
    d->ensuredOrders.insert(key);
}

// Side indexes are ensured first. The order counts as complete when it has no key parts or its
// index exists, and every generated key column it needs is present. The statements receive the
// existing generated columns, so they can skip what is already there.
void Database::ensureOrder(const TableDef& def, const IndexDef* index)
{
    ensureIndexes(def);
    const QString key = def.sqlName() + QLatin1Char('/') + (index ? index->name.toLower() : QString());
    if (d->ensuredOrders.contains(key))
        return;
    const QString indexName = sql::indexSqlName(def.sqlName(), index ? index->name : QString());
    const QList<sql::KeyPart> parts = sql::orderParts(def, index, *d->backend);
    const QSet<QString> existing = keyColumns(def.sqlName());
    bool complete = parts.isEmpty() || d->backend->indexExists(indexName);
    for (const sql::KeyPart& p : parts)
        if (!p.generatedExpr.isEmpty() && !existing.contains(p.column))
            complete = false;
    if (!complete) {
        const QStringList statements = sql::indexStatements(def, index, *d->backend, existing);
        try {
            inTransaction(*d->backend, [&] {
                d->backend->lockCatalog();
                for (const QString& s : statements)
                    d->backend->exec(s);
            });
        } catch (const Error& e) {
            // A unique index that the rows already break: the order still works, unindexed.
            if (e.kind() != Error::Kind::KeyViolation)
                throw;
        }
    }
    // Also marked after a swallowed key violation, so this process does not try that unique index
    // again.
    d->ensuredOrders.insert(key);
}

// Returns lower-case names of the generated columns, recomputed only when the table's column list
// differs from the cached one.
QSet<QString> Database::keyColumns(const QString& table)
{
    const QString name = TableDef::canonicalName(table);
    const QList<ColumnInfo> cols = d->backend->columns(name);
    auto known = d->keyColumns.constFind(name);
    if (known != d->keyColumns.cend() && known->first == cols)
        return known->second;
    QSet<QString> out;
    for (const ColumnInfo& c : cols)
        if (c.generated)
            out.insert(c.name.toLower());
    d->keyColumns.insert(name, {cols, out});
    return out;
}

// Position is keyed by lower-case name: fields (Codigo, Nome) give {"codigo": 0, "nome": 1}. A
// primary-key field is required even when its definition says not, matched case-insensitively. A
// replaced layout stays valid for whoever still shares it.
std::shared_ptr<const FieldLayout> Database::fieldLayout(const TableDef& def)
{
    const QString name = def.sqlName();
    auto known = d->layouts.constFind(name);
    if (known != d->layouts.cend() && (*known)->fields == def.fields && (*known)->primaryKey == def.primaryKey)
        return *known;
    auto l = std::make_shared<FieldLayout>();
    l->fields = def.fields;
    l->primaryKey = def.primaryKey;
    QStringList cols;
    for (int i = 0; i < def.fields.size(); ++i) {
        const FieldDef& f = def.fields.at(i);
        l->position.insert(f.name.toLower(), i);
        l->required.append(f.required || def.primaryKey.contains(f.name, Qt::CaseInsensitive));
        cols.append(quote(sql::columnName(f.name)));
    }
    l->columnList = cols.join(QLatin1String(", "));
    d->layouts.insert(name, l);
    return l;
}

// Asking again with the same owner changes nothing. A lock kept from this transaction passes to
// whichever cursor asks, and leaves the release set, so that cursor holds it past the transaction.
// Another owner's live lock, or a failed backend lock (another process), is Error RecordLocked.
void Database::lockRecord(const QString& table, qint64 rowId, const void* owner)
{
    const QString key = TableDef::canonicalName(table) + QLatin1Char(':') + QString::number(rowId);
    auto it = d->locks.find(key);
    if (it != d->locks.end()) {
        // A lock kept for this process's own open transaction passes to the cursor that
        // asks for it: the row is this transaction's already, and is held again, past the
        // transaction's end, by whichever cursor took it back (its holder included).
        const bool kept = d->releasing.remove(key);
        if (it.value() == owner || kept) {
            it.value() = owner;
            return;
        }
        throw Error(Error::Kind::RecordLocked, QString::fromLatin1(kRecordLockedText));
    }
    if (!d->backend->tryLockRecord(TableDef::canonicalName(table), rowId))
        throw Error(Error::Kind::RecordLocked, QString::fromLatin1(kRecordLockedText));
    d->locks.insert(key, owner);
}

// Inside a transaction the lock is kept until the outermost level ends (committed or
// undone): another cursor of this process may take it over meanwhile, nobody else.
void Database::unlockRecord(const QString& table, qint64 rowId, const void* owner)
{
    // An unknown key, or one held by another owner, is ignored. Inside a transaction the key joins
    // releasing and the lock stays in place. Only the first kept release while the set is empty
    // registers the end-of-transaction callback: two releases in one transaction share one
    // callback. If lockRecord empties the set and a second callback is registered, it finds the
    // set empty and does nothing.
    const QString key = TableDef::canonicalName(table) + QLatin1Char(':') + QString::number(rowId);
    auto it = d->locks.find(key);
    if (it == d->locks.end() || it.value() != owner)
        return;
    if (d->backend->transactionDepth() > 0) {
        if (d->releasing.isEmpty())
            d->backend->whenTransactionEnds([p = d.get()] { p->releaseKeptLocks(); });
        d->releasing.insert(key);
        return;
    }
    d->locks.erase(it);
    d->backend->unlockRecord(TableDef::canonicalName(table), rowId);
}

// The registry is looked up by the name as given; createdHere by canonical name. Neither knowing
// the table gives an empty PostHook.
PostHook Database::beforePostHook(const QString& table) const
{
    if (const TableDef* def = SchemaRegistry::global().lookup(table))
        return def->beforePost;
    auto it = d->createdHere.constFind(TableDef::canonicalName(table));
    return it == d->createdHere.constEnd() ? PostHook() : it->beforePost;
}

PostHook Database::afterPostHook(const QString& table) const
{
    if (const TableDef* def = SchemaRegistry::global().lookup(table))
        return def->afterPost;
    auto it = d->createdHere.constFind(TableDef::canonicalName(table));
    return it == d->createdHere.constEnd() ? PostHook() : it->afterPost;
}

PostHook Database::editHook(const QString& table) const
{
    if (const TableDef* def = SchemaRegistry::global().lookup(table))
        return def->onEdit;
    auto it = d->createdHere.constFind(TableDef::canonicalName(table));
    return it == d->createdHere.constEnd() ? PostHook() : it->onEdit;
}

// Stored on the backend.
void Database::setTrace(std::function<void(const QString&)> trace)
{
    d->backend->trace = std::move(trace);
}

QStringList Database::queryPlan(const QString& sqlText)
{
    return d->backend->queryPlan(sqlText);
}

// ---------------------------------------------------------------------------------------------
// Aliases

namespace {

// db stays null until database() first opens the alias.
struct AliasEntry {
    QString directory;
    std::shared_ptr<Database> db;  // kept open while the alias points here
};

QHash<QString, AliasEntry>& aliasMap()
{
    static auto* map = new QHash<QString, AliasEntry>;  // outlives every static holder
    return *map;
}

}  // namespace

// Aliases are upper-cased, so "zelvar" and "ZELVAR" are one. Re-pointing to the same directory
// does nothing. Re-pointing elsewhere closes the old directory's cursors, and the new entry's null
// db drops the alias's hold on the old database.
void Aliases::set(const QString& alias, const QString& directory)
{
    const QString key = alias.toUpper();
    const QString dir = normalDirectory(directory);
    auto it = aliasMap().find(key);
    if (it != aliasMap().end()) {
        if (it->directory == dir)
            return;
        if (auto old = findOpen(it->directory))
            old->closeAllTables();
    }
    aliasMap().insert(key, AliasEntry{dir, nullptr});
}

QString Aliases::path(const QString& alias)
{
    // value() gives a default entry, so an unknown alias yields an empty directory.
    return aliasMap().value(alias.toUpper()).directory;
}

std::shared_ptr<Database> Aliases::database(const QString& alias)
{
    // The database is opened on first use with the current engine and then kept by the entry.
    auto it = aliasMap().find(alias.toUpper());
    if (it == aliasMap().end())
        throw Error(Error::Kind::General, QStringLiteral("Unknown database alias: %1").arg(alias));
    if (!it->db)
        it->db = Database::open(it->directory);
    return it->db;
}

// Closes the cursors of every aliased directory still open, then drops the entries and their hold
// on the databases.
void Aliases::clear()
{
    for (const AliasEntry& e : aliasMap())
        if (auto db = findOpen(e.directory))
            db->closeAllTables();
    aliasMap().clear();
}

}  // namespace store
