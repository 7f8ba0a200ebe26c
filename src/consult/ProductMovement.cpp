/*
 * Turns the operator's product movement filter into one SQL FROM/WHERE body with bound parameters,
 * then serves that body to two readers: a paged, sortable grid list and a single totals query.
 * buildMovementQuery must come first: it either refuses with a message for the operator or returns
 * the body and parameters that movementList and movementTotals both take, so the grid and its
 * totals cover the same rows. columnDefs is the shared source for the select list, the grid's
 * titles and the order keys, and its order fixes every column index. movementLookup gives the
 * selection sources for the code boxes.
 */
#include "consult/ProductMovement.h"

#include <cmath>

#include "common/OrderedList.h"
#include "consult/RegistrationInfo.h"
#include "desktop/Dates.h"
#include "store/Database.h"
#include "store/Fold.h"
#include "store/Query.h"

namespace consult {

namespace {

// Every column of the grid: its field in the select list, its title, the expression it
// is read from and ordered by, and whether that order compares text (folded).
struct ColumnDef {
    QString field;
    QString title;
    QString expression;
    // Text columns are ordered by their bare expression; number and date columns go through
    // orderable, which movementList chooses by this flag.
    bool text = false;
};

// A nullable number or date ordered by as a key: the reader's "rows after this key"
// cannot step over nulls, so they order as zero (a missing issue date as the entry date).
QString orderable(const QString& expression, const QString& fallback = QStringLiteral("0"))
{
    // For example, orderable("notai.BT_ICMS") gives "COALESCE(notai.BT_ICMS, 0)", so a null sorts
    // as zero.
    return QStringLiteral("COALESCE(%1, %2)").arg(expression, fallback);
}

const QList<ColumnDef>& columnDefs()
{
    // A column's place in this list is its index everywhere: movementColumn, the grid's columns
    // and each JoinedOrder refer to it. Total Item adds the three ICMS bases with each null taken
    // as zero.
    static const QList<ColumnDef> defs{
        {"Filial", "Filial", "notai.Filial"},
        {"Num_Nota", "Nota", "notai.Num_Nota"},
        {"Tipo_Nota", "Tipo Nf", "notai.Tipo_Nota"},
        {"Cod_Clifor", "Cliente", "notai.Cod_Clifor"},
        {"Nome", "Nome", "clifor.NOME", true},
        {"DT_ENTRADA", "Data", "notai.DT_ENTRADA"},
        {"Cod_Reduz", "Produto", "notai.Cod_Reduz"},
        {"DESCR_PROD", "Descrição", "notai.DESCR_PROD", true},
        {"TAMANHO", "Tamanho", "notai.TAMANHO", true},
        {"QUANTIDADE", "Qtd", "notai.QUANTIDADE"},
        {"PRECO_UNIT", "Preco Unit", "notai.PRECO_UNIT"},
        {"Est_Hist", "Historico", "notas.Est_Hist"},
        {"DESCR_HIST", "Desc. Historico", "histest.DESCR_HIST", true},
        {kTotalItemField, "Total Item",
         "(COALESCE(notai.BT_ICMS, 0) + COALESCE(notai.BO_ICMS, 0) + COALESCE(notai.BI_ICMS, 0))"},
        {"Num_Item", "Num Item", "notai.Num_Item"},
        {"BT_ICMS", "BT Icms", "notai.BT_ICMS"},
        {"BI_ICMS", "BI Icms", "notai.BI_ICMS"},
        {"BO_ICMS", "BO Icms", "notai.BO_ICMS"},
        {"REFERENCIA", "Referência", "estproma.REFERENCIA", true},
        {"RefFornec", "Ref. Fornecedor", "estproma.RefFornec", true},
        {"MARCA", "Marca", "estproma.MARCA", true},
        {"Dt_Emissao", "Dt Emissão", "notas.Dt_Emissao"},
        {"AliquotaIPI", "% Ipi", "notai.AliquotaIPI"},
        {"Nivel1", "Nivel 1", "estproma.Nivel1", true},
        {"Nivel2", "Nivel 2", "estproma.Nivel2", true},
        {"Nivel3", "Nivel 3", "estproma.Nivel3", true},
        {"Nivel4", "Nivel 4", "estproma.Nivel4", true},
        {"Nivel5", "Nivel 5", "estproma.Nivel5", true},
        {"Nivel6", "Nivel 6", "estproma.Nivel6", true},
        {"Nat_Oper", "Cfop", "notai.Nat_Oper", true},
        {"Unid_Pad", "Un", "notai.Unid_Pad", true},
        {"Parametro", "Parametro", "notai.Parametro"},
        {"Aliq_Icms", "Aliq_Icms", "notai.Aliq_Icms"},
    };
    return defs;
}

// The statement's tables; the client register is reached as `clients` names it and
// called "clifor" in the statement whatever its place.
QString joins(const QString& clients)
{
    // All joins are inner, so an item lacking its notas, clifor, estproma or histest row is never
    // listed. :filial is always bound by buildMovementQuery, and the filter's conditions are
    // appended after this WHERE.
    return QStringLiteral(
               " FROM notai"
               " JOIN notas ON notas.Filial = notai.Filial AND notas.Num_Nota = notai.Num_Nota"
               " AND notas.Tipo_Nota = notai.Tipo_Nota AND notas.Cod_Clifor = notai.Cod_Clifor"
               " AND notas.Dt_Entrada = notai.DT_ENTRADA"
               " JOIN %1 clifor ON clifor.Filial = notai.Filial AND clifor.Cod_Clifor = notai.Cod_Clifor"
               " JOIN estproma ON estproma.Filial = notai.Filial AND estproma.Cod_Reduz = notai.Cod_Reduz"
               " JOIN histest ON histest.Est_Hist = notas.Est_Hist"
               " WHERE notai.Filial = :filial")
        .arg(clients);
}

// A typed text as a LIKE pattern that matches just that text (escaped with a backslash).
QString likeLiteral(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // For example, "10%_a" becomes "10\%\_a".
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

// No stored text holds a NUL character (PostgreSQL cannot keep one, and its client library
// would end the bound text there): a box holding one matches no row, on every engine.
const QString kNoRow = QStringLiteral(" AND 1 = 0");

// "column IN (:p0, :p1, ...)" with each code bound.
QString inList(const QString& column, const QString& prefix, const QList<int>& codes, QVariantMap& params)
{
    // For example, codes {51, 61} with prefix "hist" give " AND notas.Est_Hist IN (:hist0,
    // :hist1)", with :hist0 bound to 51 and :hist1 to 61. An empty list would give "IN ()", so the
    // caller skips empty lists.
    QStringList names;
    for (int i = 0; i < codes.size(); ++i) {
        const QString name = QStringLiteral(":%1%2").arg(prefix).arg(i);
        names << name;
        params.insert(name, codes.at(i));
    }
    return QStringLiteral(" AND %1 IN (%2)").arg(column, names.join(QStringLiteral(", ")));
}

// A value fixed at four decimals, added up by the engine: every engine rounds the exact
// decimal half away from zero.
QString fixedSum(const QString& expression)
{
    // Each value is scaled to a whole count of ten-thousandths before it is summed; for example, a
    // quantity of 2.5 adds 25000.
    return QStringLiteral("SUM(ROUND(CAST(COALESCE(%1, 0) AS NUMERIC) * 10000))").arg(expression);
}

common::Currency sumValue(const QVariant& v)
{
    // A NULL sum, as SUM gives over no matching row, becomes 0; otherwise llround turns the
    // engine's sum, read as a double, into a whole number.
    return v.isNull() ? 0 : static_cast<common::Currency>(std::llround(v.toDouble()));
}

}  // namespace

std::optional<QList<int>> parseCodeList(const QString& text)
{
    return parseHistoryCodes(text);  // the same reading for every list of codes
}

MovementRequest buildMovementQuery(int filial, const MovementFilter& f, const QString& clients)
{
    // When a refusal is set, the query is left default-built and must not be run.
    MovementRequest out;
    MovementQuery q;
    q.body = joins(clients);
    q.params.insert(QStringLiteral(":filial"), filial);

    // Both dates are read before anything else, so an unreadable date refuses before any code list
    // is checked.
    const desktop::Reading<QDate> from = desktop::readDate(f.dataInicial);
    const desktop::Reading<QDate> to = desktop::readDate(f.dataFinal);
    for (const auto& [read, text] : {std::pair{&from, &f.dataInicial}, std::pair{&to, &f.dataFinal}}) {
        if (!read->readable()) {
            out.refusal = QStringLiteral("Data inválida: \"%1\".\n\nInforme a data como dd/mm/aaaa.").arg(text->trimmed());
            return out;
        }
    }
    // Each list binds its codes under its own prefix, so the parameter names of different lists
    // never collide.
    const struct {
        const QString* text;
        const char* caption;
        const char* column;
        const char* prefix;
    } lists[] = {{&f.historicos, "Historicos", "notas.Est_Hist", "hist"},
                 {&f.produto, "Produto", "notai.Cod_Reduz", "prod"},
                 {&f.cliente, "Cliente", "notai.Cod_Clifor", "cli"},
                 {&f.parametro, "Parametro", "notai.Parametro", "par"}};
    QString conditions;
    // The date range narrows only when both dates hold a value; one date alone adds no condition.
    if (from.hasValue() && to.hasValue()) {
        conditions += QStringLiteral(" AND notai.DT_ENTRADA >= :dtini AND notai.DT_ENTRADA <= :dtfim");
        q.params.insert(QStringLiteral(":dtini"), from.value);
        q.params.insert(QStringLiteral(":dtfim"), to.value);
    }
    if (!f.descricao.isEmpty()) {
        // Looked for without letter case or accents, as every "contains" search of the
        // program, on every engine; "%", "_" and the escape itself are letters.
        conditions += QStringLiteral(" AND vv_fold(CAST(notai.DESCR_PROD AS TEXT)) LIKE :descr ESCAPE '\\'");
        // After folding and escaping, a typed "50%" is matched as "%50\%%", anywhere in the folded
        // description. The parameter is bound even when the text holds a NUL, since kNoRow then
        // makes the statement match nothing.
        q.params.insert(QStringLiteral(":descr"),
                        QStringLiteral("%") + likeLiteral(store::foldKey(f.descricao)) + QStringLiteral("%"));
        if (f.descricao.contains(QChar(0)))
            conditions += kNoRow;
    }
    for (const auto& l : lists) {
        const std::optional<QList<int>> codes = parseCodeList(*l.text);
        // The first invalid list refuses, naming its caption; for example, a Historicos box
        // holding "51,x" gives "Historicos inválido: "51,x"".
        if (!codes) {
            out.refusal = QStringLiteral("%1 inválido: \"%2\".\n\nInforme os códigos separados por vírgula, somente "
                                         "números inteiros. Ex. : 51,61")
                              .arg(QString::fromLatin1(l.caption), l.text->trimmed());
            return out;
        }
        if (!codes->isEmpty())
            conditions += inList(QString::fromLatin1(l.column), QString::fromLatin1(l.prefix), *codes, q.params);
    }
    const struct {
        const QString* text;
        const char* column;
        const char* param;
    } exact[] = {{&f.referencia, "estproma.REFERENCIA", ":ref"},
                 {&f.refFornecedor, "estproma.RefFornec", ":reffor"},
                 {&f.marca, "estproma.MARCA", ":marca"},
                 {&f.cfop, "notai.Nat_Oper", ":cfop"},
                 {&f.unMedida, "notai.Unid_Pad", ":unid"}};
    // These compare the typed text exactly as given: it is neither trimmed nor folded, unlike the
    // description.
    for (const auto& e : exact) {
        if (e.text->isEmpty())
            continue;
        conditions += QStringLiteral(" AND %1 = %2").arg(QString::fromLatin1(e.column), QString::fromLatin1(e.param));
        q.params.insert(QString::fromLatin1(e.param), *e.text);
        if (e.text->contains(QChar(0)))
            conditions += kNoRow;
    }
    // The classification narrows only when some level holds more than zeros, and then
    // only by the levels changed from their untouched text.
    QString joined;
    // For example, when every level holds only zeros or nothing, no level narrows, even one
    // changed from its default.
    for (const QString& n : f.niveis)
        joined += n;
    bool anyLevel = false;
    for (const QChar c : joined)
        anyLevel = anyLevel || c != QLatin1Char('0');
    if (anyLevel) {
        for (size_t i = 0; i < f.niveis.size(); ++i) {
            if (f.niveis[i] == kNivelDefaults[i])
                continue;
            // Level names are 1-based: i = 0 binds :nivel1 against estproma.Nivel1.
            const QString param = QStringLiteral(":nivel%1").arg(i + 1);
            conditions += QStringLiteral(" AND estproma.Nivel%1 = %2").arg(i + 1).arg(param);
            q.params.insert(param, f.niveis[i]);
            if (f.niveis[i].contains(QChar(0)))
                conditions += kNoRow;
        }
    }
    // Conditions are joined only once every check has passed, so a refused filter never returns a
    // partial body.
    q.body += conditions;
    out.query = q;
    return out;
}

const QList<MovementColumn>& movementColumns()
{
    // Built once from columnDefs in the same order, so a MovementColumn index equals its ColumnDef
    // index.
    static const QList<MovementColumn> columns = [] {
        QList<MovementColumn> out;
        for (const ColumnDef& c : columnDefs())
            out << MovementColumn{c.field, c.title};
        return out;
    }();
    return columns;
}

// The field names compare without letter case; -1 means no column has that field.
int movementColumn(const QString& field)
{
    const QList<MovementColumn>& columns = movementColumns();
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

std::unique_ptr<common::JoinedList> movementList(const std::shared_ptr<store::Database>& db,
                                                 const MovementQuery& query)
{
    QStringList select;
    QList<common::JoinedList::Column> columns;
    QList<common::JoinedOrder> orders;
    const QList<ColumnDef>& defs = columnDefs();
    // DT_ENTRADA is in columnDefs, so this index is never -1 here.
    const int byDate = movementColumn(QStringLiteral("DT_ENTRADA"));
    // The entry date first: a list opens in its order.
    orders << common::JoinedOrder{byDate, defs.at(byDate).expression, true};
    for (int i = 0; i < defs.size(); ++i) {
        const ColumnDef& c = defs.at(i);
        select << QStringLiteral("%1 AS %2").arg(c.expression, c.field);
        columns << common::JoinedList::Column{c.field, c.title};
        if (i == byDate)
            continue;
        // A missing issue date sorts as the item's entry date; the other numbers and dates sort as
        // 0; text sorts by its own expression.
        const QString key = c.text ? c.expression
                            : c.field == QLatin1String("Dt_Emissao") ? orderable(c.expression, QStringLiteral("notai.DT_ENTRADA"))
                                                                     : orderable(c.expression);
        // Every column except the entry date gets an order keyed to its own index, after the entry
        // date's order.
        orders << common::JoinedOrder{i, key, !c.text};
    }
    auto list = std::make_unique<common::JoinedList>(db, select.join(QStringLiteral(", ")), query.body,
                                                     QStringLiteral("notai.vv_rowid"), columns, orders);
    list->setParams(query.params);
    return list;
}

common::Currency totalItem(const QVariant& bt, const QVariant& bi, const QVariant& bo)
{
    return common::toCurrency(bt.toDouble()) + common::toCurrency(bi.toDouble()) + common::toCurrency(bo.toDouble());
}

MovementTotals movementTotals(const std::shared_ptr<store::Database>& db, const MovementQuery& query)
{
    // The statement sums quantity, then BT + BI + BO as one value, over the very body and
    // parameters of the grid's list, so the totals cover the grid's rows.
    store::Query q(db, QStringLiteral("SELECT %1, %2 + %3 + %4 %5")
                           .arg(fixedSum(QStringLiteral("notai.QUANTIDADE")), fixedSum(QStringLiteral("notai.BT_ICMS")),
                                fixedSum(QStringLiteral("notai.BI_ICMS")), fixedSum(QStringLiteral("notai.BO_ICMS")),
                                query.body));
    for (auto it = query.params.begin(); it != query.params.end(); ++it)
        q.bind(it.key(), it.value());
    q.exec();
    MovementTotals totals;
    // An aggregate without GROUP BY gives one row even when nothing matches; its NULL sums then
    // read as 0 through sumValue.
    if (!q.eof()) {
        totals.quantidade = sumValue(q.value(0));
        totals.valor = sumValue(q.value(1));
    }
    return totals;
}

StockMove stockMove(int parametro)
{
    // For example, 51 is an exit, 49 an entry and 50 neither.
    if (parametro > 50)
        return StockMove::Exit;
    if (parametro < 50)
        return StockMove::Entry;
    return StockMove::None;
}

common::SelectionSource movementLookup(MovementLookup kind, const std::shared_ptr<store::Database>& db, int filial)
{
    common::SelectionSource source;
    source.db = db;
    source.limit = 999999;
    switch (kind) {
    // Returns before the branch filter below, so histories are listed for every branch.
    case MovementLookup::Historicos:
        source.table = QStringLiteral("HISTEST.DB");
        source.codeColumn = QStringLiteral("Est_Hist");
        source.descriptionColumn = QStringLiteral("DESCR_HIST");
        return source;
    case MovementLookup::Produto:
        // Only the branch's own products can be listed, so the list holds those alone.
        source.table = QStringLiteral("ESTPROMA.DB");
        source.codeColumn = QStringLiteral("Cod_Reduz");
        source.descriptionColumn = QStringLiteral("Nome1");
        break;
    case MovementLookup::Cliente:
        source.table = QStringLiteral("CLIFOR.DB");
        source.codeColumn = QStringLiteral("Cod_Clifor");
        source.descriptionColumn = QStringLiteral("NOME");
        source.limit = 1;
        break;
    }
    // Products and clients are limited to the given branch.
    source.equals = {{QStringLiteral("Filial"), filial}};
    return source;
}

}  // namespace consult
