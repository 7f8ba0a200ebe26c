// The register's doors to the outside on "Endereço": the state's SINTEGRA page ("W"), the
// country list update and the municipality-code correction (the two "A").
#include "RegisterWindowFixture.h"

#include "common/Permissions.h"
#include "consult/ui/AtualizaCodMunicipio.h"
#include "desktop/Outside.h"

namespace {

using namespace registerwindow;

using OutsideButtons = CadastroCliForTest;

// All three buttons sit inside TabEndereco with their captions and tool tips.
TEST_F(OutsideButtons, TheyStandOnTheAddressTabWithTheirHints)
{
    TFoCadastroCliFor* w = open();
    const struct {
        QPushButton* button;
        const char* caption;
        const char* hint;
    } cases[] = {
        {w->BtnSintegra, "W",
         "Abre a pagina da receita estadual de acordo com a UF do cliente. Permite consultar a situação diretamente "
         "na uf."},
        {w->BtnAtualizaPaises, "A", "Clique aqui para atualizar a tabela"},
        {w->BtnAtualizaCodMunicipio, "A", "Clique aqui para acionar a correção e atualização de códigos de municípios"},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.button, nullptr);
        SCOPED_TRACE(c.button->objectName().toStdString());
        EXPECT_EQ(c.button->text(), c.caption);
        EXPECT_EQ(c.button->toolTip(), c.hint);
        EXPECT_TRUE(w->TabEndereco->isAncestorOf(c.button));
    }
}

TEST_F(OutsideButtons, SintegraCopiesTheTaxNumberAndOpensThePageOfTheStateInUpperCase)
{
    // ScriptedOutside records clipboard and URL requests instead of carrying them out. The base
    // URL for SC is configured under "sintegra/SC".
    desktop::ScriptedOutside outside;
    desktop::Settings::setValue("sintegra/SC", "http://sc.example");
    TFoCadastroCliFor* w = open();
    select(w, 10);
    w->BtnConsultarClick();
    // The state as typed, in lower case, on the screen (not saved).
    auto* uf = qobject_cast<QLineEdit*>(w->fieldControl("ESTADO"));
    ASSERT_NE(uf, nullptr);
    // The state is typed in lower case and never saved. The configured "SC" entry is still found,
    // and the copied tax number is digits only.
    uf->setText("sc");
    w->BtnSintegra->click();
    ASSERT_EQ(outside.calls().size(), 2);
    EXPECT_EQ(outside.calls()[0].kind, desktop::ScriptedOutside::Call::SetClipboard);
    EXPECT_EQ(outside.calls()[0].program, "11222333000181");
    EXPECT_EQ(outside.calls()[1].kind, desktop::ScriptedOutside::Call::OpenUrl);
    EXPECT_EQ(outside.calls()[1].program, "http://sc.example/sintegra");
}

TEST_F(OutsideButtons, TheCorrectionOpensModallyOnlyWithItsPermission)
{
    TFoCadastroCliFor* w = open();
    bool opened = false;
    // The handler records whether the modal is the municipality-code correction, then rejects it.
    // Afterwards the global form pointer must be null again.
    desktop::queueModalHandler([&](QDialog& d) {
        opened = qobject_cast<consult::TfoAtualizaCodMunicipio*>(&d) != nullptr;
        return int(QDialog::Rejected);
    });
    w->BtnAtualizaCodMunicipio->click();
    EXPECT_TRUE(opened);
    EXPECT_EQ(consult::foAtualizaCodMunicipio, nullptr);  // destroyed when closed

    // Launched by the suite with permission control and no permission: told, not opened.
    const QString loginDir = home.file("login");
    auto login = store::Database::open(loginDir);
    // The four permission tables are created empty, so level "VEN" holds no permission.
    // ResetPermissions runs before the click and again at the end, so this state does not reach
    // later tests.
    for (const store::TableDef& def : {common::gruposPorUsuarioTable(), common::permissoesPorGrupoTable(),
                                       common::gruposUsuariosTable(), common::permissoesTable()})
        login->createTable(def);
    shell::LoginContext& ctx = shell::loginContext();
    ctx.OsExec = true;
    ctx.ControlaPermissoes = true;
    ctx.BaseLogin = loginDir;
    ctx.Nivel = "VEN";
    common::ResetPermissions();
    dialogs.expectDlg({}, desktop::MsgKind::Warning, desktop::Answer::Ok);
    w->BtnAtualizaCodMunicipio->click();
    EXPECT_TRUE(dialogs.allUsed());
    // The warning's text names the permission that was refused.
    EXPECT_TRUE(dialogs.texts().last().contains("AcessoAtualizarCodMunicipio"));
    common::ResetPermissions();
}

TEST_F(OutsideButtons, TheCountryUpdateReadsTheCountryListAgainEvenWhenItFailed)
{
    TFoCadastroCliFor* w = open();
    // Country 9999 is added only to the table, so the combo does not show it until the list is
    // read again.
    insertRow(company, "PAISES.DB", {{"CODIGO", "9999"}, {"NOME", "NOVO PAIS"}});
    EXPECT_EQ(w->CbPais->findData("9999"), -1);
    // No reference database configured here: the failure is shown, the list read again.
    dialogs.expectDlg("Configuração ausente: reference/host", desktop::MsgKind::Error, desktop::Answer::Ok);
    w->BtnAtualizaPaises->click();
    EXPECT_TRUE(dialogs.allUsed());
    // Even though the update failed with the missing-configuration error, the combo was reloaded
    // and now holds 9999.
    EXPECT_NE(w->CbPais->findData("9999"), -1);
}

}  // namespace
