// The engine chosen by the settings, and what a wrong choice does.

#include <QVariantMap>

#include "StoreFixture.h"

using namespace store;

namespace {

// Adapts a QVariantMap to the key lookup that EngineConfig::fromSettings takes. A key missing from
// the map comes back as an invalid QVariant, which the tests rely on to mean "not set", so the
// base value is kept.
EngineConfig fromMap(const QVariantMap& settings, const EngineConfig& base = EngineConfig())
{
    return EngineConfig::fromSettings([&](const QString& key) { return settings.value(key); }, base);
}

TEST(EngineSettings, KeysChooseTheEngineAndAbsentKeysKeepTheBase)
{
    EngineConfig base;
    base.host = "/run/postgresql";
    base.port = 5433;
    base.database = "base";

    // With no settings at all the kind is SQLite, even though the base carries a host and port,
    // and those base fields pass through unchanged.
    const EngineConfig none = fromMap({}, base);
    EXPECT_EQ(none.kind, EngineConfig::Kind::SQLite);
    EXPECT_EQ(none.host, "/run/postgresql");
    EXPECT_EQ(none.port, 5433);
    EXPECT_TRUE(none.configError.isEmpty());

    // The engine name has surrounding spaces and mixed case and still selects PostgreSQL. The port
    // arrives as text and must come out as the number 6432.
    const EngineConfig pg = fromMap({{"store/engine", " PostgreSQL "},
                                     {"store/host", "servidor"},
                                     {"store/port", "6432"},
                                     {"store/database", "vocalvenda"},
                                     {"store/user", "loja"},
                                     {"store/password", " com espaço "}},
                                    base);
    EXPECT_EQ(pg.kind, EngineConfig::Kind::PostgreSQL);
    EXPECT_EQ(pg.host, "servidor");
    EXPECT_EQ(pg.port, 6432);
    EXPECT_EQ(pg.database, "vocalvenda");
    EXPECT_EQ(pg.user, "loja");
    EXPECT_EQ(pg.password, QString::fromUtf8(" com espaço "));  // a password is taken as typed
    EXPECT_TRUE(pg.configError.isEmpty());

    EngineConfig pgBase;
    pgBase.kind = EngineConfig::Kind::PostgreSQL;
    // An explicit "sqlite" setting overrides a base whose kind is already PostgreSQL, so the
    // setting wins over the base, not only over a default.
    EXPECT_EQ(fromMap({{"store/engine", "sqlite"}}, pgBase).kind, EngineConfig::Kind::SQLite);
}

TEST(EngineSettings, AWrongSettingStopsEveryOpenWithItsText)
{
    struct Case {
        QVariantMap settings;
        const char* text;
    };
    const Case cases[] = {
        {{{"store/engine", "postgre"}},
         "Unknown table engine 'postgre' in the setting store/engine (use sqlite or postgresql)"},
        {{{"store/engine", "postgresql"}, {"store/port", "cinco"}}, "Invalid port 'cinco' in the setting store/port"},
        {{{"store/port", "70000"}}, "Invalid port '70000' in the setting store/port"},
    };
    // Each bad setting must produce the same text twice: in configError when the settings are
    // read, and in the Error that Database::open throws.
    for (const Case& c : cases) {
        const EngineConfig config = fromMap(c.settings);
        EXPECT_EQ(config.configError, c.text);
        QTemporaryDir dir;
        try {
            // Open is given the faulty config and must throw rather than carry on with some other
            // engine.
            Database::open(dir.path(), config);
            ADD_FAILURE() << "opened with " << c.text;
        } catch (const Error& e) {
            EXPECT_EQ(e.text(), c.text);
        }
        // A fallback to SQLite would leave tabelas.sqlite in the temporary directory, so its
        // absence shows that nothing went to a local file.
        EXPECT_FALSE(QFileInfo::exists(dir.filePath("tabelas.sqlite"))) << "data went to a local file";
    }
}

// Whatever the server or libpq put in an error, the password is not shown.
TEST(EngineSettings, ConnectionErrorsNeverShowThePassword)
{
    // Runs only when the suite is pointed at a PostgreSQL server; otherwise it is skipped.
    if (!storetest::onPostgres())
        GTEST_SKIP() << "needs a PostgreSQL server";
    EngineConfig config = EngineConfig::current();
    // Because the database name equals the password, the server's "no such database" message would
    // carry the secret, and the check below shows it is stripped wherever it appears.
    config.database = "senha-secreta-42";  // echoed back by the server's error
    config.password = "senha-secreta-42";
    QTemporaryDir dir;
    try {
        Database::open(dir.path(), config);
        ADD_FAILURE() << "connected to a database that does not exist";
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().startsWith("Cannot connect to the database server: ")) << e.text().toStdString();
        EXPECT_FALSE(e.text().contains("senha-secreta-42")) << e.text().toStdString();
    }
}

}  // namespace
