// Saving a client that ten other companies share, against the same save without copies,
// in one run on the engine the environment names (VV_STORE_ENGINE, as the tests).
//
//   SaveAlone        the save's posts of an alteration: CLIFOR2, then CLIFOR with the
//                    change log armed (the name changes, so the day's log row is written)
//   SaveMirrored10   the same, then the client copied into ten other companies (at
//                    alteration: each loses its rows and receives the saved ones, four
//                    tables, one transaction per company)
//
// The companies live under $VV_BENCH_DIR (default /tmp/vv_mirror_bench), made afresh each run.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>

#include "clifor/ChangeLog.h"
#include "clifor/Mirror.h"
#include "clifor/Register.h"
#include "clifor/Tables.h"
#include "desktop/Paths.h"
#include "shell/LoginContext.h"
#include "store/Database.h"
#include "store/Table.h"

namespace {

constexpr int kTargets = 10;
constexpr int kCode = 1;

QString companyDir(int n)
{
    return desktop::Paths::join(desktop::Paths::dataRoot(), QStringLiteral("EMP%1").arg(n, 2, 10, QLatin1Char('0')));
}

void insertRow(const std::shared_ptr<store::Database>& db, const QString& table, const QVariantMap& values)
{
    store::Table t(db, table);
    t.open();
    t.insert();
    for (auto it = values.begin(); it != values.end(); ++it)
        t.setValue(it.key(), it.value());
    t.post();
}

// Eleven companies sharing their clients, the first one open, each holding the client.
void prepare()
{
    const QString root = qEnvironmentVariable("VV_BENCH_DIR", QStringLiteral("/tmp/vv_mirror_bench"));
    store::Database::dropStorage(root);
    QDir(root).removeRecursively();
    QDir().mkpath(root);
    desktop::Paths::setHome(root);
    clifor::registerTables();
    shell::LoginContext& ctx = shell::loginContext();
    ctx.Filial = 1;
    ctx.ClienteUnico = true;
    ctx.Loja = 0;
    ctx.QtdEmpresas = kTargets + 1;
    for (int n = 0; n <= kTargets; ++n) {
        QDir().mkpath(companyDir(n));
        auto db = store::Database::open(companyDir(n));
        clifor::createTables(*db);
        ctx.Empresas[static_cast<std::size_t>(n)] =
            shell::CompanySlot{QString::asprintf("%2.2d", n), QStringLiteral("EMP%1").arg(n, 2, 10, QLatin1Char('0')),
                               QStringLiteral("EMPRESA %1").arg(n)};
        insertRow(db, "CLIFOR.DB",
                  {{"Filial", 1}, {"Cod_Clifor", kCode}, {"NOME", "MARIA SILVA"}, {"ESTADO", "RS"},
                   {"Cod_Pais", "1058"}, {"CGC", "52998224725"}, {"ENDERECO", "RUA DA PRAIA"}, {"NUMERO", 1250}});
        insertRow(db, "CLIFOR2.DB", {{"Filial", 1}, {"Cod_Clifor", kCode}, {"NOMEPAI", "JOAO SILVA"}});
        for (int seq = 1; seq <= 2; ++seq)
            insertRow(db, "CttCliFo.db",
                      {{"Filial", 1}, {"Cod_CliFor", kCode}, {"Sequencia", seq}, {"Nome", "CONTATO"}});
        insertRow(db, "ObserCli.db", {{"Filial", 1}, {"Cod_CliFor", kCode}, {"Observacao", "BOA PAGADORA"}});
    }
    store::Aliases::set(QStringLiteral("ZELVAR"), companyDir(0));
    ctx.DirDados = companyDir(0);
}

// The save's posts, as "Gravar" does them at alteration.
void save(store::Table& clifor, store::Table& clifor2, int round)
{
    clifor.edit();
    clifor2.edit();
    clifor.setValue(QStringLiteral("NOME"), QStringLiteral("MARIA SILVA %1").arg(round));
    clifor2.setValue(QStringLiteral("NOMEPAI"), QStringLiteral("JOAO SILVA %1").arg(round));
    clifor2.post();
    clifor::armChangeLog();
    clifor.post();
}

void run(benchmark::State& state, bool mirrored)
{
    auto db = store::Aliases::database(QStringLiteral("ZELVAR"));
    store::Table clifor(db, QStringLiteral("CLIFOR.DB"));
    store::Table clifor2(db, QStringLiteral("CLIFOR2.DB"));
    clifor.open();
    clifor2.open();
    if (!clifor.findKey({1, kCode}) || !clifor2.findKey({1, kCode})) {
        state.SkipWithError("the client to save is missing");
        return;
    }
    int round = 0;
    for (auto _ : state) {
        save(clifor, clifor2, ++round);
        if (mirrored) {
            clifor::RegisterOperation() = QStringLiteral("A");
            if (!clifor::MirrorClient(kCode, nullptr))
                state.SkipWithError("a copy failed");
        }
    }
}

void BM_SaveAlone(benchmark::State& state) { run(state, false); }
void BM_SaveMirrored10(benchmark::State& state) { run(state, true); }

BENCHMARK(BM_SaveAlone)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveMirrored10)->Unit(benchmark::kMillisecond)->UseRealTime();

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
