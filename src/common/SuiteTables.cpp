/*
 * Builds the store's schema descriptions for tables that other suite modules own, so this module
 * can open and walk them. Small helpers make each column from a name and a type. table() sets the
 * file name, columns and primary key, and withIndex() adds named indexes that match values
 * exactly. suiteModuleTables() gathers every definition into one list, and
 * registerSuiteModuleTables() adds each one to the store's global schema registry.
 */
#include "common/SuiteTables.h"

namespace common {

namespace {

using store::FieldDef;
using store::FieldType;
using store::IndexDef;
using store::TableDef;

// Only Text columns get a width, the third member of FieldDef. The other helpers give a name and a
// type only.
FieldDef text(const char* name, int width) { return {QString::fromLatin1(name), FieldType::Text, width}; }
FieldDef int16(const char* name) { return {QString::fromLatin1(name), FieldType::Int16}; }
FieldDef int32(const char* name) { return {QString::fromLatin1(name), FieldType::Int32}; }
FieldDef number(const char* name) { return {QString::fromLatin1(name), FieldType::Float}; }
FieldDef date(const char* name) { return {QString::fromLatin1(name), FieldType::Date}; }
// A memo has no width. ORCAOFIC's ServSolic and ServExec are its only uses.
FieldDef memo(const char* name) { return {QString::fromLatin1(name), FieldType::Memo}; }
// Used once, for Compress's Grupo flag.
FieldDef logical(const char* name) { return {QString::fromLatin1(name), FieldType::Boolean}; }

// Key columns are given as names and are not checked against the fields here. Each key name must
// be spelled as its field is: Notas3's key says cod_clifor, matching that table's lower-case
// field.
TableDef table(const char* fileName, QList<FieldDef> fields, QStringList key)
{
    TableDef def;
    def.fileName = QString::fromLatin1(fileName);
    def.fields = std::move(fields);
    def.primaryKey = std::move(key);
    return def;
}

// The walks compare codes and dates exactly, so these indexes keep their values as
// they are (no folding), and a statement's equalities can use them.
TableDef withIndex(TableDef def, const char* name, QStringList fields)
{
    IndexDef index;
    index.name = QString::fromLatin1(name);
    index.fields = std::move(fields);
    index.caseInsensitive = false;
    // def comes in by value and goes back out, so callers chain it as def = withIndex(def, ...). A
    // call whose result is dropped adds nothing.
    def.indexes.append(index);
    return def;
}

// A bill (trade bill) of a client: the receivables module writes it; the bills consult
// rewrites its open balance and days late.
TableDef duplicatTable()
{
    // The key is branch, system, client, bill number and entry date. The same bill number can
    // occur again for one client under another entry date.
    TableDef def = table("Duplicat.DB",
                         {int16("Filial"), text("SISTEMA", 1), int32("Cod_Clifor"), text("DUPLICATA", 12),
                          date("DATA_ENT"), number("VALOR"), number("Saldo"), int32("Dias"), date("DATA_EMI"),
                          date("DATA_VEN"), int32("TDoc_Cod"), int32("Cod_Banco"), int16("Cod_Histo"),
                          int32("Cod_Vend1"), int32("Cod_Vend2"), int32("Reduzido"), int32("COD_CONTAB"),
                          int32("Cod_CCusto"), int32("Contrato"), int32("Contratant"), int32("Nota"),
                          int32("PEDIDO"), number("PER_DESC"), number("VALOR_ICMS"), number("VALOR_IPI"),
                          number("VALOR_MERC"), text("NUM_REGIST", 20), text("DEVE_JURO", 1), number("PERC_JURO"),
                          number("DPL_JURCOB"), int16("PROTEST_DD"), text("Instr_Banc", 40), int16("Dias_Prorr"),
                          number("Vlr_Desag"), number("Vlr_AdVal"), number("Taxa_Cobr"), number("Vlr_IOF"),
                          number("Vlr_CPMF"), text("OBS2", 40), text("TIPO_VCTO", 1)},
                         {"Filial", "SISTEMA", "Cod_Clifor", "DUPLICATA", "DATA_ENT"});
    // All three indexes start with branch, system and client. In the first two the bill number
    // follows the date, so bills of one day come in number order.
    def = withIndex(def, kBillsByDueDate, {"Filial", "SISTEMA", "Cod_Clifor", "DATA_VEN", "DUPLICATA"});
    def = withIndex(def, kBillsByEntry, {"Filial", "SISTEMA", "Cod_Clifor", "DATA_ENT", "DUPLICATA"});
    // This index ends at Nota, so it sets no order among the bills of one invoice.
    return withIndex(def, kBillsByInvoice, {"Filial", "SISTEMA", "Cod_Clifor", "Nota"});
}

// A settlement posted against a bill, linked by the bill's five key columns.
TableDef baixadplTable()
{
    // Its key is the bill's five columns plus payment date and Sequencia. One bill can have
    // several settlements, even on the same day, and Sequencia tells them apart.
    return table("BAIXADPL.DB",
                 {int16("Filial"), text("SISTEMA", 1), int32("Cod_Clifor"), text("DUPLICATA", 12), date("DATA_ENT"),
                  date("DATA_PAG"), int16("Sequencia"), number("VALOR"), date("DATA_CON"), date("DATA_LANC"),
                  int16("Cod_Histo")},
                 {"Filial", "SISTEMA", "Cod_Clifor", "DUPLICATA", "DATA_ENT", "DATA_PAG", "Sequencia"});
}

// Invoices, keyed as the invoicing module keys them.
TableDef notasTable()
{
    // An invoice number alone does not name an invoice. Type, client and entry date are part of
    // the key as well.
    TableDef def = table("NOTAS.DB",
                         {int16("Filial"), int32("Num_Nota"), int16("Tipo_Nota"), int32("Cod_Clifor"),
                          date("Dt_Entrada"), number("VLR_NOTA"), text("NAT_OPER", 4), int16("Est_Hist"),
                          date("Dt_Emissao")},
                         {"Filial", "Num_Nota", "Tipo_Nota", "Cod_Clifor", "Dt_Entrada"});
    // The entry-date index leaves out the client, so it walks all of a branch's invoices by date.
    // The client index narrows to one client first.
    def = withIndex(def, kInvoicesByEntry, {"Filial", "Dt_Entrada"});
    return withIndex(def, kInvoicesByClient, {"Filial", "Cod_Clifor", "Dt_Entrada"});
}

// An invoice's electronic-invoice data; the delivery address is one of the client's
// additional addresses.
TableDef notas3Table()
{
    // It has the same key columns as NOTAS, so each invoice has at most one row here. Only the
    // client column is spelled in lower case.
    TableDef def = table("Notas3.DB",
                         {int16("Filial"), int32("Num_Nota"), int16("Tipo_Nota"), int32("cod_clifor"),
                          date("Dt_Entrada"), int32("CodEnderecoDestNFe")},
                         {"Filial", "Num_Nota", "Tipo_Nota", "cod_clifor", "Dt_Entrada"});
    // This index leaves out Filial, so it finds invoices delivered to one of a client's addresses
    // in every branch.
    return withIndex(def, kDeliveryAddress, {"cod_clifor", "CodEnderecoDestNFe"});
}

// Orders and their items.
TableDef pdcpsTable()
{
    // Here FILIAL and COD_CLIFOR are upper case. The key leaves out the client: branch, system and
    // order number alone name an order.
    TableDef def = table("PDCPS.DB",
                         {int16("FILIAL"), text("SISTEMA", 1), int32("NUM_PDCP"), int32("COD_CLIFOR"),
                          text("TIPO", 3), text("Situacao", 1), text("ORDCOMPCLI", 20), date("DT_EMISSAO"),
                          date("DT_INIENT"), number("VLR_PDCP"), text("OBSER1", 60)},
                         {"FILIAL", "SISTEMA", "NUM_PDCP"});
    // It ends at NUM_PDCP, so one client's orders come in order-number order.
    return withIndex(def, kOrdersByClient, {"FILIAL", "SISTEMA", "COD_CLIFOR", "NUM_PDCP"});
}

// Its key adds Cod_Clifor and Num_Item to the order's three key columns.
TableDef pdcpiTable()
{
    return table("Pdcpi.DB",
                 {int16("Filial"), text("SISTEMA", 1), int32("Num_Pdcp"), int32("Cod_Clifor"), int16("Num_Item"),
                  text("DESCR_PROD", 45), number("QUANTIDADE"), number("PRECO_UNIT"), number("QT_CANCELA"),
                  number("QT_ENTREGE"), int32("NotaFiscal"), date("DT_FATURA"), number("Saldo")},
                 {"Filial", "SISTEMA", "Num_Pdcp", "Cod_Clifor", "Num_Item"});
}

// An invoice's items. Quantities, prices and the ICMS bases are money of four decimals
// kept as the invoicing module keeps them; whoever sums them converts each value to
// fixed point first.
TableDef notaiTable()
{
    // The key is NOTAS's five columns plus Num_Item. Its entry date is spelled DT_ENTRADA where
    // NOTAS has Dt_Entrada.
    TableDef def = table("notai.DB",
                         {int16("Filial"), int32("Num_Nota"), int16("Tipo_Nota"), int32("Cod_Clifor"),
                          date("DT_ENTRADA"), int16("Num_Item"), int32("Cod_Reduz"), text("DESCR_PROD", 45),
                          text("TAMANHO", 6), number("QUANTIDADE"), number("PRECO_UNIT"), number("BT_ICMS"),
                          number("BI_ICMS"), number("BO_ICMS"), text("Nat_Oper", 4), number("AliquotaIPI"),
                          text("Unid_Pad", 3), int16("Parametro"), number("Aliq_Icms"), text("Formula", 10),
                          text("Cod_Venda", 1)},
                         {"Filial", "Num_Nota", "Tipo_Nota", "Cod_Clifor", "DT_ENTRADA", "Num_Item"});
    // Both indexes end at DT_ENTRADA. A client's or a product's items in a branch come in
    // entry-date order, with no order set among items of the same day.
    def = withIndex(def, kInvoiceItemsByClient, {"Filial", "Cod_Clifor", "DT_ENTRADA"});
    return withIndex(def, kInvoiceItemsByProduct, {"Filial", "Cod_Reduz", "DT_ENTRADA"});
}

// Products of the stock module, with their six classification levels.
TableDef estpromaTable()
{
    // The six classification levels have different widths: 2, 3, 4, 3, 6 and 6 characters.
    return table("ESTPROMA.DB",
                 {int16("Filial"), int32("Cod_Reduz"), text("Nome1", 45), text("REFERENCIA", 20),
                  text("RefFornec", 20), text("MARCA", 20), text("Nivel1", 2), text("Nivel2", 3), text("Nivel3", 4),
                  text("Nivel4", 3), text("Nivel5", 6), text("Nivel6", 6)},
                 {"Filial", "Cod_Reduz"});
}

// Service orders of the workshop module: header, items, second part and the serviced
// equipment.
TableDef orcaoficTable()
{
    // The key is branch, Tipo and Codigo. OrcaOfic_2 repeats this key, so each order has at most
    // one second-part row.
    TableDef def = table("ORCAOFIC.DB",
                         {int16("Filial"), text("Tipo", 1), int32("Codigo"), date("DataEntrada"), text("Origem", 20),
                          text("NomeCondut", 40), number("ValorPecas"), number("ValorMO"), int32("Num_Pdcp"),
                          memo("ServSolic"), memo("ServExec"), int32("Cod_Equipto"), text("Serie_Equipto", 30),
                          int32("Cod_Clifor")},
                         {"Filial", "Tipo", "Codigo"});
    // Entry date comes last, so one client's orders in a branch come in entry-date order.
    return withIndex(def, kServiceOrdersByClient, {"Filial", "Cod_Clifor", "DataEntrada"});
}

TableDef orcaoiiTable()
{
    // Here the order number is called NumOrca rather than Codigo, and Item is added to the key so
    // that one order can hold many items.
    return table("OrcaOfii.DB",
                 {int16("Filial"), text("Tipo", 1), int32("NumOrca"), int16("Item"), int32("Cod_Reduz"),
                  text("Descr_Prod", 45), number("Quantidade"), number("PrecoUniLiq")},
                 {"Filial", "Tipo", "NumOrca", "Item"});
}

}  // namespace

// Each call builds a new list of definitions.
QList<TableDef> suiteModuleTables()
{
    // There are seventeen tables. The lookups and the last two small tables are declared inline
    // and have no indexes besides their keys.
    return {duplicatTable(),
            baixadplTable(),
            table("Histcc.DB", {int16("Cod_Histo"), text("DESC_HISTO", 30), text("Tipo_Histo", 1)}, {"Cod_Histo"}),
            notasTable(),
            notas3Table(),
            pdcpsTable(),
            pdcpiTable(),
            table("TIPOD_CC.DB", {int32("TDoc_Cod"), text("TDOC_NOME", 30)}, {"TDoc_Cod"}),
            table("CUSTOCC.DB", {int32("Cod_CCusto"), text("NOME_CC", 40)}, {"Cod_CCusto"}),
            table("CONTRATO.DB", {int32("Contrato"), text("Descricao", 40), int32("Cod_Clifor")}, {"Contrato"}),
            notaiTable(),
            table("HISTEST.DB", {int16("Est_Hist"), text("DESCR_HIST", 30)}, {"Est_Hist"}),
            estpromaTable(),
            orcaoficTable(),
            orcaoiiTable(),
            table("OrcaOfic_2.DB", {int16("Filial"), text("Tipo", 1), int32("Codigo"), int32("NotaEntr")},
                  {"Filial", "Tipo", "Codigo"}),
            table("Compress.DB",
                  {int16("Filial"), int32("Codigo"), text("Descricao", 40), text("Modelo", 30), logical("Grupo")},
                  {"Filial", "Codigo"})};
}

void registerSuiteModuleTables()
{
    store::SchemaRegistry& registry = store::SchemaRegistry::global();
    // Calling this twice hands the registry each definition twice.
    for (const TableDef& def : suiteModuleTables())
        registry.add(def);
}

}  // namespace common
