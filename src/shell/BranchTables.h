#pragma once
#include <QStringList>

#include "store/Schema.h"

namespace shell {

// Tables of a company's branches (Filial.DB and the per-module configuration tables),
// the access codes and operators, and the suite's company catalogue.
store::TableDef filialTable();
store::TableDef acessoTable();
store::TableDef usuariosTable();
store::TableDef empresaTable();  // the catalogue as the suite creates it, before the upgrade

// Registers every table above, plus the other configuration tables, in the schema registry.
void registerBranchTables();

// Tables that live in the suite install directory, not in a company's data directory.
QStringList suiteTables();

}  // namespace shell
