// "Exportar Dados" over a large register: the branch's whole list, in name order with
// the register's default columns, written to a spreadsheet file. Each run reports the
// rows written, the seconds taken, the file's size and the process's peak resident
// memory after it.
//
// The register is the demo installation's topped up to $VV_EXPORT_BENCH_CLIENTS clients
// (default 1,000,000), kept in $VV_SEARCH_BENCH_DIR (default /tmp/vv_search_bench, shared
// with search_bench) and reused by later runs. See README.md.

#include <benchmark/benchmark.h>

#include "support/LargeRegister.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sys/resource.h>

#include "clifor/ListActions.h"
#include "clifor/SpreadsheetExport.h"
#include "clifor/Register.h"
#include "program/Program.h"
#include "store/Database.h"
#include "store/GridModel.h"

namespace {

qint64 clients()
{
    const qint64 n = qEnvironmentVariableIntValue("VV_EXPORT_BENCH_CLIENTS");
    return n > 0 ? n : 1000000;
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

void BM_ExportWholeList(benchmark::State& state)
{
    static std::shared_ptr<store::Database> db;
    if (!db) {
        program::registerAllTables();
        db = benchsupport::largeRegister(
            benchsupport::benchHome("VV_SEARCH_BENCH_DIR", QStringLiteral("/tmp/vv_search_bench")), clients());
        std::fprintf(stderr, "%lld clients; peak before: %.0f MB\n",
                     benchsupport::scalar(db, "SELECT count(*) FROM CLIFOR"), peakMegabytes());
    }
    store::GridModel list(db, QStringLiteral("CLIFOR.DB"));
    list.setColumns(clifor::registerListColumns());
    list.setIndexName(clifor::orderIndex(clifor::RegisterOrder::Nome));
    list.setRange({1}, {1});
    QList<int> columns;
    for (int c = 0; c < list.columnCount(); ++c)
        columns << c;
    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("clientes.xlsx"));
    qint64 rows = 0;
    double seconds = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const clifor::ExportOutcome o = clifor::exportList(file, list, columns);
        seconds = timer.elapsed() / 1000.0;
        if (!o.written)
            state.SkipWithError(o.error.toUtf8().constData());
        rows = o.rows;
    }
    state.counters["rows"] = double(rows);
    state.counters["seconds"] = seconds;
    state.counters["file_MB"] = double(QFileInfo(file).size()) / 1048576.0;
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_ExportWholeList)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
