/*
 * Holds one set of branch tables opened through the ZELVAR alias. It registers the live instance
 * in the DMFilial global and ties the configuration tables to the current TFilial row.
 */
#include "shell/DMFilial.h"

#include "desktop/Paths.h"
#include "store/Database.h"

namespace shell {

TDMFilial* DMFilial = nullptr;

TDMFilial::TDMFilial()
    : TFilial(kZelvar, "Filial"),
      TEscriCfg(kZelvar, "Escricfg"),
      TEstoqCfg(kZelvar, "Estoqcfg"),
      TCreCfg(kZelvar, "CRECFG"),
      TFaturCfg(kZelvar, "FATURCFG"),
      TAcesso(kZelvar, "Acesso"),
      TLimitCod(kZelvar, "LIMITCOD"),
      TPedidCfp(kZelvar, "PEDIDCFG"),
      TFil(kZelvar, "Filial"),
      TContCfg(kZelvar, "CONTCFG"),
      TDadosFilialCompl(kZelvar, "Filial2"),
      TCodListaServIss(kZelvar, "CodListaServicosISS"),
      TFaturCfgNumeracoes(kZelvar, "FaturCfg_Numeracoes")
{
    // Each listed table is tied to TFilial through the Filial field on both sides.
    for (store::Table* t : {&TEscriCfg, &TEstoqCfg, &TCreCfg, &TFaturCfg, &TPedidCfp, &TFil, &TDadosFilialCompl})
        link(*t);
    DMFilial = this;
}

TDMFilial::~TDMFilial()
{
    // Only the instance still registered clears the global, so destroying another instance leaves
    // it in place.
    if (DMFilial == this)
        DMFilial = nullptr;
}

void TDMFilial::link(store::Table& detail)
{
    detail.setMasterSource(&TFilial, {"Filial"}, {"Filial"});
}

store::Query TDMFilial::QListaEmpresasDb()
{
    // The suite database is opened afresh on each call.
    store::Query q(store::Database::open(desktop::Paths::suiteDir()),
                   "SELECT Codigo, Nome, Diretorio, LOJA, MULTIEMPRESAS, CLIENTEUNICO, PRODUTOUNICO "
                   "FROM Empresa ORDER BY Nome");
    q.exec();
    return q;
}

QString TDMFilial::CalcCodNome(int codigo, const QString& nome)
{
    // The code is padded to three digits and the result is cut to 30 characters: 3 and "LOJA
    // CENTRO" give "003 - LOJA CENTRO", and code 1234 keeps all four digits.
    return QString("%1 - %2").arg(codigo, 3, 10, QChar('0')).arg(nome).left(30);
}

void TDMFilial::closeAtProgramEnd()
{
    for (store::Table* t : {&TAcesso, &TCreCfg, &TEscriCfg, &TLimitCod, &TEstoqCfg, &TFaturCfg, &TFilial})
        t->close();
}

}  // namespace shell
