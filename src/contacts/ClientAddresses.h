#pragma once
#include <QString>
#include <memory>

#include "common/OrderedList.h"
#include "desktop/Reading.h"

namespace store {
class Database;
class Table;
}  // namespace store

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

// Who changes an address, for its activity-log entry: the branch, the window's name and
// the operator.
struct AddressLogSource {
    int filial = 0;
    QString janela;
    QString usuario;
};

// Deletes the address `addresses` stands on and writes its activity-log entry ("X", with
// the fields as shown) in one transaction of the company's database, which holds the log
// too: both are written or neither. The delete takes the record's lock; an address another
// workstation holds, or a log the store refuses, throws a store error with nothing deleted
// and nothing logged.
void deleteAddress(store::Table& addresses, const AddressLogSource& by, const AddressFields& shown);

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
