/*
 * Drives the agenda panel through real key and mouse events, on a fixture holding salesperson 3,
 * client 10 and one contact with next-contact date day(10). SetUp shows the panel and makes it the
 * active window so the focus checks mean something. A signal spy counts backToChooser, which tells
 * each test whether the panel was left. Printing needs the print-type dialog's answer and then the
 * queued "Confirma Emissao" answer, and output() or outputWritten() shows what reached the report
 * file.
 */
#include "ContactReportsFixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "reports/Agenda.h"
#include "reports/ui/AgendaPanel.h"

namespace {

using desktop::Answer;
using desktop::MsgKind;

class AgendaPanel : public contactreports::ContactReports {
protected:
    void SetUp() override
    {
        ContactReports::SetUp();
        addVendedor(3, "CARLOS ALBERTO");
        addClient(10, "ACME", "5133334444");
        addContact({10, 1, 3, day(1), day(10), 0, "ligar"});
        // The salesperson's code, name and branch are set before showing; request() later returns
        // these values next to the typed dates.
        panel.setVendedor(3, "CARLOS ALBERTO", 1);
        panel.show();
        QApplication::setActiveWindow(&panel);
    }
    void type(QLineEdit* e, const QString& text)
    {
        e->clear();
        // Clearing first, then typing key by key, lets the input mask take the digits as a user's
        // typing would.
        QTest::keyClicks(e, text);
    }
    void typePeriod(const QString& de = "01122026", const QString& ate = "31122026")
    {
        type(panel.EdDataInicial, de);
        type(panel.EdDataFinal, ate);
    }

    reports::AgendaPanel panel;
    // Declared after panel because members are built in declaration order, and the spy needs the
    // panel to exist.
    QSignalSpy back{&panel, &reports::AgendaPanel::backToChooser};
};

TEST_F(AgendaPanel, ShowsTheChosenSalespersonReadOnlyWithEmptyDatesAndTheWholeClientRange)
{
    EXPECT_EQ(panel.LbVendedor->text(), "Vendedor");
    EXPECT_EQ(panel.EdVendedor->text(), "CARLOS ALBERTO");
    EXPECT_TRUE(panel.EdVendedor->isReadOnly());
    EXPECT_EQ(panel.EdDataInicial->displayText(), "__/__/____");
    EXPECT_EQ(panel.EdDataFinal->displayText(), "__/__/____");
    EXPECT_EQ(panel.EdClienteInicial->text(), "0");
    EXPECT_EQ(panel.EdClienteFinal->text(), "999999");
    EXPECT_EQ(panel.BotaoImprimir->text(), "Imprimir");
    EXPECT_EQ(panel.BotaoFechar->text(), "Fechar");
    EXPECT_TRUE(panel.EdDataInicial->hasFocus());
    // Brought in front again, it starts at the first date, wherever the focus was.
    panel.EdClienteFinal->setFocus();
    panel.hide();
    panel.show();
    QApplication::setActiveWindow(&panel);
    EXPECT_TRUE(panel.EdDataInicial->hasFocus());

    // The digits typed fill the mask; the request carries what the fields hold.
    typePeriod();
    // The digits "01122026" typed into the mask read back as "01/12/2026".
    const reports::AgendaRequest r = panel.request();
    EXPECT_EQ(r.de, "01/12/2026");
    EXPECT_EQ(r.ate, "31/12/2026");
    EXPECT_EQ(r.vendedor, 3);
    EXPECT_EQ(r.filial, 1);
    EXPECT_EQ(r.vendedorNome, "CARLOS ALBERTO");
}

TEST_F(AgendaPanel, FecharGoesBackToTheChooser)
{
    QTest::mouseClick(panel.BotaoFechar, Qt::LeftButton);
    EXPECT_EQ(back.count(), 1);
    EXPECT_FALSE(outputWritten());
}

TEST_F(AgendaPanel, ImprimirPrintsAfterThePrintTypeAndTheConfirmationThenGoesBack)
{
    typePeriod();
    // The print-type answer is queued before the click, and the confirmation comes after it; only
    // when both are accepted does the report print and backToChooser fire once.
    answerPrintDialog(true);
    dialogs.expectDlg("Confirma Emissao", MsgKind::Confirmation, Answer::Yes);
    QTest::mouseClick(panel.BotaoImprimir, Qt::LeftButton);
    EXPECT_TRUE(dialogs.allUsed());
    EXPECT_EQ(back.count(), 1);
    const QByteArray printed = output();
    EXPECT_TRUE(printed.startsWith(contactreports::kPageStart));
    EXPECT_TRUE(printed.contains("AGENDA DE CONTATOS COM CLIENTES DE: 01/12/2026 A 31/12/2026"));
    EXPECT_TRUE(printed.contains("Vendedor: CARLOS ALBERTO"));
    EXPECT_TRUE(printed.contains("ACME"));
}

TEST_F(AgendaPanel, DecliningThePrintTypeOrTheConfirmationOrATypingErrorKeepsThePanel)
{
    typePeriod();
    answerPrintDialog(false);  // closed: no question follows
    QTest::mouseClick(panel.BotaoImprimir, Qt::LeftButton);

    // Print type accepted but confirmation declined: nothing is printed and the panel stays.
    answerPrintDialog(true);
    dialogs.expectDlg("Confirma Emissao", MsgKind::Confirmation, Answer::No);
    QTest::mouseClick(panel.BotaoImprimir, Qt::LeftButton);

    // "3112" leaves the final date half filled; the error comes only after the confirmation and
    // quotes the text the mask gives, "31/12/".
    typePeriod("01122026", "3112");
    answerPrintDialog(true);
    dialogs.expectDlg("Confirma Emissao", MsgKind::Confirmation, Answer::Yes);
    dialogs.expectDlg("'31/12/' is not a valid date", MsgKind::Error, Answer::Ok);
    QTest::mouseClick(panel.BotaoImprimir, Qt::LeftButton);

    EXPECT_TRUE(dialogs.allUsed());
    EXPECT_EQ(back.count(), 0);
    EXPECT_FALSE(outputWritten());
}

}  // namespace
