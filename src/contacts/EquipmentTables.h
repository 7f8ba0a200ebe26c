#pragma once
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <memory>

#include "clifor/Tables.h"

namespace store {
class Database;
}

namespace contacts {

// Every equipment catalogue entry and every client unit lives under this branch,
// whatever branch the operator logged into.
inline constexpr int kEquipmentBranch = 1;

// Declares the equipment catalogue (Equipto2.db, EquiTipo.db, EquiMarc.db, EquiMode.db)
// and the client units (EquipCli.db) in the process's schema registry, together with the
// city order of CLIFOR.DB the client-equipment window lists clients in. Safe to call any
// number of times.
void registerEquipmentTables();
QStringList equipmentTableNames();
// Creates the tables of equipmentTableNames() that `db` does not have yet.
void createEquipmentTables(store::Database& db);

// The name of CLIFOR's order (branch, city, name), declared with CLIFOR.
using clifor::kClientCityIndex;

// New codes are the highest code in use plus 1 (1 for an empty table or client).
int nextEquipmentCode(store::Database& db);                      // within kEquipmentBranch
int nextCatalogueCode(store::Database& db, const QString& table);  // types, brands, models
int nextUnitNumber(store::Database& db, int client);             // within the client

// The demonstration data: types, brands, models of each brand, a catalogue of entries and
// some units for the first clients of branch 1 in the CLIFOR.DB of `db`. The equipment
// tables are created in `db` when missing.
void fillDemoEquipment(const std::shared_ptr<store::Database>& db);

}  // namespace contacts
