// The contact log's "Movimento" for one client over a year: the client's invoices of the
// period with the chosen stock histories, their items read into memory, totals in fixed
// point, in date and in product order.
//
// The company lives in $VV_HISTORY_BENCH_DIR (default /tmp/vv_history_bench): a demo
// installation whose first company is topped up to $VV_HISTORY_BENCH_CLIENTS clients
// (default 1,000,000) and to $VV_HISTORY_BENCH_ITEMS invoice items (default 2,000,000)
// spread over them, written once; the client measured gets 1,500 items of its own over
// three years on top. The engine is the store's (VV_STORE_ENGINE and the PostgreSQL
// variables).

#include <benchmark/benchmark.h>

#include "support/LargeRegister.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <cstdio>

#include "common/SuiteTables.h"
#include "contacts/ClientHistory.h"
#include "contacts/ContactTables.h"
#include "demo/Invoices.h"
#include "store/Database.h"
#include "store/Query.h"

namespace {

using benchsupport::scalar;

const QDate kToday(2026, 6, 15);
constexpr int kClientItems = 1500;

std::shared_ptr<store::Database> gDb;
int gClient = 0;

qint64 envOr(const char* name, qint64 fallback)
{
    return qEnvironmentVariableIsSet(name) ? qEnvironmentVariable(name).toLongLong() : fallback;
}

void prepare()
{
    const QString home = benchsupport::benchHome("VV_HISTORY_BENCH_DIR", QStringLiteral("/tmp/vv_history_bench"));
    const qint64 clients = envOr("VV_HISTORY_BENCH_CLIENTS", 1000000);
    const qint64 items = envOr("VV_HISTORY_BENCH_ITEMS", 2000000);
    contacts::registerContactTables();
    common::registerSuiteModuleTables();
    gDb = benchsupport::largeRegister(home, clients);
    for (const store::TableDef& def : common::suiteModuleTables())
        gDb->createTable(def);
    const int first = static_cast<int>(scalar(gDb, "SELECT min(Cod_Clifor) FROM CLIFOR WHERE Filial = 1"));
    const int last = static_cast<int>(scalar(gDb, "SELECT max(Cod_Clifor) FROM CLIFOR WHERE Filial = 1"));
    gClient = first + (last - first) / 2;
    const qint64 have = scalar(gDb, "SELECT count(*) FROM notai");
    if (have < items) {
        std::fprintf(stderr, "Writing %lld invoice items over clients %d..%d (once)...\n", items - have, first, last);
        QElapsedTimer timer;
        timer.start();
        demo::addInvoiceItems(gDb, 1, first, last - first + 1, static_cast<int>(items - have), kToday);
        std::fprintf(stderr, "Written in %.1f s\n", timer.elapsed() / 1000.0);
    }
    store::Query mine(gDb, "SELECT count(*) FROM notai WHERE Filial = 1 AND Cod_Clifor = :c");
    mine.bind(":c", gClient);
    mine.exec();
    if (mine.value(0).toInt() < kClientItems)
        demo::addInvoiceItems(gDb, 1, gClient, 1, kClientItems, kToday);
}

void BM_MovementOfOneClientOverAYear(benchmark::State& state)
{
    const auto order = static_cast<contacts::MovementOrder>(state.range(0));
    // The demo's sales inside and outside the state and its sale returns.
    const contacts::MovementRequest request{kToday.addYears(-1), kToday, {51, 61, 12}, order};
    qsizetype rows = 0;
    for (auto _ : state) {
        const QList<contacts::MovementRow> result = contacts::movement(gDb, 1, gClient, request);
        rows = result.size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_MovementOfOneClientOverAYear)
    ->Arg(static_cast<int>(contacts::MovementOrder::Date))
    ->Arg(static_cast<int>(contacts::MovementOrder::Product))
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    prepare();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
