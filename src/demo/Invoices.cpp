/*
 * Fills the invoicing tables of a demo database: history kinds in HISTEST, one copy of a fixed
 * product catalogue per branch in ESTPROMA, and invoice items in notai. itemRow turns a Header, a
 * product, a quantity and a price into one notai row in itemColumns order, splitting the value
 * into taxed, exempt and "other" ICMS bases by the product and the header's history kind.
 * writeItems picks random products for an invoice and feeds them to itemRow through a buffered
 * RowWriter. fillDemoInvoices gives items to every invoice already in NOTAS and adds nine fixed
 * invoices, while addInvoiceItems appends random invoices and their items inside one transaction.
 */
#include "demo/Invoices.h"

#include <QList>
#include <QVariantMap>
#include <cmath>

#include "demo/RowWriter.h"
#include "demo/SampleData.h"
#include "store/Database.h"
#include "store/Query.h"
#include "store/Transaction.h"

namespace demo {

namespace {

using Row = QVariantMap;

// A catalogue entry: levels fill Nivel1 to Nivel6 of ESTPROMA, and priceCents is the list price in
// cents, which writeItems varies between 90 and 115 percent.
struct Product {
    int code;
    const char* name;
    const char* unit;
    const char* brand;
    const char* reference;
    const char* supplierRef;
    const char* levels[6];
    int priceCents;
    bool service;  // a service item: no stock movement
};

// Built once. Positions used elsewhere: [0] is the screw box 101, [3] the bearing 201, [12] the
// air filter 501, and last() the maintenance labour service 702.
const QList<Product>& products()
{
    static const QList<Product> list{
        {101, "PARAFUSO SEXTAVADO 1/2 ZINCADO", "CX", "CISER", "PS-12Z", "CI-0412", {"01", "001", "0001", "001", "000001", "000001"}, 4590, false},
        {102, "PORCA SEXTAVADA 1/2 ZINCADA", "CX", "CISER", "PC-12Z", "CI-0577", {"01", "001", "0002", "001", "000001", "000002"}, 2875, false},
        {103, "ARRUELA LISA 1/2 ZINCADA", "CX", "CISER", "AR-12Z", "CI-0611", {"01", "001", "0003", "001", "000001", "000003"}, 1640, false},
        {201, "ROLAMENTO 6205 2RS", "PC", "SKF", "6205-2RS", "SKF6205", {"01", "002", "0001", "002", "000010", "000001"}, 3890, false},
        {202, "ROLAMENTO 6305 ZZ", "PC", "NSK", "6305-ZZ", "NSK6305", {"01", "002", "0001", "003", "000010", "000002"}, 5210, false},
        {203, "MANCAL UCP 205", "PC", "FBJ", "UCP205", "FBJ-P205", {"01", "002", "0002", "001", "000011", "000001"}, 7650, false},
        {301, "CORREIA EM V A-42", "PC", "GATES", "A42", "GT-A42", {"02", "001", "0001", "001", "000020", "000001"}, 3120, false},
        {302, "CORREIA EM V B-55", "PC", "GATES", "B55", "GT-B55", {"02", "001", "0001", "002", "000020", "000002"}, 4480, false},
        {303, "POLIA ALUMINIO 2 CANAIS 150MM", "PC", "SCHULZ", "PL-2C150", "SCH-7711", {"02", "001", "0002", "001", "000021", "000001"}, 11900, false},
        {401, "OLEO HIDRAULICO 68 BALDE 20L", "BD", "LUBRAX", "HIDR68-20", "BR-68020", {"03", "001", "0001", "001", "000030", "000001"}, 38900, false},
        {402, "GRAXA DE LITIO 1KG", "PT", "LUBRAX", "GRX-LI1", "BR-GL001", {"03", "001", "0002", "001", "000031", "000001"}, 3650, false},
        {403, "OLEO PARA COMPRESSOR 1L", "LT", "SCHULZ", "OC-1L", "SCH-0100", {"03", "002", "0001", "001", "000032", "000001"}, 4290, false},
        {501, "FILTRO DE AR COMPRESSOR", "PC", "SCHULZ", "FA-CSL10", "SCH-0832", {"04", "001", "0001", "001", "000040", "000001"}, 5780, false},
        {502, "FILTRO DE OLEO PSL 412", "PC", "TECFIL", "PSL412", "TF-412", {"04", "001", "0002", "001", "000041", "000001"}, 2490, false},
        {503, "ELEMENTO SEPARADOR AR/OLEO", "PC", "MANN", "LB962", "MN-LB962", {"04", "002", "0001", "001", "000042", "000001"}, 21350, false},
        {601, "MANGUEIRA PNEUMATICA 10MM", "MT", "PARKER", "MP-10", "PK-N10", {"05", "001", "0001", "001", "000050", "000001"}, 890, false},
        {602, "ENGATE RAPIDO 1/4 LATAO", "PC", "PARKER", "ER-14L", "PK-ER14", {"05", "001", "0002", "001", "000051", "000001"}, 1875, false},
        {701, "SERVICO DE INSTALACAO", "UN", "", "SERV-INST", "", {"09", "001", "0001", "001", "000090", "000001"}, 15000, true},
        {702, "MAO DE OBRA MANUTENCAO PREVENTIVA", "HR", "", "SERV-MO", "", {"09", "001", "0002", "001", "000090", "000002"}, 9500, true},
    };
    return list;
}

// Rounds to two decimals: 38.895 gives round(3889.5) = 3890, so 38.90.
double cents(double value) { return std::round(value * 100.0) / 100.0; }
// Rounds to four decimals; used for item totals and the ICMS base split.
double tenThousandths(double value) { return std::round(value * 10000.0) / 10000.0; }

// One HISTEST row per kHist constant, with its description.
const QList<Row> historyKinds()
{
    return {Row{{"Est_Hist", kHistPurchase}, {"DESCR_HIST", "ENTRADA POR COMPRA"}},
            Row{{"Est_Hist", kHistSaleReturn}, {"DESCR_HIST", "DEVOLUCAO DE VENDA"}},
            Row{{"Est_Hist", kHistNoMovement}, {"DESCR_HIST", "REMESSA SEM MOVIMENTO DE ESTOQUE"}},
            Row{{"Est_Hist", kHistSale}, {"DESCR_HIST", "VENDA DE MERCADORIA"}},
            Row{{"Est_Hist", kHistSaleOutside}, {"DESCR_HIST", "VENDA FORA DO ESTADO"}}};
}

// Every branch gets the same codes, so an item's Filial and Cod_Reduz find its product in any
// branch.
QList<Row> productRows(int filial)
{
    QList<Row> rows;
    for (const Product& p : products()) {
        rows << Row{{"Filial", filial},          {"Cod_Reduz", p.code},          {"Nome1", p.name},
                    {"REFERENCIA", p.reference}, {"RefFornec", p.supplierRef},   {"MARCA", p.brand},
                    {"Nivel1", p.levels[0]},     {"Nivel2", p.levels[1]},        {"Nivel3", p.levels[2]},
                    {"Nivel4", p.levels[3]},     {"Nivel5", p.levels[4]},        {"Nivel6", p.levels[5]}};
    }
    return rows;
}

// itemRow returns its values in exactly this order; a new column needs its value at the same
// position there.
const QStringList& itemColumns()
{
    static const QStringList columns{"Filial",    "Num_Nota",   "Tipo_Nota", "Cod_Clifor", "DT_ENTRADA",
                                     "Num_Item",  "Cod_Reduz",  "DESCR_PROD", "TAMANHO",   "QUANTIDADE",
                                     "PRECO_UNIT", "BT_ICMS",   "BI_ICMS",   "BO_ICMS",    "Nat_Oper",
                                     "AliquotaIPI", "Unid_Pad", "Parametro", "Aliq_Icms",  "Formula",
                                     "Cod_Venda"};
    return columns;
}

// The NOTAS fields an item copies: kind is Tipo_Nota, cfop is NAT_OPER, history is Est_Hist.
struct Header {
    int filial;
    int number;
    int kind;
    int client;
    QDate entry;
    QString cfop;
    int history;
};

// One item of an invoice, in the order of itemColumns(). Sales and returns are taxed;
// items outside the state carry part of their value as "other" ICMS base, services as
// exempt base. A service item never moves the stock (parameter 50).
QVariantList itemRow(const Header& h, int item, const Product& p, double quantity, double price)
{
    const double total = tenThousandths(quantity * price);
    double taxed = total, exempt = 0.0, other = 0.0;
    // A CFOP starting with 6 gets 12 percent ICMS, any other 17 percent.
    double icms = h.cfop.startsWith(QLatin1Char('6')) ? 12.0 : 17.0;
    if (p.service) {
        exempt = total;
        taxed = 0.0;
        icms = 0.0;
    } else if (h.history == kHistSaleOutside) {
        // A sale outside the state with a total of 100.00 gives other = 20.00 and taxed = 80.00.
        other = tenThousandths(total * 0.2);
        taxed = tenThousandths(total - other);
    } else if (h.history == kHistNoMovement) {
        other = total;
        taxed = 0.0;
        icms = 0.0;
    }
    // A service carries parameter 50 even on a sale, so it never moves the stock.
    const int parameter = p.service ? kHistNoMovement : h.history;
    // Size U only for PC units with codes 301 to 399, which are the two belts and the pulley.
    const QString size = p.unit == QLatin1String("PC") && p.code >= 301 && p.code < 400 ? QStringLiteral("U") : QString();
    // IPI is 5 percent for goods and 0 for services; Cod_Venda is D for histories below 50
    // (purchase and sale return) and V otherwise.
    return {h.filial, h.number, h.kind, h.client, h.entry, item, p.code, QString::fromLatin1(p.name), size,
            quantity, price, taxed, exempt, other, h.cfop, p.service ? 0.0 : 5.0, QString::fromLatin1(p.unit),
            parameter, icms, p.service ? QStringLiteral("SERV") : QStringLiteral("PADRAO"),
            h.history < kHistNoMovement ? QStringLiteral("D") : QStringLiteral("V")};
}

// Writes items numbered 1 to count, each a product drawn at random.
void writeItems(RowWriter& items, Sample& sample, const Header& h, int count)
{
    const QList<Product>& list = products();
    for (int i = 1; i <= count; ++i) {
        const Product& p = list[sample.number(0, static_cast<int>(list.size()) - 1)];
        // Services take 1 to 4 units; goods 1 to 60, times 5 for metre units, so the hose gets 5
        // to 300.
        const double quantity = p.service ? sample.number(1, 4) : sample.number(1, 60) * (p.unit == QLatin1String("MT") ? 5 : 1);
        // The screw box at 4590 cents with a draw of 90 gives 4590 * 90 / 10000 = 41.31.
        const double price = cents(p.priceCents * sample.number(90, 115) / 10000.0);
        items.write(itemRow(h, i, p, quantity, price));
    }
}

int highestInvoice(const std::shared_ptr<store::Database>& db, int filial)
{
    store::Query q(db, QStringLiteral("SELECT MAX(Num_Nota) FROM NOTAS WHERE Filial = :f"));
    q.bind(QStringLiteral(":f"), filial);
    q.exec();
    // Gives 0 when the query returns no row; callers number new invoices after the returned value.
    return q.eof() ? 0 : q.value(0).toInt();
}

// True only when the first value is positive. The filial is bound only when it is zero or more, so
// SQL without :f keeps the default of -1.
bool hasRows(const std::shared_ptr<store::Database>& db, const QString& sql, int filial = -1)
{
    store::Query q(db, sql);
    if (filial >= 0)
        q.bind(QStringLiteral(":f"), filial);
    q.exec();
    return !q.eof() && q.value(0).toInt() > 0;
}

}  // namespace

void fillDemoInvoices(const std::shared_ptr<store::Database>& db, int branches, const QDate& today)
{
    // Without a notai table nothing at all is written, not even the history kinds or the products.
    if (!db->tableExists(QStringLiteral("notai")))
        return;
    // Written without checking for rows already there, unlike addInvoiceItems.
    writeRows(db, QStringLiteral("HISTEST"), historyKinds());
    for (int b = 1; b <= branches; ++b)
        writeRows(db, QStringLiteral("ESTPROMA"), productRows(b));

    Sample sample(20240777u);
    QList<Header> headers;
    {
        store::Query q(db, QStringLiteral("SELECT Filial, Num_Nota, Tipo_Nota, Cod_Clifor, Dt_Entrada, NAT_OPER, Est_Hist "
                                          "FROM NOTAS ORDER BY Filial, Num_Nota"));
        for (q.exec(); !q.eof(); q.next())
            headers << Header{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt(),
                              q.value(4).toDate(), q.value(5).toString(), q.value(6).toInt()};
    }
    // Each invoice is issued the day it enters or a few days before.
    store::Query issued(db, QStringLiteral("UPDATE NOTAS SET Dt_Emissao = :em WHERE Filial = :f AND Num_Nota = :n "
                                           "AND Tipo_Nota = :t AND Cod_Clifor = :c AND Dt_Entrada = :d"));
    RowWriter items(db, QStringLiteral("notai"), itemColumns(), RowWriter::rowsFor(itemColumns()));
    for (const Header& h : headers) {
        // The issue date is drawn 0 to 3 days before entry; all five key columns are bound so only
        // that invoice is updated.
        issued.bind(QStringLiteral(":em"), h.entry.addDays(-sample.number(0, 3)));
        issued.bind(QStringLiteral(":f"), h.filial);
        issued.bind(QStringLiteral(":n"), h.number);
        issued.bind(QStringLiteral(":t"), h.kind);
        issued.bind(QStringLiteral(":c"), h.client);
        issued.bind(QStringLiteral(":d"), h.entry);
        issued.exec();
        // Each existing invoice gets 1 to 4 items.
        writeItems(items, sample, h, sample.number(1, 4));
    }
    // Writes the items still buffered in the RowWriter.
    items.flush();

    // The first clients of branch 1 get one invoice of each movement: a return of goods
    // (entry), a shipment without stock movement, and a sale of goods and a service.
    QList<Row> notas;
    // Three clients times three kinds give invoices 9001 to 9009.
    int number = 9000;
    for (int client = 1; client <= 3; ++client) {
        const struct {
            const char* cfop;
            int history;
            int days;
        } kinds[] = {{"1202", kHistSaleReturn, 20}, {"5949", kHistNoMovement, 45}, {"5102", kHistSale, 9}};
        for (const auto& k : kinds) {
            // The entry date goes back days plus client: client 1's return enters 21 days before
            // today, client 3's 23 days before.
            const Header h{1, ++number, 1, client, today.addDays(-k.days - client), QString::fromLatin1(k.cfop), k.history};
            notas << Row{{"Filial", h.filial}, {"Num_Nota", h.number}, {"Tipo_Nota", h.kind}, {"Cod_Clifor", h.client},
                         {"Dt_Entrada", h.entry}, {"Dt_Emissao", h.entry}, {"VLR_NOTA", 0.0},
                         {"NAT_OPER", h.cfop}, {"Est_Hist", h.history}};
            if (k.history == kHistSale) {
                // The sale pairs four bearings at 38.90 with two hours of the labour service at
                // 95.00. The return and the shipment below each take ten screw boxes and one air
                // filter.
                items.write(itemRow(h, 1, products()[3], 4, 38.90));
                items.write(itemRow(h, 2, products().last(), 2, 95.00));
            } else {
                items.write(itemRow(h, 1, products()[0], 10, 45.90));
                items.write(itemRow(h, 2, products()[12], 1, 57.80));
            }
        }
    }
    writeRows(db, QStringLiteral("NOTAS"), notas);
}

void addInvoiceItems(const std::shared_ptr<store::Database>& db, int filial, int firstClient, int clients,
                     int items, const QDate& today)
{
    // Every header, item and missing lookup row below goes into this one transaction.
    store::Transaction tx(db);
    if (!hasRows(db, QStringLiteral("SELECT COUNT(*) FROM HISTEST")))
        writeRows(db, QStringLiteral("HISTEST"), historyKinds());
    if (!hasRows(db, QStringLiteral("SELECT COUNT(*) FROM ESTPROMA WHERE Filial = :f"), filial))
        writeRows(db, QStringLiteral("ESTPROMA"), productRows(filial));

    // Seed from branch and item count: branch 2 with 1000 items gives 2 * 7919 + 1000 = 16838.
    Sample sample(static_cast<unsigned>(filial) * 7919u + static_cast<unsigned>(items));
    RowWriter headers(db, QStringLiteral("NOTAS"),
                      {"Filial", "Num_Nota", "Tipo_Nota", "Cod_Clifor", "Dt_Entrada", "Dt_Emissao", "VLR_NOTA",
                       "NAT_OPER", "Est_Hist"},
                      9);
    RowWriter rows(db, QStringLiteral("notai"), itemColumns(), RowWriter::rowsFor(itemColumns()));
    int number = highestInvoice(db, filial);
    // written advances by each invoice's count, and count is clipped to what remains, so exactly
    // items items are written: for 5 items a draw of 3 leaves min(2, next draw).
    for (int written = 0; written < items;) {
        const int count = std::min(items - written, sample.number(1, 3));
        // Expects clients of at least 1, since the draw covers 0 to clients - 1.
        const int client = firstClient + sample.number(0, clients - 1);
        // A draw of 1 to 8 makes a sale return, 9 to 12 a shipment without stock movement, 13 to
        // 30 a sale outside the state, and the rest a sale inside it.
        const int fate = sample.number(1, 100);
        // Entry up to 1095 days before today; the header row below uses it as the issue date too.
        const Header h{filial, ++number, 1, client, today.addDays(-sample.number(0, 3 * 365)),
                       fate <= 8 ? QStringLiteral("1202") : fate <= 12 ? QStringLiteral("5949")
                                                            : fate <= 30 ? QStringLiteral("6102") : QStringLiteral("5102"),
                       fate <= 8 ? kHistSaleReturn : fate <= 12 ? kHistNoMovement : fate <= 30 ? kHistSaleOutside : kHistSale};
        headers.write(QVariantList{h.filial, h.number, h.kind, h.client, h.entry, h.entry, 0.0, h.cfop, h.history});
        writeItems(rows, sample, h, count);
        written += count;
    }
    // Both writers are flushed before the commit so their last buffered rows fall inside the
    // transaction.
    headers.flush();
    rows.flush();
    tx.commit();
}

}  // namespace demo
