#pragma once
#include "consult/CodeLists.h"
#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "common/Credit.h"
#include "common/OrderedList.h"

namespace store {
class Database;
}

namespace consult {

using common::Currency;

// The registration-information consult's client list: the clients (SISTEMA "0") of every
// branch, columns "Filial", "Codigo", "Nome", "Fone 1", read lazily in code order
// (column kInfoByCode) or name order (kInfoByName).
inline constexpr int kInfoByCode = 1;
inline constexpr int kInfoByName = 2;
std::unique_ptr<common::TableList> registrationClientList(std::shared_ptr<store::Database> clients);

// A client's registration data as the consult shows it, with its collection bank, credit
// concept and payment terms (read in the client's own branch).
struct ClientRecord {
    bool found = false;
    int filial = 0;
    int code = 0;
    QString nome, fantasia, email, cgc, telefone, observacao, observa2;
    QDate dataCad, dataUltc;
    Currency valorUltc = 0;
    Currency limitCred = 0;
    QString banco;      // the bank's NOME
    QVariant codConc;   // null when the client has none
    QString descConc;
    QString condicao;   // the payment terms' Descricao
    std::array<int, 10> prazo{};  // the terms' due days Vct_Venc1 .. Vct_Venc10
};
// `clients` holds CLIFOR, `company` the lookups. Store failures throw.
ClientRecord readClientRecord(const std::shared_ptr<store::Database>& clients,
                              const std::shared_ptr<store::Database>& company, int filial, int code);

// The invoice history codes typed as "51,61": parseHistoryCodes of CodeLists.h.

// What one consultation is asked: the client, the branch whose bills and invoices count
// (the branch logged into, whatever the client's own), the period (both ends included)
// and the invoice histories (empty: all).
struct InfoRequest {
    int filial = 0;
    int client = 0;
    QDate from, to;
    QList<int> histories;
};

// The boxes as typed, read into a request; otherwise the message that refuses them
// (a date that cannot be read, or a history list with an element that is not a whole
// number), and nothing is to be computed.
struct InfoInput {
    std::optional<InfoRequest> request;
    QString refusal;
};
InfoInput readInfoInput(int filial, int client, const QString& from, const QString& to, const QString& histories);

struct DelayCount {
    int days = 0;      // days from the due date to the payment; negative: early
    int payments = 0;
    bool operator==(const DelayCount&) const = default;
};

// The results of one consultation.
struct InfoResult {
    bool cashOnly = true;  // no bill of the period had terms other than "A"
    int payments = 0;
    qint64 delaySum = 0;
    int early = 0;
    int onTime = 0;
    int openBills = 0;
    QList<DelayCount> delays;  // in order of first appearance
    QDate lastPayment;         // invalid when no payment was found
    Currency lastPaymentValue = 0;
    QDate firstPurchase;       // invalid when the period has no invoice
    Currency firstPurchaseValue = 0;
    int invoices = 0;          // invoices of the period that have bills
    QDate largestInvoice;      // invalid when none was counted
    Currency largestInvoiceValue = 0;

    // Sum of delays over payments, truncated toward zero; 0 without payments.
    int averageDelay() const;
    // "A VISTA", "Pontual", or "Média de <n> dias de atraso".
    QString pagamento() const;
};

// Runs the consultation's bills and invoices steps over `company`. `progress` is told
// (done, total) as each invoice is weighed. Store failures throw.
InfoResult consultRegistration(const std::shared_ptr<store::Database>& company, const InfoRequest& request,
                               const std::function<void(int, int)>& progress = {});

// The credit position: the limit, what the open receivables take (SaldoCredito) and
// what is left.
struct CreditPosition {
    Currency limit = 0;
    Currency inUse = 0;
    Currency left() const { return limit - inUse; }
    bool overLimit() const { return inUse > limit; }
};

// One line of "Pagamentos em atraso :": "3 dia(s) - 1 título(s)".
QString delayLine(const DelayCount& d);

}  // namespace consult
