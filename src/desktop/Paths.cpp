/*
 * Resolves where the installation's folders live and reads and writes its settings in an ini file
 * under the home folder. The home folder comes from setHome, else an environment variable, else a
 * folder under the user's home. Every settings call goes through one cached QSettings that is
 * rebuilt whenever the settings file's path no longer matches, so changing the home folder
 * switches files. Path settings fall back to a default under home when blank, and relative values
 * are resolved against home.
 */
#include "desktop/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <memory>

namespace desktop {

namespace {

// Filled only by setHome; while empty, home() falls back to the environment variable and then the
// default.
QString homeFromCommandLine;

// The settings object of the current home folder; rebuilt when the home
// folder (and with it the file) changes or on reload().
struct SettingsCache {
    std::unique_ptr<QSettings> settings;

    QSettings& get()
    {
        const QString file = Paths::settingsFile();
        // The cached file name is compared on each call, so a home change, e.g. setHome("/tmp/h")
        // making the file "/tmp/h/vocalvenda.ini", builds a fresh QSettings without any reload.
        if (!settings || settings->fileName() != file) {
            settings = std::make_unique<QSettings>(file, QSettings::IniFormat);
        }
        return *settings;
    }
};

SettingsCache& cache()
{
    // Function-local static, built on first use and shared by every Settings call.
    static SettingsCache c;
    return c;
}

QString absoluteClean(const QString& dir)
{
    return QDir::cleanPath(QDir(dir).absolutePath());
}

// A path setting: empty means the default; a relative path is taken under the home folder.
QString pathSetting(const QString& key, const QString& defaultPath)
{
    // Trimmed so a value of only spaces counts as unset and gives the default.
    const QString configured = Settings::value(key).toString().trimmed();
    if (configured.isEmpty())
        return defaultPath;
    // absoluteFilePath keeps an absolute value as it is and puts a relative one under home: with
    // home "/h", "dados2" gives "/h/dados2" and "../x" cleans to "/x".
    return QDir::cleanPath(QDir(Paths::home()).absoluteFilePath(configured));
}

}  // namespace

void Paths::setHome(const QString& dir)
{
    // An empty dir clears the override; the cache is dropped so the next read opens the new home's
    // file.
    homeFromCommandLine = dir.isEmpty() ? QString() : absoluteClean(dir);
    Settings::reload();
}

QString Paths::home()
{
    if (!homeFromCommandLine.isEmpty())
        return homeFromCommandLine;
    const QString fromEnvironment = qEnvironmentVariable("VOCALVENDA_HOME");
    if (!fromEnvironment.isEmpty())
        return absoluteClean(fromEnvironment);
    // Unlike the other two sources, this default is not passed through absoluteClean.
    return QDir::homePath() + QStringLiteral("/.local/share/vocalvenda");
}

QString Paths::settingsFile()
{
    return home() + QStringLiteral("/vocalvenda.ini");
}

QString Paths::suiteDir()
{
    return pathSetting(QStringLiteral("paths/suite"), home() + QStringLiteral("/zelvar"));
}

QString Paths::programDir()
{
    return pathSetting(QStringLiteral("paths/program"), home() + QStringLiteral("/programa"));
}

QString Paths::dataRoot()
{
    return pathSetting(QStringLiteral("paths/dataRoot"), home() + QStringLiteral("/dados"));
}

QString Paths::printDir()
{
    return pathSetting(QStringLiteral("paths/print"), home() + QStringLiteral("/impressao"));
}

QString Paths::iniDir()
{
    return programDir() + QStringLiteral("/ini");
}

QString Paths::relCfgDir()
{
    return programDir() + QStringLiteral("/RelCfg");
}

QString Paths::aliasPath(const QString& alias)
{
    const QString name = alias.trimmed().toUpper();
    if (name.isEmpty())
        return QString();
    // Only ZELVAR has a fallback, e.g. " zelvar " reads "alias/ZELVAR" or else dataRoot(); every
    // other unset alias gives an empty path.
    const QString fallback = name == QLatin1String("ZELVAR") ? dataRoot() : QString();
    return pathSetting(QStringLiteral("alias/") + name, fallback);
}

QString Paths::join(const QString& root, const QString& suiteRelative)
{
    // Example: join("/h/zelvar", "DADOS\\EMP02\\") gives "/h/zelvar/DADOS/EMP02"; with an empty
    // root the cleaned relative path comes back alone.
    QString rel = suiteRelative;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // cleanPath drops doubled and trailing separators.
    return QDir::cleanPath(root.isEmpty() ? rel : root + QLatin1Char('/') + rel);
}

QVariant Settings::value(const QString& key, const QVariant& defaultValue)
{
    return cache().get().value(key, defaultValue);
}

void Settings::setValue(const QString& key, const QVariant& value)
{
    QSettings& s = cache().get();
    // The home folder may not exist yet; creating it first lets sync write the file.
    QDir().mkpath(QFileInfo(s.fileName()).absolutePath());
    s.setValue(key, value);
    // Synced at once so the value is on disk before the call returns.
    s.sync();
}

void Settings::reload()
{
    // Dropping the object makes the next get() build a new QSettings, which reads the file again.
    cache().settings.reset();
}

}  // namespace desktop
