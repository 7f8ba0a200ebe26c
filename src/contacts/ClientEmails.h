#pragma once
#include <QList>
#include <QString>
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

// After an address of the client's own kind is saved: when the client's row in the
// register (`clientDb`'s CLIFOR) has no e-mail yet, the address (cut to the register's 40
// characters) becomes its e-mail. Returns what was written there; empty when nothing was
// (another kind, no such client, or an e-mail already there, which is left as it is).
QString copyEmailToRegister(const std::shared_ptr<store::Database>& clientDb, int filial, int client,
                            const QString& kind, const QString& email);

// The client's addresses in number order: "Filial", "Cliente", "Ordem", "Tipo", "Nome",
// "Email", "Data Manutenção".
class ClientEmailList : public common::TableList {
public:
    ClientEmailList(std::shared_ptr<store::Database> db, int filial, int client);
};

}  // namespace contacts
