/*
 * Checks the operator permission lookups against a login database built in a temporary home. The
 * fixture fills the group, membership, per-group grant and catalogue tables with a small fixed set
 * of operators and groups. It clears both the permission copies and the login context before and
 * after each test, because TemPermissao keeps copies of what it read until ResetPermissions. Most
 * tests call TemPermissao through check, with branch 1, level VEN and the silent mode unless they
 * say otherwise. For a block name such as Bloqueia(o)EditCredClifor, true means the block is held
 * rather than access granted. The last test reaches PermissaoOperador through login context values
 * it sets itself.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "common/Permissions.h"
#include "desktop/ScriptedDialogs.h"
#include "shell/LoginContext.h"
#include "store/Database.h"
#include "store/Query.h"
#include "support/TestSupport.h"

namespace {

using desktop::Answer;
using desktop::MsgKind;

// A login database: group 1 "Vendas" (active) and 2 "Antigo" (inactive) and 3 "Travados"
// (active), with ANA in groups 1 and 2 of branch 1, BIA in group 1 of branch 2, CAIO and
// O'NEIL in group 3 and group 1 of branch 1.
class PermissionsTest : public ::testing::Test {
protected:
    // Both resets run before any table is built, so neither copies nor a login context left by an
    // earlier test can answer this test's checks.
    PermissionsTest()
    {
        common::ResetPermissions();
        shell::loginContext().reset();
        // The folder path ends in a slash, the same form ctx.BaseLogin is given later.
        loginDir = home.file("login") + "/";
        db = store::Database::open(loginDir);
        for (const store::TableDef& def : {common::gruposPorUsuarioTable(), common::permissoesPorGrupoTable(),
                                           common::gruposUsuariosTable(), common::permissoesTable()})
            db->createTable(def);
        for (const auto& [codigo, desc, ativo] : {std::tuple{1, "Vendas", "S"}, std::tuple{2, "Antigo", "N"},
                                                  std::tuple{3, "Travados", "S"}})
            run("INSERT INTO GruposUsuarios (CodigoGrupo, DescGrupo, Ativo) VALUES (:a, :b, :c)", {codigo, desc, ativo});
        for (const auto& [filial, grupo, usuario] :
             {std::tuple{1, 1, "ANA"}, std::tuple{1, 2, "ANA"}, std::tuple{2, 1, "BIA"}, std::tuple{1, 3, "CAIO"},
              std::tuple{1, 1, "O'NEIL"}})
            run("INSERT INTO GruposPorUsuario (CodFilGrupo, CodGrupo, CodUsuario) VALUES (:a, :b, :c)",
                {filial, grupo, usuario});
        // Group 2 is inactive, so its ExcluirCliente grant should count for no one. Group 3
        // carries the block that CAIO holds.
        grant(1, 1, "IncClifor", "Incluir cliente");
        grant(2, 2, "ExcluirCliente", "Excluir cliente");
        grant(3, 3, "Bloqueia(o)EditCredClifor", "Bloqueia crédito");
        // The catalogue supplies the descriptions that refusal messages quote. ExcluirCliente and
        // AcessoCadEnderecos are absent from it, and its block description differs from the one in
        // the grant row.
        for (const auto& [nome, desc] : {std::pair{"IncClifor", "Incluir cliente"},
                                         std::pair{"EditarCliente", "Editar cliente"},
                                         std::pair{"Bloqueia(o)EditCredClifor", "Editar crédito do cliente"}})
            run("INSERT INTO permissoes (NomePermissao, DescPermissao) VALUES (:a, :b)", {nome, desc});
    }
    ~PermissionsTest() override
    {
        common::ResetPermissions();
        shell::loginContext().reset();
    }

    // Binds the values in order to :a through :d, so it takes at most four values.
    void run(const QString& sql, const QVariantList& values)
    {
        store::Query q(db, sql);
        const char* names[] = {":a", ":b", ":c", ":d"};
        for (int i = 0; i < values.size(); ++i)
            q.bind(names[i], values[i]);
        q.exec();
    }
    void grant(int grupo, int permissao, const QString& nome, const QString& desc)
    {
        run("INSERT INTO PermissoesPorGrupo (CodGrupoUsuario, Permissao, NomePermissao, DescPermissao) "
            "VALUES (:a, :b, :c, :d)",
            {grupo, permissao, nome, desc});
    }
    // Defaults to level VEN, the silent mode and branch 1.
    bool check(const QString& usuario, const QString& nome, const QString& nivel = "VEN", bool mensagem = false,
               const QString& filial = "1")
    {
        return common::TemPermissao(loginDir, filial, usuario, nome, nivel, mensagem);
    }

    testsupport::TempHome home;
    desktop::ScriptedDialogs dialogs;
    QString loginDir;
    std::shared_ptr<store::Database> db;
};

TEST_F(PermissionsTest, GrantFollowsActiveGroupsBranchExactNameAndSupervisorLevel)
{
    struct Case {
        const char* name;
        QString usuario;
        QString permissao;
        QString nivel;
        QString filial;
        bool expected;
    };
    // SUP is the supervisor level. Without any grant rows it gets every name, blocks included.
    // With rows it still gets a name its groups lack. The lowercase sup matches nothing.
    const QList<Case> cases{
        {"held through an active group", "ANA", "IncClifor", "VEN", "1", true},
        {"held only through an inactive group", "ANA", "ExcluirCliente", "VEN", "1", false},
        {"names compare exactly", "ANA", "incclifor", "VEN", "1", false},
        {"group of another branch", "ANA", "IncClifor", "VEN", "2", false},
        {"the other branch's operator", "BIA", "IncClifor", "VEN", "2", true},
        {"operator code with a quote", "O'NEIL", "IncClifor", "VEN", "1", true},
        {"supervisor without rows gets an ordinary name", "ROOT", "EditarCliente", "SUP", "1", true},
        {"supervisor without rows is held by every block", "ROOT", "Bloqueia(o)EditCredClifor", "SUP", "1", true},
        {"supervisor with rows gets what his groups lack", "ANA", "EditarCliente", "SUP", "1", true},
        {"level compares exactly", "ROOT", "EditarCliente", "sup", "1", false},
        {"block held through a group", "CAIO", "Bloqueia(o)EditCredClifor", "VEN", "1", true},
        {"block not held", "ANA", "Bloqueia(o)EditCredClifor", "VEN", "1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from empty copies, so what one case loaded cannot decide the next.
        common::ResetPermissions();
        EXPECT_EQ(check(c.usuario, c.permissao, c.nivel, false, c.filial), c.expected);
    }
    EXPECT_TRUE(dialogs.shown().isEmpty()) << "the silent mode shows nothing";
}

TEST_F(PermissionsTest, MessageModeTellsRefusalsAndBlocksOnly)
{
    dialogs.expectDlg("O usuário ANA não possui permissão de acesso para esta função! \n\n"
                      "Nome Permissão : Editar cliente\n"
                      "Nome Interno   : EditarCliente\n\n"
                      "Entre em contato com o administrador de sistema para que atribua esta permissão ao seu "
                      "grupo de usuários!",
                      MsgKind::Warning, Answer::Ok);
    // A refusal in message mode shows a warning quoting the catalogue description and the internal
    // name.
    EXPECT_FALSE(check("ANA", "EditarCliente", "VEN", true));
    EXPECT_TRUE(check("ANA", "IncClifor", "VEN", true));
    // An unheld block returns false silently; this and the granted check above add no dialogs.
    EXPECT_FALSE(check("ANA", "Bloqueia(o)EditCredClifor", "VEN", true));

    common::ResetPermissions();
    // The message quotes the catalogue description, not the description stored in the grant row.
    dialogs.expectDlg("O usuário CAIO possui BLOQUEIO de acesso para esta função! \n\n"
                      "Nome Bloqueio : Editar crédito do cliente\n"
                      "Nome Interno   : Bloqueia(o)EditCredClifor\n\n"
                      "Entre em contato com o administrador de sistema!",
                      MsgKind::Warning, Answer::Ok);
    EXPECT_TRUE(check("CAIO", "Bloqueia(o)EditCredClifor", "VEN", true));

    // A name missing from the catalogue is told with an empty description.
    dialogs.expectDlg("O usuário CAIO não possui permissão de acesso para esta função! \n\n"
                      "Nome Permissão : \n"
                      "Nome Interno   : AcessoCadEnderecos\n\n"
                      "Entre em contato com o administrador de sistema para que atribua esta permissão ao seu "
                      "grupo de usuários!",
                      MsgKind::Warning, Answer::Ok);
    EXPECT_FALSE(check("CAIO", "AcessoCadEnderecos", "VEN", true));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join("; ").toStdString();
    // Three dialogs in all: one for each refusal and one for the held block.
    EXPECT_EQ(dialogs.shown().size(), 3);
}

TEST_F(PermissionsTest, CopiesServeLaterChecksUntilReset)
{
    // This first check loads copies of ANA's grants and of the catalogue, so the changes below are
    // not seen until the reset.
    ASSERT_TRUE(check("ANA", "IncClifor"));
    run("DELETE FROM PermissoesPorGrupo WHERE NomePermissao = :a", {"IncClifor"});
    run("UPDATE permissoes SET DescPermissao = :a WHERE NomePermissao = :b", {"Novo texto", "EditarCliente"});

    EXPECT_TRUE(check("ANA", "IncClifor")) << "the operator's copy is used";
    dialogs.expectDlg({}, MsgKind::Warning, Answer::Ok);
    EXPECT_FALSE(check("ANA", "EditarCliente", "VEN", true));
    // The old description still appears, so the catalogue copy made during the silent check above
    // is reused.
    EXPECT_TRUE(dialogs.texts().last().contains("Nome Permissão : Editar cliente\n")) << "the catalogue's copy is used";

    common::ResetPermissions();
    EXPECT_FALSE(check("ANA", "IncClifor"));
    dialogs.expectDlg({}, MsgKind::Warning, Answer::Ok);
    EXPECT_FALSE(check("ANA", "EditarCliente", "VEN", true));
    EXPECT_TRUE(dialogs.texts().last().contains("Nome Permissão : Novo texto\n"));
}

TEST_F(PermissionsTest, AnotherOperatorOrBranchIsNotAnsweredFromTheFirstOnesCopy)
{
    ASSERT_TRUE(check("ANA", "IncClifor"));
    // The copy loaded for ANA in branch 1 does not answer for CAIO or for another branch; each
    // gets its own grants.
    EXPECT_FALSE(check("CAIO", "IncClifor"));
    EXPECT_TRUE(check("CAIO", "Bloqueia(o)EditCredClifor"));
    EXPECT_FALSE(check("ANA", "IncClifor", "VEN", false, "2"));
    EXPECT_TRUE(check("BIA", "IncClifor", "VEN", false, "2"));
}

TEST_F(PermissionsTest, ReadErrorIsShownAndRefusesWhateverTheFlag)
{
    // Without GruposUsuarios every permission read fails.
    db->dropTable("GruposUsuarios");
    for (bool mensagem : {false, true}) {
        for (const char* nome : {"IncClifor", "Bloqueia(o)EditCredClifor"}) {
            SCOPED_TRACE(nome);
            dialogs.expectMessage({});
            // The check is refused even at SUP level, in silent mode and for a block name. Each of
            // the four checks shows its own message, so a failed read leaves no copy to reuse.
            EXPECT_FALSE(check("ANA", nome, "SUP", mensagem));
            EXPECT_TRUE(dialogs.texts().last().startsWith(QString("Erro na leitura de permissão : ") + nome +
                                                          " ERRO : "))
                << dialogs.texts().last().toStdString();
        }
    }
    dialogs.expectMessage({});
    // A branch that is not a number also ends in one message and a refusal.
    EXPECT_FALSE(check("ANA", "IncClifor", "VEN", false, "um"));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join("; ").toStdString();
}

TEST_F(PermissionsTest, WindowsAskTheLoginDatabaseOnlyInSuiteModeWithPermissionControl)
{
    shell::LoginContext& ctx = shell::loginContext();
    // This folder does not exist; the check at the end shows it was never created.
    ctx.BaseLogin = home.file("nenhum") + "/";  // no login database there
    ctx.Filial = 1;
    ctx.Usuario = "ANA";
    for (const auto& [osExec, controla] : {std::pair{false, false}, std::pair{false, true}, std::pair{true, false}}) {
        // Labels the three passes 0, 1 and 10.
        SCOPED_TRACE(osExec * 10 + controla);
        ctx.OsExec = osExec;
        ctx.ControlaPermissoes = controla;
        EXPECT_TRUE(common::PermissaoOperador("EditarCliente", true));
        // Outside suite mode, or without permission control, ordinary names are granted and blocks
        // are not held, even with the message flag set.
        EXPECT_FALSE(common::PermissaoOperador("Bloqueia(o)EditCredClifor", true));
    }
    EXPECT_FALSE(QFileInfo::exists(ctx.BaseLogin)) << "nothing of the login database may be opened";
    EXPECT_TRUE(dialogs.shown().isEmpty());

    ctx.OsExec = true;
    ctx.ControlaPermissoes = true;
    ctx.BaseLogin = loginDir;
    // With both flags set, the real login database answers for ANA in branch 1: her group grants
    // IncClifor but not EditarCliente.
    EXPECT_TRUE(common::PermissaoOperador("IncClifor", false));
    EXPECT_FALSE(common::PermissaoOperador("EditarCliente", false));
}

}  // namespace
