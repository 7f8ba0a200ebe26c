#pragma once
#include <QDate>
#include <QStringList>
#include <memory>

namespace store {
class Database;
}

namespace contacts {

// The small registers around a client: its further e-mail addresses
// (Nfe_email_clientes.DB), its additional addresses (Endereco.DB) and the payment term
// given to each fiscal operation code (ConPagPorFornCFOP.DB), kept by this library; and
// the operation natures (Natuoper.DB), kept by the suite's invoicing module and declared
// here with the columns the payment-term register reads. Safe to call any number of times.
// It also has an insert the register cancels take the e-mail addresses typed under its code
// (clifor::addCancelledInsertFollowUp).
void registerSideRegisterTables();
QStringList sideRegisterTableNames();
// Creates the tables of sideRegisterTableNames() that `db` does not have yet.
void createSideRegisterTables(store::Database& db);

// The demonstration rows: e-mail addresses and additional addresses for the first clients
// of branch 1, operation natures and payment terms per operation code; one address is
// named as the delivery address of one of the client's invoices (Notas3), when it has one.
void fillDemoSideRegisters(const std::shared_ptr<store::Database>& db, const QDate& today);

}  // namespace contacts
