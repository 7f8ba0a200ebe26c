#include "common/Credit.h"

#include <QDate>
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

// A settlement's value in ten-thousandths, as the statement sums it: exact integers, so
// the sum is the fixed-point sum of the settlements.
const QString kValueUnits = QStringLiteral("CAST(ROUND(b.VALOR * 10000) AS BIGINT)");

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

    // Per bill, in key order: what its receipts take off, and how many of its settlements
    // have a history the list lacks. A bill due on or before the start date is left out (a
    // bill without a due date is due on the calendar's first day, before any start date).
    store::Query bills(company, QStringLiteral(
        "SELECT d.DUPLICATA, d.DATA_ENT, d.VALOR, d.Nota, "
        "SUM(CASE WHEN h.Tipo_Histo = '1' THEN ") + kValueUnits + QStringLiteral(" ELSE 0 END) AS received, "
        "SUM(CASE WHEN b.DUPLICATA IS NOT NULL AND h.Cod_Histo IS NULL THEN 1 ELSE 0 END) AS missing "
        "FROM Duplicat d "
        "LEFT JOIN BAIXADPL b ON b.Filial = d.Filial AND b.SISTEMA = d.SISTEMA AND b.Cod_Clifor = d.Cod_Clifor "
        "AND b.DUPLICATA = d.DUPLICATA AND b.DATA_ENT = d.DATA_ENT "
        "LEFT JOIN Histcc h ON h.Cod_Histo = b.Cod_Histo "
        "WHERE d.Filial = :f AND d.SISTEMA = :s AND d.Cod_Clifor = :c") +
        (limitStart.isValid() ? QStringLiteral(" AND d.DATA_VEN > :start") : QString()) +
        QStringLiteral(" GROUP BY d.DUPLICATA, d.DATA_ENT, d.VALOR, d.Nota ORDER BY d.DUPLICATA, d.DATA_ENT"));
    bills.bind(QStringLiteral(":f"), filial);
    bills.bind(QStringLiteral(":s"), kClientSide);
    bills.bind(QStringLiteral(":c"), client);
    if (limitStart.isValid())
        bills.bind(QStringLiteral(":start"), limitStart);
    bills.exec();
    for (; !bills.eof(); bills.next()) {
        const QString number = bills.value(0).toString();
        Currency amount = toCurrency(bills.value(2).toDouble());
        if (bills.value(5).toLongLong() == 0) {
            amount -= bills.value(4).toLongLong();
        } else {
            // A missing history sets the bill's amount to 0 where it stands in the walk of
            // its settlements; the receipts after it still subtract.
            store::Query walk(company, QStringLiteral(
                "SELECT b.Cod_Histo, h.Cod_Histo AS found, h.Tipo_Histo, ") + kValueUnits + QStringLiteral(
                " FROM BAIXADPL b LEFT JOIN Histcc h ON h.Cod_Histo = b.Cod_Histo "
                "WHERE b.Filial = :f AND b.SISTEMA = :s AND b.Cod_Clifor = :c AND b.DUPLICATA = :d "
                "AND b.DATA_ENT = :e ORDER BY b.DATA_PAG, b.Sequencia"));
            walk.bind(QStringLiteral(":f"), filial);
            walk.bind(QStringLiteral(":s"), kClientSide);
            walk.bind(QStringLiteral(":c"), client);
            walk.bind(QStringLiteral(":d"), number);
            walk.bind(QStringLiteral(":e"), bills.value(1));
            walk.exec();
            for (; !walk.eof(); walk.next()) {
                if (walk.value(1).isNull()) {
                    out.notes << QStringLiteral("Duplicata : ") + number + QStringLiteral(" *** Histórico : ") +
                                     walk.value(0).toString();
                    amount = 0;
                } else if (walk.value(2).toString() == QLatin1String("1")) {
                    amount -= walk.value(3).toLongLong();
                }
            }
        }
        if (invoiceLeftOut != 0 && bills.value(3).toInt() == invoiceLeftOut)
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
