#pragma once
#include <QList>

#include "store/Schema.h"

namespace common {

// Tables that the suite's receivables, invoicing and ordering modules keep and this
// module only reads (the bills consult alone writes a bill's balance and days late):
// bills `Duplicat`, their settlements `BAIXADPL`, settlement kinds `Histcc`, invoices
// `NOTAS` and their delivery data `Notas3`, orders `Pdcps` and items `Pdcpi`, and the
// lookups `TIPOD_CC`, `CUSTOCC`, `CONTRATO`; invoice items `notai`, stock history kinds
// `HISTEST`, products `ESTPROMA`; service orders `ORCAOFIC` with items `OrcaOfii`, second
// part `OrcaOfic_2` and serviced equipment `Compress`. Each is declared here with every column
// a window reads and the orders the windows walk.
QList<store::TableDef> suiteModuleTables();
void registerSuiteModuleTables();

// Index names other libraries walk.
inline constexpr const char* kBillsByDueDate = "Vencimento";   // Duplicat: client, due date, number
inline constexpr const char* kBillsByEntry = "Entrada";        // Duplicat: client, entry date, number
inline constexpr const char* kBillsByInvoice = "Nota";         // Duplicat: client, invoice number
inline constexpr const char* kInvoicesByEntry = "Data Entrada";  // NOTAS: branch, entry date
inline constexpr const char* kInvoicesByClient = "Cliente";    // NOTAS: branch, client, entry date
inline constexpr const char* kDeliveryAddress = "Endereco";    // Notas3: client, delivery address
inline constexpr const char* kInvoiceItemsByClient = "Cliente";   // notai: branch, client, entry date
inline constexpr const char* kInvoiceItemsByProduct = "Produto";  // notai: branch, product, entry date
inline constexpr const char* kServiceOrdersByClient = "Cliente";  // ORCAOFIC: branch, client, entry date
inline constexpr const char* kOrdersByClient = "Cliente";      // PDCPS: branch, system, client, order

}  // namespace common
