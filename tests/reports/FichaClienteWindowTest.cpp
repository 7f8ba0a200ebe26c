/*
 * Tests the client-card-by-salesperson report window. The fixture seeds salespeople of two
 * branches, two branch-1 clients and one person for client 10. Each test opens the window through
 * reports::openRelFichaCliente, and TearDown deletes reports::foRelFichaCliente before the base
 * fixture tears down. Dialogs are scripted with answerPrintDialog and dialogs.expectDlg before the
 * click that raises them. The tests check the salesperson list and defaults, that declining prints
 * nothing, and that confirming prints only the chosen salesperson's clients and hides the window.
 */
#include "ContactReportsFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include "reports/ui/RelFichaCliente.h"

namespace {

using desktop::Answer;
using desktop::MsgKind;

class FichaClienteWindow : public contactreports::ContactReports {
protected:
    void SetUp() override
    {
        ContactReports::SetUp();
        addVendedor(3, "CARLOS");
        addVendedor(7, "ANA");
        // Salesperson 5 is created with a third argument of 2, and the first test's branch-1 list
        // leaves it out.
        addVendedor(5, "DA FILIAL DOIS", 2);
        addClient(10, "CLIENTE DO CARLOS", "5133331010", 3);
        addClient(20, "CLIENTE DA ANA", "5133332020", 7);
        // The printing test expects this person's "0512" field to appear as "12/05".
        addPerson(10, 1, {"MARIO", "", "", "", "0512"});
    }
    void TearDown() override
    {
        // Deleting the shared window here keeps one test's window and selections from reaching the
        // next test.
        delete reports::foRelFichaCliente;
        ContactReports::TearDown();
    }
    static QStringList entries(const QComboBox* box) { return testsupport::comboEntries(box); }
    // Checks that the widget returned is the same object as the global foRelFichaCliente, so a
    // caller can use either.
    reports::TfoRelFichaCliente* open()
    {
        QWidget* w = reports::openRelFichaCliente();
        EXPECT_EQ(w, reports::foRelFichaCliente);
        return reports::foRelFichaCliente;
    }
};

TEST_F(FichaClienteWindow, ShowsTheBranchOneSalespeopleAfterTodosAndTheBoxUnticked)
{
    // With the operator on branch 2, the list must still hold only branch-1 salespeople, and the
    // login branch must be unchanged afterwards.
    shell::loginContext().Filial = 2;
    reports::TfoRelFichaCliente* w = open();
    EXPECT_EQ(w->windowTitle(), "Relat. Dados do Cliente p/Vendedor");
    EXPECT_EQ(entries(w->CbVendedor), QStringList({"000000-TODOS", "000003-CARLOS", "000007-ANA"}));
    EXPECT_EQ(w->CbVendedor->currentIndex(), 0);
    EXPECT_EQ(w->CkSoComDados->text(), "Imprimir só clientes c/ alguma pessoa ou equipamento");
    EXPECT_FALSE(w->CkSoComDados->isChecked());
    EXPECT_EQ(w->BotaoImprimir->text(), "Imprimir");
    EXPECT_EQ(w->BotaoFechar->text(), "Fechar");
    // The report works on branch 1 without moving the operator's other windows there.
    EXPECT_EQ(shell::loginContext().Filial, 2);

    // Each showing refills the list and selects "000000-TODOS" again; a second request
    // finds the same window.
    w->CbVendedor->setCurrentIndex(2);
    // Hiding and reopening reuses the same window; salesperson 9, added while it was hidden, must
    // appear, and the index goes back from 2 to 0.
    w->hide();
    addVendedor(9, "BRUNO");
    EXPECT_EQ(open(), w);
    EXPECT_EQ(entries(w->CbVendedor).last(), "000009-BRUNO");
    EXPECT_EQ(w->CbVendedor->currentIndex(), 0);
}

TEST_F(FichaClienteWindow, DecliningTheConfirmationPrintsNothingAndKeepsTheWindow)
{
    reports::TfoRelFichaCliente* w = open();
    // The print dialog comes before the confirmation, so both answers are queued before the click.
    answerPrintDialog(true);
    dialogs.expectDlg("Confirma Emissao", MsgKind::Confirmation, Answer::No);
    QTest::mouseClick(w->BotaoImprimir, Qt::LeftButton);
    EXPECT_TRUE(dialogs.allUsed());
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(outputWritten());
}

TEST_F(FichaClienteWindow, ImprimirPrintsTheChosenSalespersonsCardsAndClosesTheWindow)
{
    reports::TfoRelFichaCliente* w = open();
    // Index 1 is "000003-CARLOS"; ticking the box keeps client 10, which has a person.
    w->CbVendedor->setCurrentIndex(1);
    w->CkSoComDados->setChecked(true);
    answerPrintDialog(true);
    dialogs.expectDlg("Confirma Emissao", MsgKind::Confirmation, Answer::Yes);
    QTest::mouseClick(w->BotaoImprimir, Qt::LeftButton);
    EXPECT_TRUE(dialogs.allUsed());
    EXPECT_FALSE(w->isVisible());
    const QByteArray printed = output();
    EXPECT_TRUE(printed.contains("RELATORIO DE DADOS DO CLIENTE POR VENDEDOR"));
    EXPECT_TRUE(printed.contains("Vendedor: CARLOS"));
    EXPECT_TRUE(printed.contains("Cliente: CLIENTE DO CARLOS"));
    EXPECT_TRUE(printed.contains("12/05"));
    // "ANA" is neither a heading nor part of client 20's name, so its absence shows the other
    // salesperson was skipped.
    EXPECT_FALSE(printed.contains("ANA"));
}

}  // namespace
