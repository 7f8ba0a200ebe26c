#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <array>
#include <memory>
#include <optional>

#include "common/Credit.h"
#include "common/PickList.h"

namespace store {
class Database;
}
namespace common {
class JoinedList;
}

namespace consult {

// The product movement of a branch: invoice items (`notai`) with their invoice
// (`NOTAS`), client (`CLIFOR`), product (`ESTPROMA`) and stock history kind (`HISTEST`),
// narrowed by what the operator fills in, with the quantity and value of what is listed.

// The filter boxes as typed.
struct MovementFilter {
    QString dataInicial, dataFinal;  // the item's entry date; only when both are filled
    QString historicos;              // invoice history codes, "51,61"
    QString produto;                 // product codes
    QString cliente;                 // client codes
    QString marca, referencia, refFornecedor;  // the product's, exact
    std::array<QString, 5> niveis;   // classification levels 1 to 5
    QString cfop;                    // the item's operation code, exact
    QString unMedida;                // unit, exact
    QString descricao;               // contained in the item's description, case and accents aside
    QString parametro;               // movement parameter codes
};

// The classification levels' untouched texts.
inline const std::array<QString, 5> kNivelDefaults{QStringLiteral("00"), QStringLiteral("000"),
                                                   QStringLiteral("0000"), QStringLiteral("000"),
                                                   QStringLiteral("000000")};

// The statement's FROM and WHERE with its parameters, every typed value bound.
struct MovementQuery {
    QString body;
    QVariantMap params;
};

// The boxes read into a query; otherwise the message that refuses them (an element of a
// code list that is not a whole number, a date that cannot be read) and nothing runs.
struct MovementRequest {
    std::optional<MovementQuery> query;
    QString refusal;
};
// `clients`: the client register's table as the statement reaches it (the open company's
// own, or the main company's where the register keeps it there: reports::CliforTable).
MovementRequest buildMovementQuery(int filial, const MovementFilter& filter,
                                   const QString& clients = QStringLiteral("clifor"));

// Comma-separated whole numbers, blanks around each ignored. Empty text: an empty list.
// Nothing when an element is not a whole number (an empty element included).
std::optional<QList<int>> parseCodeList(const QString& text);

// The grid's columns, in order: the field of the select list and its title.
struct MovementColumn {
    QString field;
    QString title;
};
const QList<MovementColumn>& movementColumns();
int movementColumn(const QString& field);  // its position, -1 when none
inline const QString kTotalItemField = QStringLiteral("TotalItem");

// The list, read a block of rows at a time, ordered by the entry date at first; every
// column orders it (the computed "Total Item" by the sum it shows).
std::unique_ptr<common::JoinedList> movementList(const std::shared_ptr<store::Database>& db,
                                                 const MovementQuery& query);

// An item's "Total Item": its taxed, exempt and other ICMS bases, each fixed at four
// decimals.
common::Currency totalItem(const QVariant& bt, const QVariant& bi, const QVariant& bo);

struct MovementTotals {
    common::Currency quantidade = 0;
    common::Currency valor = 0;  // the "Total Item" of every row
};
// The sums of what the query lists, every value fixed at four decimals before it is added.
MovementTotals movementTotals(const std::shared_ptr<store::Database>& db, const MovementQuery& query);

// Which way the stock moves for an item's parameter: above 50 it goes out, below 50 it
// comes in, 50 leaves the stock as it is.
enum class StockMove { Entry, Exit, None };
StockMove stockMove(int parametro);

// What the filter's lookup buttons pick from: the stock history kinds and the branch's
// products (any number of them), or one client of the branch.
enum class MovementLookup { Historicos, Produto, Cliente };
common::SelectionSource movementLookup(MovementLookup kind, const std::shared_ptr<store::Database>& db, int filial);

}  // namespace consult
