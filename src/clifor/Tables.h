#pragma once
#include <QStringList>

#include "store/Schema.h"

namespace store {
class Database;
}

namespace clifor {

// Declares the client/supplier tables (CLIFOR.DB and its satellites, the code
// intervals of Limitcod.DB) and the lookup tables the register reads, in the
// process's schema registry. Safe to call any number of times.
//
// The lookup tables belong to other modules of the suite; they are declared here
// only when no other module has declared them yet, with the columns the register
// reads, so that a fresh data directory can be created from the registry.
void registerTables();

// CLIFOR's order (branch, city, name), compared with case.
inline constexpr const char* kClientCityIndex = "Filial/Cidade";
// CLIFOR's orders (branch, state, city, name, code) and (branch, city, state, name, code),
// compared with case: the clients-by-city listing walks them.
inline constexpr const char* kStateCityNameIndex = "Filial/Estado/Cidade/Nome";
inline constexpr const char* kCityStateNameIndex = "Filial/Cidade/Estado/Nome";

// The code-interval table, one row per branch. Declared once, here; other
// modules that keep it open (the branch data) take this definition.
store::TableDef limitcodTable();

// Names of the tables registerTables() declares, the register's own first.
QStringList registerTableNames();
QStringList lookupTableNames();

// Creates, in `db`, every table of registerTableNames() and lookupTableNames()
// that does not exist yet (registering the definitions first).
void createTables(store::Database& db);

}  // namespace clifor
