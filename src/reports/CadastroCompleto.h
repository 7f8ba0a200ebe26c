#pragma once
#include <QDate>
#include <QString>
#include <optional>

#include "reports/ReportSteps.h"

// The full register of the branch's clients: five printed lines per client (name and main
// address, trade name and billing address, tax numbers and delivery address, phones and
// purchase figures, salesperson, contact and notes), 132 columns, walked in name or code
// order straight through the register's own keys, so a register of any size is printed a
// block of rows at a time.
namespace reports {

inline const QString kCadastroCompletoCaption = QStringLiteral("Relatorio do Cadastro - Completo");
inline const QString kOrdemAlfabetica = QStringLiteral("Alfabetica");
inline const QString kOrdemCodigo = QStringLiteral("Codigo");
inline const QString kNomeInicialPadrao = QString(22, QLatin1Char('A'));
inline const QString kNomeFinalPadrao = QString(25, QLatin1Char('Z'));
inline const QString kSelecioneOrdem = QStringLiteral("Selecione a ordem do relatório!");

inline const QString kDataInicialMaior = QStringLiteral("A data inicial é maior que a data final!");

// What the window holds, as typed.
struct CadastroCompletoRequest {
    int filial = 1;
    QString ordem;  // kOrdemAlfabetica or kOrdemCodigo; anything else is no order
    QString nomeInicial = kNomeInicialPadrao;
    QString nomeFinal = kNomeFinalPadrao;
    QString codigoInicial = QStringLiteral("000000");
    QString codigoFinal = QStringLiteral("999999");
    QString dataInicial;  // "__/__/____" or empty: not filled
    QString dataFinal;
    bool imprimirInativos = true;
};

enum class OrdemCadastro { Alfabetica, Codigo };

// The request read: the numbers and dates it names.
struct CadastroCompletoFiltro {
    int filial = 1;
    OrdemCadastro ordem = OrdemCadastro::Codigo;
    QString nomeInicial = kNomeInicialPadrao;
    QString nomeFinal = kNomeFinalPadrao;
    int codigoInicial = 0;
    int codigoFinal = 999999;
    // Both or neither: the registration-date filter applies only when both were filled.
    std::optional<QDate> dataInicial, dataFinal;
    bool imprimirInativos = true;
};

// Reads the request before anything is asked or opened. No order: "Selecione a ordem do
// relatório!"; a code that is not a whole number or a filled date that is not a date: the
// standard conversion message; a code or date range whose start lies after its end: its
// message. Each gives nullopt, and the report then stops.
std::optional<CadastroCompletoFiltro> readCadastroCompleto(const CadastroCompletoRequest& request);

// Writes the activity-log entry of a printing, then walks the register and writes the
// pages (from opening the output to closing it) with the print state the print dialog
// left. Returns whether the report was printed; a read failure shows its message.
bool printCadastroCompleto(const CadastroCompletoFiltro& filtro);

// The command line's "cadastro" (reports/CommandLine.h), on the login's branch:
//   --ordem alfabetica|codigo [--nome-inicial T] [--nome-final T] [--codigo-inicial N]
//   [--codigo-final N] [--data-inicial dd/mm/aaaa] [--data-final dd/mm/aaaa] [--inativos S|N]
void registerCadastroCompletoCommand();

}  // namespace reports
