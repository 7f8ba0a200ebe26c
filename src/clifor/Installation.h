#pragma once
// What the client register does differently per installation (LoginContext.FatModNf), one
// named rule each, so that the register window asks by name and a new installation is
// added here, in one place.
#include <QString>
#include <optional>

namespace clifor::rules {

// ---- the window ----

// The window opens near the top-left corner of the screen (0, 50).
bool opensNearTop(int fatModNf);
// Entering the search box keeps what was typed in it before.
bool keepsSearchText(int fatModNf);
// "Incluir" and "Alterar" ask the register's access code again.
bool asksRegisterAccessToEdit(int fatModNf);
// The accounting-code box is shown.
bool showsAccountingCode(int fatModNf);
// The list starts in the "Fantasia" order rather than "Nome".
bool startsByFantasia(int fatModNf);
// The "Num. On Line" box is offered.
bool showsNumOnLine(int fatModNf);
// The branch whose chart of accounts the account pick list shows.
int accountsBranch(int fatModNf, int filial);
// Entering a salesperson or classification list asks access code 103 first.
bool guardsSalespersonLists(int fatModNf);

// The personal-data tab starts on the parents' names when the documents may be changed,
// else on the marital status.
bool focusesPersonalDocuments(int fatModNf);
// The register keeps associates: marriage, last payment and children ("Civil").
bool keepsChildren(int fatModNf);
// A salesperson serves the client per product group ("Grupo produto").
bool assignsSalespersonPerGroup(int fatModNf);

// ---- a new client ----

// The state a new client starts with; empty for none.
QString newClientState(int fatModNf);
// The minimum order value a new client starts with.
std::optional<double> newClientMinimumOrder(int fatModNf);
// The country code a new client starts with; empty for none.
QString newClientCountry(int fatModNf);
// The credit tab is shown for a new client whatever the operator's permissions.
bool showsCreditTabOnInsert(int fatModNf);
// Only administrators and supervisors change who the client is (name, trade name, notes,
// tax number).
bool locksIdentity(int fatModNf);

// ---- checks while editing and at "Gravar" ----

// Entering the credit limit of a new client of the miscellaneous-creditor interval says
// it is a cash client.
bool warnsCashClient(int fatModNf);
// A changed credit limit needs no access code.
bool creditLimitNeedsNoAccess(int fatModNf);
// Leaving a cash payment term needs access code 216.
bool guardsCashTerm(int fatModNf);
// A changed credit limit is written to the activity log at save.
bool logsCreditLimitChange(int fatModNf);
// A new client's credit limit is capped (kNewClientCreditCap51) and its save asks access
// code 41 unless the program runs a service order.
bool guardsNewClientSave(int fatModNf);
// Each alteration keeps a register renewal row (RenovCli.db).
bool keepsRenewals(int fatModNf);
// A changed first salesperson dates the change in NumRadio.
bool datesSalespersonChange(int fatModNf);
// A new client records the operator who added it (UsuInclusao).
bool recordsInsertingUser(int fatModNf);

}  // namespace clifor::rules
