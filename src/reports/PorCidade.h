#pragma once
#include <QString>
#include <QStringList>
#include <optional>

#include "reports/ReportSteps.h"

// The branch's clients grouped by city (optionally by state, then city), two lines per
// client, 136 columns. The clients are read a block at a time in the listing's order, so a
// register of any size prints without holding it.
namespace reports {

inline const QString kPorCidadeCaption = QStringLiteral("Clientes por Cidade");
inline const QString kCidadeFinalPadrao = QString(31, QLatin1Char('z'));
inline const QString kNomeFinalPorCidade = QString(27, QLatin1Char('z'));
inline constexpr int kPorCidadeWidth = 136;

inline const QString kCidadeInicialMaior = QStringLiteral("A cidade inicial é maior que a cidade final!");
inline const QString kNomeInicialMaior = QStringLiteral("O nome inicial é maior que o nome final!");

// What the window holds, as typed.
struct PorCidadeRequest {
    int filial = 1;
    QString codigoInicial = QStringLiteral("000000");
    QString codigoFinal = QStringLiteral("999999");
    QString cidadeInicial;
    QString cidadeFinal = kCidadeFinalPadrao;
    QString nomeInicial;
    QString nomeFinal = kNomeFinalPorCidade;
    QString estado;  // empty: every state; otherwise compared exactly as typed
    bool imprimirInativos = true;
    bool separarPorEstado = false;
    QStringList cidadesSelecionadas;  // the cities picked for the filter
    QStringList cidadesDaLista;       // every city the pick list offered
};

struct PorCidadeFiltro {
    int filial = 1;
    int codigoInicial = 0;
    int codigoFinal = 999999;
    QString cidadeInicial, cidadeFinal, nomeInicial, nomeFinal;  // both ends included
    QString estado;
    bool imprimirInativos = true;
    bool separarPorEstado = false;
    QStringList cidades;  // empty: no filter by the picked cities
};

// Whether the picked cities narrow the listing: some are picked and not every city of the
// list is among them (every city picked lists the same as none).
bool filtraCidades(const QStringList& selecionadas, const QStringList& daLista);

// Reads the request before anything is asked or opened: a code that is not a whole number
// gives the standard conversion message; a code, city or name range whose start lies after
// its end, its message. Each gives nullopt.
std::optional<PorCidadeFiltro> readPorCidade(const PorCidadeRequest& request);

// Every distinct city of the register (all branches), in code order, without the empty one.
// Throws store::Error.
QStringList cidadesDoCadastro();

// Walks the clients and writes the pages, from opening the output to closing it, with the
// print state the print dialog left. Returns whether the listing was printed; a read
// failure shows its message.
bool printPorCidade(const PorCidadeFiltro& filtro);

// The command line's "porcidade" (reports/CommandLine.h), on the login's branch:
//   [--codigo-inicial N] [--codigo-final N] [--cidade-inicial T] [--cidade-final T]
//   [--nome-inicial T] [--nome-final T] [--estado UF] [--inativos S|N] [--por-estado S|N]
//   [--cidades "CIDADE A;CIDADE B"]
void registerPorCidadeCommand();

}  // namespace reports
