#pragma once
#include <QList>
#include <QString>

#include "reports/PorVendedor.h"

// The client cards by salesperson: for each client of a salesperson (or of every one) the
// client's name, city and phone, then the contact persons and the equipment units. Each
// salesperson starts a page; 132-column pages of the text report engine.
namespace reports {

// What the report's window holds, as typed.
struct FichaClienteRequest {
    int filial = 1;                       // the cards work on branch 1
    QString vendedor = kTodosVendedores;  // a "Vendedor" entry: its first six characters are the code
    bool soComPessoaOuEquipamento = false;  // leave out clients without persons and without equipment
};

struct FichaPessoa {
    QString nome, cargo, telefone, celular, aniversario, email;
};

// A unit of the client with the descriptions of its catalogue entry, type, brand and
// model (empty where the catalogue has no row).
struct FichaEquipamento {
    QString descricao, tipo, marca, modelo;
};

struct FichaCliente {
    int codVende = 0;
    QString nomeVende;
    int codCliente = 0;
    QString nome, cidade, telefone;
    QList<FichaPessoa> pessoas;           // in sequence order
    QList<FichaEquipamento> equipamentos;  // in unit order
};

// The branch's clients whose salesperson is a salesperson of the branch (vendedor 0: any),
// by salesperson name and client name, each with its persons and units. With
// `soComPessoaOuEquipamento` a client without either is left out. Throws store::Error.
QList<FichaCliente> readFichasCliente(int filial, int vendedor, bool soComPessoaOuEquipamento);

// Writes the cards as pages into the engine's buffer (the output is already open).
void layoutFichasCliente(const QList<FichaCliente>& cards);

// Prints the cards with the print state the print dialog left: a "Vendedor" entry that is
// not a code shows the standard message and nothing is opened. Returns whether the report
// was printed (no clients prints no page but counts).
bool printFichaCliente(const FichaClienteRequest& request);

// The command line's "ficha" (reports/CommandLine.h), on branch 1 as the window:
//   [--vendedor N (0: all)] [--so-com-dados S|N (default N)]
void registerFichaClienteCommand();

}  // namespace reports
