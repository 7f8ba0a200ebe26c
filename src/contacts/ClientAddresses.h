#pragma once
#include <QString>
#include <memory>

#include "common/OrderedList.h"
#include "desktop/Reading.h"

namespace store {
class Database;
}

namespace contacts {

// A client's additional addresses (Endereco.DB) beside the three its register row keeps,
// numbered per client of a branch in `Codigo`.

// The number of the client's next address: the highest in use + 1 (1 for the first).
int nextAddressCode(const std::shared_ptr<store::Database>& db, int filial, int client);

// The house number typed: nothing, a whole number the short column holds (0 to 32767), or
// unreadable.
desktop::Reading<qint64> readHouseNumber(const QString& typed);

// An address as its fields show it, for the activity log.
struct AddressFields {
    QString street, number, city, municipality, state, postalCode;
};
// The activity-log text of an address added ("I"), changed ("E") or deleted ("X").
QString addressLogText(const QString& kind, int client, int code, const AddressFields& fields);

// The branch's clients and suppliers (CLIFOR.DB) as the address window lists them:
// "Código" and "Nome", in code order (column 0) or name order (column 1).
class AddressClientList : public common::TableList {
public:
    enum Column { Codigo = 0, Nome = 1 };
    AddressClientList(std::shared_ptr<store::Database> clients, int filial);
};

// The addresses of one client: "Código", "Endereço", "Cidade", in number order.
class AddressList : public common::TableList {
public:
    AddressList(std::shared_ptr<store::Database> db, int filial, int client);
    void setClient(int filial, int client);  // re-reads the list
};

}  // namespace contacts
