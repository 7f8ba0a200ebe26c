// The register's two printed lists over a large register, each to a print file as the
// command line writes it: the full register report in code and in name order, and the
// clients by city, by city and by state then city. Each run reports the lines written, the
// time per 100,000 lines and the process's peak resident memory after it.
//
// The register is the demo installation's topped up to $VV_REPORT_BENCH_CLIENTS clients
// (default 1,000,000), kept in $VV_SEARCH_BENCH_DIR (default /tmp/vv_search_bench, shared
// with search_bench) and reused by later runs. See README.md.

#include <benchmark/benchmark.h>

#include "support/LargeRegister.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <sys/resource.h>

#include "common/ActivityLog.h"
#include "desktop/Paths.h"
#include "program/Program.h"
#include "reports/CadastroCompleto.h"
#include "reports/PorCidade.h"
#include "reports/TextReport.h"
#include "shell/LoginContext.h"
#include "store/Database.h"

namespace {

qint64 clients()
{
    const qint64 n = qEnvironmentVariableIntValue("VV_REPORT_BENCH_CLIENTS");
    return n > 0 ? n : 1000000;
}

void openRegister()
{
    static bool open = false;
    if (open)
        return;
    program::registerAllTables();
    const auto db = benchsupport::largeRegister(
        benchsupport::benchHome("VV_SEARCH_BENCH_DIR", QStringLiteral("/tmp/vv_search_bench")), clients());
    store::Aliases::set(QStringLiteral("ZELVAR"), db->directory());
    shell::LoginContext& ctx = shell::loginContext();
    ctx.Filial = 1;
    ctx.FilialNome = QStringLiteral("MATRIZ");
    ctx.NomeSistema = QStringLiteral("VOCAL-VENDA");
    ctx.DirDados = db->directory();
    ctx.Usuario = QStringLiteral("BENCH");
    desktop::Settings::setValue(common::kLogWaitBeforeKey, 0);
    desktop::Settings::setValue(common::kLogWaitAfterKey, 0);
    std::fprintf(stderr, "%lld clients\n", benchsupport::scalar(db, "SELECT count(*) FROM CLIFOR"));
    open = true;
}

// Runs `print` into a print file of 66-line pages, once per iteration.
template <class Print>
void runReport(benchmark::State& state, Print print)
{
    openRegister();
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("relatorio.txt"));
    double lines = 0;
    double seconds = 0;
    for (auto _ : state) {
        reports::PrintState& s = reports::printState();
        s = reports::PrintState{};
        s.outputFileOverride = out;
        QElapsedTimer timer;
        timer.start();
        if (!print())
            state.SkipWithError("the report did not print");
        seconds += timer.elapsed() / 1000.0;
        lines += double(s.pageNumber - 1) * s.pageLength;
        QFile::remove(out);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["lines"] = lines / double(state.iterations());
    state.counters["s_per_100k_lines"] = lines > 0 ? seconds * 100000.0 / lines : 0;
    state.counters["peak_rss_MB"] = double(usage.ru_maxrss) / 1024.0;
}

void CadastroCompleto(benchmark::State& state)
{
    reports::CadastroCompletoRequest r;
    r.ordem = state.range(0) == 0 ? reports::kOrdemCodigo : reports::kOrdemAlfabetica;
    state.SetLabel(r.ordem.toStdString());
    runReport(state, [&r] {
        const auto filtro = reports::readCadastroCompleto(r);
        return filtro && reports::printCadastroCompleto(*filtro);
    });
}
BENCHMARK(CadastroCompleto)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1);

void PorCidade(benchmark::State& state)
{
    reports::PorCidadeRequest r;
    r.separarPorEstado = state.range(0) == 1;
    state.SetLabel(r.separarPorEstado ? "por estado" : "por cidade");
    runReport(state, [&r] {
        const auto filtro = reports::readPorCidade(r);
        return filtro && reports::printPorCidade(*filtro);
    });
}
BENCHMARK(PorCidade)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
