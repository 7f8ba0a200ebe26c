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

QString CodigoUF(const QString& database, const QString& uf)
{
    store::Query q(store::Aliases::database(database), QStringLiteral("SELECT coUF FROM UF WHERE SgUF = :uf"));
    q.bind(QStringLiteral(":uf"), uf.toUpper());
    q.exec();
    return q.eof() ? QString() : q.value("coUF").toString();
}

QList<Municipio> MunicipiosDaUF(const QString& database, const QString& ufCode)
{
    store::Query q(store::Aliases::database(database),
                   QStringLiteral("SELECT CoMunicipio, NoMunicipio FROM MUNIC WHERE CoMunicipio LIKE :p "
                                  "ORDER BY NoMunicipio"));
    q.bind(QStringLiteral(":p"), ufCode + QLatin1Char('%'));
    QList<Municipio> out;
    for (q.exec(); !q.eof(); q.next())
        out.append({q.value("CoMunicipio").toString(), q.value("NoMunicipio").toString()});
    return out;
}

}  // namespace common
