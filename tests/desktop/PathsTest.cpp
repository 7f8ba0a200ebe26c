/*
 * Checks how Paths finds the installation's home folder and the locations under it. The home comes
 * from the --home choice (setHome), then from VOCALVENDA_HOME, then from a default under HOME.
 * Each location can be overridden from the home's vocalvenda.ini. Settings writes reach that file,
 * and the file is read again after reload. Paths::join turns backslashes into separators. The
 * fixture saves and restores the environment and clears setHome so that one test's home does not
 * leak into the next.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "desktop/Paths.h"

using namespace desktop;

namespace {

// Keeps VOCALVENDA_HOME, HOME and the --home choice of the process as they were.
class PathsTest : public testing::Test {
protected:
    // Each test starts with no environment home and no --home choice, so the default under HOME is
    // in effect until a test sets one.
    void SetUp() override
    {
        savedEnv_ = qgetenv("VOCALVENDA_HOME");
        // qgetenv gives an empty array both for an unset variable and for one set to empty, so
        // whether the variable was set is kept separately to restore exactly that.
        hadEnv_ = qEnvironmentVariableIsSet("VOCALVENDA_HOME");
        savedHome_ = qgetenv("HOME");
        qunsetenv("VOCALVENDA_HOME");
        Paths::setHome(QString());
    }
    void TearDown() override
    {
        if (hadEnv_)
            qputenv("VOCALVENDA_HOME", savedEnv_);
        else
            qunsetenv("VOCALVENDA_HOME");
        qputenv("HOME", savedHome_);
        // Clearing the --home choice after the environment is restored leaves later tests
        // resolving the home as the process started.
        Paths::setHome(QString());
    }

    // Writes the installation's settings file as an installer would.
    static void writeSettings(const QString& home, const QList<QPair<QString, QString>>& values)
    {
        QDir().mkpath(home);
        QSettings s(home + "/vocalvenda.ini", QSettings::IniFormat);
        for (const auto& [key, value] : values)
            s.setValue(key, value);
        // sync makes sure the values are on disk before Paths reads the file.
        s.sync();
    }

    // Two separate temporary folders act as two distinct homes.
    QTemporaryDir a_, b_;

private:
    QByteArray savedEnv_, savedHome_;
    bool hadEnv_ = false;
};

}  // namespace

// The order is --home, then the environment, then HOME; the trailing slash of "/env/" is dropped;
// clearing --home falls back to the environment, not to HOME.
TEST_F(PathsTest, HomeFromCommandLineThenEnvironmentThenDefault)
{
    qputenv("HOME", a_.path().toUtf8());
    EXPECT_EQ(Paths::home(), a_.path() + "/.local/share/vocalvenda");

    qputenv("VOCALVENDA_HOME", (b_.path() + "/env/").toUtf8());
    EXPECT_EQ(Paths::home(), b_.path() + "/env");

    Paths::setHome(b_.path() + "/cmd");
    EXPECT_EQ(Paths::home(), b_.path() + "/cmd");
    EXPECT_EQ(Paths::settingsFile(), b_.path() + "/cmd/vocalvenda.ini");

    Paths::setHome(QString());
    EXPECT_EQ(Paths::home(), b_.path() + "/env");
}

// Alias names match without regard to case, an unknown alias gives an empty string, and asking for
// locations creates no folder.
TEST_F(PathsTest, DefaultsLieUnderHomeAndNothingIsCreated)
{
    const QString home = a_.path() + "/casa";
    Paths::setHome(home);
    EXPECT_EQ(Paths::suiteDir(), home + "/zelvar");
    EXPECT_EQ(Paths::programDir(), home + "/programa");
    EXPECT_EQ(Paths::dataRoot(), home + "/dados");
    EXPECT_EQ(Paths::printDir(), home + "/impressao");
    EXPECT_EQ(Paths::iniDir(), home + "/programa/ini");
    EXPECT_EQ(Paths::relCfgDir(), home + "/programa/RelCfg");
    EXPECT_EQ(Paths::aliasPath("ZELVAR"), home + "/dados");
    EXPECT_EQ(Paths::aliasPath("Zelvar"), home + "/dados");
    EXPECT_EQ(Paths::aliasPath("OUTRO"), QString());
    EXPECT_FALSE(QDir(home).exists());
}

// Absolute settings are used as they are, a relative one lies under the home, and a trailing slash
// is trimmed; iniDir follows the overridden programDir.
TEST_F(PathsTest, SettingsOverrideEachLocation)
{
    const QString home = a_.path();
    writeSettings(home, {{"paths/suite", "/opt/zelvar"},
                         {"paths/program", "prog"},
                         {"paths/dataRoot", "/srv/dados/"},
                         {"paths/print", "/tmp/imp"},
                         {"alias/ZELVAR", "/srv/dados/EMP01"}});
    Paths::setHome(home);
    EXPECT_EQ(Paths::suiteDir(), "/opt/zelvar");
    EXPECT_EQ(Paths::programDir(), home + "/prog");  // relative: under the home folder
    EXPECT_EQ(Paths::iniDir(), home + "/prog/ini");
    EXPECT_EQ(Paths::dataRoot(), "/srv/dados");
    EXPECT_EQ(Paths::printDir(), "/tmp/imp");
    EXPECT_EQ(Paths::aliasPath("zelvar"), "/srv/dados/EMP01");
}

// With no alias of its own, ZELVAR follows the overridden dataRoot.
TEST_F(PathsTest, AliasFollowsDataRootUnlessSetItself)
{
    writeSettings(a_.path(), {{"paths/dataRoot", "/mnt/f"}});
    Paths::setHome(a_.path());
    EXPECT_EQ(Paths::aliasPath("ZELVAR"), "/mnt/f");
}

// Setting another home, or switching the environment variable, makes Paths read that home's
// settings file.
TEST_F(PathsTest, ChangingHomeReadsThatHomesSettings)
{
    writeSettings(a_.path(), {{"paths/suite", "/a/zelvar"}});
    writeSettings(b_.path(), {{"paths/suite", "/b/zelvar"}});
    Paths::setHome(a_.path());
    EXPECT_EQ(Paths::suiteDir(), "/a/zelvar");
    Paths::setHome(b_.path());
    EXPECT_EQ(Paths::suiteDir(), "/b/zelvar");

    // The environment variable switches homes as well.
    Paths::setHome(QString());
    qputenv("VOCALVENDA_HOME", a_.path().toUtf8());
    EXPECT_EQ(Paths::suiteDir(), "/a/zelvar");
}

// A value written by another writer is not seen until reload; here the file is rewritten behind
// Settings and reload picks up "sqlite".
TEST_F(PathsTest, SettingsWrittenReachTheFileAndReloadRereadsIt)
{
    const QString home = a_.path() + "/nova";
    Paths::setHome(home);
    EXPECT_EQ(Settings::value("engine/kind", "sqlite").toString(), "sqlite");
    Settings::setValue("engine/kind", "postgres");
    EXPECT_EQ(Settings::value("engine/kind").toString(), "postgres");
    EXPECT_EQ(QSettings(home + "/vocalvenda.ini", QSettings::IniFormat).value("engine/kind").toString(),
              "postgres");

    writeSettings(home, {{"engine/kind", "sqlite"}});
    Settings::reload();
    EXPECT_EQ(Settings::value("engine/kind").toString(), "sqlite");
}

// Doubled, leading and trailing backslashes collapse into single separators; an empty relative
// part gives the root, and an empty root gives the relative part alone.
TEST(PathsJoin, BackslashesAreSeparators)
{
    struct Case {
        QString root, rel, joined;
    };
    const QList<Case> cases = {
        {"/srv/dados", "DADOS\\EMP02", "/srv/dados/DADOS/EMP02"},
        {"/srv/dados/", "\\DADOS\\EMP02\\", "/srv/dados/DADOS/EMP02"},
        {"/srv/dados", "DADOS\\\\EMP02", "/srv/dados/DADOS/EMP02"},
        {"/srv/dados", "DADOS/EMP02", "/srv/dados/DADOS/EMP02"},
        {"/srv/dados", "", "/srv/dados"},
        {"/", "Empresa.db", "/Empresa.db"},
        {"", "DADOS\\EMP02", "DADOS/EMP02"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Paths::join(c.root, c.rel), c.joined) << c.root.toStdString() << " + " << c.rel.toStdString();
}
