/*
 * Tests backup::makeBackup and backup::restoreBackup against one demo installation that is built
 * once for the whole suite. The tests cover the archive's name and manifest, a backup taken while
 * a helper process posts batches, the cases a restore refuses, and a restore on a server whose
 * schemas outlived the folder. They also cover a data root outside the home and the command line's
 * exit codes. rowsOf, tablesOf and cellOf read databases directly through the backend, so a
 * restored copy can be compared row by row with its source. A successful restore leaves the home
 * pointed at the restored folder, so the tests and each case point it back at the shared home.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <memory>

#include "backup/Backup.h"
#include "demo/Demo.h"
#include "desktop/Paths.h"
#include "program/Program.h"
#include "shell/CompanySelection.h"
#include "store/Backend.h"
#include "store/Database.h"
#include "store/Engine.h"
#include "store/Query.h"
#include "store/Schema.h"
#include "store/Snapshot.h"
#include "store/Sql.h"
#include "store/Table.h"
#include "support/TestSupport.h"

namespace {

// Every row of a table as text, sorted: two tables hold the same rows when these are equal.
QStringList rowsOf(const QString& dir, const QString& table)
{
    // Opens the database at dir on each call, so the same helper reads either a live source or a
    // restored copy.
    auto db = store::Database::open(dir);
    auto st = db->backend().prepare("SELECT * FROM " + store::sql::quote(table));
    QStringList rows;
    while (st->step()) {
        QStringList cells;
        for (int i = 0; i < st->columnCount(); ++i) {
            const QVariant v = st->column(i);
            // Column names are lowered and each cell is written as name=value, with <null> for
            // null, so the row text does not depend on how the engine cases column names.
            cells << st->columnName(i).toLower() + '=' + (v.isNull() ? QStringLiteral("<null>") : v.toString());
        }
        // Cells are joined with the character 0x1f, which cellOf splits on.
        rows << cells.join(QChar(0x1f));
    }
    // Sorting makes the list independent of the order in which the engine returns rows.
    rows.sort();
    return rows;
}

// The value of a column in a row of rowsOf.
QString cellOf(const QString& row, const QString& column)
{
    for (const QString& cell : row.split(QChar(0x1f)))
        if (cell.startsWith(column + '='))
            return cell.mid(column.size() + 1);
    // A missing column gives a marker text instead of an empty one, so a comparison on it fails
    // visibly.
    return "<no column " + column + ">";
}

QStringList tablesOf(const QString& dir)
{
    return store::Database::open(dir)->backend().tableNames();
}

QString run(const QString& program, const QStringList& args, int* exitCode = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    // Waits up to 300000 ms, five minutes, for the child; stdout and stderr are merged and read
    // after it ends.
    p.waitForFinished(300000);
    if (exitCode)
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromLocal8Bit(p.readAll());
}

// A folder for a restored home whose server storage (PostgreSQL schemas) goes with it.
struct RestoreHome {
    QTemporaryDir dir;
    // The restore target is a subfolder that does not exist yet, so restoreBackup finds either no
    // folder or one the test made.
    QString path() const { return dir.filePath("casa"); }
    ~RestoreHome()
    {
        try {
            // Drops any server storage made under the restored path. A failure here is swallowed,
            // because an exception leaving a destructor would end the program.
            store::Database::dropStorage(path());
        } catch (const std::exception&) {
        }
    }
};

// One demo installation for the whole suite (making it is the slow part); each test
// leaves it as it found it, the home folder pointed at it again.
class BackupTest : public ::testing::Test {
protected:
    // Runs once before the first test: it makes a temporary home, registers every program table,
    // then creates the demo installation in it.
    static void SetUpTestSuite()
    {
        shared = std::make_unique<testsupport::TempHome>();
        program::registerAllTables();
        demo::createInstallation();
    }
    static void TearDownTestSuite() { shared.reset(); }

    BackupTest() : home(*shared)
    {
        // Each test starts with the home on the shared installation and collects each company's
        // data folder from the catalogue. companyDirs.first() is the company that the batch and
        // clifor checks use.
        desktop::Paths::setHome(home.path());
        const QList<shell::CompanyRow> companies = shell::readCatalogue(*shell::catalogueDatabase());
        for (const shell::CompanyRow& c : companies)
            companyDirs << shell::companyDataDir(c.diretorio);
    }
    // A restore points the home at the restored folder, so the destructor points it back at the
    // shared installation.
    ~BackupTest() override { desktop::Paths::setHome(home.path()); }

    // The tables the second workstation posts into, in the first company.
    void createBatchTables()
    {
        // Two tables in the first company: batches keyed by Lote, and their items keyed by Lote
        // and Item; the peer process posts into both.
        auto db = store::Database::open(companyDirs.first());
        store::TableDef lotes;
        lotes.fileName = "LOTES.DB";
        lotes.fields = {{"Lote", store::FieldType::Int32, 0, true}, {"Nome", store::FieldType::Text, 40}};
        lotes.primaryKey = {"Lote"};
        db->createTable(lotes);
        store::TableDef itens;
        itens.fileName = "LOTEITENS.DB";
        itens.fields = {{"Lote", store::FieldType::Int32, 0, true},
                        {"Item", store::FieldType::Int32, 0, true},
                        {"Nome", store::FieldType::Text, 40}};
        itens.primaryKey = {"Lote", "Item"};
        db->createTable(itens);
    }

    // Paths relative to the home, which is the form the manifest's folders are compared in.
    QString relative(const QString& dir) const { return QDir(home.path()).relativeFilePath(dir); }

    static inline std::unique_ptr<testsupport::TempHome> shared;
    testsupport::TempHome& home;
    QStringList companyDirs;
};

TEST_F(BackupTest, TakenWhileAnotherWorkstationPostsRestoresEveryTableWhole)
{
    createBatchTables();
    // A separate process posts into the batch tables; 'run' starts it, and the RUNNING reply means
    // it has started before the backup is taken.
    testsupport::PeerProcess peer("store_poster", {companyDirs.first()});
    ASSERT_EQ(peer.ask("run"), "RUNNING");

    QTemporaryDir copies;
    const QString archive = backup::makeBackup(copies.path(), QDateTime(QDate(2026, 3, 9), QTime(14, 5, 7)));
    const QString stopped = peer.ask("stop");
    ASSERT_TRUE(stopped.startsWith("STOPPED ")) << stopped.toStdString();
    // The reply is 'STOPPED ' followed by the number of batches posted; mid(8) skips those eight
    // characters.
    const int posted = stopped.mid(8).toInt();

    // The archive name carries the time given to makeBackup, in the form yyyyMMdd-HHmmss.
    EXPECT_EQ(QFileInfo(archive).fileName(), "vocalvenda-copia-20260309-140507.tar.gz");
    // Every database of the installation is in it: the catalogue's, the login's, each company's.
    const backup::Manifest manifest = backup::readManifest(archive);
    QSet<QString> folders;
    for (const backup::DatabaseCopy& d : manifest.databases)
        folders << d.folder;
    // The folders expected in the manifest: the suite's, login, and each company's, all relative
    // to the home.
    QStringList expected = {relative(desktop::Paths::suiteDir()), "login"};
    for (const QString& dir : companyDirs)
        expected << relative(dir);
    for (const QString& f : expected)
        EXPECT_TRUE(folders.contains(f)) << "missing from the backup: " << f.toStdString();

    const QString original = home.path();
    RestoreHome target;
    backup::restoreBackup(archive, target.path(), false);

    for (const backup::DatabaseCopy& d : manifest.databases) {
        const QString from = QDir(original).filePath(d.folder);
        const QString to = QDir(target.path()).filePath(d.folder);
        const QStringList tables = tablesOf(from);
        EXPECT_EQ(tablesOf(to), tables) << d.folder.toStdString();
        for (const QString& t : tables) {
            // The batch tables kept changing after the copy was taken, so they cannot match the
            // live ones and are checked separately below.
            if (t == "lotes" || t == "loteitens")
                continue;
            EXPECT_EQ(rowsOf(to, t), rowsOf(from, t)) << d.folder.toStdString() << " " << t.toStdString();
        }
    }
    // The batches: each one wholly in the copy or wholly out of it, and the copy taken
    // while they were being posted (some came after it).
    const QString batchesFrom = companyDirs.first();
    const QString batchesTo = QDir(target.path()).filePath(relative(batchesFrom));
    const QStringList lotes = rowsOf(batchesTo, "lotes");
    const QStringList itens = rowsOf(batchesTo, "loteitens");
    ASSERT_GE(lotes.size(), 1);
    // Fewer batches than were posted shows that the copy was taken mid-run, not after the poster
    // stopped.
    EXPECT_LT(lotes.size(), posted);
    // The check expects three item rows for each batch row in the copy, so a batch cut partway
    // fails it.
    EXPECT_EQ(itens.size(), 3 * lotes.size());
    const QStringList allLotesList = rowsOf(batchesFrom, "lotes");
    const QSet<QString> allLotes(allLotesList.begin(), allLotesList.end());
    const QStringList allItensList = rowsOf(batchesFrom, "loteitens");
    const QSet<QString> allItens(allItensList.begin(), allItensList.end());
    QSet<QString> lotesInItems;
    for (const QString& row : itens) {
        // Every copied row must also be in the live tables, unchanged.
        EXPECT_TRUE(allItens.contains(row)) << row.toStdString();
        lotesInItems << cellOf(row, "lote");
    }
    QSet<QString> lotesKept;
    for (const QString& row : lotes) {
        EXPECT_TRUE(allLotes.contains(row)) << row.toStdString();
        lotesKept << cellOf(row, "lote");
    }
    // The batch numbers in the two tables must match as sets, so no batch was copied without its
    // items, and no item without its batch.
    EXPECT_EQ(lotesInItems, lotesKept);

    // The restored home's settings and files point at itself, not at the old home.
    const QString newlogin = QDir(desktop::Paths::suiteDir()).filePath("newlogin.ini");
    QFile ini(newlogin);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly)) << newlogin.toStdString();
    const QByteArray text = ini.readAll();
    EXPECT_FALSE(text.contains(original.toUtf8())) << text.toStdString();
    EXPECT_TRUE(text.contains(target.path().toUtf8())) << text.toStdString();
}

// An archive's manifest changed by `edit`, packed again as a new archive.
QString withManifest(const QString& archive, const QString& folder, const std::function<void(QJsonObject&)>& edit)
{
    // Unpacks the archive with the system tar into 'desfeito', rewrites manifesto.json through
    // edit, then packs every unpacked entry into 'alterado.tar.gz' in the same folder.
    const QString unpacked = QDir(folder).filePath("desfeito");
    QDir().mkpath(unpacked);
    run("tar", {"-xzf", archive, "-C", unpacked});
    QFile f(QDir(unpacked).filePath("manifesto.json"));
    f.open(QIODevice::ReadOnly);
    QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
    f.close();
    edit(o);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(QJsonDocument(o).toJson());
    f.close();
    const QString out = QDir(folder).filePath("alterado.tar.gz");
    // The entries are listed by name, so the new archive holds them at its top level with no
    // leading folder.
    const QStringList parts = QDir(unpacked).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    run("tar", QStringList{"-czf", out, "-C", unpacked} + parts);
    return out;
}

TEST_F(BackupTest, RestoreRefusesWhatItCannotPutBackWhole)
{
    QTemporaryDir copies;
    const QString archive = backup::makeBackup(copies.path(), QDateTime(QDate(2026, 3, 9), QTime(14, 5, 7)));
    const QString clientsDir = relative(companyDirs.first());

    struct Case {
        const char* name;
        bool homeHasAFile;
        bool force;
        std::function<QString()> archive;
        const char* failure;  // empty: restored
    };
    // Each case restores into a fresh RestoreHome. failure is a text the Failure message must
    // contain, or empty when the restore must succeed.
    const QList<Case> cases = {
        {"into an empty home", false, false, [&] { return archive; }, ""},
        {"into a home that holds a file", true, false, [&] { return archive; }, "não está vazia"},
        {"forced into a home that holds a file", true, true, [&] { return archive; }, ""},
        {"a manifest with a row the copy lacks", false, false,
         [&] {
             return withManifest(archive, copies.path(), [&](QJsonObject& o) {
                 QJsonArray dbs = o["bancos"].toArray();
                 for (int i = 0; i < dbs.size(); ++i) {
                     QJsonObject d = dbs[i].toObject();
                     if (d["pasta"].toString() != clientsDir)
                         continue;
                     QJsonObject t = d["tabelas"].toObject();
                     // Raises the number recorded for clifor in the first company's entry by one,
                     // so the manifest no longer agrees with the copied table.
                     t["clifor"] = t["clifor"].toDouble() + 1;
                     d["tabelas"] = t;
                     dbs[i] = d;
                 }
                 o["bancos"] = dbs;
             });
         },
         "clifor: no manifesto"},
        {"a file that is no backup", false, false,
         [&] {
             const QString dir = QDir(copies.path()).filePath("outro");
             QDir().mkpath(dir);
             // An archive that holds one empty text file and no manifest.
             QFile(QDir(dir).filePath("leia.txt")).open(QIODevice::WriteOnly);
             const QString out = QDir(copies.path()).filePath("outro.tar.gz");
             run("tar", {"-czf", out, "-C", dir, "leia.txt"});
             return out;
         },
         "não é uma cópia de segurança"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestoreHome target;
        // The target folder is made beforehand in every case, so only the extra file decides
        // whether the home counts as not empty.
        QDir().mkpath(target.path());
        if (c.homeHasAFile) {
            QFile f(QDir(target.path()).filePath("anotacoes.txt"));
            f.open(QIODevice::WriteOnly);
            f.write("fica");
        }
        const QString from = c.archive();
        QString failure;
        try {
            backup::restoreBackup(from, target.path(), c.force);
        } catch (const backup::Failure& f) {
            failure = f.message();
        }
        // A non-empty failure text means the case must fail with that message.
        if (*c.failure) {
            EXPECT_TRUE(failure.contains(QString::fromUtf8(c.failure))) << failure.toStdString();
        } else {
            EXPECT_EQ(failure, QString());
            // A successful restore must bring the clifor rows back exactly.
            EXPECT_EQ(rowsOf(QDir(target.path()).filePath(clientsDir), "clifor"), rowsOf(companyDirs.first(), "clifor"));
        }
        if (c.homeHasAFile && !c.force) {
            // A restore refused for a non-empty home must not have written the company's data
            // folder.
            EXPECT_FALSE(QFileInfo::exists(QDir(target.path()).filePath(clientsDir)));
        }
        // A successful case leaves the home on the restored folder, so it is pointed back before
        // the next case.
        desktop::Paths::setHome(home.path());
    }
}

// A workstation whose engine is in its settings only (the environment names none) backs up
// its home; then the folder is emptied and the copy restored at the same path. On a server
// the home's schemas are still there, the live data other workstations keep using: without
// --force the restore is refused and the server left as it was; with it, the copy replaces
// them. On SQLite the databases went with the folder, so the restore goes ahead.
TEST_F(BackupTest, RestoreIntoTheEmptiedFolderAtItsOwnPath)
{
    // Uses the same engine as this run, but names it only in the settings of a fresh home.
    const store::EngineConfig engine = store::EngineConfig::current();
    const bool onServer = engine.kind == store::EngineConfig::Kind::PostgreSQL;
    testsupport::TempHome own;
    desktop::Settings::setValue("store/engine", onServer ? "postgresql" : "sqlite");
    if (onServer) {
        desktop::Settings::setValue("store/host", engine.host);
        desktop::Settings::setValue("store/port", engine.port);
        desktop::Settings::setValue("store/database", engine.database);
        desktop::Settings::setValue("store/user", engine.user);
    }
    // A single company folder under the fresh home, with a table made here instead of in the demo
    // installation.
    const QString dir = own.file("dados/EMP01");
    auto addNote = [&](int numero, const QString& nome) {
        store::Table t(store::Database::open(dir), "ANOTADAS.DB");
        t.open();
        t.insert();
        t.setValue("Numero", numero);
        t.setValue("Nome", nome);
        t.post();
    };
    auto notes = [&] {
        store::Query q(store::Database::open(dir), "SELECT Nome FROM anotadas ORDER BY Numero");
        QStringList out;
        for (q.exec(); !q.eof(); q.next())
            out << q.value("Nome").toString();
        return out;
    };
    store::TableDef def;
    def.fileName = "ANOTADAS.DB";
    def.fields = {{"Numero", store::FieldType::Int32, 0, true}, {"Nome", store::FieldType::Text, 20}};
    def.primaryKey = {"Numero"};
    store::Database::open(dir)->createTable(def);
    addNote(1, "ANTES DA COPIA");
    QTemporaryDir copies;
    const QString archive = backup::makeBackup(copies.path(), QDateTime(QDate(2026, 3, 9), QTime(14, 5, 7)));
    // A note added after the copy shows whether the restore replaced the live data.
    addNote(2, "DEPOIS DA COPIA");
    const QMap<QString, QString> schemas = store::serverSchemasUnder(own.path(), engine);
    // Schemas under the home exist only on PostgreSQL; on SQLite the data lives in the folder, so
    // the map is empty.
    EXPECT_EQ(schemas.isEmpty(), !onServer);

    // The home folder is emptied and made again, so only server storage, if any, still holds the
    // data.
    ASSERT_TRUE(QDir(own.path()).removeRecursively());
    ASSERT_TRUE(QDir().mkpath(own.path()));
    const QByteArray environmentEngine = qgetenv("VV_STORE_ENGINE");
    // The environment's engine is cleared so the restore has to take the engine from the restored
    // settings; PutBack sets it again when the test ends, whether it passes or fails.
    qunsetenv("VV_STORE_ENGINE");
    struct PutBack {
        QByteArray value;
        ~PutBack() { qputenv("VV_STORE_ENGINE", value); }
    } putBack{environmentEngine};

    QString failure;
    try {
        backup::restoreBackup(archive, own.path(), false);
    } catch (const backup::Failure& f) {
        failure = f.message();
    }
    // On SQLite nothing remains outside the folder, so the restore succeeds and only the note from
    // before the copy comes back.
    if (!onServer) {
        EXPECT_EQ(failure, QString());
        EXPECT_EQ(notes(), QStringList({"ANTES DA COPIA"}));
        return;
    }
    EXPECT_TRUE(failure.contains("o servidor já tem dados para ela")) << failure.toStdString();
    EXPECT_TRUE(failure.contains("--force")) << failure.toStdString();
    // A refused restore leaves the folder empty, the schemas as they were, and both notes still
    // readable.
    EXPECT_TRUE(QDir(own.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_EQ(store::serverSchemasUnder(own.path(), engine), schemas);
    EXPECT_EQ(notes(), QStringList({"ANTES DA COPIA", "DEPOIS DA COPIA"}));

    failure.clear();
    try {
        // With force, the copy replaces the live schemas and the note posted after it is gone.
        backup::restoreBackup(archive, own.path(), true);
    } catch (const backup::Failure& f) {
        failure = f.message();
    }
    EXPECT_EQ(failure, QString());
    EXPECT_EQ(notes(), QStringList({"ANTES DA COPIA"}));
}

TEST_F(BackupTest, RefusedWhenTheSettingsKeepDataOutsideTheHome)
{
    QTemporaryDir elsewhere;
    // A data root outside the home must make the backup refuse, since the backup would leave that
    // data out; Restore clears the setting when the test ends.
    desktop::Settings::setValue("paths/dataRoot", elsewhere.path());
    struct Restore {
        ~Restore() { desktop::Settings::setValue("paths/dataRoot", QVariant()); }
    } restore;
    QTemporaryDir copies;
    try {
        backup::makeBackup(copies.path(), QDateTime(QDate(2026, 3, 9), QTime(14, 5, 7)));
        ADD_FAILURE() << "the backup left out the data root";
    } catch (const backup::Failure& f) {
        EXPECT_TRUE(f.message().contains(elsewhere.path())) << f.message().toStdString();
    }
    // A refused backup leaves no archive file behind.
    EXPECT_TRUE(QDir(copies.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(BackupTest, CommandLineExitStatusesAndMessages)
{
    // Runs the application as a child process. In the cases below, exit 0 means success, 2 a usage
    // error and 1 a failed command.
    const QString program = testsupport::helperPath("../app/vocalvenda");
    QTemporaryDir copies;
    RestoreHome target;
    struct Case {
        const char* name;
        QStringList args;
        int exitCode;
        const char* output;
    };
    const QList<Case> cases = {
        {"help lists both commands", {"--help"}, 0, "restore ARQUIVO [--into PASTA] [--force]"},
        {"backup", {"--home", home.path(), "backup", copies.path()}, 0, "Cópia de segurança gravada em"},
        {"backup without a destination", {"--home", home.path(), "backup"}, 2, "Uso: vocalvenda"},
        {"restore without an archive", {"restore", "--force"}, 2, "Uso: vocalvenda"},
        {"restore of a missing archive", {"restore", copies.filePath("nada.tar.gz"), "--into", target.path()}, 1,
         "Arquivo não encontrado"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int code = -1;
        const QString out = run(program, c.args, &code);
        EXPECT_EQ(code, c.exitCode) << out.toStdString();
        EXPECT_TRUE(out.contains(QString::fromUtf8(c.output))) << out.toStdString();
    }
    // The backup case must have written exactly one archive, and the restores below use it.
    const QStringList archives = QDir(copies.path()).entryList({"vocalvenda-copia-*.tar.gz"});
    ASSERT_EQ(archives.size(), 1);
    const QString archive = copies.filePath(archives.first());
    int code = -1;
    QString out = run(program, {"restore", archive, "--into", target.path()}, &code);
    EXPECT_EQ(code, 0) << out.toStdString();
    EXPECT_TRUE(out.contains("conferidos com o manifesto")) << out.toStdString();
    // A second restore into the target, which the first one filled, is refused with exit 1.
    out = run(program, {"restore", archive, "--into", target.path()}, &code);
    EXPECT_EQ(code, 1) << out.toStdString();
    EXPECT_TRUE(out.contains("não está vazia")) << out.toStdString();
}

}  // namespace
