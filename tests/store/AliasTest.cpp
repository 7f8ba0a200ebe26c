// The ZELVAR alias: re-pointing it closes the old directory's cursors, and the next
// open finds the table in the new directory.

#include "StoreFixture.h"

using namespace store;

namespace {

class AliasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (QTemporaryDir* d : {&companyA, &companyB}) {
            auto db = Database::open(d->path());
            db->createTable(storetest::peopleDef());
            Table t(db, "Pessoas");
            t.open();
            t.insert();
            t.setValue("Filial", 1);
            t.setValue("Codigo", 1);
            t.setValue("Nome", d == &companyA ? "Empresa A" : "Empresa B");
            t.post();
        }
    }
    void TearDown() override
    {
        Aliases::clear();
        Database::dropStorage(companyA.path());
        Database::dropStorage(companyB.path());
    }

    QTemporaryDir companyA, companyB;
};

TEST_F(AliasTest, RepointingClosesTablesOfTheOldDirectory)
{
    Aliases::set("ZELVAR", companyA.path());
    EXPECT_EQ(Aliases::path("zelvar"), companyA.path());
    Table t("ZELVAR", "PESSOAS.DB");
    Table direct(Database::open(companyA.path()), "Pessoas");
    t.open();
    direct.open();
    EXPECT_EQ(t.value("Nome").toString(), "Empresa A");
    t.edit();  // a pending edit is dropped with its lock

    Aliases::set("Zelvar", companyB.path());
    EXPECT_FALSE(t.isOpen());
    EXPECT_FALSE(direct.isOpen());  // every cursor of the old directory
    t.open();
    EXPECT_EQ(t.value("Nome").toString(), "Empresa B");

    Table again(Database::open(companyA.path()), "Pessoas");
    again.open();
    again.edit();  // the lock of the closed cursor was released
    again.cancel();

    Aliases::set("ZELVAR", companyB.path());  // the same directory: nothing closes
    EXPECT_TRUE(t.isOpen());
}

TEST_F(AliasTest, UnknownAliasAndSharedDatabases)
{
    EXPECT_TRUE(Aliases::path("NADA").isEmpty());
    EXPECT_THROW(Aliases::database("NADA"), Error);
    Table t("NADA", "Pessoas");
    EXPECT_THROW(t.open(), Error);

    Aliases::set("ZELVAR", companyA.path() + "/");
    EXPECT_EQ(Aliases::database("ZELVAR"), Database::open(companyA.path()));
    EXPECT_EQ(Database::open(companyA.path() + "/./"), Database::open(companyA.path()));
}

TEST(DataDirectory, CreatedWhenMissing)
{
    QTemporaryDir root;
    const QString dir = root.filePath("novo/DADOS/EMP02");
    auto db = Database::open(dir);
    EXPECT_TRUE(QDir(dir).exists());
    EXPECT_TRUE(db->createTable(storetest::peopleDef()));
    EXPECT_EQ(db->directory(), dir);
    Database::dropStorage(root.path());
}

}  // namespace
