// The product movement consult for one client: the statement's first block of rows in
// date order and the sums of quantity and value, through the logic and through the window
// ("Consultar"), on 2,000,000 invoice items spread over 1,000,000 clients; once with the
// client alone, once with a year's period as well.
//
// The company lives in $VV_MOVEMENT_BENCH_DIR (default /tmp/vv_movement_bench): a demo
// installation whose first company is topped up to $VV_MOVEMENT_BENCH_CLIENTS clients
// (default 1,000,000), with $VV_MOVEMENT_BENCH_ITEMS items (default 2,000,000) written once
// over that many client codes. The engine is the store's
// (VV_STORE_ENGINE and the PostgreSQL variables). Runs on the offscreen platform.

#include <benchmark/benchmark.h>

#include "support/LargeRegister.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>

#include "common/OrderedList.h"
#include "common/SuiteTables.h"
#include "consult/ProductMovement.h"
#include "consult/ui/ConsultaMovProduto.h"
#include "demo/Invoices.h"
#include "desktop/ScriptedDialogs.h"
#include "shell/BranchTables.h"
#include "shell/LoginContext.h"
#include "store/Database.h"
#include "store/Query.h"

namespace {

using benchsupport::scalar;

int kItems = 2000000;         // $VV_MOVEMENT_BENCH_ITEMS
int kItemClients = 1000000;   // the items' clients, from the branch's first code
const QDate kToday(2026, 6, 15);

std::shared_ptr<store::Database> gDb;
int gClient = 0;

void prepare()
{
    const QString home = benchsupport::benchHome("VV_MOVEMENT_BENCH_DIR", QStringLiteral("/tmp/vv_movement_bench"));
    const qint64 clients = qEnvironmentVariableIsSet("VV_MOVEMENT_BENCH_CLIENTS")
                               ? qEnvironmentVariableIntValue("VV_MOVEMENT_BENCH_CLIENTS")
                               : 1000000;
    if (qEnvironmentVariableIsSet("VV_MOVEMENT_BENCH_ITEMS"))
        kItems = qEnvironmentVariableIntValue("VV_MOVEMENT_BENCH_ITEMS");
    kItemClients = static_cast<int>(clients);
    gDb = benchsupport::largeRegister(home, clients);
    for (const QString& table : {QStringLiteral("NOTAS"), QStringLiteral("notai"), QStringLiteral("HISTEST"),
                                 QStringLiteral("ESTPROMA")})
        gDb->createTable(table);
    const int first = static_cast<int>(scalar(gDb, "SELECT min(Cod_Clifor) FROM CLIFOR WHERE Filial = 1"));
    if (scalar(gDb, "SELECT count(*) FROM notai") < kItems) {
        std::fprintf(stderr, "Writing %d invoice items over %d clients (once)...\n", kItems, kItemClients);
        QElapsedTimer timer;
        timer.start();
        demo::addInvoiceItems(gDb, 1, first, kItemClients, kItems, kToday);
        std::fprintf(stderr, "Written in %.1f s\n", timer.elapsed() / 1000.0);
    }
    // A client of the middle of the register with items.
    gClient = static_cast<int>(scalar(gDb, QStringLiteral("SELECT min(c.Cod_Clifor) FROM CLIFOR c WHERE c.Filial = 1 "
                                                          "AND c.Cod_Clifor > %1 AND EXISTS (SELECT 1 FROM notai i "
                                                          "WHERE i.Filial = 1 AND i.Cod_Clifor = c.Cod_Clifor)")
                                                  .arg(first + kItemClients / 2)));
    std::fprintf(stderr, "Client %d: %lld items\n", gClient,
                 scalar(gDb, QStringLiteral("SELECT count(*) FROM notai WHERE Filial = 1 AND Cod_Clifor = %1")
                                 .arg(gClient)));
}

consult::MovementFilter clientFilter(bool year)
{
    consult::MovementFilter f;
    f.cliente = QString::number(gClient);
    if (year) {
        f.dataInicial = kToday.addYears(-1).toString(QStringLiteral("dd/MM/yyyy"));
        f.dataFinal = kToday.toString(QStringLiteral("dd/MM/yyyy"));
    }
    f.niveis = consult::kNivelDefaults;
    return f;
}

// The statement's first block and the sums.
void BM_ConsultClient(benchmark::State& state)
{
    const consult::MovementRequest rq = consult::buildMovementQuery(1, clientFilter(state.range(0) != 0));
    for (auto _ : state) {
        auto list = consult::movementList(gDb, *rq.query);
        list->reload();
        const consult::MovementTotals t = consult::movementTotals(gDb, *rq.query);
        benchmark::DoNotOptimize(list->rowCount());
        benchmark::DoNotOptimize(t.valor);
    }
}

// "Consultar" in the window, with its column layout and totals.
void BM_WindowConsultClient(benchmark::State& state)
{
    desktop::ScriptedDialogs dialogs;
    shell::loginContext().Filial = 1;
    consult::TfoConsultaMovProduto window(gDb);
    window.EdProduto->clear();
    window.EdCliente->setText(QString::number(gClient));
    window.show();
    QApplication::processEvents();
    for (auto _ : state) {
        window.BtConsultarClick();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.totals().valor);
    }
}

BENCHMARK(BM_ConsultClient)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowConsultClient)->Unit(benchmark::kMillisecond);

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
