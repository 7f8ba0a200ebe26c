#include "clifor/Deletion.h"

#include <QVariant>

#include "store/Table.h"

namespace clifor {

void DeleteClient(store::Table& clifor)
{
    const QVariant filial = clifor.value(QStringLiteral("Filial"));
    const QVariant code = clifor.value(QStringLiteral("Cod_Clifor"));
    store::Table complement(clifor.database(), QStringLiteral("CLIFOR2.DB"));
    complement.open();
    if (complement.findKey({filial, code}))
        complement.remove();
    clifor.remove();
}

}  // namespace clifor
