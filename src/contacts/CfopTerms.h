#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

#include "desktop/Reading.h"

namespace store {
class Database;
}
namespace common {
class JoinedList;
}

namespace contacts {

// The payment term (Vencto.DB) given to each fiscal operation code (CFOP) and its
// one-letter complement, per branch (ConPagPorFornCFOP.DB).

// The register's list, every branch's rows: "CFOP", "Compl." and "Cond. Pagamento", the
// name of the term of the row's own branch (empty when that branch has no such term).
enum CfopTermColumn { CfopColumn, ComplColumn, TermColumn };
std::unique_ptr<common::JoinedList> cfopTermList(const std::shared_ptr<store::Database>& db);

// The CFOP typed: nothing, a whole number the short column holds, or unreadable.
desktop::Reading<qint64> readCfop(const QString& typed);

// The description of the operation nature (Natuoper.DB) of a CFOP and complement;
// nothing when there is no such nature.
std::optional<QString> natureDescription(const std::shared_ptr<store::Database>& db, int cfop,
                                         const QString& complement);

struct PaymentTerm {
    QVariant code;  // Vct_Codigo
    QString description;
};
// The payment terms of a branch in code order, as the entry's drop-down offers them.
QList<PaymentTerm> paymentTerms(const std::shared_ptr<store::Database>& db, int filial);

}  // namespace contacts
