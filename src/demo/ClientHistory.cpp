/*
 * Fills the demo database with the visit, workshop and sales-order history of the clients already
 * stored under Sistema '0'. fillDemoClientHistory walks those clients in branch and code order,
 * gathers rows for seven tables in memory and writes each table once at the end through writeRows.
 * Sample is built from a fixed seed and every date is counted back from the given day. The first
 * three clients of each branch always get a full history, while the rest get theirs by chance.
 */
#include "demo/ClientHistory.h"

#include <QHash>
#include <QVariantMap>
#include <cmath>

#include "demo/RowWriter.h"
#include "demo/SampleData.h"
#include "store/Database.h"
#include "store/Query.h"

namespace demo {

namespace {

using Row = QVariantMap;

// Rounds to two decimals with std::round, which takes halves away from zero: cents(0.125) gives
// 12.5 rounded to 13, so 0.13.
double cents(double value) { return std::round(value * 100.0) / 100.0; }

struct Client {
    int filial;
    int code;
    int salesperson;
};

// The order by Filial then Cod_Clifor matters: the per-branch client count and the per-branch
// service-order numbers below are handed out in this order.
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

const QList<QString> kVisitNotes{"Apresentado o catálogo de ferragens", "Cliente pediu nova tabela de preços",
                                 "Verificado o estoque de filtros", "Negociado prazo de 30/60/90",
                                 "Comprador em férias, voltar no mês que vem", "Interesse em compressor novo",
                                 "Entregue amostra de correias", "Reclamou do atraso na última entrega"};

struct Part {
    int code;
    const char* description;
    double price;
};
const QList<Part> kParts{{1201, "FILTRO DE AR COMPRESSOR", 86.40},   {1202, "FILTRO DE OLEO 3/4", 42.90},
                         {1310, "OLEO COMPRESSOR 1L", 58.00},        {1422, "CORREIA EM V A-42", 31.50},
                         {1530, "VALVULA DE RETENCAO 1/2", 74.80},   {1611, "PRESSOSTATO 80-120 PSI", 129.00},
                         {1720, "KIT REPARO CABECOTE", 312.60},      {1805, "MANOMETRO 0-200 PSI", 48.70}};

struct Equipment {
    int code;
    const char* description;
    const char* model;
    bool group;
};
// The two entries flagged as groups come first; service orders draw from index 2 on, so a group is
// never the serviced equipment.
const QList<Equipment> kEquipment{{1, "COMPRESSORES DE PISTAO", "", true},
                                  {2, "COMPRESSORES DE PARAFUSO", "", true},
                                  {10, "COMPRESSOR DE AR 10 PCM", "MSV 10/100", false},
                                  {11, "COMPRESSOR DE AR 20 PCM", "MSV 20/200", false},
                                  {12, "COMPRESSOR DE PARAFUSO 15 HP", "SRP 3015", false},
                                  {13, "SECADOR DE AR REFRIGERADO", "SRS 30", false},
                                  {14, "COMPRESSOR ODONTOLOGICO", "CSD 9/40", false}};

const QList<QString> kRequests{"Compressor não arma pressão", "Revisão preventiva de 1000 horas",
                               "Vazamento de óleo no cabeçote", "Troca de filtros e óleo",
                               "Ruído excessivo ao partir", "Pressostato desarmando antes do limite"};
const QList<QString> kDone{"Trocado o kit de reparo do cabeçote e testado em carga.",
                           "Substituídos filtros e óleo; regulado o pressostato.",
                           "Trocada a válvula de retenção; sem vazamentos no teste.",
                           "Apertadas as conexões e trocada a correia."};

}  // namespace

void fillDemoClientHistory(const std::shared_ptr<store::Database>& db, const QDate& today)
{
    Sample sample(20240607u);
    QList<Row> visits, compress, orcaofic, orcaofii, orcaofic2, pedidos, itens;
    // The equipment catalogue is written once per branch, at that branch's first client.
    QHash<int, bool> branchSeen;
    QHash<int, int> lastServiceOrder;
    QHash<int, int> clientsSeen;
    for (const Client& c : clientsOf(db)) {
        if (!branchSeen.contains(c.filial)) {
            branchSeen.insert(c.filial, true);
            for (const Equipment& e : kEquipment)
                compress << Row{{"Filial", c.filial}, {"Codigo", e.code}, {"Descricao", e.description},
                                {"Modelo", e.model}, {"Grupo", e.group}};
        }
        // nth counts clients within the branch, so the first three of every branch get 4 visits, 3
        // service orders and the three sales orders.
        const int nth = ++clientsSeen[c.filial];
        const bool first = nth <= 3;

        // Visits by the client's own salesperson, a few weeks apart.
        if (first || sample.chance(40)) {
            // The latest visit lies 3 to 20 days back and each earlier one another 15 to 60 days
            // before it.
            QDate on = today.addDays(-sample.number(3, 20));
            const int count = first ? 4 : sample.number(1, 3);
            for (int v = 0; v < count; ++v) {
                Row visit{{"Filial", c.filial}, {"Cod_Vende", c.salesperson}, {"Cod_Clifor", c.code},
                          {"DATA_VISIT", on}, {"Obs_Visit1", sample.pick(kVisitNotes)}};
                if (sample.chance(50))
                    visit.insert("Obs_Visit2", sample.pick(kVisitNotes));
                if (sample.chance(20))
                    visit.insert("Obs_Visit3", "Retornar com o orçamento");
                visits << visit;
                on = on.addDays(-sample.number(15, 60));
            }
        }

        // Service orders of the workshop.
        if (first || sample.chance(25)) {
            const int count = first ? 3 : sample.number(1, 2);
            for (int o = 0; o < count; ++o) {
                // Numbers run per branch from 301: the first service order of a branch gives ++0 +
                // 300 = 301.
                const int number = ++lastServiceOrder[c.filial] + 300;
                const Equipment& e = kEquipment.at(sample.number(2, static_cast<int>(kEquipment.size()) - 1));
                double parts = 0;
                const int items = sample.number(1, 4);
                for (int it = 1; it <= items; ++it) {
                    const Part& p = kParts.at(sample.number(0, static_cast<int>(kParts.size()) - 1));
                    // Quantities are whole numbers from 1 to 4 held as double; parts accumulates
                    // quantity × price for the header's ValorPecas.
                    const double qty = sample.number(1, 4);
                    parts += qty * p.price;
                    orcaofii << Row{{"Filial", c.filial}, {"Tipo", "O"}, {"NumOrca", number}, {"Item", it},
                                    {"Cod_Reduz", p.code}, {"Descr_Prod", p.description}, {"Quantidade", qty},
                                    {"PrecoUniLiq", p.price}};
                }
                const QDate entry = today.addDays(-sample.number(5, 400));
                // Half the orders point to a sales order 7000 + number, e.g. 7301 for order 301;
                // the others leave Num_Pdcp null.
                orcaofic << Row{{"Filial", c.filial}, {"Tipo", "O"}, {"Codigo", number}, {"DataEntrada", entry},
                                {"Origem", sample.pick(QList<QString>{"BALCAO", "EXTERNO", "GARANTIA"})},
                                {"NomeCondut", sample.personName()}, {"ValorPecas", cents(parts)},
                                {"ValorMO", cents(sample.number(80, 600) * 1.0)},
                                {"Num_Pdcp", sample.chance(50) ? QVariant(7000 + number) : QVariant()},
                                {"ServSolic", sample.pick(kRequests)}, {"ServExec", sample.pick(kDone)},
                                {"Cod_Equipto", e.code},
                                {"Serie_Equipto", QStringLiteral("SN%1").arg(sample.number(100000, 999999))},
                                {"Cod_Clifor", c.code}};
                // About 70% of the orders also get a row in OrcaOfic_2 under the same branch, type
                // and code, holding an entry-note number.
                if (sample.chance(70))
                    orcaofic2 << Row{{"Filial", c.filial}, {"Tipo", "O"}, {"Codigo", number},
                                     {"NotaEntr", sample.number(20000, 29999)}};
            }
        }

        // The first clients have orders in every state: open, open with a negative
        // balance (more delivered than ordered) and fully delivered.
        if (first) {
            struct Order {
                int suffix;
                int days;
                QList<std::pair<const char*, double>> items;  // description, balance
            };
            const QList<Order> orders{
                {1, 4, {{"CORREIA EM V A-42", 6}, {"ROLAMENTO 6205 2RS", 0}}},
                {2, 12, {{"FILTRO DE AR COMPRESSOR", -2}}},
                {3, 30, {{"OLEO HIDRAULICO 68 BALDE 20L", 0}, {"PARAFUSO SEXTAVADO 1/2 ZINCADO", 0}}}};
            for (const Order& o : orders) {
                // Unique per client and suffix: client 42 gets orders 9421, 9422 and 9423.
                const int number = 9000 + c.code * 10 + o.suffix;
                const QDate issued = today.addDays(-o.days);
                double total = 0;
                int it = 0;
                // Each item orders 10 and delivers 10 − balance, so a balance of −2 delivers 12;
                // NotaFiscal is left empty only when the balance equals the quantity, otherwise it
                // is 1500 + number % 100, so order 9421 gets 1521.
                for (const auto& [description, balance] : o.items) {
                    const double qty = 10;
                    // The price is drawn in cents, 500 to 25000, giving 5.00 to 250.00.
                    const double price = cents(sample.number(500, 25000) / 100.0);
                    total += qty * price;
                    itens << Row{{"Filial", c.filial}, {"SISTEMA", "0"}, {"Num_Pdcp", number}, {"Cod_Clifor", c.code},
                                 {"Num_Item", ++it}, {"DESCR_PROD", description}, {"QUANTIDADE", qty},
                                 {"PRECO_UNIT", price}, {"QT_CANCELA", 0.0}, {"QT_ENTREGE", qty - balance},
                                 {"NotaFiscal", balance == qty ? QVariant() : QVariant(1500 + number % 100)},
                                 {"DT_FATURA", issued.addDays(2)}, {"Saldo", balance}};
                }
                // VLR_PDCP is the sum of quantity × price over the order's items, rounded once at
                // the end.
                pedidos << Row{{"FILIAL", c.filial}, {"SISTEMA", "0"}, {"NUM_PDCP", number}, {"COD_CLIFOR", c.code},
                               {"TIPO", "VAL"}, {"Situacao", "2"}, {"DT_EMISSAO", issued},
                               {"DT_INIENT", issued.addDays(7)},
                               {"ORDCOMPCLI", QStringLiteral("OC-%1").arg(sample.number(100, 9999))},
                               {"VLR_PDCP", cents(total)}, {"OBSER1", "Entregar no depósito dos fundos"}};
            }
        }
    }
    // Every row is gathered before anything is written, so each table is written in a single call,
    // in this order.
    writeRows(db, "VISITAS", visits);
    writeRows(db, "Compress", compress);
    writeRows(db, "ORCAOFIC", orcaofic);
    writeRows(db, "OrcaOfii", orcaofii);
    writeRows(db, "OrcaOfic_2", orcaofic2);
    writeRows(db, "PDCPS", pedidos);
    writeRows(db, "Pdcpi", itens);
}

}  // namespace demo
