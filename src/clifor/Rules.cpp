#include "clifor/Rules.h"

#include <QDate>

#include "store/Database.h"
#include "store/Table.h"

namespace clifor {

namespace {

// A sacrament of a child: its flag, its date, and the place and church that
// only make sense with a date.
struct Sacrament {
    const char* flag;
    const char* date;
    const char* place;
    const char* church;
};

constexpr Sacrament kSacraments[] = {
    {"BATISMO", "BT_DATA", "BT_LOCAL", "BT_IGREJA"},
    {"PRIM_COMUN", "PC_DATA", "PC_LOCAL", "PC_IGREJA"},
    {"CRISMA", "CR_DATA", "CR_LOCAL", "CR_IGREJA"},
};

bool isEmptyDate(const QVariant& v)
{
    return v.isNull() || !v.toDate().isValid();
}

}  // namespace

void FilhosBeforePost(store::Table& filhos)
{
    for (const Sacrament& s : kSacraments) {
        const bool empty = isEmptyDate(filhos.value(QString::fromLatin1(s.date)));
        filhos.setValue(QString::fromLatin1(s.flag), empty ? QStringLiteral(" ") : QStringLiteral("S"));
        if (empty) {
            filhos.setValue(QString::fromLatin1(s.place), QVariant());
            filhos.setValue(QString::fromLatin1(s.church), QVariant());
        }
    }
}

QString CalcCep(const QString& coCep, const QString& inFaixa)
{
    const QString faixa = inFaixa.trimmed();
    if (faixa.isEmpty())
        return coCep + QLatin1Char('-');
    return coCep + QLatin1Char('-') + faixa.rightJustified(3, QLatin1Char('0'));
}

QString NomeConc(store::Table& conceito, const QVariant& codConc)
{
    if (codConc.isNull())
        return QString();
    if (!conceito.locate({QStringLiteral("Cod_Conc")}, {codConc}))
        return QString();
    return conceito.value(QStringLiteral("DESC_CONC")).toString();
}

qint64 NormalizaAtivo(store::Database& db)
{
    // The partial index of the rows without the flag: the statement reads only those.
    db.ensureIndexes(QStringLiteral("CLIFOR"));
    return db.execute(QStringLiteral("UPDATE CLIFOR SET ATIVO = TRUE WHERE ATIVO IS NULL"));
}

}  // namespace clifor
