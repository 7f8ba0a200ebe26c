/*
 * Tests the main menu window and the branch window that leads into it: menu layout and enabling,
 * single-instance task windows, the placement file and logging into a branch. The branch login
 * fills the shared login context. showBranchWindow writes a company's branch table, points the
 * ZELVAR alias at it and opens the branch window. Closing either window is checked, and so is the
 * company password dialog.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "ShellFixture.h"
#include "desktop/Paths.h"
#include "shell/DMFilial.h"
#include "shell/LoginContext.h"
#include "shell/ui/MenuFilial.h"
#include "shell/ui/MenuVocalis.h"
#include "shell/ui/SenhaEmpresa.h"
#include "desktop/ui/SingleWindow.h"
#include "store/Database.h"

namespace {

using desktop::Answer;
using desktop::MsgKind;
using shell::foMenuVocalis;
using shell::MenuFilial;
using shelltest::Branch;

// A task window of the kind the menu opens: one at a time, released on close.
class TaskWindow : public QWidget {
public:
    // created counts constructions and ref is the global reference that showSingle checks. ref_
    // ties ref to this window, and the tests show that deleting the window sets ref back to null.
    static inline int created = 0;
    static inline TaskWindow* ref = nullptr;
    TaskWindow() : ref_(ref, this) { ++created; }

private:
    desktop::GlobalRef<TaskWindow> ref_;
};

class MainMenuTest : public shelltest::ShellTest {
protected:
    // Company chosen, branch window up with the branches of `branches`.
    void showBranchWindow(const QList<Branch>& branches)
    {
        // The alias must point at the written folder before TDMFilial and TMenuFilial are created,
        // since the branch window lists the branches it finds there.
        const QString dir = writeBranches("DADOS\\EMP01", branches);
        store::Aliases::set("ZELVAR", dir);
        new shell::TDMFilial;
        new shell::TMenuFilial;
        MenuFilial->show();
    }

    // Returns an empty list when no top menu has that text, which a comparison against a full list
    // then reports.
    QStringList captions(const QString& menuTitle)
    {
        for (QAction* top : foMenuVocalis->menuBar()->actions()) {
            if (top->text() != menuTitle)
                continue;
            QStringList out;
            for (QAction* a : top->menu()->actions())
                if (!a->isSeparator())
                    out << a->text();
            return out;
        }
        return {};
    }
};

// An item is enabled only when an opener is bound to its name, except Sair. Binding after the
// window exists enables the live item at once, and only that item.
TEST_F(MainMenuTest, MenusListTheirItemsInOrderAndOnlyBoundItemsAreEnabled)
{
    new shell::TfoMenuVocalis;
    EXPECT_EQ(foMenuVocalis->windowTitle(), "Sistema de Vocalvenda");
    QStringList tops;
    for (QAction* a : foMenuVocalis->menuBar()->actions())
        tops << a->text();
    EXPECT_EQ(tops, (QStringList{"Cadastros", "Movimento", "Relatórios"}));
    EXPECT_EQ(captions("Cadastros"),
              (QStringList{"Clientes/Fornecedores", "Equipamento", "Equipamento p/Cliente", "Marca Equipamento",
                           "Modelo Equipamento", "Ramo de Atividade", "Tipo Equipamento", "Sair"}));
    EXPECT_EQ(captions("Movimento"), (QStringList{"Contatos", "Ordem de Serviço"}));
    EXPECT_EQ(captions("Relatórios"), (QStringList{"Ficha de Cliente", "Por Vendedor", "Clientes por Equipamento"}));
    EXPECT_FALSE(foMenuVocalis->Contatos1->isEnabled());
    EXPECT_FALSE(foMenuVocalis->ClientesFornecedores1->isEnabled());
    EXPECT_TRUE(foMenuVocalis->Sair1->isEnabled());

    shell::TfoMenuVocalis::setOpener("Contatos1", [] {});
    EXPECT_TRUE(foMenuVocalis->Contatos1->isEnabled());
    EXPECT_FALSE(foMenuVocalis->Equipamento1->isEnabled());
}

// showSingle creates a window only while ref is null; a second trigger reuses and shows the same
// one.
TEST_F(MainMenuTest, ChoosingAnItemTwiceShowsTheSameWindow)
{
    TaskWindow::created = 0;
    shell::TfoMenuVocalis::setOpener("Contatos1", [] { desktop::showSingle<TaskWindow>(TaskWindow::ref); });
    new shell::TfoMenuVocalis;
    foMenuVocalis->Contatos1->trigger();
    QPointer<TaskWindow> first = TaskWindow::ref;
    foMenuVocalis->Contatos1->trigger();
    EXPECT_EQ(TaskWindow::created, 1);
    ASSERT_TRUE(first);
    EXPECT_EQ(TaskWindow::ref, first.data());
    EXPECT_TRUE(first->isVisible());

    delete first.data();  // a released window clears its reference...
    EXPECT_EQ(TaskWindow::ref, nullptr);
    foMenuVocalis->Contatos1->trigger();  // ...and the next request creates it again
    EXPECT_EQ(TaskWindow::created, 2);
    // Deleting the second window leaves no task window behind for later tests.
    delete TaskWindow::ref;
}

// The placement file is read, as the width of 1000 shows, but showing the window moves it to the
// corner at 800 by 55.
TEST_F(MainMenuTest, ShownAtTheTopLeftCornerWhateverThePlacementFileSays)
{
    const QString ini = shell::TfoMenuVocalis::placementFile();
    // The folder must not exist beforehand, so the file read is the one written here.
    ASSERT_FALSE(QDir(desktop::Paths::iniDir()).exists());
    writeFile(ini, "[foMenuVocalis]\nLeft=300\nTop=200\nWidth=1000\nHeight=600\n");
    new shell::TfoMenuVocalis;
    EXPECT_EQ(foMenuVocalis->width(), 1000);  // the stored placement was read...
    foMenuVocalis->show();
    EXPECT_EQ(foMenuVocalis->pos(), QPoint(0, 0));  // ...and the show step overrides it
    EXPECT_EQ(foMenuVocalis->size(), QSize(800, 55));
}

// The program path is set below folders that do not exist; constructing the menu must create the
// placement folder with all its parents. Closing must write the file.
TEST_F(MainMenuTest, PlacementFolderIsCreatedWithItsParents)
{
    desktop::Settings::setValue("paths/program", home.file("nao/existe/programa"));
    new shell::TfoMenuVocalis;
    EXPECT_TRUE(QDir(desktop::Paths::iniDir()).exists());
    foMenuVocalis->close();
    EXPECT_TRUE(QFile::exists(shell::TfoMenuVocalis::placementFile()));
}

// The third and fourth Branch fields come out as the context's FatModNf and TermServ. Combo
// entries show the branch code in four digits, so branch 1 reads "0001 - MATRIZ".
TEST_F(MainMenuTest, BranchLoginFillsTheContextAndShowsTheMenu)
{
    showBranchWindow({{1, "MATRIZ"}, {3, "FILIAL TRES", 164, true}});
    EXPECT_EQ(MenuFilial->windowTitle(), "Menu Empresa");
    EXPECT_EQ(MenuFilial->ComboBox1->width(), 321);
    ASSERT_EQ(MenuFilial->ComboBox1->count(), 2);
    EXPECT_EQ(MenuFilial->ComboBox1->currentText(), "0001 - MATRIZ");
    MenuFilial->ComboBox1->setCurrentIndex(1);
    MenuFilial->BtnOk->click();

    ASSERT_NE(foMenuVocalis, nullptr);
    EXPECT_TRUE(foMenuVocalis->isVisible());
    EXPECT_FALSE(MenuFilial->isVisible());
    // After login the branch choice is greyed.
    EXPECT_FALSE(MenuFilial->ComboBox1->isEnabled());
    const shell::LoginContext& ctx = shell::loginContext();
    EXPECT_EQ(ctx.Filial, 3);
    EXPECT_EQ(ctx.FilialNome, "FILIAL TRES");
    EXPECT_EQ(ctx.NomeSistema, "VOCAL-VENDA");
    EXPECT_EQ(ctx.FatModNf, 164);
    EXPECT_TRUE(ctx.TermServ);
}

// A Servidor.txt in the program folder sets TermServ to false even though the branch says true.
TEST_F(MainMenuTest, ServerMarkerFileTurnsRemotePrintingOff)
{
    writeFile(QDir(desktop::Paths::programDir()).filePath("Servidor.txt"), "");
    showBranchWindow({{1, "MATRIZ", 0, true}});
    MenuFilial->BtnOk->click();
    EXPECT_EQ(shell::loginContext().Filial, 1);
    EXPECT_FALSE(shell::loginContext().TermServ);
}

// Sair deletes the menu window and its global and shows the branch window again, with the branch
// still greyed.
TEST_F(MainMenuTest, ClosingTheMenuShowsTheBranchWindowAndTheNextLoginMakesAFreshMenu)
{
    showBranchWindow({{1, "MATRIZ"}, {3, "FILIAL TRES"}});
    MenuFilial->ComboBox1->setCurrentIndex(1);
    MenuFilial->BtnOk->click();
    QPointer<shell::TfoMenuVocalis> first = foMenuVocalis;

    first->Sair1->trigger();
    settle();
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(foMenuVocalis, nullptr);
    EXPECT_TRUE(MenuFilial->isVisible());
    EXPECT_FALSE(MenuFilial->ComboBox1->isEnabled());  // greyed: the same branch again

    // Resetting Filial means the later check for 3 passes only if this second login wrote the
    // context again.
    shell::loginContext().Filial = 0;
    MenuFilial->BtnOk->click();
    ASSERT_NE(foMenuVocalis, nullptr);
    EXPECT_TRUE(foMenuVocalis->isVisible());
    EXPECT_EQ(shell::loginContext().Filial, 3);
}

// With no branches, OK neither opens the menu nor writes anything into the context.
TEST_F(MainMenuTest, EmptyBranchTableMakesOkDoNothing)
{
    showBranchWindow({});
    EXPECT_EQ(MenuFilial->ComboBox1->count(), 0);
    MenuFilial->BtnOk->click();
    EXPECT_EQ(foMenuVocalis, nullptr);
    EXPECT_TRUE(MenuFilial->isVisible());
    EXPECT_EQ(shell::loginContext().NomeSistema, "");
}

// Closing asks first: No keeps the window, while Yes by Escape deletes it and closes the branch
// table.
TEST_F(MainMenuTest, ClosingTheBranchWindowAsksFirst)
{
    showBranchWindow({{1, "MATRIZ"}});
    dialogs.expectDlg("Deseja encerrar do programa?", MsgKind::Confirmation, Answer::No);
    MenuFilial->close();
    settle();
    ASSERT_NE(MenuFilial, nullptr);
    EXPECT_TRUE(MenuFilial->isVisible());

    dialogs.expectDlg("Deseja encerrar do programa?", MsgKind::Confirmation, Answer::Yes);
    QTest::keyClick(MenuFilial, Qt::Key_Escape);
    settle();
    EXPECT_EQ(MenuFilial, nullptr);
    EXPECT_FALSE(shell::DMFilial->TFilial.isOpen());
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join("\n").toStdString();
}

// Showing the dialog clears the stored password. Return stores what was typed and closes the
// dialog, which releases it and clears its global. Escape closes it and leaves the password empty.
TEST_F(MainMenuTest, CompanyPasswordDialogKeepsWhatWasTyped)
{
    shell::SenhaEmpresa() = "anterior";
    desktop::showSingle<shell::TfoSenhaEmpresa>(shell::foSenhaEmpresa);
    QPointer<shell::TfoSenhaEmpresa> dialog = shell::foSenhaEmpresa;
    EXPECT_EQ(dialog->windowTitle(), "Verificação de Senha");
    EXPECT_EQ(shell::SenhaEmpresa(), "");  // showing it clears the stored password
    EXPECT_EQ(dialog->EdSenha->echoMode(), QLineEdit::Password);
    QTest::keyClicks(dialog->EdSenha, "segredo");
    QTest::keyClick(dialog->EdSenha, Qt::Key_Return);
    EXPECT_EQ(shell::SenhaEmpresa(), "segredo");
    settle();
    EXPECT_TRUE(dialog.isNull());  // closing releases it
    EXPECT_EQ(shell::foSenhaEmpresa, nullptr);

    desktop::showSingle<shell::TfoSenhaEmpresa>(shell::foSenhaEmpresa);
    QTest::keyClicks(shell::foSenhaEmpresa->EdSenha, "outra");
    QTest::keyClick(shell::foSenhaEmpresa, Qt::Key_Escape);
    settle();
    EXPECT_EQ(shell::foSenhaEmpresa, nullptr);
    EXPECT_EQ(shell::SenhaEmpresa(), "");
}

}  // namespace
