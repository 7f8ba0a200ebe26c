/*
 * Builds the column set of a pick window from a table's definition and turns a search into a
 * SELECT with bound values, wrapped in a JoinedList. The constructor checks every shown column and
 * every equality filter against the definition and throws NoSuchField for an unknown name, so open
 * can take names from the definition without further checks. open aliases each column as c0, c1
 * and so on, adds the equality filters and then at most one search condition. Clients, products
 * and stamps get fixed code and description columns, plus the extras their table has.
 */
#include "common/PickList.h"

#include "store/Database.h"
#include "store/Error.h"
#include "store/Fold.h"
#include "store/Sql.h"

namespace common {

namespace {

// A column's name in the table, its grid caption and its width in pixels.
struct Extra {
    const char* field;
    const char* caption;
    int width;
};

// The extra columns of the lists the suite widens, by the table's name.
QList<Extra> extrasFor(const QString& sqlTable)
{
    // Extras missing from a table's definition are skipped by the constructor rather than raising
    // an error.
    if (sqlTable == QLatin1String("clifor"))
        return {{"FANTASIA", "Fantasia", 100},      {"CIDADE", "Cidade", 125},       {"BAIRRO", "Bairro", 125},
                {"ENDERECO", "Endereço", 175},      {"NUMERO", "Numero", 50},        {"COMPLEMENTO", "Complemento", 120},
                {"CGC", "Cnpj", 100},               {"TELEFONE1", "Telefone 1", 100}, {"TELEFONE2", "Telefone 2", 100},
                {"E_Mail", "Email", 100},           {"Observacao", "Observacao 1", 100},
                {"Observa2", "Observacao 2", 100}};
    if (sqlTable == QLatin1String("carimbo"))
        return {{"CAR_DESC1", "Linha 1", 100}, {"CAR_DESC2", "Linha 2", 125}, {"CAR_DESC3", "Linha 3", 125},
                {"CAR_DESC4", "Linha 4", 125}, {"CAR_DESC5", "Linha 5", 125}, {"CAR_DESC6", "Linha 6", 125}};
    if (sqlTable == QLatin1String("estproma"))
        return {{"Unid_Pad", "Unidade", 30},         {"Marca", "Marca", 100},   {"Referencia", "Referencia", 100},
                {"RefFornec", "Ref. Fornecedor", 100}, {"NOME2", "Nome 2", 100}, {"LOCALIZA", "Localiza", 100},
                {"OBSERV1", "Obs 1", 200}};
    return {};
}

QString column(const PickColumn& c)
{
    return store::sql::quote(store::sql::columnName(c.field));
}

// Puts a backslash before each backslash, % and _, so that with ESCAPE '\' they match themselves:
// "10%_a" becomes "10\%\_a".
QString escapeLike(const QString& text)
{
    QString out;
    for (const QChar ch : text) {
        if (ch == u'\\' || ch == u'%' || ch == u'_')
            out += u'\\';
        out += ch;
    }
    return out;
}

}  // namespace

PickList::PickList(const SelectionSource& source) : source_(source)
{
    // add looks each name up in the definition and keeps the definition's own spelling and type,
    // throwing when the name is unknown.
    def_ = source_.db->definition(source_.table);
    auto add = [&](const QString& field, const QString& caption, int width) {
        const store::FieldDef* f = def_.field(field);
        if (!f)
            throw store::Error(store::Error::Kind::NoSuchField,
                               QStringLiteral("Field '%1' not found in %2").arg(field, source_.table));
        columns_.append({f->name, caption, width, f->type});
    };
    const QList<Extra> extras = extrasFor(def_.sqlName());
    // For clifor and estproma, fixed columns replace the source's code and description; other
    // tables use the columns the source names.
    QString code = source_.codeColumn, description = source_.descriptionColumn;
    if (def_.sqlName() == QLatin1String("clifor")) {
        code = QStringLiteral("Cod_Clifor");
        description = QStringLiteral("Nome");
    } else if (def_.sqlName() == QLatin1String("estproma")) {
        code = QStringLiteral("Cod_Reduz");
        description = QStringLiteral("Nome1");
    }
    add(code, QStringLiteral("Codigo"), 43);
    // The description column of carimbo is 100 pixels wide; every other table's is 443.
    add(description, QStringLiteral("Descricao"), def_.sqlName() == QLatin1String("carimbo") ? 100 : 443);
    for (const Extra& e : extras)
        if (def_.field(QString::fromLatin1(e.field)))
            add(QString::fromLatin1(e.field), QString::fromUtf8(e.caption), e.width);
    // Filter names are only checked here; open then dereferences def_.field(...) for them without
    // a null test.
    for (auto it = source_.equals.begin(); it != source_.equals.end(); ++it)
        if (!def_.field(it.key()))
            throw store::Error(store::Error::Kind::NoSuchField,
                               QStringLiteral("Field '%1' not found in %2").arg(it.key(), source_.table));
}

// Captions are compared ignoring case, and the first matching column wins.
int PickList::columnOf(const QString& caption) const
{
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_.at(i).caption.compare(caption, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

std::unique_ptr<JoinedList> PickList::open(int searchColumn, const QString& text, Match match, int orderColumn) const
{
    QStringList select;
    QList<JoinedList::Column> shown;
    QList<JoinedOrder> orders;
    for (int i = 0; i < columns_.size(); ++i) {
        const PickColumn& c = columns_.at(i);
        // The aliases c0, c1 and so on name the result columns independently of the table's names;
        // JoinedList shows them under the captions.
        const QString alias = QStringLiteral("c%1").arg(i);
        select << QStringLiteral("%1 AS %2").arg(column(c), alias);
        shown.append({alias, c.caption});
        // Every type other than Text and Memo is ordered as a number.
        const bool numeric = c.type != store::FieldType::Text && c.type != store::FieldType::Memo;
        orders.append({i, column(c), numeric});
    }
    // "1 = 1" lets every following condition begin with AND.
    QString body = QStringLiteral(" FROM %1 WHERE 1 = 1").arg(store::sql::quote(def_.sqlName()));
    QVariantMap params;
    int n = 0;
    for (auto it = source_.equals.begin(); it != source_.equals.end(); ++it, ++n) {
        // Each filter gets its own parameter, pk_eq0, pk_eq1 and so on, in the map's key order.
        const QString name = QStringLiteral("pk_eq%1").arg(n);
        body += QStringLiteral(" AND %1 = :%2")
                    .arg(store::sql::quote(store::sql::columnName(def_.field(it.key())->name)), name);
        params.insert(name, it.value());
    }
    // A search applies only to non-empty text on a valid column; otherwise every row that passes
    // the filters is listed.
    if (!text.isEmpty() && searchColumn >= 0 && searchColumn < columns_.size()) {
        const PickColumn& c = columns_.at(searchColumn);
        // The text is trimmed and parsed, so " 42 " matches 42 exactly; text that does not parse
        // adds no condition, and every filtered row is listed.
        if (c.type == store::FieldType::Int32) {
            bool ok = false;
            const qlonglong value = text.trimmed().toLongLong(&ok);
            if (ok) {
                body += QStringLiteral(" AND %1 = :pk_value").arg(column(c));
                params.insert(QStringLiteral("pk_value"), value);
            }
        } else {
            // The text is folded and then escaped, and the column is compared through vv_fold.
            // Searching for "ab" gives the pattern "ab%" with Starting and "%ab%" with Containing.
            const QString folded = escapeLike(store::foldKey(text));
            body += QStringLiteral(" AND vv_fold(CAST(%1 AS TEXT)) LIKE :pk_pattern ESCAPE '\\'").arg(column(c));
            params.insert(QStringLiteral("pk_pattern"),
                          match == Match::Containing ? u'%' + folded + u'%' : folded + u'%');
            // LIKE ends its pattern at a NUL, and no stored text holds one: nothing matches.
            if (text.contains(QChar(0)))
                body += QStringLiteral(" AND 1 = 0");
        }
    }
    // columns_ always holds at least the code and description once construction has succeeded, so
    // front() exists.
    auto list = std::make_unique<JoinedList>(source_.db, select.join(QStringLiteral(", ")), body, column(columns_.front()),
                                             shown, orders);
    list->setParams(params);
    // An out-of-range order column falls back to column 0, the code.
    list->setOrder(orderColumn >= 0 && orderColumn < columns_.size() ? orderColumn : 0);
    return list;
}

}  // namespace common
