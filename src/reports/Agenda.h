#pragma once
#include <QDate>
#include <QList>
#include <QString>

// The contact agenda: every logged contact of one salesperson whose next-contact date
// falls in a period, in date order, with the client's phone, the person to ask for and
// the notes of the last talk, on 132-column pages of the text report engine.
namespace reports {

// What the agenda's print panel holds, as typed.
struct AgendaRequest {
    int filial = 0;            // branch of the contacts
    int vendedor = 0;          // Cod_Vende of the salesperson
    QString vendedorNome;      // NOME_VENDE, printed under every page head
    QString de, ate;           // next-contact period, dd/mm/yyyy
    QString clienteDe = QStringLiteral("0");
    QString clienteAte = QStringLiteral("999999");
};

// One line of the agenda.
struct AgendaContact {
    QDate proxContato;
    QString cliente;    // client's NOME (empty when the client row is missing)
    QString fone;       // client's TELEFONE1
    QDate dataContato;
    QString pessoa;     // contact person's Nome (empty when none)
    QString celular;    // contact person's Celular
    QString observacoes;
};

// The salesperson's contacts of the branch whose next contact lies in [de, ate] and whose
// client code lies in [clienteDe, clienteAte] (both ends included), by next-contact date.
// Reads Contatos.db and CttCliFo.db where the alias ZELVAR points, and CLIFOR where the
// register reads it. Throws store::Error.
QList<AgendaContact> readAgenda(int filial, int vendedor, const QDate& de, const QDate& ate, int clienteDe,
                                int clienteAte);

// Writes the contacts as pages into the engine's buffer (the output is already open).
void layoutAgenda(const QString& title, const QString& vendedorNome, const QList<AgendaContact>& contacts);

// "AGENDA DE CONTATOS COM CLIENTES DE: <de> A <ate>".
QString agendaTitle(const QString& de, const QString& ate);

// Prints the agenda with the print state the print dialog left: reads and checks the typed
// values first (a wrong date or code shows the standard message and nothing is opened),
// reads the contacts, then runs the pages from the first to the closing character 18.
// Returns whether the agenda was printed (an empty period prints no page but counts).
bool printAgenda(const AgendaRequest& request);

// The command line's "agenda" (reports/CommandLine.h), for the branch logged into:
//   --vendedor N --de dd/mm/aaaa --ate dd/mm/aaaa [--cliente-de N] [--cliente-ate N]
void registerAgendaCommand();

}  // namespace reports
