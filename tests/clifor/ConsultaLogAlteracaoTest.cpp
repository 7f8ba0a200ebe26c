// The consult of a client's fiscal change log, as the operator sees it.
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>

#include "clifor/CliforFixture.h"
#include "clifor/ui/ConsultaLogAlteracao.h"
#include "common/Permissions.h"
#include "desktop/ScriptedDialogs.h"
#include "desktop/ui/QtDialogs.h"

namespace {

using clifor::TfoConsultaLogAlteraClifor;

// Fixture shared by the consult tests. Client 10 of branch 1 gets two change-log rows, and client
// 11 gets one more. The login context is the global one, because the consult reads it.
class ConsultaLog : public cliforfixture::CompanyData {
protected:
    void SetUp() override
    {
        CompanyData::SetUp();
        // The fixture's context is copied into the global login context before the user is set, so
        // the copy does not overwrite the user. The permission message names this user.
        shell::loginContext() = ctx;
        shell::loginContext().Usuario = "ANA";
        insertClient(company, 1, 10, "MARIA SILVA");
        // Two days of changes of client 10, the later one first in the table; one of another client.
        insertRow(company, "Sped_AlteraClifor.DB",
                  {{"Filial", 1}, {"Cod_Clifor", 10}, {"Dt_Altera", QDate(2024, 4, 2)}, {"AnoMes", "2024_04"},
                   {"Endereco", "RUA A"}, {"Numero", "12"}});
        // This day is earlier but is inserted second. The grid still lists it first, so the
        // consult orders the log by date and not by insertion.
        insertRow(company, "Sped_AlteraClifor.DB",
                  {{"Filial", 1}, {"Cod_Clifor", 10}, {"Dt_Altera", QDate(2024, 3, 15)}, {"AnoMes", "2024_03"},
                   {"Nome", "MARIA"}, {"Cnpj", "Vazio"}, {"Bairro", "CENTRO"}});
        // A row of client 11 with the same date. It must not reach the grid, whose rows are
        // limited to the client asked for.
        insertRow(company, "Sped_AlteraClifor.DB",
                  {{"Filial", 1}, {"Cod_Clifor", 11}, {"Dt_Altera", QDate(2024, 3, 15)}, {"Nome", "OUTRO"}});
    }
    void TearDown() override
    {
        // Any unmet or unexpected scripted dialog fails the test here, after its own checks.
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join("\n").toStdString();
        // Clears the cached permission answers and the login context, so the permission control
        // turned on by one test does not reach the next.
        common::ResetPermissions();
        shell::loginContext().reset();
    }

    // What the consult window shows, read when it comes up; it is then closed.
    struct Seen {
        // Each field is filled by the modal handler while the window is up, and read by the test
        // after the consult returns.
        QString caption;
        QString panel;
        int panelHeight = 0;
        bool maximised = false;
        QStringList titles;
        QList<int> widths;
        QList<QStringList> rows;
    };
    void expectWindow()
    {
        // Held by a shared pointer because the handler runs later, inside the consult's modal
        // call, after this method has returned.
        auto seen = std::make_shared<Seen>();
        desktop::queueModalHandler([seen](QDialog& d) {
            auto* w = qobject_cast<TfoConsultaLogAlteraClifor*>(&d);
            // A dialog of another class is rejected untouched, and the fields stay empty.
            if (!w)
                return int(QDialog::Rejected);
            seen->caption = w->windowTitle();
            seen->panel = w->Panel1->text();
            seen->panelHeight = w->Panel1->height();
            seen->maximised = w->windowState().testFlag(Qt::WindowMaximized);
            const QAbstractItemModel* m = w->DBGrid1->model();
            // Each model column gives one header title and one width, in column order.
            for (int c = 0; c < m->columnCount(); ++c) {
                seen->titles << m->headerData(c, Qt::Horizontal).toString();
                seen->widths << w->DBGrid1->columnWidth(c);
            }
            // The cells are read as display strings, so dates appear as the grid formats them.
            for (int r = 0; r < m->rowCount(); ++r) {
                QStringList row;
                for (int c = 0; c < m->columnCount(); ++c)
                    row << m->index(r, c).data().toString();
                seen->rows << row;
            }
            // Accepting ends the modal call, so the consult returns to the test.
            return int(QDialog::Accepted);
        });
        // Set as soon as a handler is queued. It proves only that a window was expected; the row
        // checks prove that it came.
        last = seen;
    }

    desktop::ScriptedDialogs dialogs;
    std::shared_ptr<Seen> last;
};

TEST_F(ConsultaLog, ShowsTheClientsDaysUnderItsCaptionAndColumns)
{
    expectWindow();
    clifor::ConsultaLogAlteracaoCliFor(1, 10, "MARIA SILVA");
    ASSERT_TRUE(last);
    EXPECT_EQ(last->caption, "Cliente : 10 - MARIA SILVA");
    EXPECT_EQ(last->panel, "Log de Alteração de Clientes e Fornecedores :");
    EXPECT_EQ(last->panelHeight, 46);
    EXPECT_TRUE(last->maximised);
    EXPECT_EQ(last->titles, QStringList({"Data Altera", "Nome Anterior", "Cod Pais", "Cnpj", "Insc Est",
                                         "Cod Municipio", "Suframa", "Endereco", "Numero", "Complemento", "Bairro"}));
    EXPECT_EQ(last->widths, QList<int>({80, 240, 70, 100, 100, 100, 100, 150, 50, 150, 150}));
    // Cells of columns the log row did not fill are empty. "Vazio" is shown as stored. The AnoMes
    // column is not among the grid's eleven columns.
    const QList<QStringList> rows{{"15/03/2024", "MARIA", "", "Vazio", "", "", "", "", "", "", "CENTRO"},
                                  {"02/04/2024", "", "", "", "", "", "", "RUA A", "12", "", ""}};
    EXPECT_EQ(last->rows, rows);
}

TEST_F(ConsultaLog, AClientWithoutChangesShowsAnEmptyGrid)
{
    expectWindow();
    // Client 30 has neither a client row nor a log row. The grid still gets its eleven columns,
    // with no rows.
    clifor::ConsultaLogAlteracaoCliFor(1, 30, "SEM ALTERACOES");
    ASSERT_TRUE(last);
    EXPECT_TRUE(last->rows.isEmpty());
    EXPECT_EQ(last->titles.size(), 11);
}

// Under the suite's permission control the consult needs its permission.
TEST_F(ConsultaLog, NeedsItsPermissionUnderPermissionControl)
{
    // A login database with the four permission tables, in its own folder. The trailing slash is
    // kept because BaseLogin holds a folder.
    const QString loginDir = home.file("login") + "/";
    auto login = store::Database::open(loginDir);
    for (const store::TableDef& def : {common::gruposPorUsuarioTable(), common::permissoesPorGrupoTable(),
                                       common::gruposUsuariosTable(), common::permissoesTable()})
        login->createTable(def);
    insertRow(login, "GruposUsuarios", {{"CodigoGrupo", 1}, {"DescGrupo", "Vendas"}, {"Ativo", "S"}});
    insertRow(login, "GruposPorUsuario", {{"CodFilGrupo", 1}, {"CodGrupo", 1}, {"CodUsuario", "ANA"}});
    // The permission exists, but no group grants it yet, so the user's group has no access.
    insertRow(login, "permissoes", {{"NomePermissao", "AcessoConsultaLogAlteraClifor"}, {"DescPermissao", "Log"}});
    shell::LoginContext& c = shell::loginContext();
    // Both flags turn the permission check on for this login. ResetPermissions drops any cached
    // answer, so the new tables are read.
    c.OsExec = true;
    c.ControlaPermissoes = true;
    c.BaseLogin = loginDir;
    c.Nivel = "VEN";
    common::ResetPermissions();

    // The refusal names the user, the permission's description and its internal name, and it is
    // the only dialog shown.
    dialogs.expectDlg("O usuário ANA não possui permissão de acesso para esta função! \n\nNome Permissão : Log"
                      "\nNome Interno   : AcessoConsultaLogAlteraClifor"
                      "\n\nEntre em contato com o administrador de sistema para que atribua esta permissão "
                      "ao seu grupo de usuários!",
                      desktop::MsgKind::Warning, desktop::Answer::Ok);
    clifor::ConsultaLogAlteracaoCliFor(1, 10, "MARIA SILVA");  // no window: none is expected

    // Grants the permission to group 1, the user's group. The cache is reset again so the earlier
    // refusal is not reused.
    insertRow(login, "PermissoesPorGrupo", {{"CodGrupoUsuario", 1}, {"Permissao", 1},
                                            {"NomePermissao", "AcessoConsultaLogAlteraClifor"}, {"DescPermissao", "Log"}});
    common::ResetPermissions();
    expectWindow();
    clifor::ConsultaLogAlteracaoCliFor(1, 10, "MARIA SILVA");
    ASSERT_TRUE(last);
    // Only client 10's two rows appear. Client 11's row stays out under permission control too.
    EXPECT_EQ(last->rows.size(), 2);
}

}  // namespace
