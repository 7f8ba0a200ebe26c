#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QVector>
#include <memory>

#include "common/PickList.h"

namespace store {
class Database;
}
namespace common {
class TableList;
}

namespace consult {

// A client's bills ("duplicatas"): the list of the branch's clients, the recompute pass
// that rewrites each bill's open balance and days late, the bills and settlements shown,
// the client's totals, a bill's record with its lookups and the boleto actions.
//
// Money and interest are fixed point: whole ten-thousandths in a qint64 (1.00 is 10000).
using Money = qint64;
inline constexpr Money kMoneyUnit = 10000;

Money toMoney(double value);        // to the nearest ten-thousandth, half away from zero
double fromMoney(Money value);
// Interest on `balance` for `days` at `dailyRate` (a rate in ten-thousandths), rounded to
// cents the way the suite rounds interest: fixed at six places, then half away from zero.
Money interest(Money balance, int days, Money dailyRate);
// The daily rate of a monthly rate in percent: monthly ÷ 30 ÷ 100 at four places, ties to
// even (2.00 % a month gives 0.0007).
Money dailyRate(double taxaMes);

// The branch's interest settings (CRECFG).
struct InterestTerms {
    double taxaMes = 0;  // monthly interest, percent
    int diasSemJuro = 0; // days of grace
    Money rate = 0;      // the daily rate
};
InterestTerms interestTerms(const std::shared_ptr<store::Database>& company, int filial);

// A bill's open balance with interest: interest is due once the bill is more than the
// days of grace late, and then runs from the due date.
Money withInterest(Money saldo, int dias, const InterestTerms& terms);

// What the pass needs of where it runs.
struct BillsPlace {
    std::shared_ptr<store::Database> company;  // Duplicat, BAIXADPL, Histcc, CRECFG, the lookups
    std::shared_ptr<store::Database> clients;  // CLIFOR (the main company's for shared registers)
    int filial = 0;
    int fatModNf = 0;
};

// The client's totals. "Total", "Pago" and "Saldo" are added up in floating point as the
// receivables module does; the balance with interest in fixed point.
struct BillTotals {
    double total = 0;          // VALOR of every bill
    double pago = 0;           // balance-reducing settlements
    double saldo = 0;          // open balances
    Money saldoComJuros = 0;   // open balances plus interest
    int skipped = 0;           // bills another workstation held and the operator let go
};

// The recompute pass over every bill of the client, in key order: each bill is locked
// (the lock dialog while another workstation holds it), then its balance and days late are
// worked out from its balance-reducing settlements as they stand once it is locked, and
// written back through the lock, which stays taken until the write is committed. Bills are
// committed many at a time, and before the operator is asked anything. A settlement of a
// kind missing from Histcc is reported ("Historico nao cadastrado: ") and not counted; a
// bill whose write fails is reported with the store's words and the pass goes on.
// A bill whose lock the operator gives up is left as stored and the pass goes on; it
// still counts in the totals, with the balance its settlements give.
// A commit that fails stops the pass: store::Error "Os saldos de N duplicatas não foram
// gravados: " followed by the store's words (the bills of earlier commits stay written).
BillTotals recomputeBills(const BillsPlace& place, int client, const QDate& today);

// The whole days from the due date to the payment (negative when paid early), as the pass
// stores them for a settled bill: variants 10, 78, 121, 212, 260 and 330 store 0 for an
// early payment.
int daysAtPayment(const QDate& due, const QDate& paid, int fatModNf);
// The days late of a bill still open on `today`: variants 10, 78, 121 and 126 store 0
// before the due date.
int daysOpen(const QDate& due, const QDate& today, int fatModNf);

enum class BillKind { Aberto, Pagas, Todas };        // "Tipo"
enum class BillOrder { Duplicata, Emissao, Vencimento };  // "Duplicatas por"

struct BillKey {
    QString duplicata;
    QDate dataEnt;
};

struct BillRow {
    BillKey key;
    Money valor = 0;
    Money saldo = 0;
    Money comJuros = 0;
    int dias = 0;
    QDate dataVen;
    int codBanco = 0;
    QString obs2;
};

// The client's bills of a kind, due on or after `desde` when it is valid, in the order
// asked; "Com Juros" worked out from the stored balance and days.
QVector<BillRow> listBills(const BillsPlace& place, int client, BillKind kind, BillOrder order, const QDate& desde,
                           const InterestTerms& terms);

struct SettlementRow {
    QDate dataPag;
    Money valor = 0;
    QDate dataCon;
    QDate dataLanc;
    int codHisto = 0;
};
QVector<SettlementRow> settlementsOf(const BillsPlace& place, int client, const BillKey& bill);

// The client's open order values by day of issue (variant 176): orders of type "VAL" still
// open ("Situacao" up to "2"), valued at what is neither delivered nor cancelled.
struct OpenOrders {
    Money dia15 = 0;  // issued on day 15 of the month or before
    Money dia30 = 0;
};
OpenOrders openOrders(const BillsPlace& place, int client);
inline bool showsOpenOrders(int fatModNf) { return fatModNf == 176; }

// The header of the bills tab.
struct ClientHeader {
    bool found = false;
    int codigo = 0;
    QString nome;
    QString praca;     // city and state
    QString cnpj;      // as shown, with its mask
    QString conceito;  // the credit concept's name
    QDate conceitoAte;
    QString vendedor;
    QString fone;
    int maxDiasAtr = 0;
    QDate desde;
    Money limite = 0;
};
ClientHeader clientHeader(const BillsPlace& place, int client);

// A tax number as the suite shows it: 14 characters with the CNPJ mask, 11 with the CPF
// mask, anything else as stored.
QString maskedTaxNumber(const QString& cgc);

// A bill's record with its lookups resolved (empty when a lookup finds nothing).
struct BillRecord {
    bool found = false;
    int codClifor = 0;
    QString nome;
    BillKey key;
    Money valor = 0;
    QDate dataVen, dataEmi;
    int nota = 0, pedido = 0;
    double perDesc = 0;
    Money valorIcms = 0, valorIpi = 0, valorMerc = 0;
    QString numRegist;
    QString deveJuro;
    double percJuro = 0;
    Money dplJurCob = 0;
    int protestDd = 0;
    QString instrBanc;
    int diasProrr = 0;
    Money vlrDesag = 0, vlrAdVal = 0, taxaCobr = 0, vlrIof = 0, vlrCpmf = 0;
    int contratant = 0;
    QString contratante;    // the contracting party's name
    QString contratanteCgc;
    QString tipo;           // document kind
    QString banco;          // bank's short name
    QString historico;
    QString fluxo;          // cash-flow account
    QString contabil;       // ledger account
    QString centroCusto;
    QString vendedor1, vendedor2;
    int contrato = 0;
    QString contratoDescricao;
    QString clientCnpj;     // the client's tax number as shown
};
BillRecord billRecord(const BillsPlace& place, int client, const BillKey& bill);

// The branch's clients: "Alfabetico", "Codigo" and "Fantasia" orders, read lazily.
enum class ClientOrder { Alfabetico, Codigo, Fantasia };
QStringList clientOrderCaptions();        // as the order list shows them
QString clientSearchCaption(ClientOrder);  // "Nome", "Codigo", "Nome Fantasia"
std::unique_ptr<common::TableList> clientList(const BillsPlace& place);
int clientListColumn(ClientOrder order);  // the list's column that orders it
// The lookup beside the search: the branch's clients, as the list holds them (no suppliers).
common::SelectionSource clientLookup(const BillsPlace& place);

// The boletos of a bill. Addresses, the beneficiary code, the clipboard prefix and the
// program's name are settings (boletos/...); none has a value of its own.
struct BoletoAction {
    QString missingSetting;  // set when a setting the action needs is empty
    QUrl url;                // the address to open
    bool maximised = false;
    QString clipboard;       // text to put on the clipboard first (Itau)
    QString program;         // the program to start (BB), beside this program
    QStringList arguments;
};
inline bool offersBankPages(int fatModNf) { return fatModNf == 78; }
BoletoAction banrisulBoleto(const BillRecord& bill);
BoletoAction bbBoleto(const BillRecord& bill, const QString& programDir);
BoletoAction itauBoleto(const BillRecord& bill, const QDate& today);
// Carries out an action through the desktop's doors; when it failed, the operator's text
// (the program or address, and why), for the caller to tell; empty when it went.
QString runBoletoAction(const BoletoAction& action);

}  // namespace consult
