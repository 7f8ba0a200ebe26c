/*
 * Tests the clifor module's table declarations against the global schema registry and a company
 * database built by the CompanyData fixture. Re-registering adds nothing and keeps a salespeople
 * table that another module declared first. Each code kind has its own Int32 interval columns in
 * LIMITCOD. Every declared table is created, and CLIFOR's indexes sort text without regard to case
 * or accents, with the branch leading the key. Over-long texts are cut to their column width, and
 * rows missing required columns or repeating the key are refused.
 */
#include "CliforFixture.h"

#include "clifor/CodeKind.h"
#include "store/Error.h"

namespace {

using cliforfixture::CompanyData;

TEST(CliforRegistry, DeclaresTheRegisterTablesOnceAndKeepsOtherModulesLookups)
{
    clifor::registerTables();
    store::SchemaRegistry& registry = store::SchemaRegistry::global();
    const store::TableDef ours = *registry.find(QStringLiteral("Vendedor.DB"));

    // Another module got to the salespeople first, with a column of its own.
    store::TableDef vendedor;
    vendedor.fileName = QStringLiteral("VENDEDOR.DB");
    vendedor.fields = {{QStringLiteral("Filial"), store::FieldType::Int16},
                       {QStringLiteral("Cod_Vende"), store::FieldType::Int32},
                       {QStringLiteral("SoDoOutroModulo"), store::FieldType::Int32}};
    // The registry is then asked for "Vendedor" while this entry is named "VENDEDOR.DB", so
    // lookups here ignore case and the ".DB" ending.
    registry.add(vendedor);

    clifor::registerTables();
    // The count is taken after one registration, so the next call can only show whether repeating
    // registration adds entries.
    const int count = registry.all().size();
    clifor::registerTables();
    EXPECT_EQ(registry.all().size(), count);

    const auto kept = registry.find(QStringLiteral("Vendedor"));
    ASSERT_TRUE(kept);
    EXPECT_NE(kept->field(QStringLiteral("SoDoOutroModulo")), nullptr);
    // Restores the clifor definition for the tests that follow.
    registry.add(ours);

    // The code intervals are one table, whatever spelling a module uses.
    const auto limitcod = registry.find(QStringLiteral("LIMITCOD.DB"));
    ASSERT_TRUE(limitcod);
    EXPECT_EQ(limitcod->fields.size(), clifor::limitcodTable().fields.size());
}

TEST(CliforRegistry, EveryKindHasItsIntervalInLimitcod)
{
    const store::TableDef limitcod = clifor::limitcodTable();
    QStringList seen;
    for (clifor::CodeKind kind : clifor::kAllCodeKinds) {
        const clifor::IntervalColumns c = clifor::intervalColumns(kind);
        // Each kind contributes three columns, and the seen list, compared without case, makes
        // sure no two kinds share a column.
        for (const QString& column : {c.first, c.last, c.highest}) {
            const store::FieldDef* f = limitcod.field(column);
            ASSERT_NE(f, nullptr) << column.toStdString();
            EXPECT_EQ(f->type, store::FieldType::Int32);
            EXPECT_FALSE(seen.contains(column, Qt::CaseInsensitive)) << column.toStdString();
            seen << column;
        }
    }
}

TEST_F(CompanyData, CreatesEveryDeclaredTable)
{
    for (const QString& name : clifor::registerTableNames() + clifor::lookupTableNames())
        EXPECT_TRUE(company->tableExists(name)) << name.toStdString();
}

TEST_F(CompanyData, CliforIndexesOrderTextsWithoutCaseOrAccents)
{
    const QList<QVariantMap> rows = {
        {{"NOME", "bruno"}, {"FANTASIA", "Zeta"}, {"CIDADE", "Canoas"}, {"Cod_Vend1", 0}},
        {{"NOME", "Ávila"}, {"FANTASIA", "alfa"}, {"CIDADE", "pelotas"}, {"Cod_Vend1", 0}},
        {{"NOME", "ALBERTO"}, {"FANTASIA", "ALFA"}, {"CIDADE", "Bagé"}, {"Cod_Vend1", 0}},
        {{"NOME", "carla"}, {"FANTASIA", "Mercado"}, {"CIDADE", "Canoas"}, {"Cod_Vend1", 7}},
        {{"NOME", "Beto"}, {"FANTASIA", "mercado"}, {"CIDADE", "esteio"}, {"Cod_Vend1", 7}},
        {{"NOME", "Aline"}, {"FANTASIA", "Bazar"}, {"CIDADE", "BAGÉ"}, {"Cod_Vend1", 7}},
    };
    for (int i = 0; i < rows.size(); ++i)
        insertClient(company, 1, i + 1, rows[i].value("NOME").toString(), rows[i]);
    insertClient(company, 2, 9, QStringLiteral("AAA de outra filial"));

    store::Table t(company, QStringLiteral("CLIFOR.DB"));
    t.open();
    struct Case {
        const char* index;
        QList<int> order;
    };
    // Worked example for the name index: branch 1 gives ALBERTO(3), Aline(6), Ávila(2), Beto(5),
    // bruno(1), carla(4). Ávila sorts as "avila", after "aline". Client 9 from branch 2 comes last
    // even though "AAA" would sort first.
    const Case cases[] = {
        {"Nome do Cliente/Fornecedo", {3, 6, 2, 5, 1, 4, 9}},
        {"Fantasia/Cidade", {3, 2, 6, 4, 5, 1, 9}},
        {"Vendedor/Nome", {3, 2, 1, 6, 5, 4, 9}},
        {"Vendedor/Cidade/Nome", {3, 1, 2, 6, 4, 5, 9}},
    };
    for (const Case& c : cases) {
        t.setIndexName(QString::fromLatin1(c.index));
        EXPECT_EQ(codes(t), c.order) << c.index;
    }

    // A lower-case prefix finds the name in the name order.
    t.setIndexName(QStringLiteral("Nome do Cliente/Fornecedo"));
    // The key is branch then name prefix, so "be" on branch 1 lands on Beto, client 5.
    t.findNearest({1, QStringLiteral("be")});
    EXPECT_EQ(t.value(QStringLiteral("Cod_Clifor")).toInt(), 5);
}

TEST_F(CompanyData, CliforCgcIndexPutsUndecidedKindsFirst)
{
    insertClient(company, 1, 10, QStringLiteral("A"), {{"Tipo", 3}, {"CGC", "11222333000181"}});
    insertClient(company, 1, 11, QStringLiteral("B"), {{"Tipo", 1}, {"CGC", "52998224725"}});
    insertClient(company, 1, 12, QStringLiteral("C"), {{"Tipo", 0}});
    insertClient(company, 1, 13, QStringLiteral("D"));

    store::Table t(company, QStringLiteral("CLIFOR.DB"));
    t.open();
    t.setIndexName(QStringLiteral("tipo/cgc"));  // names match without case
    const QList<int> order = codes(t);
    ASSERT_EQ(order.size(), 4);
    // Tipo 0 and a missing Tipo tie at the front, so their order is not checked. Tipo 1 (client
    // 11) then comes before Tipo 3 (client 10).
    EXPECT_EQ((QSet<int>{order[0], order[1]}), (QSet<int>{12, 13}));
    EXPECT_EQ(order.mid(2), (QList<int>{11, 10}));
}

TEST_F(CompanyData, TextsLongerThanTheirColumnAreCut)
{
    const QString name50 = QStringLiteral("Comercio de Produtos Agropecuarios Vale do Taquari");
    ASSERT_EQ(name50.size(), 50);
    // Each value is past its width: the name 50 > 40, CGC 15 > 14, ESTADO 3 > 2, E_Mail 70 > 60.
    // The reads below expect only the leading characters.
    insertClient(company, 1, 1, name50,
                 {{"CGC", "112223330001810"}, {"ESTADO", "RSX"}, {"E_Mail", QString(70, 'e')}});
    // In CLIFOR2, Sexo keeps 1 of 2 characters and NOMEPAI keeps 35 of 40.
    insertRow(company, QStringLiteral("CLIFOR2.DB"),
              {{"Filial", 1}, {"Cod_Clifor", 1}, {"Sexo", "MF"}, {"NOMEPAI", QString(40, 'p')}});

    store::Table t(company, QStringLiteral("CLIFOR.DB"));
    t.open();
    ASSERT_TRUE(t.findKey({1, 1}));
    EXPECT_EQ(t.value(QStringLiteral("NOME")).toString(), name50.left(40));
    EXPECT_EQ(t.value(QStringLiteral("CGC")).toString(), QStringLiteral("11222333000181"));
    EXPECT_EQ(t.value(QStringLiteral("ESTADO")).toString(), QStringLiteral("RS"));
    EXPECT_EQ(t.value(QStringLiteral("E_Mail")).toString(), QString(60, 'e'));

    store::Table t2(company, QStringLiteral("CLIFOR2.DB"));
    t2.open();
    ASSERT_TRUE(t2.findKey({1, 1}));
    EXPECT_EQ(t2.value(QStringLiteral("Sexo")).toString(), QStringLiteral("M"));
    EXPECT_EQ(t2.value(QStringLiteral("NOMEPAI")).toString(), QString(35, 'p'));
}

TEST_F(CompanyData, CliforRefusesRowsWithoutItsRequiredColumnsOrWithADuplicateKey)
{
    insertClient(company, 1, 1, QStringLiteral("Primeiro"));
    store::Table t(company, QStringLiteral("CLIFOR.DB"));
    t.open();
    // Each pass drops one required column from an otherwise valid row. Cancel discards the refused
    // insert so the next pass starts from a fresh one.
    for (const char* missing : {"NOME", "ESTADO", "Cod_Pais"}) {
        QVariantMap values{{"Filial", 1}, {"Cod_Clifor", 2}, {"NOME", "X"}, {"ESTADO", "SC"}, {"Cod_Pais", "1058"}};
        values.remove(QString::fromLatin1(missing));
        t.insert();
        for (auto it = values.begin(); it != values.end(); ++it)
            t.setValue(it.key(), it.value());
        EXPECT_THROW(t.post(), store::Error) << missing;
        t.cancel();
    }
    // Same branch and code: refused; same code on another branch: a different client.
    EXPECT_THROW(insertClient(company, 1, 1, QStringLiteral("Outro")), store::Error);
    // The key is branch plus code, so code 1 is accepted again on branch 2.
    EXPECT_NO_THROW(insertClient(company, 2, 1, QStringLiteral("Outro")));
}

}  // namespace
