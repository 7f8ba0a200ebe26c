/*
 * Builds a complete demo installation: the company catalogue and login database in the suite
 * directory, the ini files that point at them, and a data directory per company filled with
 * branches, operators, lookups, a client register and the rows of the other demo fillers. Every
 * value comes from a Sample drawn in a fixed order, and every date is measured from the fixed
 * kToday, so repeated builds match. One Sample runs across the companies, while companies sharing
 * a client register each get a fresh Sample on one fixed seed. Each company's tables are created
 * first, then all its rows go in one transaction.
 */
#include "demo/Demo.h"

#include "clifor/ChangeLog.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <stdexcept>

#include "common/passwords/PasswordHash.h"
#include "common/CompanyTables.h"
#include "common/Permissions.h"
#include "common/TaxNumbers.h"
#include "common/TextRoutines.h"
#include "contacts/ContactLog.h"
#include "contacts/EquipmentTables.h"
#include "contacts/SideTables.h"
#include "contacts/Measurements.h"
#include "demo/GarmentPictures.h"
#include "demo/ClientHistory.h"
#include "demo/Invoices.h"
#include "demo/Receivables.h"
#include "demo/RowWriter.h"
#include "demo/SampleData.h"
#include "desktop/Paths.h"
#include "shell/BranchTables.h"
#include "shell/CompanySelection.h"
#include "store/Database.h"
#include "store/Query.h"
#include "store/Transaction.h"

namespace demo {

namespace {

using Row = QVariantMap;
using store::Database;

// Code intervals of every branch: first, last per kind, in Limitcod's column names.
struct Interval {
    const char* kind;
    int first;
    int last;
};
// The "Out" interval has first 0 and last 0 and no party is ever added to it, so writeRegister
// stores 0 as its UltCod_Out. For every other kind, the last used code defaults to first - 1 when
// the branch holds none of that kind.
const QList<Interval> kIntervals{{"Cli", 1, 29999},     {"Ven", 31000, 31999}, {"For", 40000, 49999},
                                 {"Tra", 50000, 50999}, {"Ban", 51000, 51099}, {"Out", 0, 0},
                                 {"Div", 60000, 69999}};

// Kinds of register sharing CLIFOR, by the Tipo they are stored with.
enum Kind { Client = 1, Salesperson = 2, Supplier = 3, Carrier = 4, Bank = 5, Creditor = 6 };

// The interval columns of each kind in Limitcod.
const char* intervalOf(Kind kind)
{
    // Values outside the enum fall back to the client interval.
    switch (kind) {
    case Client: return "Cli";
    case Salesperson: return "Ven";
    case Supplier: return "For";
    case Carrier: return "Tra";
    case Bank: return "Ban";
    case Creditor: return "Div";
    }
    return "Cli";
}

// Every generated date, such as registration, last purchase, sacraments and change-log days, is
// bounded by or counted from this day. That keeps the data the same from one build to the next.
const QDate kToday(2024, 5, 2);
// The seed of the register the companies sharing their clients start with.
constexpr unsigned kSharedRegisterSeed = 20240601u;

// Creates the parent directory first, then truncates any existing file and writes the text as
// UTF-8. A file that cannot be opened aborts the build with an exception.
void writeTextFile(const QString& path, const QString& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error(("cannot write " + path).toStdString());
    f.write(text.toUtf8());
}

// A hash per distinct password, reused for every company.
class Hashes {
public:
    // Access codes and operator passwords go through different hash functions, so each kind keeps
    // its own cache.
    QString access(const QString& password)
    {
        return cached(accessCache_, password, &common::hashAccessPassword);
    }
    QString operatorPassword(const QString& password)
    {
        return cached(operatorCache_, password, &common::hashOperatorPassword);
    }

private:
    // A blank or whitespace-only password yields an empty string and is never hashed or cached.
    // Any other password is hashed once per exact spelling, so "caixa" and "CAIXA" would be hashed
    // separately.
    static QString cached(QHash<QString, QString>& cache, const QString& password, QString (*hash)(const QString&))
    {
        if (password.trimmed().isEmpty())
            return QString();
        auto it = cache.find(password);
        if (it == cache.end())
            it = cache.insert(password, hash(password));
        return *it;
    }
    QHash<QString, QString> accessCache_;
    QHash<QString, QString> operatorCache_;
};

// Fails the whole build with logic_error if the generator ever yields a CNPJ that
// common::ValidaCGC rejects. That way no invalid tax number reaches the demo data.
QString checkedCnpj(Sample& s)
{
    const QString n = s.cnpj();
    if (!common::ValidaCGC(n, false))
        throw std::logic_error(("generated CNPJ fails its check digits: " + n).toStdString());
    return n;
}

// Same guard for CPFs, through common::ValidaCPF.
QString checkedCpf(Sample& s)
{
    const QString n = s.cpf();
    if (!common::ValidaCPF(n, false))
        throw std::logic_error(("generated CPF fails its check digits: " + n).toStdString());
    return n;
}

// ---- the suite's files ----

void writeCatalogue(const QList<DemoCompany>& companies)
{
    // Refuses to run when Empresa already has any row, so a second build cannot duplicate the
    // catalogue. This check runs before any other file of the installation is written.
    auto db = Database::open(desktop::Paths::suiteDir());
    db->createTable(shell::empresaTable());
    store::Query existing(db, "SELECT COUNT(*) FROM Empresa");
    existing.exec();
    if (!existing.eof() && existing.value(0).toInt() > 0)
        throw std::runtime_error(("a company catalogue already exists in " + desktop::Paths::suiteDir()).toStdString());
    QList<Row> rows;
    for (const DemoCompany& c : companies)
        rows << Row{{"Codigo", c.codigo}, {"Nome", c.nome}, {"Diretorio", c.diretorio}, {"Grupo", c.grupo}};
    writeRows(db, "Empresa", rows);
    shell::upgradeCatalogue(*db);
    // LOJA, MULTIEMPRESAS, CLIENTEUNICO and PRODUTOUNICO are set by an UPDATE after
    // shell::upgradeCatalogue, not in the inserted rows. MULTIEMPRESAS is true for every company
    // as soon as the list has more than one.
    for (const DemoCompany& c : companies)
        db->execute("UPDATE Empresa SET LOJA = :loja, MULTIEMPRESAS = :multi, CLIENTEUNICO = :unico, "
                    "PRODUTOUNICO = :produto WHERE Codigo = :codigo",
                    {{"loja", c.loja}, {"multi", companies.size() > 1}, {"unico", c.clienteUnico}, {"produto", false},
                     {"codigo", c.codigo}});
}

// The suite's login database: groups of operators per branch and the permissions
// each group holds. Sales (group 2) may not delete clients nor change a client's
// salesperson; group 3 is inactive, so its grants count for nobody.
void writeLoginDatabase(const QString& loginDir, const QList<DemoCompany>& companies)
{
    auto db = Database::open(loginDir);
    for (const store::TableDef& def : {common::gruposPorUsuarioTable(), common::permissoesPorGrupoTable(),
                                       common::gruposUsuariosTable(), common::permissoesTable()})
        db->createTable(def);
    struct Permission {
        const char* nome;
        const char* descricao;
    };
    const QList<Permission> catalogue = {
        {"IncClifor", "Incluir clientes/fornecedores"},
        {"EditarCliente", "Alterar clientes/fornecedores"},
        {"ExcluirCliente", "Excluir clientes/fornecedores"},
        {"AcessoCadCliGuiaCredito", "Guia Crédito do cadastro de clientes"},
        {"Bloqueia(o)AltVendedorCliFor", "Bloqueia a troca do vendedor do cliente"},
        {"Bloqueia(o)EditCredClifor", "Bloqueia a edição do crédito do cliente"},
        {"EditarEmailCliforTelaCadastro", "Alterar e-mail no cadastro"},
        {"EditarTelefonesCliforCadastro", "Alterar telefones no cadastro"},
        {"IncRamoAtiv", "Incluir ramos de atividade"},
        {"EditarRamoAtiv", "Alterar ramos de atividade"},
        {"ExcluirRamoAtiv", "Excluir ramos de atividade"},
    };
    QList<Row> permissoes, grupos, porGrupo, porUsuario;
    for (const Permission& p : catalogue)
        permissoes << Row{{"NomePermissao", p.nome}, {"DescPermissao", p.descricao}};
    grupos << Row{{"CodigoGrupo", 1}, {"DescGrupo", "GERÊNCIA"}, {"Ativo", "S"}}
           << Row{{"CodigoGrupo", 2}, {"DescGrupo", "VENDAS"}, {"Ativo", "S"}}
           << Row{{"CodigoGrupo", 3}, {"DescGrupo", "ESTAGIÁRIOS (INATIVO)"}, {"Ativo", "N"}};
    // Permissao is the permission's 1-based position in the catalogue, counted whether or not the
    // group receives it. So ExcluirCliente is always 3 in every group that has it.
    auto grant = [&](int group, const QStringList& names) {
        int n = 1;
        for (const Permission& p : catalogue) {
            if (names.contains(p.nome))
                porGrupo << Row{{"CodGrupoUsuario", group}, {"Permissao", n},
                                {"NomePermissao", p.nome}, {"DescPermissao", p.descricao}};
            ++n;
        }
    };
    // The full grant leaves out the names common::isBlockName flags. Group 2 then gets
    // Bloqueia(o)AltVendedorCliFor explicitly, which keeps it from changing a client's
    // salesperson.
    QStringList all;
    for (const Permission& p : catalogue) {
        if (!common::isBlockName(p.nome))
            all << p.nome;
    }
    grant(1, all);
    grant(2, {"IncClifor", "EditarCliente", "AcessoCadCliGuiaCredito", "EditarTelefonesCliforCadastro",
              "Bloqueia(o)AltVendedorCliFor"});
    grant(3, all);
    // Group memberships are written for as many branches as the largest company has. With the demo
    // list that is 3, giving 9 rows.
    int maxBranches = 1;
    for (const DemoCompany& c : companies)
        maxBranches = std::max(maxBranches, c.branches);
    for (int b = 1; b <= maxBranches; ++b) {
        // These user codes are the ones demoOperators returns: 000001 manages, 000012 sells, and
        // 000020 sits in the inactive group.
        porUsuario << Row{{"CodFilGrupo", b}, {"CodGrupo", 1}, {"CodUsuario", "000001"}}
                   << Row{{"CodFilGrupo", b}, {"CodGrupo", 2}, {"CodUsuario", "000012"}}
                   << Row{{"CodFilGrupo", b}, {"CodGrupo", 3}, {"CodUsuario", "000020"}};
    }
    writeRows(db, "permissoes", permissoes);
    writeRows(db, "GruposUsuarios", grupos);
    writeRows(db, "PermissoesPorGrupo", porGrupo);
    writeRows(db, "GruposPorUsuario", porUsuario);
}

void writeSuiteFiles(const QList<DemoCompany>& companies)
{
    // The login database lives under the home directory. newlogin.ini points at it with a trailing
    // slash, and Login.ini names the first company as the last one logged into. Both ini files use
    // CRLF line ends.
    const QString loginDir = QDir(desktop::Paths::home()).filePath("login");
    QDir().mkpath(loginDir);
    writeLoginDatabase(loginDir, companies);
    writeTextFile(QDir(desktop::Paths::suiteDir()).filePath("newlogin.ini"),
                  "[BaseLogin]\r\nBase=" + loginDir + "/\r\n");
    writeTextFile(QDir(desktop::Paths::programDir()).filePath("Login.ini"),
                  "[BaseDadosUltLogin]\r\nBase=" + companies.first().nome + "\r\n");
    // Only the directories are created here. The print directory is also the value of the
    // DirImpTmp parameter each branch receives.
    QDir().mkpath(desktop::Paths::iniDir());
    QDir().mkpath(desktop::Paths::relCfgDir());
    QDir().mkpath(desktop::Paths::printDir());
}

// ---- one company ----

struct CompanyWriter {
    // company, sample and hashes are held by reference and must outlive the writer. The three
    // lists below are filled by writeParty while the register is drawn, and written out by
    // writeRegister.
    std::shared_ptr<Database> db;
    const DemoCompany& company;
    Sample& sample;
    Hashes& hashes;
    QList<Row> bankAccounts;  // clients' bank accounts, filled with the register
    QList<Row> children;      // associates' children (the branch of installation 39)
    QList<Row> groupSalespeople;  // salesperson per product group (the branch of installation 121)

    // The first company shows two installations' own register tabs on its second and third
    // branches: a register of associates with their children, and salespeople per product group.
    static constexpr int kAssociates = 39;
    static constexpr int kGroupSalespeople = 121;
    // Only company 1 has these installations: branch 2 is the associates register, branch 3 the
    // salespeople per product group, and every other branch gets 0.
    int installationOf(int filial) const
    {
        if (company.codigo != 1)
            return 0;
        return filial == 2 ? kAssociates : filial == 3 ? kGroupSalespeople : 0;
    }

    void createTables()
    {
        db->createTables(common::companyTables());
    }

    void writeBranches()
    {
        QList<Row> filiais, perBranch, crecfg, estoq, filial2, params;
        for (int b = 1; b <= company.branches; ++b) {
            // The city comes from the company code and branch number, not from the sample. Company
            // 1's branch 1, for example, takes index 4 modulo the city count.
            const City& city = cities()[(company.codigo * 3 + b) % cities().size()];
            const QString name = b == 1 ? "MATRIZ - " + QString(city.nome).toUpper()
                                        : "FILIAL " + QString(city.nome).toUpper();
            // A company's own fatModNf, when non-zero, applies to all its branches. Company 9, for
            // example, gets 78 in each branch. Otherwise the branch takes installationOf, so
            // company 1's branches get 0, 39 and 121.
            filiais << Row{{"Filial", b},
                           {"FATMODNF", company.fatModNf ? company.fatModNf : installationOf(b)},
                           {"NOME", name},
                           {"FIL_ENDERE", sample.street()},
                           {"FIL_NUMERO", sample.number(10, 3000)},
                           {"FIL_CIDADE", city.nome},
                           {"FIL_BAIRRO", sample.district()},
                           {"FIL_ESTADO", city.uf},
                           {"FIL_CEP", city.cep},
                           {"FIL_FONE", QString(city.ddd) + sample.phone().right(8)},
                           {"CGC", checkedCnpj(sample)},
                           {"INSCEST", sample.stateRegistration()},
                           {"DADOSPESSO", b == 1 || installationOf(b) == kAssociates ? "S" : "N"},
                           {"Email", QString("filial%1@empresa%2.com.br").arg(b).arg(company.codigo)},
                           {"TermServ", false},
                           {"Simples", company.codigo % 2 == 0},
                           {"CodMunicipio", city.ibge},
                           {"Fantasia1", company.nome.left(30)},
                           {"SerieNf", "1"}};
            // Escricfg, FATURCFG, PEDIDCFG and CONTCFG each receive one row per branch holding
            // only the branch number.
            perBranch << Row{{"Filial", b}};
            crecfg << Row{{"Filial", b}, {"Taxa_Mes", 2.5}, {"DiasSemJuro", 5}};
            estoq << Row{{"Filial", b}, {"CRECOB", "S"}, {"CONTABIL", "N"}, {"Data", kToday}};
            filial2 << Row{{"Filial", b}, {"DddFone1", city.ddd}};
            // The same four parameters are stored in every branch, numbered 1 to 4.
            params << Row{{"filial", b}, {"CodParametro", 1}, {"DescParametro", "Liga Caps Lock ao abrir o cadastro de clientes"},
                          {"NomeParametro", "CAPSAutomaticoCadClifor"}, {"ValorBoolean", true}}
                   << Row{{"filial", b}, {"CodParametro", 2}, {"DescParametro", "Cadastro de clientes inicia com os ativos"},
                          {"NomeParametro", "MostrarClientesAtivosCadCli"}, {"ValorBoolean", true}}
                   << Row{{"filial", b}, {"CodParametro", 3}, {"DescParametro", "País padrão de novos clientes"},
                          {"NomeParametro", "CodPaisPadraoCadClifor"}, {"ValorStr", "1058"}}
                   << Row{{"filial", b}, {"CodParametro", 4}, {"DescParametro", "Diretório dos arquivos de impressão"},
                          {"NomeParametro", "DirImpTmp"}, {"ValorStr", desktop::Paths::printDir() + "/"}};
        }
        writeRows(db, "Filial", filiais);
        for (const char* t : {"Escricfg", "FATURCFG", "PEDIDCFG", "CONTCFG"})
            writeRows(db, t, perBranch);
        writeRows(db, "CRECFG", crecfg);
        writeRows(db, "Estoqcfg", estoq);
        writeRows(db, "Filial2", filial2);
        writeRows(db, "ParametrosEmpresa", params);
    }

    void writeLogins()
    {
        // Access codes and operators are the same in every company. Their hashes come from the
        // shared cache, so each distinct password is hashed once per build.
        QList<Row> access;
        for (const DemoAccessCode& a : demoAccessCodes())
            access << Row{{"Codigo", a.codigo},
                          {"Conteudo", hashes.access(a.senha)},
                          {"Descricao", a.descricao},
                          {"Inf_Usuario", a.identificaUsuario ? "S" : "N"}};
        writeRows(db, "Acesso", access);
        QList<Row> operators;
        for (const DemoLogin& u : demoOperators())
            operators << Row{{"Codigo", u.codigo}, {"Senha", hashes.operatorPassword(u.senha)}, {"Nivel", u.nivel}};
        writeRows(db, "Usuarios", operators);
    }

    void writeLookups()
    {
        QList<Row> uf, munic, paises, conceito, regiao, vencto, transp, ramo;
        // Lookups draw nothing from the sample, so they do not shift the register drawn after
        // them. Only the payment terms repeat per branch.
        for (const State& s : states())
            uf << Row{{"SgUF", s.uf}, {"coUF", s.coUf}, {"NoUf", s.nome}};
        for (const City& c : cities())
            munic << Row{{"CoMunicipio", c.ibge}, {"NoMunicipio", QString(c.nome).toUpper()},
                         {"CoCep", QString(c.cep).left(5)}, {"InFaixa", ""}};
        paises << Row{{"CODIGO", "1058"}, {"NOME", "BRASIL"}} << Row{{"CODIGO", "0639"}, {"NOME", "ARGENTINA"}}
               << Row{{"CODIGO", "5860"}, {"NOME", "PARAGUAI"}} << Row{{"CODIGO", "8451"}, {"NOME", "URUGUAI"}}
               << Row{{"CODIGO", "1589"}, {"NOME", "CHILE"}};
        conceito << Row{{"Cod_Conc", 1}, {"DESC_CONC", "BOM PAGADOR"}, {"DESC_NF", 0.0}, {"DESC_DUPL", 0.0}}
                 << Row{{"Cod_Conc", 2}, {"DESC_CONC", "REGULAR"}, {"MSG_TELA", "Consultar o crédito antes de faturar"}}
                 << Row{{"Cod_Conc", 3}, {"DESC_CONC", "RESTRITO"}, {"MSG_TELA", "Vendas somente à vista"}};
        int r = 1;
        for (const char* name : {"SUL", "SUDESTE", "CENTRO-OESTE", "NORDESTE", "NORTE"})
            regiao << Row{{"Cod_Regiao", r++}, {"DESCR_REGI", name}};
        for (int b = 1; b <= company.branches; ++b) {
            vencto << Row{{"Filial", b}, {"Vct_Codigo", 1}, {"Descricao", "A VISTA"}, {"Vct_Venc1", 0},
                          {"Vct_Perc1", 100.0}}
                   << Row{{"Filial", b}, {"Vct_Codigo", 2}, {"Descricao", "30 DIAS"}, {"Vct_Venc1", 30},
                          {"Vct_Perc1", 100.0}}
                   << Row{{"Filial", b}, {"Vct_Codigo", 3}, {"Descricao", "30/60/90 DIAS"}, {"Vct_Venc1", 30},
                          {"Vct_Venc2", 60}, {"Vct_Venc3", 90}, {"Vct_Perc1", 33.34}};
        }
        transp << Row{{"Tr_Codigo", 1}, {"TR_NOME", "Transportes Rodosul Ltda"}}
               << Row{{"Tr_Codigo", 2}, {"TR_NOME", "Expresso Serra Gaúcha Ltda"}};
        int a = 1;
        for (const char* name : {"COMÉRCIO VAREJISTA", "COMÉRCIO ATACADISTA", "INDÚSTRIA", "SERVIÇOS", "AGROPECUÁRIA"})
            ramo << Row{{"Codigo", a++}, {"Descricao", name}};
        writeRows(db, "UF", uf);
        writeRows(db, "MUNIC", munic);
        writeRows(db, "PAISES", paises);
        writeRows(db, "Conceito", conceito);
        writeRows(db, "Regiao", regiao);
        writeRows(db, "Vencto", vencto);
        writeRows(db, "Transpor", transp);
        writeRows(db, "RamoAtiv", ramo);
    }

    // Clients, salespeople, suppliers, carriers, banks and creditors of every branch,
    // with the code intervals they were drawn from.
    void writeRegister()
    {
        QList<Row> clifor, clifor2, contacts, vendedores, limits, productGroups;
        for (int b = 1; b <= company.branches; ++b) {
            // Highest code written per interval key, restarted for each branch. It feeds that
            // branch's UltCod_ columns.
            QHash<QString, int> highest;
            // Every party goes through here, so the Limitcod row always matches the codes actually
            // written.
            auto add = [&](Kind kind, int code) {
                const char* k = intervalOf(kind);
                highest[k] = std::max(highest.value(k), code);
                writeParty(b, code, kind, clifor, clifor2, contacts);
            };
            int nivel2 = 1;
            for (const char* group : {"FERRAGENS", "TINTAS", "ELETRICOS", "HIDRAULICOS", "FERRAMENTAS"})
                productGroups << Row{{"Filial", b}, {"Nivel2", nivel2++}, {"Descric2", group}};
            // Salespeople are stored twice: in Vendedor with codes 1 to 4, which clients'
            // Cod_Vend1 points to, and in CLIFOR with codes 31001 to 31004.
            for (int i = 1; i <= 4; ++i) {
                bool female = false;
                vendedores << Row{{"Filial", b}, {"Cod_Vende", i}, {"NOME_VENDE", sample.personName(&female)},
                                  {"COMISSAO", 2.0 + i}, {"Email", QString("vendedor%1@empresa.com.br").arg(i)}};
                add(Salesperson, 31000 + i);
            }
            // Each branch holds between 90 and 130 clients, coded 1 upward with no gaps. Codes 1
            // to 3, which writeChangeLog uses, therefore always exist.
            const int clients = 90 + sample.number(0, 40);
            for (int code = 1; code <= clients; ++code)
                add(Client, code);
            for (int i = 1; i <= 8; ++i)
                add(Supplier, 40000 + i);
            for (int i = 1; i <= 2; ++i)
                add(Carrier, 50000 + i);
            for (int i = 1; i <= 3; ++i)
                add(Bank, 51000 + i);
            for (int i = 1; i <= 3; ++i)
                add(Creditor, 60000 + i);
            Row limit{{"Filial", b}};
            // Suppose a branch draws 97 clients. Its row then reads Cod_IniCli 1, Cod_FimCli
            // 29999, UltCod_Cli 97, UltCod_Ven 31004, UltCod_For 40008, UltCod_Tra 50002,
            // UltCod_Ban 51003, UltCod_Div 60003 and UltCod_Out 0.
            for (const Interval& iv : kIntervals) {
                limit.insert(QString("Cod_Ini") + iv.kind, iv.first);
                limit.insert(QString("Cod_Fim") + iv.kind, iv.last);
                limit.insert(QString("UltCod_") + iv.kind, highest.value(iv.kind, iv.first > 0 ? iv.first - 1 : 0));
            }
            limits << limit;
        }
        // Branch 3 is still drawn from the sample first and only then replaced. This keeps the
        // draw sequence, and so every later row, the same as for a company without the rule.
        if (company.fatModNf == 78 && company.branches >= 3) {
            // Branch 3 holds the copies of branch 1's clients that its saves made (their
            // complements and code intervals as the register keeps them there).
            const auto ofBranch = [](int filial) { return [filial](const Row& r) { return r.value("Filial").toInt() == filial; }; };
            // CLIFOR, CLIFOR2 and Limitcod rows of branch 3 become copies of branch 1's rows with
            // Filial set to 3. Vendedor, Estniv2, FILHOS and CLPRVEND are left as drawn.
            for (QList<Row>* rows : {&clifor, &clifor2, &contacts, &bankAccounts, &limits}) {
                rows->removeIf(ofBranch(3));
                // Branch 3 loses its contacts and bank accounts, and gets no copies of branch 1's.
                if (rows == &contacts || rows == &bankAccounts)
                    continue;
                QList<Row> copies;
                for (const Row& r : *rows) {
                    if (ofBranch(1)(r)) {
                        Row copy = r;
                        copy.insert("Filial", 3);
                        copies << copy;
                    }
                }
                *rows << copies;
            }
        }
        writeRows(db, "Vendedor", vendedores);
        writeRows(db, "Estniv2", productGroups);
        writeRows(db, "CLIFOR", clifor);
        writeRows(db, "CLIFOR2", clifor2);
        writeRows(db, "CttCliFo", contacts);
        writeRows(db, "BancosClientes", bankAccounts);
        writeRows(db, "FILHOS", children);
        writeRows(db, "CLPRVEND", groupSalespeople);
        writeRows(db, "Limitcod", limits);
    }

    // One to three children of an associate, with the sacraments their age allows.
    void writeChildren(int filial, int code)
    {
        // Each child takes only the first word of a drawn name, and its birth year falls between
        // 1998 and 2022.
        const int count = sample.number(1, 3);
        for (int numero = 1; numero <= count; ++numero) {
            bool female = false;
            const QString first = sample.personName(&female).section(QLatin1Char(' '), 0, 0);
            const QDate born = sample.dateBetween(QDate(1998, 1, 1), QDate(2022, 12, 31));
            Row c{{"Filial", filial}, {"Cod_Clifor", code}, {"Numero", numero},
                  {"NOME", first.toUpper()}, {"DATA_NASC", born}, {"Sexo", female ? "F" : "M"},
                  {"LOCALNASC", QString(sample.pick(cities()).nome).toUpper().left(20)}};
            // Baptism always happens, 2 to 12 months after birth.
            const QDate baptism = born.addMonths(sample.number(2, 12));
            c.insert("BT_DATA", baptism);
            c.insert("BT_LOCAL", "Brelundo");
            c.insert("BT_IGREJA", "Santa Orvela");
            c.insert("BT_CELEBRA", "PE. " + sample.personName().toUpper().left(36));
            c.insert("BT_PADRIN1", sample.personName().toUpper().left(40));
            c.insert("BT_PADRIN2", sample.personName().toUpper().left(40));
            // A child born 2012-06-01 reaches ten on 2022-06-01, before kToday, so first communion
            // is recorded with PC_ANO 2021. The fifteenth birthday in 2027 is after kToday, so no
            // confirmation is recorded and CRISMA stays a space.
            if (born.addYears(10) < kToday) {
                c.insert("PC_DATA", born.addYears(10));
                c.insert("PC_ANO", born.addYears(9).year());
                c.insert("PC_LOCAL", "Brelundo");
                c.insert("PC_IGREJA", "Santa Orvela");
                c.insert("PC_CATEQUI", sample.personName().toUpper().left(40));
            }
            if (born.addYears(15) < kToday) {
                c.insert("CR_DATA", born.addYears(15));
                c.insert("CR_LOCAL", "Brelundo");
                c.insert("CR_IGREJA", "Santa Orvela");
                c.insert("CR_PADRIN1", sample.personName().toUpper().left(40));
            }
            // As the table's rule would derive them on a post.
            c.insert("BATISMO", "S");
            // The flags follow the dates: BATISMO is always "S", while PRIM_COMUN and CRISMA are
            // "S" only when the matching date was set, and a single space otherwise.
            c.insert("PRIM_COMUN", c.contains("PC_DATA") ? "S" : " ");
            c.insert("CRISMA", c.contains("CR_DATA") ? "S" : " ");
            children << c;
        }
    }

    // The fiscal change log of a few clients of branch 1: the contents they had before
    // changes on two earlier days.
    void writeChangeLog()
    {
        QList<Row> rows;
        // Code 1 gets entries 83 days and 1 day before kToday, code 2 gets 76 and 2, and code 3
        // gets 69 and 3. Only code 2's second entry holds a real CNPJ; the other two store "Vazio"
        // there.
        for (int code = 1; code <= 3; ++code) {
            const QDate first = kToday.addDays(-90 + 7 * code);
            const QDate second = kToday.addDays(-code);
            rows << Row{{"Filial", 1},
                        {"Cod_Clifor", code},
                        {"Dt_Altera", first},
                        {"AnoMes", clifor::anoMes(first)},
                        {"Nome", sample.personName().toUpper()},
                        {"Endereco", sample.street()},
                        {"Numero", QString::number(sample.number(1, 4999))},
                        {"Bairro", sample.district()},
                        {"Complemento", "Vazio"}}
                 << Row{{"Filial", 1},
                        {"Cod_Clifor", code},
                        {"Dt_Altera", second},
                        {"AnoMes", clifor::anoMes(second)},
                        {"Ie", sample.stateRegistration()},
                        {"Cnpj", code == 2 ? checkedCnpj(sample) : QString("Vazio")}};
        }
        writeRows(db, "Sped_AlteraClifor", rows);
    }

    void writeParty(int filial, int code, Kind kind, QList<Row>& clifor, QList<Row>& clifor2, QList<Row>& contacts)
    {
        // Draws one party and appends its CLIFOR and CLIFOR2 rows. Depending on kind, installation
        // and chance, it also appends children, salespeople per group, bank accounts and contacts.
        // The number of draws depends on each branch taken, so any change here shifts every row
        // generated after it.
        const City& city = sample.pick(cities());
        // Salespeople are always persons, and suppliers, carriers, banks and creditors always
        // firms. The 35% draw happens only for clients because of the short-circuit, so other
        // kinds consume no number here.
        const bool person = kind == Salesperson || (kind == Client && sample.chance(35));
        bool female = false;
        QString trade;
        const QString name = person ? sample.personName(&female) : sample.firmName(&trade);
        const QString taxNumber = person ? checkedCpf(sample) : checkedCnpj(sample);
        const QString street = sample.street();
        const QString district = sample.district();
        const int number = sample.number(1, 4999);
        // The e-mail's local part is the name's first word, passed through common::LimpaEspeciais
        // and lower-cased, followed by the code. That keeps addresses distinct within a branch.
        const QString login = common::LimpaEspeciais(QString(name).split(QLatin1Char(' ')).first()).toLower();
        // The billing address copies the main one field by field. Credit limit, salesperson and
        // concept are filled only for clients, and are 0 for other kinds.
        Row r{{"Filial", filial},
              {"Cod_Clifor", code},
              {"Sistema", kind == Client ? "0" : "1"},
              {"NOME", name.toUpper()},
              {"FANTASIA", (person ? name : trade).toUpper()},
              {"CIDADE", QString(city.nome).toUpper()},
              {"CID_COB", QString(city.nome).toUpper()},
              {"ESTADO", city.uf},
              {"EST_COB", city.uf},
              {"COD_CEPEND", city.cep},
              {"COD_CEPCOB", city.cep},
              {"ENDERECO", street},
              {"END_COB", street},
              {"BAIRRO", district},
              {"BAICOB", district},
              {"NUMERO", number},
              {"NUM_COB", number},
              {"NUM_ENT", 0},
              {"DDDFone1", city.ddd},
              {"TELEFONE1", sample.phone()},
              {"CGC", taxNumber},
              {"INSC_EST", person ? QString() : sample.stateRegistration()},
              {"DATA_CAD", sample.dateBetween(QDate(2015, 1, 1), kToday)},
              {"LIMITCRED", kind == Client ? sample.number(5, 200) * 100.0 : 0.0},
              {"Cod_Vend1", kind == Client ? sample.number(1, 4) : 0},
              {"Cod_Conc", kind == Client ? sample.number(1, 3) : 0},
              {"Cod_Regiao", 1},
              {"Vct_Codigo", sample.number(1, 3)},
              {"Tipo", static_cast<int>(kind)},
              {"E_Mail", QString("%1%2@exemplo.com.br").arg(login).arg(code)},
              {"Ativo", !sample.chance(10)},
              {"Cod_Pais", "1058"},
              {"CodMunicipio", city.ibge},
              {"ConsumidorFinal", person ? "S" : "N"},
              {"Web_Factoring", "N"},
              {"Cod_RamoAtiv", person ? 0 : sample.number(1, 5)},
              {"ICM", 0.0},
              {"NOM_CONTAT", person ? QString() : sample.personName().section(' ', 0, 0)}};
        // About 70% of clients get a last-purchase date from 2023 on.
        if (kind == Client && sample.chance(70))
            r.insert("DATA_ULTC", sample.dateBetween(QDate(2023, 1, 1), kToday));
        clifor << r;
        Row c2{{"Filial", filial}, {"Cod_Clifor", code}, {"Sexo", female ? "F" : "M"}, {"CASA", "P"}};
        // The marriage draw happens only for persons. Firms always get a CLIFOR2 row holding just
        // sex and the default CASA "P".
        const bool married = person && sample.chance(55);
        if (person) {
            c2.insert("DATANASC", sample.dateBetween(QDate(1950, 1, 1), QDate(2002, 12, 31)));
            c2.insert("LOCALNASC", QString(sample.pick(cities()).nome).toUpper().left(20));
            c2.insert("ESTCIVIL", married ? "CASADO(A)" : "SOLTEIRO(A)");
            c2.insert("PROFISSAO", sample.pick(QList<QString>{"COMERCIANTE", "PROFESSOR(A)", "ENGENHEIRO(A)",
                                                               "MOTORISTA", "AGRICULTOR(A)", "ADVOGADO(A)"}));
            c2.insert("NOMEMAE", sample.personName().toUpper().left(35));
            c2.insert("NOMEPAI", sample.personName().toUpper().left(35));
            c2.insert("CART_IDEN", double(sample.number(1000000, 9999999)));
            c2.insert("Org_EmisRg", "SSP");
            c2.insert("LOCALTRAB", sample.firmName().toUpper().left(35));
            c2.insert("CIDADETRA", QString(city.nome).toUpper().left(20));
            c2.insert("UFTRAB", city.uf);
            c2.insert("SALARIO", sample.number(15, 90) * 100.0);
            c2.insert("DATAADMIS", sample.dateBetween(QDate(2005, 1, 1), QDate(2023, 12, 31)));
            c2.insert("TempoResid", QString("%1 ANOS").arg(sample.number(1, 20)));
            c2.insert("PARENTE", sample.personName().toUpper().left(35));
            c2.insert("REFCOMERC", "LOJAS DO CENTRO, MERCADO BOM PRECO");
            // About 30% of persons switch CASA to "A" and receive a rent value.
            if (sample.chance(30)) {
                c2.insert("CASA", "A");
                c2.insert("VlrAluga", sample.number(6, 25) * 100.0);
            }
            if (married) {
                c2.insert("CONJUGE", sample.personName().toUpper().left(35));
                c2.insert("DTNASCONJ", sample.dateBetween(QDate(1950, 1, 1), QDate(2002, 12, 31)));
                // Civil and religious marriage flags and last-payment data exist only in the
                // associates branch, branch 2 of company 1.
                if (installationOf(filial) == kAssociates) {
                    c2.insert("CAS_CIVIL", "S");
                    c2.insert("CAS_RELIG", sample.chance(70) ? "S" : "N");
                }
            }
            if (installationOf(filial) == kAssociates) {
                c2.insert("DTAULTPAG", sample.dateBetween(QDate(2024, 1, 1), kToday));
                c2.insert("VLRULTPAG", 50.0);
            }
        }
        clifor2 << c2;
        // Children are drawn only for married person clients of the associates branch, and
        // straight after their CLIFOR2 row.
        if (person && married && kind == Client && installationOf(filial) == kAssociates)
            writeChildren(filial, code);
        // In branch 3 of company 1, 60% of clients get salespeople per product group. Each of the
        // five groups is then kept with a 40% chance, so such a client may still end with none.
        if (kind == Client && installationOf(filial) == kGroupSalespeople && sample.chance(60)) {
            for (int nivel2 = 1; nivel2 <= 5; ++nivel2) {
                if (sample.chance(40))
                    groupSalespeople << Row{{"Filial", filial}, {"Cod_Clifor", code}, {"Nivel2", nivel2},
                                            {"Cod_Vende", sample.number(1, 4)}};
            }
        }
        // About 30% of clients get one or two accounts numbered by Item. The account holder is the
        // client's own name and tax number.
        if (kind == Client && sample.chance(30)) {
            static const QList<QString> banks{"BANCO DO BRASIL", "CAIXA ECONOMICA FEDERAL", "BANRISUL", "ITAU",
                                              "BRADESCO", "SICREDI", "SANTANDER"};
            const int accounts = sample.number(1, 2);
            for (int item = 1; item <= accounts; ++item)
                bankAccounts << Row{{"Filial", filial},
                                    {"Cod_Clifor", code},
                                    {"Item", item},
                                    {"NomeBanco", sample.pick(banks)},
                                    {"Agencia", QString::number(sample.number(100, 9999))},
                                    {"ContaCorrente", QString("%1-%2").arg(sample.number(10000, 999999)).arg(sample.number(0, 9))},
                                    {"NomeFavorecido", name.toUpper()},
                                    {"CpfCnpjFavorecido", taxNumber}};
        }
        // Firms get one or two contacts: the first is the buyer, the second finance. Persons get
        // none.
        if (!person) {
            const int persons = sample.number(1, 2);
            for (int seq = 1; seq <= persons; ++seq) {
                // The range covers every day of a leap year. Only day and month are stored, as
                // ddMM.
                const QDate birthday = sample.dateBetween(QDate(2000, 1, 1), QDate(2000, 12, 31));
                contacts << Row{{"Filial", filial},
                                {"Cod_CliFor", code},
                                {"Sequencia", seq},
                                {"Nome", sample.personName()},
                                {"Cargo", seq == 1 ? "COMPRADOR" : "FINANCEIRO"},
                                {"Telefone", QString(city.ddd) + sample.phone()},
                                {"Celular", QString(city.ddd) + "9" + sample.phone().right(8)},
                                {"Email", QString("contato%1.%2@exemplo.com.br").arg(seq).arg(code)},
                                {"Aniversario", birthday.toString("ddMM")}};
            }
        }
    }
};

}  // namespace

QList<DemoCompany> demoCompanies()
{
    // Company 1 needs at least three branches for its installations 39 and 121. Company 9 needs
    // three for the copying rule, which requires branches >= 3.
    return {
        {1, "VOCAL DISTRIBUIDORA LTDA", "DADOS\\EMP01", 1, 0, 3},
        {2, "VOCAL COMERCIO DE PECAS LTDA", "DADOS\\EMP02", 1, 2, 2},
        {3, "AGROPECUARIA SAO JOAO LTDA", "DADOS\\EMP03", 2, 3, 2},
        {4, "PANIFICADORA BOA MASSA ME", "DADOS\\EMP04", 2, 4, 2},
        {5, "TECNOSUL SERVICOS LTDA", "DADOS\\EMP05", 3, 5, 3},
        // One client register shared by three companies: a client saved in one appears in
        // the other two.
        {6, "REDE ALFA MATRIZ LTDA", "DADOS\\EMP06", 4, 6, 2, true},
        {7, "REDE ALFA LOJA CENTRO LTDA", "DADOS\\EMP07", 4, 7, 2, true},
        {8, "REDE ALFA LOJA SUL LTDA", "DADOS\\EMP08", 4, 8, 2, true},
        // Installation 78: a client saved in branch 1 is copied into branch 3.
        {9, "COOPERATIVA VALE VERDE", "DADOS\\EMP09", 5, 9, 3, false, 78},
    };
}

QList<DemoLogin> demoOperators()
{
    // These codes match the group memberships in the login database. An empty password would be
    // stored as an empty hash.
    return {{"000001", "ADMIN", "SUP"}, {"000012", "VENDAS", "VEN"}, {"000020", "caixa", "USU"}};
}

QList<DemoAccessCode> demoAccessCodes()
{
    // Entries with an empty password get an empty Conteudo, since Hashes never hashes blanks.
    return {
        {14, "Cadastro de Clientes", "", false},
        {41, "Alterar Limite de Credito", "CREDITO", false},
        {103, "Alterar Vendedor do Cliente", "", false},
        {131, "Codigo de Cliente Reservado", "GERENTE", true},
        {136, "Alterar Conceito do Cliente", "1234", false},
        {168, "Historico do Cliente", "", false},
        {200, "Contatos", "", false},
        {215, "Cliente sem CPF/CNPJ", "1234", true},
        {216, "Cliente Bloqueado", "1234", false},
    };
}

void createInstallation()
{
    // Order matters: writeCatalogue throws on an existing catalogue before the suite files and any
    // company data are written.
    const QList<DemoCompany> companies = demoCompanies();
    writeCatalogue(companies);
    writeSuiteFiles(companies);
    writeGarmentPictures(desktop::Paths::suiteDir());
    // This one generator carries on from company to company, so each non-shared company gets
    // different data.
    Sample sample;
    Hashes hashes;
    for (const DemoCompany& c : companies) {
        const QString dir = shell::companyDataDir(c.diretorio);
        QDir().mkpath(dir);
        // Companies that share their clients start with the same register.
        Sample shared(kSharedRegisterSeed);
        // The shared generator is re-created on the same seed for each company. Shared-register
        // companies with the same branch layout thus draw identical registers, while the others
        // use the running sample.
        CompanyWriter w{Database::open(dir), c, c.clienteUnico ? shared : sample, hashes, {}};
        // Tables are created before the transaction opens; only the rows go inside it.
        w.createTables();
        store::Transaction tx(w.db);
        w.writeBranches();
        w.writeLogins();
        w.writeLookups();
        w.writeRegister();
        w.writeChangeLog();
        contacts::fillDemoEquipment(w.db);
        contacts::fillDemoContacts(w.db, kToday);
        contacts::fillDemoMeasurements(w.db, kToday);
        // Receivables always draw from the running sample, even for shared-register companies, so
        // their receivables differ while their clients match.
        fillDemoReceivables(w.db, c.branches, sample, kToday);
        fillDemoInvoices(w.db, c.branches, kToday);
        contacts::fillDemoSideRegisters(w.db, kToday);
        fillDemoClientHistory(w.db, kToday);
        tx.commit();
    }
}

}  // namespace demo
