// The table store on both engines, each beside its raw client library, on a client
// register of $VV_BENCH_ROWS rows (default 1,000,000).
//
// The register is built once per engine (one transaction) and reused by later runs:
// SQLite in $VV_BENCH_DIR (default /tmp/vv_store_bench), PostgreSQL in the schema of
// $VV_BENCH_DIR/postgresql on the server the environment gives (PGHOST, PGPORT, PGUSER,
// VV_PG_DATABASE; without it only SQLite is measured). Each store operation is measured
// beside the same work done with the sqlite3 C API or with libpq on the same data, so the
// ratio store/raw is read straight from one run. See README.md.

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <cstdio>
#include <memory>
#include <vector>

#include "clifor/Tables.h"
#include "store/Database.h"
#include "store/Fold.h"
#include "store/Query.h"
#include "store/Table.h"
#include "store/Transaction.h"

namespace {

// The size is read once and cached; a value that does not parse, or is zero or negative, falls
// back to 1,000,000, so "abc" or "0" both give 1,000,000.
int rows()
{
    static const int n = [] {
        bool ok = false;
        const int v = qEnvironmentVariableIntValue("VV_BENCH_ROWS", &ok);
        return ok && v > 0 ? v : 1000000;
    }();
    return n;
}
// The branch every lookup and post uses; the build puts every tenth row (i % 10 == 9) in branch 2
// and all others here.
const int kFilial = 1;

QString benchDir()
{
    const QString env = qEnvironmentVariable("VV_BENCH_DIR");
    return env.isEmpty() ? QStringLiteral("/tmp/vv_store_bench") : env;
}

enum class Engine { SQLite, PostgreSQL };

// Server settings come from the environment for both engines; only the kind is forced, so one
// environment serves the SQLite and PostgreSQL runs alike.
store::EngineConfig engineConfig(Engine e)
{
    store::EngineConfig c = store::EngineConfig::fromEnvironment();
    c.kind = e == Engine::PostgreSQL ? store::EngineConfig::Kind::PostgreSQL : store::EngineConfig::Kind::SQLite;
    return c;
}

// PostgreSQL gets a subdirectory, whose path the raw connection turns into its schema name with
// schemaForDirectory, apart from the SQLite file's directory.
QString engineDir(Engine e)
{
    return e == Engine::PostgreSQL ? QDir(benchDir()).filePath("postgresql") : benchDir();
}

const char* const kFirst[] = {"Ana", "Bruno", "Carla", "Daniel", "Édson", "Fábio", "Gisele", "Hélio", "Iara",
                              "João", "Kátia", "Luís", "Márcia", "Nélson", "Otávio", "Paula", "Quésia", "Rúbens",
                              "Sônia", "Tânia", "Úrsula", "Vânia", "Wagner", "Xênia", "Yara", "Zé"};
const char* const kLast[] = {"Silva", "Santos", "Oliveira", "Souza", "Conceição", "Araújo", "Gonçalves",
                             "Magalhães", "Simões", "Brandão", "Assunção", "Peçanha", "Müller", "Lima"};
const char* const kCities[] = {"São Paulo", "Recife", "Maceió", "Goiânia", "Belém", "Florianópolis", "Natal",
                               "Cuiabá", "Vitória", "Macapá"};

// Each part takes different arithmetic of the same word: first name n % 26, surnames (n / 31) % 14
// and (n / 7) % 14, then n % 9973. For n = 100: kFirst[22], kLast[3], kLast[0], 100 gives "Wagner
// Souza Silva 100".
QString name(quint32 n)
{
    return QString::fromUtf8(kFirst[n % std::size(kFirst)]) + ' ' +
           QString::fromUtf8(kLast[(n / 31) % std::size(kLast)]) + ' ' +
           QString::fromUtf8(kLast[(n / 7) % std::size(kLast)]) + ' ' + QString::number(n % 9973);
}

// The register: built once per engine, then reused.
std::shared_ptr<store::Database> registerDatabase(Engine e)
{
    // One handle per engine, indexed by int(e), opened once and handed to every benchmark of that
    // engine.
    static std::shared_ptr<store::Database> dbs[2];
    std::shared_ptr<store::Database>& db = dbs[int(e)];
    if (db)
        return db;
    // Registers the table definitions that createTable("CLIFOR.DB"), columnNames and keyColumns
    // look up by that name.
    clifor::registerTables();
    db = store::Database::open(engineDir(e), engineConfig(e));
    if (db->tableExists("CLIFOR.DB")) {
        // Reused when complete and built from today's definition (its folded name key).
        store::Query count(db, "SELECT count(*) FROM clifor");
        count.exec();
        // A table holding at least rows() rows is kept, so a later smaller VV_BENCH_ROWS reuses a
        // larger register, and rows added by the post benchmarks never force a rebuild; a short
        // table or one without the vv_f_nome key is dropped and built again.
        if (count.value(0).toInt() >= rows() && db->keyColumns("CLIFOR.DB").contains("vv_f_nome"))
            return db;
        db->dropTable("CLIFOR.DB");
    }
    std::fprintf(stderr, "Building %d clients in %s (once)...\n", rows(), qPrintable(engineDir(e)));
    QElapsedTimer timer;
    timer.start();
    db->createTable("CLIFOR.DB");
    // All inserts share one transaction, committed once after the loop, instead of a commit per
    // row.
    store::Transaction tx(db);
    // A fixed seed makes every build, on either engine, produce the same rows.
    QRandomGenerator rng(20240301);
    // Code i + 1 ties branch to code: i = 9 gives code 10 in branch 2, so every code ending in 0
    // is branch 2. One in five rows has no salesman (r % 5 == 0), and cgc is 10,000,000,000 + r.
    for (int i = 0; i < rows(); ++i) {
        const quint32 r = rng.generate();
        db->execute(
            "INSERT INTO clifor (filial, cod_clifor, sistema, nome, fantasia, cidade, estado, cod_pais, cod_vend1, cgc, tipo) "
            "VALUES (:f, :c, '0', :n, :fa, :ci, 'PE', '1058', :v, :cgc, 1)",
            {{"f", i % 10 == 9 ? 2 : kFilial},
             {"c", i + 1},
             {"n", name(r)},
             {"fa", QString::fromUtf8(kLast[r % std::size(kLast)]).left(20)},
             {"ci", QString::fromUtf8(kCities[(r >> 8) % std::size(kCities)])},
             {"v", r % 5 == 0 ? QVariant() : QVariant(int(r % 50) + 1)},
             {"cgc", QString::number(10000000000LL + r)}});
    }
    tx.commit();
    // Gathers planner statistics after the bulk load so the server's plans see the million rows.
    if (e == Engine::PostgreSQL)
        db->execute("ANALYZE clifor");
    std::fprintf(stderr, "Built in %.1f s\n", timer.elapsed() / 1000.0);
    return db;
}

// Random keys shared by the store and raw runs: codes of branch 1 rows, name prefixes.
const std::vector<int>& codes()
{
    // 4096 codes in 1..rows(), from a fixed seed so store and raw runs look up the same sequence.
    // A branch-2 code is moved down one into branch 1: 40 becomes 39 (row i = 38, 38 % 10 = 8).
    static std::vector<int> v = [] {
        std::vector<int> out;
        QRandomGenerator rng(7);
        for (int i = 0; i < 4096; ++i) {
            int c = int(rng.bounded(rows())) + 1;
            if (c % 10 == 0)
                --c;  // rows i % 10 == 9 (code % 10 == 0) are branch 2
            out.push_back(c);
        }
        return out;
    }();
    return v;
}

// Prefixes of 3 to 11 characters (bounded's upper end is exclusive) of names from a separate
// generator, lowercased; they may end mid-word or on a space and need not match a built name,
// since the nearest search takes the first name at or after them.
const std::vector<QString>& namePrefixes()
{
    static std::vector<QString> v = [] {
        std::vector<QString> out;
        QRandomGenerator rng(11);
        for (int i = 0; i < 4096; ++i)
            out.push_back(name(rng.generate()).left(int(rng.bounded(3, 12))).toLower());
        return out;
    }();
    return v;
}

// Every column of CLIFOR, lowercased and double-quoted, so raw SELECTs read as many columns as the
// store's row; calling registerDatabase here also makes sure the register exists.
QString columnList(Engine e)
{
    QStringList cols;
    for (const QString& c : registerDatabase(e)->columnNames("CLIFOR.DB"))
        cols.append('"' + c.toLower() + '"');
    return cols.join(", ");
}

// The raw side of one engine: prepare a statement once, run it with text values, read
// every column of its rows as a caller would.
class Raw {
public:
    // A statement handle from prepare is the index run takes; run binds values in order as text,
    // and columns is filled by each subclass constructor.
    virtual ~Raw() = default;
    virtual int prepare(const QString& sql) = 0;  // "?" placeholders
    virtual void run(int statement, const std::vector<QByteArray>& values) = 0;
    virtual void runOnce(const QString& sql) = 0;  // prepared, run and dropped
    QString columns;
};

// A plain sqlite3 connection to the same file, with the store's pragmas and fold function.
class RawSqlite : public Raw {
public:
    RawSqlite()
    {
        const QByteArray file = QDir(benchDir()).filePath("tabelas.sqlite").toUtf8();
        // Opened without SQLITE_OPEN_CREATE, so tabelas.sqlite must already exist; main builds the
        // register before any benchmark constructs this.
        sqlite3_open_v2(file.constData(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        // Waits up to 15 s on locks held by the store's own connection to the same file instead of
        // failing at once with SQLITE_BUSY.
        sqlite3_busy_timeout(db_, 15000);
        // WAL with synchronous=FULL makes raw commits sync to disk as the store's do, so RawPost
        // and StorePost pay the same cost.
        sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        // Registered with the same name, so any SQL on this connection that calls vv_fold
        // resolves; DETERMINISTIC lets SQLite use it in indexes. A NULL argument gives an empty
        // string, and SQLITE_TRANSIENT copies f before it goes out of scope.
        sqlite3_create_function_v2(
            db_, "vv_fold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
            [](sqlite3_context* ctx, int, sqlite3_value** argv) {
                const char* t = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
                const std::string f = t ? store::foldUtf8(t, size_t(sqlite3_value_bytes(argv[0]))) : std::string();
                sqlite3_result_text(ctx, f.data(), int(f.size()), SQLITE_TRANSIENT);
            },
            nullptr, nullptr, nullptr);
        columns = columnList(Engine::SQLite);
    }
    // Every prepared statement is finalized before the connection is closed.
    ~RawSqlite() override
    {
        for (sqlite3_stmt* st : statements_)
            sqlite3_finalize(st);
        sqlite3_close_v2(db_);
    }

    int prepare(const QString& sql) override
    {
        statements_.push_back(compile(sql));
        return int(statements_.size()) - 1;
    }

    // SQLITE_STATIC is enough because values outlives the steps in readAll; the reset lets the
    // same statement run again with new bindings.
    void run(int statement, const std::vector<QByteArray>& values) override
    {
        sqlite3_stmt* st = statements_[size_t(statement)];
        for (size_t i = 0; i < values.size(); ++i)
            sqlite3_bind_text(st, int(i) + 1, values[i].constData(), int(values[i].size()), SQLITE_STATIC);
        readAll(st);
        sqlite3_reset(st);
    }

    void runOnce(const QString& sql) override
    {
        sqlite3_stmt* st = compile(sql);
        readAll(st);
        sqlite3_finalize(st);
    }

private:
    // On a failed prepare the error is printed and a null statement is returned.
    sqlite3_stmt* compile(const QString& sql)
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "raw prepare failed: %s\n", sqlite3_errmsg(db_));
        return st;
    }

    // Each column of each row is fetched as text, forcing the conversion a caller reading every
    // field would pay; any end other than SQLITE_DONE is reported.
    static void readAll(sqlite3_stmt* st)
    {
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const int n = sqlite3_column_count(st);
            for (int i = 0; i < n; ++i)
                benchmark::DoNotOptimize(sqlite3_column_text(st, i));
        }
        if (rc != SQLITE_DONE)
            std::fprintf(stderr, "raw step failed: %s\n", sqlite3_errmsg(sqlite3_db_handle(st)));
    }

    sqlite3* db_ = nullptr;
    std::vector<sqlite3_stmt*> statements_;
};

// A plain libpq connection to the same server schema, with the store's session settings.
class RawPostgres : public Raw {
public:
    RawPostgres()
    {
        const store::EngineConfig c = engineConfig(Engine::PostgreSQL);
        // The session options set synchronous_commit and DateStyle as the store's sessions do.
        const QByteArray conninfo = QStringLiteral("host='%1' port=%2 dbname='%3' user='%4' "
                                                   "options='-c synchronous_commit=on -c DateStyle=ISO,YMD'")
                                        .arg(c.host)
                                        .arg(c.port)
                                        .arg(c.database, c.user)
                                        .toUtf8();
        conn_ = PQconnectdb(conninfo.constData());
        if (PQstatus(conn_) != CONNECTION_OK)
            std::fprintf(stderr, "raw connect failed: %s\n", PQerrorMessage(conn_));
        // With search_path set, the unqualified name clifor resolves in the store's schema for the
        // PostgreSQL directory.
        const QByteArray path = ("SET search_path TO " + store::schemaForDirectory(engineDir(Engine::PostgreSQL))).toUtf8();
        PQclear(PQexec(conn_, path.constData()));
        columns = columnList(Engine::PostgreSQL);
    }
    ~RawPostgres() override { PQfinish(conn_); }

    // Statements are named raw0, raw1, ... on this connection; the returned count_ is the handle
    // run turns back into the name.
    int prepare(const QString& sql) override
    {
        const QByteArray name = "raw" + QByteArray::number(count_);
        check(PQprepare(conn_, name.constData(), dollars(sql).constData(), 0, nullptr));
        return count_++;
    }

    // Null lengths and formats send every value as text; result format 0 asks for text too.
    void run(int statement, const std::vector<QByteArray>& values) override
    {
        const QByteArray name = "raw" + QByteArray::number(statement);
        std::vector<const char*> v;
        for (const QByteArray& b : values)
            v.push_back(b.constData());
        check(PQexecPrepared(conn_, name.constData(), int(v.size()), v.data(), nullptr, nullptr, 0));
    }

    void runOnce(const QString& sql) override
    {
        // An unnamed statement with no parameters, parsed and planned on each call, as a fresh
        // cursor open would be.
        check(PQexecParams(conn_, dollars(sql).constData(), 0, nullptr, nullptr, nullptr, nullptr, 0));
    }

private:
    // Numbers the question marks in order: "filial = ? AND cod_clifor = ?" becomes "filial = $1
    // AND cod_clifor = $2".
    static QByteArray dollars(const QString& sql)
    {
        QString out;
        int n = 0;
        for (QChar c : sql)
            out += c == '?' ? QStringLiteral("$%1").arg(++n) : QString(c);
        return out.toUtf8();
    }

    // Failures are printed, not thrown, then every value of every row is fetched and the result
    // freed.
    void check(PGresult* r)
    {
        const ExecStatusType s = PQresultStatus(r);
        if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK)
            std::fprintf(stderr, "raw statement failed: %s\n", PQresultErrorMessage(r));
        for (int row = 0; row < PQntuples(r); ++row)
            for (int i = 0; i < PQnfields(r); ++i)
                benchmark::DoNotOptimize(PQgetvalue(r, row, i));
        PQclear(r);
    }

    PGconn* conn_ = nullptr;
    int count_ = 0;
};

std::unique_ptr<Raw> rawFor(Engine e)
{
    if (e == Engine::PostgreSQL)
        return std::make_unique<RawPostgres>();
    return std::make_unique<RawSqlite>();
}

// Decimal text, since both raw sides bind every value as text.
QByteArray number(int n)
{
    return QByteArray::number(n);
}

void StoreFindKey(benchmark::State& state, Engine e)
{
    // The table is opened once outside the loop; each iteration is one key lookup on (branch,
    // code) plus reading NOME, cycling through the 4096 codes.
    store::Table t(registerDatabase(e), "CLIFOR.DB");
    t.open();
    size_t i = 0;
    for (auto _ : state) {
        const bool found = t.findKey({kFilial, codes()[i++ % codes().size()]});
        benchmark::DoNotOptimize(found);
        benchmark::DoNotOptimize(t.value("NOME"));
    }
}

void RawFindKey(benchmark::State& state, Engine e)
{
    auto raw = rawFor(e);
    const int st = raw->prepare("SELECT " + raw->columns + " FROM clifor WHERE filial = ? AND cod_clifor = ?");
    size_t i = 0;
    for (auto _ : state)
        raw->run(st, {number(kFilial), number(codes()[i++ % codes().size()])});
}

void StoreNearestName(benchmark::State& state, Engine e)
{
    store::Table t(registerDatabase(e), "CLIFOR.DB");
    t.setIndexName("Nome do Cliente/Fornecedo");
    t.open();
    size_t i = 0;
    for (auto _ : state) {
        t.findNearest({kFilial, namePrefixes()[i++ % namePrefixes().size()]});
        benchmark::DoNotOptimize(t.value("NOME"));
    }
}

// The same lookup by hand: first row of the branch at or after the folded prefix in vv_f_nome
// order, LIMIT 1.
void RawNearestName(benchmark::State& state, Engine e)
{
    auto raw = rawFor(e);
    const int st = raw->prepare("SELECT " + raw->columns +
                                " FROM clifor WHERE filial = ? AND vv_f_nome >= ? ORDER BY vv_f_nome LIMIT 1");
    size_t i = 0;
    for (auto _ : state) {
        // The raw side folds the typed prefix too, as any accent-blind search must.
        raw->run(st, {number(kFilial), store::foldKey(namePrefixes()[i++ % namePrefixes().size()]).toUtf8()});
    }
}

// Opening a cursor on the name order of the register and walking 100 rows.
void StoreOpenWalk100(benchmark::State& state, Engine e)
{
    auto db = registerDatabase(e);
    // The table is built and opened inside the loop, so opening the cursor is measured with the
    // walk; a register of fewer than 100 rows stops at eof.
    for (auto _ : state) {
        store::Table t(db, "CLIFOR.DB");
        t.setIndexName("Nome do Cliente/Fornecedo");
        t.open();
        for (int i = 0; i < 100 && !t.eof(); ++i) {
            benchmark::DoNotOptimize(t.value("NOME"));
            t.next();
        }
    }
}

void RawOpenWalk100(benchmark::State& state, Engine e)
{
    auto raw = rawFor(e);
    // Prepared each time by runOnce, matching the store's open inside the loop.
    for (auto _ : state)
        raw->runOnce("SELECT " + raw->columns + " FROM clifor ORDER BY filial, vv_f_nome, vv_rowid LIMIT 100");
}

// New codes above everything built, distinct for every post of every run.
int nextCode(Engine e)
{
    // Per engine, the first call reads max(cod_clifor) and later calls count up in the process:
    // with max 1,000,000 the posts get 1,000,001, 1,000,002 and on. Store and raw posts on one
    // engine share the counter, so their keys never collide.
    static int next[2] = {0, 0};
    if (next[int(e)] == 0) {
        store::Query q(registerDatabase(e), "SELECT max(cod_clifor) FROM clifor");
        q.exec();
        next[int(e)] = q.value(0).toInt() + 1;
    }
    return next[int(e)]++;
}

void StorePost(benchmark::State& state, Engine e)
{
    store::Table t(registerDatabase(e), "CLIFOR.DB");
    t.open();
    // Every posted row stays in the register, which grows by the posts of each run.
    for (auto _ : state) {
        t.insert();
        t.setValue("Filial", kFilial);
        t.setValue("Cod_Clifor", nextCode(e));
        t.setValue("NOME", "Cliente Novo da Silva");
        t.setValue("ESTADO", "PE");
        t.setValue("Cod_Pais", "1058");
        t.setValue("CIDADE", "Recife");
        t.setValue("Cod_Vend1", 7);
        t.post();
    }
}

void RawPost(benchmark::State& state, Engine e)
{
    auto raw = rawFor(e);
    const int st = raw->prepare("INSERT INTO clifor (filial, cod_clifor, nome, estado, cod_pais, cidade, cod_vend1) "
                                "VALUES (?, ?, ?, ?, '1058', ?, ?)");
    for (auto _ : state)
        raw->run(st, {number(kFilial), number(nextCode(e)), "Cliente Novo da Silva", "PE", "Recife", number(7)});
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // SQLite is always measured; PostgreSQL only when VV_PG_DATABASE is non-empty.
    std::vector<Engine> engines{Engine::SQLite};
    if (!qEnvironmentVariable("VV_PG_DATABASE").isEmpty())
        engines.push_back(Engine::PostgreSQL);
    else
        std::fprintf(stderr, "No PostgreSQL server given (VV_PG_DATABASE, PGHOST...): measuring SQLite only\n");
    using Run = void (*)(benchmark::State&, Engine);
    // Each store operation sits beside its raw counterpart, registered per engine as names such as
    // "SQLite/StoreFindKey".
    const std::pair<const char*, Run> pairs[] = {
        {"StoreFindKey", StoreFindKey},         {"RawFindKey", RawFindKey},
        {"StoreNearestName", StoreNearestName}, {"RawNearestName", RawNearestName},
        {"StoreOpenWalk100", StoreOpenWalk100}, {"RawOpenWalk100", RawOpenWalk100},
        {"StorePost", StorePost},               {"RawPost", RawPost},
    };
    for (Engine e : engines) {
        registerDatabase(e);  // build outside the measured runs
        const std::string prefix = e == Engine::PostgreSQL ? "PostgreSQL/" : "SQLite/";
        for (const auto& [name, run] : pairs) {
            auto* b = benchmark::RegisterBenchmark((prefix + name).c_str(), run, e);
            // Post benchmarks get at least 2 s and are timed on wall clock.
            if (std::string(name).find("Post") != std::string::npos)
                b->MinTime(2)->UseRealTime();  // a synced commit waits on the disk, not the CPU
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
