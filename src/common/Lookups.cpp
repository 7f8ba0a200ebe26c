/*
 * Answers lookups against reference and client tables through store::Query: municipality and state
 * codes by name, a state's municipalities, and the counts that guard deleting a business activity
 * or an address. Each function opens its own query on the given database, binds its parameters,
 * executes it and reads the first row, so an empty result gives empty text or zero.
 */
#include "common/Lookups.h"

#include "desktop/Dialogs.h"
#include "store/Database.h"
#include "store/Query.h"

namespace common {

QString CodigoMunicipio(const QString& database, const QString& municipio, const QString& uf)
{
    const std::shared_ptr<store::Database> db = store::Aliases::database(database);
    store::Query state(db, QStringLiteral("SELECT SgUF, coUF FROM UF WHERE SgUF = :uf"));
    state.bind(QStringLiteral(":uf"), uf.toUpper());
    state.exec();
    // An unknown state leaves coUf empty, so the prefix below becomes just "%".
    const QString coUf = state.eof() ? QString() : state.value("coUF").toString();
    store::Query city(db, QStringLiteral("SELECT CoMunicipio FROM MUNIC WHERE CoMunicipio LIKE :prefix "
                                         "AND NoMunicipio = :nome ORDER BY CoMunicipio"));
    // With coUF 43 the prefix is "43%", matching every code that starts with 43; ORDER BY makes
    // the returned code the lowest of those bearing the name.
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
    // exec runs the statement and stands on the first row; the loop reads until eof, so an empty
    // result gives an empty list.
    for (q.exec(); !q.eof(); q.next())
        out.append({q.value("CoMunicipio").toString(), q.value("NoMunicipio").toString()});
    return out;
}

int activityUseCount(const std::shared_ptr<store::Database>& clientDb, int code)
{
    store::Query q(clientDb, QStringLiteral("SELECT COUNT(*) AS Quantidade FROM Clifor WHERE Cod_RamoAtiv = :r1 "
                                            "OR Cod_RamoAtiv2 = :r2 OR Cod_RamoAtiv3 = :r3"));
    // The same code is bound to all three placeholders, one for each activity column.
    for (const char* name : {"r1", "r2", "r3"})
        q.bind(QString::fromLatin1(name), code);
    q.exec();
    return q.eof() ? 0 : q.value(QStringLiteral("Quantidade")).toInt();
}

bool RamoEmUso(const std::shared_ptr<store::Database>& clientDb, int code)
{
    const int count = activityUseCount(clientDb, code);
    // A count of 0, including an empty result read as 0, is the only way to skip the message.
    if (count <= 0)
        return true;
    desktop::dialogs().showMessage(
        QStringLiteral("Uma ou mais ocorrências impedem que o Ramo de Atividade seja excluido : \n\nEncontrada(s) ") +
        QString::number(count) +
        QStringLiteral(" ocorrencia(s) do RAMO DE ATIVIDADE selecionado clientes e fornecedores..."));
    return false;
}

int addressUseCount(const std::shared_ptr<store::Database>& db, int client, int address)
{
    store::Query q(db, QStringLiteral("SELECT COUNT(*) AS Quantidade FROM Notas3 WHERE cod_clifor = :cli "
                                      "AND CodEnderecoDestNFe = :ender"));
    q.bind(QStringLiteral(":cli"), client);
    q.bind(QStringLiteral(":ender"), address);
    q.exec();
    return q.eof() ? 0 : q.value(QStringLiteral("Quantidade")).toInt();
}

bool EnderecoEmUso(const std::shared_ptr<store::Database>& db, int client, int address)
{
    const int count = addressUseCount(db, client, address);
    // As with activities, only a zero count returns true without a message.
    if (count <= 0)
        return true;
    desktop::dialogs().showMessage(
        QStringLiteral("Uma ou mais ocorrências impedem que o endereço seja excluido : \n\nEncontrada(s) ") +
        QString::number(count) + QStringLiteral(" ocorrência(s) para este endereço em notas fiscais..."));
    return false;
}

}  // namespace common
