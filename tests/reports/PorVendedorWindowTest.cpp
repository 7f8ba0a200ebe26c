/*
 * Drives the TfoRelPorVendedor window through openRelPorVendedor, checking its captions and
 * defaults, its salesperson list, and what the Imprimir button does. The fixture seeds two
 * branch-1 salespeople, one salesperson of branch 2, and one client whose person has a birthday.
 * TearDown deletes the window through the global foRelPorVendedor, which openRelPorVendedor fills.
 * Print and confirmation dialogs are answered in advance with answerPrintDialog and expectDlg, in
 * the order the button raises them.
 */
#include "ContactReportsFixture.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "reports/ui/RelPorVendedor.h"

namespace {

using desktop::Answer;
using desktop::MsgKind;

class PorVendedorWindow : public contactreports::ContactReports {
protected:
    void SetUp() override
    {
        ContactReports::SetUp();
        addVendedor(3, "CARLOS");
        addVendedor(7, "ANA");
        addVendedor(5, "DA FILIAL DOIS", 2);
        addClient(10, "CLIENTE DO CARLOS", "5133331010", 3);
        addPerson(10, 1, {"MARIO", "", "", "", "1503"});
    }
    void TearDown() override
    {
        // open() hands back the same instance within a test, so the window is deleted here through
        // the global pointer.
        delete reports::foRelPorVendedor;
        ContactReports::TearDown();
    }
    static QStringList entries(const QComboBox* box) { return testsupport::comboEntries(box); }
    reports::TfoRelPorVendedor* open()
    {
        QWidget* w = reports::openRelPorVendedor();
        // openRelPorVendedor returns the window it also stores in foRelPorVendedor, and the test
        // requires the two to agree.
        EXPECT_EQ(w, reports::foRelPorVendedor);
        return reports::foRelPorVendedor;
    }
};

TEST_F(PorVendedorWindow, ShowsTheBranchOneSalespeopleAfterTodosAndTheDefaults)
{
    // The operator is logged into branch 2, yet the list shows branch 1's salespeople. ANA (7)
    // follows CARLOS (3), so the order is by code, not by name.
    shell::loginContext().Filial = 2;
    reports::TfoRelPorVendedor* w = open();
    EXPECT_EQ(w->windowTitle(), "Relatório por Vendedor");
    EXPECT_EQ(entries(w->CbVendedor), QStringList({"000000-TODOS", "000003-CARLOS", "000007-ANA"}));
    EXPECT_EQ(w->CbVendedor->currentIndex(), 0);
    EXPECT_EQ(w->GbTipo->title(), " Tipo ");
    EXPECT_EQ(w->RbContatos->text(), "Clientes com contatos realizados");
    EXPECT_EQ(w->RbAniversarios->text(), "Pessoas por data de aniversário");
    EXPECT_TRUE(w->RbContatos->isChecked());
    EXPECT_EQ(w->GbAniversario->title(), " Dia/Mês de Aniversário ");
    EXPECT_EQ(w->GbPeriodo->title(), " Período dos Contatos ");
    EXPECT_EQ(w->EdClienteInicial->text(), "000000");
    EXPECT_EQ(w->EdClienteFinal->text(), "999999");
    // The report works on branch 1 without moving the operator's other windows there.
    EXPECT_EQ(shell::loginContext().Filial, 2);

    // Each showing refills the list and selects "000000-TODOS" again; a second request
    // finds the same window.
    w->CbVendedor->setCurrentIndex(2);
    w->hide();
    addVendedor(9, "BRUNO");
    EXPECT_EQ(open(), w);
    EXPECT_EQ(entries(w->CbVendedor).last(), "000009-BRUNO");
    EXPECT_EQ(w->CbVendedor->currentIndex(), 0);
}

TEST_F(PorVendedorWindow, ImprimirPrintsTheChosenListingAndClosesTheWindow)
{
    reports::TfoRelPorVendedor* w = open();
    // Index 1 is 000003-CARLOS, the salesperson of client 10, whose person MARIO has the birthday
    // 1503.
    w->CbVendedor->setCurrentIndex(1);
    w->RbAniversarios->setChecked(true);
    answerPrintDialog(true);
    dialogs.expectDlg("Confirma Emissao", MsgKind::Confirmation, Answer::Yes);
    QTest::mouseClick(w->BotaoImprimir, Qt::LeftButton);
    EXPECT_TRUE(dialogs.allUsed());
    EXPECT_FALSE(w->isVisible());
    const QByteArray printed = output();
    EXPECT_TRUE(printed.contains("RELATORIO DE PESSOAS POR DATA DE ANIVERSARIO"));
    EXPECT_TRUE(printed.contains("Vendedor: CARLOS"));
    EXPECT_TRUE(printed.contains("MARIO"));
    EXPECT_TRUE(printed.contains("03/15"));
}

TEST_F(PorVendedorWindow, DecliningOrATypingErrorPrintsNothingAndKeepsTheWindow)
{
    reports::TfoRelPorVendedor* w = open();
    answerPrintDialog(true);
    // On the first click the operator answers No to the confirmation, so nothing prints.
    dialogs.expectDlg("Confirma Emissao", MsgKind::Confirmation, Answer::No);
    QTest::mouseClick(w->BotaoImprimir, Qt::LeftButton);

    // The contacts listing reads its period; the list can be typed into.
    QTest::keyClicks(w->EdDataInicial, "01122026");
    QTest::keyClicks(w->EdDataFinal, "31122026");
    // The whole typed text "CARLOS" holds no code, so the conversion fails after confirmation. The
    // window stays open and no output is written.
    w->CbVendedor->setEditText("CARLOS");
    answerPrintDialog(true);
    dialogs.expectDlg("Confirma Emissao", MsgKind::Confirmation, Answer::Yes);
    dialogs.expectDlg("'CARLOS' is not a valid integer value", MsgKind::Error, Answer::Ok);
    QTest::mouseClick(w->BotaoImprimir, Qt::LeftButton);

    EXPECT_TRUE(dialogs.allUsed());
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(outputWritten());
}

}  // namespace
