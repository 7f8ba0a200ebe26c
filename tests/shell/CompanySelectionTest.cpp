/*
 * Tests the company-selection helpers. They screen and convert a typed group answer, normalise the
 * suite's start arguments and the login base folder, upgrade and read the company catalogue
 * (optionally for one group), and apply a chosen row to the login context while repointing the
 * "ZELVAR" alias. The pure functions run as plain tests, while those touching settings, aliases or
 * the catalogue database use the shell fixture.
 */
#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "desktop/Paths.h"
#include "shell/CompanySelection.h"
#include "shell/LoginContext.h"
#include "store/Database.h"
#include "store/Query.h"

namespace {

using shell::CompanyRow;
using shelltest::Company;

class CompanySelectionTest : public shelltest::ShellTest {};

TEST(GroupAnswer, SortsAsTextBetweenZeroAndNine)
{
    // Each pair is a typed answer and its screened value, with "-1" as the refusal. The answer is
    // compared as text with "0" and "9": "10" passes because it sorts before "9", "95" sorts after
    // it, "-3" and "" sort before "0", and "A" sorts after "9".
    const QList<QPair<QString, QString>> cases{
        {"", "-1"}, {"A", "-1"}, {"95", "-1"}, {"-3", "-1"}, {"3", "3"}, {"10", "10"}, {"0", "0"}, {"9", "9"},
    };
    for (const auto& [answer, screened] : cases)
        EXPECT_EQ(shell::screenGroupAnswer(answer), screened) << answer.toStdString();
    // "1A" would pass the text screen, since it sorts between "0" and "9", but it is no integer,
    // so groupNumber gives an empty optional.
    EXPECT_EQ(shell::groupNumber("10"), 10);
    EXPECT_FALSE(shell::groupNumber("1A").has_value());
}

TEST(SuiteArguments, FirstArgumentComparedExactlyAfterTrimming)
{
    // Every argument is trimmed first, and the first must then equal "Os_Exec" exactly. The second
    // becomes empresa, the fourth usuario and the fifth nivel; the third is not checked.
    const auto a = shell::parseSuiteArguments({" Os_Exec ", " 3 ", "qualquer", " 000012", "SUP "});
    EXPECT_TRUE(a.osExec);
    EXPECT_EQ(a.empresa, "3");
    EXPECT_EQ(a.usuario, "000012");
    EXPECT_EQ(a.nivel, "SUP");
    EXPECT_FALSE(shell::parseSuiteArguments({"os_exec", "3"}).osExec);
    EXPECT_FALSE(shell::parseSuiteArguments({}).osExec);
    EXPECT_TRUE(shell::parseSuiteArguments({}).first.isEmpty());
}

TEST(BaseLogin, EndsWithOneSeparator)
{
    // A separator is added only when the path does not already end in one, and an existing "\\" is
    // kept as it is.
    EXPECT_EQ(shell::baseLoginDir("/srv/zelvar/login"), "/srv/zelvar/login/");
    EXPECT_EQ(shell::baseLoginDir("/srv/zelvar/login/"), "/srv/zelvar/login/");
    EXPECT_EQ(shell::baseLoginDir("F:\\ZELVAR\\LOGIN\\"), "F:\\ZELVAR\\LOGIN\\");
}

TEST_F(CompanySelectionTest, DataDirectoryIsTheDataRootFollowedByTheSuiteDirectory)
{
    desktop::Settings::setValue("paths/dataRoot", home.file("F"));
    // The suite directory's backslashes become "/", and it is joined after the data root.
    EXPECT_EQ(shell::companyDataDir("DADOS\\EMP02"), home.file("F") + "/DADOS/EMP02");
}

TEST_F(CompanySelectionTest, UpgradeAddsTheColumnsOnceAndFillsStoreNumbers)
{
    auto db = writeCatalogue({{1, "MATRIZ", "DADOS\\EMP01", 1}, {7, "LOJA SETE", "DADOS\\EMP07", 1}});
    // writeCatalogue ran the upgrade once; a second run must change nothing and not throw.
    const QStringList columnsBefore = db->columnNames("Empresa");
    // Company 1's store number is set to 0 before the second upgrade, so the kept 0 below shows
    // the upgrade does not overwrite a set store number, while company 7's empty one was filled
    // with its code.
    db->execute("UPDATE Empresa SET LOJA = 0 WHERE Codigo = 1");
    shell::upgradeCatalogue(*db);
    EXPECT_EQ(db->columnNames("Empresa"), columnsBefore);
    for (const char* c : {"LOJA", "MULTIEMPRESAS", "CLIENTEUNICO", "PRODUTOUNICO"})
        EXPECT_TRUE(columnsBefore.contains(c, Qt::CaseInsensitive)) << c;
    const QList<CompanyRow> rows = shell::readCatalogue(*db);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].loja, 0);  // a store number already set is kept
    EXPECT_EQ(rows[1].loja, 7);  // an empty one became the code
    EXPECT_EQ(rows[1].grupo, "1");
}

TEST_F(CompanySelectionTest, SelectionFillsFiftySlotsMainCompanyAndPointsTheAlias)
{
    QList<CompanyRow> rows;
    // 53 rows, each with a store number equal to its code except rows 2 and 40, which have 0. Row
    // 5 alone has true in the flag position that the test expects to make ClienteUnico true.
    for (int i = 1; i <= 53; ++i)
        rows << CompanyRow{i, QString("EMPRESA %1").arg(i), QString("DADOS\\EMP%1").arg(i), i == 2 || i == 40 ? 0 : i,
                           false, i == 5, false, "1"};
    shell::LoginContext ctx;
    ctx.DirMatriz = "DE UMA ESCOLHA ANTERIOR";
    // Index 4 is the row with code 5, so Loja is 5 and the data folder is EMP5 under the data
    // root. The answer "10" becomes Grupo 10, and QtdEmpresas is the full 53.
    shell::applyCompanySelection(ctx, rows, 4, true, rows.size(), "10");

    EXPECT_EQ(ctx.Grupo, 10);
    EXPECT_EQ(ctx.QtdEmpresas, 53);
    EXPECT_EQ(ctx.Loja, 5);
    EXPECT_TRUE(ctx.ClienteUnico);
    // DirMatriz ends as the data directory of the last row with store number 0, replacing the
    // earlier value; row 2 also has 0 but comes before row 40.
    EXPECT_EQ(ctx.DirMatriz, "DADOS\\EMP40");  // the last row with store number 0
    // Store numbers go into the slots as two digits: 1 becomes "01" and row 2's 0 becomes "00".
    // Only the first 50 rows get a slot, so slot 49 holds row 50 and rows 51 to 53 have none.
    EXPECT_EQ(ctx.Empresas[0].loja, "01");
    EXPECT_EQ(ctx.Empresas[1].loja, "00");
    EXPECT_EQ(ctx.Empresas[49].loja, "50");
    EXPECT_EQ(ctx.Empresas[49].nome, "EMPRESA 50");
    EXPECT_EQ(ctx.Empresas[49].diretorio, "DADOS\\EMP50");
    const QString dir = desktop::Paths::dataRoot() + "/DADOS/EMP5";
    EXPECT_EQ(ctx.DirDados, dir);
    EXPECT_EQ(store::Aliases::path("ZELVAR"), dir);
}

TEST_F(CompanySelectionTest, NoCompanyLeavesTheAliasAndTheCompanyValues)
{
    const QString configured = store::Aliases::path("ZELVAR");
    shell::LoginContext ctx;
    // With no rows and index -1 nothing is chosen: the alias keeps its configured path and the
    // context keeps its empty defaults.
    shell::applyCompanySelection(ctx, {}, -1, false, 0, "");
    EXPECT_EQ(store::Aliases::path("ZELVAR"), configured);
    EXPECT_TRUE(ctx.DirDados.isEmpty());
    EXPECT_EQ(ctx.QtdEmpresas, 0);
    EXPECT_EQ(ctx.Grupo, 0);
    EXPECT_TRUE(ctx.Empresas[0].empty());
}

TEST_F(CompanySelectionTest, CatalogueFilteredByGroupInCodeOrder)
{
    // Rows are written out of code order, and group 3 reads back as codes 1 and 4 in ascending
    // order. The refusal value -1 matches no group. The full list spans groups 3, 10 and 5, so it
    // is not all in one group, while the group-3 subset is.
    auto db = writeCatalogue({{4, "D", "D", 3}, {1, "A", "A", 3}, {2, "B", "B", 10}, {3, "C", "C", 5}});
    QList<int> codes;
    for (const CompanyRow& r : shell::readCatalogue(*db, 3))
        codes << r.codigo;
    EXPECT_EQ(codes, (QList<int>{1, 4}));
    EXPECT_EQ(shell::readCatalogue(*db, -1).size(), 0);
    EXPECT_FALSE(shell::allInOneGroup(shell::readCatalogue(*db)));
    EXPECT_TRUE(shell::allInOneGroup(shell::readCatalogue(*db, 3)));
}

TEST(CompanyRows, FindByNameAndByPrefix)
{
    auto row = [](int codigo, const char* nome) {
        CompanyRow r;
        r.codigo = codigo;
        r.nome = nome;
        return r;
    };
    const QList<CompanyRow> rows{row(1, "VOCAL DISTRIBUIDORA"), row(2, "Vocal Comercio"), row(3, "AGRO")};
    // rowWithName compares names exactly and returns the 0-based list index, so "Vocal Comercio"
    // is 1 and "VOCAL COMERCIO" is not found. rowStartingWith ignores case, and -1 means no match.
    // rowWithCode looks up codigo, and code 3 sits at index 2.
    EXPECT_EQ(shell::rowWithName(rows, "Vocal Comercio"), 1);
    EXPECT_EQ(shell::rowWithName(rows, "VOCAL COMERCIO"), -1);  // exact name
    EXPECT_EQ(shell::rowStartingWith(rows, "vocal c"), 1);       // prefix without case
    EXPECT_EQ(shell::rowStartingWith(rows, "agro"), 2);
    EXPECT_EQ(shell::rowStartingWith(rows, "x"), -1);
    EXPECT_EQ(shell::rowWithCode(rows, 3), 2);
}

}  // namespace
