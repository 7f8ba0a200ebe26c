/*
 * Works out and reads a client's bills for the consultation screens. It recomputes each bill's
 * balance and days from its settlements and writes back the bills that changed, inside a write
 * batch. It also lists bills, settlements and unfinished orders, fills the client and bill headers
 * with names looked up in side tables, and prepares the bank-slip actions that are run outside the
 * program. Money is held as integers of kMoneyUnit per unit and converted with toMoney and
 * fromMoney. Interest is worked out entirely in that integer form. Client rows come from
 * place.clients; other queries use place.company unless another database is passed.
 */
#include "consult/Bills.h"

#include <QHash>
#include <QVariantMap>
#include <cmath>

#include "common/OrderedList.h"
#include "common/WriteBatch.h"
#include "desktop/Dialogs.h"
#include "desktop/Paths.h"
#include "desktop/Outside.h"
#include "store/Database.h"
#include "store/Error.h"
#include "store/Query.h"
#include "store/Table.h"

namespace consult {

namespace {

// Clients are the "0" side of every table that keeps both clients and suppliers.
const QString kClientSide = QStringLiteral("0");

// a / b rounded to the nearest integer, halves away from zero (b > 0).
qint64 divideHalfAway(qint64 a, qint64 b)
{
    // Truncating division: a=249, b=100 gives q=2, r=49, and 98<100 keeps 2. a=-250 gives q=-2,
    // r=-50, and 100>=100 moves it to -3.
    const qint64 q = a / b;
    const qint64 r = a % b;
    if (2 * (r < 0 ? -r : r) >= b)
        return a < 0 ? q - 1 : q + 1;
    return q;
}

// a / b rounded to the nearest integer, halves to the even neighbour (b > 0).
qint64 divideHalfEven(qint64 a, qint64 b)
{
    // a=150, b=100 gives q=1, r=50; the tie with odd q rounds up to 2. a=250 stays at 2. a=-250
    // first floors to q=-3, r=50, then the tie with odd q rounds up to -2.
    qint64 q = a / b;
    qint64 r = a % b;
    if (r < 0) {  // floor division
        q -= 1;
        r += b;
    }
    if (2 * r > b || (2 * r == b && (q % 2 != 0)))
        q += 1;
    return q;
}

// Every text value read here is trimmed, so padded CHAR columns compare and display without their
// trailing blanks.
QString text(const QVariant& v) { return v.toString().trimmed(); }

store::Query query(const BillsPlace& place, const QString& sql, const QVariantMap& params,
                   const std::shared_ptr<store::Database>& db = {})
{
    // Each params key, colon included, is bound as given. The query has already run when it is
    // returned, so callers only walk it with eof/next.
    store::Query q(db ? db : place.company, sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.bind(it.key(), it.value());
    q.exec();
    return q;
}

// The first column of the first row a lookup finds; empty when it finds none.
QString lookup(const BillsPlace& place, const QString& sql, const QVariantMap& params,
               const std::shared_ptr<store::Database>& db = {})
{
    store::Query q = query(place, sql, params, db);
    // A NULL first column also comes back as an empty string, the same as no row.
    return q.eof() ? QString() : text(q.value(0));
}

struct Settlement {
    QDate dataPag;
    Money valor;
    int codHisto;
};

bool earlyPaymentCountsAsZero(int fatModNf)
{
    switch (fatModNf) {
    case 10: case 78: case 121: case 212: case 260: case 330:
        return true;
    default:
        return false;
    }
}

bool earlyOpenCountsAsZero(int fatModNf)
{
    switch (fatModNf) {
    case 10: case 78: case 121: case 126:
        return true;
    default:
        return false;
    }
}

}  // namespace

Money toMoney(double value) { return std::llround(value * static_cast<double>(kMoneyUnit)); }

double fromMoney(Money value) { return static_cast<double>(value) / static_cast<double>(kMoneyUnit); }

Money interest(Money balance, int days, Money rate)
{
    // balance × days × rate is in units of 10^-8; fixed first at six places, then the
    // digit after the cents decides, as the suite's rounding routine does.
    const qint64 raw = balance * static_cast<qint64>(days) * rate;
    // Worked through: raw 123456789 becomes 1234568 at six places, since the remainder 89 rounds
    // up. That becomes 123 cents, since 4568 is under half of 10000. The result is 12300 in money
    // units.
    const qint64 sixPlaces = divideHalfAway(raw, 100);
    const qint64 cents = divideHalfAway(sixPlaces, 10000);
    return cents * 100;
}

// The monthly rate in money units, divided by 3000, rounded half to the even neighbour.
Money dailyRate(double taxaMes) { return divideHalfEven(toMoney(taxaMes), 3000); }

InterestTerms interestTerms(const std::shared_ptr<store::Database>& company, int filial)
{
    InterestTerms terms;
    store::Query q(company, QStringLiteral("SELECT Taxa_Mes, DiasSemJuro FROM CRECFG WHERE Filial = :f"));
    q.bind(QStringLiteral(":f"), filial);
    q.exec();
    // When the branch has no CRECFG row, taxaMes and diasSemJuro keep InterestTerms' own defaults,
    // and rate is still derived from that taxaMes.
    if (!q.eof()) {
        terms.taxaMes = q.value(0).toDouble();
        terms.diasSemJuro = q.value(1).toInt();
    }
    terms.rate = dailyRate(terms.taxaMes);
    return terms;
}

Money withInterest(Money saldo, int dias, const InterestTerms& terms)
{
    // Interest applies only above the grace period: with diasSemJuro 5, a bill 5 days late returns
    // saldo unchanged, and one 6 days late is charged for all 6 days.
    if (dias > terms.diasSemJuro)
        return saldo + interest(saldo, dias, terms.rate);
    return saldo;
}

int daysAtPayment(const QDate& due, const QDate& paid, int fatModNf)
{
    int days = static_cast<int>(due.daysTo(paid));
    if (days < 0 && earlyPaymentCountsAsZero(fatModNf))
        days = 0;
    return days;
}

int daysOpen(const QDate& due, const QDate& today, int fatModNf)
{
    int days = static_cast<int>(due.daysTo(today));
    if (days < 0 && earlyOpenCountsAsZero(fatModNf))
        days = 0;
    return days;
}

BillTotals recomputeBills(const BillsPlace& place, int client, const QDate& today)
{
    const InterestTerms terms = interestTerms(place.company, place.filial);

    QHash<int, QString> kinds;
    {
        // Maps each history code to its type. Only type "1" reduces a balance below; a code
        // missing here stops that settlement from counting.
        store::Query q = query(place, QStringLiteral("SELECT Cod_Histo, Tipo_Histo FROM Histcc"), {});
        for (; !q.eof(); q.next())
            kinds.insert(q.value(0).toInt(), text(q.value(1)));
    }

    BillTotals totals;
    // One cursor walks the client's bills; the other stands on the bill in hand, locks it
    // and writes it (a post of the walking cursor would make it read its next block again
    // after every bill).
    store::Table walk(place.company, QStringLiteral("Duplicat.DB"));
    walk.open();
    // Limits the walk to this branch's client-side bills of the one client.
    const QVariantList key{place.filial, kClientSide, client};
    walk.setRange(key, key);
    store::Table bill(place.company, QStringLiteral("Duplicat.DB"));
    bill.open();
    common::WriteBatch batch(place.company);

    // A batch whose commit fails stops the pass: the balances the list would show are not
    // those worked out here.
    auto committing = [&batch](const auto& step) {
        // Compares the batch's lost count from before the step with the count after it. An error
        // that lost no balances is rethrown as it is. One that did is rethrown with the number of
        // balances not written.
        const int lostBefore = batch.lost();
        try {
            return step();
        } catch (const store::Error& e) {
            if (batch.lost() == lostBefore)
                throw;
            throw store::Error(e.kind(), QStringLiteral("Os saldos de %1 duplicatas não foram gravados: %2")
                                             .arg(batch.lost())
                                             .arg(e.text()));
        }
    };
    auto endBatch = [&] { committing([&batch] { batch.end(); }); };

    for (walk.first(); !walk.eof(); walk.next()) {
        // The walking cursor's key finds the same bill on the writing cursor.
        if (!bill.findKey(walk.keyValues()))
            continue;  // deleted meanwhile by another workstation

        // The lock first (the lock dialog while another workstation holds the bill, with
        // nothing of ours left uncommitted while the operator decides), then the bill and
        // its settlements as they are now: a settlement posted while he waited counts.
        const bool locked = committing([&] { return batch.edit(bill); });
        // A bill that could not be locked is still counted in every total; only its write-back is
        // skipped.
        if (!locked)
            ++totals.skipped;

        // The total adds up the raw doubles, while balance and interest work in integer money
        // units.
        totals.total += bill.value(QStringLiteral("VALOR")).toDouble();
        const Money valor = toMoney(bill.value(QStringLiteral("VALOR")).toDouble());
        const QDate due = bill.value(QStringLiteral("DATA_VEN")).toDate();
        Money balance = valor;
        int dias = 0;
        QVector<Settlement> settlements;
        {
            store::Query q = query(place,
                                   QStringLiteral("SELECT DATA_PAG, VALOR, Cod_Histo FROM BAIXADPL "
                                                  "WHERE Filial = :f AND SISTEMA = :s AND Cod_Clifor = :c "
                                                  "AND DUPLICATA = :d AND DATA_ENT = :e ORDER BY DATA_PAG, Sequencia"),
                                   {{":f", place.filial},
                                    {":s", kClientSide},
                                    {":c", client},
                                    {":d", bill.value(QStringLiteral("DUPLICATA"))},
                                    {":e", bill.value(QStringLiteral("DATA_ENT"))}});
            for (; !q.eof(); q.next())
                settlements.append(Settlement{q.value(0).toDate(), toMoney(q.value(1).toDouble()), q.value(2).toInt()});
        }
        // Settlements come in payment-date order, so dias ends as the days at the last counted
        // payment. For example, a bill of 100 paid in full 3 days late keeps balance 0 and dias 3.
        for (const Settlement& s : settlements) {
            const auto kind = kinds.constFind(s.codHisto);
            if (kind == kinds.constEnd()) {
                // Commits whatever is pending before the message box, then skips this settlement,
                // so its value stays in the balance.
                endBatch();
                desktop::dialogs().showMessage(QStringLiteral("Historico nao cadastrado: ") + QString::number(s.codHisto));
                continue;
            }
            if (*kind != QLatin1String("1"))
                continue;
            balance -= s.valor;
            totals.pago += fromMoney(s.valor);
            dias = daysAtPayment(due, s.dataPag, place.fatModNf);
        }
        if (balance != 0) {
            // An unpaid balance replaces the payment days with the days open up to today. Only
            // then is interest added to saldoComJuros, under the same strict grace rule as
            // withInterest.
            dias = daysOpen(due, today, place.fatModNf);
            totals.saldoComJuros += balance;
            if (dias > terms.diasSemJuro)
                totals.saldoComJuros += interest(balance, dias, terms.rate);
        }
        totals.saldo += fromMoney(balance);

        if (!locked)
            continue;
        // A NULL Saldo or Dias reads as 0 and could match a zero result, so the null checks force
        // those rows to be written.
        if (toMoney(bill.value(QStringLiteral("Saldo")).toDouble()) == balance && !bill.isNull(QStringLiteral("Saldo")) &&
            bill.value(QStringLiteral("Dias")).toInt() == dias && !bill.isNull(QStringLiteral("Dias"))) {
            bill.cancel();  // already as it should be: nothing to write
            continue;
        }
        // Written through the locked cursor, in the batch: the lock stays taken until the
        // batch is committed.
        bill.setValue(QStringLiteral("Saldo"), fromMoney(balance));
        bill.setValue(QStringLiteral("Dias"), dias);
        // A post that fails is cancelled and whatever is already in the batch is committed. The
        // operator sees the error, and the pass goes on with the next bill.
        batch.begin();
        try {
            bill.post();
        } catch (const store::Error& e) {
            bill.cancel();
            endBatch();
            desktop::dialogs().messageDlg(e.text(), desktop::MsgKind::Error, desktop::Buttons::Ok);
            continue;
        }
        // Wrapped like the other batch calls, so a failure that loses balances reports how many
        // were lost.
        committing([&batch] { batch.written(); });
    }
    // Commits the last partial batch before the totals are returned; a failure here is reported
    // through committing.
    endBatch();
    return totals;
}

QVector<BillRow> listBills(const BillsPlace& place, int client, BillKind kind, BillOrder order, const QDate& desde,
                           const InterestTerms& terms)
{
    QString sql = QStringLiteral(
        "SELECT DUPLICATA, DATA_ENT, VALOR, Saldo, Dias, DATA_VEN, Cod_Banco, OBS2 FROM Duplicat "
        "WHERE Filial = :f AND SISTEMA = :s AND Cod_Clifor = :c");
    QVariantMap params{{":f", place.filial}, {":s", kClientSide}, {":c", client}};
    // Open and paid are told apart only by the stored Saldo, which recomputeBills keeps up to
    // date.
    switch (kind) {
    case BillKind::Aberto:
        sql += QStringLiteral(" AND Saldo <> 0");
        break;
    case BillKind::Pagas:
        sql += QStringLiteral(" AND Saldo = 0");
        break;
    case BillKind::Todas:
        break;
    }
    // An invalid date means no lower limit on the due date.
    if (desde.isValid()) {
        sql += QStringLiteral(" AND DATA_VEN >= :desde");
        params.insert(QStringLiteral(":desde"), desde);
    }
    switch (order) {
    case BillOrder::Duplicata:
        sql += QStringLiteral(" ORDER BY DUPLICATA, DATA_ENT");
        break;
    case BillOrder::Emissao:  // the entry date, not the issue date
        sql += QStringLiteral(" ORDER BY DATA_ENT, DUPLICATA");
        break;
    case BillOrder::Vencimento:
        sql += QStringLiteral(" ORDER BY DATA_VEN, DUPLICATA, DATA_ENT");
        break;
    }
    store::Query q = query(place, sql, params);
    QVector<BillRow> rows;
    rows.reserve(q.size());
    for (; !q.eof(); q.next()) {
        BillRow r;
        r.key = {q.value(0).toString(), q.value(1).toDate()};
        r.valor = toMoney(q.value(2).toDouble());
        r.saldo = toMoney(q.value(3).toDouble());
        r.dias = q.value(4).toInt();
        r.dataVen = q.value(5).toDate();
        r.codBanco = q.value(6).toInt();
        r.obs2 = q.value(7).toString();
        // Interest here comes from the stored Saldo and Dias, not from recomputing the
        // settlements.
        r.comJuros = withInterest(r.saldo, r.dias, terms);
        rows.append(r);
    }
    return rows;
}

QVector<SettlementRow> settlementsOf(const BillsPlace& place, int client, const BillKey& bill)
{
    store::Query q = query(place,
                           QStringLiteral("SELECT DATA_PAG, VALOR, DATA_CON, DATA_LANC, Cod_Histo FROM BAIXADPL "
                                          "WHERE Filial = :f AND SISTEMA = :s AND Cod_Clifor = :c "
                                          "AND DUPLICATA = :d AND DATA_ENT = :e ORDER BY DATA_PAG, Sequencia"),
                           {{":f", place.filial}, {":s", kClientSide}, {":c", client}, {":d", bill.duplicata},
                            {":e", bill.dataEnt}});
    QVector<SettlementRow> rows;
    // Same ordering as the settlements recomputeBills reads, so the list shows them in the order
    // they were applied.
    for (; !q.eof(); q.next())
        rows.append({q.value(0).toDate(), toMoney(q.value(1).toDouble()), q.value(2).toDate(), q.value(3).toDate(),
                     q.value(4).toInt()});
    return rows;
}

OpenOrders openOrders(const BillsPlace& place, int client)
{
    store::Query q = query(place,
                           QStringLiteral("SELECT o.NUM_PDCP, o.Situacao, o.TIPO, o.DT_EMISSAO, i.QUANTIDADE, "
                                          "i.QT_ENTREGE, i.QT_CANCELA, i.PRECO_UNIT "
                                          "FROM PDCPS o JOIN Pdcpi i ON i.Filial = o.FILIAL AND i.SISTEMA = o.SISTEMA "
                                          "AND i.Num_Pdcp = o.NUM_PDCP AND i.Cod_Clifor = o.COD_CLIFOR "
                                          "WHERE o.FILIAL = :f AND o.SISTEMA = :s AND o.COD_CLIFOR = :c "
                                          "ORDER BY o.NUM_PDCP, i.Num_Item"),
                           {{":f", place.filial}, {":s", kClientSide}, {":c", client}});
    OpenOrders out;
    for (; !q.eof(); q.next()) {
        // Situacao is compared as text, as the ordering module stores it ("0", "1", "2"...).
        if (q.value(1).toString().compare(QLatin1String("2")) > 0 || text(q.value(2)) != QLatin1String("VAL"))
            continue;
        // Quantity minus delivered minus cancelled, all in money units. Lines with nothing left,
        // or with more delivered or cancelled than ordered, add nothing.
        const Money remainder =
            toMoney(q.value(4).toDouble()) - toMoney(q.value(5).toDouble()) - toMoney(q.value(6).toDouble());
        if (remainder <= 0)
            continue;
        // The product of two money-unit values is scaled back by one kMoneyUnit, with halves
        // rounded away from zero.
        const Money value = divideHalfAway(remainder * toMoney(q.value(7).toDouble()), kMoneyUnit);
        const QDate issued = q.value(3).toDate();
        // Issued on the 16th or later goes to dia30; up to the 15th, or with no valid issue date,
        // goes to dia15.
        if (issued.isValid() && issued.day() > 15)
            out.dia30 += value;
        else
            out.dia15 += value;
    }
    return out;
}

QString maskedTaxNumber(const QString& cgc)
{
    const QString t = cgc.trimmed();
    // 14 characters read as a company number, so 12345678000195 becomes 12.345.678/0001-95. 11
    // characters read as a personal number, so 12345678901 becomes 123.456.789-01. Any other
    // length comes back trimmed but unmasked.
    if (t.size() == 14)
        return t.left(2) + '.' + t.mid(2, 3) + '.' + t.mid(5, 3) + '/' + t.mid(8, 4) + '-' + t.mid(12, 2);
    if (t.size() == 11)
        return t.left(3) + '.' + t.mid(3, 3) + '.' + t.mid(6, 3) + '-' + t.mid(9, 2);
    return t;
}

ClientHeader clientHeader(const BillsPlace& place, int client)
{
    ClientHeader h;
    store::Query q = query(place,
                           QStringLiteral("SELECT Cod_Clifor, NOME, CIDADE, ESTADO, CGC, Cod_Conc, DT_VALCONC, "
                                          "Cod_Vend1, DDDFone1, TELEFONE1, MAXDIASATR, DTINILIMAT, LIMITCRED "
                                          "FROM CLIFOR WHERE Filial = :f AND Sistema = :s AND Cod_Clifor = :c"),
                           {{":f", place.filial}, {":s", kClientSide}, {":c", client}}, place.clients);
    // With no matching client, `found` stays false and every other field keeps its default.
    if (q.eof())
        return h;
    h.found = true;
    h.codigo = q.value(0).toInt();
    h.nome = text(q.value(1));
    // Trimming the joined text means a missing city or state leaves no stray space.
    h.praca = (text(q.value(2)) + QLatin1Char(' ') + text(q.value(3))).trimmed();
    h.cnpj = maskedTaxNumber(q.value(4).toString());
    h.conceitoAte = q.value(6).toDate();
    h.fone = (text(q.value(8)) + QLatin1Char(' ') + text(q.value(9))).trimmed();
    h.maxDiasAtr = q.value(10).toInt();
    h.desde = q.value(11).toDate();
    h.limite = toMoney(q.value(12).toDouble());
    // The concept and seller names are looked up in the company database and only when their codes
    // are not NULL; an unknown code gives an empty name.
    if (!q.value(5).isNull())
        h.conceito = lookup(place, QStringLiteral("SELECT DESC_CONC FROM Conceito WHERE Cod_Conc = :c"),
                            {{":c", q.value(5).toInt()}});
    if (!q.value(7).isNull())
        h.vendedor = lookup(place, QStringLiteral("SELECT NOME_VENDE FROM Vendedor WHERE Filial = :f AND Cod_Vende = :v"),
                            {{":f", place.filial}, {":v", q.value(7).toInt()}});
    return h;
}

BillRecord billRecord(const BillsPlace& place, int client, const BillKey& bill)
{
    BillRecord r;
    store::Query q = query(place,
                           QStringLiteral("SELECT * FROM Duplicat WHERE Filial = :f AND SISTEMA = :s AND "
                                          "Cod_Clifor = :c AND DUPLICATA = :d AND DATA_ENT = :e"),
                           {{":f", place.filial}, {":s", kClientSide}, {":c", client}, {":d", bill.duplicata},
                            {":e", bill.dataEnt}});
    if (q.eof())
        return r;
    r.found = true;
    // Columns are read by name, since the query selects every column of the bill.
    auto v = [&q](const char* column) { return q.value(QString::fromLatin1(column)); };
    auto money = [&v](const char* column) { return toMoney(v(column).toDouble()); };
    r.codClifor = v("Cod_Clifor").toInt();
    r.key = {v("DUPLICATA").toString(), v("DATA_ENT").toDate()};
    r.valor = money("VALOR");
    r.dataVen = v("DATA_VEN").toDate();
    r.dataEmi = v("DATA_EMI").toDate();
    r.nota = v("Nota").toInt();
    r.pedido = v("PEDIDO").toInt();
    r.perDesc = v("PER_DESC").toDouble();
    r.valorIcms = money("VALOR_ICMS");
    r.valorIpi = money("VALOR_IPI");
    r.valorMerc = money("VALOR_MERC");
    r.numRegist = text(v("NUM_REGIST"));
    r.deveJuro = text(v("DEVE_JURO"));
    r.percJuro = v("PERC_JURO").toDouble();
    r.dplJurCob = money("DPL_JURCOB");
    r.protestDd = v("PROTEST_DD").toInt();
    r.instrBanc = text(v("Instr_Banc"));
    r.diasProrr = v("Dias_Prorr").toInt();
    r.vlrDesag = money("Vlr_Desag");
    r.vlrAdVal = money("Vlr_AdVal");
    r.taxaCobr = money("Taxa_Cobr");
    r.vlrIof = money("Vlr_IOF");
    r.vlrCpmf = money("Vlr_CPMF");
    r.contratant = v("Contratant").toInt();
    r.contrato = v("Contrato").toInt();

    // Each lookup that needs the branch starts from this map and adds its own key.
    const QVariantMap branch{{":f", place.filial}};
    auto withBranch = [&branch](const char* name, const QVariant& value) {
        QVariantMap p = branch;
        p.insert(QString::fromLatin1(name), value);
        return p;
    };
    {
        // The client is matched by branch and code only, without the client/supplier side.
        store::Query c = query(place, QStringLiteral("SELECT NOME, CGC FROM CLIFOR WHERE Filial = :f AND Cod_Clifor = :c"),
                               withBranch(":c", r.codClifor), place.clients);
        if (!c.eof()) {
            r.nome = text(c.value(0));
            r.clientCnpj = maskedTaxNumber(c.value(1).toString());
        }
    }
    {
        store::Query c = query(place, QStringLiteral("SELECT NOME, CGC FROM CLIFOR WHERE Filial = :f AND Cod_Clifor = :c"),
                               withBranch(":c", r.contratant), place.clients);
        if (!c.eof()) {
            r.contratante = text(c.value(0));
            // The contracting party's number is kept as stored, while the client's is masked.
            r.contratanteCgc = text(c.value(1));
        }
    }
    // Each name below is empty when its code has no row in the side table.
    r.tipo = lookup(place, QStringLiteral("SELECT TDOC_NOME FROM TIPOD_CC WHERE TDoc_Cod = :t"),
                    {{":t", v("TDoc_Cod").toInt()}});
    r.banco = lookup(place, QStringLiteral("SELECT ABREV FROM Banco WHERE Filial = :f AND Cod_Banco = :b"),
                     withBranch(":b", v("Cod_Banco").toInt()));
    r.historico = lookup(place, QStringLiteral("SELECT DESC_HISTO FROM Histcc WHERE Cod_Histo = :h"),
                         {{":h", v("Cod_Histo").toInt()}});
    r.fluxo = lookup(place, QStringLiteral("SELECT NOME FROM Contas WHERE Filial = :f AND Cod_Reduz = :r"),
                     withBranch(":r", v("Reduzido").toInt()));
    // The ledger account is the company's: the branch's own first, else any branch's.
    r.contabil = lookup(place,
                        QStringLiteral("SELECT NOME FROM Contas WHERE Cod_Reduz = :r "
                                       "ORDER BY CASE WHEN Filial = :f THEN 0 ELSE 1 END, Filial"),
                        withBranch(":r", v("COD_CONTAB").toInt()));
    r.centroCusto = lookup(place, QStringLiteral("SELECT NOME_CC FROM CUSTOCC WHERE Cod_CCusto = :c"),
                           {{":c", v("Cod_CCusto").toInt()}});
    const QString seller = QStringLiteral("SELECT NOME_VENDE FROM Vendedor WHERE Filial = :f AND Cod_Vende = :v");
    r.vendedor1 = lookup(place, seller, withBranch(":v", v("Cod_Vend1").toInt()));
    r.vendedor2 = lookup(place, seller, withBranch(":v", v("Cod_Vend2").toInt()));
    r.contratoDescricao = lookup(place, QStringLiteral("SELECT Descricao FROM CONTRATO WHERE Contrato = :c"),
                                 {{":c", r.contrato}});
    return r;
}

// The captions are in the same order as the column indexes clientListColumn returns: code 0, name
// 1, trade name 2.
QStringList clientOrderCaptions()
{
    return {QStringLiteral("Alfabetico"), QStringLiteral("Codigo"), QStringLiteral("Fantasia")};
}

QString clientSearchCaption(ClientOrder order)
{
    switch (order) {
    case ClientOrder::Codigo:
        return QStringLiteral("Codigo");
    case ClientOrder::Fantasia:
        return QStringLiteral("Nome Fantasia");
    case ClientOrder::Alfabetico:
        break;
    }
    return QStringLiteral("Nome");
}

int clientListColumn(ClientOrder order)
{
    switch (order) {
    case ClientOrder::Codigo:
        return 0;
    case ClientOrder::Fantasia:
        return 2;
    case ClientOrder::Alfabetico:
        break;
    }
    // Alphabetical order, and any other value, sorts by the name column.
    return 1;
}

common::SelectionSource clientLookup(const BillsPlace& place)
{
    common::SelectionSource source;
    source.db = place.clients;
    source.table = QStringLiteral("CLIFOR.DB");
    source.codeColumn = QStringLiteral("Cod_Clifor");
    source.descriptionColumn = QStringLiteral("NOME");
    // Restricts the choice to clients of the current branch.
    source.equals = {{QStringLiteral("Filial"), place.filial}, {QStringLiteral("Sistema"), kClientSide}};
    source.limit = 1;
    return source;
}

std::unique_ptr<common::TableList> clientList(const BillsPlace& place)
{
    auto list = std::make_unique<common::TableList>(
        place.clients, QStringLiteral("CLIFOR.DB"),
        QList<QPair<QString, QString>>{{"Cod_Clifor", "Codigo"},
                                       {"NOME", "Nome"},
                                       {"FANTASIA", "Fantasia"},
                                       {"CGC", "Cnpj"},
                                       {"DDDFone1", "DDDFone1"},
                                       {"TELEFONE1", "Telefone1"}},
        QList<common::TableOrder>{{0, "", "Cod_Clifor", true},
                                  {1, "Nome do Cliente/Fornecedo", "NOME"},
                                  {2, "Fantasia/Cidade", "FANTASIA"}},
        QVariantList{place.filial});
    // The list shows clients only, not suppliers.
    list->setFilter(store::Condition::eq(QStringLiteral("Sistema"), kClientSide));
    return list;
}

namespace {

// Trimmed, so a setting holding only blanks counts as missing.
QString setting(const char* key) { return desktop::Settings::value(QString::fromLatin1(key)).toString().trimmed(); }

}  // namespace

BoletoAction banrisulBoleto(const BillRecord& bill)
{
    BoletoAction a;
    const QString base = setting("boletos/banrisulUrl");
    const QString cedente = setting("boletos/banrisulCedente");
    // The URL setting is reported before the cedente one, and only the first one missing is named.
    if (base.isEmpty())
        a.missingSetting = QStringLiteral("boletos/banrisulUrl");
    else if (cedente.isEmpty())
        a.missingSetting = QStringLiteral("boletos/banrisulCedente");
    if (!a.missingSetting.isEmpty())
        return a;
    const QStringList parts{QStringLiteral("CodCedente=") + cedente, QStringLiteral("Valor="),
                            QStringLiteral("SeuNumero=") + bill.numRegist,
                            QStringLiteral("DiaVcto=&MesVcto=&AnoVcto=&NomeSacado=&Endereco=&Cidade=&UF=&CEP=&"
                                           "Instrucoes=&SegundaVia=1&NossoNumero=")};
    // A base with no '?' gets '?'. A base ending in '?' gets nothing added. A base with '?'
    // elsewhere gets '&'. Only the cedente and SeuNumero are filled; the other fields go as empty
    // values, with SegundaVia=1.
    const QChar joiner = base.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?');
    a.url = QUrl(base + (base.endsWith(QLatin1Char('?')) ? QString() : QString(joiner)) + parts.join(QLatin1Char('&')),
                 QUrl::TolerantMode);
    return a;
}

BoletoAction bbBoleto(const BillRecord& bill, const QString& programDir)
{
    BoletoAction a;
    const QString name = setting("boletos/bbProgram");
    if (name.isEmpty()) {
        a.missingSetting = QStringLiteral("boletos/bbProgram");
        return a;
    }
    a.program = desktop::Paths::join(programDir, name);
    // The program receives the contracting party's number as stored, the client's masked number
    // and the bill's registration number, in that order.
    a.arguments = {bill.contratanteCgc, bill.clientCnpj, bill.numRegist};
    return a;
}

BoletoAction itauBoleto(const BillRecord& bill, const QDate& today)
{
    BoletoAction a;
    const QString prefix = setting("boletos/itauPrefix");
    // Overdue only strictly after the due date. A bill without a valid due date uses the copy
    // address.
    const bool overdue = bill.dataVen.isValid() && today > bill.dataVen;
    const char* key = overdue ? "boletos/itauOverdueUrl" : "boletos/itauCopyUrl";
    const QString address = setting(key);
    if (prefix.isEmpty())
        a.missingSetting = QStringLiteral("boletos/itauPrefix");
    else if (address.isEmpty())
        a.missingSetting = QString::fromLatin1(key);
    if (!a.missingSetting.isEmpty())
        return a;
    // The prefixed registration number goes to the clipboard, and the address opens maximised.
    a.clipboard = prefix + bill.numRegist;
    a.url = QUrl(address, QUrl::TolerantMode);
    a.maximised = true;
    return a;
}

QString runBoletoAction(const BoletoAction& action)
{
    desktop::Outside& out = desktop::outside();
    // The doors' own text (which program, and why) is handed back to be told.
    QString error;
    // A program, when set, is the whole action: the clipboard and URL are not touched.
    if (!action.program.isEmpty()) {
        out.start(action.program, action.arguments, QString(), &error);
        return error;
    }
    // The clipboard is filled before the URL opens. An action with no program, clipboard text or
    // URL returns an empty string.
    if (!action.clipboard.isEmpty())
        out.setClipboardText(action.clipboard);
    if (!action.url.isEmpty())
        out.openUrl(action.url, action.maximised, &error);
    return error;
}

}  // namespace consult
