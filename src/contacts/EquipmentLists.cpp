/*
 * Builds the grid lists of the equipment windows. It uses common::JoinedList over a SELECT clause
 * and a FROM/WHERE body whose :fil and :cli parameters are filled through setParams, and
 * common::TableList over single tables. The catalogue and unit queries join the type, brand and
 * model tables inside WHERE, by code equality. UnitsList remembers its branch and client and sends
 * both parameters again on each change. ClientList rebuilds a store::Condition filter, optionally
 * limited to client codes read from the equipment database.
 */
#include "contacts/EquipmentLists.h"

#include "contacts/EquipmentTables.h"
#include "store/Query.h"

namespace contacts {

namespace {

// Every column carries an alias that the column keys in catalogueList repeat (COD_EQUIP, TIPO and
// so on). Renaming an alias means renaming the key too.
const QString kCatalogueSelect = QStringLiteral(
    "A.COD_EQUIP AS COD_EQUIP, A.DESCRICAO AS DESCRICAO, B.DESCRICAO AS TIPO, C.DESCRICAO AS MARCA, "
    "D.DESCRICAO AS MODELO, A.VAZAO AS VAZAO, A.PRESSAO AS PRESSAO");
const QString kCatalogueBody = QStringLiteral(
    "FROM EQUIPTO2 A, EQUITIPO B, EQUIMARC C, EQUIMODE D "
    "WHERE A.FILIAL = :fil AND B.CODIGO = A.COD_TIPO AND C.CODIGO = A.COD_MARCA AND D.CODIGO = A.COD_MODELO");

const QString kUnitsSelect = QStringLiteral(
    "B.SEQ_EQUIP AS SEQ_EQUIP, B.COD_EQUIP AS COD_EQUIP, A.DESCRICAO AS DESCRICAO, C.DESCRICAO AS TIPO, "
    "D.DESCRICAO AS MARCA, E.DESCRICAO AS MODELO, B.NUMSERIE AS NUMSERIE, A.VAZAO AS VAZAO, A.PRESSAO AS PRESSAO, "
    "B.OBSERVACAO AS OBSERVACAO");
// A unit is matched to its catalogue entry on both branch and code, so it only finds the entry of
// its own branch.
const QString kUnitsBody = QStringLiteral(
    "FROM EQUIPTO2 A, EQUIPCLI B, EQUITIPO C, EQUIMARC D, EQUIMODE E "
    "WHERE B.FILIAL = :fil AND B.COD_CLIFOR = :cli AND A.FILIAL = B.FILIAL AND A.COD_EQUIP = B.COD_EQUIP "
    "AND C.CODIGO = A.COD_TIPO AND D.CODIGO = A.COD_MARCA AND E.CODIGO = A.COD_MODELO");

}  // namespace

std::unique_ptr<common::JoinedList> catalogueList(std::shared_ptr<store::Database> db)
{
    // Order numbers 0 to 4 follow the first five grid columns: the Código column sorts on
    // A.COD_EQUIP and Modelo on D.DESCRICAO. The expressions use the aliases of kCatalogueBody.
    auto list = std::make_unique<common::JoinedList>(
        std::move(db), kCatalogueSelect, kCatalogueBody, QStringLiteral("A.COD_EQUIP"),
        QList<common::JoinedList::Column>{{"COD_EQUIP", "Código"},
                                          {"DESCRICAO", "Descrição"},
                                          {"TIPO", "Tipo"},
                                          {"MARCA", "Marca"},
                                          {"MODELO", "Modelo"},
                                          {"VAZAO", "Vazão"},
                                          {"PRESSAO", "Pressão"}},
        QList<common::JoinedOrder>{{0, "A.COD_EQUIP", true},
                                   {1, "A.DESCRICAO"},
                                   {2, "B.DESCRICAO"},
                                   {3, "C.DESCRICAO"},
                                   {4, "D.DESCRICAO"}});
    list->setParams({{"fil", kEquipmentBranch}});
    return list;
}

// Orders 1 to 4 stand for Descrição, Tipo, Marca and Modelo, leaving Seq without an order. Here
// the lookup aliases are C, D and E, because B is EQUIPCLI.
UnitsList::UnitsList(std::shared_ptr<store::Database> db, int filial)
    : JoinedList(std::move(db), kUnitsSelect, kUnitsBody, QStringLiteral("B.SEQ_EQUIP"),
                 {{"SEQ_EQUIP", "Seq"},
                  {"DESCRICAO", "Descrição"},
                  {"TIPO", "Tipo"},
                  {"MARCA", "Marca"},
                  {"MODELO", "Modelo"},
                  {"NUMSERIE", "Nº Série"},
                  {"VAZAO", "Vazão"},
                  {"PRESSAO", "Pressão"},
                  {"OBSERVACAO", "Observação"}},
                 {{1, "A.DESCRICAO"}, {2, "C.DESCRICAO"}, {3, "D.DESCRICAO"}, {4, "E.DESCRICAO"}}),
      filial_(filial)
{
    // Binds both parameters at construction, so :fil and :cli have values before any client is
    // chosen.
    setClient(0);
}

void UnitsList::setClient(int client)
{
    client_ = client;
    // Both values are sent together each time, so the stored branch stays bound next to the new
    // client.
    setParams({{"fil", filial_}, {"cli", client}});
}

void UnitsList::setBranch(int filial)
{
    filial_ = filial;
    // Sends the pair again through setClient with the stored client, so a branch change keeps the
    // client.
    setClient(client_);
}

std::unique_ptr<common::TableList> codeDescriptionList(std::shared_ptr<store::Database> db, const QString& table)
{
    // Order 0 has no index name and sorts on Codigo. Order 1 uses the index named "Descricao" that
    // codeAndDescription declares on each lookup table.
    return std::make_unique<common::TableList>(
        std::move(db), table, QList<QPair<QString, QString>>{{"Codigo", "Código"}, {"Descricao", "Descrição"}},
        QList<common::TableOrder>{{0, "", "Codigo", true}, {1, "Descricao", "Descricao"}});
}

ClientList::ClientList(std::shared_ptr<store::Database> clients, std::shared_ptr<store::Database> equipment)
    : TableList(std::move(clients), QStringLiteral("CLIFOR.DB"),
                {{"Cod_Clifor", "Código"}, {"NOME", "Nome"}, {"CIDADE", "Cidade"}},
                {{0, "", "Cod_Clifor", true},
                 {1, "Nome do Cliente/Fornecedo", "NOME"},
                 {2, QString::fromLatin1(kClientCityIndex), "CIDADE"}},
                {kEquipmentBranch}),
      equipment_(std::move(equipment))
{
    setOnlyWithEquipment(false);
}

void ClientList::setOnlyWithEquipment(bool only)
{
    // The branch and Sistema condition holds in both modes; with only set, it is narrowed, never
    // replaced.
    store::Condition filter = store::Condition::eq(QStringLiteral("Filial"), kEquipmentBranch) &&
                              store::Condition::eq(QStringLiteral("Sistema"), QStringLiteral("0"));
    if (only) {
        // The units may live in another directory than the register; their client codes
        // reach the list's filter as bound values.
        store::Query owners(equipment_,
                            QStringLiteral("SELECT DISTINCT COD_CLIFOR FROM EQUIPCLI WHERE FILIAL = :fil"));
        owners.bind("fil", kEquipmentBranch);
        owners.exec();
        QVariantList codes;
        for (; !owners.eof(); owners.next())
            codes << owners.value(0);
        // DISTINCT gives each owning client once, and the collected codes become the value list of
        // the IN condition on Cod_Clifor.
        filter = filter && store::Condition::in(QStringLiteral("Cod_Clifor"), codes);
    }
    setFilter(filter);
}

}  // namespace contacts
