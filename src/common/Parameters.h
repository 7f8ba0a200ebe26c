#pragma once
#include <QString>

#include "store/Schema.h"

namespace common {

// The suite's name/value settings per branch (ParametrosEmpresa), read once into
// memory and answered from that copy until ResetParameters drops it.

// Definition of ParametrosEmpresa, and its registration in the schema registry.
store::TableDef parametrosEmpresaTable();
void registerParametersTable();

// Branch text: the branch number in decimal, or "-ZERO-" for every branch.
// `database` is an alias name ("Zelvar").
void LoadParameters(const QString& database, const QString& branch);
bool ParamBoolean(const QString& database, const QString& branch, const QString& name);
QString ParamText(const QString& database, const QString& branch, const QString& name);
void ResetParameters();

// One value of an ini file, read the way Windows reads its profile files: section and
// key match without regard to case, backslashes and commas are kept as written.
// A missing file, section or key gives empty text.
QString ReadIniText(const QString& fileName, const QString& section, const QString& key);

}  // namespace common
