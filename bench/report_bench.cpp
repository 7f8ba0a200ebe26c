// The text report engine on a large report: 100,000 data lines of 132 columns, five
// fields each, written through EscreveTexto with a page head every 56 data lines
// (CabecalhoPagina, 1,786 pages of 66 lines), output page by page by ImprimePagina to
// a file, as destination 'V' of a command-line report does.
//   Report100kLines           the rows made in memory first: the engine's part alone
//   Report100kLinesFromQuery  the rows read by a query of a 100,000-row table (SQLite,
//                             made once per run before the clock starts): query to file
// See README.md.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <vector>

#include "desktop/Clock.h"
#include "desktop/Paths.h"
#include "reports/TextReport.h"
#include "store/Database.h"
#include "store/Query.h"
#include "store/Schema.h"
#include "store/Transaction.h"
#include "shell/LoginContext.h"

namespace {

constexpr int kRows = 100000;
constexpr int kLastDataLine = 62;

struct Row {
    QString codigo, nome, fone, data, valor;
};

const std::vector<Row>& rows()
{
    static const std::vector<Row> r = [] {
        std::vector<Row> out;
        out.reserve(kRows);
        for (int i = 0; i < kRows; ++i) {
            out.push_back(Row{QString::asprintf("%6.6d", i + 1), QStringLiteral("CLIENTE DE TESTE NUMERO %1").arg(i),
                              QStringLiteral("(51)3333-%1").arg(i % 10000, 4, 10, QLatin1Char('0')),
                              QStringLiteral("14/12/2026"), QString::asprintf("%14.2f", i * 1.25)});
        }
        return out;
    }();
    return r;
}

// Runs the report over the rows `forEachRow` hands out, one iteration per benchmark loop.
template <class ForEachRow>
void runReport(benchmark::State& state, ForEachRow forEachRow)
{
    QTemporaryDir dir;
    desktop::Paths::setHome(dir.path());
    shell::loginContext().NomeSistema = QStringLiteral("VOCAL-VENDA");
    shell::loginContext().FilialNome = QStringLiteral("MATRIZ");
    const QString out = dir.filePath(QStringLiteral("relatorio.txt"));
    for (auto _ : state) {
        reports::PrintState& s = reports::printState();
        s = reports::PrintState{};
        s.outputFileOverride = out;
        s.pageLength = 66;
        s.pageWidth = 132;
        s.currentLine = 99;
        s.pageNumber = 0;
        reports::AbreRelatorio();
        reports::LimpaPagina();
        forEachRow([&s](const Row& r) {
            if (s.currentLine >= kLastDataLine) {
                reports::CabecalhoPagina(QStringLiteral("RELACAO DE CLIENTES"), QStringLiteral("TODOS OS VENDEDORES"));
                reports::EscreveTexto(++s.currentLine, 1, QStringLiteral("CODIGO NOME"));
            }
            const int l = ++s.currentLine;
            reports::EscreveTexto(l, 1, r.codigo);
            reports::EscreveTexto(l, 8, r.nome);
            reports::EscreveTexto(l, 60, r.fone);
            reports::EscreveTexto(l, 80, r.data);
            reports::EscreveTexto(l, 119, r.valor);
        });
        reports::ImprimePagina();
        reports::FechaRelatorio();
        state.counters["pages"] = s.pageNumber - 1;
    }
    state.counters["bytes"] = double(QFileInfo(out).size());
}

void BM_Report100kLines(benchmark::State& state)
{
    runReport(state, [](const auto& print) {
        for (const Row& r : rows())
            print(r);
    });
}
BENCHMARK(BM_Report100kLines)->Unit(benchmark::kMillisecond)->Iterations(3);

// The rows in a table of their own, written once.
std::shared_ptr<store::Database> rowsDatabase(const QString& dir)
{
    using store::FieldType;
    auto db = store::Database::open(dir);
    store::TableDef def;
    def.fileName = QStringLiteral("Linhas.db");
    def.fields = {{"Codigo", FieldType::Int32, 0, true},
                  {"Nome", FieldType::Text, 40},
                  {"Fone", FieldType::Text, 20},
                  {"Data", FieldType::Date},
                  {"Valor", FieldType::Float}};
    def.primaryKey = {"Codigo"};
    db->createTable(def);
    store::Transaction tx(db);
    for (int i = 0; i < kRows; ++i) {
        db->execute(QStringLiteral("INSERT INTO Linhas (Codigo, Nome, Fone, Data, Valor) VALUES (:c, :n, :f, :d, :v)"),
                    {{"c", i + 1},
                     {"n", QStringLiteral("CLIENTE DE TESTE NUMERO %1").arg(i)},
                     {"f", QStringLiteral("(51)3333-%1").arg(i % 10000, 4, 10, QLatin1Char('0'))},
                     {"d", QDate(2026, 12, 14)},
                     {"v", i * 1.25}});
    }
    tx.commit();
    return db;
}

void BM_Report100kLinesFromQuery(benchmark::State& state)
{
    QTemporaryDir dataDir;
    const auto db = rowsDatabase(dataDir.path());
    runReport(state, [&db](const auto& print) {
        store::Query q(db, QStringLiteral("SELECT Codigo, Nome, Fone, Data, Valor FROM Linhas ORDER BY Codigo"));
        Row r;
        for (q.exec(); !q.eof(); q.next()) {
            r.codigo = QString::asprintf("%6.6d", q.value(0).toInt());
            r.nome = q.value(1).toString();
            r.fone = q.value(2).toString();
            r.data = q.value(3).toDate().toString(QStringLiteral("dd/MM/yyyy"));
            r.valor = QString::asprintf("%14.2f", q.value(4).toDouble());
            print(r);
        }
    });
}
BENCHMARK(BM_Report100kLinesFromQuery)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
