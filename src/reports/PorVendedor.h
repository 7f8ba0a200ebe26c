#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// The listings by salesperson: the contacts logged in a period, per salesperson recorded on
// the contact and per client, and the clients' contact persons in the order of their
// birthday text, per salesperson of the client. Each salesperson starts a page; 132-column
// pages of the text report engine.
namespace reports {

enum class PorVendedorTipo { Contatos, Aniversarios };

inline const QString kTodosVendedores = QStringLiteral("000000-TODOS");

// What the report's window holds, as typed.
struct PorVendedorRequest {
    int filial = 1;                              // the listings work on branch 1
    QString vendedor = kTodosVendedores;         // a "Vendedor" entry: its first six characters are the code
    PorVendedorTipo tipo = PorVendedorTipo::Contatos;
    QString de, ate;                             // contact period, dd/mm/yyyy (contacts listing only)
    QString clienteDe = QStringLiteral("000000");
    QString clienteAte = QStringLiteral("999999");
};

// A "Vendedor" entry: the code as six digits, "-" and the name.
QString vendedorEntry(int code, const QString& nome);
// "000000-TODOS" followed by the branch's salespeople in code order. Throws store::Error.
QStringList vendedorEntries(int filial);

// One contact of the contacts listing.
struct ContatoVendedor {
    int codVende = 0;
    QString nomeVende;
    int codCliente = 0;
    QString nomeCli, foneCli;
    QDate dataContato;
    QString comprador;
    QDate proxContato;
    QString fonePess, celular;
    QString observacoes;
};

// One contact person of the birthdays listing.
struct AniversarioVendedor {
    int codVende = 0;
    QString nomeVende;
    QString nome, aniversario, telefone, celular, email;
    QString nomeCli;
};

// The contacts of the branch logged in [de, ate] for clients in [clienteDe, clienteAte]
// (vendedor 0: every salesperson), by salesperson name, client name and contact number.
// A contact whose client, salesperson or person has no row is left out. Throws store::Error.
QList<ContatoVendedor> readContatosPorVendedor(int filial, int vendedor, int clienteDe, int clienteAte,
                                                 const QDate& de, const QDate& ate);
// The contact persons of the branch's clients in [clienteDe, clienteAte] whose client has a
// salesperson (vendedor 0: any), by salesperson name, birthday text and person name.
QList<AniversarioVendedor> readAniversariosPorVendedor(int filial, int vendedor, int clienteDe, int clienteAte);

// Write the rows as pages into the engine's buffer (the output is already open).
void layoutContatosPorVendedor(const QList<ContatoVendedor>& rows);
void layoutAniversariosPorVendedor(const QList<AniversarioVendedor>& rows);

// Prints the chosen listing with the print state the print dialog left: reads and checks
// the typed values first (a wrong code or date shows the standard message and nothing is
// opened), reads the rows, then runs the pages up to the closing character 18. Returns
// whether the listing was printed (no rows prints no page but counts).
bool printPorVendedor(const PorVendedorRequest& request);

// The command line's "porvendedor" (reports/CommandLine.h), on branch 1 as the window:
//   [--tipo contatos|aniversarios] [--vendedor N (0: all)] [--de dd/mm/aaaa --ate dd/mm/aaaa]
//   [--cliente-de N] [--cliente-ate N]; the dates are needed by the contacts listing.
void registerPorVendedorCommand();

}  // namespace reports
