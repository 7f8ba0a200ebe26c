#pragma once
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QVector>
#include <functional>
#include <memory>

#include "store/Engine.h"
#include "store/Schema.h"

namespace store {

class Backend;
class Query;
class Table;

// What the cursors and grids of a table work out of its fields, once per definition.
struct FieldLayout {
    QList<FieldDef> fields;        // the fields it was worked out of
    QStringList primaryKey;
    QHash<QString, int> position;  // lower-case field name -> position
    QVector<bool> required;        // per field: must have a value to post
    QString columnList;            // the fields' quoted columns in order, comma-separated
};

// One data directory (the suite install directory, a company's data directory,
// the login database directory) holds one database.
class Database : public std::enable_shared_from_this<Database> {
public:
    // Opens (creating when missing) the database of `directory` with the given engine.
    // Databases are shared: opening the same directory twice gives the same object.
    static std::shared_ptr<Database> open(const QString& directory,
                                          const EngineConfig& engine = EngineConfig::current());
    ~Database();

    QString directory() const;

    bool tableExists(const QString& table);
    // Creates the table from its definition (and its indexes) when it does not exist.
    // Returns true when it was created.
    bool createTable(const TableDef& def);
    // Creates the table from the registry's definition. Error NoSuchTable when not registered.
    bool createTable(const QString& table);
    // Creates, in one transaction, those of the tables that do not exist; returns their names.
    QStringList createTables(const QList<TableDef>& defs);
    void dropTable(const QString& table);
    // Adds a column when missing; returns false (and changes nothing) when the column exists.
    bool addColumn(const QString& table, const FieldDef& field);
    QStringList columnNames(const QString& table);
    // The table's definition: the registry's, or the one read back from the database.
    TableDef definition(const QString& table);

    // Runs one statement with named bound parameters (":name"); returns rows affected.
    // As in Query::bind, a parameter of the map that the statement does not have is an
    // error naming it (Error General). Statements are grouped in one transaction by a
    // store::Transaction, never by running "BEGIN" here (an error too).
    qint64 execute(const QString& sql, const QVariantMap& params = {});

    // Inside a transaction: whether the row of `table` with these leading primary-key values
    // is there; when it is, no other workstation can delete it (nor change its key) until
    // the transaction ends, while changes to its other columns go on. A row that refers to
    // it is written in the same transaction, so it never outlives what it refers to.
    bool holdRow(const QString& table, const QVariantList& key);

    // Makes another data directory's tables reachable from this database's statements
    // (copying a client into another company): returns the name to write before their
    // table names, "INSERT INTO " + name + ".clifor (...) SELECT ... FROM clifor ...".
    // The other directory's database is created when missing. SQLite attaches its file;
    // PostgreSQL names its schema. Not inside a transaction.
    QString attach(const QString& directory);
    void detach(const QString& name);

    // Drops what the engine keeps outside the directories themselves (PostgreSQL: the
    // schemas of every data directory at or under `root`). SQLite's files go with their
    // folders, so there it does nothing. For tests and for removing a company.
    static void dropStorage(const QString& root, const EngineConfig& engine = EngineConfig::current());

    // Closes every cursor open on this database (used when an alias is re-pointed).
    void closeAllTables();

    Backend& backend();

    // Used by the store's cursors and grids.
    // Makes sure the key columns and the index of an order exist (older tables, new indexes).
    void ensureOrder(const TableDef& def, const IndexDef* index);
    // Makes sure an existing table has the partial and substring indexes its definition
    // declares (made, and filled, on a database that lacks them); ensureOrder does it too.
    void ensureIndexes(const QString& table);
    void ensureIndexes(const TableDef& def);
    QSet<QString> keyColumns(const QString& table);  // generated key columns of a table, lower case
    // The layout of a definition's fields (kept while the definition stays the same).
    std::shared_ptr<const FieldLayout> fieldLayout(const TableDef& def);
    // Record locks: Error RecordLocked when another cursor (of this or another process) holds it.
    void lockRecord(const QString& table, qint64 rowId, const void* owner);
    void unlockRecord(const QString& table, qint64 rowId, const void* owner);
    // The hooks to run for a post of the table (the registry's, else those given to createTable).
    PostHook beforePostHook(const QString& table) const;
    PostHook afterPostHook(const QString& table) const;
    PostHook editHook(const QString& table) const;  // run when a row goes into edit

    // Diagnostics: every statement the store prepares on this database is passed to `trace`;
    // queryPlan gives the engine's plan for a statement (tests assert that indexes are used).
    void setTrace(std::function<void(const QString&)> trace);
    QStringList queryPlan(const QString& sql);

private:
    friend class Table;
    explicit Database(const QString& directory, std::unique_ptr<Backend> backend);
    void registerCursor(Table* t);
    void unregisterCursor(Table* t);

    struct Private;
    std::unique_ptr<Private> d;
};

// Named database aliases ("ZELVAR"): a name pointing at a directory, re-pointable at run time.
class Aliases {
public:
    static void set(const QString& alias, const QString& directory);  // closes the old directory's tables
    static QString path(const QString& alias);                         // empty when unknown
    static std::shared_ptr<Database> database(const QString& alias);   // Error General when unknown
    static void clear();
};

}  // namespace store
