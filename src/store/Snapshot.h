#pragma once
#include <QMap>
#include <QString>

#include "store/Engine.h"

// Copies of databases taken while other workstations keep writing, and the row counts
// that prove a copy whole.
namespace store {

class Database;

// The name of a data directory's SQLite database file (beside its lock file).
QString sqliteDatabaseFileName();

// Copies the SQLite database `sourceFile` into `targetFile` (replaced) through SQLite's
// online backup: one read transaction covers the whole copy, so writers of other
// processes go on and the copy holds one committed state, never half of a transaction.
// Throws store::Error.
void copySqliteDatabase(const QString& sourceFile, const QString& targetFile);

// Rows per table (SQL names) of an SQLite database file, read-only. Throws store::Error.
QMap<QString, qint64> sqliteTableRows(const QString& file);

// Rows per table of an open database, either engine.
QMap<QString, qint64> tableRows(Database& db);

// The data directories at or under `root` whose tables a server keeps (PostgreSQL:
// directory -> schema); empty for SQLite.
QMap<QString, QString> serverSchemasUnder(const QString& root, const EngineConfig& engine = EngineConfig::current());

}  // namespace store
