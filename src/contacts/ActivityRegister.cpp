/*
 * Reads and checks the business-activity register (RamoAtiv). It builds the four-column list,
 * proposes the next code, parses a typed code, tells whether a code is taken and words the log
 * entry for an add, change or delete. Each function stands alone and runs its own query over the
 * shared database handle.
 */
#include "contacts/ActivityRegister.h"

#include "common/OrderedList.h"

#include <limits>

#include "clifor/Location.h"
#include "desktop/Dialogs.h"
#include "store/Database.h"
#include "store/Query.h"

namespace contacts {

std::unique_ptr<common::JoinedList> activityList(const std::shared_ptr<store::Database>& db)
{
    // Codigo is the key the list reads by. Each order entry names its column by an ActivityColumn
    // value, so the enum and the column list must stay in the same order.
    return std::make_unique<common::JoinedList>(
        db, QStringLiteral("Codigo, Descricao, BaseCalcIcmsReg1, Cae_CodAtvEcon"), QStringLiteral("FROM Ramoativ WHERE 1 = 1"),
        QStringLiteral("Codigo"),
        QList<common::JoinedList::Column>{{QStringLiteral("Codigo"), QStringLiteral("Código")},
                                          {QStringLiteral("Descricao"), QStringLiteral("Descrição")},
                                          {QStringLiteral("BaseCalcIcmsReg1"), QStringLiteral("Base Cálculo Região 1")},
                                          {QStringLiteral("Cae_CodAtvEcon"), QStringLiteral("CAE")}},
        QList<common::JoinedOrder>{{ActivityCodigo, QStringLiteral("Codigo"), true},
                                   {ActivityDescricao, QStringLiteral("Descricao"), false},
                                   {ActivityBase, QStringLiteral("BaseCalcIcmsReg1"), true},
                                   {ActivityCae, QStringLiteral("Cae_CodAtvEcon"), true}});
}

int nextActivityCode(const std::shared_ptr<store::Database>& db)
{
    store::Query q(db, QStringLiteral("SELECT MAX(Codigo) AS Ultimo FROM RamoAtiv"));
    q.exec();
    const QVariant last = q.eof() ? QVariant() : q.value(QStringLiteral("Ultimo"));
    // MAX over no rows gives one row holding null, and an empty result is treated the same way, so
    // both give 1. If the highest code is 17, the proposal is 18.
    return last.isNull() ? 1 : last.toInt() + 1;
}

std::optional<int> activityCode(const QString& typed)
{
    bool ok = false;
    // After trimming, toInt takes only an optional sign and digits. " 12 " gives 12 and "1a" gives
    // nothing.
    const int code = typed.trimmed().toInt(&ok);
    // The range check keeps -32768 to 32767, so 40000 gives nothing even though it reads as a
    // number.
    if (!ok || code < std::numeric_limits<qint16>::min() || code > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return code;
}

bool activityExists(const std::shared_ptr<store::Database>& db, int code)
{
    store::Query q(db, QStringLiteral("SELECT Codigo FROM RamoAtiv WHERE Codigo = :codigo"));
    q.bind(QStringLiteral("codigo"), code);
    q.exec();
    // Any matching row means the code is taken.
    return !q.eof();
}

QString activityLogText(const QString& kind, const QString& code, const QString& description, const QString& cae,
                        const QString& reduction)
{
    // Any kind other than "I" or "X" is worded as Edição, including an unknown letter.
    const QString event = kind == QLatin1String("I")   ? QStringLiteral("Inclusão")
                          : kind == QLatin1String("X") ? QStringLiteral("Exclusão")
                                                       : QStringLiteral("Edição");
    QString text = event + QStringLiteral(" de cadastro de ramo de atividade |Codigo: ") + code +
                   QStringLiteral("|Descrição: ") + description;
    // Only "E" itself drops CAE and the reduction. An unknown kind, though worded Edição, still
    // gets them.
    if (kind != QLatin1String("E"))
        text += QStringLiteral("|CAE: ") + cae + QStringLiteral("|Red. Icms: ") + reduction;
    return text;
}

}  // namespace contacts
