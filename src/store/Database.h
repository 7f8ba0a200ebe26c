#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <memory>

#include "store/Engine.h"
#include "store/Schema.h"

namespace store {

class Backend;
class Query;
class Table;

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
    void dropTable(const QString& table);
    // Adds a column when missing; returns false (and changes nothing) when the column exists.
    bool addColumn(const QString& table, const FieldDef& field);
    QStringList columnNames(const QString& table);
    // The table's definition: the registry's, or the one read back from the database.
    TableDef definition(const QString& table);

    // Runs one statement with named bound parameters (":name"); returns rows affected.
    qint64 execute(const QString& sql, const QVariantMap& params = {});

    // Closes every cursor open on this database (used when an alias is re-pointed).
    void closeAllTables();

    Backend& backend();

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
