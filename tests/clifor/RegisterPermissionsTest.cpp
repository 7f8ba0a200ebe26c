// The register with the suite's permission control on: what each permission (and each
// block) of the operator's groups lets the operator do, as a table of cases.

#include "RegisterWindowFixture.h"

#include <functional>

#include <QAction>
#include <QMenu>

#include "common/Permissions.h"
#include "consult/ui/ConsultaMovProduto.h"
#include "reports/ui/RelCadCliFor.h"
#include "reports/ui/RelClientesPorCidade.h"

namespace {

using desktop::Answer;
using desktop::MsgKind;
using registerwindow::TFoCadastroCliFor;

// Operator ANA of level VEN, in the active group 1 of branch 1, started by the suite with
// permission control; the group holds the permissions each case grants.
class RegisterPermissions : public registerwindow::CadastroCliForTest {
protected:
    // The base fixture builds the company first. The login database is then created under the
    // home's "login" directory and seeded. Finally the login context is pointed at it.
    void SetUp() override
    {
        CadastroCliForTest::SetUp();
        loginDir = home.file("login") + "/";
        login = store::Database::open(loginDir);
        // The four permission tables: group membership, group permissions, groups, and the
        // permission catalogue.
        for (const store::TableDef& def : {common::gruposPorUsuarioTable(), common::permissoesPorGrupoTable(),
                                           common::gruposUsuariosTable(), common::permissoesTable()})
            login->createTable(def);
        // Group 1 is active ("S"); ANA joins it for branch 1 on the next line.
        insertRow(login, "GruposUsuarios", {{"CodigoGrupo", 1}, {"DescGrupo", "Vendas"}, {"Ativo", "S"}});
        insertRow(login, "GruposPorUsuario", {{"CodFilGrupo", 1}, {"CodGrupo", 1}, {"CodUsuario", "ANA"}});
        // Catalogued permissions supply the descriptions expectRefusal puts in the message. Other
        // tests add the ones they need.
        for (const auto& [nome, desc] : {std::pair{"IncClifor", "Incluir cliente"},
                                         std::pair{"EditarCliente", "Alterar cliente"},
                                         std::pair{"ExcluirCliente", "Excluir cliente"}})
            insertRow(login, "permissoes", {{"NomePermissao", nome}, {"DescPermissao", desc}});
        // ControlaPermissoes turns the checks on, and BaseLogin makes them read the database just
        // built. Permissions are reset only after all context fields are set.
        shell::LoginContext& c = shell::loginContext();
        c.OsExec = true;
        c.ControlaPermissoes = true;
        c.BaseLogin = loginDir;
        c.Nivel = "VEN";
        common::ResetPermissions();
    }
    void TearDown() override
    {
        // Reset again before the base teardown resets the login context.
        common::ResetPermissions();
        CadastroCliForTest::TearDown();
    }
    // The group holds exactly these permissions; the register is opened afresh.
    TFoCadastroCliFor* openWith(const QStringList& granted)
    {
        // The global window is deleted so open() builds a new one that reads this case's grants.
        // All PermissoesPorGrupo rows are replaced. For {"IncClifor", "AcessoCadCliGuiaCredito"},
        // Permissao gets 1 and 2, and each description repeats the name.
        delete clifor::FoCadastroCliFor;
        login->execute("DELETE FROM PermissoesPorGrupo");
        int n = 0;
        for (const QString& name : granted)
            insertRow(login, "PermissoesPorGrupo",
                      {{"CodGrupoUsuario", 1}, {"Permissao", ++n}, {"NomePermissao", name}, {"DescPermissao", name}});
        // Reset after rewriting the rows and before opening.
        common::ResetPermissions();
        return open();
    }
    // The refusal the permission check shows for `name`, described in the catalogue as `desc`.
    void expectRefusal(const QString& name, const QString& desc)
    {
        // Exact warning text. For ("IncClifor", "Incluir cliente") it reads "... Nome Permissão :
        // Incluir cliente\nNome Interno   : IncClifor ...", and it is answered Ok.
        dialogs.expectDlg("O usuário ANA não possui permissão de acesso para esta função! \n\nNome Permissão : " +
                              desc + "\nNome Interno   : " + name +
                              "\n\nEntre em contato com o administrador de sistema para que atribua esta permissão "
                              "ao seu grupo de usuários!",
                          MsgKind::Warning, Answer::Ok);
    }

    // Directory of the login database; BaseLogin in SetUp points at it.
    QString loginDir;
    // Connection used to seed the permission tables and rewrite PermissoesPorGrupo in openWith.
    std::shared_ptr<store::Database> login;
};

// Each case opens the register afresh with only its grants and runs its check. Every scripted
// dialog must be used by the end of the case.
TEST_F(RegisterPermissions, EachPermissionAndBlockGovernsItsAction)
{
    using Check = std::function<void(TFoCadastroCliFor*)>;
    struct Case {
        const char* name;
        QStringList granted;
        Check run;
    };
    // Turns an expected state into a check, so refused cases can assert that the window stayed in
    // Browse.
    auto state = [](TFoCadastroCliFor::State s) {
        return [s](TFoCadastroCliFor* w) { EXPECT_EQ(w->state(), s); };
    };
    const QList<Case> cases{
        {"Incluir refused", {},
         [&](TFoCadastroCliFor* w) {
             // The refusal is scripted before the click, since the click raises it.
             expectRefusal("IncClifor", "Incluir cliente");
             w->BtnIncluirClick();
             state(TFoCadastroCliFor::State::Browse)(w);
         }},
        {"Incluir without the credit tab", {"IncClifor"},
         [&](TFoCadastroCliFor* w) {
             // The insert asks for a code; it is answered with 41, which none of the fixture's
             // clients uses.
             dialogs.expectInput("Codigo", QString("41"));
             w->BtnIncluirClick();
             ASSERT_EQ(w->state(), TFoCadastroCliFor::State::Insert);
             // Without AcessoCadCliGuiaCredito the Crédito tab stays hidden even while inserting.
             EXPECT_FALSE(visibleTabs(w).contains("Crédito"));
             w->BtnCancelarClick();
         }},
        {"Incluir with the credit tab", {"IncClifor", "AcessoCadCliGuiaCredito"},
         [&](TFoCadastroCliFor* w) {
             dialogs.expectInput("Codigo", QString("41"));
             w->BtnIncluirClick();
             ASSERT_EQ(w->state(), TFoCadastroCliFor::State::Insert);
             EXPECT_TRUE(visibleTabs(w).contains("Crédito"));
             w->BtnCancelarClick();
         }},
        {"Alterar refused", {},
         [&](TFoCadastroCliFor* w) {
             // Client 10 is made current first, since Alterar acts on the selected row.
             select(w, 10);
             expectRefusal("EditarCliente", "Alterar cliente");
             w->BtnAlterarClick();
             state(TFoCadastroCliFor::State::Browse)(w);
         }},
        {"Alterar without the credit tab, salesperson free", {"EditarCliente"},
         [&](TFoCadastroCliFor* w) {
             select(w, 10);
             w->BtnAlterarClick();
             ASSERT_EQ(w->state(), TFoCadastroCliFor::State::Alter);
             EXPECT_FALSE(visibleTabs(w).contains("Crédito"));
             // Without the salesperson block the salesperson combo stays enabled.
             EXPECT_TRUE(w->CbVendedor->isEnabled());
             w->BtnCancelarClick();
         }},
        {"Alterar with the credit tab", {"EditarCliente", "AcessoCadCliGuiaCredito"},
         [&](TFoCadastroCliFor* w) {
             select(w, 10);
             w->BtnAlterarClick();
             ASSERT_EQ(w->state(), TFoCadastroCliFor::State::Alter);
             EXPECT_TRUE(visibleTabs(w).contains("Crédito"));
             w->BtnCancelarClick();
         }},
        {"Alterar with the salesperson blocked", {"EditarCliente", "Bloqueia(o)AltVendedorCliFor"},
         [&](TFoCadastroCliFor* w) {
             select(w, 10);
             w->BtnAlterarClick();
             ASSERT_EQ(w->state(), TFoCadastroCliFor::State::Alter);
             // With "Bloqueia(o)AltVendedorCliFor" both the combo and its clear button are
             // disabled.
             EXPECT_FALSE(w->CbVendedor->isEnabled());
             EXPECT_FALSE(w->BtnLimpaVendedor->isEnabled());
             w->BtnCancelarClick();
         }},
        {"Excluir refused", {},
         [&](TFoCadastroCliFor* w) {
             select(w, 20);
             expectRefusal("ExcluirCliente", "Excluir cliente");
             w->BtnExcluirClick();
             // The refused delete leaves client 20 in CLIFOR.
             EXPECT_TRUE(exists("CLIFOR", 20));
         }},
        {"Excluir asks for confirmation", {"ExcluirCliente"},
         [&](TFoCadastroCliFor* w) {
             select(w, 20);
             // With the permission the delete asks for confirmation. Answering No keeps the row.
             dialogs.expectDlg(QString(), MsgKind::Confirmation, Answer::No);
             w->BtnExcluirClick();
             EXPECT_TRUE(dialogs.allUsed());
             EXPECT_TRUE(exists("CLIFOR", 20));
         }},
        {"e-mail and phones closed", {},
         [&](TFoCadastroCliFor* w) {
             // With no grants the e-mail field and the phone groups are disabled as soon as the
             // window opens.
             EXPECT_FALSE(w->fieldControl("E_Mail")->isEnabled());
             EXPECT_FALSE(w->PhoneGroups->isEnabled());
         }},
        {"e-mail and phones open", {"EditarEmailCliforTelaCadastro", "EditarTelefonesCliforCadastro"},
         [&](TFoCadastroCliFor* w) {
             EXPECT_TRUE(w->fieldControl("E_Mail")->isEnabled());
             EXPECT_TRUE(w->PhoneGroups->isEnabled());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing RegisterOperation makes every case open outside the alteration mode used by the
        // loop below.
        clifor::RegisterOperation().clear();
        TFoCadastroCliFor* w = openWith(c.granted);
        c.run(w);
        EXPECT_TRUE(dialogs.allUsed());
    }

    // The credit block is asked when the window opens after an alteration.
    for (const bool blocked : {false, true}) {
        SCOPED_TRACE(blocked ? "credit blocked" : "credit free");
        clifor::RegisterOperation() = "A";
        TFoCadastroCliFor* w = openWith(blocked ? QStringList{"Bloqueia(o)EditCredClifor"} : QStringList{});
        // LIMITCRED is enabled exactly when "Bloqueia(o)EditCredClifor" is not granted.
        EXPECT_EQ(w->fieldControl("LIMITCRED")->isEnabled(), !blocked);
    }
}

// The list menu's "Relatórios" opens the full register report and the clients by city,
// each only with its permission, setting the reports' selector to the client side first.
TEST_F(RegisterPermissions, TheListMenuOpensTheReportsWithTheirPermission)
{
    // Both report permissions are catalogued so the refusal can show their descriptions.
    insertRow(login, "permissoes", {{"NomePermissao", "AcessoRelCadCompletoClientes"}, {"DescPermissao", "Cadastro completo"}});
    insertRow(login, "permissoes", {{"NomePermissao", "AcessoRelCadClientesPorCidade"}, {"DescPermissao", "Por cidade"}});
    struct Case {
        const char* action;
        QString permission, desc;
        std::function<QWidget*()> window;
    };
    // Each window is read through a function, so the global pointer is fetched after the trigger
    // creates it.
    const Case cases[] = {
        {"MnRelCadastroCompleto", "AcessoRelCadCompletoClientes", "Cadastro completo",
         [] { return static_cast<QWidget*>(reports::FoRelCadCliFor); }},
        {"MnRelPorCidade", "AcessoRelCadClientesPorCidade", "Por cidade",
         [] { return static_cast<QWidget*>(reports::foRelClientesPorCidade); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        TFoCadastroCliFor* w = openWith({});
        auto* relatorios = w->PopupLista->findChild<QMenu*>("MnRelatorios");
        ASSERT_NE(relatorios, nullptr);
        EXPECT_EQ(relatorios->title(), "Relatórios");
        auto* action = relatorios->findChild<QAction*>(c.action);
        ASSERT_NE(action, nullptr);
        // The selector is set to "1" so a change to "0" shows the action went through. Refused, it
        // must stay "1".
        clifor::relatorioCliFor() = "1";
        expectRefusal(c.permission, c.desc);
        action->trigger();
        EXPECT_TRUE(dialogs.allUsed());
        EXPECT_EQ(c.window(), nullptr);
        EXPECT_EQ(clifor::relatorioCliFor(), "1");

        // Granted, the report opens visible and non-modal with the selector at "0". It is deleted
        // before the next case.
        w = openWith({c.permission});
        relatorios = w->PopupLista->findChild<QMenu*>("MnRelatorios");
        relatorios->findChild<QAction*>(c.action)->trigger();
        ASSERT_NE(c.window(), nullptr);
        EXPECT_TRUE(c.window()->isVisible());
        EXPECT_FALSE(c.window()->isModal());
        EXPECT_EQ(clifor::relatorioCliFor(), "0");
        delete c.window();
    }
    // Captions are read from the last opened window and must keep this order.
    QStringList captions;
    for (const QAction* a : clifor::FoCadastroCliFor->PopupLista->findChild<QMenu*>("MnRelatorios")->actions())
        captions << a->text();
    EXPECT_EQ(captions, QStringList({"Cadastro - Completo", "Por Cidade"}));
}

// The list menu's "Consulta Movimentação de Cliente" opens the product movement consult
// modally on the current client, only with its permission.
TEST_F(RegisterPermissions, TheMovementConsultOpensOnTheCurrentClientWithItsPermission)
{
    insertRow(login, "permissoes", {{"NomePermissao", "AcessoConsMovProduto"}, {"DescPermissao", "Movimentacao"}});
    QString cliente;
    int opened = 0;
    // Queues a handler for the next modal dialog. For the movement consult it counts the opening
    // and records EdCliente's text. Every dialog is rejected.
    const auto watch = [&] {
        desktop::queueModalHandler([&](QDialog& d) {
            auto* consult = qobject_cast<consult::TfoConsultaMovProduto*>(&d);
            if (!consult)
                return int(QDialog::Rejected);
            ++opened;
            cliente = consult->EdCliente->text();
            return int(QDialog::Rejected);
        });
    };
    TFoCadastroCliFor* w = openWith({});
    auto* action = w->PopupLista->findChild<QAction*>("ConsultaMovimentacaoCliente1");
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), "Consulta Movimentação de Cliente");
    // The refused trigger runs before any handler is queued, so `opened` must stay 0.
    expectRefusal("AcessoConsMovProduto", "Movimentacao");
    action->trigger();
    EXPECT_TRUE(dialogs.allUsed());
    EXPECT_EQ(opened, 0);

    w = openWith({"AcessoConsMovProduto"});
    select(w, 20);
    // The current code, 20, is what the consult must show as text "20".
    const int code = w->currentCode();
    ASSERT_EQ(code, 20);
    watch();
    w->PopupLista->findChild<QAction*>("ConsultaMovimentacaoCliente1")->trigger();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(cliente, QString::number(code));
    // Once its modal run ends the consult leaves no global window behind.
    EXPECT_EQ(consult::foConsultaMovProduto, nullptr);
}

// The list menu's guarded entries: refused, each shows the check's message and does
// nothing more (no window, no question); the reports' selector stays as it was.
TEST_F(RegisterPermissions, TheListMenusGuardedEntriesAskTheirPermission)
{
    struct Case {
        const char* action;
        const char* permission;
    };
    // These four entries live in PopupMenu1, not in PopupLista like the report entries.
    const Case cases[] = {
        {"CadastrodeEmails1", "AcessoCadEmailsClifor"},
        {"ConsultaDadosCadastrais1", "AcessoDadosCadCli"},
        {"ConsultaLogAlteracao1", "AcessoConsultaLogAlteraClifor"},
        {"TrocarSistema1", "AcessoAlterarSistemaClifor"},
    };
    // Each permission is catalogued as "Desc " plus its name, which is the text its refusal shows.
    for (const Case& c : cases)
        insertRow(login, "permissoes", {{"NomePermissao", c.permission}, {"DescPermissao", QString("Desc ") + c.permission}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        TFoCadastroCliFor* w = openWith({});
        select(w, 10);
        auto* action = w->PopupMenu1->findChild<QAction*>(c.action);
        ASSERT_NE(action, nullptr);
        clifor::relatorioCliFor() = "1";
        expectRefusal(c.permission, QString("Desc ") + c.permission);
        action->trigger();
        EXPECT_TRUE(dialogs.allUsed());
        EXPECT_EQ(clifor::relatorioCliFor(), "1");
        // A refusal leaves no modal handler waiting.
        EXPECT_EQ(desktop::pendingModalHandlers(), 0);
    }
    // Granted, the side change goes on to its question.
    TFoCadastroCliFor* w = openWith({"AcessoAlterarSistemaClifor"});
    select(w, 10);
    // Answered No, so only the question follows the granted permission.
    dialogs.expectDlg("", MsgKind::Confirmation, Answer::No);
    w->PopupMenu1->findChild<QAction*>("TrocarSistema1")->trigger();
    EXPECT_TRUE(dialogs.allUsed());
}

}  // namespace
