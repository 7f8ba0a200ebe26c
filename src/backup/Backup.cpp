/*
 * Makes and restores whole-installation backups as tar.gz archives. makeBackup checks that every
 * configured folder lies in the home folder and copies the home's files into a temporary staging
 * folder, SQLite databases through store's own copy. When the engine is PostgreSQL it adds one
 * plain pg_dump of the home's server schemas, then writes a JSON manifest of rows per table and
 * packs everything with tar. restoreBackup unpacks into staging, refuses a target that holds
 * anything unless forced, and copies the files. It rewrites the old home path in ini files, loads
 * the dump through psql with schemas renamed after the new folders, and checks every table's rows
 * against the manifest. The command functions read the arguments and turn a Failure into exit
 * status 1.
 */
#include "backup/Backup.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <optional>

#include "common/Parameters.h"
#include "desktop/Clock.h"
#include "desktop/Paths.h"
#include "shell/CompanySelection.h"
#include "store/Database.h"
#include "store/Engine.h"
#include "store/Error.h"
#include "store/Snapshot.h"

namespace backup {

namespace {

// Names of the entries at the top of the archive, and the engine tags stored in the manifest;
// makeBackup writes them and restoreBackup looks for the same ones.
const QString kManifest = QStringLiteral("manifesto.json");
const QString kFiles = QStringLiteral("pasta");
const QString kDump = QStringLiteral("postgresql.sql");
const QString kSqlite = QStringLiteral("sqlite");
const QString kPostgres = QStringLiteral("postgresql");

// Absolute and normalised, so "/a/b/../c" and "/a/c" compare equal in inside and relativeTo;
// symbolic links are not resolved.
QString clean(const QString& path)
{
    return QDir::cleanPath(QDir(path).absolutePath());
}

bool inside(const QString& path, const QString& folder)
{
    const QString p = clean(path);
    // The added slash keeps "/home/x2" from counting as inside "/home/x"; folder must already be
    // cleaned, as every caller passes it.
    return p == folder || p.startsWith(folder + QLatin1Char('/'));
}

QString relativeTo(const QString& folder, const QString& path)
{
    const QString rel = QDir(folder).relativeFilePath(clean(path));
    // The folder itself gives an empty string rather than ".", which under turns back into the
    // folder.
    return rel == QLatin1String(".") ? QString() : rel;
}

QString under(const QString& home, const QString& rel)
{
    // The inverse of relativeTo: an empty relative path stands for home itself, as the manifest
    // records a database kept directly in home.
    return rel.isEmpty() ? home : QDir(home).filePath(rel);
}

void say(const Say& s, const QString& text)
{
    // A null callback makes every progress message silent.
    if (s)
        s(text);
}

// The files a running SQLite database keeps beside its data: never copied as they are.
bool liveDatabaseFile(const QString& name)
{
    // Matched by file name alone, in whatever folder the file lies; the lock file tabelas.lck is
    // left out as well.
    const QString db = store::sqliteDatabaseFileName();
    return name == db || name == db + QLatin1String("-wal") || name == db + QLatin1String("-shm") ||
           name == db + QLatin1String("-journal") || name == QLatin1String("tabelas.lck");
}

// ---- outside programs (arguments as a list, never through a shell) ----

struct Ran {
    // -1 marks a process that did not exit normally, as set below when it crashed or was killed.
    int exitCode = -1;
    QString errors;
};

Ran run(const QString& program, const QStringList& args, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    // Looked up on PATH; a program not found is reported as a Failure before anything is started.
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        throw Failure(QStringLiteral("O programa %1 não foi encontrado (instale-o para fazer e restaurar cópias).").arg(program));
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(path, args);
    // A timeout of -1 waits without limit, here and in waitForFinished, so a hanging tar, pg_dump
    // or psql blocks the caller.
    if (!p.waitForStarted(-1))
        throw Failure(QStringLiteral("Não foi possível executar %1: %2").arg(program, p.errorString()));
    // With standard input closed, a program that would read from it gets end-of-file instead of
    // waiting.
    p.closeWriteChannel();
    p.waitForFinished(-1);
    Ran r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    // Only standard error is kept for the messages; standard output is not returned.
    r.errors = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    return r;
}

// The server's connection as pg_dump and psql take it; the password goes in the
// environment, never on the command line.
QStringList connectionArguments(const store::EngineConfig& e)
{
    QStringList a;
    if (!e.host.isEmpty())
        a << QStringLiteral("--host=") + e.host;
    // The port is always passed, even when no host is given.
    a << QStringLiteral("--port=") + QString::number(e.port);
    if (!e.user.isEmpty())
        a << QStringLiteral("--username=") + e.user;
    if (!e.database.isEmpty())
        a << QStringLiteral("--dbname=") + e.database;
    // Makes pg_dump and psql fail instead of prompting when no password reaches them through the
    // environment.
    a << QStringLiteral("--no-password");
    return a;
}

QProcessEnvironment connectionEnvironment(const store::EngineConfig& e)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Set only when non-empty, so an empty password leaves whatever PGPASSWORD the system
    // environment already holds.
    if (!e.password.isEmpty())
        env.insert(QStringLiteral("PGPASSWORD"), e.password);
    return env;
}

// ---- the dump: its COPY blocks ----

// "COPY schema.table (columns) FROM stdin;": schema and table, unquoted.
const QRegularExpression& copyLine()
{
    // Groups 1 and 3 take an optional quote that the backreferences require again after the name;
    // groups 2 and 4 are schema and table without quotes. "COPY \"emp_1\".clifor (id) FROM stdin;"
    // gives emp_1 and clifor; names holding a dot, space or quote do not match.
    static const QRegularExpression re(QStringLiteral(R"(^COPY ("?)([^". ]+)\1\.("?)([^"( ]+)\3 .*FROM stdin;$)"));
    return re;
}

// Rows per table of each schema in a plain dump (one line per row inside a COPY block).
QMap<QString, QMap<QString, qint64>> dumpRows(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw Failure(QStringLiteral("Não foi possível ler %1").arg(file));
    QMap<QString, QMap<QString, qint64>> out;
    QString schema, table;
    // True between a matching COPY header and its terminating "\." line; every line in between is
    // counted as one row.
    bool data = false;
    while (!f.atEnd()) {
        const QByteArray line = f.readLine();
        if (data) {
            // The terminator may lack its newline when it is the last line of the file.
            if (line == "\\.\n" || line == "\\.") {
                data = false;
                continue;
            }
            ++out[schema][table];
            continue;
        }
        if (!line.startsWith("COPY "))
            continue;
        // A COPY line the pattern does not match leaves data false, so the rows of that block are
        // not counted.
        const auto m = copyLine().match(QString::fromUtf8(line).trimmed());
        if (!m.hasMatch())
            continue;
        schema = m.captured(2);
        table = m.captured(4);
        out[schema][table];  // a table without rows is counted too
        data = true;
    }
    return out;
}

// The dump with its schemas renamed (`renames`: old -> new) outside the rows themselves,
// which are left as they were.
QByteArray renameSchemas(const QString& file, const QMap<QString, QString>& renames)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw Failure(QStringLiteral("Não foi possível ler %1").arg(file));
    QStringList names;
    for (auto it = renames.begin(); it != renames.end(); ++it)
        names << QRegularExpression::escape(it.key());
    // Each old schema name is matched as a whole word, not preceded or followed by a letter, digit
    // or underscore, so renaming emp_1 leaves emp_10 as it is.
    const QRegularExpression word(QStringLiteral("(?<![A-Za-z0-9_])(%1)(?![A-Za-z0-9_])").arg(names.join(QLatin1Char('|'))));
    QByteArray out;
    bool data = false;
    while (!f.atEnd()) {
        const QByteArray line = f.readLine();
        // Lines inside a COPY block are copied unchanged, so row data that happens to contain a
        // schema name keeps it.
        if (data) {
            out += line;
            if (line == "\\.\n" || line == "\\.")
                data = false;
            continue;
        }
        // Lines with no underscore are passed through without running the pattern; with no renames
        // at all, every line is.
        if (names.isEmpty() || !line.contains('_')) {
            out += line;
            continue;
        }
        QString text = QString::fromUtf8(line);
        QString renamed;
        qsizetype last = 0;
        // Rebuilds the line from the text between matches and the new name for each match, with
        // the tail after the last match added below.
        for (auto it = word.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            renamed += QStringView(text).mid(last, m.capturedStart() - last);
            renamed += renames.value(m.captured(1));
            last = m.capturedEnd();
        }
        renamed += QStringView(text).mid(last);
        out += renamed.toUtf8();
        // Whether a data block starts is decided on the line as read, before renaming, with the
        // same pattern dumpRows uses.
        data = line.startsWith("COPY ") && copyLine().match(text.trimmed()).hasMatch();
    }
    return out;
}

QString sqlLiteral(const QString& text)
{
    // Single quotes are doubled inside the literal: a'b becomes 'a''b'.
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// ---- the manifest ----

QJsonObject toJson(const Manifest& m)
{
    QJsonArray dbs;
    for (const DatabaseCopy& d : m.databases) {
        QJsonObject rows;
        for (auto it = d.rows.begin(); it != d.rows.end(); ++it)
            rows.insert(it.key(), double(it.value()));
        QJsonObject o{{"pasta", d.folder}, {"motor", d.engine}, {"tabelas", rows}};
        // The schema key is written only for copies that have one, the PostgreSQL databases.
        if (!d.schema.isEmpty())
            o.insert("esquema", d.schema);
        dbs.append(o);
    }
    // The "programa" value marks the manifest as this program's; fromJson refuses any other.
    return QJsonObject{{"programa", "vocalvenda"},
                       {"pastaOriginal", m.home},
                       {"data", m.taken.toString(Qt::ISODate)},
                       {"bancos", dbs}};
}

Manifest fromJson(const QByteArray& bytes, const QString& archive)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    const QJsonObject o = doc.object();
    // A parse failure gives a null document; valid JSON that is not an object gives an empty
    // object, which fails the "programa" check as well.
    if (doc.isNull() || o.value("programa").toString() != QLatin1String("vocalvenda"))
        throw Failure(QStringLiteral("O arquivo %1 não é uma cópia de segurança do VocalVenda (manifesto ilegível).").arg(archive));
    Manifest m;
    m.home = o.value("pastaOriginal").toString();
    // A missing or malformed date gives an invalid QDateTime without any error.
    m.taken = QDateTime::fromString(o.value("data").toString(), Qt::ISODate);
    for (const QJsonValue& v : o.value("bancos").toArray()) {
        const QJsonObject d = v.toObject();
        DatabaseCopy c;
        // Missing keys read as empty strings and an absent tables object as no rows, so an
        // incomplete entry is accepted as it stands.
        c.folder = d.value("pasta").toString();
        c.engine = d.value("motor").toString();
        c.schema = d.value("esquema").toString();
        const QJsonObject rows = d.value("tabelas").toObject();
        for (auto it = rows.begin(); it != rows.end(); ++it)
            c.rows.insert(it.key(), qint64(it.value().toDouble()));
        m.databases << c;
    }
    return m;
}

// ---- pieces of the backup ----

// Every folder the installation's settings name must lie in the home folder: the
// archive holds the home folder and nothing else.
void checkFoldersInsideHome(const QString& home)
{
    // Each pair is the folder's description for the message and the path checked.
    QList<QPair<QString, QString>> folders = {
        {QStringLiteral("pasta do sistema (paths/suite)"), desktop::Paths::suiteDir()},
        {QStringLiteral("pasta dos dados (paths/dataRoot)"), desktop::Paths::dataRoot()},
    };
    // The ZELVAR alias and the login base are checked only when they are configured.
    const QString alias = desktop::Paths::aliasPath(QStringLiteral("ZELVAR"));
    if (!alias.isEmpty())
        folders.append({QStringLiteral("pasta do ZELVAR (alias/ZELVAR)"), alias});
    const QString ini = QDir(desktop::Paths::suiteDir()).filePath(QStringLiteral("newlogin.ini"));
    if (QFileInfo::exists(ini)) {
        // The login base is the Base key of the BaseLogin section of newlogin.ini in the suite
        // folder; a blank value adds no check.
        const QString login = common::ReadIniText(ini, QStringLiteral("BaseLogin"), QStringLiteral("Base"));
        if (!login.trimmed().isEmpty())
            folders.append({QStringLiteral("banco de login (newlogin.ini)"), shell::baseLoginDir(login.trimmed())});
    }
    // The first folder outside home stops the backup with a Failure, before anything is copied.
    for (const auto& [what, path] : folders) {
        if (!inside(path, home))
            throw Failure(QStringLiteral("A %1 fica em %2, fora da pasta da instalação %3: a cópia de segurança "
                                         "guarda apenas o que está dentro dela.")
                              .arg(what, clean(path), home));
    }
}

void copyFile(const QString& from, const QString& to)
{
    // Parent folders are created first, and any file at the target is removed because QFile::copy
    // does not overwrite.
    QDir().mkpath(QFileInfo(to).absolutePath());
    QFile::remove(to);
    if (!QFile::copy(from, to))
        throw Failure(QStringLiteral("Não foi possível copiar %1 para %2").arg(from, to));
}

// The home folder's files into `target`, each SQLite database through the online backup.
QList<DatabaseCopy> copyHomeFiles(const QString& home, const QString& target, const QString& skip, const Say& s)
{
    QList<DatabaseCopy> dbs;
    // Hidden and system entries are included, and subfolders are walked recursively.
    QDirIterator it(home, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        // skip is the archive's destination folder; when it lies in home, its contents, earlier
        // archives among them, stay out of the copy.
        if (!skip.isEmpty() && inside(path, skip))
            continue;
        const QString rel = relativeTo(home, path);
        const QString to = QDir(target).filePath(rel);
        // Symbolic links are left out, whether they point to files or folders.
        if (info.isSymLink())
            continue;
        if (info.isDir()) {
            QDir().mkpath(to);
            continue;
        }
        if (!info.isFile())
            continue;
        // A file with the database's name goes through store's own copy, and its rows are counted
        // on the copy, so the manifest matches what the archive holds.
        if (info.fileName() == store::sqliteDatabaseFileName()) {
            QDir().mkpath(QFileInfo(to).absolutePath());
            try {
                store::copySqliteDatabase(path, to);
                DatabaseCopy c;
                // The manifest records the database's folder relative to home, empty for home
                // itself.
                c.folder = relativeTo(home, info.absolutePath());
                c.engine = kSqlite;
                c.rows = store::sqliteTableRows(to);
                dbs << c;
            } catch (const store::Error& e) {
                throw Failure(QStringLiteral("Não foi possível copiar o banco de dados %1: %2").arg(path, e.text()));
            }
            // The progress line reports how many tables the copied database holds.
            say(s, QStringLiteral("  %1: %2 tabelas").arg(info.absolutePath()).arg(dbs.last().rows.size()));
            continue;
        }
        if (liveDatabaseFile(info.fileName()))
            continue;
        copyFile(path, to);
    }
    return dbs;
}

// One pg_dump of every schema of the home's folders (one snapshot for all of them).
QList<DatabaseCopy> dumpServerSchemas(const QString& home, const store::EngineConfig& engine, const QString& file,
                                      const Say& s)
{
    QMap<QString, QString> schemas;
    try {
        // The map's keys are folders under home and its values the schema names the server keeps
        // for them.
        schemas = store::serverSchemasUnder(home, engine);
    } catch (const store::Error& e) {
        throw Failure(QStringLiteral("Não foi possível ler o servidor de banco de dados: %1").arg(e.text()));
    }
    if (schemas.isEmpty())
        return {};
    // A plain dump, so dumpRows and renameSchemas can read it line by line; without owners or
    // privileges, so it loads under whatever role psql uses.
    QStringList args = {QStringLiteral("--format=plain"), QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"),
                        QStringLiteral("--encoding=UTF8"), QStringLiteral("--file=") + file};
    // All schemas go to one pg_dump run, so they are taken from one snapshot.
    for (const QString& schema : schemas)
        args << QStringLiteral("--schema=") + schema;
    args << connectionArguments(engine);
    const Ran r = run(QStringLiteral("pg_dump"), args, connectionEnvironment(engine));
    if (r.exitCode != 0)
        throw Failure(QStringLiteral("O pg_dump falhou (código %1): %2").arg(r.exitCode).arg(r.errors));
    const auto rows = dumpRows(file);
    QList<DatabaseCopy> dbs;
    for (auto it = schemas.begin(); it != schemas.end(); ++it) {
        DatabaseCopy c;
        c.folder = relativeTo(home, it.key());
        c.engine = kPostgres;
        c.schema = it.value();
        // A schema whose name the dump does not show gets an empty row map.
        c.rows = rows.value(it.value());
        dbs << c;
        say(s, QStringLiteral("  %1 (esquema %2): %3 tabelas").arg(it.key(), it.value()).arg(c.rows.size()));
    }
    return dbs;
}

QString newArchiveName(const QString& folder, const QDateTime& now)
{
    // Named after the moment to the second; another archive started in the same second gets -2,
    // then -3, and so on.
    const QString stem = QStringLiteral("vocalvenda-copia-") + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = QDir(folder).filePath(stem + QStringLiteral(".tar.gz"));
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = QDir(folder).filePath(QStringLiteral("%1-%2.tar.gz").arg(stem).arg(n));
    return name;
}

// What differs between the old home's ini files and the new: the old home's path.
void moveHomeInIniFiles(const QString& home, const QString& oldHome)
{
    // Nothing to rewrite when the manifest recorded no home or the home is the same folder.
    if (oldHome.isEmpty() || oldHome == home)
        return;
    // Replaced as raw bytes in the file-system encoding, every occurrence, so "/old/home/x"
    // becomes "/new/home/x".
    const QByteArray from = QFile::encodeName(oldHome);
    const QByteArray to = QFile::encodeName(home);
    QDirIterator it(home, {QStringLiteral("*.ini"), QStringLiteral("*.INI")}, QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        // An ini file that cannot be read is skipped silently; one that cannot be written stops
        // the restore.
        if (!f.open(QIODevice::ReadOnly))
            continue;
        QByteArray text = f.readAll();
        f.close();
        if (!text.contains(from))
            continue;
        text.replace(from, to);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text) != text.size())
            throw Failure(QStringLiteral("Não foi possível gravar %1").arg(f.fileName()));
    }
}

QString describeDifference(const QString& where, const QMap<QString, qint64>& expected, const QMap<QString, qint64>& got)
{
    QStringList out;
    // The union of the table names of both sides, the manifest's first.
    QStringList tables = expected.keys();
    for (const QString& t : got.keys())
        if (!tables.contains(t))
            tables << t;
    for (const QString& t : tables) {
        // A table present on one side only shows as "ausente"; counts are compared through their
        // text.
        const QString e = expected.contains(t) ? QString::number(expected.value(t)) : QStringLiteral("ausente");
        const QString g = got.contains(t) ? QString::number(got.value(t)) : QStringLiteral("ausente");
        if (e != g)
            out << QStringLiteral("%1, tabela %2: no manifesto %3, restauradas %4").arg(where, t, e, g);
    }
    return out.join(QLatin1Char('\n'));
}

Manifest extract(const QString& archive, const QString& into)
{
    if (!QFileInfo(archive).isFile())
        throw Failure(QStringLiteral("Arquivo não encontrado: %1").arg(archive));
    // tar unpacks the whole archive into the given folder; a non-zero exit becomes a Failure
    // carrying tar's errors.
    const Ran r = run(QStringLiteral("tar"), {QStringLiteral("-xzf"), QFileInfo(archive).absoluteFilePath(),
                                              QStringLiteral("-C"), into});
    if (r.exitCode != 0)
        throw Failure(QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(archive, r.errors));
    QFile m(QDir(into).filePath(kManifest));
    if (!m.open(QIODevice::ReadOnly))
        throw Failure(QStringLiteral("O arquivo %1 não é uma cópia de segurança do VocalVenda (falta %2).").arg(archive, kManifest));
    return fromJson(m.readAll(), archive);
}

store::EngineConfig engineOfHome()
{
    // The current home's settings, laid over the engine the environment describes.
    return store::EngineConfig::fromSettings([](const QString& k) { return desktop::Settings::value(k); },
                                             store::EngineConfig::fromEnvironment());
}

// The engine a home works with once `files` (an archive's copy of a home folder) are put
// into it: the settings file the archive brings replaces the home's, so its keys decide;
// without one the home's own settings stay. Either over the environment's engine.
store::EngineConfig engineAfterRestore(const QString& home, const QString& files)
{
    // Where the home's settings file lands inside the unpacked files.
    const QString archived = QDir(files).filePath(relativeTo(home, desktop::Paths::settingsFile()));
    if (!QFileInfo(archived).isFile())
        return engineOfHome();
    const QSettings settings(archived, QSettings::IniFormat);
    return store::EngineConfig::fromSettings([&settings](const QString& k) { return settings.value(k); },
                                             store::EngineConfig::fromEnvironment());
}

}  // namespace

QString makeBackup(const QString& destFolder, const QDateTime& now, const Say& s)
{
    // The home is cleaned first, so inside and relativeTo compare against a normalised path.
    const QString home = clean(desktop::Paths::home());
    if (!QFileInfo(home).isDir())
        throw Failure(QStringLiteral("A pasta da instalação %1 não existe.").arg(home));
    checkFoldersInsideHome(home);
    // A settings error stops the backup before any copy is made.
    const store::EngineConfig engine = store::EngineConfig::current();
    if (!engine.configError.isEmpty())
        throw Failure(engine.configError);

    // The staging folder is removed when it goes out of scope, on success or on Failure.
    QTemporaryDir staging(QDir::tempPath() + QStringLiteral("/vocalvenda-copia-XXXXXX"));
    if (!staging.isValid())
        throw Failure(QStringLiteral("Não foi possível criar uma pasta temporária em %1").arg(QDir::tempPath()));
    const QString dest = clean(destFolder);
    // dest is created before the copy, and passed to copyHomeFiles as the folder to skip.
    if (!QDir().mkpath(dest))
        throw Failure(QStringLiteral("Não foi possível criar a pasta %1").arg(dest));

    say(s, QStringLiteral("Copiando %1").arg(home));
    Manifest m;
    m.home = home;
    m.taken = now;
    m.databases = copyHomeFiles(home, staging.filePath(kFiles), dest, s);
    QStringList parts = {kManifest, kFiles};
    // The dump is added only on PostgreSQL, and only when the server keeps schemas for the home.
    if (engine.kind == store::EngineConfig::Kind::PostgreSQL) {
        const QList<DatabaseCopy> server = dumpServerSchemas(home, engine, staging.filePath(kDump), s);
        if (!server.isEmpty()) {
            m.databases << server;
            parts << kDump;
        }
    }
    // The files folder exists even when home was empty, so tar finds every name it is given.
    QDir().mkpath(staging.filePath(kFiles));
    QFile mf(staging.filePath(kManifest));
    if (!mf.open(QIODevice::WriteOnly) || mf.write(QJsonDocument(toJson(m)).toJson()) < 0)
        throw Failure(QStringLiteral("Não foi possível gravar o manifesto em %1").arg(staging.path()));
    mf.close();

    const QString archive = newArchiveName(dest, now);
    // tar writes under a .parcial name that is renamed at the end, so a file with the final name
    // exists only once tar has succeeded.
    const QString partial = archive + QStringLiteral(".parcial");
    QStringList args = {QStringLiteral("-czf"), partial, QStringLiteral("-C"), staging.path()};
    args << parts;
    const Ran r = run(QStringLiteral("tar"), args);
    if (r.exitCode != 0) {
        QFile::remove(partial);
        throw Failure(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(archive, r.errors));
    }
    if (!QFile::rename(partial, archive)) {
        QFile::remove(partial);
        throw Failure(QStringLiteral("Não foi possível gravar o arquivo %1").arg(archive));
    }
    // The total of the manifest's rows, summed over every table of every database, for the closing
    // message.
    qint64 rows = 0;
    for (const DatabaseCopy& d : m.databases)
        for (qint64 n : d.rows)
            rows += n;
    say(s, QStringLiteral("Cópia de segurança gravada em %1 (%2 bancos de dados, %3 linhas).")
               .arg(archive).arg(m.databases.size()).arg(rows));
    return archive;
}

Manifest readManifest(const QString& archive)
{
    QTemporaryDir staging(QDir::tempPath() + QStringLiteral("/vocalvenda-restaura-XXXXXX"));
    // The whole archive is unpacked just to read its manifest; the staging folder is removed on
    // return.
    return extract(archive, staging.path());
}

Manifest restoreBackup(const QString& archive, const QString& homeFolder, bool force, const Say& s)
{
    QTemporaryDir staging(QDir::tempPath() + QStringLiteral("/vocalvenda-restaura-XXXXXX"));
    if (!staging.isValid())
        throw Failure(QStringLiteral("Não foi possível criar uma pasta temporária em %1").arg(QDir::tempPath()));
    const Manifest m = extract(archive, staging.path());
    const QString home = clean(homeFolder);
    // From here on the program's paths point at the target home, for the settings file and the
    // schema names alike.
    desktop::Paths::setHome(home);
    const QString files = staging.filePath(kFiles);

    // The server the restored home will use is the one the archive's settings name (the
    // home's own when the archive brings none): the one whose schemas for the home are
    // replaced below, so the one asked whether it already holds any. An empty folder
    // proves nothing: the server may hold the live data of workstations that use it.
    const store::EngineConfig engine = engineAfterRestore(home, files);
    // An engine with a configuration error counts as no server.
    const bool onServer = engine.kind == store::EngineConfig::Kind::PostgreSQL && engine.configError.isEmpty();
    QMap<QString, QString> renames;
    for (const DatabaseCopy& d : m.databases)
        if (d.engine == kPostgres)
            renames.insert(d.schema, store::schemaForDirectory(under(home, d.folder)));
    if (!renames.isEmpty() && !onServer)
        throw Failure(QStringLiteral("A cópia guarda bancos de um servidor PostgreSQL, mas a instalação em %1 não "
                                     "está configurada para um (store/engine em %2).")
                          .arg(home, desktop::Paths::settingsFile()));

    // A home holds something when it has any entry, or when that server keeps schemas for
    // folders in it.
    const bool hasFiles = !QDir(home).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty();
    QMap<QString, QString> schemasThere;
    if (onServer) {
        try {
            schemasThere = store::serverSchemasUnder(home, engine);
        } catch (const store::Error& e) {
            throw Failure(QStringLiteral("Não foi possível ler o servidor de banco de dados: %1").arg(e.text()));
        }
    }
    // An empty folder whose server already keeps schemas for it is refused too, with the server
    // named in the message.
    if ((hasFiles || !schemasThere.isEmpty()) && !force)
        throw Failure(QStringLiteral("A pasta %1 não está vazia%2: a restauração foi recusada. Use --force para "
                                     "substituir o que houver nela pelo conteúdo da cópia.")
                          .arg(home, hasFiles ? QString() : QStringLiteral(" (o servidor já tem dados para ela)")));
    if (!QDir().mkpath(home))
        throw Failure(QStringLiteral("Não foi possível criar a pasta %1").arg(home));

    say(s, QStringLiteral("Restaurando a cópia de %1 (tirada em %2) em %3")
               .arg(m.home, m.taken.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), home));
    // The files: an SQLite database replaces the one there, whose log goes with it.
    QDirIterator it(files, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString to = QDir(home).filePath(relativeTo(files, path));
        if (it.fileInfo().isDir()) {
            QDir().mkpath(to);
            continue;
        }
        // Before a database file is replaced, the -wal, -shm and -journal files beside the target
        // are removed, so the old log does not go with the restored data.
        if (it.fileName() == store::sqliteDatabaseFileName()) {
            const QString db = store::sqliteDatabaseFileName();
            for (const QString& extra : {db + "-wal", db + "-shm", db + "-journal"})
                QFile::remove(QDir(QFileInfo(to).absolutePath()).filePath(extra));
        }
        copyFile(path, to);
    }
    // The ini files are rewritten after the copy, because they are the ones the archive brought;
    // the settings are then reloaded from them.
    moveHomeInIniFiles(home, m.home);
    desktop::Settings::reload();

    // The server's schemas, renamed after the new folders.
    if (!renames.isEmpty()) {
        // The script drops each target schema, loads the renamed dump and comments each schema
        // with its folder; psql runs it in one transaction that stops at the first error.
        QByteArray script = "SET client_min_messages = warning;\n";
        for (const QString& schema : renames)
            script += "DROP SCHEMA IF EXISTS " + schema.toUtf8() + " CASCADE;\n";
        script += renameSchemas(staging.filePath(kDump), renames);
        for (const DatabaseCopy& d : m.databases)
            if (d.engine == kPostgres)
                script += "COMMENT ON SCHEMA " + renames.value(d.schema).toUtf8() + " IS " +
                          sqlLiteral(clean(under(home, d.folder))).toUtf8() + ";\n";
        const QString load = staging.filePath(QStringLiteral("carga.sql"));
        QFile f(load);
        if (!f.open(QIODevice::WriteOnly) || f.write(script) != script.size())
            throw Failure(QStringLiteral("Não foi possível gravar %1").arg(load));
        f.close();
        QStringList args = {QStringLiteral("--no-psqlrc"), QStringLiteral("--quiet"), QStringLiteral("--set=ON_ERROR_STOP=1"),
                            QStringLiteral("--single-transaction"), QStringLiteral("--file=") + load};
        args << connectionArguments(engine);
        const Ran r = run(QStringLiteral("psql"), args, connectionEnvironment(engine));
        if (r.exitCode != 0)
            throw Failure(QStringLiteral("Não foi possível carregar os bancos no servidor (psql, código %1): %2")
                              .arg(r.exitCode).arg(r.errors));
        say(s, QStringLiteral("  %1 esquemas carregados no servidor").arg(renames.size()));
    }

    // Every table's rows against the manifest.
    QStringList problems;
    // Every database is opened in the new home and counted; an open failure is collected instead
    // of stopping, and all problems are reported together.
    for (const DatabaseCopy& d : m.databases) {
        const QString dir = under(home, d.folder);
        QMap<QString, qint64> got;
        try {
            if (d.engine == kSqlite) {
                got = store::sqliteTableRows(QDir(dir).filePath(store::sqliteDatabaseFileName()));
            } else {
                got = store::tableRows(*store::Database::open(dir, engine));
            }
        } catch (const store::Error& e) {
            problems << QStringLiteral("%1: %2").arg(dir, e.text());
            continue;
        }
        const QString diff = describeDifference(dir, d.rows, got);
        if (!diff.isEmpty())
            problems << diff;
    }
    if (!problems.isEmpty())
        throw Failure(QStringLiteral("A restauração não confere com o manifesto da cópia:\n") + problems.join(QLatin1Char('\n')));
    // The total of the manifest's rows, summed over every table, for the closing message.
    qint64 rows = 0;
    for (const DatabaseCopy& d : m.databases)
        for (qint64 n : d.rows)
            rows += n;
    say(s, QStringLiteral("Restauração concluída: %1 bancos de dados, %2 linhas, conferidos com o manifesto.")
               .arg(m.databases.size()).arg(rows));
    return m;
}

namespace {

void printLine(FILE* to, const QString& text)
{
    std::fprintf(to, "%s\n", text.toLocal8Bit().constData());
    // Flushed at once, so the lines come out in order even when stdout and stderr share a
    // terminal.
    std::fflush(to);
}

// The command's words read; an exit status when the command stops here (help, wrong use).
std::optional<int> refusedOrHelp(const desktop::CommandSyntax& syntax, const desktop::CommandWords& words,
                                 const QString& missing)
{
    if (words.helpAsked()) {
        std::fputs(syntax.help().toLocal8Bit().constData(), stdout);
        return 0;
    }
    // A parsing error wins; otherwise no positional argument gives `missing`; otherwise nothing is
    // wrong and the command goes on.
    const QString why = !words.error().isEmpty() ? words.error() : words.arguments().isEmpty() ? missing : QString();
    if (why.isEmpty())
        return std::nullopt;
    for (const QString& line : syntax.refusal(why))
        printLine(stderr, line);
    // Status 2 for wrong use, as against 0 for help and 1 for a failed run.
    return 2;
}

}  // namespace

desktop::CommandSyntax backupCommandSyntax()
{
    desktop::CommandSyntax s;
    s.name = QStringLiteral("backup");
    s.summary = QStringLiteral(
        "cópia de segurança de toda a instalação (empresas, cadastro de empresas, banco de login), "
        "feita com o programa em uso, num arquivo datado vocalvenda-copia-AAAAMMDD-HHMMSS.tar.gz na "
        "pasta destino, com o manifesto das tabelas e suas linhas.");
    s.arguments = {{QStringLiteral("PASTA_DESTINO"), QStringLiteral("a pasta do arquivo (criada quando falta)")}};
    return s;
}

desktop::CommandSyntax restoreCommandSyntax()
{
    desktop::CommandSyntax s;
    s.name = QStringLiteral("restore");
    s.summary = QStringLiteral(
        "restaura a cópia na pasta da instalação (ou em --into), que precisa estar vazia (--force "
        "substitui o que houver), e confere as linhas de cada tabela com o manifesto da cópia.");
    s.arguments = {{QStringLiteral("ARQUIVO"), QStringLiteral("a cópia (vocalvenda-copia-....tar.gz)")}};
    s.options = {
        {QStringLiteral("into"), QStringLiteral("PASTA"), QStringLiteral("restaura nesta pasta em vez da instalação")},
        {QStringLiteral("force"), {}, QStringLiteral("substitui os arquivos e bancos de mesmo nome")},
    };
    return s;
}

int runBackupCommand(const QStringList& args)
{
    const desktop::CommandSyntax syntax = backupCommandSyntax();
    const desktop::CommandWords words(syntax, args);
    if (const std::optional<int> stop = refusedOrHelp(syntax, words, QStringLiteral("falta a pasta de destino")))
        return *stop;
    // The engine is set from the home's settings before makeBackup reads EngineConfig::current().
    store::EngineConfig::current() = engineOfHome();
    try {
        makeBackup(words.arguments().first(), desktop::clock().now(), [](const QString& t) { printLine(stdout, t); });
    } catch (const Failure& f) {
        printLine(stderr, QStringLiteral("vocalvenda backup: ") + f.message());
        return 1;
    }
    return 0;
}

int runRestoreCommand(const QStringList& args)
{
    const desktop::CommandSyntax syntax = restoreCommandSyntax();
    const desktop::CommandWords words(syntax, args);
    if (const std::optional<int> stop = refusedOrHelp(syntax, words, QStringLiteral("falta o arquivo da cópia")))
        return *stop;
    const QString archive = words.arguments().first();
    const QString into = words.value(QStringLiteral("into"));
    const bool force = words.isSet(QStringLiteral("force"));
    try {
        // Without --into the installation's own home is the target.
        restoreBackup(archive, into.isEmpty() ? desktop::Paths::home() : into, force,
                      [](const QString& t) { printLine(stdout, t); });
    } catch (const Failure& f) {
        printLine(stderr, QStringLiteral("vocalvenda restore: ") + f.message());
        return 1;
    }
    return 0;
}

}  // namespace backup
