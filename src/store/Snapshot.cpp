/*
 * Copies SQLite database files and counts rows per table, the checks used on copies taken while
 * other processes write. SqliteHandle closes its connection when it leaves scope, so a throw after
 * openFile still releases the handle. copySqliteDatabase runs SQLite's online backup in one step
 * with retries on busy; sqliteTableRows lists tables from the schema table and then counts each;
 * tableRows does the same counting through a Database's Backend. serverSchemasUnder hands off to
 * postgresSchemasUnder only for a PostgreSQL configuration.
 */
#include "store/Snapshot.h"

#include <sqlite3.h>

#include <QFile>
#include <memory>

#include "store/Backend.h"
#include "store/Database.h"
#include "store/Error.h"

namespace store {

namespace {

struct SqliteHandle {
    sqlite3* db = nullptr;
    // sqlite3_close_v2 on a null pointer does nothing, so a handle that never opened is harmless
    // to destroy.
    ~SqliteHandle() { sqlite3_close_v2(db); }
};

void openFile(SqliteHandle& h, const QString& file, int flags)
{
    const QByteArray name = QFile::encodeName(file);
    // sqlite3_open_v2 can return a handle carrying the error text; with none the open could not
    // even allocate, hence the fixed message.
    if (sqlite3_open_v2(name.constData(), &h.db, flags, nullptr) != SQLITE_OK) {
        const QString msg = h.db ? QString::fromUtf8(sqlite3_errmsg(h.db)) : QStringLiteral("out of memory");
        throw Error(Error::Kind::General, QStringLiteral("Cannot open the database %1: %2").arg(file, msg));
    }
    // Waits up to 15 seconds on a locked database before a call reports busy.
    sqlite3_busy_timeout(h.db, 15000);
}

QString quoted(const QString& name)
{
    // Wraps in double quotes and doubles inner ones: my"t becomes "my""t".
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

}  // namespace

QString sqliteDatabaseFileName()
{
    return QStringLiteral("tabelas.sqlite");
}

void copySqliteDatabase(const QString& sourceFile, const QString& targetFile)
{
    SqliteHandle source, target;
    openFile(source, sourceFile, SQLITE_OPEN_READONLY);
    // Removed so the backup writes into a new file instead of merging into an old one.
    QFile::remove(targetFile);
    openFile(target, targetFile, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    sqlite3_backup* b = sqlite3_backup_init(target.db, "main", source.db, "main");
    if (!b)
        throw Error(Error::Kind::General, QStringLiteral("Cannot copy %1: %2")
                                              .arg(sourceFile, QString::fromUtf8(sqlite3_errmsg(target.db))));
    // All pages in one step: one read transaction on the source, so a writer's commit
    // lands wholly before or wholly after the copy. Busy (a writer checkpointing) is retried.
    int rc;
    // Up to 600 attempts 50 ms apart, roughly 30 seconds, before the last code is reported.
    int tries = 0;
    do {
        rc = sqlite3_backup_step(b, -1);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            sqlite3_sleep(50);
    } while ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED || rc == SQLITE_OK) && ++tries < 600);
    // Finished whatever happened, so the backup object is released before any throw.
    sqlite3_backup_finish(b);
    // Only SQLITE_DONE means every page was copied; the message comes from the step's code.
    if (rc != SQLITE_DONE)
        throw Error(Error::Kind::General, QStringLiteral("Cannot copy %1: %2")
                                              .arg(sourceFile, QString::fromUtf8(sqlite3_errstr(rc))));
}

QMap<QString, qint64> sqliteTableRows(const QString& file)
{
    SqliteHandle h;
    openFile(h, file, SQLITE_OPEN_READONLY);
    // Built at each failure point so the error carries the connection's message at that moment.
    auto fail = [&] {
        return Error(Error::Kind::General, QStringLiteral("Cannot read %1: %2").arg(file, QString::fromUtf8(sqlite3_errmsg(h.db))));
    };
    QStringList tables;
    sqlite3_stmt* st = nullptr;
    // The ESCAPE makes "_" literal, so only names starting "sqlite_" are skipped; "sqliteX" would
    // still be counted.
    if (sqlite3_prepare_v2(h.db,
                           "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
                           -1, &st, nullptr) != SQLITE_OK)
        throw fail();
    // Names are gathered and the statement finalized before counting, so one statement is open at
    // a time.
    while (sqlite3_step(st) == SQLITE_ROW)
        tables << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    QMap<QString, qint64> out;
    for (const QString& t : tables) {
        const QByteArray sql = (QStringLiteral("SELECT count(*) FROM ") + quoted(t)).toUtf8();
        if (sqlite3_prepare_v2(h.db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
            throw fail();
        // A table whose count yields no row is left out of the result.
        if (sqlite3_step(st) == SQLITE_ROW)
            out.insert(t, sqlite3_column_int64(st, 0));
        sqlite3_finalize(st);
    }
    return out;
}

QMap<QString, qint64> tableRows(Database& db)
{
    QMap<QString, qint64> out;
    Backend& b = db.backend();
    for (const QString& t : b.tableNames()) {
        auto st = b.prepare(QStringLiteral("SELECT count(*) FROM ") + quoted(t));
        if (st->step())
            out.insert(t, st->column(0).toLongLong());
    }
    return out;
}

QMap<QString, QString> serverSchemasUnder(const QString& root, const EngineConfig& engine)
{
    // SQLite directories give an empty map without looking under root.
    if (engine.kind != EngineConfig::Kind::PostgreSQL)
        return {};
    // A configuration error is thrown, not taken as "no schemas".
    if (!engine.configError.isEmpty())
        throw Error(Error::Kind::General, engine.configError);
    return postgresSchemasUnder(root, engine);
}

}  // namespace store
