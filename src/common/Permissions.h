#pragma once
#include <QString>

#include "store/Schema.h"

namespace common {

// Permissions are granted to groups of operators per branch in the suite's login database
// (a directory of its own, LoginContext.BaseLogin). A permission is a name; a name that
// begins with "Bloqueia(o)" is a block: holding it forbids the function.

// The login database's tables, and their registration in the schema registry.
store::TableDef gruposPorUsuarioTable();
store::TableDef permissoesPorGrupoTable();
store::TableDef gruposUsuariosTable();
store::TableDef permissoesTable();
void registerPermissionTables();

// True when the name starts with "Bloqueia(o)".
bool isBlockName(const QString& nomePermissao);

// For an ordinary name, true when the operator may use the function; for a block name,
// true when he is blocked. With `mensagem` the operator is told when refused or blocked.
// The operator's permissions and the catalogue of names are read once into memory and
// answered from there until ResetPermissions (or until a check names another login
// database, branch or operator). Any error reading them is shown and gives false.
bool TemPermissao(const QString& baseLogin, const QString& filial, const QString& usuario,
                  const QString& nomePermissao, const QString& nivel, bool mensagem);

// Drops both in-memory copies; the next check reads the login database again.
void ResetPermissions();

// The check as a window asks it, with the login context's values. Only in suite-launched
// mode with permission control (OsExec and ControlaPermissoes) is the login database
// consulted; otherwise nothing is read and the answer is that of a permitted action:
// true for an ordinary name, false (not blocked) for a block name.
bool PermissaoOperador(const QString& nomePermissao, bool mensagem);

}  // namespace common
