/*
 * Reads a client's registration data and weighs its payment record over a period for the
 * registration-information consult. readInfoInput turns the typed boxes into an InfoRequest or a
 * refusal. consultRegistration then runs walkBills and weighInvoices, in that order, over one
 * InfoResult. walkBills fills the payment, delay and open-bill figures, and weighInvoices fills
 * the purchase and invoice figures, so neither step touches the other's fields. Settlements are
 * matched to bills by bill number, and an invoice counts only when a bill of the client names it.
 * readClientRecord reads one client row, then looks up its bank, credit concept and payment terms
 * in the company database, each only when the row holds a code for it.
 */
#include "consult/RegistrationInfo.h"

#include <QHash>
#include <QSet>
#include <algorithm>

#include "common/TextRoutines.h"
#include "desktop/Dates.h"
#include "store/Condition.h"
#include "store/Query.h"

namespace consult {

namespace {

// The SISTEMA value that marks a row as a client's; the client list and the bill, settlement and
// billed-invoice queries all filter on it.
const QString kClientSide = QStringLiteral("0");

// Where a date without a value stands when days are counted: the calendar's day zero
// of the suite's tables (30/12/1899).
QDate orDayZero(const QDate& d)
{
    // Example: a settlement with no payment date, against a bill due 1900-01-01, counts a delay of
    // -2 days, since the missing date stands at 1899-12-30.
    return d.isValid() ? d : QDate(1899, 12, 30);
}

// The refusal readInfoInput gives when a date box cannot be read; it quotes the text as typed.
QString dateMessage(const QString& text)
{
    return QStringLiteral("'%1' is not a valid date").arg(text);
}

}  // namespace

std::unique_ptr<common::TableList> registrationClientList(std::shared_ptr<store::Database> clients)
{
    // Each pair is a CLIFOR field and the column title it shows under; the two orders are chosen
    // by kInfoByCode and kInfoByName.
    auto list = std::make_unique<common::TableList>(
        std::move(clients), QStringLiteral("CLIFOR.DB"),
        QList<QPair<QString, QString>>{{QStringLiteral("Filial"), QStringLiteral("Filial")},
                                       {QStringLiteral("Cod_Clifor"), QStringLiteral("Codigo")},
                                       {QStringLiteral("NOME"), QStringLiteral("Nome")},
                                       {QStringLiteral("TELEFONE1"), QStringLiteral("Fone 1")}},
        QList<common::TableOrder>{
            {kInfoByCode, QStringLiteral("Pesquisa Codigo"), QStringLiteral("Cod_Clifor"), true},
            {kInfoByName, QStringLiteral("Pesquisa Nome"), QStringLiteral("NOME"), false}});
    // Only the Sistema condition is set, with no branch condition, so clients of every branch are
    // listed.
    list->setFilter(store::Condition::eq(QStringLiteral("Sistema"), kClientSide));
    return list;
}

// When no CLIFOR row matches the branch and code, the record comes back with found false and every
// other field at its default, and no lookup runs.
ClientRecord readClientRecord(const std::shared_ptr<store::Database>& clients,
                              const std::shared_ptr<store::Database>& company, int filial, int code)
{
    ClientRecord r;
    store::Query q(clients, QStringLiteral(
        "SELECT NOME, FANTASIA, E_Mail, CGC, TELEFONE1, OBSERVACAO, Observa2, DATA_CAD, DATA_ULTC, VALOR_ULTC, "
        "LIMITCRED, Cod_Banco, Cod_Conc, Vct_Codigo FROM CLIFOR WHERE Filial = :f AND Cod_Clifor = :c"));
    q.bind(QStringLiteral(":f"), filial);
    q.bind(QStringLiteral(":c"), code);
    q.exec();
    if (q.eof())
        return r;
    r.found = true;
    r.filial = filial;
    r.code = code;
    r.nome = q.value(0).toString();
    r.fantasia = q.value(1).toString();
    r.email = q.value(2).toString();
    r.cgc = q.value(3).toString();
    r.telefone = q.value(4).toString();
    r.observacao = q.value(5).toString();
    r.observa2 = q.value(6).toString();
    r.dataCad = q.value(7).toDate();
    r.dataUltc = q.value(8).toDate();
    r.valorUltc = common::toCurrency(q.value(9).toDouble());
    r.limitCred = common::toCurrency(q.value(10).toDouble());
    // The bank and terms codes only drive the lookups below; the concept code is kept in the
    // record as read.
    const QVariant banco = q.value(11);
    r.codConc = q.value(12);
    const QVariant vencto = q.value(13);

    // Bank and payment terms are looked up in the client's branch, and the concept in any branch.
    // A code with no matching row leaves the text empty, and leaves the terms' days at zero.
    if (!banco.isNull()) {
        store::Query b(company, QStringLiteral("SELECT NOME FROM Banco WHERE Filial = :f AND Cod_Banco = :b"));
        b.bind(QStringLiteral(":f"), filial);
        b.bind(QStringLiteral(":b"), banco.toInt());
        b.exec();
        if (!b.eof())
            r.banco = b.value(0).toString();
    }
    if (!r.codConc.isNull()) {
        store::Query c(company, QStringLiteral("SELECT DESC_CONC FROM Conceito WHERE Cod_Conc = :c"));
        c.bind(QStringLiteral(":c"), r.codConc.toInt());
        c.exec();
        if (!c.eof())
            r.descConc = c.value(0).toString();
    }
    if (!vencto.isNull()) {
        store::Query v(company, QStringLiteral(
            "SELECT Descricao, Vct_Venc1, Vct_Venc2, Vct_Venc3, Vct_Venc4, Vct_Venc5, Vct_Venc6, Vct_Venc7, "
            "Vct_Venc8, Vct_Venc9, Vct_Venc10 FROM Vencto WHERE Filial = :f AND Vct_Codigo = :v"));
        v.bind(QStringLiteral(":f"), filial);
        v.bind(QStringLiteral(":v"), vencto.toInt());
        v.exec();
        if (!v.eof()) {
            r.condicao = v.value(0).toString();
            // Columns 1 to 10 of the terms row fill prazo[0] to prazo[9]; a null day reads as 0
            // through toInt.
            for (int i = 0; i < 10; ++i)
                r.prazo[static_cast<size_t>(i)] = v.value(i + 1).toInt();
        }
    }
    return r;
}

// The start date is read before the end date, so when both are bad only the start date is refused.
// The first failing check returns with no request set.
InfoInput readInfoInput(int filial, int client, const QString& from, const QString& to, const QString& histories)
{
    InfoInput out;
    InfoRequest request;
    request.filial = filial;
    request.client = client;
    for (const auto& [text, date] : {std::pair{&from, &request.from}, std::pair{&to, &request.to}}) {
        const desktop::Reading<QDate> read = desktop::readDate(*text);
        if (!read.hasValue()) {
            out.refusal = dateMessage(*text);
            return out;
        }
        *date = read.value;
    }
    // A period that ends before it starts holds nothing: counting it would show zeros and
    // "A VISTA" as if the client had never bought on credit.
    if (request.from > request.to) {
        out.refusal = QStringLiteral("A data inicial (%1) é posterior à data final (%2).").arg(from, to);
        return out;
    }
    // An empty list in the request puts no history condition on weighInvoices.
    const std::optional<QList<int>> codes = parseHistoryCodes(histories);
    if (!codes) {
        out.refusal = QStringLiteral("Históricos de notas inválidos: \"%1\".\n\nInforme os códigos separados por "
                                     "vírgula, somente números. Ex. : 51,61")
                          .arg(histories);
        return out;
    }
    request.histories = *codes;
    out.request = request;
    return out;
}

// Example: delays of 10 and 5 over 2 payments give 7 (15/2 truncated); a sum of -3 over 2 payments
// gives -1.
int InfoResult::averageDelay() const
{
    if (payments == 0 || delaySum == 0)
        return 0;
    return static_cast<int>(delaySum / payments);
}

// cashOnly wins even when payments were counted. Early payments give a negative average, and any
// average below 6 reads as "Pontual": 5 gives "Pontual", while 6 gives "Média de 6 dias de
// atraso".
QString InfoResult::pagamento() const
{
    if (cashOnly)
        return QStringLiteral("A VISTA");
    const int average = averageDelay();
    if (average < 6)
        return QStringLiteral("Pontual");
    return QStringLiteral("Média de ") + QString::number(average) + QStringLiteral(" dias de atraso");
}

QString delayLine(const DelayCount& d)
{
    return QString::number(d.days) + QStringLiteral(" dia(s) - ") + QString::number(d.payments) +
           QStringLiteral(" título(s)");
}

namespace {

// One Duplicat row of the period; its value is what the counted settlements of its number are
// taken from.
struct Bill {
    QString number;
    QDate entry;
    QDate due;
    Currency value = 0;
    bool cash = false;  // terms "A"
};

// One BAIXADPL row; the entry date, payment date and sequence set the order in which the
// settlements of a bill number are walked.
struct Payment {
    QDate entry, paid;
    int sequence = 0;
    Currency value = 0;
    bool counts = false;  // history missing or of type "1"
};

// The bills of the period and, by bill number, the settlements that count as payments.
void walkBills(const std::shared_ptr<store::Database>& company, const InfoRequest& rq, InfoResult& r)
{
    store::Query bills(company, QStringLiteral(
        "SELECT DUPLICATA, DATA_ENT, DATA_VEN, VALOR, TIPO_VCTO FROM Duplicat "
        "WHERE Filial = :f AND SISTEMA = :s AND Cod_Clifor = :c AND DATA_ENT >= :de AND DATA_ENT <= :ate"));
    bills.bind(QStringLiteral(":f"), rq.filial);
    bills.bind(QStringLiteral(":s"), kClientSide);
    bills.bind(QStringLiteral(":c"), rq.client);
    bills.bind(QStringLiteral(":de"), rq.from);
    bills.bind(QStringLiteral(":ate"), rq.to);
    bills.exec();
    QList<Bill> period;
    for (; !bills.eof(); bills.next())
        period << Bill{bills.value(0).toString(), bills.value(1).toDate(), bills.value(2).toDate(),
                       common::toCurrency(bills.value(3).toDouble()),
                       bills.value(4).toString() == QLatin1String("A")};
    // With no bill in the period, cashOnly stays true and the settlement query never runs.
    if (period.isEmpty())
        return;
    // The order of the bills' key, compared as the text it is whatever the engine's collation.
    std::sort(period.begin(), period.end(), [](const Bill& a, const Bill& b) {
        const int c = QString::compare(a.number, b.number);
        return c != 0 ? c < 0 : a.entry < b.entry;
    });

    // A settlement belongs to every bill of its number, whatever the bill's entry date:
    // the settlements of the numbers that have a bill in the period.
    store::Query paid(company, QStringLiteral(
        "SELECT b.DUPLICATA, b.DATA_ENT, b.DATA_PAG, b.Sequencia, b.VALOR, h.Cod_Histo AS found, h.Tipo_Histo "
        "FROM BAIXADPL b "
        "JOIN (SELECT DISTINCT DUPLICATA FROM Duplicat WHERE Filial = :f AND SISTEMA = :s AND Cod_Clifor = :c "
        "AND DATA_ENT >= :de AND DATA_ENT <= :ate) p ON p.DUPLICATA = b.DUPLICATA "
        "LEFT JOIN Histcc h ON h.Cod_Histo = b.Cod_Histo "
        "WHERE b.Filial = :f AND b.SISTEMA = :s AND b.Cod_Clifor = :c"));
    paid.bind(QStringLiteral(":f"), rq.filial);
    paid.bind(QStringLiteral(":s"), kClientSide);
    paid.bind(QStringLiteral(":c"), rq.client);
    paid.bind(QStringLiteral(":de"), rq.from);
    paid.bind(QStringLiteral(":ate"), rq.to);
    paid.exec();
    // Settlements are grouped by bill number. The engine's row order does not matter, since each
    // group is sorted next.
    QHash<QString, QList<Payment>> byNumber;
    for (; !paid.eof(); paid.next()) {
        Payment p;
        p.entry = paid.value(1).toDate();
        p.paid = paid.value(2).toDate();
        p.sequence = paid.value(3).toInt();
        p.value = common::toCurrency(paid.value(4).toDouble());
        p.counts = paid.value(5).isNull() || paid.value(6).toString() == QLatin1String("1");
        byNumber[paid.value(0).toString()].append(p);
    }
    // A missing date sorts as the earliest day; rows tied on both dates fall back to Sequencia.
    for (QList<Payment>& list : byNumber)
        std::sort(list.begin(), list.end(), [](const Payment& a, const Payment& b) {
            if (a.entry != b.entry)
                return orDayZero(a.entry) < orDayZero(b.entry);
            if (a.paid != b.paid)
                return orDayZero(a.paid) < orDayZero(b.paid);
            return a.sequence < b.sequence;
        });

    QHash<int, int> delayAt;  // delay -> its place in r.delays
    // Each bill walks every counted settlement of its number, so when two bills of the period
    // share a number, its settlements are counted once for each of them.
    for (const Bill& bill : period) {
        // A single bill with terms other than "A" clears cashOnly for the whole result.
        if (!bill.cash)
            r.cashOnly = false;
        Currency remainder = bill.value;
        const auto found = byNumber.constFind(bill.number);
        if (found != byNumber.constEnd()) {
            for (const Payment& p : *found) {
                // Settlements whose history type is not "1" are skipped entirely: they neither
                // count nor reduce the remainder.
                if (!p.counts)
                    continue;
                ++r.payments;
                // Example: due 10/03 and paid 13/03 gives 3 (late); paid 08/03 gives -2 (early); 0
                // counts as on time.
                const int delay = static_cast<int>(orDayZero(bill.due).daysTo(orDayZero(p.paid)));
                r.delaySum += delay;
                if (delay < 0)
                    ++r.early;
                else if (delay == 0)
                    ++r.onTime;
                // Example: delays 3, 0, 3 in walk order give delays [{3, 2}, {0, 1}].
                const auto at = delayAt.constFind(delay);
                if (at == delayAt.constEnd()) {
                    delayAt.insert(delay, static_cast<int>(r.delays.size()));
                    r.delays.append({delay, 1});
                } else {
                    ++r.delays[*at].payments;
                }
                // Example: a bill of 100 with counted settlements of 60 and 40 ends at 0 and is
                // not open; paid only 60, it adds to openBills.
                remainder -= p.value;
                // Only a strictly later date replaces the last payment, so among settlements of
                // one date the first one walked keeps its value. A settlement without a payment
                // date never becomes the last.
                if (p.paid.isValid() && (!r.lastPayment.isValid() || p.paid > r.lastPayment)) {
                    r.lastPayment = p.paid;
                    r.lastPaymentValue = p.value;
                }
            }
        }
        if (remainder > 0)
            ++r.openBills;
    }
}

// Looks at invoices whose NAT_OPER is above "499" and, when histories are given, whose Est_Hist is
// among them, and finds the first purchase and the largest billed invoice of the period.
void weighInvoices(const std::shared_ptr<store::Database>& company, const InfoRequest& rq, InfoResult& r,
                   const std::function<void(int, int)>& progress)
{
    // The history codes reach the statement as parameters, one per code.
    QString histories;
    QVariantMap codes;
    // Example: histories 51 and 61 give the text ":h0, :h1", with :h0 bound to 51 and :h1 to 61.
    for (int i = 0; i < rq.histories.size(); ++i) {
        const QString name = QStringLiteral(":h%1").arg(i);
        histories += (i ? QStringLiteral(", ") : QString()) + name;
        codes.insert(name, rq.histories.at(i));
    }
    store::Query q(company, QStringLiteral(
        "SELECT Num_Nota, Dt_Entrada, VLR_NOTA FROM NOTAS "
        "WHERE Filial = :f AND Cod_Clifor = :c AND NAT_OPER > :nat AND Dt_Entrada >= :de AND Dt_Entrada <= :ate") +
        (histories.isEmpty() ? QString() : QStringLiteral(" AND Est_Hist IN (") + histories + QStringLiteral(")")) +
        QStringLiteral(" ORDER BY Dt_Entrada, Num_Nota, Tipo_Nota"));
    q.bind(QStringLiteral(":f"), rq.filial);
    q.bind(QStringLiteral(":c"), rq.client);
    q.bind(QStringLiteral(":nat"), QStringLiteral("499"));
    q.bind(QStringLiteral(":de"), rq.from);
    q.bind(QStringLiteral(":ate"), rq.to);
    for (auto it = codes.cbegin(); it != codes.cend(); ++it)
        q.bind(it.key(), it.value());
    q.exec();
    if (q.eof())
        return;
    // The statement's date order makes its first row the first purchase; of two on one date, the
    // lower Num_Nota comes first.
    r.firstPurchase = q.value(1).toDate();
    r.firstPurchaseValue = common::toCurrency(q.value(2).toDouble());

    struct Invoice {
        int number;
        QDate entry;
        Currency value;
    };
    QList<Invoice> invoices;
    for (; !q.eof(); q.next())
        invoices << Invoice{q.value(0).toInt(), q.value(1).toDate(), common::toCurrency(q.value(2).toDouble())};
    // Value order; invoices of one value keep their entry order.
    std::stable_sort(invoices.begin(), invoices.end(),
                     [](const Invoice& a, const Invoice& b) { return a.value < b.value; });

    // An invoice counts when any bill of the client in this branch names it, whatever that bill's
    // date; null Nota values are dropped.
    store::Query billed(company, QStringLiteral(
        "SELECT DISTINCT Nota FROM Duplicat WHERE Filial = :f AND SISTEMA = :s AND Cod_Clifor = :c"));
    billed.bind(QStringLiteral(":f"), rq.filial);
    billed.bind(QStringLiteral(":s"), kClientSide);
    billed.bind(QStringLiteral(":c"), rq.client);
    billed.exec();
    QSet<int> withBills;
    for (; !billed.eof(); billed.next())
        if (!billed.value(0).isNull())
            withBills.insert(billed.value(0).toInt());

    const int total = static_cast<int>(invoices.size());
    // The walk runs in ascending value, and each counted invoice overwrites the largest, so the
    // last one wins; among equal values, the latest in entry order stays. Example: counted values
    // 50, 80 (01/02) and 80 (05/02) leave 80 on 05/02.
    for (int i = 0; i < total; ++i) {
        const Invoice& invoice = invoices.at(i);
        if (withBills.contains(invoice.number)) {
            ++r.invoices;
            r.largestInvoice = invoice.entry;
            r.largestInvoiceValue = invoice.value;
        }
        // Progress advances for every invoice weighed, counted or not, from 1 up to total.
        if (progress)
            progress(i + 1, total);
    }
}

}  // namespace

// Both steps write into the same result. With no bill and no invoice it comes back at its
// defaults, with cashOnly true.
InfoResult consultRegistration(const std::shared_ptr<store::Database>& company, const InfoRequest& request,
                               const std::function<void(int, int)>& progress)
{
    InfoResult r;
    walkBills(company, request, r);
    weighInvoices(company, request, r, progress);
    return r;
}

}  // namespace consult
