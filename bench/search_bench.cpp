// The client searches on a 1,000,000-client register: opening the quick search's list
// in an order, each keystroke of its find field (one indexed search for the first match
// and the grid's move to it), and the name search's first page.
//
// The register is the demo installation's, with the demo generator's clients, built once
// into $VV_SEARCH_BENCH_DIR (default /tmp/vv_search_bench) and reused by later runs.
// See README.md.

#include <benchmark/benchmark.h>

#include "support/LargeRegister.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <cstdio>
#include <iterator>
#include <memory>
#include <vector>

#include "clifor/Rules.h"
#include "clifor/Tables.h"
#include "common/Parameters.h"
#include "consult/ClientSearch.h"
#include "demo/Demo.h"
#include "desktop/Paths.h"
#include "shell/BranchTables.h"
#include "shell/CompanySelection.h"
#include "store/Database.h"
#include "store/Fold.h"
#include "store/GridModel.h"
#include "store/Query.h"

namespace {

using consult::QuickSearchList;
using consult::SearchOrder;

// $VV_SEARCH_BENCH_CLIENTS asks for another size (default 1,000,000).
const qint64 kClients = [] {
    const qint64 n = qEnvironmentVariableIntValue("VV_SEARCH_BENCH_CLIENTS");
    return n > 0 ? n : qint64(1000000);
}();

QString benchHome()
{
    return benchsupport::benchHome("VV_SEARCH_BENCH_DIR", QStringLiteral("/tmp/vv_search_bench"));
}

qint64 clientCount(const std::shared_ptr<store::Database>& db)
{
    return benchsupport::scalar(db, "SELECT count(*) FROM CLIFOR");
}

// The demo installation's first company, holding at least kClients clients.
std::shared_ptr<store::Database> registerDatabase()
{
    static std::shared_ptr<store::Database> db;
    if (db)
        return db;
    db = benchsupport::largeRegister(benchHome(), kClients);
    std::fprintf(stderr, "%lld clients\n", clientCount(db));
    // The first use of each order makes its index; timed apart from the searches.
    for (int order = 0; order < 7; ++order) {
        QElapsedTimer timer;
        timer.start();
        QuickSearchList list(db);
        list.setOrder(static_cast<SearchOrder>(order));
        std::fprintf(stderr, "order %s ready in %.1f s\n", qPrintable(consult::searchOrderCaptions().at(order)),
                     timer.elapsed() / 1000.0);
    }
    return db;
}

// What operators type: the first letters of existing names and cities, existing codes.
struct Typed {
    std::vector<QString> names, cities, codes;
};

const Typed& typed()
{
    static const Typed t = [] {
        Typed out;
        QRandomGenerator rng(17);
        store::Query q(registerDatabase(),
                       "SELECT NOME, CIDADE, COD_CLIFOR FROM CLIFOR WHERE Filial = :f AND Cod_Clifor = :c");
        while (out.names.size() < 2000) {
            q.bind("f", 1);
            q.bind("c", int(rng.bounded(1, 999999)));
            q.exec();
            if (q.eof())
                continue;
            const QString name = q.value("NOME").toString().toLower();
            const QString city = q.value("CIDADE").toString().toLower();
            // Every keystroke of the word typed so far.
            for (int n = 1; n <= qMin(10, int(name.size())); ++n)
                out.names.push_back(name.left(n));
            for (int n = 1; n <= qMin(6, int(city.size())); ++n)
                out.cities.push_back(city.left(n));
            const QString code = q.value("COD_CLIFOR").toString();
            for (int n = 1; n <= code.size(); ++n)
                out.codes.push_back(code.left(n));
        }
        return out;
    }();
    return t;
}

const std::vector<QString>& keystrokes(SearchOrder order)
{
    switch (order) {
    case SearchOrder::Cidade:
        return typed().cities;
    case SearchOrder::Codigo:
        return typed().codes;
    default:
        return typed().names;
    }
}

void QuickSearchOpen(benchmark::State& state)
{
    const auto order = static_cast<SearchOrder>(state.range(0));
    QuickSearchList list(registerDatabase());
    for (auto _ : state) {
        list.setOrder(order);
        benchmark::DoNotOptimize(list.codeAt(0));
    }
    state.SetLabel(consult::searchOrderCaptions().at(int(order)).toStdString());
}

void QuickSearchKeystroke(benchmark::State& state)
{
    const auto order = static_cast<SearchOrder>(state.range(0));
    QuickSearchList list(registerDatabase());
    list.setOrder(order);
    const std::vector<QString>& keys = keystrokes(order);
    size_t i = 0;
    qint64 moved = 0;
    for (auto _ : state) {
        const QuickSearchList::Found found = list.find(keys[i++ % keys.size()]);
        moved += found.outcome == QuickSearchList::Found::Row;
        benchmark::DoNotOptimize(list.codeAt(found.row));
    }
    state.counters["moved"] = benchmark::Counter(double(moved) / double(state.iterations()));
    state.SetLabel(consult::searchOrderCaptions().at(int(order)).toStdString());
}

void QuickSearchKeystrokeNoMatch(benchmark::State& state)
{
    QuickSearchList list(registerDatabase());
    list.setOrder(SearchOrder::Nome);
    for (auto _ : state) {
        const QuickSearchList::Found found = list.find("zzzq");
        benchmark::DoNotOptimize(found.row);
    }
}

// Fragments from everywhere in the names to nowhere: the frequent surname, rarer
// combinations around the point where the store turns from the order's scan to the
// substring index, a fragment in no name, and two shorter than a trigram.
const char* const kFragments[] = {"SILVA",        "zanella",   "SCHMIDT ZANELLA", "JORGE ZANELLA SCHMIDT",
                                  "Vinícius Becker", "QXZWK",  "ÇÃO",             "QX",
                                  "IL"};

void NameSearchFirstPage(benchmark::State& state)
{
    const QString fragment = QString::fromUtf8(kFragments[state.range(0)]);
    QString plan = QStringLiteral("scan");
    registerDatabase()->setTrace([&](const QString& s) {
        if (s.contains(QLatin1String("_sx_")) && s.contains(QLatin1String("ORDER BY")))
            plan = QStringLiteral("index");
    });
    for (auto _ : state) {
        consult::NameSearchList list(registerDatabase(), fragment);
        benchmark::DoNotOptimize(list.model().rowCount());
    }
    registerDatabase()->setTrace({});
    state.SetLabel(QStringLiteral("%1 (%2)").arg(fragment, plan).toStdString());
}

// How many names hold each fragment (a scan, once, outside the measures).
void printFragmentCounts()
{
    for (const char* f : kFragments) {
        store::Query q(registerDatabase(), "SELECT count(*) FROM CLIFOR WHERE vv_fold(NOME) LIKE :p");
        q.bind("p", QLatin1Char('%') + store::foldKey(QString::fromUtf8(f)) + QLatin1Char('%'));
        q.exec();
        std::fprintf(stderr, "%-24s in %lld names\n", f, q.value(0).toLongLong());
    }
}

// Opening the register marks the clients without an active flag as active: with every
// flag set, the statement through the partial index of the empty flags, and the same
// statement kept off that index (every row read), as before the index.
void ActiveFlagFill(benchmark::State& state)
{
    auto db = registerDatabase();
    clifor::NormalizaAtivo(*db);
    const bool scan = state.range(0) == 1;
    for (auto _ : state) {
        if (scan)
            benchmark::DoNotOptimize(db->execute(QStringLiteral(
                "UPDATE CLIFOR SET ATIVO = TRUE WHERE (CASE WHEN ATIVO IS NULL THEN 1 ELSE 0 END) = 1")));
        else
            benchmark::DoNotOptimize(clifor::NormalizaAtivo(*db));
    }
    state.SetLabel(scan ? "every row read" : "partial index");
}

}  // namespace

BENCHMARK(QuickSearchOpen)
    ->Arg(int(SearchOrder::Nome))
    ->Arg(int(SearchOrder::Codigo))
    ->Arg(int(SearchOrder::Cidade))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(QuickSearchKeystroke)
    ->Arg(int(SearchOrder::Nome))
    ->Arg(int(SearchOrder::Codigo))
    ->Arg(int(SearchOrder::Cidade))
    ->Arg(int(SearchOrder::Fantasia))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(QuickSearchKeystrokeNoMatch)->Unit(benchmark::kMillisecond);
BENCHMARK(NameSearchFirstPage)->DenseRange(0, int(std::size(kFragments)) - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(ActiveFlagFill)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    registerDatabase();  // build outside the measured runs
    typed();
    printFragmentCounts();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
