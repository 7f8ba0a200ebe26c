// The program as it starts: the long-lived windows it creates, and every item of the main
// menu of the real program opening its own window on the demo installation.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QSet>

#include "ShellFixture.h"
#include "clifor/DMClifor.h"
#include "clifor/ui/LimiteCodigo.h"
#include "demo/Demo.h"
#include "reports/ui/TipoImpr.h"
#include "shell/DMFilial.h"
#include "shell/LoginContext.h"
#include "shell/ui/FormSenha.h"
#include "shell/ui/MenuEmpresa.h"
#include "shell/ui/MenuFilial.h"
#include "shell/ui/MenuVocalis.h"
#include "program/Program.h"
#include "shell/ui/SenhaEmpresa.h"

namespace {

using shell::foMenuVocalis;
using shell::MenuFilial;

QSet<QWidget*> visibleWindows()
{
    QSet<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            out << w;
    return out;
}

class ProgramStartTest : public shelltest::ShellTest {};

TEST_F(ProgramStartTest, TheLongLivedWindowsAreCreatedHiddenAndReleasedAtTheEnd)
{
    program::createStartupObjects();
    const QList<std::pair<const char*, const void*>> created{
        {"TfoMenuEmpresa", shell::foMenuEmpresa}, {"TfoTipoImpr", reports::foTipoImpr},
        {"TDMClifor", clifor::DMClifor},          {"TLimiteCodigo", clifor::LimiteCodigo},
        {"TDMFilial", shell::DMFilial},           {"TMenuFilial", shell::MenuFilial},
        {"TFormSenha", shell::FormSenha},         {"TfoSenhaEmpresa", shell::foSenhaEmpresa},
    };
    for (const auto& [name, object] : created)
        EXPECT_NE(object, nullptr) << name;
    EXPECT_TRUE(visibleWindows().isEmpty());
    // The print dialog is the one kept for the run: the last choice stays selected.
    QPointer<reports::TfoTipoImpr> printDialog = reports::foTipoImpr;

    program::destroyStartupObjects();
    EXPECT_TRUE(printDialog.isNull());
    for (const void* ref : {static_cast<const void*>(shell::foMenuEmpresa), static_cast<const void*>(reports::foTipoImpr),
                            static_cast<const void*>(clifor::DMClifor), static_cast<const void*>(shell::MenuFilial)})
        EXPECT_EQ(ref, nullptr);
}

// The demo installation's first company and first branch, logged into as the program does
// it, with the program's own menu bindings.
class ProgramMenuTest : public shelltest::ShellTest {
protected:
    void SetUp() override
    {
        demo::createInstallation();
        program::createStartupObjects();
        shell::foMenuEmpresa->show();
        shell::foMenuEmpresa->Timer1.stop();  // the test chooses the company itself
        ASSERT_GT(shell::foMenuEmpresa->companyCount(), 0);
        QWidget* branch = shell::foMenuEmpresa->selectWithoutModal();
        ASSERT_EQ(branch, MenuFilial);
        MenuFilial->show();
        MenuFilial->BtnOk->click();
        ASSERT_NE(foMenuVocalis, nullptr);
        ASSERT_TRUE(foMenuVocalis->isVisible());
    }
    void TearDown() override
    {
        for (const QPointer<QWidget>& w : opened)
            delete w.data();
        settle();
    }
    QList<QPointer<QWidget>> opened;
};

TEST_F(ProgramMenuTest, EveryItemOpensItsWindowOnceAndTheOthersDoWhatTheySay)
{
    struct Case {
        QAction* item;
        const char* objectName;  // of the window it opens
        const char* caption;
    };
    const QList<Case> cases{
        {foMenuVocalis->ClientesFornecedores1, "FoCadastroCliFor", nullptr},  // caption: the register's side
        {foMenuVocalis->Equipamento1, "foCadEquipamento", "Cadastro de Equipamentos"},
        {foMenuVocalis->EquipamentoCliente1, "foCadEquipamentoCliente", "Cadastro de Equipamentos de Cliente"},
        {foMenuVocalis->MarcaEquipamento1, "foCadMarcaEquipamento", "Cadastro de Marcas de Equipamento"},
        {foMenuVocalis->ModeloEquipamento1, "foCadModeloEquipamento", "Cadastro de Modelos de Equipamento"},
        {foMenuVocalis->RamoAtividade1, "foCadRamoAtividade", "Zelvar - Cadastro de Ramos de Atividade"},
        {foMenuVocalis->TipoEquipamento1, "foCadTipoEquipamento", "Cadastro de Tipos de Equipamento"},
        {foMenuVocalis->Contatos1, "foCadContatoCliente", "Cadastro de Cotatos com Clientes / Fornecedores"},
        {foMenuVocalis->FichaCliente1, "foRelFichaCliente", "Relat. Dados do Cliente p/Vendedor"},
        {foMenuVocalis->PorVendedor1, "foRelPorVendedor", "Relatório por Vendedor"},
        {foMenuVocalis->ClientesPorEquipamento1, "foRelClientesPorEquipamento", "Relat. Clientes p/Equipamento"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.objectName);
        ASSERT_TRUE(c.item->isEnabled());
        const QSet<QWidget*> before = visibleWindows();
        c.item->trigger();
        settle();
        const QSet<QWidget*> shown = visibleWindows() - before;
        ASSERT_EQ(shown.size(), 1);
        QWidget* w = *shown.begin();
        opened << w;
        EXPECT_EQ(w->objectName(), c.objectName);
        if (c.caption) {
            EXPECT_EQ(w->windowTitle(), c.caption);
        }
        // A second choice brings the same window forward.
        c.item->trigger();
        settle();
        EXPECT_EQ(visibleWindows() - before, shown);
        w->close();
        settle();
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join("\n").toStdString();
    }

    // "Ordem de Serviço" opens nothing; "Sair" goes back to the branch window.
    const QSet<QWidget*> before = visibleWindows();
    foMenuVocalis->OrdemServico1->trigger();
    settle();
    EXPECT_EQ(visibleWindows(), before);
    foMenuVocalis->Sair1->trigger();
    settle();
    EXPECT_EQ(foMenuVocalis, nullptr);
    EXPECT_TRUE(MenuFilial->isVisible());
}

}  // namespace
