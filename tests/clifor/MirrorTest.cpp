// Copying a saved client to the other companies and branches that share it.
#include <QFileInfo>

#include "clifor/CliforFixture.h"
#include "clifor/Mirror.h"
#include "clifor/Register.h"
#include "desktop/ScriptedDialogs.h"
#include "store/Error.h"
#include "store/Query.h"
#include "store/Snapshot.h"

namespace {

using shell::CompanySlot;

// ---- which targets ----

struct PlanCase {
    // The case label printed when a plan differs.
    const char* what;
    // The installation number that selects the variants.
    int fatModNf;
    // The store number of the open company.
    int loja;
    // The branch the program works on.
    int filial;
    // The ClienteUnico setting; it adds its own variant after the installation's one.
    bool clienteUnico;
    // Per variant: its targets as "number directory tables source>target", and "=I" when
    // the variant ends an alteration as an insert.
    QStringList plan;
};

// Turns each target into "number directory tables source>target" and joins them with ", ". For
// example, "3 - 1 1>3" is target 3 with no directory, one table, branch 1 to branch 3. " =I" is
// added when the variant ends as an insert.
QString describe(const clifor::MirrorVariant& v)
{
    QStringList targets;
    // The data-root prefix is removed so the expected strings do not depend on the temporary home.
    const QString root = desktop::Paths::dataRoot() + '/';
    for (const clifor::MirrorTarget& t : v.targets) {
        targets << QString("%1 %2 %3 %4>%5")
                       .arg(t.number)
                       .arg(t.directory.isEmpty() ? "-" : QString(t.directory).remove(root))
                       .arg(t.tables.size())
                       .arg(t.sourceFilial)
                       .arg(t.targetFilial);
    }
    return targets.join(", ") + (v.endsAsInsert ? " =I" : "");
}

TEST(MirrorPlan, TargetsPerInstallationAndCatalogue)
{
    testsupport::TempHome home;
    shell::LoginContext ctx;
    // Three companies in the catalogue; the open one has store number 1.
    ctx.Empresas[0] = CompanySlot{"00", "DADOS\\EMPA", "A"};
    ctx.Empresas[1] = CompanySlot{"01", "DADOS\\EMPB", "B"};
    ctx.Empresas[2] = CompanySlot{"02", "DADOS\\EMPC", "C"};
    // The fourth slot is filled but QtdEmpresas is 3, so it must not appear in any plan.
    ctx.Empresas[3] = CompanySlot{"03", "DADOS\\EMPD", "not counted"};
    ctx.QtdEmpresas = 3;
    // The ClienteUnico and 172 targets are EMPA as 1 and EMPC as 3: EMPB, in slot 1, is skipped.
    // The backslashes come out as '/', with four tables and branch 2 onto branch 2.
    const QString others = "1 DADOS/EMPA 4 2>2, 3 DADOS/EMPC 4 2>2";
    // The plain installation without ClienteUnico has no variant. 78 copies only on branch 1, into
    // branch 3 of the same company with no directory. 172 with ClienteUnico yields the same
    // targets twice.
    const QList<PlanCase> cases = {
        {"plain installation", 0, 1, 2, false, {}},
        {"installation 7", 7, 1, 2, false, {"1 Zelvar/Filial 4 1>1 =I"}},
        {"installation 123, store 1", 123, 1, 2, false, {"0 Zelvar/Kavel00 2 1>1, 2 Zelvar/Kavel02 2 1>1 =I"}},
        {"installation 65, store 0", 65, 0, 2, false, {"1 Zelvar/Dorvi01 2 1>1 =I"}},
        {"installation 111, store 5", 111, 5, 2, false, {"0 Zelvar/Dorvi00 2 1>1, 1 Zelvar/Dorvi01 2 1>1 =I"}},
        {"ClienteUnico", 0, 1, 2, true, {others}},
        {"installation 172", 172, 1, 2, false, {others}},
        {"installation 172 with ClienteUnico: twice", 172, 1, 2, true, {others, others}},
        {"installation 7 with ClienteUnico, in that order", 7, 1, 2, true, {"1 Zelvar/Filial 4 1>1 =I", others}},
        {"installation 78 on branch 1", 78, 1, 1, false, {"3 - 1 1>3"}},
        {"installation 78 on branch 2", 78, 1, 2, false, {}},
    };
    for (const PlanCase& c : cases) {
        ctx.FatModNf = c.fatModNf;
        ctx.Loja = c.loja;
        ctx.Filial = c.filial;
        ctx.ClienteUnico = c.clienteUnico;
        QStringList plan;
        for (const clifor::MirrorVariant& v : clifor::mirrorVariants(ctx))
            plan << describe(v);
        EXPECT_EQ(plan, c.plan) << c.what;
    }
}

// ---- the copies ----

class MirrorTest : public cliforfixture::CompanyData {
protected:
    // Every test starts on branch 1 with the register operation set to "I"; tests that alter set
    // "A" themselves.
    void SetUp() override
    {
        CompanyData::SetUp();
        shell::LoginContext& login = shell::loginContext();
        login.reset();
        login.Filial = 1;
        clifor::RegisterOperation() = "I";
    }
    // Also fails the test when a scripted dialog went wrong.
    void TearDown() override
    {
        shell::loginContext().reset();
        clifor::RegisterOperation().clear();
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join("\n").toStdString();
    }

    // A company directory under the data root, with every register table.
    std::shared_ptr<store::Database> companyAt(const QString& relative)
    {
        // Opening the store on the path makes the company there; createTables then gives it every
        // register table, CLIFOR through ObserCli.
        auto db = store::Database::open(desktop::Paths::join(desktop::Paths::dataRoot(), relative));
        clifor::createTables(*db);
        return db;
    }
    // The program works in this company from now on.
    std::shared_ptr<store::Database> openCompany(const QString& relative)
    {
        auto db = companyAt(relative);
        // The ZELVAR alias and DirDados both point here, which makes this the company the client
        // is mirrored from.
        store::Aliases::set("ZELVAR", db->directory());
        shell::loginContext().DirDados = db->directory();
        return db;
    }
    // A client with a complement, contact persons and, when given, notes.
    static void addClient(const std::shared_ptr<store::Database>& db, int filial, int code, const QString& nome,
                          const QStringList& contacts, const QString& notes = {})
    {
        // Every client gets the same CGC and BAIRRO, so the rows differ by name and contacts only.
        // Contacts are numbered from Sequencia 1.
        insertClient(db, filial, code, nome, {{"CGC", "52998224725"}, {"BAIRRO", "CENTRO"}});
        insertRow(db, "CLIFOR2.DB", {{"Filial", filial}, {"Cod_Clifor", code}, {"NOMEPAI", "PAI DE " + nome}});
        for (int i = 0; i < contacts.size(); ++i)
            insertRow(db, "CttCliFo.db",
                      {{"Filial", filial}, {"Cod_CliFor", code}, {"Sequencia", i + 1}, {"Nome", contacts.at(i)}});
        if (!notes.isEmpty())
            insertRow(db, "ObserCli.db", {{"Filial", filial}, {"Cod_CliFor", code}, {"Observacao", notes}});
    }
    // What a company holds of a client, table by table.
    static QStringList holds(const std::shared_ptr<store::Database>& db, int filial, int code)
    {
        // One line per row, "TABLE: value", tables in a fixed order and rows ordered by value. Two
        // companies compare equal only when they hold the same rows for the client.
        QStringList out;
        const QList<std::pair<QString, QString>> shown = {{"CLIFOR", "NOME || ' ' || CGC || ' ' || BAIRRO"},
                                                          {"CLIFOR2", "NOMEPAI"},
                                                          {"CttCliFo", "Nome"},
                                                          {"ObserCli", "Observacao"}};
        for (const auto& [table, what] : shown) {
            store::Query q(db, "SELECT " + what + " AS v FROM " + table +
                                   " WHERE Filial = :f AND Cod_Clifor = :c ORDER BY 1");
            q.bind("f", filial);
            q.bind("c", code);
            for (q.exec(); !q.eof(); q.next())
                out << table + ": " + q.value("v").toString();
        }
        return out;
    }
    bool mirror(int code)
    {
        // Every caption reported during the copy is recorded, so tests can see which targets were
        // reached and in what order.
        return clifor::MirrorClient(code, [this](const QString& caption) { captions << caption; });
    }
    void setCatalogue(const QList<CompanySlot>& companies, int loja)
    {
        shell::LoginContext& login = shell::loginContext();
        // Only the first slots are overwritten; QtdEmpresas limits the catalogue to them.
        for (int i = 0; i < companies.size(); ++i)
            login.Empresas[static_cast<std::size_t>(i)] = companies.at(i);
        login.QtdEmpresas = companies.size();
        login.Loja = loja;
    }

    desktop::ScriptedDialogs dialogs;
    QStringList captions;
};

// Kavel01 is open with store 1, so Kavel00 and Kavel02 receive CLIFOR and CLIFOR2 but no contacts
// or notes. The open company is unchanged and the operation stays "I".
TEST_F(MirrorTest, Installation123CopiesToTheOtherNumberedCompaniesOnly)
{
    shell::loginContext().FatModNf = 123;
    shell::loginContext().Loja = 1;
    auto open = openCompany("Zelvar\\Kavel01");
    auto k0 = companyAt("Zelvar\\Kavel00");
    auto k2 = companyAt("Zelvar\\Kavel02");
    addClient(open, 1, 10, "MARIA", {"JOAO"}, "BOA PAGADORA");
    const QStringList before = holds(open, 1, 10);
    EXPECT_TRUE(mirror(10));
    // The two register tables, not the contact persons and notes.
    const QStringList copied{"CLIFOR: MARIA 52998224725 CENTRO", "CLIFOR2: PAI DE MARIA"};
    EXPECT_EQ(holds(k0, 1, 10), copied);
    EXPECT_EQ(holds(k2, 1, 10), copied);
    EXPECT_EQ(holds(open, 1, 10), before);
    EXPECT_EQ(captions, QStringList({"Cadastro de Clientes 0", "Cadastro de Clientes 2"}));
    EXPECT_EQ(clifor::RegisterOperation(), "I");
}

// The sibling's old version of client 10, with three contacts, is replaced by the open company's
// two. Client 11 is untouched, and the "A" operation comes back as "I", the " =I" of installation
// 7's plan.
TEST_F(MirrorTest, Installation7AtAlterReplacesTheFourTablesAndLeavesAnInsert)
{
    shell::loginContext().FatModNf = 7;
    auto open = openCompany("EMPRESA");
    auto sibling = companyAt("Zelvar\\Filial");
    addClient(open, 1, 10, "MARIA NOVA", {"JOAO", "PEDRO"}, "NOVA");
    addClient(sibling, 1, 10, "MARIA ANTIGA", {"A", "B", "C"}, "ANTIGA");
    addClient(sibling, 1, 11, "OUTRO CLIENTE", {"X"}, "FICA");
    const QStringList other = holds(sibling, 1, 11);
    clifor::RegisterOperation() = "A";
    EXPECT_TRUE(mirror(10));
    EXPECT_EQ(holds(sibling, 1, 10), holds(open, 1, 10));
    EXPECT_EQ(holds(sibling, 1, 11), other);
    EXPECT_EQ(clifor::RegisterOperation(), "I");
    EXPECT_EQ(captions, QStringList({"Cadastro de Clientes 1"}));
}

// On branch 2 with ClienteUnico, EMPA and EMPC get all four tables for branch 2 except notes,
// which the client lacks. Captions 1 and 3 are their catalogue positions.
TEST_F(MirrorTest, ClienteUnicoGivesEveryOtherCompanyTheClientUnderTheSameBranch)
{
    shell::loginContext().Filial = 2;
    shell::loginContext().ClienteUnico = true;
    setCatalogue({{"01", "EMPA", "A"}, {"02", "EMPB", "B"}, {"03", "EMPC", "C"}}, 2);
    auto a = companyAt("EMPA");
    auto open = openCompany("EMPB");
    auto c = companyAt("EMPC");
    addClient(open, 2, 10, "MARIA", {"JOAO", "PEDRO"});  // no notes
    EXPECT_TRUE(mirror(10));
    const QStringList expected{"CLIFOR: MARIA 52998224725 CENTRO", "CLIFOR2: PAI DE MARIA", "CttCliFo: JOAO",
                               "CttCliFo: PEDRO"};
    EXPECT_EQ(holds(a, 2, 10), expected);
    EXPECT_EQ(holds(c, 2, 10), expected);
    EXPECT_EQ(captions, QStringList({"Cadastro de Clientes 1", "Cadastro de Clientes 3"}));

    // At alteration every company loses the old rows first; the operation stays an alteration.
    open->execute("DELETE FROM CttCliFo WHERE Cod_CliFor = 10 AND Sequencia = 2");
    open->execute("UPDATE CLIFOR SET NOME = 'MARIA DA SILVA' WHERE Cod_Clifor = 10");
    clifor::RegisterOperation() = "A";
    EXPECT_TRUE(mirror(10));
    // The targets keep only JOAO after the second copy, which shows PEDRO's old row was deleted,
    // not left in place.
    const QStringList altered{"CLIFOR: MARIA DA SILVA 52998224725 CENTRO", "CLIFOR2: PAI DE MARIA", "CttCliFo: JOAO"};
    EXPECT_EQ(holds(a, 2, 10), altered);
    EXPECT_EQ(holds(c, 2, 10), altered);
    EXPECT_EQ(clifor::RegisterOperation(), "A");
}

// The copy lands in the same company under branch 3, and only the CLIFOR row goes. The alteration
// replaces that row, and branch 1 keeps its four rows: CLIFOR, CLIFOR2, the contact and the notes.
TEST_F(MirrorTest, Installation78CopiesTheClientRowIntoBranch3)
{
    shell::loginContext().FatModNf = 78;
    auto open = openCompany("EMPRESA");
    addClient(open, 1, 10, "MARIA", {"JOAO"}, "NOTAS");
    EXPECT_TRUE(mirror(10));
    EXPECT_EQ(holds(open, 3, 10), QStringList({"CLIFOR: MARIA 52998224725 CENTRO"}));

    open->execute("UPDATE CLIFOR SET NOME = 'MARIA DA SILVA', BAIRRO = 'MOINHOS' WHERE Filial = 1");
    clifor::RegisterOperation() = "A";
    EXPECT_TRUE(mirror(10));
    EXPECT_EQ(holds(open, 3, 10), QStringList({"CLIFOR: MARIA DA SILVA 52998224725 MOINHOS"}));
    EXPECT_EQ(holds(open, 1, 10).size(), 4) << "the branch's own rows stay";
    EXPECT_EQ(captions, QStringList({"Cadastro de Clientes 3", "Cadastro de Clientes 3"}));
}

// A target whose copy fails keeps what it had; the targets before it keep their copies and
// those after it are not written.
TEST_F(MirrorTest, AFailedTargetIsLeftWholeAndEndsTheMirroring)
{
    // EMPA gets its three rows before EMPC fails. EMPC's CLIFOR and CLIFOR2 are not left behind,
    // and EMPD is never reached. EMPC's caption still appears because it is reported before the
    // failing copy.
    shell::loginContext().ClienteUnico = true;
    setCatalogue({{"01", "EMPA", "A"}, {"02", "EMPB", "B"}, {"03", "EMPC", "C"}, {"04", "EMPD", "D"}}, 2);
    auto a = companyAt("EMPA");
    auto open = openCompany("EMPB");
    auto c = companyAt("EMPC");
    auto d = companyAt("EMPD");
    addClient(open, 1, 10, "MARIA", {"JOAO"});
    // EMPC already has a contact person under the client's key: its copy fails on the third table.
    insertRow(c, "CttCliFo.db", {{"Filial", 1}, {"Cod_CliFor", 10}, {"Sequencia", 1}, {"Nome", "DE ANTES"}});
    dialogs.expectDlg("Key violation.", desktop::MsgKind::Error, desktop::Answer::Ok);
    EXPECT_FALSE(mirror(10));
    EXPECT_EQ(holds(a, 1, 10).size(), 3);
    EXPECT_EQ(holds(c, 1, 10), QStringList({"CttCliFo: DE ANTES"}));
    EXPECT_TRUE(holds(d, 1, 10).isEmpty());
    EXPECT_EQ(captions, QStringList({"Cadastro de Clientes 1", "Cadastro de Clientes 3"}));
}

// A company of the catalogue whose directory is not there is told by name and nothing is
// made for it: opening the store on it would make the folder, its database and, on a
// server, its schema. The companies before it keep their copies; those after it get none.
TEST_F(MirrorTest, AMissingTargetDirectoryIsToldAndNotMade)
{
    shell::loginContext().ClienteUnico = true;
    setCatalogue({{"01", "EMPA", "A"}, {"02", "EMPB", "B"}, {"03", "EMPC", "C"}, {"04", "EMPD", "D"}}, 2);
    auto a = companyAt("EMPA");
    auto open = openCompany("EMPB");
    auto d = companyAt("EMPD");
    addClient(open, 1, 10, "MARIA", {"JOAO"});
    // EMPC is never made by companyAt, so its folder is absent. The message names the full path
    // under the data root.
    const QString missing = desktop::Paths::join(desktop::Paths::dataRoot(), "EMPC");
    dialogs.expectDlg("Pasta de dados da empresa não encontrada: " + missing, desktop::MsgKind::Error,
                      desktop::Answer::Ok);
    EXPECT_FALSE(mirror(10));
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_TRUE(store::serverSchemasUnder(missing).isEmpty());
    EXPECT_EQ(holds(a, 1, 10).size(), 3);
    EXPECT_TRUE(holds(d, 1, 10).isEmpty());
    EXPECT_EQ(captions, QStringList({"Cadastro de Clientes 1", "Cadastro de Clientes 3"}));
}

TEST_F(MirrorTest, AMissingTargetTableIsTold)
{
    shell::loginContext().FatModNf = 7;
    auto open = openCompany("EMPRESA");
    addClient(open, 1, 10, "MARIA", {});
    // The sibling directory holds no register tables.
    store::Database::open(desktop::Paths::join(desktop::Paths::dataRoot(), "Zelvar\\Filial"));
    // Exactly one error box must appear, and mirror reports failure.
    dialogs.expectDlg("", desktop::MsgKind::Error, desktop::Answer::Ok);
    EXPECT_FALSE(mirror(10));
    ASSERT_EQ(dialogs.shown().size(), 1);
}

}  // namespace
