/*
 * Exercises the company parameter lookups and the INI reader against a temporary home directory.
 * Each ParametersTest builds a database folder under the temp home, registers it under the alias
 * ZELVAR, and clears the parameter cache before and after the test. Rows are written straight into
 * ParametrosEmpresa. Lookups then go through ParamText and ParamBoolean, whose first call loads
 * one branch's rows and keeps them until ResetParameters. ScriptedDialogs takes the place of
 * message boxes, so a test can script the error messages it expects and check that no others were
 * shown.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "common/Parameters.h"
#include "desktop/ScriptedDialogs.h"
#include "store/Database.h"
#include "store/Query.h"
#include "support/TestSupport.h"

namespace {

// One ParametrosEmpresa row as add writes it: branch, parameter code, name, text value and boolean
// value.
struct Param {
    int filial;
    int cod;
    QString nome;
    QString texto;
    bool valor;
};

class ParametersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        common::registerParametersTable();
        // The cache is also cleared in TearDown, so rows loaded by one test never answer a later
        // test's lookups.
        common::ResetParameters();
        dir = home.file("dados/EMP01");
        QDir().mkpath(dir);
        db = store::Database::open(dir);
        // The alias is registered as ZELVAR while every lookup asks for Zelvar, so these tests
        // rely on alias names matching without regard to case.
        store::Aliases::set("ZELVAR", dir);
    }
    void TearDown() override { common::ResetParameters(); }

    // Tests create the table themselves because the load-failure tests need a database that lacks
    // it.
    void createTable() { db->createTable("ParametrosEmpresa"); }

    void add(const Param& p)
    {
        // Every value is bound by name, so names and texts go in exactly as given.
        db->execute("INSERT INTO ParametrosEmpresa (filial, CodParametro, NomeParametro, ValorStr, ValorBoolean) "
                    "VALUES (:f, :c, :n, :s, :b)",
                    {{"f", p.filial}, {"c", p.cod}, {"n", p.nome}, {"s", p.texto}, {"b", p.valor}});
    }

    // Changes a row's text after it may already be cached, to show which lookups still answer from
    // the loaded copy.
    void setText(int filial, int cod, const QString& text)
    {
        db->execute("UPDATE ParametrosEmpresa SET ValorStr = :s WHERE filial = :f AND CodParametro = :c",
                    {{"s", text}, {"f", filial}, {"c", cod}});
    }

    testsupport::TempHome home;
    desktop::ScriptedDialogs dialogs;
    QString dir;
    std::shared_ptr<store::Database> db;
};

TEST_F(ParametersTest, LooksUpByExactNameAndBranch)
{
    createTable();
    add({1, 1, "CAPSAutomaticoCadClifor", "", true});
    add({1, 2, "CodPaisPadraoCadClifor", "1058", false});
    // A branch 2 row; the lookups below ask for branch 1 only.
    add({2, 1, "DirImpTmp", "/tmp/impressao/", false});

    EXPECT_TRUE(common::ParamBoolean("Zelvar", "1", "CAPSAutomaticoCadClifor"));
    EXPECT_EQ(common::ParamText("Zelvar", "1", "CodPaisPadraoCadClifor"), "1058");
    // Names compare with their case; a name no row holds gives false / empty text quietly.
    EXPECT_FALSE(common::ParamBoolean("Zelvar", "1", "capsautomaticocadclifor"));
    EXPECT_EQ(common::ParamText("Zelvar", "1", "NaoExiste"), "");
    // The other branch's rows were not loaded.
    EXPECT_EQ(common::ParamText("Zelvar", "1", "DirImpTmp"), "");
    // Missing names and rows of other branches are not errors, so no message box may appear.
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(ParametersTest, FirstRowOfTheBranchWinsOverALaterOneOfTheSameName)
{
    createTable();
    add({1, 7, "DirImpTmp", "segundo", false});
    add({1, 3, "DirImpTmp", "primeiro", false});
    // The row with code 3 was inserted after the one with code 7, yet its text is expected, so the
    // order that decides is not insertion order.
    EXPECT_EQ(common::ParamText("Zelvar", "1", "DirImpTmp"), "primeiro");
}

TEST_F(ParametersTest, AllBranchesWithZeroAndTheCacheIgnoresALaterBranch)
{
    createTable();
    add({2, 1, "DirImpTmp", "da filial 2", false});
    add({1, 1, "CodPaisPadraoCadClifor", "1058", false});

    // -ZERO- loads the rows of every branch, so branch 2's text is found.
    EXPECT_EQ(common::ParamText("Zelvar", "-ZERO-", "DirImpTmp"), "da filial 2");
    common::ResetParameters();
    // After the reset this lookup loads branch 1, which has no DirImpTmp row.
    EXPECT_EQ(common::ParamText("Zelvar", "1", "DirImpTmp"), "");
    // Loaded for branch 1: asking for branch 2 still answers from branch 1's rows.
    EXPECT_EQ(common::ParamText("Zelvar", "2", "DirImpTmp"), "");
}

TEST_F(ParametersTest, ChangedValueIsSeenOnlyAfterReset)
{
    createTable();
    add({1, 1, "DirImpTmp", "antes", false});
    EXPECT_EQ(common::ParamText("Zelvar", "1", "DirImpTmp"), "antes");
    setText(1, 1, "depois");
    // The update is not seen: the copy loaded by the previous lookup still answers.
    EXPECT_EQ(common::ParamText("Zelvar", "1", "DirImpTmp"), "antes");
    common::ResetParameters();
    EXPECT_EQ(common::ParamText("Zelvar", "1", "DirImpTmp"), "depois");
}

TEST_F(ParametersTest, LoadFailureIsReportedAndRetriedOnTheNextLookup)
{
    // No table yet: the load fails, then the lookup finds no copy.
    dialogs.expectMessage({});
    // Two message boxes are scripted, one for the failed load and one for the lookup that follows.
    dialogs.expectMessage({});
    EXPECT_FALSE(common::ParamBoolean("Zelvar", "1", "CAPSAutomaticoCadClifor"));
    const QStringList texts = dialogs.texts();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[0].startsWith("Erro na abertura da sessão de parametros : "));
    // The opening message carries some error detail after its fixed prefix.
    EXPECT_GT(texts[0].size(), QString("Erro na abertura da sessão de parametros : ").size());
    EXPECT_TRUE(texts[1].startsWith("Erro na leitura de parametro : "));

    dialogs.clear();
    createTable();
    add({1, 1, "CAPSAutomaticoCadClifor", "", true});
    // The failed load left no copy behind, so this lookup loads again and now finds the row.
    EXPECT_TRUE(common::ParamBoolean("Zelvar", "1", "CAPSAutomaticoCadClifor"));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(ParametersTest, UnknownDatabaseNameIsAnOpeningError)
{
    dialogs.expectMessage({});
    dialogs.expectMessage({});  // then the lookup finds no copy
    // OutroAlias was never registered, so opening fails before any row is read.
    EXPECT_EQ(common::ParamText("OutroAlias", "1", "DirImpTmp"), "");
    ASSERT_FALSE(dialogs.texts().isEmpty());
    EXPECT_TRUE(dialogs.texts().first().startsWith("Erro na abertura da sessão de parametros : "));
}

TEST_F(ParametersTest, BranchTextIsAValueNotPartOfTheStatement)
{
    createTable();
    add({1, 1, "DirImpTmp", "filial 1", false});
    add({2, 2, "DirImpTmp", "filial 2", false});
    // Spliced into the statement this would select every branch's rows.
    dialogs.expectMessage({});
    dialogs.expectMessage({});  // then the lookup finds no copy
    // The expected outcome is an opening error rather than the text of branch 1 or branch 2.
    EXPECT_EQ(common::ParamText("Zelvar", "2 OR 1=1", "DirImpTmp"), "");
    ASSERT_FALSE(dialogs.texts().isEmpty());
    EXPECT_TRUE(dialogs.texts().first().startsWith("Erro na abertura da sessão de parametros : "));
}

// ---- ReadIniText ----

class ReadIniTextTest : public ::testing::Test {
protected:
    // Every call writes to the same teste.ini and truncates it first, so each write replaces the
    // previous contents.
    QString write(const QByteArray& bytes)
    {
        const QString path = home.file("teste.ini");
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        return path;
    }
    testsupport::TempHome home;
};

TEST_F(ReadIniTextTest, MissingFileSectionOrKeyGiveEmptyText)
{
    desktop::ScriptedDialogs dialogs;
    // A missing file yields empty text and, like a missing section or key, shows no message.
    EXPECT_EQ(common::ReadIniText(home.file("nao-existe.ini"), "BaseLogin", "Base"), "");
    const QString ini = write("[BaseLogin]\r\nBase=/dados/login/\r\n[Outra]\r\nChave=1\r\n");
    EXPECT_EQ(common::ReadIniText(ini, "Nenhuma", "Base"), "");
    EXPECT_EQ(common::ReadIniText(ini, "BaseLogin", "Chave"), "");
    EXPECT_EQ(common::ReadIniText(ini, "Outra", "Base"), "");
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(ReadIniTextTest, ValuesReadAsWindowsReadsThem)
{
    struct Case {
        const char* name;
        QByteArray content;
        const char* section;
        const char* key;
        QString expected;
    };
    // Names match regardless of case and with blanks trimmed. Values keep backslashes, commas,
    // semicolons and inner equal signs, and lose surrounding quotes. Single-byte text and UTF-8
    // text both come out as the expected characters, and the first of two same-named sections is
    // the one read.
    const QList<Case> cases{
        {"section and key in another case", "[baselogin]\r\nBASE=x\r\n", "BaseLogin", "Base", "x"},
        {"blanks around name and value", "[ BaseLogin ]\n  Base  =  F:\\ZELVAR\\LOGIN  \n", "BaseLogin", "Base",
         "F:\\ZELVAR\\LOGIN"},
        {"backslashes kept", "[BaseLogin]\r\nBase=F:\\ZELVAR\\LOGIN\\\r\n", "BaseLogin", "Base", "F:\\ZELVAR\\LOGIN\\"},
        {"commas and semicolons kept", "[S]\r\nK=a, b;c\r\n", "S", "K", "a, b;c"},
        {"quotes removed", "[S]\r\nK=\"com espaço \"\r\n", "S", "K", "com espaço "},
        {"equal sign inside the value", "[S]\r\nK=a=b\r\n", "S", "K", "a=b"},
        {"ANSI text of the suite", "[BaseDadosUltLogin]\r\nBase=PADARIA S\xc3O JO\xc3O\r\n", "BaseDadosUltLogin",
         "Base", "PADARIA SÃO JOÃO"},
        {"UTF-8 text", "[S]\r\nK=Ação\r\n", "S", "K", "Ação"},
        {"first section of a name wins", "[S]\r\nK=1\r\n[T]\r\nK=2\r\n[S]\r\nK=3\r\n", "S", "K", "1"},
        {"General is an ordinary section", "[General]\r\nK=g\r\n", "General", "K", "g"},
    };
    // Each case rewrites the file before reading it, and its name is streamed into the failure
    // message so a failing case can be identified.
    for (const Case& c : cases)
        EXPECT_EQ(common::ReadIniText(write(c.content), c.section, c.key), c.expected) << c.name;
}

}  // namespace
