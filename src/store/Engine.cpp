/*
 * Builds the store's engine configuration in two layers. fromEnvironment reads the process
 * environment, and current() caches that result in a function-local static. fromSettings copies a
 * base (by default current()) and overwrites only the keys the settings supply. Engine names go
 * through applyEngineName, which records an unknown name in configError instead of throwing.
 * schemaForDirectory turns a directory path into a schema name made of its sanitized last
 * component and a hash of the full path.
 */
#include "store/Engine.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

namespace store {

namespace {

QString environment(const char* name)
{
    // Trimmed so a value with stray spaces or a newline still parses; an unset variable gives
    // empty text, which callers treat as absent.
    return qEnvironmentVariable(name).trimmed();
}

bool namesPostgres(const QString& engine)
{
    const QString e = engine.trimmed().toLower();
    // Compared after trimming and lower-casing, so " PG " or "Postgres" also select PostgreSQL.
    return e == QLatin1String("postgresql") || e == QLatin1String("postgres") || e == QLatin1String("pg");
}

// Applies an engine name; an unknown name is kept as a configuration error.
void applyEngineName(EngineConfig& c, const QString& name, const char* where)
{
    // A blank name leaves c untouched, so an unset variable or absent setting keeps the base
    // engine and any earlier configError.
    if (name.trimmed().isEmpty())
        return;
    if (namesPostgres(name)) {
        c.kind = EngineConfig::Kind::PostgreSQL;
    } else if (name.trimmed().compare(QLatin1String("sqlite"), Qt::CaseInsensitive) == 0) {
        c.kind = EngineConfig::Kind::SQLite;
    } else {
        // kind keeps its previous value; only the error text is set, and a later valid name does
        // not clear it.
        c.configError = QStringLiteral("Unknown table engine '%1' in %2 (use sqlite or postgresql)")
                            .arg(name.trimmed(), QString::fromLatin1(where));
    }
}

}  // namespace

EngineConfig& EngineConfig::current()
{
    // Initialised once, on the first call; returned by reference so the program start can
    // overwrite it with the result of fromSettings.
    static EngineConfig config = fromEnvironment();
    return config;
}

EngineConfig EngineConfig::fromEnvironment()
{
    EngineConfig c;
    applyEngineName(c, environment("VV_STORE_ENGINE"), "VV_STORE_ENGINE");
    c.host = environment("PGHOST");
    c.user = environment("PGUSER");
    c.database = environment("VV_PG_DATABASE");
    bool ok = false;
    // toInt fails on empty or non-numeric text, so an unset or malformed PGPORT keeps 5432; zero
    // and negatives are ignored without recording an error.
    const int port = environment("PGPORT").toInt(&ok);
    if (ok && port > 0)
        c.port = port;
    return c;
}

EngineConfig EngineConfig::fromSettings(const std::function<QVariant(const QString& key)>& setting,
                                        const EngineConfig& base)
{
    EngineConfig c = base;
    // An invalid QVariant (absent key) leaves `into` as it was; a present but empty value
    // overwrites it with empty text.
    auto text = [&](const char* key, QString& into) {
        const QVariant v = setting(QString::fromLatin1(key));
        if (v.isValid())
            into = v.toString().trimmed();
    };
    QString engine;
    text("store/engine", engine);
    applyEngineName(c, engine, "the setting store/engine");
    text("store/host", c.host);
    text("store/database", c.database);
    text("store/user", c.user);
    const QVariant password = setting(QStringLiteral("store/password"));
    if (password.isValid())
        c.password = password.toString();  // spaces may belong to a password
    const QVariant port = setting(QStringLiteral("store/port"));
    // A blank port counts as absent. "5433" sets 5433; "70000" or "abc" sets configError and keeps
    // base's port.
    if (port.isValid() && !port.toString().trimmed().isEmpty()) {
        bool ok = false;
        const int p = port.toString().trimmed().toInt(&ok);
        if (ok && p > 0 && p < 65536)
            c.port = p;
        else
            c.configError = QStringLiteral("Invalid port '%1' in the setting store/port").arg(port.toString());
    }
    return c;
}

QString schemaForDirectory(const QString& directory)
{
    // Relative paths are resolved against the current directory and cleaned, so different
    // spellings of one directory give the same hash.
    const QString full = QDir::cleanPath(QDir(directory).absolutePath());
    QString base;
    for (QChar c : QFileInfo(full).fileName().toLower()) {
        const char16_t u = c.unicode();
        // Only ASCII letters and digits survive; each other character, accented letters included,
        // becomes one underscore: "Emp 01" gives "emp_01".
        const bool plain = (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9');
        base += plain ? c : QLatin1Char('_');
    }
    base = base.left(40);
    // A root path such as "/" has an empty fileName, so a fixed base is used instead.
    if (base.isEmpty())
        base = QStringLiteral("raiz");
    if (base.startsWith(QLatin1String("pg_")))
        base.prepend(QStringLiteral("d_"));  // the server keeps pg_ names for itself
    // The first eight hex digits of the SHA-1 of the cleaned path's UTF-8 bytes; the result is at
    // most 40 + 2 + 1 + 8 characters.
    const QByteArray h = QCryptographicHash::hash(full.toUtf8(), QCryptographicHash::Sha1).toHex();
    return base + QLatin1Char('_') + QString::fromLatin1(h.left(8));
}

}  // namespace store
