// The bills consult's "OK" for one client with 10,000 bills and 30,000 settlements: the
// recompute pass (every bill locked, worked out and written back when it changed) and the
// listing of the open bills by due date; once with every bill to be rewritten, once with
// nothing changed since the last pass; and the opening of the window on a large register.
//
// The company lives in $VV_BILLS_BENCH_DIR (default /tmp/vv_bills_bench): a demo
// installation whose first company is topped up to $VV_BILLS_BENCH_CLIENTS clients
// (default 1,000,000), with the bills written once for one client. The engine is the
// store's (VV_STORE_ENGINE and the PostgreSQL variables). Runs on the offscreen platform.

#include <benchmark/benchmark.h>

#include "support/LargeRegister.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <cstdio>

#include "common/SuiteTables.h"
#include "consult/Bills.h"
#include "consult/ui/ConsDupliCliFor.h"
#include "demo/Receivables.h"
#include "desktop/ScriptedDialogs.h"
#include "shell/BranchTables.h"
#include "store/Database.h"
#include "store/Query.h"

namespace {

using benchsupport::scalar;

constexpr int kBills = 10000;
constexpr int kSettlementsPerBill = 3;
const QDate kToday(2026, 6, 15);

std::shared_ptr<store::Database> gDb;
int gClient = 0;

consult::BillsPlace place()
{
    consult::BillsPlace p;
    p.company = gDb;
    p.clients = gDb;
    p.filial = 1;
    return p;
}

void prepare()
{
    const QString home = benchsupport::benchHome("VV_BILLS_BENCH_DIR", QStringLiteral("/tmp/vv_bills_bench"));
    const qint64 clients = qEnvironmentVariableIsSet("VV_BILLS_BENCH_CLIENTS")
                               ? qEnvironmentVariableIntValue("VV_BILLS_BENCH_CLIENTS")
                               : 1000000;
    gDb = benchsupport::largeRegister(home, clients);
    gClient = static_cast<int>(scalar(gDb, "SELECT min(Cod_Clifor) FROM CLIFOR WHERE Filial = 1 AND Sistema = '0'"));
    store::Query have(gDb, "SELECT count(*) FROM Duplicat WHERE Filial = 1 AND SISTEMA = '0' AND Cod_Clifor = :c");
    have.bind(":c", gClient);
    have.exec();
    if (have.value(0).toInt() < kBills) {
        std::fprintf(stderr, "Writing %d bills and %d settlements for client %d (once)...\n", kBills,
                     kBills * kSettlementsPerBill, gClient);
        demo::addClientBills(gDb, 1, gClient, kBills, kSettlementsPerBill, kToday);
    }
}

// Every bill needs writing: the stored balances are spoilt before each pass.
void BM_OkEveryBillRewritten(benchmark::State& state)
{
    desktop::ScriptedDialogs dialogs;
    const consult::BillsPlace p = place();
    const consult::InterestTerms terms = consult::interestTerms(gDb, 1);
    for (auto _ : state) {
        state.PauseTiming();
        gDb->execute("UPDATE Duplicat SET Saldo = -1 WHERE Filial = 1 AND SISTEMA = '0' AND Cod_Clifor = :c",
                     {{"c", gClient}});
        state.ResumeTiming();
        const consult::BillTotals t = consult::recomputeBills(p, gClient, kToday);
        const auto rows = consult::listBills(p, gClient, consult::BillKind::Aberto, consult::BillOrder::Vencimento,
                                             {}, terms);
        benchmark::DoNotOptimize(t.saldo);
        benchmark::DoNotOptimize(rows.size());
    }
}

// Nothing changed since the last pass: every bill is still locked and worked out.
void BM_OkNothingChanged(benchmark::State& state)
{
    desktop::ScriptedDialogs dialogs;
    const consult::BillsPlace p = place();
    const consult::InterestTerms terms = consult::interestTerms(gDb, 1);
    consult::recomputeBills(p, gClient, kToday);
    for (auto _ : state) {
        const consult::BillTotals t = consult::recomputeBills(p, gClient, kToday);
        const auto rows = consult::listBills(p, gClient, consult::BillKind::Aberto, consult::BillOrder::Vencimento,
                                             {}, terms);
        benchmark::DoNotOptimize(t.saldo);
        benchmark::DoNotOptimize(rows.size());
    }
}

// The window on the whole register: its client list is read a block at a time.
void BM_OpenWindow(benchmark::State& state)
{
    desktop::ScriptedDialogs dialogs;
    for (auto _ : state) {
        consult::TFoConsDupliCliFor window(place());
        window.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.currentClient());
    }
}

BENCHMARK(BM_OkEveryBillRewritten)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OkNothingChanged)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenWindow)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    common::registerSuiteModuleTables();
    shell::registerBranchTables();
    prepare();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
