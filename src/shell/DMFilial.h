#pragma once
#include <QString>

#include "store/Query.h"
#include "store/Table.h"

namespace shell {

// The branch tables of the open company, created once at start. Every table is found
// through the ZELVAR alias when it is opened, so it belongs to the company chosen then.
// The configuration tables marked "linked" follow the current row of TFilial.
class TDMFilial {
public:
    TDMFilial();
    ~TDMFilial();
    TDMFilial(const TDMFilial&) = delete;
    TDMFilial& operator=(const TDMFilial&) = delete;

    store::Table TFilial;              // Filial.DB (master)
    store::Table TEscriCfg;            // Escricfg.DB, linked
    store::Table TEstoqCfg;            // Estoqcfg.DB, linked
    store::Table TCreCfg;              // CRECFG.DB, linked
    store::Table TFaturCfg;            // FATURCFG.DB, linked
    store::Table TAcesso;              // Acesso.db
    store::Table TLimitCod;            // LIMITCOD.DB
    store::Table TPedidCfp;            // PEDIDCFG.DB, linked
    store::Table TFil;                 // Filial.DB, second view, linked
    store::Table TContCfg;             // CONTCFG.DB
    store::Table TDadosFilialCompl;    // Filial2.DB, linked
    store::Table TCodListaServIss;     // CodListaServicosISS.DB
    store::Table TFaturCfgNumeracoes;  // FaturCfg_Numeracoes.DB, in branch order

    // The company list of the suite install directory, by name: Codigo, Nome, Diretorio,
    // LOJA, MULTIEMPRESAS, CLIENTEUNICO, PRODUTOUNICO.
    store::Query QListaEmpresasDb();
    // "003 - NAME": the list's code-and-name column.
    static QString CalcCodNome(int codigo, const QString& nome);

    // The tables the company window closes when the program ends.
    void closeAtProgramEnd();

private:
    void link(store::Table& detail);
};

// The one instance of the run (empty before it is created and after it is destroyed).
extern TDMFilial* DMFilial;

// The alias every company table is reached through.
inline const char* const kZelvar = "ZELVAR";

}  // namespace shell
