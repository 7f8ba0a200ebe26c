// Import of a firm's Paradox client register: $VV_BENCH_ROWS rows (default 1,000,000) of
// CLIFOR.DB, written once with pxlib into $VV_BENCH_DIR/import_origem (default under
// /tmp/vv_import_bench) and reused, then imported into a fresh SQLite data directory
// through paradox::importDirectory. Reports the wall time, the rows written and the
// process's resident memory at a tenth of the rows and at the end (memory that does not
// grow with the table stays level between the two). See README.md.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <unistd.h>

#include "../tests/import/ParadoxWriter.h"
#include "import/ParadoxImport.h"
#include "program/Program.h"
#include "store/Database.h"
#include "store/Engine.h"

namespace {

int rows()
{
    // An unset, non-numeric, zero or negative VV_BENCH_ROWS falls back to 1,000,000 rows.
    bool ok = false;
    const int v = qEnvironmentVariableIntValue("VV_BENCH_ROWS", &ok);
    return ok && v > 0 ? v : 1000000;
}

QString benchDir()
{
    const QString env = qEnvironmentVariable("VV_BENCH_DIR");
    return env.isEmpty() ? QStringLiteral("/tmp/vv_import_bench") : env;
}

// Resident memory now, in MB.
double residentMb()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // The second field of /proc/self/statm is resident pages. For example, 25600 pages of 4096
    // bytes is 25600 × 4096 / 1048576 = 100 MB. If the file cannot be read, or has fewer than two
    // fields, the result is 0.
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

// A client register as a firm's file has it: the columns the register shows most.
const QList<pxtest::Column> kColumns{
    {"Filial", pxfShort, 2},      {"Cod_Clifor", pxfLong, 4},   {"Sistema", pxfAlpha, 1},
    {"NOME", pxfAlpha, 40},       {"FANTASIA", pxfAlpha, 40},   {"CIDADE", pxfAlpha, 40},
    {"ESTADO", pxfAlpha, 2},      {"COD_CEPEND", pxfAlpha, 8},  {"ENDERECO", pxfAlpha, 40},
    {"BAIRRO", pxfAlpha, 20},     {"NUMERO", pxfLong, 4},       {"TELEFONE1", pxfAlpha, 15},
    {"CGC", pxfAlpha, 14},        {"INSC_EST", pxfAlpha, 16},   {"DATA_CAD", pxfDate, 4},
    {"LIMITCRED", pxfNumber, 8},  {"Cod_Vend1", pxfLong, 4},    {"Tipo", pxfShort, 2},
    {"E_Mail", pxfAlpha, 60},     {"Ativo", pxfLogical, 1},     {"OBSERVACAO", pxfAlpha, 80},
    {"Cod_Pais", pxfAlpha, 4},    {"CodMunicipio", pxfAlpha, 7}};

QString sourceDir()
{
    // rows.txt records the row count of the last complete write. When it matches rows(), the
    // existing CLIFOR.DB is reused. If VV_BENCH_ROWS changes, for example from 1000 to 2000, the
    // file is rebuilt from scratch.
    const QString dir = QDir(benchDir()).filePath(QStringLiteral("import_origem"));
    const QString file = QDir(dir).filePath(QStringLiteral("CLIFOR.DB"));
    const QString done = QDir(dir).filePath(QStringLiteral("rows.txt"));
    QFile mark(done);
    if (mark.open(QIODevice::ReadOnly) && mark.readAll().trimmed().toInt() == rows())
        return dir;
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    static const char* const cities[] = {"CAMPINAS", "SÃO PAULO", "RIBEIRÃO PRETO", "JUNDIAÍ", "SOROCABA"};
    QElapsedTimer t;
    t.start();
    {
        // The writer lives only inside this block, so it is gone before the file's size is read
        // and before the mark is written.
        pxtest::Writer w(file, kColumns, 1252, 2);
        for (int i = 1; i <= rows(); ++i) {
            const QString name = QStringLiteral("CLIENTE %1 DA SILVA").arg(i);
            // Values follow kColumns order. Row i = 7, for example, gets city index 7 % 5 = 2,
            // "LOJA 7" and Ativo true (7 % 3 != 0). Every third row is inactive.
            w.add({1, i, "0", name, QStringLiteral("LOJA %1").arg(i % 997), QString::fromUtf8(cities[i % 5]), "SP",
                   "13000000", QStringLiteral("RUA %1").arg(i % 5000), "CENTRO", i % 2000, "1932320000",
                   QStringLiteral("%1").arg(10000000000000LL + i), "ISENTO", QDate(2001, 1, 1).addDays(i % 8000),
                   double(i % 100) * 100.0, i % 50, 1, QStringLiteral("cliente%1@exemplo.com.br").arg(i), i % 3 != 0,
                   QStringLiteral("Cliente importado do cadastro antigo, linha %1").arg(i), "1058", "3509502"});
        }
    }
    std::fprintf(stderr, "Paradox file of %d rows written in %.1f s (%.0f MB)\n", rows(), t.elapsed() / 1000.0,
                 double(QFileInfo(file).size()) / (1024.0 * 1024.0));
    // The mark is written last. If a write is interrupted, there is no matching mark, so the next
    // run rebuilds the file.
    QFile out(done);
    if (out.open(QIODevice::WriteOnly))
        out.write(QByteArray::number(rows()));
    return dir;
}

void ImportClifor(benchmark::State& state)
{
    program::registerAllTables();
    store::EngineConfig::current() = store::EngineConfig{};  // SQLite
    // The source file is built or reused before the timing loop, so its writing time is never
    // counted.
    const QString source = sourceDir();
    const QString target = QDir(benchDir()).filePath(QStringLiteral("import_destino"));
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration imports into an empty target, and the removal is excluded from the
        // timing.
        QDir(target).removeRecursively();
        double atTenth = 0;
        paradox::ImportOptions options;
        options.progress.rowsRead = [&](qint64 n) {
            // Memory is sampled once, at the first progress report that reaches a tenth of the
            // rows (n ≥ 100,000 for 1,000,000 rows). With fewer than 10 rows the threshold is 0,
            // so the first report takes the sample.
            if (atTenth == 0 && n >= rows() / 10)
                atTenth = residentMb();
        };
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        const paradox::ImportSummary s = paradox::importDirectory(source, target, options);
        const double seconds = t.elapsed() / 1000.0;
        state.PauseTiming();
        // The import must yield exactly one table with every row written. Otherwise the run is
        // skipped with the summary's lines as the error.
        if (s.tables.size() != 1 || s.tables[0].written != rows()) {
            state.SkipWithError(s.lines().join(QLatin1Char('\n')).toLocal8Bit().constData());
            break;
        }
        // Counters are filled while timing is paused, and the end sample is taken after the
        // import, for comparison with the tenth.
        state.counters["rows"] = double(s.tables[0].written);
        state.counters["seconds"] = seconds;
        state.counters["rss_at_tenth_MB"] = atTenth;
        state.counters["rss_at_end_MB"] = residentMb();
        state.ResumeTiming();
    }
}
// One iteration, reported in seconds of wall time, because each import is long and rebuilds its
// target.
BENCHMARK(ImportClifor)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
