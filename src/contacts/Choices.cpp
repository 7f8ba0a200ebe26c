/*
 * Reads the code/description pairs behind the choice boxes. Each public function prepares one
 * statement, and read runs it and collects every row in the statement's own order. Each statement
 * must yield columns named Codigo and Descricao, directly or by alias, or the pairs come out null
 * and empty.
 */
#include "contacts/Choices.h"

#include "store/Database.h"
#include "store/Query.h"

namespace contacts {

namespace {

// Runs the query itself; a query with no rows gives an empty list.
QList<Choice> read(store::Query& q)
{
    QList<Choice> out;
    for (q.exec(); !q.eof(); q.next())
        out.append({q.value(QStringLiteral("Codigo")), q.value(QStringLiteral("Descricao")).toString()});
    return out;
}

}  // namespace

QList<Choice> equipmentTypeChoices(const std::shared_ptr<store::Database>& db)
{
    // The star select relies on EQUITIPO having its own Codigo and Descricao columns, since read
    // looks only for those names.
    store::Query q(db, QStringLiteral("SELECT * FROM EQUITIPO ORDER BY DESCRICAO"));
    return read(q);
}

QList<Choice> equipmentBrandChoices(const std::shared_ptr<store::Database>& db, BrandOrder order)
{
    store::Query q(db, order == BrandOrder::Code ? QStringLiteral("SELECT * FROM EQUIMARC ORDER BY CODIGO")
                                                 : QStringLiteral("SELECT * FROM EQUIMARC ORDER BY DESCRICAO"));
    return read(q);
}

QList<Choice> equipmentModelChoices(const std::shared_ptr<store::Database>& db, const QVariant& brand)
{
    store::Query q(db, QStringLiteral("SELECT * FROM EQUIMODE WHERE COD_MARCA = :mar ORDER BY DESCRICAO"));
    // A null brand is bound as 0 rather than as NULL, since "= NULL" would match no row at all.
    q.bind(QStringLiteral("mar"), brand.isNull() ? QVariant(0) : brand);
    return read(q);
}

QList<Choice> stampChoices(const std::shared_ptr<store::Database>& db)
{
    // The aliases rename the stamp's columns to the names read expects.
    store::Query q(db, QStringLiteral("SELECT Car_Codigo AS Codigo, CAR_DESC1 AS Descricao FROM Carimbo "
                                      "ORDER BY Car_Codigo"));
    return read(q);
}

QList<Choice> contactPersonChoices(const std::shared_ptr<store::Database>& db, int filial, int client)
{
    // The sequence and name are renamed to Codigo and Descricao for read.
    store::Query q(db, QStringLiteral("SELECT SEQUENCIA AS Codigo, NOME AS Descricao FROM CTTCLIFO "
                                      "WHERE FILIAL = :fil AND COD_CLIFOR = :cli ORDER BY SEQUENCIA"));
    q.bind(QStringLiteral("fil"), filial);
    q.bind(QStringLiteral("cli"), client);
    return read(q);
}

}  // namespace contacts
