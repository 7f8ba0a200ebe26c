#pragma once
#include <QStringList>

namespace store {
class Database;
}

namespace contacts {

// Declares the contact log (Contatos.db) and the visits (VISITAS.DB) in the process's schema registry. The contact
// persons (CttCliFo.db) and the salespeople (Vendedor.DB) belong to the client register's
// tables. Safe to call any number of times.
void registerContactTables();
QStringList contactTableNames();
// Creates the tables of contactTableNames() that `db` does not have yet.
void createContactTables(store::Database& db);

// Index of Contatos.db by branch, salesperson and next-contact date: the agenda's order.
inline constexpr const char* kAgendaIndex = "Agenda";
// Index of VISITAS.DB by branch, client, salesperson and date: a client's visits.
inline constexpr const char* kVisitsByClient = "Cliente";

}  // namespace contacts
