/*
 * Tests the register's rules apart from the window. Children's sacrament flags and places are
 * derived from their dates on every post, through any cursor. A postal code is joined to a
 * three-digit range, and a concept code is looked up. NormalizaAtivo is checked along with the
 * choice of company directory that holds each table. FilhosRule runs five date combinations: each
 * inserts, rereads, then edits through another cursor with every date's presence reversed.
 */
#include "CliforFixture.h"

#include <QDate>

#include "clifor/Location.h"
#include "clifor/Rules.h"

namespace {

using cliforfixture::CompanyData;

// ---- children: flags and places follow the sacrament dates ----

struct ChildCase {
    // Used both as the printed parameter and as the generated test name.
    const char* name;
    QDate baptism;
    QDate communion;
    QDate confirmation;
};

void PrintTo(const ChildCase& c, std::ostream* os) { *os << c.name; }

class FilhosRule : public CompanyData, public ::testing::WithParamInterface<ChildCase> {};

// Writes "X" into each flag and, for each prefix, the date (null when invalid), place and church.
// Place and church are filled even without a date, so the rule has something to clear.
void fillChild(store::Table& t, const ChildCase& c)
{
    t.setValue("NOME", "Pedro");
    t.setValue("BATISMO", "X");  // whatever was typed, the dates decide
    t.setValue("PRIM_COMUN", "X");
    t.setValue("CRISMA", "X");
    const std::tuple<const char*, QDate, const char*> sacraments[] = {
        {"BT", c.baptism, "Matriz"}, {"PC", c.communion, "Sao Jose"}, {"CR", c.confirmation, "Catedral"}};
    for (const auto& [prefix, date, church] : sacraments) {
        const QString p = QString::fromLatin1(prefix);
        t.setValue(p + "_DATA", date.isValid() ? QVariant(date) : QVariant());
        t.setValue(p + "_LOCAL", "Porto Alegre");
        t.setValue(p + "_IGREJA", church);
    }
}

// With a date, the flag is "S" and place and church are kept. Without one, the flag is a single
// space and place and church are null.
void expectDerived(store::Table& t, const ChildCase& c)
{
    const std::tuple<const char*, const char*, QDate> sacraments[] = {
        {"BATISMO", "BT", c.baptism}, {"PRIM_COMUN", "PC", c.communion}, {"CRISMA", "CR", c.confirmation}};
    for (const auto& [flag, prefix, date] : sacraments) {
        const QString p = QString::fromLatin1(prefix);
        if (date.isValid()) {
            EXPECT_EQ(t.value(flag).toString(), "S") << flag;
            EXPECT_EQ(t.value(p + "_LOCAL").toString(), "Porto Alegre") << flag;
            EXPECT_FALSE(t.value(p + "_IGREJA").toString().isEmpty()) << flag;
        } else {
            EXPECT_EQ(t.value(flag).toString(), " ") << flag;
            EXPECT_TRUE(t.isNull(p + "_LOCAL")) << flag;
            EXPECT_TRUE(t.isNull(p + "_IGREJA")) << flag;
        }
    }
}

TEST_P(FilhosRule, RunsOnEveryPostOfAnyCursor)
{
    const ChildCase& c = GetParam();

    // Posted through a cursor of its own, as the register's children tab does.
    {
        store::Table t(company, QStringLiteral("FILHOS.DB"));
        t.open();
        t.insert();
        t.setValue("Filial", 1);
        t.setValue("Cod_Clifor", 100);
        t.setValue("Numero", 1);
        fillChild(t, c);
        t.post();
    }
    store::Table reread(company, QStringLiteral("FILHOS.DB"));
    reread.open();
    // Key is Filial 1, Cod_Clifor 100, Numero 1, matching the insert.
    ASSERT_TRUE(reread.findKey({1, 100, 1}));
    expectDerived(reread, c);

    // Edited later through another cursor: derived again from the new dates.
    const ChildCase reversed{c.name, c.baptism.isValid() ? QDate() : QDate(2010, 5, 2),
                             c.communion.isValid() ? QDate() : QDate(2018, 11, 4),
                             c.confirmation.isValid() ? QDate() : QDate(2024, 6, 9)};
    reread.edit();
    fillChild(reread, reversed);
    reread.post();
    store::Table third(company, QStringLiteral("FILHOS.DB"));
    third.open();
    ASSERT_TRUE(third.findKey({1, 100, 1}));
    expectDerived(third, reversed);
}

// Test names come from the case names, such as
// "Dates/FilhosRule.RunsOnEveryPostOfAnyCursor/baptismOnly".
INSTANTIATE_TEST_SUITE_P(
    Dates, FilhosRule,
    ::testing::Values(ChildCase{"none", {}, {}, {}},
                      ChildCase{"all", QDate(2010, 5, 2), QDate(2018, 11, 4), QDate(2024, 6, 9)},
                      ChildCase{"baptismOnly", QDate(2010, 5, 2), {}, {}},
                      ChildCase{"communionOnly", {}, QDate(2018, 11, 4), {}},
                      ChildCase{"confirmationOnly", {}, {}, QDate(2024, 6, 9)}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- computed columns ----

TEST(CalcCep, JoinsThePostalCodeAndTheRangeOfThreeDigits)
{
    // The range is padded to three digits with leading zeros: "5" gives "95100-005". An empty,
    // blank or null range leaves only the dash.
    const std::tuple<QString, QString, QString> cases[] = {
        {"95100", "45", "95100-045"},
        {"95100", "5", "95100-005"},
        {"95100", "123", "95100-123"},
        {"95100", "", "95100-"},
        {"95100", " ", "95100-"},
        {"95100", QString(), "95100-"},
    };
    for (const auto& [coCep, inFaixa, expected] : cases)
        EXPECT_EQ(clifor::CalcCep(coCep, inFaixa), expected) << inFaixa.toStdString();
}

TEST_F(CompanyData, NomeConcIsTheDescriptionOfTheClientsConcept)
{
    insertRow(company, "Conceito.DB", {{"Cod_Conc", 1}, {"DESC_CONC", "Otimo"}});
    insertRow(company, "Conceito.DB", {{"Cod_Conc", 2}, {"DESC_CONC", "Bom"}});
    store::Table conceito(company, QStringLiteral("Conceito.DB"));
    conceito.open();

    EXPECT_EQ(clifor::NomeConc(conceito, 2), "Bom");
    EXPECT_EQ(clifor::NomeConc(conceito, 1), "Otimo");
    // An unknown code (9) and a null code both give an empty name.
    EXPECT_EQ(clifor::NomeConc(conceito, 9), "");
    EXPECT_EQ(clifor::NomeConc(conceito, QVariant()), "");
}

// ---- the active flag ----

TEST_F(CompanyData, NormalizaAtivoSetsOnlyEmptyFlags)
{
    insertClient(company, 1, 1, "Sem flag");
    insertClient(company, 1, 2, "Inativo", {{"Ativo", false}});
    insertClient(company, 1, 3, "Ativo", {{"Ativo", true}});
    insertClient(company, 2, 4, "Outra filial sem flag");

    // The first call sets the two empty flags, clients 1 and 4, across both branches and returns
    // 2. The second finds none. Explicit false and true are kept.
    EXPECT_EQ(clifor::NormalizaAtivo(*company), 2);
    EXPECT_EQ(clifor::NormalizaAtivo(*company), 0);

    store::Table t(company, QStringLiteral("CLIFOR.DB"));
    t.open();
    const std::tuple<int, int, bool> expected[] = {{1, 1, true}, {1, 2, false}, {1, 3, true}, {2, 4, true}};
    for (const auto& [filial, code, ativo] : expected) {
        ASSERT_TRUE(t.findKey({filial, code}));
        EXPECT_FALSE(t.isNull("Ativo")) << code;
        EXPECT_EQ(t.value("Ativo").toBool(), ativo) << code;
    }
}

// ---- where the register's tables live ----

TEST(TableLocation, MainCompanyHoldsTheSharedTables)
{
    testsupport::TempHome home;
    struct Case {
        const char* what;
        bool clienteUnico;
        int qtdEmpresas;
        int fatModNf;
        QString dirMatriz;
        bool clifor;  // CLIFOR and CLIFOR2 in the main company
        bool limitcod;
    };
    // CLIFOR is read from the main company only with FatModNf 172. Limitcod is also read from
    // there when the register is shared by more than one company. An empty DirMatriz turns both
    // off.
    const Case cases[] = {
        {"plain", false, 3, 0, "MATRIZ", false, false},
        {"shared register", true, 2, 0, "MATRIZ", false, true},
        {"shared register, one company", true, 1, 0, "MATRIZ", false, false},
        {"installation 172", false, 1, 172, "MATRIZ", true, true},
        {"installation 172, shared", true, 3, 172, "MATRIZ", true, true},
        {"no main company known", true, 3, 172, "", false, false},
    };
    for (const Case& c : cases) {
        shell::LoginContext ctx;
        ctx.ClienteUnico = c.clienteUnico;
        ctx.QtdEmpresas = c.qtdEmpresas;
        ctx.FatModNf = c.fatModNf;
        ctx.DirMatriz = c.dirMatriz;
        EXPECT_EQ(clifor::readsFromMainCompany("CLIFOR.DB", ctx), c.clifor) << c.what;
        // "clifor2", lowercase and without ".DB", must answer like "CLIFOR.DB".
        EXPECT_EQ(clifor::readsFromMainCompany("clifor2", ctx), c.clifor) << c.what;
        EXPECT_EQ(clifor::readsFromMainCompany("LIMITCOD.DB", ctx), c.limitcod) << c.what;
        EXPECT_FALSE(clifor::readsFromMainCompany("FILHOS.DB", ctx)) << c.what;
        EXPECT_FALSE(clifor::readsFromMainCompany("CttCliFo.db", ctx)) << c.what;
    }

    shell::LoginContext ctx;
    // Backslashes in DirMatriz become slashes under dataRoot.
    ctx.DirMatriz = QStringLiteral("DADOS\\MATRIZ");
    EXPECT_EQ(clifor::mainCompanyDirectory(ctx), desktop::Paths::dataRoot() + "/DADOS/MATRIZ");
}

}  // namespace
