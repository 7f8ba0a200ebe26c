/*
 * Supports the client-address window. It numbers a client's next address, reads a typed house
 * number, words the log entry, deletes an address together with its log entry and sets up the two
 * lists the window shows. deleteAddress takes its key from the table's current row, and
 * AddressList follows the chosen client through setClient.
 */
#include "contacts/ClientAddresses.h"

#include <limits>

#include "common/ActivityLog.h"
#include "desktop/Numbers.h"
#include "store/Database.h"
#include "store/Query.h"
#include "store/Table.h"
#include "store/Transaction.h"

namespace contacts {

int nextAddressCode(const std::shared_ptr<store::Database>& db, int filial, int client)
{
    store::Query q(db, QStringLiteral("SELECT MAX(CODIGO) AS ULTIMO FROM ENDERECO "
                                      "WHERE FILIAL = :filial AND COD_CLIFOR = :cliente"));
    q.bind(QStringLiteral("filial"), filial);
    q.bind(QStringLiteral("cliente"), client);
    q.exec();
    const QVariant last = q.eof() ? QVariant() : q.value(QStringLiteral("ULTIMO"));
    // Counted per client of a branch: a client's first address gets 1, and after addresses 1 to 3
    // the next is 4.
    return last.isNull() ? 1 : last.toInt() + 1;
}

desktop::Reading<qint64> readHouseNumber(const QString& typed)
{
    return desktop::readInteger(typed, 0, std::numeric_limits<qint16>::max());
}

QString addressLogText(const QString& kind, int client, int code, const AddressFields& f)
{
    // Any kind other than "I" or "X", an unknown letter included, is worded as Alteração.
    const QString heading = kind == QLatin1String("I")   ? QStringLiteral("Inclusao de Endereço do Cliente |")
                            : kind == QLatin1String("X") ? QStringLiteral("Exclusão de Endereço do Cliente |")
                                                         : QStringLiteral("Alteração de Endereço do Cliente |");
    // For example, client 25 and code 2 give "Inclusao de Endereço do Cliente |25 Endereco de
    // codigo 2 |Rua: ..." followed by the other fields, each after a bar.
    return heading + QString::number(client) + QStringLiteral(" Endereco de codigo ") + QString::number(code) +
           QStringLiteral(" |Rua: ") + f.street + QStringLiteral("|Num: ") + f.number + QStringLiteral("|Cidade: ") +
           f.city + QStringLiteral("|Cod Munic.: ") + f.municipality + QStringLiteral("|UF: ") + f.state +
           QStringLiteral("|Cep: ") + f.postalCode;
}

void deleteAddress(store::Table& addresses, const AddressLogSource& by, const AddressFields& shown)
{
    // Client and code must be read while the table still stands on the address being deleted,
    // before remove.
    const int client = addresses.value(QStringLiteral("Cod_Clifor")).toInt();
    const int code = addresses.value(QStringLiteral("Codigo")).toInt();
    const QString text = addressLogText(QStringLiteral("X"), client, code, shown);
    // The transaction opens on the table's own database so the delete and the log entry share it.
    // commit is reached only when both steps have returned.
    store::Transaction tx(addresses.database());
    addresses.remove();
    common::writeActivityLog(by.filial, by.janela, QStringLiteral("X"), by.usuario, QString(), text);
    tx.commit();
}

// The last argument, {filial}, is the leading key that limits the list to one branch's clients.
AddressClientList::AddressClientList(std::shared_ptr<store::Database> clients, int filial)
    : TableList(std::move(clients), QStringLiteral("CLIFOR.DB"), {{"Cod_Clifor", "Código"}, {"NOME", "Nome"}},
                {{Codigo, QString(), QStringLiteral("Cod_Clifor"), true},
                 {Nome, QStringLiteral("Nome do Cliente/Fornecedo"), QStringLiteral("NOME")}},
                {filial})
{
}

// The lead key {filial, client} limits the list to one client's addresses, which have a single
// order, by Codigo.
AddressList::AddressList(std::shared_ptr<store::Database> db, int filial, int client)
    : TableList(std::move(db), QStringLiteral("Endereco.DB"),
                {{"Codigo", "Código"}, {"Endereco", "Endereço"}, {"Cidade", "Cidade"}},
                {{0, QString(), QStringLiteral("Codigo"), true}}, {filial, client})
{
}

void AddressList::setClient(int filial, int client)
{
    // Only the lead key changes; the columns and order stay as built.
    setLead({filial, client});
}

}  // namespace contacts
