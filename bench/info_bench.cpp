// The registration-information consult ("Informações Cadastrais de Clientes") over 720
// days of a client with 10,000 bills, 30,000 settlements and 10,000 invoices: the
// statistics alone, the credit in use alone, the window's whole "Consultar", and opening
// the window on the register.
//
// Uses the demo installation in $VV_INFO_BENCH_DIR (default /tmp/vv_info_bench), its
// first company topped up to --clients=N clients (default 1,000: the demo's own; ask for
// 1000000 to time the opening on a large register), built once and reused. The bills,
// settlements and invoices go to the first client of branch 1, once. The engine is the
// store's (VV_STORE_ENGINE and the PostgreSQL variables). Runs on the offscreen platform.

#include <benchmark/benchmark.h>

#include "support/LargeRegister.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>
#include <cstring>

#include "common/Credit.h"
#include "common/SuiteTables.h"
#include "consult/RegistrationInfo.h"
#include "consult/ui/InfCadastrais.h"
#include "demo/Receivables.h"
#include "demo/RowWriter.h"
#include "desktop/Clock.h"
#include "desktop/ScriptedDialogs.h"
#include "shell/LoginContext.h"
#include "store/Database.h"
#include "store/Query.h"
#include "store/Transaction.h"

namespace {

using benchsupport::scalar;

qint64 gClients = 1000;
constexpr int kBills = 10000;
constexpr int kSettlementsPerBill = 3;
constexpr int kFirstInvoice = 100000;  // demo::addClientBills numbers its bills' invoices from here

std::shared_ptr<store::Database> gDb;
int gClient = 0;

void readSizes(int& argc, char** argv)
{
    int out = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--clients=", 10) == 0)
            gClients = std::atoll(argv[i] + 10);
        else
            argv[out++] = argv[i];
    }
    argc = out;
}

void prepare()
{
    gDb = benchsupport::largeRegister(
        benchsupport::benchHome("VV_INFO_BENCH_DIR", QStringLiteral("/tmp/vv_info_bench")), gClients);
    common::registerSuiteModuleTables();
    for (const store::TableDef& def : common::suiteModuleTables())
        gDb->createTable(def.fileName);
    gClient = static_cast<int>(scalar(gDb, "SELECT min(Cod_Clifor) FROM CLIFOR WHERE Filial = 1 AND Sistema = '0'"));
    shell::loginContext().Filial = 1;
    shell::loginContext().DirDados = gDb->directory();
    store::Aliases::set(QStringLiteral("ZELVAR"), gDb->directory());

    // The receipts' history kind, when the installation has no receivables of its own.
    if (scalar(gDb, "SELECT count(*) FROM Histcc WHERE Cod_Histo = 1") == 0)
        gDb->execute("INSERT INTO Histcc (Cod_Histo, DESC_HISTO, Tipo_Histo) VALUES (1, 'RECEBIMENTO', '1')");
    store::Query have(gDb, "SELECT count(*) FROM Duplicat WHERE Filial = 1 AND Sistema = '0' AND Cod_Clifor = :c "
                           "AND Nota >= :n");
    have.bind(":c", gClient);
    have.bind(":n", kFirstInvoice);
    have.exec();
    if (have.value(0).toInt() >= kBills)
        return;
    std::fprintf(stderr, "Writing %d bills, %d settlements and %d invoices for client %d (once)...\n", kBills,
                 kBills * kSettlementsPerBill, kBills, gClient);
    QElapsedTimer timer;
    timer.start();
    const QDate today = desktop::clock().today();
    demo::addClientBills(gDb, 1, gClient, kBills, kSettlementsPerBill, today);
    store::Transaction tx(gDb);
    demo::RowWriter notas(gDb, "NOTAS",
                          {"Filial", "Num_Nota", "Tipo_Nota", "Cod_Clifor", "Dt_Entrada", "VLR_NOTA", "NAT_OPER",
                           "Est_Hist"});
    for (int i = 0; i < kBills; ++i)
        notas.write(QVariantList{1, kFirstInvoice + i, 1, gClient, today.addDays(-(i % 1400)),
                                 100.0 + (i * 37 % 9000) / 10.0, i % 7 == 0 ? "1202" : "5102",
                                 i % 4 == 0 ? 61 : 51});
    tx.commit();
    // The engine's statistics, as a database in use has them (autovacuum on PostgreSQL).
    gDb->execute("ANALYZE");
    std::fprintf(stderr, "Written in %.1f s\n", timer.elapsed() / 1000.0);
}

consult::InfoRequest request720()
{
    const QDate today = desktop::clock().today();
    return consult::InfoRequest{1, gClient, today.addDays(-720), today, {}};
}

void InfoStatistics(benchmark::State& state)
{
    const consult::InfoRequest rq = request720();
    int payments = 0;
    for (auto _ : state)
        payments = consult::consultRegistration(gDb, rq).payments;
    state.counters["payments"] = payments;
}
BENCHMARK(InfoStatistics)->Unit(benchmark::kMillisecond);

void InfoCreditInUse(benchmark::State& state)
{
    common::Currency total = 0;
    for (auto _ : state)
        total = common::creditInUse(gDb, gDb, 1, gClient, 0).total;
    state.counters["reais"] = common::fromCurrency(total);
}
BENCHMARK(InfoCreditInUse)->Unit(benchmark::kMillisecond);

// "Consultar" as the contact log's "Situação" runs it: the last 720 days, the record, the
// statistics, the invoices with the progress bar, the credit position.
void InfoConsultar(benchmark::State& state)
{
    consult::TfoInfCadastrais w(gDb, gDb);
    w.show();
    const QDate today = desktop::clock().today();
    w.EdPesquisa->setText(QString::number(gClient));
    w.EdDataInicial->setText(today.addDays(-720).toString("dd/MM/yyyy"));
    for (auto _ : state) {
        w.BtConsultarClick();
        w.BtVoltarClick();
    }
    w.close();
}
BENCHMARK(InfoConsultar)->Unit(benchmark::kMillisecond);

// Creating and showing the window: the client list in code order on the register, the
// list positioned on the code in the search field.
void InfoOpenWindow(benchmark::State& state)
{
    for (auto _ : state) {
        consult::TfoInfCadastrais w(gDb, gDb);
        w.EdPesquisa->setText(QString::number(gClient));
        w.show();
        w.close();
    }
}
BENCHMARK(InfoOpenWindow)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    readSizes(argc, argv);
    QApplication app(argc, argv);
    desktop::ScriptedDialogs dialogs;  // any message is recorded, never waited for
    benchmark::Initialize(&argc, argv);
    prepare();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const QStringList messages = dialogs.texts();
    for (const QString& t : messages.mid(0, 5))
        std::fprintf(stderr, "message: %s\n", qPrintable(t.left(200)));
    return 0;
}
