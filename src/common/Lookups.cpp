#include "common/Lookups.h"

#include "store/Database.h"
#include "store/Query.h"

namespace common {

QString CodigoMunicipio(const QString& database, const QString& municipio, const QString& uf)
{
    const std::shared_ptr<store::Database> db = store::Aliases::database(database);
    store::Query state(db, QStringLiteral("SELECT SgUF, coUF FROM UF WHERE SgUF = :uf"));
    state.bind(QStringLiteral(":uf"), uf.toUpper());
    state.exec();
    const QString coUf = state.eof() ? QString() : state.value("coUF").toString();
    store::Query city(db, QStringLiteral("SELECT CoMunicipio FROM MUNIC WHERE CoMunicipio LIKE :prefix "
                                         "AND NoMunicipio = :nome ORDER BY CoMunicipio"));
    city.bind(QStringLiteral(":prefix"), coUf + QLatin1Char('%'));
    city.bind(QStringLiteral(":nome"), municipio.toUpper());
    city.exec();
    return city.eof() ? QString() : city.value("CoMunicipio").toString();
}

}  // namespace common
