/*
 * Serves the CFOP payment-term register. It builds the list of every branch's CFOP rows joined to
 * their term names, reads a typed CFOP, looks up the operation nature's description and reads one
 * branch's terms for the drop-down. Each function runs its own statement on the shared database
 * handle.
 */
#include "contacts/CfopTerms.h"

#include <limits>

#include "common/OrderedList.h"
#include "desktop/Numbers.h"
#include "store/Database.h"
#include "store/Query.h"

namespace contacts {

// The key text joins branch, CFOP and complement with bars, so branch 1, CFOP 5102 and complement
// A give "1|5102|A". The LEFT JOIN keeps a row whose term is missing in its branch, with a null
// Descricao.
std::unique_ptr<common::JoinedList> cfopTermList(const std::shared_ptr<store::Database>& db)
{
    // Rows are read a block at a time by (CFOP, key): the key text is unique in the table.
    return std::make_unique<common::JoinedList>(
        db, QStringLiteral("c.Filial, c.CFOP, c.ComplCFOP, v.Descricao"),
        QStringLiteral("FROM ConPagPorFornCFOP c LEFT JOIN Vencto v ON v.Filial = c.Filial "
                       "AND v.Vct_Codigo = c.Vct_Codigo WHERE 1 = 1"),
        QStringLiteral("CAST(c.Filial AS VARCHAR(6)) || '|' || CAST(c.CFOP AS VARCHAR(6)) || '|' || "
                       "c.ComplCFOP"),
        QList<common::JoinedList::Column>{{QStringLiteral("CFOP"), QStringLiteral("CFOP")},
                                          {QStringLiteral("ComplCFOP"), QStringLiteral("Compl.")},
                                          {QStringLiteral("Descricao"), QStringLiteral("Cond. Pagamento")}},
        QList<common::JoinedOrder>{{CfopColumn, QStringLiteral("c.CFOP"), true}});
}

desktop::Reading<qint64> readCfop(const QString& typed)
{
    // The bounds are 0 and qint16's maximum of 32767: the short column's range without its
    // negative half.
    return desktop::readInteger(typed, 0, std::numeric_limits<qint16>::max());
}

std::optional<QString> natureDescription(const std::shared_ptr<store::Database>& db, int cfop,
                                         const QString& complement)
{
    // Both parts must match, so a CFOP whose nature exists only under another complement gives
    // nothing.
    store::Query q(db, QStringLiteral("SELECT DESC_NATOP FROM Natuoper WHERE Cod_NatOpe = :cfop "
                                      "AND COMPLNATOP = :compl"));
    q.bind(QStringLiteral("cfop"), cfop);
    q.bind(QStringLiteral("compl"), complement);
    q.exec();
    if (q.eof())
        return std::nullopt;
    // A found nature with a null description gives an empty string rather than nothing.
    return q.value(QStringLiteral("DESC_NATOP")).toString();
}

QList<PaymentTerm> paymentTerms(const std::shared_ptr<store::Database>& db, int filial)
{
    store::Query q(db, QStringLiteral("SELECT Vct_Codigo, Descricao FROM Vencto WHERE Filial = :filial "
                                      "ORDER BY Vct_Codigo"));
    q.bind(QStringLiteral("filial"), filial);
    QList<PaymentTerm> out;
    // Codes stay QVariant, so the drop-down gets them in whatever type the column holds.
    for (q.exec(); !q.eof(); q.next())
        out.append({q.value(QStringLiteral("Vct_Codigo")), q.value(QStringLiteral("Descricao")).toString()});
    return out;
}

}  // namespace contacts
