#pragma once
#include <QDate>
#include <memory>

namespace store {
class Database;
}

namespace demo {

// Stock history kinds the demo invoices carry (`Est_Hist` of NOTAS, `Parametro` of an
// item): below 50 the stock comes in, above 50 it goes out, 50 leaves it as it is.
inline constexpr int kHistPurchase = 1;       // entrada por compra
inline constexpr int kHistSaleReturn = 12;    // devolucao de venda
inline constexpr int kHistNoMovement = 50;    // remessa / servico: no stock movement
inline constexpr int kHistSale = 51;          // venda dentro do estado
inline constexpr int kHistSaleOutside = 61;   // venda fora do estado

// The invoicing and stock modules' side of the demo: the history kinds `HISTEST`, the
// products `ESTPROMA` of every branch (brands, references, supplier references, units
// and classification levels), the items `notai` of every invoice already in `NOTAS`
// (its issue date filled in too) and, for the first clients of branch 1, a purchase
// return, a shipment that does not move the stock and a sale mixing goods with a service,
// so a client's product movement shows entries, exits and items of parameter 50.
void fillDemoInvoices(const std::shared_ptr<store::Database>& db, int branches, const QDate& today);

// For the benchmarks: appends invoices with `items` items in all, spread over the
// clients `firstClient` .. `firstClient + clients - 1` of `filial` (one to three items an
// invoice, entry dates over the last three years before `today`), invoice numbers after
// the branch's highest. Writes the history kinds and the branch's products first when
// they are missing, so every item joins. Prepared inserts in one transaction.
void addInvoiceItems(const std::shared_ptr<store::Database>& db, int filial, int firstClient, int clients,
                     int items, const QDate& today);

}  // namespace demo
