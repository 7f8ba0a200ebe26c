/*
 * Gathers a client's history for the consultation windows: credit terms, visits, service orders,
 * open orders and the goods invoiced in a period, with RowsModel to show row lists in grids. Most
 * readers return rows as QVariantMap keyed by lower-case column names through lowerKeys, so
 * callers and RowsModel find fields however the store spells them. In the movement, quantities,
 * prices and totals are common::Currency fixed-point values, multiplied with rounding in multiply
 * and turned back to doubles only for display. Visits are edited on a table the caller holds:
 * startVisit appends a row, and saveVisit posts it or cancels it.
 */
#include "contacts/ClientHistory.h"

#include <algorithm>
#include <limits>
#include <tuple>

#include "desktop/Dates.h"
#include "desktop/Numbers.h"
#include "store/Database.h"
#include "store/Error.h"
#include "store/Query.h"
#include "store/Table.h"

namespace contacts {

namespace {

// Each formatter turns a null into an empty string, so a missing value shows blank rather than as
// 0 or a default date.
QString money(const QVariant& v) { return v.isNull() ? QString() : desktop::formatDecimal(v.toDouble(), 2); }
QString whole(const QVariant& v) { return v.isNull() ? QString() : QString::number(v.toLongLong()); }
QString dateText(const QVariant& v) { return v.isNull() ? QString() : desktop::formatDate(v.toDate()); }

// The rows of a statement, keyed by lower-case column names as the store gives them.
QList<QVariantMap> rowsOf(store::Query& q)
{
    QList<QVariantMap> out;
    for (q.exec(); !q.eof(); q.next())
        out << lowerKeys(q.row());
    return out;
}

}  // namespace

// Keys that differ only in case collapse into one, and the later in map order wins. QMap sorts
// "Codigo" before "codigo", so the lower-case key's value is kept.
QVariantMap lowerKeys(const QVariantMap& row)
{
    QVariantMap out;
    for (auto it = row.begin(); it != row.end(); ++it)
        out.insert(it.key().toLower(), it.value());
    return out;
}

// ---- Credit ----

QString paymentTermText(const std::shared_ptr<store::Database>& company, int filial, const QVariant& vctCodigo)
{
    // No term code gives an empty text without querying.
    if (vctCodigo.isNull())
        return {};
    store::Query q(company, QStringLiteral("SELECT * FROM Vencto WHERE Filial = :f AND Vct_Codigo = :v"));
    q.bind(QStringLiteral(":f"), filial);
    q.bind(QStringLiteral(":v"), vctCodigo);
    q.exec();
    if (q.eof())
        return {};
    // Day 1 is always read, and days 2 to 10 are added only when set. For example, days 30, 60 and
    // 90 give "30 / 60 / 90".
    QString text = whole(q.value(QStringLiteral("Vct_Venc1")));
    for (int i = 2; i <= 10; ++i) {
        const QVariant day = q.value(QStringLiteral("Vct_Venc%1").arg(i));
        if (!day.isNull())
            text += QStringLiteral(" / ") + whole(day);
    }
    return text;
}

std::optional<CreditData> creditData(const std::shared_ptr<store::Database>& clients,
                                     const std::shared_ptr<store::Database>& company, int filial, int client)
{
    store::Query c(clients, QStringLiteral("SELECT LIMITCRED, DT_VALCONC, MAXDIASATR, DTINILIMAT, MaxDiasPrz, "
                                           "OBSERVCRED, Cod_Conc, Vct_Codigo FROM CLIFOR "
                                           "WHERE Filial = :f AND Cod_Clifor = :c"));
    c.bind(QStringLiteral(":f"), filial);
    c.bind(QStringLiteral(":c"), client);
    c.exec();
    // A missing client gives nothing rather than an empty CreditData.
    if (c.eof())
        return std::nullopt;
    CreditData d;
    d.valor = money(c.value(QStringLiteral("LIMITCRED")));
    d.validadeConceito = dateText(c.value(QStringLiteral("DT_VALCONC")));
    d.maxDiasAtraso = whole(c.value(QStringLiteral("MAXDIASATR")));
    d.dataInicialAtraso = dateText(c.value(QStringLiteral("DTINILIMAT")));
    d.maxDiasPrazo = whole(c.value(QStringLiteral("MaxDiasPrz")));
    d.observacao = c.value(QStringLiteral("OBSERVCRED")).toString();
    // The client's term is looked up in the client's own branch.
    d.vencimento = paymentTermText(company, filial, c.value(QStringLiteral("Vct_Codigo")));
    // A client without a concept code, or with a code that has no Conceito row, leaves the four
    // concept fields empty.
    const QVariant conc = c.value(QStringLiteral("Cod_Conc"));
    if (!conc.isNull()) {
        store::Query k(company,
                       QStringLiteral("SELECT DESC_CONC, MSG_TELA, DESC_NF, DESC_DUPL FROM Conceito WHERE Cod_Conc = :c"));
        k.bind(QStringLiteral(":c"), conc);
        k.exec();
        if (!k.eof()) {
            d.conceito = k.value(QStringLiteral("DESC_CONC")).toString();
            d.mensagemTela = k.value(QStringLiteral("MSG_TELA")).toString();
            d.descontoNf = money(k.value(QStringLiteral("DESC_NF")));
            d.descontoDuplicata = money(k.value(QStringLiteral("DESC_DUPL")));
        }
    }
    return d;
}

// ---- Visits ----

int visitSalesperson(const std::shared_ptr<store::Database>& clients, int filial, int client)
{
    store::Query q(clients, QStringLiteral("SELECT Cod_Vend1 FROM CLIFOR WHERE Filial = :f AND Cod_Clifor = :c"));
    q.bind(QStringLiteral(":f"), filial);
    q.bind(QStringLiteral(":c"), client);
    q.exec();
    // A missing client, and likewise a null Cod_Vend1 through toInt, gives salesperson 0.
    return q.eof() ? 0 : q.value(0).toInt();
}

void startVisit(store::Table& visitas, int filial, int salesperson, int client, const QDate& today)
{
    // Only the key fields and today's date are set. The row stays pending until saveVisit posts or
    // cancels it.
    visitas.append();
    visitas.setValue(QStringLiteral("Filial"), filial);
    visitas.setValue(QStringLiteral("Cod_Vende"), salesperson);
    visitas.setValue(QStringLiteral("Cod_Clifor"), client);
    visitas.setValue(QStringLiteral("DATA_VISIT"), today);
}

VisitSave saveVisit(store::Table& visitas, const QDate& date, const std::array<QString, 3>& notes)
{
    // The state is taken before post changes it. It decides both whether the date is written and
    // whether a key violation counts as a duplicate.
    const bool inserting = visitas.state() == store::CursorState::Insert;
    try {
        // Only an inserted visit takes the date; an edited visit keeps the date it has.
        if (inserting)
            visitas.setValue(QStringLiteral("DATA_VISIT"), date);
        for (int i = 0; i < 3; ++i)
            visitas.setValue(QStringLiteral("Obs_Visit%1").arg(i + 1), notes[i].isEmpty() ? QVariant() : notes[i]);
        visitas.post();
        return {};
    } catch (const store::Error& e) {
        // Both failure paths cancel, so the pending insert or edit is dropped before the result is
        // returned.
        visitas.cancel();
        // A key violation while inserting is reported as Duplicate; the same error on an edit is
        // Failed.
        if (inserting && e.kind() == store::Error::Kind::KeyViolation)
            return {VisitSave::Result::Duplicate, e.text()};
        return {VisitSave::Result::Failed, e.text()};
    } catch (const std::exception& e) {
        visitas.cancel();
        return {VisitSave::Result::Failed, QString::fromUtf8(e.what())};
    }
}

// ---- Service orders ----

QList<QVariantMap> serviceOrders(const std::shared_ptr<store::Database>& db, int filial, int client)
{
    // "IS NULL" sorts false first, so orders without an entry date come last. The others come
    // newest first, and within one date the higher code comes first.
    store::Query q(db, QStringLiteral("SELECT * FROM ORCAOFIC WHERE Filial = :f AND Cod_Clifor = :c "
                                      "ORDER BY (DataEntrada IS NULL), DataEntrada DESC, Codigo DESC"));
    q.bind(QStringLiteral(":f"), filial);
    q.bind(QStringLiteral(":c"), client);
    return rowsOf(q);
}

QList<QVariantMap> serviceOrderItems(const std::shared_ptr<store::Database>& db, int filial, const QString& tipo,
                                     int codigo)
{
    store::Query q(db, QStringLiteral("SELECT * FROM OrcaOfii WHERE Filial = :f AND Tipo = :t AND NumOrca = :n "
                                      "ORDER BY Item"));
    q.bind(QStringLiteral(":f"), filial);
    q.bind(QStringLiteral(":t"), tipo);
    q.bind(QStringLiteral(":n"), codigo);
    return rowsOf(q);
}

ServiceOrderExtra serviceOrderExtra(const std::shared_ptr<store::Database>& db, int filial, const QString& tipo,
                                    int codigo, const QVariant& codEquipto)
{
    ServiceOrderExtra extra;
    store::Query second(db, QStringLiteral("SELECT NotaEntr FROM OrcaOfic_2 WHERE Filial = :f AND Tipo = :t "
                                           "AND Codigo = :c"));
    second.bind(QStringLiteral(":f"), filial);
    second.bind(QStringLiteral(":t"), tipo);
    second.bind(QStringLiteral(":c"), codigo);
    second.exec();
    // The entry note number comes from OrcaOfic_2 by the same branch, type and code; without that
    // row it stays empty.
    if (!second.eof())
        extra.notaEntr = whole(second.value(0));
    // Without an equipment code, equipamento and modelo stay empty and Compress is not read.
    if (!codEquipto.isNull()) {
        // A group of the equipment list is not a piece of equipment.
        store::Query equip(db, QStringLiteral("SELECT Descricao, Modelo, Grupo FROM Compress "
                                              "WHERE Filial = :f AND Codigo = :c"));
        equip.bind(QStringLiteral(":f"), filial);
        equip.bind(QStringLiteral(":c"), codEquipto);
        equip.exec();
        if (!equip.eof() && !equip.value(2).toBool()) {
            extra.equipamento = equip.value(0).toString();
            extra.modelo = equip.value(1).toString();
        }
    }
    return extra;
}

// ---- Open orders ----

QList<QVariantMap> openOrders(const std::shared_ptr<store::Database>& db, int filial, int client)
{
    store::Query orders(db, QStringLiteral("SELECT FILIAL, SISTEMA, NUM_PDCP, COD_CLIFOR, TIPO, ORDCOMPCLI, "
                                           "DT_EMISSAO, DT_INIENT, VLR_PDCP, OBSER1 FROM PDCPS "
                                           "WHERE FILIAL = :f AND COD_CLIFOR = :c "
                                           "ORDER BY (DT_EMISSAO IS NULL), DT_EMISSAO DESC, NUM_PDCP DESC"));
    orders.bind(QStringLiteral(":f"), filial);
    orders.bind(QStringLiteral(":c"), client);
    QList<QVariantMap> out;
    // Prepared once and bound again for each order in the loop.
    store::Query balances(db, QStringLiteral("SELECT Saldo FROM Pdcpi WHERE Filial = :f AND SISTEMA = :s "
                                             "AND Num_Pdcp = :n AND Cod_Clifor = :c"));
    // An order is kept only when its items' balances do not sum to zero. An order with no items
    // sums to 0 and is left out.
    for (const QVariantMap& order : rowsOf(orders)) {
        balances.bind(QStringLiteral(":f"), filial);
        balances.bind(QStringLiteral(":s"), order.value(QStringLiteral("sistema")));
        balances.bind(QStringLiteral(":n"), order.value(QStringLiteral("num_pdcp")));
        balances.bind(QStringLiteral(":c"), client);
        // Each balance is fixed at four decimals before adding, so 10 and -10 are
        // exactly nothing left.
        common::Currency sum = 0;
        for (balances.exec(); !balances.eof(); balances.next())
            sum += common::toCurrency(balances.value(0).toDouble());
        if (sum != 0)
            out << order;
    }
    return out;
}

QList<QVariantMap> orderItems(const std::shared_ptr<store::Database>& db, int filial, const QString& sistema,
                              int order, int client)
{
    store::Query q(db, QStringLiteral("SELECT * FROM Pdcpi WHERE Filial = :f AND SISTEMA = :s AND Num_Pdcp = :n "
                                      "AND Cod_Clifor = :c ORDER BY Num_Item"));
    q.bind(QStringLiteral(":f"), filial);
    q.bind(QStringLiteral(":s"), sistema);
    q.bind(QStringLiteral(":n"), order);
    q.bind(QStringLiteral(":c"), client);
    return rowsOf(q);
}

// ---- Movement ----

std::variant<MovementRequest, QString> readMovementRequest(const QString& from, const QString& to,
                                                            const std::array<QString, 3>& histories,
                                                            MovementOrder order)
{
    MovementRequest r;
    r.order = order;
    for (const auto& [typed, out, name] :
         {std::tuple{&from, &r.from, "inicial"}, std::tuple{&to, &r.to, "final"}}) {
        const desktop::Reading<QDate> d = desktop::readDate(*typed);
        // The initial date is checked first, so a bad initial date is reported even when the final
        // one is bad too.
        if (!d.hasValue())
            return QStringLiteral("Data %1 do período inválida: '%2'").arg(QLatin1String(name), typed->trimmed());
        *out = d.value;
    }
    for (int i = 0; i < 3; ++i) {
        // Any number qint64 holds passes this check, and only the low byte is kept below, so -1
        // becomes 255.
        const desktop::Reading<qint64> n =
            desktop::readInteger(histories[i], std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
        if (!n.hasValue())
            return QStringLiteral("Histórico %1 inválido: '%2' não é um número").arg(i + 1).arg(histories[i].trimmed());
        // Only the low byte of the typed number counts: 257 is 1.
        r.histories[i] = static_cast<int>(static_cast<quint64>(n.value) & 0xFFu);
    }
    return r;
}

common::Currency multiply(common::Currency quantity, common::Currency price)
{
    // Both factors carry the currency scale, so the 128-bit product carries it twice and is
    // divided by the unit once. With unit U, 1.5U times 2U is 3U², which gives 3U. The 64-bit
    // factors cannot overflow before that division.
    const __int128 product = static_cast<__int128>(quantity) * price;
    const __int128 unit = common::kCurrencyUnit;
    const __int128 half = unit / 2;
    // Halves round away from zero because the magnitude is rounded and the sign restored, so -2.5
    // units become -3 and 2.5 become 3.
    return static_cast<common::Currency>(product >= 0 ? (product + half) / unit : -((-product + half) / unit));
}

QList<MovementRow> movement(const std::shared_ptr<store::Database>& db, int filial, int client,
                            const MovementRequest& request)
{
    // The client's invoices of the period, through NOTAS' index by branch, client and
    // entry date, joined to their items by the items' key.
    store::Query q(db, QStringLiteral(
        "SELECT i.Filial, i.Num_Nota, i.Tipo_Nota, i.Cod_Clifor, i.DT_ENTRADA, i.Num_Item, i.Cod_Reduz, "
        "i.DESCR_PROD, i.QUANTIDADE, i.PRECO_UNIT, i.Cod_Venda, i.Formula, n.Est_Hist "
        "FROM NOTAS n JOIN notai i ON i.Filial = n.Filial AND i.Num_Nota = n.Num_Nota "
        "AND i.Tipo_Nota = n.Tipo_Nota AND i.Cod_Clifor = n.Cod_Clifor AND i.DT_ENTRADA = n.Dt_Entrada "
        "WHERE n.Filial = :f AND n.Cod_Clifor = :c AND n.Dt_Entrada >= :a AND n.Dt_Entrada <= :b "
        "AND n.Est_Hist IN (:h1, :h2, :h3)"));
    q.bind(QStringLiteral(":f"), filial);
    q.bind(QStringLiteral(":c"), client);
    q.bind(QStringLiteral(":a"), request.from);
    q.bind(QStringLiteral(":b"), request.to);
    // The three histories are matched as a set, so repeating one only narrows the choice.
    q.bind(QStringLiteral(":h1"), request.histories[0]);
    q.bind(QStringLiteral(":h2"), request.histories[1]);
    q.bind(QStringLiteral(":h3"), request.histories[2]);
    QList<MovementRow> rows;
    for (q.exec(); !q.eof(); q.next()) {
        MovementRow r;
        r.filial = q.value(0).toInt();
        r.numNota = q.value(1).toInt();
        r.tipoNota = q.value(2).toInt();
        r.codClifor = q.value(3).toInt();
        r.dtEntrada = q.value(4).toDate();
        r.numItem = q.value(5).toInt();
        r.codReduz = q.value(6);
        r.descrProd = q.value(7).toString();
        // Quantity and price become fixed point before multiplying, so the item total is rounded
        // only once, in multiply.
        r.quantidade = common::toCurrency(q.value(8).toDouble());
        r.precoUnit = common::toCurrency(q.value(9).toDouble());
        r.codVenda = q.value(10).toString();
        r.formula = q.value(11).toString();
        r.estHist = q.value(12).toInt();
        r.totItem = multiply(r.quantidade, r.precoUnit);
        rows << r;
    }
    // Sorted here rather than by the engine, so both engines give one order of names.
    auto key = [](const MovementRow& r) {
        // The full item key is the last tie-break in every order, so the order is fully defined;
        // MovementOrder::None sorts by this key alone.
        return std::tuple(r.filial, r.numNota, r.tipoNota, r.codClifor, r.dtEntrada, r.numItem);
    };
    std::stable_sort(rows.begin(), rows.end(), [&](const MovementRow& a, const MovementRow& b) {
        switch (request.order) {
        // By entry date, then by the full key.
        case MovementOrder::Date:
            if (a.dtEntrada != b.dtEntrada)
                return a.dtEntrada < b.dtEntrada;
            break;
        case MovementOrder::Product: {
            // Names compare as the program's other orders do: without letter case or
            // accents ("água" among the A's, not after "ZINCO").
            const QString fa = store::foldKey(a.descrProd);
            const QString fb = store::foldKey(b.descrProd);
            if (fa != fb)
                return fa < fb;
            // For the same folded name, by entry date, then by the full key.
            if (a.dtEntrada != b.dtEntrada)
                return a.dtEntrada < b.dtEntrada;
            break;
        }
        case MovementOrder::None:
            break;
        }
        return key(a) < key(b);
    });
    return rows;
}

QList<QVariantMap> movementRows(const QList<MovementRow>& rows)
{
    QList<QVariantMap> out;
    out.reserve(rows.size());
    // Only the fields the movement grid shows are given, with currency values back as doubles. The
    // keys are lowered like the other readers' rows.
    for (const MovementRow& r : rows)
        out << lowerKeys(QVariantMap{{QStringLiteral("Num_Nota"), r.numNota},
                           {QStringLiteral("Num_Item"), r.numItem},
                           {QStringLiteral("Dt_Entrada"), r.dtEntrada},
                           {QStringLiteral("Cod_Reduz"), r.codReduz},
                           {QStringLiteral("Descr_Prod"), r.descrProd},
                           {QStringLiteral("Quantidade"), common::fromCurrency(r.quantidade)},
                           {QStringLiteral("Preco_Unit"), common::fromCurrency(r.precoUnit)},
                           {QStringLiteral("Formula"), r.formula},
                           {QStringLiteral("Est_Hist"), r.estHist},
                           {QStringLiteral("TotItem"), common::fromCurrency(r.totItem)},
                           {QStringLiteral("Cod_Venda"), r.codVenda}});
    return out;
}

// ---- Grids ----

RowsModel::RowsModel(QList<Column> columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(std::move(columns))
{
}

void RowsModel::setRows(QList<QVariantMap> rows)
{
    // A full reset, since any row may change. Keys are lowered so that value finds fields whatever
    // case the caller used.
    beginResetModel();
    rows_ = std::move(rows);
    for (QVariantMap& r : rows_)
        r = lowerKeys(r);
    endResetModel();
}

QVariant RowsModel::value(int r, const QString& field) const
{
    // Fields are looked up in lower case. A row out of range gives a null QVariant, which data
    // shows as an empty cell.
    return r >= 0 && r < rows_.size() ? rows_.at(r).value(field.toLower()) : QVariant();
}

// A flat table: a valid parent has no children.
int RowsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : static_cast<int>(rows_.size()); }

int RowsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant RowsModel::data(const QModelIndex& index, int role) const
{
    // isValid already rules out negative indexes, so only rows or columns past the end need
    // checking here.
    if (!index.isValid() || index.row() >= rows_.size() || index.column() >= columns_.size())
        return {};
    const Column& c = columns_.at(index.column());
    const QVariant v = value(index.row(), c.field);
    // Money and three-decimal quantities align right; every other format leaves alignment to the
    // view.
    if (role == Qt::TextAlignmentRole)
        return c.format == Format::Money || c.format == Format::Quantity3
                   ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                   : QVariant();
    if (role != Qt::DisplayRole)
        return {};
    // A null shows as an empty cell in any format, not as 0 or a default date.
    if (v.isNull())
        return QString();
    switch (c.format) {
    case Format::Date:
        return desktop::formatDate(v.toDate());
    case Format::Money:
        return desktop::formatDecimal(v.toDouble(), 2);
    case Format::Quantity3:
        // Quantities get three decimals, where money gets two.
        return desktop::formatDecimal(v.toDouble(), 3);
    case Format::Text:
        break;
    }
    // Text, and any format the switch does not handle, is shown as the value's own string.
    return v.toString();
}

QVariant RowsModel::headerData(int section, Qt::Orientation o, int role) const
{
    // Only horizontal display headers come from the columns; row headers and other roles fall back
    // to the base class.
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columns_.size())
        return columns_.at(section).title;
    return QAbstractTableModel::headerData(section, o, role);
}

}  // namespace contacts
