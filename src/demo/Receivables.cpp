/*
 * Generates demo receivables data and writes it table by table. fillDemoReceivables builds lookup
 * lists and reads the clients from CLIFOR. For a drawn share of those clients it builds invoices,
 * bills cut into parcels, each bill's settlements (through addBill) and open orders, all kept in
 * memory until the writes at its end. Every random value comes from the one Sample passed in, so
 * the same seed, client list and today give the same rows. addClientBills is separate: it streams
 * simple bills and settlements for one client through RowWriter inside a transaction.
 */
#include "demo/Receivables.h"

#include <QHash>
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

// Settlement kinds: "1" reduces a bill's balance, the others are listed only.
constexpr int kReceipt = 1;
// Kinds 1 and 2 both lower a bill's balance in addBill; kind 3 is only recorded as a settlement.
constexpr int kDiscount = 2;
constexpr int kInterest = 3;
// Not among the Histcc rows written below; settlements of this kind leave the balance unchanged.
constexpr int kMissingKind = 77;  // settled by a kind the history list lacks

struct Client {
    int filial;
    int code;
    int salesperson;
};

// Client order fixes the order of random draws in fillDemoReceivables and of the per-branch
// invoice numbers, so the ORDER BY keeps the output repeatable.
QList<Client> clientsOf(const std::shared_ptr<store::Database>& db)
{
    store::Query q(db, QStringLiteral("SELECT Filial, Cod_Clifor, Cod_Vend1 FROM CLIFOR WHERE Sistema = :sis "
                                      "ORDER BY Filial, Cod_Clifor"));
    q.bind(QStringLiteral(":sis"), QStringLiteral("0"));
    q.exec();
    QList<Client> clients;
    for (; !q.eof(); q.next())
        clients << Client{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt()};
    return clients;
}

// Rounds to two decimals, e.g. 10.006 gives 1000.6, rounded to 1001, then 10.01. Balances go
// through it so the exact comparison with zero in addBill holds.
double cents(double value) { return std::round(value * 100.0) / 100.0; }

struct BillRows {
    QList<Row> bills, settlements;
};

// One bill and its settlements. `paid` is the share of the value settled by kind 1.
void addBill(BillRows& out, Sample& sample, const Client& c, const QString& number, const QDate& entry,
             const QDate& due, double value, int invoice, const QDate& today, bool cashSale, int settlementKind)
{
    // Bank codes 1 to 4 match the banks written per branch, and Reduzido and COD_CONTAB match
    // accounts in contas. Clients whose code is a multiple of 11 point at contract 1. DPL_JURCOB
    // is a daily share of 2.5% a month, e.g. 300.00 gives 7.50 / 30 = 0.25.
    Row bill{{"Filial", c.filial},
             {"SISTEMA", "0"},
             {"Cod_Clifor", c.code},
             {"DUPLICATA", number},
             {"DATA_ENT", entry},
             {"DATA_EMI", entry},
             {"DATA_VEN", due},
             {"VALOR", value},
             {"TDoc_Cod", cashSale ? 4 : sample.number(1, 2)},
             {"Cod_Banco", sample.number(1, 4)},
             {"Cod_Histo", kReceipt},
             {"Cod_Vend1", c.salesperson},
             {"Cod_Vend2", 0},
             {"Reduzido", 1120},
             {"COD_CONTAB", 3101},
             {"Cod_CCusto", 2},
             {"Contrato", c.code % 11 == 0 ? 1 : 0},
             {"Contratant", c.code % 11 == 0 ? 1 : 0},
             {"Nota", invoice},
             {"PEDIDO", 0},
             {"PER_DESC", 0.0},
             {"VALOR_ICMS", cents(value * 0.12)},
             {"VALOR_IPI", 0.0},
             {"VALOR_MERC", value},
             {"NUM_REGIST", QString::number(sample.number(10000000, 99999999)) + QString::number(sample.number(100, 999))},
             {"DEVE_JURO", "S"},
             {"PERC_JURO", 2.5},
             {"DPL_JURCOB", cents(value * 0.025 / 30.0)},
             {"PROTEST_DD", 10},
             {"Instr_Banc", "NAO RECEBER APOS 30 DIAS DO VENCIMENTO"},
             {"Dias_Prorr", 0},
             {"OBS2", ""},
             {"TIPO_VCTO", cashSale ? "A" : "P"}};
    // What happened to it: most bills due more than a month ago are paid, some late,
    // some early; a few are partly paid, overpaid or still open.
    double balance = value;
    // Days from the due date to the last balance-reducing settlement, negative when paid early;
    // replaced by days to today while anything stays open.
    int days = 0;
    int seq = 0;
    // Each call appends a settlement numbered from 1 within the bill, booked a day after payment;
    // only kinds 1 and 2 move balance and days.
    auto settle = [&](const QDate& on, double amount, int kind) {
        out.settlements << Row{{"Filial", c.filial}, {"SISTEMA", "0"}, {"Cod_Clifor", c.code}, {"DUPLICATA", number},
                               {"DATA_ENT", entry}, {"DATA_PAG", on}, {"Sequencia", ++seq}, {"VALOR", amount},
                               {"DATA_CON", on}, {"DATA_LANC", on.addDays(1)}, {"Cod_Histo", kind}};
        if (kind == kReceipt || kind == kDiscount) {
            balance = cents(balance - amount);
            days = static_cast<int>(due.daysTo(on));
        }
    };
    // One draw picks the fate of a bill overdue by more than 30 days. 1 to 70 pays in full with
    // settlementKind, 71 to 80 pays part and 81 to 85 pays late with interest. 86 to 88 overpays,
    // 89 to 91 pays with a discount, and 92 to 100 stays open.
    const int fate = sample.number(1, 100);
    if (due < today.addDays(-30)) {
        if (fate <= 70) {
            // Up to 6 days early or 25 late, never after today.
            const QDate on = std::min(today, due.addDays(sample.number(-6, 25)));
            settle(on, value, settlementKind);
        } else if (fate <= 80) {
            // 30 to 70% is paid, e.g. 200.00 at 45% leaves a balance of 110.00.
            const double part = cents(value * sample.number(30, 70) / 100.0);
            settle(std::min(today, due.addDays(sample.number(0, 20))), part, kReceipt);
        } else if (fate <= 85) {
            const QDate on = std::min(today, due.addDays(sample.number(10, 40)));
            settle(on, value, kReceipt);
            // Interest is kind 3, so the balance stays at zero.
            settle(on, cents(value * 0.02), kInterest);
        } else if (fate <= 88) {
            // Pays 5.00 more than owed, leaving a balance of -5.00, which counts as open below.
            settle(std::min(today, due.addDays(sample.number(1, 5))), cents(value + 5.0), kReceipt);
        } else if (fate <= 91) {
            const double part = cents(value * 0.95);
            const QDate on = std::min(today, due.addDays(sample.number(0, 8)));
            settle(on, part, kReceipt);
            // The discount is kind 2 and, together with the 95% receipt, brings the balance to
            // zero.
            settle(on, cents(value - part), kDiscount);
        }
        // otherwise: still open and overdue
    } else if (due <= today && fate <= 50) {
        // Bills due within the last 30 days, or today, are paid in full half the time, up to 3
        // days early; bills not yet due stay open.
        settle(due.addDays(sample.number(-3, 0)), value, kReceipt);
    }
    // Open, partly paid and overpaid bills count days from the due date to today, negative when
    // not yet due.
    if (balance != 0.0)
        days = static_cast<int>(due.daysTo(today));
    bill.insert("Saldo", balance);
    bill.insert("Dias", days);
    out.bills << bill;
}

}  // namespace

// Builds lookup rows, then per-branch banks and accounts, then per-client documents; nothing
// reaches the database until the writeRows calls at the end.
void fillDemoReceivables(const std::shared_ptr<store::Database>& db, int branches, Sample& sample,
                         const QDate& today)
{
    // Kind 4 is listed but not used by addBill.
    QList<Row> histcc{
        Row{{"Cod_Histo", kReceipt}, {"DESC_HISTO", "RECEBIMENTO"}, {"Tipo_Histo", "1"}},
        Row{{"Cod_Histo", kDiscount}, {"DESC_HISTO", "DESCONTO CONCEDIDO"}, {"Tipo_Histo", "1"}},
        Row{{"Cod_Histo", kInterest}, {"DESC_HISTO", "JUROS RECEBIDOS"}, {"Tipo_Histo", "2"}},
        Row{{"Cod_Histo", 4}, {"DESC_HISTO", "ESTORNO DE BAIXA"}, {"Tipo_Histo", "3"}},
    };
    QList<Row> tipos{Row{{"TDoc_Cod", 1}, {"TDOC_NOME", "DUPLICATA MERCANTIL"}},
                     Row{{"TDoc_Cod", 2}, {"TDOC_NOME", "BOLETO BANCARIO"}},
                     Row{{"TDoc_Cod", 3}, {"TDOC_NOME", "CHEQUE PRE-DATADO"}},
                     Row{{"TDoc_Cod", 4}, {"TDOC_NOME", "CARTEIRA"}}};
    QList<Row> custos{Row{{"Cod_CCusto", 1}, {"NOME_CC", "ADMINISTRATIVO"}},
                      Row{{"Cod_CCusto", 2}, {"NOME_CC", "COMERCIAL"}},
                      Row{{"Cod_CCusto", 3}, {"NOME_CC", "INDUSTRIAL"}}};
    QList<Row> contratos{Row{{"Contrato", 1}, {"Descricao", "FORNECIMENTO ANUAL 2024"}, {"Cod_Clifor", 1}}};
    QList<Row> bancos, contas;
    // Branches are numbered from 1; each gets the same four banks and three accounts.
    for (int b = 1; b <= branches; ++b) {
        bancos << Row{{"Filial", b}, {"Cod_Banco", 1}, {"NOME", "BANCO DO BRASIL S.A."}, {"NUMERO", "001"}, {"ABREV", "BB"}}
               << Row{{"Filial", b}, {"Cod_Banco", 2}, {"NOME", "BANCO DO ESTADO DO RIO GRANDE DO SUL"}, {"NUMERO", "041"},
                      {"ABREV", "BANRISUL"}}
               << Row{{"Filial", b}, {"Cod_Banco", 3}, {"NOME", "ITAU UNIBANCO S.A."}, {"NUMERO", "341"}, {"ABREV", "ITAU"}}
               << Row{{"Filial", b}, {"Cod_Banco", 4}, {"NOME", "CAIXA ECONOMICA FEDERAL"}, {"NUMERO", "104"}, {"ABREV", "CEF"}};
        contas << Row{{"Filial", b}, {"Cod_Reduz", 1101}, {"NOME", "CAIXA GERAL"}}
               << Row{{"Filial", b}, {"Cod_Reduz", 1120}, {"NOME", "CLIENTES A RECEBER"}}
               << Row{{"Filial", b}, {"Cod_Reduz", 3101}, {"NOME", "RECEITA DE VENDAS DE MERCADORIAS"}};
    }

    BillRows rows;
    QList<Row> notas, notas3, pedidos, itens;
    // Counters per branch, so invoice and order numbers run on across all clients of a branch: the
    // first invoice of a branch is 1001, the next 1002.
    QHash<int, int> lastInvoice, lastOrder;
    const QList<Client> clients = clientsOf(db);
    for (const Client& c : clients) {
        // Branch 1 client 7 is always included and settles with kMissingKind. chance(65) is still
        // drawn first for every client, so including it does not shift later draws.
        const bool missingKind = c.filial == 1 && c.code == 7;
        if (!sample.chance(65) && !missingKind)
            continue;
        // Cash-only clients get one parcel per invoice, due on the entry date, with document kind
        // 4.
        const bool cashOnly = sample.chance(10);
        const int invoices = sample.number(1, 9);
        for (int i = 0; i < invoices; ++i) {
            const int number = ++lastInvoice[c.filial] + 1000;
            const QDate entry = sample.dateBetween(today.addDays(-700), today);
            const bool sale = sample.chance(92);
            const int parcels = cashOnly ? 1 : sample.number(1, 3);
            const double value = cents(sample.number(8000, 950000) / 100.0);
            notas << Row{{"Filial", c.filial}, {"Num_Nota", number}, {"Tipo_Nota", 1}, {"Cod_Clifor", c.code},
                         {"Dt_Entrada", entry}, {"VLR_NOTA", value},
                         {"NAT_OPER", sale ? (sample.chance(80) ? "5102" : "6102") : "1202"},
                         {"Est_Hist", sale ? (sample.chance(75) ? 51 : 61) : 12}};
            notas3 << Row{{"Filial", c.filial}, {"Num_Nota", number}, {"Tipo_Nota", 1}, {"cod_clifor", c.code},
                          {"Dt_Entrada", entry}, {"CodEnderecoDestNFe", 0}};
            // Returns and 8% of sales get no bills, though their invoices are already written
            // above.
            if (!sale || sample.chance(8))
                continue;  // a return, or an invoice settled without bills
            double left = value;
            for (int p = 1; p <= parcels; ++p) {
                // Each parcel is the rounded even share and the last takes what is left, e.g.
                // 100.00 in three gives 33.33, 33.33 and 33.34.
                const double part = p == parcels ? cents(left) : cents(value / parcels);
                left -= part;
                // Parcel p falls due 30 × p days after entry, so bill "1001/2" is due 60 days
                // after entry.
                const QDate due = cashOnly ? entry : entry.addDays(30 * p);
                const int kind = missingKind ? kMissingKind : kReceipt;
                addBill(rows, sample, c, QStringLiteral("%1/%2").arg(number).arg(p), entry, due, part, number, today,
                        cashOnly, kind);
            }
        }
        // One client in five gets 1 to 3 orders issued within the last 60 days, numbered from 5001
        // per branch.
        if (sample.chance(20)) {
            const int orders = sample.number(1, 3);
            for (int o = 0; o < orders; ++o) {
                const int order = ++lastOrder[c.filial] + 5000;
                const QDate issued = sample.dateBetween(today.addDays(-60), today);
                pedidos << Row{{"FILIAL", c.filial}, {"SISTEMA", "0"}, {"NUM_PDCP", order}, {"COD_CLIFOR", c.code},
                               {"Situacao", sample.pick(QList<QString>{"1", "2", "2", "3"})}, {"TIPO", "VAL"},
                               {"DT_EMISSAO", issued}, {"DT_INIENT", issued.addDays(7)},
                               {"ORDCOMPCLI", QStringLiteral("OC-%1").arg(sample.number(100, 9999))}};
                const int items = sample.number(1, 4);
                for (int it = 1; it <= items; ++it) {
                    const double qty = sample.number(2, 40);
                    // Delivered quantity runs from 0 up to the ordered one; Saldo keeps the
                    // undelivered rest.
                    const double delivered = sample.number(0, static_cast<int>(qty));
                    itens << Row{{"Filial", c.filial}, {"SISTEMA", "0"}, {"Num_Pdcp", order}, {"Cod_Clifor", c.code},
                                 {"Num_Item", it}, {"DESCR_PROD", sample.pick(QList<QString>{
                                     "PARAFUSO SEXTAVADO 1/2 ZINCADO", "ROLAMENTO 6205 2RS", "CORREIA EM V A-42",
                                     "OLEO HIDRAULICO 68 BALDE 20L", "FILTRO DE AR COMPRESSOR"})},
                                 {"QUANTIDADE", qty}, {"QT_ENTREGE", delivered}, {"QT_CANCELA", 0.0},
                                 {"PRECO_UNIT", cents(sample.number(500, 25000) / 100.0)}, {"Saldo", qty - delivered}};
                }
            }
        }
    }
    // writeRows skips empty lists and tables the database lacks.
    writeRows(db, "Histcc", histcc);
    writeRows(db, "TIPOD_CC", tipos);
    writeRows(db, "CUSTOCC", custos);
    writeRows(db, "CONTRATO", contratos);
    writeRows(db, "Banco", bancos);
    writeRows(db, "Contas", contas);
    writeRows(db, "NOTAS", notas);
    writeRows(db, "Notas3", notas3);
    writeRows(db, "Duplicat", rows.bills);
    writeRows(db, "BAIXADPL", rows.settlements);
    writeRows(db, "PDCPS", pedidos);
    writeRows(db, "Pdcpi", itens);
}

void addClientBills(const std::shared_ptr<store::Database>& db, int filial, int client, int bills,
                    int settlementsPerBill, const QDate& today)
{
    // One transaction for all rows. Both writers are flushed before commit so that their batched
    // rows fall inside it.
    store::Transaction tx(db);
    const QStringList billColumns{"Filial", "SISTEMA", "Cod_Clifor", "DUPLICATA", "DATA_ENT", "DATA_EMI",
                                  "DATA_VEN", "VALOR", "Saldo", "Dias", "Cod_Banco", "Nota", "TIPO_VCTO"};
    const QStringList settlementColumns{"Filial", "SISTEMA", "Cod_Clifor", "DUPLICATA", "DATA_ENT",
                                        "DATA_PAG", "Sequencia", "VALOR", "DATA_CON", "DATA_LANC", "Cod_Histo"};
    RowWriter bill(db, QStringLiteral("Duplicat"), billColumns, RowWriter::rowsFor(billColumns));
    RowWriter settlement(db, QStringLiteral("BAIXADPL"), settlementColumns, RowWriter::rowsFor(settlementColumns));
    // The seed comes from the client alone, e.g. client 7 gives 222, so a client's bills come out
    // the same on each call.
    Sample sample(static_cast<unsigned>(client) * 31u + 5u);
    for (int i = 0; i < bills; ++i) {
        // Numbers run B00000001, B00000002 and so on, from 1 on each call.
        const QString number = QStringLiteral("B%1").arg(i + 1, 8, 10, QLatin1Char('0'));
        const QDate entry = today.addDays(-sample.number(0, 1400));
        const QDate due = entry.addDays(30);
        const double value = cents(sample.number(1000, 500000) / 100.0);
        // Values follow billColumns. Saldo starts equal to the value and Dias at 0, and the
        // settlements below do not change them.
        bill.write(QVariantList{filial, "0", client, number, entry, entry, due, value, value, 0, 1, 100000 + i, "P"});
        for (int s = 0; s < settlementsPerBill; ++s) {
            // Settlement s is dated from 5 days before to 30 days after the due date, moved s more
            // days.
            const QDate on = due.addDays(sample.number(-5, 30) + s);
            // Each settlement is value / (settlementsPerBill + 1), e.g. 90.00 with 2 settlements
            // gives 30.00 each.
            settlement.write(QVariantList{filial, "0", client, number, entry, on, s + 1,
                                          cents(value / (settlementsPerBill + 1)), on, on, kReceipt});
        }
    }
    bill.flush();
    settlement.flush();
    tx.commit();
}

}  // namespace demo
