// The municipality-code correction over 100,000 clients against 5,570 municipalities in 27
// states: the run the window makes (every client walked in key order, each one whose
// codes change locked, written by key and let go) against one set-based UPDATE per
// address column of the same rows, in the same process. Every pass starts from clients
// without codes, so every address found is written.
//
// The company lives in $VV_MUNIC_BENCH_DIR (default /tmp/vv_munic_bench), written once;
// $VV_MUNIC_BENCH_CLIENTS changes the number of clients. The engine is the store's
// (VV_STORE_ENGINE and the PostgreSQL variables).

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QRandomGenerator>

#include "clifor/Tables.h"
#include "consult/MunicipalityCodes.h"
#include "desktop/Paths.h"
#include "store/Database.h"
#include "store/Query.h"
#include "store/Transaction.h"

namespace {

std::shared_ptr<store::Database> gDb;
constexpr int kMunicipalities = 5570;

qint64 scalar(const QString& sql)
{
    store::Query q(gDb, sql);
    q.exec();
    return q.value(0).toLongLong();
}

QString cityName(int i)
{
    return QStringLiteral("Municipio %1").arg(i);
}

void prepare()
{
    const QString dir = qEnvironmentVariableIsSet("VV_MUNIC_BENCH_DIR") ? qEnvironmentVariable("VV_MUNIC_BENCH_DIR")
                                                                          : QStringLiteral("/tmp/vv_munic_bench");
    const int clients = qEnvironmentVariableIsSet("VV_MUNIC_BENCH_CLIENTS")
                            ? qEnvironmentVariableIntValue("VV_MUNIC_BENCH_CLIENTS")
                            : 100000;
    QDir().mkpath(dir);
    desktop::Paths::setHome(dir);
    clifor::registerTables();
    gDb = store::Database::open(dir + QStringLiteral("/EMP01"));
    clifor::createTables(*gDb);
    if (scalar(QStringLiteral("SELECT count(*) FROM munic")) < kMunicipalities) {
        store::Transaction tx(gDb);
        for (int s = 0; s < 27; ++s)
            gDb->execute(QStringLiteral("INSERT INTO uf (SgUF, coUF, NoUf) VALUES (:s, :c, :n)"),
                         {{"s", QStringLiteral("%1%2").arg(QChar('A' + s / 26)).arg(QChar('A' + s % 26))},
                          {"c", QString::number(11 + s)},
                          {"n", QStringLiteral("Estado %1").arg(s)}});
        for (int m = 0; m < kMunicipalities; ++m)
            gDb->execute(QStringLiteral("INSERT INTO munic (CoMunicipio, NoMunicipio) VALUES (:c, :n)"),
                         {{"c", QStringLiteral("%1%2").arg(11 + m % 27).arg(m, 5, 10, QChar('0'))},
                          {"n", cityName(m)}});
        tx.commit();
    }
    if (scalar(QStringLiteral("SELECT count(*) FROM clifor")) < clients) {
        store::Transaction tx(gDb);
        QRandomGenerator random(24);
        for (int c = 1; c <= clients; ++c) {
            const int m = static_cast<int>(random.bounded(kMunicipalities));
            const int d = static_cast<int>(random.bounded(kMunicipalities));
            auto state = [](int m) {
                const int s = m % 27;
                return QStringLiteral("%1%2").arg(QChar('A' + s / 26)).arg(QChar('A' + s % 26));
            };
            gDb->execute(QStringLiteral("INSERT INTO clifor (Filial, Cod_Clifor, NOME, ESTADO, CIDADE, EST_ENT, CID_ENT, Cod_Pais) "
                                        "VALUES (1, :c, :n, :e, :ci, :ee, :ce, '1058')"),
                         {{"c", c},
                          {"n", QStringLiteral("CLIENTE %1").arg(c)},
                          {"e", state(m)},
                          {"ci", c % 3 ? cityName(m).toLower() : cityName(m)},
                          // a third of the clients deliver where no municipality matches
                          {"ee", c % 3 == 0 ? QStringLiteral("XX") : state(d)},
                          {"ce", cityName(d)}});
        }
        tx.commit();
    }
}

void clearCodes()
{
    gDb->execute(QStringLiteral("UPDATE clifor SET CodMunicipio = NULL, CodMuniEnt = NULL"));
}

void BM_Correction(benchmark::State& state)
{
    consult::CorrectionProgress progress;
    consult::CorrectionCounts counts;
    for (auto _ : state) {
        state.PauseTiming();
        clearCodes();
        state.ResumeTiming();
        counts = consult::correctMunicipalityCodes(gDb, progress);
    }
    state.counters["main"] = counts.principal;
    state.counters["delivery"] = counts.entrega;
}

void BM_SetBasedUpdate(benchmark::State& state)
{
    // The working list as a join: state abbreviation and upper-case name to the first code.
    const QString list = QStringLiteral(
        "(SELECT u.SgUF AS sg, upper(m.NoMunicipio) AS nm, min(m.CoMunicipio) AS code FROM munic m "
        "JOIN uf u ON substr(m.CoMunicipio, 1, 2) = u.coUF GROUP BY u.SgUF, upper(m.NoMunicipio))");
    qint64 main = 0, delivery = 0;
    for (auto _ : state) {
        state.PauseTiming();
        clearCodes();
        state.ResumeTiming();
        store::Transaction tx(gDb);
        main = gDb->execute(QStringLiteral("UPDATE clifor SET CodMunicipio = w.code FROM ") + list +
                            QStringLiteral(" w WHERE w.sg = clifor.ESTADO AND w.nm = upper(clifor.CIDADE)"));
        delivery = gDb->execute(QStringLiteral("UPDATE clifor SET CodMuniEnt = w.code FROM ") + list +
                                QStringLiteral(" w WHERE w.sg = clifor.EST_ENT AND w.nm = upper(clifor.CID_ENT)"));
        tx.commit();
    }
    state.counters["main"] = static_cast<double>(main);
    state.counters["delivery"] = static_cast<double>(delivery);
}

}  // namespace

BENCHMARK(BM_Correction)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SetBasedUpdate)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    prepare();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
