#pragma once
// "Excluir" of the client register, once the operator has confirmed it and given the
// reason: what goes with a client. And what goes with an insert the operator cancelled.
#include <QString>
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

// An insert the operator cancelled leaves no row under its code, whichever list saved it
// while the client was being entered: the client's own lists (contact persons, bank
// accounts, children, salesperson per product group) and the rows the libraries above add
// with addCancelledInsertFollowUp (the side windows' e-mail addresses...) are deleted in one
// transaction of `db`, the open company's database. The code is given back afterwards and
// the next new client under it starts with empty lists. When a client stands under the code
// by then (another workstation took the code and saved its client first), the rows are that
// client's and stay. `clients` is the database that keeps CLIFOR. Store failures are thrown
// (a row another workstation holds is RecordLocked) and nothing is deleted.
void DiscardCancelledInsert(const std::shared_ptr<store::Database>& db,
                            const std::shared_ptr<store::Database>& clients, int filial, qint64 code);
// `key` names the follow-up, so adding it again replaces it.
void addCancelledInsertFollowUp(const char* key, ClientDeletion followUp);

// Deletes the rows of `table` (when the database has it) whose primary key begins with
// (filial, code), through a cursor: each row is locked before it goes.
void removeClientRows(const std::shared_ptr<store::Database>& db, const QString& table, int filial, qint64 code);

}  // namespace clifor
