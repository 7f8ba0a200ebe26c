#pragma once
#include <QList>
#include <QString>
#include <functional>
#include <memory>

#include "common/OrderedList.h"

namespace store {
class Database;
}

namespace contacts {

// A client's (or supplier's) further e-mail addresses (Nfe_email_clientes.DB), numbered
// per client of a branch in `Ordem` and each tagged with the kind of person it reaches.

struct EmailKind {
    QString code;  // stored in Tipo
    QString name;
};
// "0" CLIENTE, "1" CONTADOR, "2" VENDEDOR, "3" COMPRADOR, "4" OUTROS.
QList<EmailKind> emailKinds();
// The kind of the client itself: its address may stand in the register's own e-mail.
inline constexpr const char* kClientEmailKind = "0";

// The number proposed for a new address of the client: the highest in use + 1 (1 for the first).
int nextEmailOrder(const std::shared_ptr<store::Database>& db, int filial, int client);

// The register keeps at most this many characters of a client's e-mail.
inline constexpr int kRegisterEmailWidth = 40;

// The register's own edit of the client, when the e-mail window is opened from a client
// being changed there: that window holds the client's row and its "Gravar" writes its
// boxes, so an address for the register's e-mail is handed to it rather than written
// under it. It answers whether it took the address (it does when its e-mail box is empty).
using RegisterEmailBox = std::function<bool(const QString& address)>;

// What became of the copy of a saved address into the register's e-mail.
enum class RegisterCopy {
    None,     // another kind, no such client, or the register has an e-mail already
    Written,  // the address is the register's e-mail now (or in the register's box)
    Held,     // another workstation holds the client and the operator gave up waiting
};
struct RegisterCopyResult {
    RegisterCopy outcome = RegisterCopy::None;
    QString address;  // what was written, cut to the register's width
};

// After an address of the client's own kind is saved: when the client's row in the
// register (`clientDb`'s CLIFOR) has no e-mail yet, the address (cut to the register's 40
// characters) becomes its e-mail. The row is written through the record lock: while
// another workstation has the client in edit the operator is asked to wait or give up
// (EditaRegistro), and giving up writes nothing (Held). The e-mail is looked at again once
// the row is held, so one written meanwhile elsewhere stays. With `heldByRegister` the
// address is only offered to the register's edit. Runs outside any transaction (the
// operator may be asked to wait); a store error is thrown with nothing written.
RegisterCopyResult copyEmailToRegister(const std::shared_ptr<store::Database>& clientDb, int filial, int client,
                                       const QString& kind, const QString& email,
                                       const RegisterEmailBox& heldByRegister = {});

// What the operator is told when the address could not be copied (Held).
QString registerHeldMessage();

// The client's addresses in number order: "Filial", "Cliente", "Ordem", "Tipo", "Nome",
// "Email", "Data Manutenção".
class ClientEmailList : public common::TableList {
public:
    ClientEmailList(std::shared_ptr<store::Database> db, int filial, int client);
};

}  // namespace contacts
