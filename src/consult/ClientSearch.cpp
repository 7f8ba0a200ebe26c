/*
 * Backs the client searches over CLIFOR. A fixed table of seven orders pairs each caption with its
 * index and searched fields, and the quick list keeps a grid model and a separate cursor set to
 * the same index. setOrder reopens the cursor on the order's index and switches the model to it;
 * until it has been called, find always answers NoMatch because the cursor was never opened. find
 * locates the first match on the cursor, gathers the order's fields from it as a key, and asks the
 * model for its nearest row. The three static accessors hold the values the searches hand back to
 * their callers.
 */
#include "consult/ClientSearch.h"

#include <array>

#include "clifor/Tables.h"
#include "store/Condition.h"
#include "store/Database.h"
#include "store/GridModel.h"
#include "store/Schema.h"
#include "store/Table.h"

namespace consult {

namespace {

const QString kClifor = QStringLiteral("CLIFOR.DB");
const QString kCode = QStringLiteral("Cod_Clifor");
const QString kName = QStringLiteral("NOME");

// One search order. Its position in the array must match SearchOrder's enumerator value, because
// orderDef indexes the array by that value.
struct OrderDef {
    const char* caption;
    const char* index;    // the order's index, declared with CLIFOR
    QStringList fields;   // its fields; the first is the one searched
};

// Built once, on the first call, with one entry per SearchOrder value in the enum's sequence.
const std::array<OrderDef, 7>& orders()
{
    static const std::array<OrderDef, 7> list{{
        {"CÓDIGO", "Pesquisa Codigo", {kCode}},
        {"NOME", "Pesquisa Nome", {kName}},
        {"FANTASIA", "Pesquisa Fantasia", {QStringLiteral("FANTASIA")}},
        {"FONE", "Pesquisa Fone", {QStringLiteral("TELEFONE1")}},
        {"CIDADE", "Pesquisa Cidade/Nome", {QStringLiteral("CIDADE"), kName}},
        {"BAIRRO", "Pesquisa Bairro", {QStringLiteral("BAIRRO")}},
        {"ENDEREÇO", "Pesquisa Endereco", {QStringLiteral("ENDERECO")}},
    }};
    return list;
}

const OrderDef& orderDef(SearchOrder order)
{
    // at() throws std::out_of_range for a value outside the seven, instead of reading past the
    // array.
    return orders().at(static_cast<size_t>(order));
}

}  // namespace

int& PesquisaCliForCodigo()
{
    // A function-local static: one value per process, zero until a search stores a code, and kept
    // between searches until it is overwritten.
    static int code = 0;
    return code;
}

int& PesqAvancadaCodigo()
{
    static int code = 0;
    return code;
}

QString& PesqAvancadaNome()
{
    static QString name;
    return name;
}

QStringList searchOrderCaptions()
{
    QStringList out;
    for (const OrderDef& o : orders())
        out << QString::fromUtf8(o.caption);
    return out;
}

// ---------------------------------------------------------------------------------------

struct QuickSearchList::Private {
    std::shared_ptr<store::Database> db;
    std::unique_ptr<store::GridModel> model;
    // A cursor in the list's order that finds the first matching row.
    std::unique_ptr<store::Table> finder;
    SearchOrder order = SearchOrder::Nome;
};

QuickSearchList::QuickSearchList(std::shared_ptr<store::Database> db) : d(std::make_unique<Private>())
{
    d->db = std::move(db);
    d->model = std::make_unique<store::GridModel>(d->db, kClifor);
    d->model->setColumns({{kCode, QStringLiteral("CÓDIGO")},
                          {kName, QStringLiteral("NOME")},
                          {QStringLiteral("FANTASIA"), QStringLiteral("FANTASIA")},
                          {QStringLiteral("CIDADE"), QStringLiteral("CIDADE")},
                          {QStringLiteral("TELEFONE1"), QStringLiteral("FONE")},
                          {QStringLiteral("BAIRRO"), QStringLiteral("BAIRRO")},
                          {QStringLiteral("ENDERECO"), QStringLiteral("ENDEREÇO")}});
    // The cursor is created closed. Only setOrder opens it, so find returns NoMatch until an order
    // has been set.
    d->finder = std::make_unique<store::Table>(d->db, kClifor);
}

QuickSearchList::~QuickSearchList() = default;

store::GridModel& QuickSearchList::model()
{
    return *d->model;
}

void QuickSearchList::setOrder(SearchOrder order)
{
    const QString index = QString::fromLatin1(orderDef(order).index);
    d->order = order;
    // The cursor is closed before its index changes and reopened afterwards. The model then
    // switches to the same index, so the rows the cursor finds line up with the grid's order.
    d->finder->close();
    d->finder->setIndexName(index);
    d->finder->open();
    d->model->setIndexName(index);  // re-reads from the first row
}

SearchOrder QuickSearchList::order() const
{
    return d->order;
}

QuickSearchList::Found QuickSearchList::find(const QString& text)
{
    Found out;
    // Empty text, or a cursor that setOrder never opened, gives the default NoMatch with row -1.
    if (text.isEmpty() || !d->finder->isOpen())
        return out;
    const OrderDef& o = orderDef(d->order);
    const QString column = o.fields.front();
    bool located = false;
    // In code order the text must parse whole as an integer ("12a" gives NotAnInteger), so the
    // cursor compares numbers rather than text.
    if (d->order == SearchOrder::Codigo) {
        bool ok = false;
        const int code = text.toInt(&ok);
        if (!ok) {
            out.outcome = Found::NotAnInteger;
            return out;
        }
        located = d->finder->locate({column}, {code});
    } else {
        located = d->finder->locate({column}, {text}, true, true);
    }
    if (!located)
        return out;
    // The grid goes to the first row of the order at the found row's key: that row.
    QVariantList key;
    // The key holds every field of the order, CIDADE then NOME for the city order. Among rows of
    // the same city, the grid therefore lands on the found name and not merely on the first row of
    // that city.
    for (const QString& field : o.fields)
        key << d->finder->value(field);
    out.row = d->model->findNearest(key);
    // A negative row from findNearest, meaning the grid has no row at that key, becomes NoMatch.
    out.outcome = out.row >= 0 ? Found::Row : Found::NoMatch;
    return out;
}

int QuickSearchList::codeAt(int row) const
{
    // Rows below 0 or past the model's count read as 0, so a stale or empty selection yields no
    // code.
    return row < 0 || row >= d->model->rowCount() ? 0 : d->model->fieldValue(row, kCode).toInt();
}

// ---------------------------------------------------------------------------------------

NameSearchList::NameSearchList(std::shared_ptr<store::Database> db, const QString& fragment)
    : model_(std::make_unique<store::GridModel>(std::move(db), kClifor))
{
    // Only code and name are shown, which makes column 1, the one nameAt reads, the NOME column.
    model_->setColumns({{kCode, QStringLiteral("Código")}, {kName, QStringLiteral("Razão Social")}});
    model_->setFilter(store::Condition::contains(kName, fragment));
}

NameSearchList::~NameSearchList() = default;

store::GridModel& NameSearchList::model()
{
    return *model_;
}

int NameSearchList::codeAt(int row) const
{
    return row < 0 || row >= model_->rowCount() ? 0 : model_->fieldValue(row, kCode).toInt();
}

QString NameSearchList::nameAt(int row) const
{
    // Returns the model's display data for column 1, so the name comes back as the row shows it
    // rather than as the raw field.
    return model_->data(model_->index(row, 1)).toString();
}

}  // namespace consult
