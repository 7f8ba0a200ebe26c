// The register's save rules as plain functions: what each check says for which input.
#include <gtest/gtest.h>

#include "clifor/CliforFixture.h"
#include "clifor/Save.h"
#include "desktop/ScriptedDialogs.h"
#include "shell/LoginContext.h"
#include "store/Condition.h"

namespace {

using clifor::CodeIntervals;
using clifor::CodeKind;
using clifor::Notice;

// Clients 1..899999 with the cash clients (miscellaneous creditors) 800000..899999
// inside; suppliers 900000..949999.
CodeIntervals branchIntervals()
{
    CodeIntervals i;
    // The kinds slots filled below are the client (0), supplier (2) and cash-client (5) ranges;
    // the cash-client range gets no third value.
    i.found = true;
    i.kinds[0] = {1, 899999, 40};
    i.kinds[2] = {900000, 949999, 900010};
    // The cash-client range lies wholly inside the client range, so a code such as 800001 falls in
    // both; the sistemaFor and installationNotices cases rely on that overlap.
    i.kinds[5] = {800000, 899999, QVariant()};
    return i;
}

std::optional<Notice> stop(const char* text)
{
    // The notice a blocking check is expected to return, its text decoded from UTF-8 so the
    // accented and plain messages compare as typed.
    return Notice{QString::fromUtf8(text), false, true};
}

TEST(SaveRules, EmailMustBeCleanAndHaveAnAtSign)
{
    const QString invalid = "Verifique o campo email, contém caractéres inválidos para o tipo de campo!";
    const QString noAt = "Verifique o campo email, falta o caracter @!";
    const std::pair<const char*, QString> cases[] = {
        {"", {}},
        {"ana@loja.com.br", {}},
        {"ana.loja.com", noAt},
        {"ana#1@loja.com", invalid},
        {"josé@loja.com", invalid},  // accents are lost by the cleaning
        {"ana@loja.com ", invalid},  // the cleaning trims
        {"ana,bia@loja.com", invalid},
    };
    // An empty expected message means the address must pass with no notice at all.
    for (const auto& [email, message] : cases) {
        const std::optional<Notice> n = clifor::emailProblem(QString::fromUtf8(email));
        if (message.isEmpty()) {
            EXPECT_FALSE(n) << email;
            continue;
        }
        ASSERT_TRUE(n) << email;
        EXPECT_EQ(n->text, message) << email;
        // A bad e-mail is both an error and a stop, unlike the house-number notices below.
        EXPECT_TRUE(n->error && n->stops) << email;
    }
}

TEST(SaveRules, RequiredBoxesMayHoldBlanks)
{
    clifor::SaveBoxes b;
    b.nome = "  ";
    b.estado = "RS";
    b.pais = "1058";
    // Two blanks still count as filled: requiredProblem looks for empty text, not blank text.
    EXPECT_FALSE(clifor::requiredProblem(b));
    // Boxes are emptied from the last checked to the first, so the assertions show the order: name
    // is reported before state, state before country.
    b.pais.clear();
    EXPECT_EQ(clifor::requiredProblem(b), stop("O campo CODIGO DO PAIS deve ser preenchido!"));
    b.estado.clear();
    EXPECT_EQ(clifor::requiredProblem(b), stop("O campo ESTADO (UF) deve ser preenchido!"));
    b.nome.clear();
    EXPECT_EQ(clifor::requiredProblem(b), stop("O campo NOME deve ser preenchido!"));
}

TEST(SaveRules, InstallationNotices)
{
    // A record that passes every installation check; each case copies it and applies one change.
    clifor::SaveBoxes complete;
    complete.code = 41;
    complete.nome = "JOSE";
    complete.estado = "RS";
    complete.pais = "1058";
    complete.cgc = "11144477735";
    complete.cepEnd = "90000000";
    complete.telefone1 = "3333";
    complete.telefone2 = "4444";
    complete.inscEst = "123";
    complete.codRegiao = 2;

    struct Case {
        const char* name;
        int fatModNf;
        std::function<void(clifor::SaveBoxes&)> change;
        QStringList said;
        bool stops;
    };
    // fatModNf selects the installation; said lists the notice texts in order, and stops tells
    // whether the last notice blocks the save.
    const Case cases[] = {
        {"complete, any installation", 51, [](auto&) {}, {}, false},
        {"plain installation asks nothing", 0, [](auto& b) { b.cgc.clear(); b.cepEnd.clear(); }, {}, false},
        {"73 warns twice and goes on", 73, [](auto& b) { b.inscEst.clear(); b.codRegiao = 0; },
         {"Inscrição Estadual em branco!", "Região em branco!"}, false},
        {"304 warns", 304, [](auto& b) { b.codRegiao = 0; }, {"Região em branco!"}, false},
        {"51 state of blanks first", 51, [](auto& b) { b.estado = " "; b.nome = " "; }, {"UF em branco!"}, true},
        {"51 name of two blanks", 51, [](auto& b) { b.nome = "  "; }, {"Nome em branco!"}, true},
        {"51 tax number", 51, [](auto& b) { b.cgc = " "; }, {"CPF/CNPJ em branco!"}, true},
        {"51 inactive needs no tax number", 51, [](auto& b) { b.cgc.clear(); b.ativo = false; }, {}, false},
        {"51 foreigner needs no tax number", 51, [](auto& b) { b.cgc.clear(); b.pais = "0132"; }, {}, false},
        {"51 cash client needs neither", 51, [](auto& b) { b.code = 800001; b.cgc.clear(); b.cepEnd.clear(); },
         {}, false},
        {"51 postal code", 51, [](auto& b) { b.cepEnd = "   "; }, {"CEP em branco!"}, true},
        {"163 tax number first", 163, [](auto& b) { b.cgc.clear(); b.telefone2.clear(); },
         {"CPF/CNPJ em branco!"}, true},
        {"163 phone 2", 163, [](auto& b) { b.telefone2 = " "; }, {"Fone2 em branco!"}, true},
        {"163 exempt block", 163, [](auto& b) { b.code = 945000; b.cgc.clear(); b.telefone1.clear(); }, {}, false},
    };
    // With 51, blank state and name yield only "UF em branco!", so the checks end at the first
    // blocking notice; 73 and 304 only warn, so both notices of 73 come out and the save goes on.
    for (const Case& c : cases) {
        clifor::SaveBoxes b = complete;
        c.change(b);
        const QList<Notice> notices = clifor::installationNotices(c.fatModNf, b, branchIntervals());
        QStringList said;
        for (const Notice& n : notices)
            said << n.text;
        EXPECT_EQ(said, c.said) << c.name;
        // An empty notice list counts as not stopping.
        EXPECT_EQ(!notices.isEmpty() && notices.last().stops, c.stops) << c.name;
    }
}

TEST(SaveRules, HouseNumbers)
{
    struct Case {
        const char* number;
        const char* street;
        const char* said;  // "" when nothing
        bool error;
    };
    const Case cases[] = {
        {"12", "RUA A", "", false},
        {" 1 2 ", "RUA A", "", false},  // blanks removed
        {"", "", "", false},
        {"0", "", "", false},
        {"", "RUA A", "Falta o numero no endereco RUA A", false},
        {"0", "RUA A", "Falta o numero no endereco RUA A", false},
        {"12A", "RUA A", "Numero invalido : 12A\n\n'12A' is not a valid integer value", true},
    };
    for (const Case& c : cases) {
        const std::optional<Notice> n = clifor::houseNumberNotice(c.number, c.street);
        // A street without a number gives a warning (error false); text that is not an integer
        // gives an error carrying the conversion message; neither stops the save. "0" counts as
        // missing.
        EXPECT_EQ(n ? n->text : QString(), QString(c.said)) << c.number;
        if (n) {
            EXPECT_EQ(n->error, c.error) << c.number;
            EXPECT_FALSE(n->stops) << c.number;
        }
    }
    // Blanks are dropped before reading, so " 4 0 " reads as 40; empty text reads as 0, and "4-0"
    // is not a number, giving nullopt.
    EXPECT_EQ(clifor::readHouseNumber(" 4 0 "), 40);
    EXPECT_EQ(clifor::readHouseNumber(""), 0);
    EXPECT_EQ(clifor::readHouseNumber("4-0"), std::nullopt);
}

TEST(SaveRules, DataCadastro)
{
    // Day and month may have one digit but the year needs four; impossible dates such as 31/02 or
    // 29/02/2023, signs, extra parts and letters all give nullopt.
    EXPECT_EQ(clifor::readDataCadastro("28/02/2024"), QDate(2024, 2, 28));
    EXPECT_EQ(clifor::readDataCadastro("1/2/2024"), QDate(2024, 2, 1));
    EXPECT_EQ(clifor::readDataCadastro("29/02/2024"), QDate(2024, 2, 29));
    for (const char* text : {"31/02/2024", "29/02/2023", "//", "", "28/02/24", "28/13/2024", "+1/02/2024",
                             "28/02/2024/1", "aa/02/2024"})
        EXPECT_EQ(clifor::readDataCadastro(text), std::nullopt) << text;
}

TEST(SaveRules, CreditLimitCap)
{
    // Values above 999999999.99 are cut down to it; that value and smaller ones come back
    // unchanged.
    EXPECT_DOUBLE_EQ(clifor::capCreditLimit(1000000000.0), 999999999.99);
    EXPECT_DOUBLE_EQ(clifor::capCreditLimit(999999999.99), 999999999.99);
    EXPECT_DOUBLE_EQ(clifor::capCreditLimit(1500.5), 1500.5);
}

TEST(SaveRules, SistemaFromTheIntervals)
{
    const CodeIntervals i = branchIntervals();
    struct Case {
        qint64 code;
        int fatModNf;
        const char* sistema;
    };
    // "0" is the client side and "1" the supplier side; a code in no interval, such as 990000, is
    // taken as supplier.
    const Case cases[] = {
        {41, 0, "0"},      {900001, 0, "1"},  {990000, 0, "1"},  // no interval: supplier side
        {800001, 0, "0"},  // inside the client interval as well
        {800001, 51, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(clifor::sistemaFor(c.code, i, c.fatModNf), c.sistema) << c.code << " " << c.fatModNf;
    // A cash-client interval of its own counts as the client side only where the installation says so.
    CodeIntervals apart = i;
    // Moved out of the client range, the cash-client codes count as client side for installations
    // 51, 132 and 277, but as supplier side for 0.
    apart.kinds[5] = {960000, 969999, QVariant()};
    for (int fatModNf : {51, 132, 277})
        EXPECT_EQ(clifor::sistemaFor(960001, apart, fatModNf), "0") << fatModNf;
    EXPECT_EQ(clifor::sistemaFor(960001, apart, 0), "1");
}

TEST(SaveRules, TaxNumberChecksByBranchAndInstallation)
{
    // Under "Valmiras Sul" the check is skipped for 940000 and 949999 but made for 950000; under
    // "VALMIRA" 945000 is checked; installation 123 skips it even for client 41.
    shell::LoginContext ctx;
    ctx.FilialNome = "Valmiras Sul";
    EXPECT_FALSE(clifor::checksTaxNumber(ctx, 940000));
    EXPECT_FALSE(clifor::checksTaxNumber(ctx, 949999));
    EXPECT_TRUE(clifor::checksTaxNumber(ctx, 950000));
    ctx.FilialNome = "VALMIRA";
    EXPECT_TRUE(clifor::checksTaxNumber(ctx, 945000));
    ctx.FatModNf = 123;
    EXPECT_FALSE(clifor::checksTaxNumber(ctx, 41));
}

TEST(SaveRules, LogTexts)
{
    // The text joins action, code, name and tax number; credit values are rounded to whole
    // numbers, 499.5 to 500 and 1000.49 to 1000.
    EXPECT_EQ(clifor::saveLogText(true, 41, "JOSE", "11144477735"), "Inclusão Cliente | 41 |JOSE Cgc 11144477735");
    EXPECT_EQ(clifor::saveLogText(false, 41, "JOSE", ""), "Edição de Cliente | 41 |JOSE Cgc ");
    EXPECT_EQ(clifor::creditLogText(499.5, 1000.49, 41, "JOSE", "1"), "Altera Crédito (500/1000) Cliente | 41 |JOSE Cgc 1");
}

class SaveData : public cliforfixture::CompanyData {
protected:
    void SetUp() override
    {
        CompanyData::SetUp();
        // Clients 10, 11 and 30 share one tax number in branch 1 with kinds 1, 1 and 3; client 40
        // has it in branch 2; client 50 has none.
        insertClient(company, 1, 10, "A", {{"Tipo", 1}, {"CGC", "11222333000181"}});
        insertClient(company, 1, 11, "B", {{"Tipo", 1}, {"CGC", "11222333000181"}});
        insertClient(company, 1, 30, "C", {{"Tipo", 3}, {"CGC", "11222333000181"}});
        insertClient(company, 2, 40, "D", {{"Tipo", 1}, {"CGC", "11222333000181"}});
        insertClient(company, 1, 50, "E", {{"Tipo", 1}});
    }
    desktop::ScriptedDialogs dialogs;
};

TEST_F(SaveData, DuplicateIsTheLastClientOfTheSameBranchAndKind)
{
    // The last match of the same branch and kind wins, 11 ahead of 10, and the client's own code
    // is skipped; an empty tax number never matches.
    EXPECT_EQ(clifor::duplicateTaxNumber(company, 1, 1, "11222333000181", 41), 11);
    EXPECT_EQ(clifor::duplicateTaxNumber(company, 1, 1, "11222333000181", 11), 10);  // never the client itself
    EXPECT_EQ(clifor::duplicateTaxNumber(company, 1, 3, "11222333000181", 41), 30);
    EXPECT_EQ(clifor::duplicateTaxNumber(company, 2, 3, "11222333000181", 41), std::nullopt);
    EXPECT_EQ(clifor::duplicateTaxNumber(company, 1, 1, "", 41), std::nullopt);
    // Text that would break a spliced statement is only a value.
    EXPECT_EQ(clifor::duplicateTaxNumber(company, 1, 1, "1' OR '1'='1", 41), std::nullopt);
}

TEST_F(SaveData, RepairKindsWalksTheUndecidedRowsOfTheCursor)
{
    // Code 900001 with kind 0 and code 45 with no kind are undecided; code 46 lies in branch 2, so
    // the filter keeps it out of the walk.
    insertClient(company, 1, 900001, "F", {{"Tipo", 0}});
    insertClient(company, 1, 45, "G");
    insertClient(company, 2, 46, "H");  // another branch: outside the cursor
    store::Table clifor(company, "CLIFOR.DB");
    clifor.setFilter(store::Condition::eq("Filial", 1));
    clifor.open();
    int posts = 0;
    // RepairKinds returns how many rows it fixed and calls the callback once per post; the
    // supplier-range code gets kind 3 and the client code kind 1.
    EXPECT_EQ(clifor::RepairKinds(clifor, branchIntervals(), [&] { ++posts; }), 2);
    EXPECT_EQ(posts, 2);
    // The walk leaves the cursor on the "Tipo/Cgc" index.
    EXPECT_EQ(clifor.indexName(), "Tipo/Cgc");
    store::Table check(company, "CLIFOR.DB");
    check.open();
    ASSERT_TRUE(check.findKey({1, 900001}));
    EXPECT_EQ(check.value("Tipo").toInt(), 3);
    ASSERT_TRUE(check.findKey({1, 45}));
    EXPECT_EQ(check.value("Tipo").toInt(), 1);
    ASSERT_TRUE(check.findKey({2, 46}));
    EXPECT_TRUE(check.value("Tipo").isNull());
    // When every post succeeds, no dialog is shown.
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(SaveData, RepairKindsStopsAtARowHeldElsewhere)
{
    insertClient(company, 1, 45, "G");
    store::Table other(company, "CLIFOR.DB");
    other.open();
    ASSERT_TRUE(other.findKey({1, 45}));
    // Holding row 45 in edit on a second cursor makes the repair's post of that row fail.
    other.edit();
    store::Table clifor(company, "CLIFOR.DB");
    clifor.setFilter(store::Condition::eq("Filial", 1));
    clifor.open();
    // One error dialog with any text is expected; the repair reports the code, returns 0 and puts
    // the cursor back in Browse instead of leaving it in edit.
    dialogs.expectDlg({}, desktop::MsgKind::Error, desktop::Answer::Ok);
    EXPECT_EQ(clifor::RepairKinds(clifor, branchIntervals(), {}), 0);
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts().first().startsWith("Erro ao corrigir o tipo do codigo 45 : "));
    EXPECT_EQ(clifor.state(), store::CursorState::Browse);
    // Cancelling releases the hold so the table is free for the next test.
    other.cancel();
}

}  // namespace
