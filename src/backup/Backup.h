#pragma once
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

#include "desktop/CommandLine.h"

// Backup and restore of a whole installation (the home folder: settings, the suite
// folder with the company catalogue, every company's data directory, the login
// database), taken while other workstations keep working.
//
// The archive (a .tar.gz named with the date and time) holds:
//   manifesto.json   what was copied: the home folder it came from, and per database its
//                    folder (relative to the home), its engine and the rows of each table
//   pasta/...        the home folder's files; each SQLite database is a copy made through
//                    SQLite's online backup, never the live file with its write-ahead log
//   postgresql.sql   on PostgreSQL, one pg_dump of every schema of the home's folders,
//                    all taken in one snapshot
//
// Restoring puts the files into a home folder (empty unless forced), loads the dump into
// the schemas of the new folders, moves paths of the old home written in the .ini files
// to the new one, and checks every table's rows against the manifest.
namespace backup {

// A failure, in words for the operator.
class Failure : public std::runtime_error {
public:
    explicit Failure(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

struct DatabaseCopy {
    QString folder;  // relative to the home folder ("" for the home itself)
    QString engine;  // "sqlite" or "postgresql"
    QString schema;  // PostgreSQL: the schema it had
    QMap<QString, qint64> rows;  // table (SQL name) -> rows
};

struct Manifest {
    QString home;     // the home folder the copy was taken from
    QDateTime taken;
    QList<DatabaseCopy> databases;
};

// Progress lines for the operator (the command line prints them).
using Say = std::function<void(const QString&)>;

// Copies the current installation (desktop::Paths::home(), the engine of
// store::EngineConfig::current()) into a new archive in `destFolder` (created when
// missing); returns the archive's path. Throws Failure.
QString makeBackup(const QString& destFolder, const QDateTime& now, const Say& say = {});

// Restores `archive` into `home`. Refuses a home that holds anything (files, or schemas on
// the server) unless `force`; with `force` the archive's files and databases replace those
// of the same names. The server is the one the restored home will use: the archive's
// settings name it (the home's own settings when the archive has none), never only the
// emptied folder's. Afterwards desktop::Paths points at `home`. Throws Failure.
Manifest restoreBackup(const QString& archive, const QString& home, bool force, const Say& say = {});

// The manifest of an archive, without restoring it. Throws Failure.
Manifest readManifest(const QString& archive);

// The command line's words after "backup" / "restore"; returns the exit status
// (0 done, 1 failed, 2 wrong use) and prints in Portuguese.
int runBackupCommand(const QStringList& args);
int runRestoreCommand(const QStringList& args);
// The commands' words and help.
desktop::CommandSyntax backupCommandSyntax();
desktop::CommandSyntax restoreCommandSyntax();

}  // namespace backup
