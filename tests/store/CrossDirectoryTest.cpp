// Statements that work across two data directories (copying a client into another
// company), and the server schema each directory maps to.

#include <QRegularExpression>

#include "StoreFixture.h"
#include "store/Query.h"

using namespace store;

namespace {

TEST(DirectorySchemas, NamedAfterTheDirectoryAndKeptApartByThePath)
{
    struct Case {
        const char* directory;
        const char* prefix;
    };
    // The prefix is the lowercased directory name with other characters turned into underscores,
    // as ã becomes _ in the second case; the last case shows a long name cut short.
    const Case cases[] = {
        {"/dados/EMP01", "emp01_"},
        {"/srv/Zelvar/Matriz São Paulo", "matriz_s_o_paulo_"},
        {"/d/123", "123_"},
        {"/", "raiz_"},
        {"/d/PG_Dados", "d_pg_dados_"},
        {"/d/Uma-Empresa.Com.Um.Nome.Muito.Comprido.Que.Passa.Do.Limite", "uma_empresa_com_um_nome_muito_comprido_q_"},
    };
    // Every schema is 1 to 42 characters of [a-z0-9_], an underscore, then eight hex digits.
    const QRegularExpression shape("^[a-z0-9_]{1,42}_[0-9a-f]{8}$");
    for (const Case& c : cases) {
        const QString schema = schemaForDirectory(c.directory);
        EXPECT_TRUE(schema.startsWith(c.prefix)) << schema.toStdString();
        EXPECT_TRUE(shape.match(schema).hasMatch()) << schema.toStdString();
    }
    // The hex part depends on the whole path, so two directories that share their last name get
    // different schemas. A path that differs only by ./ or a trailing slash maps to the same
    // schema.
    EXPECT_NE(schemaForDirectory("/dados/EMP01"), schemaForDirectory("/backup/EMP01"));
    EXPECT_EQ(schemaForDirectory("/dados/EMP01"), schemaForDirectory("/dados/./EMP01/"));
}

class CrossDirectoryTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        Aliases::clear();
        Database::dropStorage(root.path());
    }

    // Creates the people table in a directory under root and adds one row with Filial 1, city
    // Recife and the given codigo and nome.
    std::shared_ptr<Database> company(const QString& directory, int codigo, const QString& nome)
    {
        auto db = Database::open(root.filePath(directory));
        db->createTable(storetest::peopleDef());
        Table t(db, "Pessoas");
        t.open();
        t.insert();
        t.setValue("Filial", 1);
        t.setValue("Codigo", codigo);
        t.setValue("Nome", nome);
        t.setValue("Cidade", "Recife");
        t.post();
        return db;
    }

    QTemporaryDir root;
};

TEST_F(CrossDirectoryTest, CopiesARowIntoAnotherCompany)
{
    // Two companies whose directories share their last name.
    auto matriz = company("dados/EMP01", 7, QString::fromUtf8("Ágata Peçanha"));
    auto filial = company("copia/EMP01", 1, "Outro Cliente");
    // attach returns the name that addresses the other directory's tables in this database's
    // statements, as in other.pessoas below.
    const QString other = matriz->attach(filial->directory());
    const QString copy = "INSERT INTO " + other + ".pessoas (filial, codigo, nome, cidade) "
                         "SELECT filial, codigo, nome, cidade FROM pessoas WHERE codigo = :c";
    EXPECT_EQ(matriz->execute(copy, {{"c", 7}}), 1);
    // The second copy hits the target's primary key (Filial 1, Codigo 7), so execute must throw a
    // KeyViolation rather than return.
    try {
        matriz->execute(copy, {{"c", 7}});
        ADD_FAILURE() << "the same client copied twice";
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), Error::Kind::KeyViolation);
        EXPECT_EQ(e.text(), "Key violation.");
    }
    Query both(matriz, "SELECT count(*) FROM " + other + ".pessoas");
    both.exec();
    // Counted through the attached name, the target holds its own row plus the copy.
    EXPECT_EQ(both.value(0).toInt(), 2);
    matriz->detach(other);

    // The copy is a row like the others in its company: found through the folded name index.
    Table t(filial, "Pessoas");
    t.setIndexName("Nome do Cliente");
    t.open();
    // The name index folds case and accents, so Ágata Peçanha is found as AGATA PECANHA under
    // Filial 1.
    ASSERT_TRUE(t.findKey({1, "AGATA PECANHA"}));
    EXPECT_EQ(t.value("Codigo").toInt(), 7);
    EXPECT_EQ(t.value("Cidade").toString(), "Recife");
    Query own(matriz, "SELECT count(*) FROM pessoas");
    own.exec();
    EXPECT_EQ(own.value(0).toInt(), 1);  // the source company is unchanged
}

TEST_F(CrossDirectoryTest, AttachingADirectoryWithoutTablesCreatesItsDatabase)
{
    auto matriz = company("dados/EMP01", 1, "Ana");
    const QString fresh = root.filePath("dados/EMP09");
    // Attaching a directory that has no tables still succeeds. After the detach, the directory
    // opens as a database of its own, where the table can then be created.
    const QString other = matriz->attach(fresh);
    matriz->detach(other);
    auto created = Database::open(fresh);
    EXPECT_TRUE(created->createTable(storetest::peopleDef()));
    // Attaching the same path again gives back the same name, and the table created in the
    // meantime can be written through it.
    EXPECT_EQ(matriz->attach(fresh), other);  // the same name each time
    EXPECT_EQ(matriz->execute("INSERT INTO " + other + ".pessoas (filial, codigo) SELECT filial, codigo FROM pessoas"),
              1);
    matriz->detach(other);
}

}  // namespace
