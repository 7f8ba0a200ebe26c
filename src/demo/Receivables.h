#pragma once
#include <QDate>
#include <memory>

namespace store {
class Database;
}

namespace demo {

class Sample;

// The receivables, invoices and orders that the suite's other modules would have written
// for the clients of a company's branches: settlement kinds, document kinds, cost
// centres, contracts, banks, accounts; per client invoices with their bills, the bills'
// settlements (paid, partly paid, overpaid, overdue, not yet due, settlements of a kind
// that does not reduce the balance and, on one client, of a kind missing from the
// history list) and open orders. The bills' balance and days late are stored as the
// receivables module leaves them on `today`.
void fillDemoReceivables(const std::shared_ptr<store::Database>& db, int branches, Sample& sample,
                         const QDate& today);

// Appends `bills` bills with `settlementsPerBill` settlements each (settlement kind 1) to
// one client, bill numbers after those it has. For the benchmarks. One transaction.
void addClientBills(const std::shared_ptr<store::Database>& db, int filial, int client, int bills,
                    int settlementsPerBill, const QDate& today);

}  // namespace demo
