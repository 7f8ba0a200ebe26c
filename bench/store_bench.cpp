// The table store against raw SQLite on a 1,000,000-row client register.
//
// The register is built once (one transaction) into $VV_BENCH_DIR (default
// /tmp/vv_store_bench) and reused by later runs. Each store operation is measured
// beside the same work done with the sqlite3 C API on the same file with the same
// pragmas, so the ratio store/raw is read straight from one run. See README.md.

#include <benchmark/benchmark.h>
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

namespace {

const int kRows = 1000000;
const int kFilial = 1;

QString benchDir()
{
    const QString env = qEnvironmentVariable("VV_BENCH_DIR");
    return env.isEmpty() ? QStringLiteral("/tmp/vv_store_bench") : env;
}

const char* const kFirst[] = {"Ana", "Bruno", "Carla", "Daniel", "Édson", "Fábio", "Gisele", "Hélio", "Iara",
                              "João", "Kátia", "Luís", "Márcia", "Nélson", "Otávio", "Paula", "Quésia", "Rúbens",
                              "Sônia", "Tânia", "Úrsula", "Vânia", "Wagner", "Xênia", "Yara", "Zé"};
const char* const kLast[] = {"Silva", "Santos", "Oliveira", "Souza", "Conceição", "Araújo", "Gonçalves",
                             "Magalhães", "Simões", "Brandão", "Assunção", "Peçanha", "Müller", "Lima"};
const char* const kCities[] = {"São Paulo", "Recife", "Maceió", "Goiânia", "Belém", "Florianópolis", "Natal",
                               "Cuiabá", "Vitória", "Macapá"};

QString name(quint32 n)
{
    return QString::fromUtf8(kFirst[n % std::size(kFirst)]) + ' ' +
           QString::fromUtf8(kLast[(n / 31) % std::size(kLast)]) + ' ' +
           QString::fromUtf8(kLast[(n / 7) % std::size(kLast)]) + ' ' + QString::number(n % 9973);
}

// The register: built once, then reused.
std::shared_ptr<store::Database> registerDatabase()
{
    static std::shared_ptr<store::Database> db;
    if (db)
        return db;
    clifor::registerTables();
    db = store::Database::open(benchDir());
    if (db->tableExists("CLIFOR.DB")) {
        // Reused when complete and built from today's definition (its folded name key).
        store::Query count(db, "SELECT count(*) FROM clifor");
        count.exec();
        if (count.value(0).toInt() >= kRows && db->keyColumns("CLIFOR.DB").contains("vv_f_nome"))
            return db;
        db->dropTable("CLIFOR.DB");
    }
    std::fprintf(stderr, "Building %d clients in %s (once)...\n", kRows, qPrintable(benchDir()));
    QElapsedTimer timer;
    timer.start();
    db->createTable("CLIFOR.DB");
    db->execute("BEGIN");
    QRandomGenerator rng(20240301);
    for (int i = 0; i < kRows; ++i) {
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
    db->execute("COMMIT");
    std::fprintf(stderr, "Built in %.1f s\n", timer.elapsed() / 1000.0);
    return db;
}

// Random keys shared by the store and raw runs: codes of branch 1 rows, name prefixes.
const std::vector<int>& codes()
{
    static std::vector<int> v = [] {
        std::vector<int> out;
        QRandomGenerator rng(7);
        for (int i = 0; i < 4096; ++i) {
            int c = int(rng.bounded(kRows)) + 1;
            if (c % 10 == 0)
                --c;  // rows i % 10 == 9 (code % 10 == 0) are branch 2
            out.push_back(c);
        }
        return out;
    }();
    return v;
}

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

// A plain sqlite3 connection to the same file, with the store's pragmas and fold function.
struct Raw {
    sqlite3* db = nullptr;
    QString columns;  // the real columns, as the store reads them

    Raw()
    {
        const QByteArray file = QDir(benchDir()).filePath("tabelas.sqlite").toUtf8();
        sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(db, 15000);
        sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        sqlite3_create_function_v2(
            db, "vv_fold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
            [](sqlite3_context* ctx, int, sqlite3_value** argv) {
                const char* t = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
                const std::string f = t ? store::foldUtf8(t, size_t(sqlite3_value_bytes(argv[0]))) : std::string();
                sqlite3_result_text(ctx, f.data(), int(f.size()), SQLITE_TRANSIENT);
            },
            nullptr, nullptr, nullptr);
        QStringList cols;
        for (const QString& c : registerDatabase()->columnNames("CLIFOR.DB"))
            cols.append('"' + c.toLower() + '"');
        columns = cols.join(", ");
    }
    ~Raw() { sqlite3_close_v2(db); }

    sqlite3_stmt* prepare(const QString& sql)
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "raw prepare failed: %s\n", sqlite3_errmsg(db));
        return st;
    }

    // Reads every column of the current row, as a caller would.
    static void readRow(sqlite3_stmt* st)
    {
        const int n = sqlite3_column_count(st);
        for (int i = 0; i < n; ++i) {
            const unsigned char* t = sqlite3_column_text(st, i);
            benchmark::DoNotOptimize(t);
        }
    }
};

void StoreFindKey(benchmark::State& state)
{
    store::Table t(registerDatabase(), "CLIFOR.DB");
    t.open();
    size_t i = 0;
    for (auto _ : state) {
        const bool found = t.findKey({kFilial, codes()[i++ % codes().size()]});
        benchmark::DoNotOptimize(found);
        benchmark::DoNotOptimize(t.value("NOME"));
    }
}

void RawFindKey(benchmark::State& state)
{
    Raw raw;
    sqlite3_stmt* st = raw.prepare("SELECT " + raw.columns + " FROM clifor WHERE filial = ? AND cod_clifor = ?");
    size_t i = 0;
    for (auto _ : state) {
        sqlite3_bind_int(st, 1, kFilial);
        sqlite3_bind_int(st, 2, codes()[i++ % codes().size()]);
        if (sqlite3_step(st) == SQLITE_ROW)
            Raw::readRow(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
}

void StoreNearestName(benchmark::State& state)
{
    store::Table t(registerDatabase(), "CLIFOR.DB");
    t.setIndexName("Nome do Cliente/Fornecedo");
    t.open();
    size_t i = 0;
    for (auto _ : state) {
        t.findNearest({kFilial, namePrefixes()[i++ % namePrefixes().size()]});
        benchmark::DoNotOptimize(t.value("NOME"));
    }
}

void RawNearestName(benchmark::State& state)
{
    Raw raw;
    sqlite3_stmt* st = raw.prepare("SELECT " + raw.columns +
                                   " FROM clifor WHERE filial = ? AND vv_f_nome >= ? ORDER BY vv_f_nome LIMIT 1");
    size_t i = 0;
    for (auto _ : state) {
        // The raw side folds the typed prefix too, as any accent-blind search must.
        const QByteArray key = store::foldKey(namePrefixes()[i++ % namePrefixes().size()]).toUtf8();
        sqlite3_bind_int(st, 1, kFilial);
        sqlite3_bind_text(st, 2, key.constData(), int(key.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW)
            Raw::readRow(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
}

// Opening a cursor on the name order of the million rows and walking 100 rows.
void StoreOpenWalk100(benchmark::State& state)
{
    auto db = registerDatabase();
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

void RawOpenWalk100(benchmark::State& state)
{
    Raw raw;
    for (auto _ : state) {
        sqlite3_stmt* st = raw.prepare("SELECT " + raw.columns +
                                       " FROM clifor ORDER BY filial, vv_f_nome, vv_rowid LIMIT 100");
        while (sqlite3_step(st) == SQLITE_ROW)
            Raw::readRow(st);
        sqlite3_finalize(st);
    }
}

// New codes above everything built, distinct for every post of every run.
int nextCode()
{
    static int next = [] {
        store::Query q(registerDatabase(), "SELECT max(cod_clifor) FROM clifor");
        q.exec();
        return q.value(0).toInt() + 1;
    }();
    return next++;
}

void StorePost(benchmark::State& state)
{
    store::Table t(registerDatabase(), "CLIFOR.DB");
    t.open();
    for (auto _ : state) {
        t.insert();
        t.setValue("Filial", kFilial);
        t.setValue("Cod_Clifor", nextCode());
        t.setValue("NOME", "Cliente Novo da Silva");
        t.setValue("ESTADO", "PE");
        t.setValue("Cod_Pais", "1058");
        t.setValue("CIDADE", "Recife");
        t.setValue("Cod_Vend1", 7);
        t.post();
    }
}

void RawPost(benchmark::State& state)
{
    Raw raw;
    sqlite3_stmt* st = raw.prepare(
        "INSERT INTO clifor (filial, cod_clifor, nome, estado, cod_pais, cidade, cod_vend1) "
        "VALUES (?, ?, ?, ?, '1058', ?, ?)");
    for (auto _ : state) {
        sqlite3_bind_int(st, 1, kFilial);
        sqlite3_bind_int(st, 2, nextCode());
        sqlite3_bind_text(st, 3, "Cliente Novo da Silva", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 4, "PE", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 5, "Recife", -1, SQLITE_STATIC);
        sqlite3_bind_int(st, 6, 7);
        if (sqlite3_step(st) != SQLITE_DONE)
            state.SkipWithError(sqlite3_errmsg(raw.db));
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
}

}  // namespace

BENCHMARK(StoreFindKey);
BENCHMARK(RawFindKey);
BENCHMARK(StoreNearestName);
BENCHMARK(RawNearestName);
BENCHMARK(StoreOpenWalk100);
BENCHMARK(RawOpenWalk100);
BENCHMARK(StorePost)->MinTime(2);
BENCHMARK(RawPost)->MinTime(2);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    registerDatabase();  // build outside the measured runs
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
