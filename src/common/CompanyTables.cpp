/*
 * Works out which registered tables belong in a company's data directory and brings a directory up
 * to them. companyTables drops the suite catalogue's tables and the four permission tables from
 * the registry's list. bringCompanyTablesUpToDate creates the missing tables, then adds missing
 * columns only to tables that already existed. The Once variant remembers each directory already
 * done in this process.
 */
#include "common/CompanyTables.h"

#include <QMutex>
#include <QSet>

#include "common/Permissions.h"
#include "shell/BranchTables.h"
#include "store/Database.h"

namespace common {

QList<store::TableDef> companyTables()
{
    // Suite table names are put in the store's canonical form so they compare with sqlName().
    QSet<QString> elsewhere;
    for (const QString& name : shell::suiteTables())
        elsewhere.insert(store::TableDef::canonicalName(name));
    for (const store::TableDef& def :
         {gruposPorUsuarioTable(), permissoesPorGrupoTable(), gruposUsuariosTable(), permissoesTable()})
        elsewhere.insert(def.sqlName());
    QList<store::TableDef> tables;
    for (const store::TableDef& def : store::SchemaRegistry::global().all())
        if (!elsewhere.contains(def.sqlName()))
            tables.append(def);
    return tables;
}

CompanyTablesUpgrade bringCompanyTablesUpToDate(store::Database& db)
{
    CompanyTablesUpgrade done;
    const QList<store::TableDef> tables = companyTables();
    done.createdTables = db.createTables(tables);
    for (const store::TableDef& def : tables) {
        if (done.createdTables.contains(def.sqlName()))
            continue;
        QSet<QString> present;
        // Column names are compared in lower case, so a column that differs only in case counts as
        // present.
        for (const QString& c : db.columnNames(def.sqlName()))
            present.insert(c.toLower());
        for (const store::FieldDef& f : def.fields)
            if (!present.contains(f.name.toLower()) && db.addColumn(def.sqlName(), f))
                done.addedColumns.append(def.sqlName() + QLatin1Char('.') + f.name);
    }
    return done;
}

void bringCompanyTablesUpToDateOnce(store::Database& db)
{
    static QMutex mutex;
    static QSet<QString> done;
    const QMutexLocker lock(&mutex);
    // The mutex is held throughout, so concurrent callers wait. If the upgrade throws, the
    // directory is not recorded and the next open tries again.
    if (done.contains(db.directory()))
        return;
    bringCompanyTablesUpToDate(db);
    done.insert(db.directory());
}

}  // namespace common
