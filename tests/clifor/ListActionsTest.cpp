// The register list's actions without the window: the e-mail copy's text, the held
// selection, the electronic-invoice program's call and its answer read from the clipboard.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "clifor/ListActions.h"
#include "support/TestSupport.h"

namespace {

using clifor::AnswerFill;

// Entries with no '@' are dropped; a lone "@" is kept, so the test is the presence of '@' only.
// Each kept address ends with ";", plus CRLF when line breaks are asked for. No usable address
// gives an empty string.
TEST(ListActions, EmailsForTheClipboardSkipBlankAndAtLessAddresses)
{
    struct Case {
        const char* name;
        QStringList emails;
        bool lineBreaks;
        QString expected;
    };
    const Case cases[] = {
        {"three selected, one without @, no breaks", {"ana@x.com", "semarroba.com", "beto@y.com"}, false,
         "ana@x.com;beto@y.com;"},
        {"with line breaks", {"ana@x.com", "beto@y.com"}, true, "ana@x.com;\r\nbeto@y.com;\r\n"},
        {"blank and spaces only", {"", "   ", "@"}, false, "@;"},
        {"nothing usable", {"", "x"}, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(clifor::emailsForClipboard(c.emails, c.lineBreaks), c.expected);
    }
}

// While picks are held, they keep the order of their first pick, and clearing one removes it.
// After selectAll, any row is contained except those set false, which are counted as exceptions.
// Setting an exception true again removes it. clear goes back to an empty pick list.
TEST(ListActions, TheSelectionIsHeldAsPicksOrAsEveryRowButSome)
{
    clifor::ListSelection s;
    s.set(30, true);
    s.set(10, true);
    s.set(20, true);
    s.set(10, false);
    s.set(30, true);  // picked again: keeps its first place
    EXPECT_FALSE(s.isAll());
    EXPECT_EQ(s.picked(), QList<int>({30, 20}));
    EXPECT_TRUE(s.contains(20));
    EXPECT_FALSE(s.contains(10));

    s.selectAll();
    EXPECT_TRUE(s.isAll());
    EXPECT_TRUE(s.picked().isEmpty());
    EXPECT_TRUE(s.contains(123456));
    s.set(20, false);
    EXPECT_FALSE(s.contains(20));
    EXPECT_EQ(s.exceptedCount(), 1);
    s.set(20, true);
    EXPECT_TRUE(s.contains(20));
    EXPECT_EQ(s.exceptedCount(), 0);

    s.clear();
    EXPECT_FALSE(s.isAll());
    EXPECT_FALSE(s.contains(123456));
}

// Only the exact one-character texts "0" and "1" pass; a leading space, a second digit, an empty
// text and letters fail.
TEST(ListActions, TheSideIsZeroOrOne)
{
    for (const char* ok : {"0", "1"})
        EXPECT_TRUE(clifor::isSistema(ok)) << ok;
    for (const char* bad : {"2", "", " 0", "01", "a"})
        EXPECT_FALSE(clifor::isSistema(bad)) << bad;
}

// Each line of the clipboard gives one fill per marker it holds, followed by a Cod_Pais 1058 fill.
// A line with no marker gives only the country fill, and an empty clipboard gives none.
TEST(ListActions, TheProgramsAnswerFillsBoxesMarkerByMarker)
{
    const QString longName = QString(70, QLatin1Char('N'));
    const AnswerFill pais{"Cod_Pais", "1058"};
    struct Case {
        const char* name;
        QString clipboard;
        QList<AnswerFill> expected;
    };
    // "Endereço@" maps to ENDERECO. In "Cidade@Uf@X" both markers match and the ESTADO fill comes
    // before CIDADE, so the fill order does not follow the line's text.
    const Case cases[] = {
        {"a name line is cut to 60 characters", "Nome@" + longName, {{"NOME", QString(60, 'N')}, pais}},
        {"every marker, one per line, CRLF",
         "Ie@123\r\nUf@RS\r\nNome@FIRMA\r\nEndereço@RUA A\r\nNumero@12\r\nCep@90000000\r\nBairro@CENTRO\r\n"
         "CodMunic@4314902\r\nCidade@PORTO ALEGRE\r\n",
         {{"INSC_EST", "123"}, pais, {"ESTADO", "RS"}, pais, {"NOME", "FIRMA"}, pais, {"ENDERECO", "RUA A"}, pais,
          {"NUMERO", "12"}, pais, {"COD_CEPEND", "90000000"}, pais, {"BAIRRO", "CENTRO"}, pais,
          {"CODMUNICIPIO", "4314902"}, pais, {"CIDADE", "PORTO ALEGRE"}, pais}},
        {"the value starts after the first at sign", "Nome@A@B", {{"NOME", "A@B"}, pais}},
        {"a line with two markers feeds both", "Cidade@Uf@X", {{"ESTADO", "Uf@X"}, {"CIDADE", "Uf@X"}, pais}},
        {"a line without a marker only sets the country", "qualquer coisa", {pais}},
        {"an empty clipboard changes nothing", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Column names are upper-cased on both sides, so only their letters are compared, not
        // their case.
        QList<AnswerFill> got = clifor::readRegisterAnswer(c.clipboard);
        for (AnswerFill& f : got)
            f.column = f.column.toUpper();
        QList<AnswerFill> expected = c.expected;
        for (AnswerFill& f : expected)
            f.column = f.column.toUpper();
        ASSERT_EQ(got.size(), expected.size());
        for (int i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].column, expected[i].column) << i;
            EXPECT_EQ(got[i].text, expected[i].text) << i;
        }
    }
}

// The program path joins CfgNfe.ini's Caminho and NomeApp. The arguments are "NFe_Cadastro",
// "Zelvar", the number as text and the tax number's digits, "11222333000181".
TEST(ListActions, TheInvoiceProgramIsTheOneCfgNfeNames)
{
    testsupport::TempHome home;
    const QString suite = home.file("zelvar");
    QDir().mkpath(suite);
    // No ini file: nothing to start.
    EXPECT_FALSE(clifor::nfeRegisterCall(suite, 1, "11.222.333/0001-81").has_value());

    struct Case {
        const char* name;
        const char* ini;
        std::optional<QString> program;
    };
    // The second case shows that section and key names match in any case and that a separator is
    // added when Caminho lacks one. Without NomeApp there is no call.
    const Case cases[] = {
        {"folder and name", "[AcessoNfe]\nCaminho=/opt/nfe/\nNomeApp=nfe.exe\n", QString("/opt/nfe/nfe.exe")},
        {"folder without its last separator", "[acessonfe]\ncaminho=/opt/nfe\nnomeapp=nfe.exe\n",
         QString("/opt/nfe/nfe.exe")},
        {"no program named", "[AcessoNfe]\nCaminho=/opt/nfe/\n", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Truncate makes each case's ini replace the previous one, not add to it.
        QFile f(suite + "/CfgNfe.ini");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.ini);
        f.close();
        const auto call = clifor::nfeRegisterCall(suite, 3, "11.222.333/0001-81");
        ASSERT_EQ(call.has_value(), c.program.has_value());
        if (!call)
            continue;
        // cleanPath normalises the separators, so only the folder and the name are compared.
        EXPECT_EQ(QDir::cleanPath(call->program), *c.program);
        EXPECT_EQ(call->arguments, QStringList({"NFe_Cadastro", "Zelvar", "3", "11222333000181"}));
    }
}

}  // namespace
