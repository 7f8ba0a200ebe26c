#pragma once
#include <QString>

namespace store {

// Which database engine holds a data directory's tables.
struct EngineConfig {
    enum class Kind { SQLite, PostgreSQL };
    Kind kind = Kind::SQLite;
    // PostgreSQL only: the data directory maps to a schema of this database.
    QString host;      // host name, or a socket directory (starts with "/")
    int port = 5432;
    QString database;
    QString user;
    QString password;  // empty: the standard password file is used; never logged or shown

    // The process-wide engine, read from the settings at start (see desktop::Settings).
    static EngineConfig& current();
};

}  // namespace store
