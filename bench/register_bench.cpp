// The client register window on a 1,000,000-client branch: opening it (activity-log
// entry, tables, lazy list in name order), each keystroke of its search box in the name
// and code orders, and the process's resident memory once the list is on screen.
//
// Uses the demo installation with the demo generator's clients in
// $VV_REGISTER_BENCH_DIR (default /tmp/vv_register_bench), built once when missing and
// reused by later runs. The activity log's pauses are set to 0 for the run (they are
// settings; see README.md). Runs on the offscreen platform.

#include <benchmark/benchmark.h>

#include "support/LargeRegister.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QComboBox>
#include <QRandomGenerator>
#include <cstdio>
#include <vector>

#include "clifor/DMClifor.h"
#include "clifor/Tables.h"
#include "clifor/ui/CadastroCliFor.h"
#include "common/ActivityLog.h"
#include "common/Parameters.h"
#include "common/Permissions.h"
#include "consult/ClientSearch.h"
#include "demo/Demo.h"
#include "desktop/Paths.h"
#include "desktop/ScriptedDialogs.h"
#include "shell/BranchTables.h"
#include "shell/CompanySelection.h"
#include "shell/LoginContext.h"
#include "store/Database.h"
#include "store/GridModel.h"
#include "store/Query.h"

namespace {

const qint64 kClients = 1000000;

QString benchHome()
{
    return benchsupport::benchHome("VV_REGISTER_BENCH_DIR", QStringLiteral("/tmp/vv_register_bench"));
}

using benchsupport::scalar;

std::shared_ptr<store::Database> registerDatabase()
{
    static std::shared_ptr<store::Database> db;
    if (db)
        return db;
    db = benchsupport::largeRegister(benchHome(), kClients);
    const QString dir = db->directory();
    std::fprintf(stderr, "%lld clients, %lld in branch 1\n", scalar(db, "SELECT count(*) FROM CLIFOR"),
                 scalar(db, "SELECT count(*) FROM CLIFOR WHERE Filial = 1"));
    store::Aliases::set(QStringLiteral("ZELVAR"), dir);
    shell::LoginContext& ctx = shell::loginContext();
    ctx.Filial = 1;
    ctx.DirDados = dir;
    ctx.Usuario = QStringLiteral("BENCH");
    desktop::Settings::setValue(common::kLogWaitBeforeKey, 0);
    desktop::Settings::setValue(common::kLogWaitAfterKey, 0);
    return db;
}

struct Typed {
    std::vector<QString> names;
    std::vector<QString> codes;
};

// Every keystroke of the names and codes of 500 random clients of branch 1.
const Typed& typed()
{
    static const Typed t = [] {
        Typed out;
        const std::shared_ptr<store::Database> db = registerDatabase();
        const qint64 top = scalar(db, "SELECT max(Cod_Clifor) FROM CLIFOR WHERE Filial = 1");
        QRandomGenerator rng(7);
        while (out.codes.size() < 2000) {
            store::Query q(db, "SELECT NOME, Cod_Clifor FROM CLIFOR WHERE Filial = 1 AND Cod_Clifor >= :c "
                               "ORDER BY Cod_Clifor LIMIT 1");
            q.bind(":c", qint64(rng.bounded(quint64(top)) + 1));
            q.exec();
            if (q.eof())
                continue;
            const QString name = q.value("NOME").toString();
            for (int n = 1; n <= qMin(10, int(name.size())); ++n)
                out.names.push_back(name.left(n));
            const QString code = q.value("Cod_Clifor").toString();
            for (int n = 1; n <= code.size(); ++n)
                out.codes.push_back(code.left(n));
        }
        return out;
    }();
    return t;
}

long residentKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return 0;
}

clifor::TFoCadastroCliFor* openWindow()
{
    clifor::TFoCadastroCliFor* w = clifor::AbreCadastroCliFor();
    QApplication::processEvents();
    return w;
}

void closeWindow()
{
    delete clifor::FoCadastroCliFor;
    clifor::DMClifor->closeTables();
}

void RegisterOpen(benchmark::State& state)
{
    registerDatabase();
    for (auto _ : state) {
        clifor::TFoCadastroCliFor* w = openWindow();
        benchmark::DoNotOptimize(w->currentCode());
        state.PauseTiming();
        closeWindow();
        state.ResumeTiming();
    }
}

void RegisterKeystroke(benchmark::State& state)
{
    const bool byCode = state.range(0) % 2 == 1;
    const std::vector<QString>& texts = byCode ? typed().codes : typed().names;
    clifor::TFoCadastroCliFor* w = openWindow();
    w->CbOrdem->setCurrentText(byCode ? QStringLiteral("Codigo") : QStringLiteral("Nome"));
    if (state.range(0) >= 2) {
        w->CbSituacao->setCurrentText(QStringLiteral("Todos"));
        w->CbSituacaoClick();
    }
    size_t i = 0;
    for (auto _ : state) {
        w->EdPesquisa->setText(texts[i++ % texts.size()]);
        benchmark::DoNotOptimize(w->currentCode());
    }
    state.counters["rss_mb"] = double(residentKb()) / 1024.0;
    state.SetLabel(std::string(byCode ? "Codigo" : "Nome") + (state.range(0) >= 2 ? ", Todos" : ", Ativos"));
    closeWindow();
}

// A change of the order box with a client current: the list re-read in the new order
// and positioned on the same client again.
void RegisterOrderChange(benchmark::State& state)
{
    clifor::TFoCadastroCliFor* w = openWindow();
    w->CbOrdem->setCurrentText(QStringLiteral("Nome"));
    w->EdPesquisa->setText(typed().names[100]);
    const QStringList orders{QStringLiteral("Codigo"), QStringLiteral("Fantasia"), QStringLiteral("Cgc"),
                             QStringLiteral("Vendedor / Nome"), QStringLiteral("Nome")};
    int i = 0;
    for (auto _ : state) {
        w->CbOrdem->setCurrentText(orders[i++ % orders.size()]);
        benchmark::DoNotOptimize(w->currentCode());
    }
    closeWindow();
}

}  // namespace

BENCHMARK(RegisterOrderChange)->Unit(benchmark::kMillisecond);
BENCHMARK(RegisterOpen)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(RegisterKeystroke)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    desktop::ScriptedDialogs dialogs;  // any message is recorded, never waited for
    benchmark::Initialize(&argc, argv);
    registerDatabase();
    new clifor::TDMClifor;
    typed();
    std::fprintf(stderr, "resident before opening: %.0f MB\n", residentKb() / 1024.0);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const QString& t : dialogs.texts())
        std::fprintf(stderr, "message: %s\n", qPrintable(t));
    return 0;
}
