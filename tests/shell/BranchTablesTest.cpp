/*
 * Tests the branch data module and the table definitions behind it. Branch rows and per-branch
 * configuration rows are written into the folder the "ZELVAR" alias names, and the module's tables
 * are then opened over them. The tests show three things: positioning the branch table narrows the
 * configuration tables to that branch's rows, a table reads from wherever the alias points at the
 * moment it is opened, and several declared columns are wide enough, or of the right type, for
 * what the suite stores.
 */
#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "demo/RowWriter.h"
#include "shell/BranchTables.h"
#include "shell/DMFilial.h"
#include "store/Database.h"

namespace {

class BranchTablesTest : public shelltest::ShellTest {};

TEST_F(BranchTablesTest, LinkedConfigurationFollowsThePositionedBranch)
{
    const QString dir = writeBranches("DADOS\\EMP01", {{1, "MATRIZ"}, {2, "FILIAL DOIS"}});
    store::Aliases::set("ZELVAR", dir);
    auto db = store::Database::open(dir);
    demo::writeRows(db, "CRECFG",
                    {{{"Filial", 1}, {"Taxa_Mes", 1.5}, {"DiasSemJuro", 3}},
                     {{"Filial", 2}, {"Taxa_Mes", 2.5}, {"DiasSemJuro", 7}}});
    demo::writeRows(db, "Escricfg", {{{"Filial", 1}}, {{"Filial", 2}}});

    shell::TDMFilial dm;
    dm.TFilial.open();
    dm.TCreCfg.open();
    dm.TEscriCfg.open();
    // Finding branch 2 moves both configuration tables with it: each then holds only branch 2's
    // row, so the count is 1 and Taxa_Mes reads 2.5, not branch 1's 1.5.
    ASSERT_TRUE(dm.TFilial.findKey({2}));
    EXPECT_EQ(dm.TCreCfg.recordCount(), 1);
    EXPECT_EQ(dm.TCreCfg.value("Filial").toInt(), 2);
    EXPECT_DOUBLE_EQ(dm.TCreCfg.value("Taxa_Mes").toDouble(), 2.5);
    EXPECT_EQ(dm.TEscriCfg.recordCount(), 1);

    // Going back to branch 1 brings its row forward again, with DiasSemJuro 3 instead of 7.
    ASSERT_TRUE(dm.TFilial.findKey({1}));
    EXPECT_EQ(dm.TCreCfg.value("DiasSemJuro").toInt(), 3);
    dm.closeAtProgramEnd();
    EXPECT_FALSE(dm.TFilial.isOpen());
    EXPECT_FALSE(dm.TCreCfg.isOpen());
}

TEST_F(BranchTablesTest, TablesLiveWhereTheAliasPointsWhenOpened)
{
    const QString first = writeBranches("DADOS\\EMP01", {{1, "PRIMEIRA"}});
    const QString second = writeBranches("DADOS\\EMP02", {{1, "SEGUNDA"}});
    shell::TDMFilial dm;
    store::Aliases::set("ZELVAR", first);
    dm.TFilial.open();
    EXPECT_EQ(dm.TFilial.value("NOME").toString(), "PRIMEIRA");
    dm.TFilial.close();
    // The same table object is reopened after the alias changes, and it now reads the second
    // folder, so the path is taken at open time, not when the module is built.
    store::Aliases::set("ZELVAR", second);
    dm.TFilial.open();
    EXPECT_EQ(dm.TFilial.value("NOME").toString(), "SEGUNDA");
}

TEST_F(BranchTablesTest, DeclaredColumnsHoldWhatTheSuiteWrites)
{
    const store::TableDef filial = shell::filialTable();
    EXPECT_EQ(filial.fields.size(), 117);
    EXPECT_EQ(filial.field("FIL_COMPLE")->width, 20);  // text without a size is 20 wide
    EXPECT_EQ(filial.field("JustEmiNfeContingencia")->width, 200);
    EXPECT_EQ(filial.field("Logomarca")->type, store::FieldType::Blob);
    // Password hashes fit the password columns.
    EXPECT_GE(shell::acessoTable().field("Conteudo")->width, 97);
    EXPECT_GE(shell::usuariosTable().field("Senha")->width, 97);
    // The catalogue as the suite creates it: the upgrade adds the rest.
    EXPECT_EQ(shell::empresaTable().field("Loja"), nullptr);
    EXPECT_EQ(shell::suiteTables(), QStringList{"empresa"});
}

}  // namespace
