#include "common/Credit.h"

#include <QDate>
#include <QHash>
#include <cmath>

#include "common/StoreError.h"
#include "desktop/Dialogs.h"
#include "shell/LoginContext.h"
#include "store/Query.h"

namespace common {

Currency toCurrency(double value)
{
    return static_cast<Currency>(std::llround(value * static_cast<double>(kCurrencyUnit)));
}

double fromCurrency(Currency value)
{
    return static_cast<double>(value) / static_cast<double>(kCurrencyUnit);
}

namespace {

const QString kClientSide = QStringLiteral("0");

// A settlement as the walk needs it: its amount and what its history says.
struct Settlement {
    Currency value = 0;
    QVariant history;  // the settlement's Cod_Histo
    bool historyFound = false;
    bool reduces = false;  // history of type "1"
};

QString billKey(const QString& number, const QDate& entry)
{
    return number + QLatin1Char('|') + QString::number(entry.isValid() ? entry.toJulianDay() : 0);
}

}  // namespace

CreditInUse creditInUse(const std::shared_ptr<store::Database>& company,
                        const std::shared_ptr<store::Database>& clients, int filial, int client,
                        int invoiceLeftOut)
{
    CreditInUse out;

    store::Query start(clients, QStringLiteral("SELECT DTINILIMAT FROM CLIFOR WHERE Filial = :f AND Cod_Clifor = :c"));
    start.bind(QStringLiteral(":f"), filial);
    start.bind(QStringLiteral(":c"), client);
    start.exec();
    const QDate limitStart = start.eof() ? QDate() : start.value(0).toDate();

    // Every settlement of the client's bills at once, grouped by the bill they settle, in
    // the order of their key; the history list is joined so that a missing history shows.
    store::Query paid(company, QStringLiteral(
        "SELECT b.DUPLICATA, b.DATA_ENT, b.VALOR, b.Cod_Histo, h.Cod_Histo AS found, h.Tipo_Histo "
        "FROM BAIXADPL b LEFT JOIN Histcc h ON h.Cod_Histo = b.Cod_Histo "
        "WHERE b.Filial = :f AND b.SISTEMA = :s AND b.Cod_Clifor = :c "
        "ORDER BY b.DUPLICATA, b.DATA_ENT, b.DATA_PAG, b.Sequencia"));
    paid.bind(QStringLiteral(":f"), filial);
    paid.bind(QStringLiteral(":s"), kClientSide);
    paid.bind(QStringLiteral(":c"), client);
    paid.exec();
    QHash<QString, QList<Settlement>> settlements;
    for (; !paid.eof(); paid.next()) {
        Settlement s;
        s.value = toCurrency(paid.value(2).toDouble());
        s.history = paid.value(3);
        s.historyFound = !paid.value(4).isNull();
        s.reduces = s.historyFound && paid.value(5).toString() == QLatin1String("1");
        settlements[billKey(paid.value(0).toString(), paid.value(1).toDate())].append(s);
    }

    store::Query bills(company, QStringLiteral(
        "SELECT DUPLICATA, DATA_ENT, DATA_VEN, VALOR, Nota FROM Duplicat "
        "WHERE Filial = :f AND SISTEMA = :s AND Cod_Clifor = :c "
        "ORDER BY DUPLICATA, DATA_ENT"));
    bills.bind(QStringLiteral(":f"), filial);
    bills.bind(QStringLiteral(":s"), kClientSide);
    bills.bind(QStringLiteral(":c"), client);
    bills.exec();
    for (; !bills.eof(); bills.next()) {
        const QString number = bills.value(0).toString();
        const QDate due = bills.value(2).toDate();
        // A bill with no due date is due on the calendar's first day: before any start date.
        if (limitStart.isValid() && (!due.isValid() || due <= limitStart))
            continue;
        Currency amount = toCurrency(bills.value(3).toDouble());
        for (const Settlement& s : settlements.value(billKey(number, bills.value(1).toDate()))) {
            if (!s.historyFound) {
                out.notes << QStringLiteral("Duplicata : ") + number + QStringLiteral(" *** Histórico : ") +
                                 s.history.toString();
                amount = 0;
            } else if (s.reduces) {
                amount -= s.value;
            }
        }
        if (invoiceLeftOut != 0 && bills.value(4).toInt() == invoiceLeftOut)
            amount = 0;
        out.total += amount;
    }
    return out;
}

Currency SaldoCredito(const std::shared_ptr<store::Database>& company,
                      const std::shared_ptr<store::Database>& clients, int client, int invoiceLeftOut)
{
    CreditInUse used;
    try {
        used = creditInUse(company, clients, shell::loginContext().Filial, client, invoiceLeftOut);
    } catch (const std::exception& e) {
        desktop::dialogs().messageDlg(QStringLiteral("Erro ao ler saldo limite crédito cliente\\fornecedor!\n\n") +
                                          failureText(e),
                                      desktop::MsgKind::Error, desktop::Buttons::Ok);
        return 0;
    }
    if (!used.notes.isEmpty())
        desktop::dialogs().messageDlg(QStringLiteral("Historico baixa duplicata não cadastrado:\n\n") +
                                          used.notes.join(QLatin1Char('\n')),
                                      desktop::MsgKind::Error, desktop::Buttons::Ok);
    return used.total;
}

}  // namespace common
