#pragma once
#include <QList>

#include "store/Schema.h"

namespace store {
class Database;
}

namespace common {

// The declared tables that live in a company's data directory: every table of the
// registry except the suite folder's catalogue and the login database's permission
// tables.
QList<store::TableDef> companyTables();

// What one bringing up to date did.
struct CompanyTablesUpgrade {
    QStringList createdTables;   // declared tables the directory did not have
    QStringList addedColumns;    // "TABLE.Column" added to tables made by an older version
};

// Brings a company's data directory up to the tables this version declares: creates the
// tables it lacks and adds the columns an older version did not have, leaving every row
// and every column already there as it is. Running it again changes nothing. Several
// workstations may do it at the same time: the store creates a table once and adds a
// column once.
CompanyTablesUpgrade bringCompanyTablesUpToDate(store::Database& db);

// The same, at most once per directory in a run of the program: opening a company.
void bringCompanyTablesUpToDateOnce(store::Database& db);

}  // namespace common
