#pragma once
// "Excluir" of the client register, once the operator has confirmed it and given the
// reason: what goes with a client.
#include <QtGlobal>
#include <functional>
#include <memory>

namespace store {
class Database;
class Table;
}  // namespace store

namespace clifor {

// Deletes the client `clifor` stands on (the register's CLIFOR cursor), its complement row
// (CLIFOR2) and the rows the follow-ups below remove, all in one transaction: either all
// of it happens or none. Store failures are thrown (a client, or one of its rows, that
// another workstation holds is RecordLocked) and the cursor is read again.
void DeleteClient(store::Table& clifor);

// Rows of other tables that cannot stay without their client, removed inside the
// deletion's transaction once the client row is gone. The libraries above the register
// add theirs (the contact log its calls); `key` names the follow-up, so adding it again
// replaces it.
using ClientDeletion = std::function<void(const std::shared_ptr<store::Database>& db, int filial, qint64 code)>;
void addDeletionFollowUp(const char* key, ClientDeletion followUp);

}  // namespace clifor
