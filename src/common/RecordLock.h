#pragma once
#include <QString>

namespace store {
class Table;
}

namespace common {

// The windows edit shared tables through these three routines, which tell the
// operator in fixed words what another workstation is doing and let him retry.

// Puts the current record in edit mode (taking its lock). While another
// workstation holds the record the operator is asked to wait (OK) or give up
// (Cancel); returns false when he gives up.
[[nodiscard]] bool EditaRegistro(store::Table& table);

// Posts the record (each post is flushed to disk by the store). A duplicate key
// or any other store error is shown and false returned, the record staying in
// edit or insert mode for the caller to correct or cancel.
[[nodiscard]] bool GravaRegistro(store::Table& table);

// What the operator is told when a record's key is already taken ("Registro ja existe").
void AvisaRegistroExistente(const store::Table& table);

// Reopens the table on the named index; true at once when it is already active.
// Three failed attempts ask whether to try again; false when the operator stops.
[[nodiscard]] bool MudaIndice(store::Table& table, const QString& indexName);

// Whether the cursor holds a row being entered (edit or insert).
bool entering(const store::Table& table);

}  // namespace common
