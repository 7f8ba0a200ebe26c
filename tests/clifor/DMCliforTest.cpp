/*
 * Tests of the clifor data module TDMClifor against seeded company tables. openRegister builds the
 * branch's client list and its lookups from a login context. applySituation filters the list by
 * its active flag and keeps that choice for later openings. findClient positions on a client and
 * moves the complement (CLIFOR2) and change-log cursors with it. Each test seeds its rows first
 * and then opens. One module is reopened under several contexts to show that each opening rebuilds
 * its filters, and the global DMClifor pointer follows the module's lifetime.
 */
#include "CliforFixture.h"

#include "clifor/DMClifor.h"
#include "store/Query.h"

namespace {

using clifor::Situacao;

class DataModule : public cliforfixture::CompanyData {
protected:
    // A single module for each test. Constructing it sets clifor::DMClifor, as the last test
    // shows.
    clifor::TDMClifor dm;
};

TEST_F(DataModule, ListsTheBranchClientsAndCountsAnEmptyFlagAsActive)
{
    insertClient(company, 1, 1, "Sem flag");
    insertClient(company, 1, 2, "Inativo", {{"Ativo", false}});
    insertClient(company, 1, 3, "Ativo", {{"Ativo", true}});
    insertClient(company, 2, 4, "Outra filial");

    // Only branch ctx.Filial's clients are listed, so code 4 of branch 2 is left out.
    dm.openRegister(ctx);
    EXPECT_EQ(codes(dm.clifor()), (QList<int>{1, 2, 3}));

    const std::pair<Situacao, QList<int>> situations[] = {
        {Situacao::Ativos, {1, 3}}, {Situacao::Inativos, {2}}, {Situacao::Todos, {1, 2, 3}}};
    for (const auto& [situacao, expected] : situations) {
        dm.applySituation(situacao, ctx);
        EXPECT_EQ(codes(dm.clifor()), expected);
    }
    ASSERT_TRUE(dm.findClient(1, 1));
    // After positioning, client 1 reads Ativo as true. The empty flag has been written as true,
    // not only counted as active by the filter.
    EXPECT_EQ(dm.clifor().value("Ativo"), QVariant(true));

    // The situation is kept for the next opening.
    dm.applySituation(Situacao::Inativos, ctx);
    // Closing and reopening keeps the last situation applied, so only the inactive code 2 comes
    // back.
    dm.closeTables();
    dm.openRegister(ctx);
    EXPECT_EQ(codes(dm.clifor()), (QList<int>{2}));
}

TEST_F(DataModule, OperatorOfLevelUsuSeesOnlyClientsInTwoInstallations)
{
    insertClient(company, 1, 1, "Cliente", {{"Sistema", "0"}});
    insertClient(company, 1, 2, "Fornecedor", {{"Sistema", "1"}});
    // With FatModNf 132 or 277 and level USU, only Sistema "0" rows are listed. Level SUP, or
    // another installation, lists both rows.
    const std::tuple<int, const char*, QList<int>> cases[] = {
        {132, "USU", {1}}, {277, "USU", {1}}, {132, "SUP", {1, 2}}, {51, "USU", {1, 2}}};
    for (const auto& [installation, nivel, expected] : cases) {
        ctx.FatModNf = installation;
        ctx.Nivel = QString::fromLatin1(nivel);
        // Reopened for each case without closing first. Each opening rebuilds the filter from the
        // context it is given.
        dm.openRegister(ctx);
        EXPECT_EQ(codes(dm.clifor()), expected) << installation << " " << nivel;
    }
}

TEST_F(DataModule, ComplementAndChangeLogFollowTheCurrentClient)
{
    for (int code : {1, 2}) {
        insertClient(company, 1, code, QStringLiteral("Cliente %1").arg(code));
        // Each client gets a complement row and one log row dated on day `code` of March.
        insertRow(company, "CLIFOR2.DB", {{"Filial", 1}, {"Cod_Clifor", code}, {"NOMEPAI", QStringLiteral("Pai %1").arg(code)}});
        insertRow(company, "Sped_AlteraClifor.DB",
                  {{"Filial", 1}, {"Cod_Clifor", code}, {"Dt_Altera", QDate(2024, 3, code)}, {"Nome", "Vazio"}});
    }
    // Code 2 also has a complement in branch 2. Positioning on code 2 of branch 1 must not pick
    // that row.
    insertRow(company, "CLIFOR2.DB", {{"Filial", 2}, {"Cod_Clifor", 2}, {"NOMEPAI", "Outra filial"}});

    dm.openRegister(ctx);
    // The change log is opened once. It then follows whichever client is current, with no new open
    // call.
    dm.spedAlteraClifor().open();
    // Visiting 2 before 1 shows that the cursors follow a move backwards, not only the starting
    // position.
    for (int code : {2, 1}) {
        ASSERT_TRUE(dm.findClient(1, code));
        EXPECT_EQ(codes(dm.clifor2()), QList<int>{code});
        EXPECT_EQ(dm.clifor2().value("NOMEPAI").toString(), QStringLiteral("Pai %1").arg(code));
        dm.spedAlteraClifor().first();
        EXPECT_EQ(dm.spedAlteraClifor().value("Dt_Altera").toDate(), QDate(2024, 3, code));
        // Exactly one row each time: the log holds only the current client's rows.
        EXPECT_EQ(dm.spedAlteraClifor().recordCount(), 1);
    }
    // findClient returns false for a code that has no client row.
    EXPECT_FALSE(dm.findClient(1, 3));
    EXPECT_FALSE(dm.findClient(2, 2));  // not in the branch's list
}

TEST_F(DataModule, LimitcodOfBranchZeroBecomesBranchOne)
{
    // A limits row filed under branch 0.
    insertRow(company, "Limitcod.DB", {{"Filial", 0}, {"Cod_IniCli", 1}, {"Cod_FimCli", 9999}});
    insertRow(company, "Limitcod.DB", {{"Filial", 2}, {"Cod_IniCli", 20000}, {"Cod_FimCli", 29999}});

    ctx.Filial = 2;
    dm.openRegister(ctx);
    // Branch 2 sees its own limits row only, and the branch-0 row is left out.
    EXPECT_EQ(codes(dm.limitcod(), "Filial"), QList<int>{2});
    ctx.Filial = 1;
    // Branch 1 has no limits row, so opening it turns the branch-0 row into branch 1 with its
    // values (9999 kept).
    dm.openRegister(ctx);
    EXPECT_EQ(codes(dm.limitcod(), "Filial"), QList<int>{1});
    EXPECT_EQ(dm.limitcod().value("Cod_FimCli").toInt(), 9999);

    // With branch 1 already there, a second branch-0 row stays as it is.
    insertRow(company, "Limitcod.DB", {{"Filial", 0}, {"Cod_IniCli", 5}});
    // The new branch-0 row is not converted, because branch 1 already exists. Converting it would
    // have clashed with that row.
    EXPECT_NO_THROW(dm.openRegister(ctx));
    EXPECT_EQ(dm.limitcod().value("Cod_IniCli").toInt(), 1);
    store::Table all(company, "Limitcod.DB");
    all.open();
    EXPECT_EQ(codes(all, "Filial"), (QList<int>{0, 1, 2}));
}

TEST_F(DataModule, ReadsTheSharedTablesFromTheMainCompany)
{
    // The company and the main company (matriz) hold the same codes under different names. Their
    // limits start at 100 and 500, so each value shows which database it came from.
    for (const auto& [db, where, first] :
         {std::tuple{company, QStringLiteral("empresa"), 100}, std::tuple{matriz, QStringLiteral("matriz"), 500}}) {
        for (int code : {1, 2}) {
            insertClient(db, 1, code, QStringLiteral("Cliente %1 da %2").arg(code).arg(where));
            insertRow(db, "CLIFOR2.DB",
                      {{"Filial", 1}, {"Cod_Clifor", code}, {"NOMEPAI", QStringLiteral("Pai %1 da %2").arg(code).arg(where)}});
        }
        insertRow(db, "Limitcod.DB", {{"Filial", 1}, {"Cod_IniCli", first}});
    }
    // Code 3 exists only in the main company and has no Ativo flag.
    insertClient(matriz, 1, 3, "So na matriz, sem flag");

    struct Case {
        const char* what;
        bool clienteUnico;
        int qtdEmpresas;
        int fatModNf;
        QString clifor;
        int limitcod;
    };
    // One module through every login, as in a program that changes company.
    const Case cases[] = {
        {"plain", false, 2, 0, "empresa", 100},
        {"shared register", true, 2, 0, "empresa", 500},
        {"shared register, one company", true, 1, 0, "empresa", 100},
        {"installation 172", false, 2, 172, "matriz", 500},
        {"back to plain", false, 2, 0, "empresa", 100},
    };
    // In the "shared register" case, clients and complements come from the company but the limits
    // come from the main company. With only one company, everything stays local. Installation 172
    // reads all three tables from the main company. The last case shows the module switching back.
    for (const Case& c : cases) {
        ctx.ClienteUnico = c.clienteUnico;
        ctx.QtdEmpresas = c.qtdEmpresas;
        ctx.FatModNf = c.fatModNf;
        dm.openRegister(ctx);
        for (int code : {2, 1}) {
            ASSERT_TRUE(dm.findClient(1, code)) << c.what;
            EXPECT_EQ(dm.clifor().value("NOME").toString(), QStringLiteral("Cliente %1 da %2").arg(code).arg(c.clifor))
                << c.what;
            EXPECT_EQ(dm.clifor2().value("NOMEPAI").toString(), QStringLiteral("Pai %1 da %2").arg(code).arg(c.clifor))
                << c.what;
        }
        EXPECT_EQ(dm.limitcod().value("Cod_IniCli").toInt(), c.limitcod) << c.what;
    }

    // The main company's rows without a flag count as active there too.
    ctx.FatModNf = 172;
    // Under installation 172, client 3, which has no flag and exists only in the main company, is
    // listed as active.
    dm.applySituation(Situacao::Ativos, ctx);
    dm.openRegister(ctx);
    EXPECT_EQ(codes(dm.clifor()), (QList<int>{1, 2, 3}));
}

TEST_F(DataModule, LookupsOfTheBranchAndTheComputedConcept)
{
    insertRow(company, "Conceito.DB", {{"Cod_Conc", 1}, {"DESC_CONC", "Otimo"}});
    insertRow(company, "Conceito.DB", {{"Cod_Conc", 2}, {"DESC_CONC", "Bom"}});
    insertClient(company, 1, 1, "Com conceito", {{"Cod_Conc", 2}});
    insertClient(company, 1, 2, "Sem conceito");
    // Salespersons and accounts are seeded in branches 1 to 3. Only branch 1's rows should reach
    // the lookups.
    for (int filial : {1, 2, 3}) {
        insertRow(company, "Vendedor.DB", {{"Filial", filial}, {"Cod_Vende", 10 + filial}, {"NOME_VENDE", "V"}});
        insertRow(company, "Contas.DB", {{"Filial", filial}, {"Cod_Reduz", 100 + filial}, {"NOME", "Caixa"}});
    }
    insertRow(company, "MUNIC.DB", {{"CoMunicipio", "4314902"}, {"NoMunicipio", "PORTO ALEGRE"}});
    insertRow(company, "MUNIC.DB", {{"CoMunicipio", "4205407"}, {"NoMunicipio", "FLORIANOPOLIS"}});
    // Level-2 rows for branch 1 are "Passivo" and "Ativo"; branch 2's row must not appear.
    insertRow(company, "Conniv2.DB", {{"Filial", 1}, {"Nivel2", 1}, {"Descric2", "Passivo"}});
    insertRow(company, "Conniv2.DB", {{"Filial", 1}, {"Nivel2", 2}, {"Descric2", "Ativo"}});
    insertRow(company, "Conniv2.DB", {{"Filial", 2}, {"Nivel2", 3}, {"Descric2", "Aaa"}});

    dm.openRegister(ctx);
    EXPECT_EQ(codes(dm.vendedor(), "Cod_Vende"), QList<int>{11});
    EXPECT_EQ(codes(dm.contas(), "Cod_Reduz"), QList<int>{101});
    EXPECT_EQ(codes(dm.munic(), "CoMunicipio"), QList<int>{4314902});
    // conniv(2) gives branch 1's level-2 rows. "Ativo" comes first even though it has the higher
    // Nivel2, so they are read in description order.
    store::Query& level2 = dm.conniv(2);
    ASSERT_EQ(level2.size(), 2);
    level2.first();
    EXPECT_EQ(level2.value("Descric2").toString(), "Ativo");

    // The concept list is placed on concept 1 before the lookups. The final check then shows
    // NomeConc did not move it.
    dm.conceito().first();
    ASSERT_TRUE(dm.findClient(1, 1));
    // NomeConc gives the description of the current client's Cod_Conc. It gives an empty text when
    // the client has none.
    EXPECT_EQ(dm.NomeConc(), "Bom");
    ASSERT_TRUE(dm.findClient(1, 2));
    EXPECT_EQ(dm.NomeConc(), "");
    // The concept list the register shows was not moved by the lookups.
    EXPECT_EQ(dm.conceito().value("Cod_Conc").toInt(), 1);

    ctx.FatModNf = 78;  // this installation keeps its accounts on branch 3
    dm.openRegister(ctx);
    // Reopened under installation 78, the accounts lookup lists branch 3's account 103 instead of
    // branch 1's.
    EXPECT_EQ(codes(dm.contas(), "Cod_Reduz"), QList<int>{103});
}

TEST_F(DataModule, ChildrenListOfOneClient)
{
    // Each tuple is (branch, client, child number). Client 5 has two children in branch 1 and one
    // in branch 2.
    const std::tuple<int, int, int> children[] = {{1, 5, 1}, {1, 5, 2}, {1, 6, 1}, {2, 5, 1}};
    for (const auto& [filial, code, numero] : children)
        insertRow(company, "FILHOS.DB", {{"Filial", filial}, {"Cod_Clifor", code}, {"Numero", numero}});

    // The list is filtered by both branch and client. A client without children gives an empty
    // result.
    EXPECT_EQ(dm.openFilhosList(1, 5).size(), 2);
    EXPECT_EQ(dm.openFilhosList(2, 5).size(), 1);
    EXPECT_EQ(dm.openFilhosList(1, 7).size(), 0);
}

TEST(DataModuleReference, IsSetWhileTheModuleLives)
{
    // The global is null before any module exists, points to the live module, and is null again
    // once that module is destroyed.
    EXPECT_EQ(clifor::DMClifor, nullptr);
    {
        clifor::TDMClifor dm;
        EXPECT_EQ(clifor::DMClifor, &dm);
    }
    EXPECT_EQ(clifor::DMClifor, nullptr);
}

}  // namespace
