#pragma once
#include <memory>

#include "contacts/EquipmentTables.h"
#include "common/OrderedList.h"

namespace contacts {

// The lists of the equipment windows. Grid columns, in order, name the orders.

// The catalogue of branch 1 with the descriptions of type, brand and model: "Código",
// "Descrição", "Tipo", "Marca", "Modelo", "Vazão", "Pressão"; orders on the first five.
// An entry whose type, brand or model does not exist is not listed.
std::unique_ptr<common::JoinedList> catalogueList(std::shared_ptr<store::Database> db);

// One client's units (setClient) with their catalogue entry: "Seq", "Descrição", "Tipo",
// "Marca", "Modelo", "Nº Série", "Vazão", "Pressão", "Observação"; orders on "Descrição" to
// "Modelo". A unit whose entry, type, brand or model is missing is not listed.
class UnitsList : public common::JoinedList {
public:
    // `filial`: the branch the units are read under.
    explicit UnitsList(std::shared_ptr<store::Database> db, int filial = kEquipmentBranch);
    void setClient(int client);  // does not re-read
    void setBranch(int filial);  // does not re-read
    int client() const { return client_; }

private:
    int client_ = 0;
    int filial_;
};

// Types, brands or models: "Código" and "Descrição", both orders.
std::unique_ptr<common::TableList> codeDescriptionList(std::shared_ptr<store::Database> db, const QString& table);

// The clients (never suppliers) of branch 1: "Código", "Nome", "Cidade", each an order.
// With `onlyWithEquipment` just those owning a unit in `equipment` (EquipCli.db's database).
class ClientList : public common::TableList {
public:
    ClientList(std::shared_ptr<store::Database> clients, std::shared_ptr<store::Database> equipment);
    void setOnlyWithEquipment(bool only);  // re-reads the list

private:
    std::shared_ptr<store::Database> equipment_;
};

}  // namespace contacts
