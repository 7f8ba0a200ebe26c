#pragma once
// "Excluir" of the client register, once the operator has confirmed it and given the
// reason: what goes with a client.

namespace store {
class Table;
}

namespace clifor {

// Deletes the client `clifor` stands on (the register's CLIFOR cursor) and its complement
// row (CLIFOR2). Store failures are thrown: a client another workstation holds is
// RecordLocked.
void DeleteClient(store::Table& clifor);

}  // namespace clifor
