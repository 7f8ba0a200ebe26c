/*
 * Checks the installation built by demo::createInstallation: a catalogue of companies in several
 * groups, login ini files, every registered table in each company, per-branch parameters and
 * client-code limits, valid tax numbers, hashed passwords matching what the demo hands out,
 * consistent invoices, client mirroring, register growth across branches, group permissions and
 * nationwide lookup data. Tests run on shelltest::ShellTest and read results through rows(), which
 * turns each query row into a map keyed by lower-case column names. Each test builds its own
 * installation, and a second build in the same test is expected to throw std::runtime_error.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QSet>

#include "ShellFixture.h"
#include "clifor/Mirror.h"
#include "clifor/Register.h"
#include "common/Parameters.h"
#include "common/Permissions.h"
#include "common/passwords/PasswordHash.h"
#include "common/TaxNumbers.h"
#include "demo/Demo.h"
#include "demo/Invoices.h"
#include "demo/SampleData.h"
#include "desktop/Paths.h"
#include "shell/BranchTables.h"
#include "shell/CompanySelection.h"
#include "shell/LoginContext.h"
#include "store/Database.h"
#include "store/Query.h"
#include "store/Table.h"

namespace {

using shell::CompanyRow;

class DemoInstallationTest : public shelltest::ShellTest {
protected:
    // Keys are lowered so callers can read value("filial") whatever case the store reports; an
    // empty result gives an empty list, and value(0) on it yields an empty map whose "n" reads as
    // 0.
    static QList<QVariantMap> rows(const std::shared_ptr<store::Database>& db, const QString& sql)
    {
        store::Query q(db, sql);
        q.exec();
        QList<QVariantMap> out;
        for (q.first(); !q.eof(); q.next()) {
            QVariantMap row;  // by lower-case column name
            for (const QString& c : q.columns())
                row.insert(c.toLower(), q.value(c));
            out << row;
        }
        return out;
    }
    // The invoicing side of the demo: every item joins its invoice, product and history
    // kind, every invoice has items and an issue date, and the first client of branch 1
    // shows items that bring stock in, take it out and leave it as it is. The benchmarks'
    // generator adds exactly the items asked, each joining too.
    static void checkInvoices(const std::shared_ptr<store::Database>& db)
    {
        // Each item is left-joined to its invoice on five key columns, to its product on branch
        // and Cod_Reduz, and to the history kind through the invoice; any unmatched side leaves a
        // NULL key, so a count of 0 means every item joins all three.
        const QString orphans = QStringLiteral(
            "SELECT COUNT(*) AS n FROM notai i"
            " LEFT JOIN notas n ON n.Filial = i.Filial AND n.Num_Nota = i.Num_Nota AND n.Tipo_Nota = i.Tipo_Nota"
            " AND n.Cod_Clifor = i.Cod_Clifor AND n.Dt_Entrada = i.DT_ENTRADA"
            " LEFT JOIN estproma p ON p.Filial = i.Filial AND p.Cod_Reduz = i.Cod_Reduz"
            " LEFT JOIN histest h ON h.Est_Hist = n.Est_Hist"
            " WHERE n.Num_Nota IS NULL OR p.Cod_Reduz IS NULL OR h.Est_Hist IS NULL");
        const auto count = [&](const QString& sql) { return rows(db, sql).value(0).value("n").toInt(); };
        EXPECT_GT(count("SELECT COUNT(*) AS n FROM notai"), 100);
        EXPECT_EQ(count(orphans), 0);
        // Counts invoices lacking an issue date or having no item with the same branch, number and
        // client; it must be 0.
        EXPECT_EQ(count("SELECT COUNT(*) AS n FROM notas n WHERE n.Dt_Emissao IS NULL OR NOT EXISTS (SELECT 1 FROM notai i"
                        " WHERE i.Filial = n.Filial AND i.Num_Nota = n.Num_Nota AND i.Cod_Clifor = n.Cod_Clifor)"),
                  0);
        // Each of the three Parametro conditions must match at least one item of client 1 at
        // branch 1; the streamed text names the condition that fails.
        for (const char* kind : {"Parametro < 50", "Parametro = 50", "Parametro > 50"})
            EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) AS n FROM notai WHERE Filial = 1 AND Cod_Clifor = 1 AND %1")
                                .arg(QLatin1String(kind))),
                      0)
                << kind;

        // The count is taken first so the check holds whatever the demo generated: asking for 25
        // items must add exactly 25 and leave the orphan count at zero.
        const int before = count("SELECT COUNT(*) AS n FROM notai");
        demo::addInvoiceItems(db, 2, 1, 10, 25, QDate(2024, 5, 2));
        EXPECT_EQ(count("SELECT COUNT(*) AS n FROM notai"), before + 25);
        EXPECT_EQ(count(orphans), 0);
    }
};

TEST(DemoTaxNumbers, CheckDigitsOfKnownNumbers)
{
    // Published example numbers.
    EXPECT_EQ(demo::cnpjFromBase("112223330001"), "11222333000181");
    // The bases have 12 and 9 digits and come back with two check digits appended, 14 and 11
    // digits in all.
    EXPECT_EQ(demo::cpfFromBase("529982247"), "52998224725");
    demo::Sample s;
    // Sample's numbers are checked 200 times each against the validators.
    for (int i = 0; i < 200; ++i) {
        EXPECT_TRUE(common::ValidaCGC(s.cnpj(), false));
        EXPECT_TRUE(common::ValidaCPF(s.cpf(), false));
    }
}

TEST_F(DemoInstallationTest, EveryCompanyHasEveryTableAndALoginThatWorks)
{
    demo::createInstallation();

    const QList<CompanyRow> companies = shell::readCatalogue(*shell::catalogueDatabase());
    ASSERT_GE(companies.size(), 4);
    QSet<QString> groups;
    int mainCompanies = 0;
    for (const CompanyRow& c : companies) {
        groups << c.grupo;
        // A company with loja 0 counts as a main company; exactly one is expected across the
        // catalogue.
        mainCompanies += c.loja == 0;
    }
    EXPECT_GE(groups.size(), 2);
    EXPECT_EQ(mainCompanies, 1);
    // The last login base in Login.ini must name a catalogue company; rowWithName gives a negative
    // index when none matches.
    const QString last = common::ReadIniText(QDir(desktop::Paths::programDir()).filePath("Login.ini"),
                                             "BaseDadosUltLogin", "Base");
    EXPECT_GE(shell::rowWithName(companies, last), 0);
    EXPECT_TRUE(common::ReadIniText(QDir(desktop::Paths::suiteDir()).filePath("newlogin.ini"), "BaseLogin", "Base")
                    .endsWith('/'));

    // Suite tables and the four permission tables live outside the company directories, so the
    // loop below skips them when checking each company's tables.
    QStringList suite = shell::suiteTables();
    for (const store::TableDef& def : {common::gruposPorUsuarioTable(), common::permissoesPorGrupoTable(),
                                       common::gruposUsuariosTable(), common::permissoesTable()})
        suite << def.sqlName();  // these live in the login database
    for (const CompanyRow& c : companies) {
        SCOPED_TRACE(c.nome.toStdString());
        auto db = store::Database::open(shell::companyDataDir(c.diretorio));
        for (const store::TableDef& def : store::SchemaRegistry::global().all()) {
            if (!suite.contains(def.sqlName())) {
                EXPECT_TRUE(db->tableExists(def.fileName)) << def.fileName.toStdString();
            }
        }

        const auto branches = rows(db, "SELECT Filial FROM Filial");
        // Each company has two or three branches.
        EXPECT_GE(branches.size(), 2);
        EXPECT_LE(branches.size(), 3);
        for (const QVariantMap& b : branches) {
            const int filial = b.value("filial").toInt();
            const auto params = rows(db, QString("SELECT NomeParametro FROM ParametrosEmpresa WHERE filial = %1").arg(filial));
            QStringList names;
            for (const QVariantMap& p : params)
                names << p.value("nomeparametro").toString();
            for (const char* n : {"CAPSAutomaticoCadClifor", "MostrarClientesAtivosCadCli", "CodPaisPadraoCadClifor",
                                  "DirImpTmp"})
                EXPECT_TRUE(names.contains(n)) << n;
            // Limitcod holds one row per branch whose ultcod_cli equals the branch's highest Tipo
            // 1 client code.
            const auto limit = rows(db, QString("SELECT * FROM Limitcod WHERE Filial = %1").arg(filial));
            ASSERT_EQ(limit.size(), 1);
            const auto highest = rows(db, QString("SELECT MAX(Cod_Clifor) AS m FROM CLIFOR WHERE Filial = %1 AND "
                                                  "Tipo = 1").arg(filial));
            EXPECT_EQ(limit[0].value("ultcod_cli").toInt(), highest[0].value("m").toInt());
        }

        for (const QVariantMap& r : rows(db, "SELECT Cod_Clifor, CGC, NOME, ESTADO FROM CLIFOR")) {
            const QString cgc = r.value("cgc").toString();
            // A 14-character number is validated as a CNPJ, any other length as a CPF.
            EXPECT_TRUE(cgc.size() == 14 ? common::ValidaCGC(cgc, false) : common::ValidaCPF(cgc, false))
                << cgc.toStdString();
            EXPECT_FALSE(r.value("nome").toString().isEmpty());
            EXPECT_EQ(r.value("estado").toString().size(), 2);
        }
        // CLIFOR2 has as many rows as CLIFOR.
        EXPECT_EQ(rows(db, "SELECT * FROM CLIFOR").size(), rows(db, "SELECT * FROM CLIFOR2").size());
    }

    // The passwords the demo hands out work against what it stored, and nothing is stored in the clear.
    auto db = store::Database::open(shell::companyDataDir(companies.first().diretorio));
    for (const demo::DemoAccessCode& a : demo::demoAccessCodes()) {
        const auto r = rows(db, QString("SELECT Conteudo FROM Acesso WHERE Codigo = %1").arg(a.codigo));
        ASSERT_EQ(r.size(), 1);
        const QString stored = r[0].value("conteudo").toString();
        if (a.senha.isEmpty()) {
            EXPECT_TRUE(stored.trimmed().isEmpty());
        } else {
            EXPECT_TRUE(common::isPasswordHash(stored));
            // The stored hash accepts the demo password lowered and padded with blanks, so access
            // passwords ignore case and surrounding blanks; codes handed out with no password are
            // stored blank.
            EXPECT_TRUE(common::accessPasswordMatches(stored, " " + a.senha.toLower() + " "));
        }
    }
    for (const demo::DemoLogin& u : demo::demoOperators()) {
        const auto r = rows(db, QString("SELECT Senha, Nivel FROM Usuarios WHERE Codigo = '%1'").arg(u.codigo));
        ASSERT_EQ(r.size(), 1);
        EXPECT_TRUE(common::isPasswordHash(r[0].value("senha").toString()));
        // The operator hash accepts the password upper-cased, so the operator check ignores case.
        EXPECT_TRUE(common::operatorPasswordMatches(r[0].value("senha").toString(), u.senha.toUpper()));
        EXPECT_EQ(r[0].value("nivel").toString(), u.nivel);
    }

    checkInvoices(db);

    // The installation already exists, so a second build in the same test throws.
    EXPECT_THROW(demo::createInstallation(), std::runtime_error);
}

// The demo's companies that share their clients, and its installation 78 company, are ready
// for a client to be copied: a new client of one appears in the others, and an alteration
// at branch 1 replaces the copy in branch 3.
TEST_F(DemoInstallationTest, SharedClientsAndTheBranchCopyWork)
{
    demo::createInstallation();
    const auto catalogue = shell::catalogueDatabase();
    // Returns an empty string when the branch has no client with that code.
    auto nameOf = [](const std::shared_ptr<store::Database>& db, int filial, int code) {
        store::Query q(db, "SELECT NOME FROM CLIFOR WHERE Filial = :f AND Cod_Clifor = :c");
        q.bind("f", filial);
        q.bind("c", code);
        q.exec();
        return q.eof() ? QString() : q.value("NOME").toString();
    };
    // The client is written only into the given company through store::Table, so any copy in
    // another company must come from MirrorClient.
    auto addClient = [](const std::shared_ptr<store::Database>& db, int filial, int code, const QString& nome) {
        store::Table t(db, "CLIFOR.DB");
        t.open();
        t.insert();
        for (const auto& [column, value] : QList<std::pair<QString, QVariant>>{
                 {"Filial", filial}, {"Cod_Clifor", code}, {"NOME", nome}, {"ESTADO", "RS"}, {"Cod_Pais", "1058"}})
            t.setValue(column, value);
        t.post();
    };
    shell::LoginContext& ctx = shell::loginContext();

    // The group sharing its clients, chosen at start; the operator works in its second company.
    const QList<CompanyRow> shared = shell::readCatalogue(*catalogue, 4);
    // Catalogue group 4 holds three companies, each with clienteUnico set.
    ASSERT_EQ(shared.size(), 3);
    for (const CompanyRow& c : shared)
        EXPECT_TRUE(c.clienteUnico) << c.nome.toStdString();
    ctx.reset();
    shell::applyCompanySelection(ctx, shared, 1, true, shared.size(), "4");
    // Filial is set after the selection; the client added below is at branch 1.
    ctx.Filial = 1;
    std::shared_ptr<store::Database> dbs[3];
    for (int i = 0; i < 3; ++i)
        dbs[i] = store::Database::open(shell::companyDataDir(shared[i].diretorio));
    EXPECT_EQ(nameOf(dbs[0], 1, 5), nameOf(dbs[1], 1, 5)) << "the shared registers start alike";
    addClient(dbs[1], 1, 777777, "CLIENTE NOVO");
    // The register operation is set before mirroring: "I" here for the new client, "A" for the
    // alteration below, and cleared at the end so later tests do not see it.
    clifor::RegisterOperation() = "I";
    EXPECT_TRUE(clifor::MirrorClient(777777, nullptr));
    EXPECT_EQ(nameOf(dbs[0], 1, 777777), "CLIENTE NOVO");
    EXPECT_EQ(nameOf(dbs[2], 1, 777777), "CLIENTE NOVO");

    // Installation 78, branch 1.
    const QList<CompanyRow> coop = shell::readCatalogue(*catalogue, 5);
    ASSERT_EQ(coop.size(), 1);
    ctx.reset();
    shell::applyCompanySelection(ctx, coop, 0, true, 1, "5");
    ctx.Filial = 1;
    auto db = store::Database::open(ctx.DirDados);
    // DISTINCT over every branch returning one row means all branches share the same FATMODNF,
    // which is copied into the context and must be 78.
    const auto installation = rows(db, "SELECT DISTINCT FATMODNF FROM Filial");
    ASSERT_EQ(installation.size(), 1);
    ctx.FatModNf = installation[0].value("fatmodnf").toInt();
    EXPECT_EQ(ctx.FatModNf, 78);
    EXPECT_EQ(nameOf(db, 3, 1), nameOf(db, 1, 1)) << "branch 3 holds branch 1's clients";
    // The name is changed directly at branch 1; mirroring with "A" must carry it to branch 3.
    db->execute("UPDATE CLIFOR SET NOME = 'NOME ALTERADO' WHERE Filial = 1 AND Cod_Clifor = 1");
    clifor::RegisterOperation() = "A";
    EXPECT_TRUE(clifor::MirrorClient(1, nullptr));
    EXPECT_EQ(nameOf(db, 3, 1), "NOME ALTERADO");
    clifor::RegisterOperation().clear();
    ctx.reset();
}

TEST_F(DemoInstallationTest, LargeRegisterContinuesInTheNextBranchWhenCodesRunOut)
{
    demo::createInstallation();
    const CompanyRow first = shell::readCatalogue(*shell::catalogueDatabase()).first();
    auto db = store::Database::open(shell::companyDataDir(first.diretorio));
    const int before = rows(db, "SELECT * FROM CLIFOR").size();
    // Putting code 999997 at branch 1 leaves room for only two higher codes there, so of 300 new
    // clients two land at branch 1 and the other 298 continue at branch 2.
    db->execute("INSERT INTO CLIFOR (Filial, Cod_Clifor, NOME, ESTADO, Cod_Pais) VALUES (1, 999997, 'ULTIMO', 'RS', '1058')");

    // The return value is the number of clients added.
    EXPECT_EQ(demo::buildClientRegister(300), 300);
    EXPECT_EQ(rows(db, "SELECT * FROM CLIFOR").size(), before + 1 + 300);
    EXPECT_EQ(rows(db, "SELECT * FROM CLIFOR WHERE Filial = 1 AND Cod_Clifor > 999997").size(), 2);
    const auto highest2 = rows(db, "SELECT MAX(Cod_Clifor) AS m FROM CLIFOR WHERE Filial = 2");
    // Branch 2's highest code was 60003, so 298 new codes run 60004 to 60301, and the maximum is
    // 60003 + 298.
    EXPECT_EQ(highest2[0].value("m").toInt(), 60003 + 298);  // after the branch's highest code (a creditor)
    EXPECT_EQ(rows(db, "SELECT * FROM CLIFOR2 WHERE Filial = 2").size(),
              rows(db, "SELECT * FROM CLIFOR WHERE Filial = 2").size());
}

TEST_F(DemoInstallationTest, LoginDatabaseGrantsByGroup)
{
    demo::createInstallation();
    const QString base =
        common::ReadIniText(QDir(desktop::Paths::suiteDir()).filePath("newlogin.ini"), "BaseLogin", "Base");
    struct Case {
        const char* usuario;
        const char* permissao;
        bool expected;
    };
    // 000001 manages, 000012 sells (no delete, salesperson change blocked), 000020's group is inactive.
    const Case cases[] = {
        {"000001", "ExcluirCliente", true},
        {"000001", "Bloqueia(o)AltVendedorCliFor", false},
        {"000012", "IncClifor", true},
        {"000012", "ExcluirCliente", false},
        {"000012", "Bloqueia(o)AltVendedorCliFor", true},
        {"000020", "IncClifor", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.usuario) + " " + c.permissao);
        // Permissions are reset before each case so the previous case's state cannot decide the
        // next.
        common::ResetPermissions();
        EXPECT_EQ(common::TemPermissao(base, "2", c.usuario, c.permissao, "VEN", false), c.expected);
    }
    common::ResetPermissions();
}

TEST_F(DemoInstallationTest, LookupsAndRegisterCoverTheCountry)
{
    demo::createInstallation();
    const QList<CompanyRow> companies = shell::readCatalogue(*shell::catalogueDatabase());
    auto db = store::Database::open(shell::companyDataDir(companies.first().diretorio));

    // Every state, and a municipality with its IBGE code for every state (its capital at least),
    // the code starting with the state's prefix.
    const auto ufs = rows(db, "SELECT SgUF, coUF FROM UF");
    // All 27 state rows must be present.
    EXPECT_EQ(ufs.size(), 27);
    for (const QVariantMap& uf : ufs) {
        SCOPED_TRACE(uf.value("sguf").toString().toStdString());
        // A municipality belongs to a state when its code starts with the state's coUF; each must
        // have at least one, seven digits long.
        const auto munic = rows(db, QString("SELECT CoMunicipio FROM MUNIC WHERE CoMunicipio LIKE '%1%'")
                                        .arg(uf.value("couf").toString()));
        EXPECT_GE(munic.size(), 1);
        for (const QVariantMap& m : munic)
            EXPECT_EQ(m.value("comunicipio").toString().size(), 7);
    }
    EXPECT_EQ(rows(db, "SELECT NOME FROM PAISES WHERE CODIGO = '1058'").size(), 1);

    // Clients and suppliers of every kind, with valid codes for their kind and some bank accounts.
    for (int tipo = 1; tipo <= 6; ++tipo)
        EXPECT_GE(rows(db, QString("SELECT Cod_Clifor FROM CLIFOR WHERE Tipo = %1").arg(tipo)).size(), 1) << tipo;
    EXPECT_GE(rows(db, "SELECT Cod_Clifor FROM CLIFOR WHERE Tipo = 1").size(), 200);
    EXPECT_GE(rows(db, "SELECT * FROM CttCliFo").size(), 10);
    const auto accounts = rows(db, "SELECT b.Cod_Clifor FROM BancosClientes b JOIN CLIFOR c "
                                   "ON c.Filial = b.Filial AND c.Cod_Clifor = b.Cod_Clifor WHERE c.Tipo = 1");
    EXPECT_GE(accounts.size(), 10);
    // The join count equals the table count, so every bank account belongs to a Tipo 1 client.
    EXPECT_EQ(accounts.size(), rows(db, "SELECT * FROM BancosClientes").size());

    // E-mail addresses are plain ASCII, as mail servers take them.
    const QRegularExpression mail("^[a-z0-9._-]+@[a-z0-9.-]+$");
    // The pattern allows only lower-case letters, digits and . _ -, so any upper-case or accented
    // character fails.
    for (const QVariantMap& r : rows(db, "SELECT E_Mail FROM CLIFOR WHERE E_Mail IS NOT NULL"))
        EXPECT_TRUE(mail.match(r.value("e_mail").toString()).hasMatch()) << r.value("e_mail").toString().toStdString();
}


}  // namespace
