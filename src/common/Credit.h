#pragma once
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <memory>

namespace store {
class Database;
}

namespace common {

// An amount of money in ten-thousandths (four fixed decimals): the consults add and
// subtract money in these, never in floating point. The tables keep money as floating
// point; a value read is fixed at four decimals, half away from zero.
using Currency = qint64;
inline constexpr Currency kCurrencyUnit = 10000;
Currency toCurrency(double value);
double fromCurrency(Currency value);

// How much of a client's credit its open receivables take, and what the walk noticed.
struct CreditInUse {
    Currency total = 0;
    // One line per settlement whose history code the history list lacks:
    // "Duplicata : <bill> *** Histórico : <code>".
    QStringList notes;
};

// The walk behind SaldoCredito, without messages. The client's bills (`Duplicat`) of
// branch `filial`, system "0", in key order: a bill due on or before the client's
// credit-limit start date (`DTINILIMAT` of its `CLIFOR` row in that branch) is left out;
// with no start date every bill counts. A bill counts its value less its settlements
// (`BAIXADPL`, linked by the bill's five key columns) whose history (`Histcc`) is of
// type "1"; a settlement of another type changes nothing; one whose history is missing
// is noted and sets the bill's amount to 0 at that point, the later settlements still
// subtracting. The bill of invoice `invoiceLeftOut` counts 0 (0 leaves none out).
// `company` holds the receivables, `clients` the client register. Store failures throw.
CreditInUse creditInUse(const std::shared_ptr<store::Database>& company,
                        const std::shared_ptr<store::Database>& clients, int filial, int client,
                        int invoiceLeftOut);

// The open amount of the client's receivables in the branch logged into, as
// creditInUse counts it. Settlements with a missing history are listed in the error box
// "Historico baixa duplicata não cadastrado:"; a failure of the store is shown as
// "Erro ao ler saldo limite crédito cliente\fornecedor!" with its text, and gives 0.
Currency SaldoCredito(const std::shared_ptr<store::Database>& company,
                      const std::shared_ptr<store::Database>& clients, int client, int invoiceLeftOut);

}  // namespace common
