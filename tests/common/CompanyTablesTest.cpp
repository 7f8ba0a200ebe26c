// A company's data directory made by an older version is brought up to the tables and
// columns this version reads, without touching what it holds.

#include <gtest/gtest.h>

#include "common/CompanyTables.h"
#include "common/Permissions.h"
#include "common/SuiteTables.h"
#include "shell/BranchTables.h"
#include "store/Database.h"
#include "store/Query.h"
#include "store/Table.h"
#include "support/TestSupport.h"

namespace {

TEST(CompanyTables, AnOlderDirectoryGetsTheMissingTablesAndColumnsAndKeepsItsRows)
{
    testsupport::TempHome home;
    shell::registerBranchTables();
    common::registerPermissionTables();
    common::registerSuiteModuleTables();
    auto db = store::Database::open(home.file("dados"));

    // An older NOTAS without the issue date, holding one invoice.
    store::TableDef older = *store::SchemaRegistry::global().find(QStringLiteral("NOTAS"));
    older.fields.removeIf([](const store::FieldDef& f) { return f.name == QLatin1String("Dt_Emissao"); });
    older.indexes.clear();
    ASSERT_TRUE(db->createTable(older));
    {
        store::Table t(db, QStringLiteral("NOTAS"));
        t.open();
        t.insert();
        t.setValue("Filial", 1);
        t.setValue("Num_Nota", 77);
        t.setValue("Tipo_Nota", 1);
        t.setValue("Cod_Clifor", 5);
        t.setValue("Dt_Entrada", QDate(2026, 3, 2));
        t.setValue("Est_Hist", 3);
        t.post();
    }
    ASSERT_FALSE(db->tableExists(QStringLiteral("notai")));

    const common::CompanyTablesUpgrade first = common::bringCompanyTablesUpToDate(*db);
    EXPECT_TRUE(first.createdTables.contains(QStringLiteral("notai")));
    EXPECT_TRUE(first.createdTables.contains(QStringLiteral("filial")));
    EXPECT_FALSE(first.createdTables.contains(QStringLiteral("notas")));
    EXPECT_EQ(first.addedColumns, QStringList{QStringLiteral("notas.Dt_Emissao")});
    for (const store::TableDef& def : common::companyTables())
        EXPECT_TRUE(db->tableExists(def.sqlName())) << def.sqlName().toStdString();

    // The suite catalogue and the login database's permission tables do not belong here.
    EXPECT_FALSE(db->tableExists(shell::empresaTable().sqlName()));
    EXPECT_FALSE(db->tableExists(common::permissoesTable().sqlName()));

    // The invoice is still there, the new column empty and usable.
    store::Query q(db, QStringLiteral("SELECT Num_Nota, Est_Hist, Dt_Emissao FROM NOTAS"));
    q.exec();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.value("Num_Nota").toInt(), 77);
    EXPECT_EQ(q.value("Est_Hist").toInt(), 3);
    EXPECT_TRUE(q.value("Dt_Emissao").isNull());
    db->execute(QStringLiteral("UPDATE NOTAS SET Dt_Emissao = :d"), {{"d", QDate(2026, 3, 1)}});

    const common::CompanyTablesUpgrade again = common::bringCompanyTablesUpToDate(*db);
    EXPECT_TRUE(again.createdTables.isEmpty());
    EXPECT_TRUE(again.addedColumns.isEmpty());
}

}  // namespace
