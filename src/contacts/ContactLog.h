#pragma once
#include <QDate>
#include <QString>
#include <QVariant>
#include <memory>

#include "common/OrderedList.h"

namespace store {
class Database;
class Table;
}  // namespace store

namespace contacts {

// The contact log: one row of Contatos.db per phone call with a client, numbered per
// client of a branch, and the contact persons of CttCliFo.db the calls name.

// The number of a client's next contact: the highest in use plus 1 (1 for the first);
// numbers left free by deleted contacts are not reused.
int nextContactNumber(store::Database& db, int filial, int client);
// The number of a client's next contact person: the highest Sequencia plus 1.
int nextPersonNumber(store::Database& db, int filial, int client);

// Appends a new contact of the client to `contatos` (open on Contatos.db) with the next
// number and the salesperson who logs it; the dates and notes stay empty. The row is
// left in insert mode for the caller to fill and post. Returns the number given.
int startContact(store::Table& contatos, int filial, int client, int salesperson);

// Posts the contact being entered or changed in `contatos` (open on Contatos.db), holding
// its client's CLIFOR row meanwhile: a client that another workstation has deleted gets no
// contact. The post then fails with kClientGoneText (and a taken number with the key
// violation), the row staying in insert or edit for the caller to correct or cancel.
void saveContact(store::Table& contatos);
inline constexpr const char* kClientGoneText = "Master record missing.";

// The register's deletion of a client takes the client's contacts with it (done when the
// contact tables are declared).
void installContactFollowUps();

// The record description written to the access log when a contact is changed or deleted.
QString contactAuditText(const QVariant& client, const QVariant& pessoa, const QVariant& comprador);

// The salespeople of a branch (Vendedor.DB): "Código" and "Nome", both orders. The search
// goes to the nearest salesperson at or after what is typed (a code in code order).
class SalespersonList : public common::TableList {
public:
    SalespersonList(std::shared_ptr<store::Database> db, int filial);
    void setBranch(int filial);  // re-reads the list
    Found find(const QString& text) override;

private:
    int filial_;
};

// The clients and suppliers of a branch (CLIFOR.DB): "Código", "Nome", "Cidade", each an
// order. With `onlyWithContacts` just those with a contact of that branch in `contacts`
// (Contatos.db's database).
class ContactClientList : public common::TableList {
public:
    ContactClientList(std::shared_ptr<store::Database> clients, std::shared_ptr<store::Database> contacts, int filial);
    void setBranch(int filial);               // re-reads the list
    void setOnlyWithContacts(bool only);      // re-reads the list
    bool onlyWithContacts() const { return only_; }

private:
    void apply();

    std::shared_ptr<store::Database> clients_;
    std::shared_ptr<store::Database> contacts_;
    int filial_;
    bool only_ = false;
};

// The demonstration contact log: for the first clients of every branch of `db`'s
// CLIFOR.DB, calls by each of the branch's salespeople with next-call dates around
// `today`, some naming a contact person, some with notes of several lines.
void fillDemoContacts(const std::shared_ptr<store::Database>& db, const QDate& today);

}  // namespace contacts
