// "Contains" searches through the substring index of the folded text, and the partial
// index of a flag's empty rows: both kept by the store and made on an existing database.

#include "StoreFixture.h"
#include "store/Backend.h"
#include "store/Fold.h"
#include "store/Query.h"

#include <algorithm>

using namespace store;
using storetest::StoreTest;

namespace {

// The people table with its names (and, as a field without a folded key of its own, its
// cities) searched by "contains", and its rows without the active flag indexed apart.
TableDef searchedDef(const QString& fileName)
{
    TableDef def = storetest::peopleDef(fileName);
    def.substringIndexed = {"Nome", "Cidade"};
    def.nullIndexed = {"Ativo"};
    return def;
}

class SubstringIndexTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        db->setTrace([this](const QString& s) {
            if (s.startsWith("SELECT") && s.contains("ORDER BY"))
                lastRead = s;
        });
    }

    // The codes of the rows whose `field` contains `text`, in key order, through a grid
    // of the table (what the name search reads); `indexed` tells whether the read went
    // through the substring index.
    QList<int> search(const QString& field, const QString& text, bool* indexed = nullptr,
                      const QString& table = QString::fromLatin1(kTable))
    {
        lastRead.clear();
        Table t(db, table);
        t.setFilter(Condition::contains(field, text));
        t.open();
        QList<int> codes;
        for (; !t.eof(); t.next())
            codes.append(t.value("Codigo").toInt());
        if (indexed) {
            const QString column = "vv_f_" + field.toLower();
            *indexed = lastRead.contains(db->backend().substringCondition(TableDef::canonicalName(table), column));
        }
        return codes;
    }

    // The same worked out here from every row's value, folded as the store folds.
    QList<int> expected(const QString& field, const QString& text)
    {
        Query q(db, QStringLiteral("SELECT Codigo, %1 FROM Buscas ORDER BY Filial, Codigo").arg(field));
        q.exec();
        QList<int> codes;
        const QString folded = foldKey(text);
        for (; !q.eof(); q.next())
            if (foldKey(q.value(1).toString()).contains(folded))
                codes.append(q.value(0).toInt());
        return codes;
    }

    static constexpr const char* kTable = "Buscas.db";
    QString lastRead;
};

TEST_F(SubstringIndexTest, FindsWhatTheTextHoldsIgnoringCaseAndAccentsWhateverTheText)
{
    ASSERT_TRUE(db->createTable(searchedDef(kTable)));
    QList<QVariantList> rows;
    int code = 0;
    for (const char* n : {"José da Silva", "JOSE SILVEIRA", "joão silva", "Conceição Açores", "O'Brien & Filhos",
                          "100% Algodão", "a_b_c Ltda", "%_% comercial", "\"Aspas\" duplas", "-- traço; ponto",
                          "Maria", "Mário Silvano"})
        rows.append({1, ++code, QString::fromUtf8(n), QString::fromUtf8("São Paulo")});
    rows.append({2, ++code, "Silvia", "Jundiaí"});
    addPeople(rows, kTable);

    struct Case {
        const char* field;
        const char* text;
        bool throughIndex;
    };
    const Case cases[] = {
        {"Nome", "silva", true},        {"Nome", "SÍLV", true},      {"Nome", "jose", true},
        {"Nome", "José", true},         {"Nome", "ção", true},       {"Nome", "CONCEICAO ACO", true},
        {"Nome", "o'b", true},          {"Nome", "100%", true},      {"Nome", "a_b", true},
        {"Nome", "%_%", true},          {"Nome", "\"aspas\"", true}, {"Nome", "\" OR 1=1 --", true},
        {"Nome", "--", false},          {"Nome", "; p", true},       {"Nome", "qxzwk", true},
        {"Nome", "%", false},           {"Nome", "_", false},        {"Nome", "ão", false},
        {"Nome", "a", false},           {"Nome", "'", false},        {"Cidade", "paulo", true},
        {"Cidade", "JUNDIAI", true},    {"Cidade", "ul", false},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        bool indexed = false;
        EXPECT_EQ(search(c.field, text, &indexed), expected(c.field, text)) << c.field << " " << c.text;
        EXPECT_EQ(indexed, c.throughIndex) << c.field << " " << c.text;
    }
    // Spot checks of the oracle itself.
    EXPECT_EQ(search("Nome", "silva"), QList<int>({1, 3, 12}));
    EXPECT_EQ(search("Nome", "100%"), QList<int>({6}));
    EXPECT_EQ(search("Nome", "a_b"), QList<int>({7}));
    EXPECT_TRUE(search("Nome", "qxzwk").isEmpty());
    EXPECT_TRUE(db->tableExists("Buscas"));
}

TEST_F(SubstringIndexTest, IndexFollowsEveryWriteThroughTheStore)
{
    ASSERT_TRUE(db->createTable(searchedDef(kTable)));
    addPeople({{1, 1, "Ana Ferreira"}, {1, 2, "Bruno Costa"}, {1, 3, "Carla Ferraz"}}, kTable);

    struct Step {
        const char* what;
        std::function<void()> write;
        QList<int> ferr;   // rows with "ferr" in the name afterwards
        QList<int> costa;  // rows with "costa"
    };
    const std::vector<Step> steps = {
        {"as written", [] {}, {1, 3}, {2}},
        {"insert through a cursor",
         [&] {
             Table t(db, kTable);
             t.open();
             t.insert();
             t.setValue("Filial", 1);
             t.setValue("Codigo", 4);
             t.setValue("Nome", QString::fromUtf8("Dório Ferrão"));
             t.post();
         },
         {1, 3, 4},
         {2}},
        {"name altered through a cursor",
         [&] {
             Table t(db, kTable);
             t.open();
             ASSERT_TRUE(t.findKey({1, 1}));
             t.edit();
             t.setValue("Nome", QString::fromUtf8("Ana Acosta"));
             t.post();
         },
         {3, 4},
         {1, 2}},
        {"another field altered",
         [&] {
             Table t(db, kTable);
             t.open();
             ASSERT_TRUE(t.findKey({1, 3}));
             t.edit();
             t.setValue("Cidade", "Recife");
             t.post();
         },
         {3, 4},
         {1, 2}},
        {"row deleted through a cursor",
         [&] {
             Table t(db, kTable);
             t.open();
             ASSERT_TRUE(t.findKey({1, 2}));
             t.remove();
         },
         {3, 4},
         {1}},
        {"statement through the store",
         [&] { db->execute("UPDATE Buscas SET Nome = :n WHERE Codigo = :c", {{"n", "Costa Ferreira"}, {"c", 3}}); },
         {3, 4},
         {1, 3}},
        {"insert undone",
         [&] {
             Transaction tx(db);
             db->execute("INSERT INTO Buscas (Filial, Codigo, Nome) VALUES (1, 9, :n)", {{"n", "Ferro Costa"}});
         },
         {3, 4},
         {1, 3}},
        {"statement deleting", [&] { db->execute("DELETE FROM Buscas WHERE Codigo = :c", {{"c", 4}}); }, {3}, {1, 3}},
    };
    for (const Step& s : steps) {
        s.write();
        bool indexed = false;
        EXPECT_EQ(search("Nome", "ferr", &indexed), s.ferr) << s.what;
        EXPECT_TRUE(indexed) << s.what;
        EXPECT_EQ(search("Nome", "COSTA", &indexed), s.costa) << s.what;
        EXPECT_TRUE(indexed) << s.what;
    }
}

// A fragment in many rows reads the order and keeps what contains it: a page comes
// sooner than through the index, which would sort them all first.
TEST_F(SubstringIndexTest, FragmentInManyRowsReadsTheOrder)
{
    ASSERT_TRUE(db->createTable(searchedDef(kTable)));
    {
        Transaction tx(db);
        for (int i = 1; i <= 6000; ++i)
            db->execute("INSERT INTO Buscas (Filial, Codigo, Nome) VALUES (1, :c, :n)",
                        {{"c", i}, {"n", QStringLiteral("Cliente %1 %2").arg(i).arg(i % 1000 == 0 ? "RARO" : "")}});
        tx.commit();
    }
    bool indexed = true;
    const QList<int> many = search("Nome", "client", &indexed);
    EXPECT_EQ(many.size(), 6000);
    EXPECT_FALSE(indexed);
    EXPECT_EQ(search("Nome", "raro", &indexed), QList<int>({1000, 2000, 3000, 4000, 5000, 6000}));
    EXPECT_TRUE(indexed);
}

// A table made before its definition asked for the indexes gets them, filled with the
// rows it holds, the first time it is read; a table dropped and made again does not keep
// what its index held.
TEST_F(SubstringIndexTest, ExistingTableGetsItsIndexesFilled)
{
    // Only this test declares its table in the (process-wide) registry.
    const QString table = "Antigas.db";
    ASSERT_TRUE(db->createTable(storetest::peopleDef(table)));
    addPeople({{1, 1, "Ana Ferreira"}, {1, 2, "Bruno Costa"}, {1, 3, "Carla Ferraz"}}, table);
    db->execute("UPDATE Antigas SET Ativo = :a WHERE Codigo = 2", {{"a", true}});
    Backend& b = db->backend();
    EXPECT_FALSE(b.substringIndexExists("antigas", "vv_f_nome"));
    EXPECT_FALSE(b.indexExists("vv_antigas_null_ativo"));

    SchemaRegistry::global().add(searchedDef(table));
    bool indexed = false;
    EXPECT_EQ(search("Nome", "ferr", &indexed, table), QList<int>({1, 3}));
    EXPECT_TRUE(indexed);
    EXPECT_EQ(search("Cidade", "xyz", &indexed, table), QList<int>());
    EXPECT_TRUE(indexed);
    EXPECT_TRUE(b.substringIndexExists("antigas", "vv_f_nome"));
    EXPECT_TRUE(b.substringIndexExists("antigas", "vv_f_cidade"));
    EXPECT_TRUE(b.indexExists("vv_antigas_null_ativo"));
    db->ensureIndexes(table);  // nothing left to do, nothing fails

    // The statement that fills the flag in reads the empty rows through their index.
    if (!storetest::onPostgres()) {
        const QString plan = db->queryPlan("UPDATE antigas SET ativo = 1 WHERE ativo IS NULL").join(" | ");
        EXPECT_TRUE(plan.contains("vv_antigas_null_ativo")) << plan.toStdString();
    }
    EXPECT_EQ(db->execute("UPDATE Antigas SET Ativo = :a WHERE Ativo IS NULL", {{"a", true}}), 2);
    EXPECT_EQ(db->execute("UPDATE Antigas SET Ativo = :a WHERE Ativo IS NULL", {{"a", true}}), 0);

    db->dropTable(table);
    ASSERT_TRUE(db->createTable(table));
    addPeople({{1, 1, "Zuleica Prado"}}, table);
    EXPECT_TRUE(search("Nome", "ferr", &indexed, table).isEmpty());
    EXPECT_TRUE(indexed);
    EXPECT_EQ(search("Nome", "prado", &indexed, table), QList<int>({1}));
    EXPECT_TRUE(indexed);
}

}  // namespace
