#pragma once
#include <QString>
#include <QVariant>
#include <functional>

namespace store {

// Which database engine holds a data directory's tables.
//
// SQLite (the default) keeps each data directory's tables in <dir>/tabelas.sqlite.
// PostgreSQL keeps them on one server database shared by every workstation; each data
// directory maps to a schema of that database (see schemaForDirectory), so companies
// stay apart.
struct EngineConfig {
    enum class Kind { SQLite, PostgreSQL };
    Kind kind = Kind::SQLite;
    // PostgreSQL only. Empty values are left to libpq's defaults (PGHOST, PGPORT,
    // PGUSER, PGDATABASE and the password file ~/.pgpass or PGPASSFILE).
    QString host;      // host name, or a socket directory (starts with "/")
    int port = 5432;
    QString database;
    QString user;
    QString password;  // empty: the standard password file is used; never logged or shown
    // Set when the settings name no engine we know: every open then fails with this text
    // rather than quietly keeping the data somewhere else.
    QString configError;

    // The process-wide engine. Starts from the environment (VV_STORE_ENGINE=sqlite|postgresql,
    // VV_PG_DATABASE, and libpq's PGHOST, PGPORT, PGUSER), then the program start applies
    // the settings with fromSettings.
    static EngineConfig& current();
    static EngineConfig fromEnvironment();

    // The engine the settings choose (keys store/engine, store/host, store/port,
    // store/database, store/user, store/password); keys that are absent keep `base`'s values.
    // `setting` returns a key's value, invalid when the key is absent.
    static EngineConfig fromSettings(const std::function<QVariant(const QString& key)>& setting,
                                     const EngineConfig& base = current());
};

// The PostgreSQL schema that holds a data directory's tables: the directory's last name in
// lower case with every character other than a-z and 0-9 turned into "_" (at most 40
// characters), then "_" and eight hex digits of a hash of the full, cleaned path, so two
// directories with the same last name stay apart ("/dados/EMP01" -> "emp01_1c9e0b2a").
QString schemaForDirectory(const QString& directory);

}  // namespace store
