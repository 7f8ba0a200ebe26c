// Table names, the registry, table creation, column upgrades and the definition
// read back from a database.

#include "StoreFixture.h"
#include "store/Query.h"

using namespace store;
using storetest::StoreTest;

namespace {

TEST(TableNames, SuiteFileNamesMeetInOneTable)
{
    struct Case {
        const char* name;
        const char* sql;
    };
    const Case cases[] = {
        {"CLIFOR.DB", "clifor"}, {"Clifor", "clifor"},           {"clifor.db", "clifor"},
        {"Contatos.db", "contatos"}, {"LogSys_03_2024", "logsys_03_2024"}, {" RamoAtiv.DB ", "ramoativ"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TableDef::canonicalName(c.name), c.sql) << c.name;
}

TEST(Registry, FixedTablesAndPatterns)
{
    SchemaRegistry reg;
    TableDef a = storetest::peopleDef("CLIENTES.DB");
    reg.add(a);
    a.fields.removeLast();
    reg.add(a);  // replaces the first
    EXPECT_EQ(reg.all().size(), 1);
    ASSERT_TRUE(reg.find("clientes").has_value());
    EXPECT_EQ(reg.find("Clientes.db")->fields.size(), a.fields.size());
    EXPECT_EQ(reg.find("CLIENTES.DB")->field("nome")->width, 30);
    EXPECT_NE(reg.find("clientes")->index("NOME DO CLIENTE"), nullptr);

    reg.addPattern("Log\\d{4}", storetest::peopleDef("Log"));
    reg.addPattern("LogSys_\\d{2}_\\d{4}", storetest::peopleDef("LogSys"));
    EXPECT_EQ(reg.find("Log2403")->fileName, "Log2403");
    EXPECT_EQ(reg.find("LOG2403.DB")->sqlName(), "log2403");
    EXPECT_EQ(reg.find("logsys_03_2024")->fileName, "logsys_03_2024");
    EXPECT_FALSE(reg.find("Log24").has_value());
    EXPECT_FALSE(reg.find("XLog2403").has_value());
    EXPECT_EQ(reg.all().size(), 1);  // patterns are not fixed tables
}

class SchemaTest : public StoreTest {};

TEST_F(SchemaTest, CreateOnceAndAddColumnsIdempotently)
{
    EXPECT_FALSE(db->tableExists("Pessoas.db"));
    EXPECT_TRUE(db->createTable(storetest::peopleDef()));
    EXPECT_FALSE(db->createTable(storetest::peopleDef()));
    EXPECT_TRUE(db->tableExists("PESSOAS"));
    EXPECT_TRUE(db->tableExists("pessoas.DB"));

    const FieldDef loja{"LOJA", FieldType::Int16, 0, false};
    EXPECT_TRUE(db->addColumn("Pessoas.db", loja));
    EXPECT_FALSE(db->addColumn("PESSOAS", loja));
    EXPECT_FALSE(db->addColumn("pessoas", {"loja", FieldType::Int16, 0, false}));
    EXPECT_THROW(db->addColumn("Falta.db", loja), Error);

    const QStringList cols = db->columnNames("Pessoas");
    EXPECT_EQ(cols.first(), "Filial");
    EXPECT_EQ(cols.last(), "LOJA");
    for (const QString& c : cols)
        EXPECT_FALSE(c.startsWith("vv_", Qt::CaseInsensitive)) << c.toStdString();

    // The added column is a field like the others, int16 range included.
    Table t(db, "Pessoas");
    t.open();
    t.insert();
    t.setValue("Filial", 1);
    t.setValue("Codigo", 1);
    EXPECT_THROW(t.setValue("Loja", 70000), Error);
    t.setValue("loja", 7);
    t.post();
    EXPECT_EQ(t.value("LOJA").toInt(), 7);

    db->dropTable("Pessoas.db");
    EXPECT_FALSE(db->tableExists("pessoas"));
}

TEST_F(SchemaTest, DefinitionReadBackFromTheDatabase)
{
    ASSERT_TRUE(db->createTable(storetest::peopleDef("Avulsa.db")));
    // Another process (or a later run) knows the table only from the database.
    const TableDef def = db->definition("AVULSA");
    const TableDef want = storetest::peopleDef("Avulsa.db");
    ASSERT_EQ(def.fields.size(), want.fields.size());
    for (int i = 0; i < want.fields.size(); ++i) {
        EXPECT_EQ(def.fields[i].name, want.fields[i].name);
        EXPECT_EQ(def.fields[i].type, want.fields[i].type) << want.fields[i].name.toStdString();
        EXPECT_EQ(def.fields[i].width, want.fields[i].width);
    }
    EXPECT_EQ(def.primaryKey, want.primaryKey);
    ASSERT_NE(def.index("Nome do Cliente"), nullptr);
    EXPECT_EQ(def.index("Nome do Cliente")->fields, QStringList({"Filial", "Nome"}));
    EXPECT_THROW(db->definition("Falta"), Error);
}

// A cursor's opening reuses what it worked out of the table's columns as long as nothing
// changed: every change made since, whichever way it was made, must show at the next one.
TEST_F(SchemaTest, CursorsOpenOnTheTableAsItIsNow)
{
    ASSERT_TRUE(db->createTable(storetest::peopleDef("Mutante.db")));
    auto fieldsOfACursor = [&] {
        Table t(db, "Mutante.db");
        t.open();
        QStringList out;
        for (const FieldDef& f : t.definition().fields)
            out.append(f.name.toLower());
        return out;
    };
    ASSERT_FALSE(fieldsOfACursor().contains("extra1"));

    // Added by a statement of this connection.
    db->execute("ALTER TABLE mutante ADD COLUMN extra1 INTEGER");
    EXPECT_TRUE(fieldsOfACursor().contains("extra1"));

    // Added inside a transaction that is undone, then another column added at once: the
    // undone change and the next one may leave the schema with the same version number.
    {
        Transaction tx(db);
        db->execute("ALTER TABLE mutante ADD COLUMN extra2 INTEGER");
        EXPECT_TRUE(fieldsOfACursor().contains("extra2"));
    }
    db->execute("ALTER TABLE mutante ADD COLUMN extra3 INTEGER");
    QStringList now = fieldsOfACursor();
    EXPECT_TRUE(now.contains("extra3"));
    EXPECT_FALSE(now.contains("extra2"));

    // Made again from another definition.
    db->dropTable("Mutante.db");
    TableDef smaller = storetest::peopleDef("Mutante.db");
    smaller.fields.removeLast();
    ASSERT_TRUE(db->createTable(smaller));
    now = fieldsOfACursor();
    EXPECT_EQ(now.size(), smaller.fields.size());
    EXPECT_FALSE(now.contains("obs"));
    EXPECT_FALSE(now.contains("extra1"));

    // The registry's definition of a table changed while the table stayed the same.
    TableDef registered = storetest::peopleDef("Registrada2.db");
    SchemaRegistry::global().add(registered);
    ASSERT_TRUE(db->createTable("Registrada2.db"));
    EXPECT_EQ(db->definition("Registrada2.db").field("Nome")->width, 30);
    registered.fields[2].width = 25;
    SchemaRegistry::global().add(registered);
    EXPECT_EQ(db->definition("Registrada2.db").field("Nome")->width, 25);
    Table t(db, "Registrada2.db");
    t.open();
    t.insert();
    t.setValue("Filial", 1);
    t.setValue("Codigo", 1);
    t.setValue("Nome", QString(30, 'n'));
    EXPECT_EQ(t.value("Nome").toString(), QString(25, 'n'));
    t.cancel();
}

TEST_F(SchemaTest, CreateFromTheRegistry)
{
    TableDef def = storetest::peopleDef("Registrada.db");
    SchemaRegistry::global().add(def);
    EXPECT_TRUE(db->createTable("REGISTRADA.DB"));
    EXPECT_TRUE(db->tableExists("registrada"));
    try {
        db->createTable("NuncaDeclarada.db");
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), Error::Kind::NoSuchTable);
    }
}

TEST_F(SchemaTest, SelectStarHidesTheStoreColumns)
{
    ASSERT_TRUE(db->createTable(storetest::peopleDef()));
    addPeople({{1, 1, "Ana"}});
    Query q(db, "SELECT * FROM Pessoas");
    q.exec();
    EXPECT_EQ(q.columns().size(), storetest::peopleDef().fields.size());
    for (const QString& c : q.columns())
        EXPECT_FALSE(c.startsWith("vv_", Qt::CaseInsensitive)) << c.toStdString();
    Table t(db, "Pessoas");
    t.open();
    EXPECT_EQ(t.record().size(), storetest::peopleDef().fields.size());
    EXPECT_EQ(t.record().value("Nome").toString(), "Ana");
}

}  // namespace
