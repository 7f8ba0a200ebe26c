// "Duplicatas por Cliente / Fornecedor", driven as the operator does; and the bills of a
// client while another workstation holds one of them.

#include <gtest/gtest.h>

#include "consult/BillsFixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "common/OrderedList.h"
#include "consult/ui/ConsDupliCliFor.h"
#include "desktop/Outside.h"
#include "desktop/Paths.h"
#include "support/StatementFaults.h"
#include "support/TestSupport.h"
#include "support/WhileAsked.h"

namespace {

using consult::TFoConsDupliCliFor;
using desktop::Answer;
using desktop::MsgKind;
using billsfixture::kClient;
using billsfixture::kToday;

// Adds client 7 with no bills, client 300 with Sistema "1", and client 400 of branch 2 beside
// kClient. Only 7 and kClient appear in the branch-1 list. Dias counts days past due up to kToday:
// A1, due 1 June, has 14, and A3, due 20 June, has -5, so kToday is 15 June.
class BillsWindow : public billsfixture::BillsData {
protected:
    void SetUp() override
    {
        BillsData::SetUp();
        insertClient(company, 1, 7, "ARMAZEM SEM TITULOS", {{"Sistema", "0"}, {"FANTASIA", "ZE DO ARMAZEM"}});
        insertClient(company, 1, 300, "FORNECEDOR", {{"Sistema", "1"}});
        insertClient(company, 2, 400, "DE OUTRA FILIAL", {{"Sistema", "0"}});
        bill("A1", {2026, 6, 1}, 100.0);  // 40.00 paid: open 60.00, 14 days late
        settle("A1", {2026, 6, 1}, {2026, 6, 5}, 40.0, 1);
        bill("A2", {2026, 5, 1}, 50.0);  // paid
        settle("A2", {2026, 5, 1}, {2026, 5, 1}, 50.0, 1);
        bill("A3", {2026, 6, 20}, 30.0);  // not yet due
    }
    // Events are processed after show(), so the window's first load has finished before any check
    // runs.
    std::unique_ptr<TFoConsDupliCliFor> open()
    {
        auto w = std::make_unique<TFoConsDupliCliFor>(place);
        w->show();
        QApplication::processEvents();
        return w;
    }
    // Reads each row's display text, so amounts come back formatted, as in "60,00".
    static QStringList column(const QTableView* grid, int col)
    {
        QStringList out;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            out << grid->model()->index(r, col).data().toString();
        return out;
    }
    static QStringList listed(const TFoConsDupliCliFor& w) { return column(w.GridClientes, 1); }
};

TEST_F(BillsWindow, OpensOnTheBranchsClientsInNameOrder)
{
    auto w = open();
    EXPECT_EQ(w->windowTitle(), "Duplicatas por Cliente / Fornecedor");
    EXPECT_EQ(w->PageControl->currentWidget(), w->TabLista);
    EXPECT_EQ(listed(*w), QStringList({"ARMAZEM SEM TITULOS", "MERCADO BOM PRECO"}));  // clients of branch 1 only
    EXPECT_EQ(testsupport::comboEntries(w->CbTipo), QStringList({"ABERTO", "PAGAS", "TODAS"}));
    EXPECT_EQ(w->CbTipo->currentText(), "ABERTO");
    EXPECT_EQ(w->CbDuplicatasPor->currentText(), "VENCIMENTO");
    EXPECT_EQ(w->CbOrdem->currentText(), "Alfabetico");
    EXPECT_EQ(w->LbPesquisa->text(), "Nome");
    EXPECT_EQ(w->LbTotal->text(), "");  // empty until the first "OK"
    EXPECT_EQ(w->currentClient(), 7);   // on the first row

    // CbOrdem indexes: 0 is Nome, 1 Codigo, 2 Nome Fantasia. By code, client 7 comes before 100;
    // by fantasy name, ZE DO ARMAZEM comes after MERCADO BOM PRECO. The loop ends on Nome, so the
    // search below is by name.
    struct Order {
        int index;
        const char* caption;
        QStringList names;
    } orders[] = {{1, "Codigo", {"ARMAZEM SEM TITULOS", "MERCADO BOM PRECO"}},
                  {2, "Nome Fantasia", {"MERCADO BOM PRECO", "ARMAZEM SEM TITULOS"}},
                  {0, "Nome", {"ARMAZEM SEM TITULOS", "MERCADO BOM PRECO"}}};
    for (const Order& o : orders) {
        w->CbOrdem->setCurrentIndex(o.index);
        EXPECT_EQ(w->LbPesquisa->text(), o.caption);
        EXPECT_EQ(listed(*w), o.names);
    }
    // Typing in the search box moves the current client to the first match.
    QTest::keyClicks(w->EdPesquisa, "mer");
    EXPECT_EQ(w->currentClient(), kClient);
}

// The list's right click has the credit bureau's consult, for the client the list stands on.
TEST_F(BillsWindow, TheListsMenuConsultsTheBureauOnTheCurrentClient)
{
    // The bureau program is resolved inside the suite's directory. Its last argument is the client
    // code the list stands on.
    desktop::Settings::setValue("outside/bureauProgram", "ConsultaBureau");
    desktop::ScriptedOutside outside;
    auto w = open();
    QTest::keyClicks(w->EdPesquisa, "mer");
    ASSERT_EQ(w->currentClient(), kClient);
    QList<QAction*> entries = w->MenuLista->actions();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries.front()->text(), "Consulta Equifax");
    // The custom context menu policy is what lets a right click on the grid open MenuLista.
    EXPECT_EQ(w->GridClientes->contextMenuPolicy(), Qt::CustomContextMenu);
    entries.front()->trigger();
    ASSERT_EQ(outside.calls().size(), 1);
    EXPECT_EQ(outside.calls().front().kind, desktop::ScriptedOutside::Call::Start);
    EXPECT_EQ(outside.calls().front().program, QDir(desktop::Paths::suiteDir()).filePath("ConsultaBureau"));
    EXPECT_EQ(outside.calls().front().arguments, (QStringList{"0", "1", QString::number(kClient)}));
}

// OK first recomputes and stores every bill's balance, A2 included, then lists only the kind asked
// for.
TEST_F(BillsWindow, OkRecomputesThenListsTheBillsOfTheKindAskedWithTotalsOfAllBills)
{
    auto w = open();
    QTest::keyClicks(w->EdPesquisa, "MERC");
    w->BotaoOK->click();
    EXPECT_EQ(w->PageControl->currentWidget(), w->TabDuplicatas);
    // "ABERTO", by due date
    EXPECT_EQ(column(w->GridDuplicatas, 0), QStringList({"A1", "A3"}));
    EXPECT_EQ(column(w->GridDuplicatas, 2), QStringList({"60,00", "30,00"}));
    EXPECT_EQ(column(w->GridDuplicatas, 3), QStringList({"60,59", "30,00"}));  // "Com Juros"
    // stored gives "Saldo|Dias". The paid bill A2 is written with zero balance and zero days even
    // though it is not listed.
    EXPECT_EQ(stored("A2"), "0.00|0");
    // the settlements of the first bill
    EXPECT_EQ(column(w->GridBaixas, 0), QStringList({"05/06/2026"}));
    EXPECT_EQ(column(w->GridBaixas, 1), QStringList({"40,00"}));
    // the header and the totals
    EXPECT_EQ(w->EdCodigo->text(), "100");
    EXPECT_EQ(w->EdNome->text(), "MERCADO BOM PRECO");
    EXPECT_EQ(w->EdCnpj->text(), "12.345.678/0001-95");
    EXPECT_EQ(w->EdPraca->text(), "CANOAS RS");
    // The totals cover all bills: 100+50+30 = 180 in all, 40+50 = 90 paid, and 180-90 = 90 open.
    // The limit left is 1000-90 = 910, and the balance with interest is 60,59+30,00 = 90,59.
    EXPECT_EQ(w->LbTotal->text(), "180,00");
    EXPECT_EQ(w->LbPago->text(), "90,00");
    EXPECT_EQ(w->LbSaldo->text(), "90,00");
    EXPECT_EQ(w->LbLimite->text(), "1.000,00");
    EXPECT_EQ(w->LbSaldoLimite->text(), "910,00");
    EXPECT_EQ(w->LbJuroMensal->text(), "2,00");
    EXPECT_EQ(w->LbSaldoJuros->text(), "90,59");
    EXPECT_EQ(w->LbDia15->text(), "");  // open orders only for variant 176

    // "PAGAS" from a date: the grid narrows, the totals do not.
    w->PageControl->setCurrentWidget(w->TabLista);
    // Returning to the Lista tab empties the bills grid.
    EXPECT_EQ(w->listedBills(), 0);  // the "Lista" tab closes the bills
    w->CbTipo->setCurrentText("PAGAS");
    QTest::keyClicks(w->EdDesde, "01052026");
    w->BotaoOK->click();
    // With "PAGAS" from 1 May, only A2 is listed, and the totals still count all three bills.
    EXPECT_EQ(column(w->GridDuplicatas, 0), QStringList({"A2"}));
    EXPECT_EQ(w->LbTotal->text(), "180,00");
    w->PageControl->setCurrentWidget(w->TabLista);
    w->EdDesde->clear();
    // From 2 May, no paid bill qualifies: the grid stays empty and the totals do not change.
    QTest::keyClicks(w->EdDesde, "02052026");
    w->BotaoOK->click();
    EXPECT_EQ(w->listedBills(), 0);
    EXPECT_EQ(w->LbTotal->text(), "180,00");
}

TEST_F(BillsWindow, AClientWithoutBillsShowsEmptyGridsAndZeroTotals)
{
    auto w = open();
    QTest::keyClicks(w->EdPesquisa, "ARM");
    w->BotaoOK->click();
    EXPECT_EQ(w->PageControl->currentWidget(), w->TabDuplicatas);
    EXPECT_EQ(w->EdNome->text(), "ARMAZEM SEM TITULOS");
    EXPECT_EQ(w->GridDuplicatas->model()->rowCount(), 0);
    EXPECT_EQ(w->GridBaixas->model()->rowCount(), 0);
    // A client with no bills shows "0,00" in each total, not the empty text shown before the first
    // OK.
    for (QLabel* total : {w->LbTotal, w->LbPago, w->LbSaldo, w->LbSaldoJuros})
        EXPECT_EQ(total->text(), "0,00") << total->objectName().toStdString();
}

TEST_F(BillsWindow, BadInputIsToldAndChangesNothing)
{
    auto w = open();
    // Code order: text that is not a whole number.
    w->CbOrdem->setCurrentIndex(1);
    QTest::keyClicks(w->EdPesquisa, "100");
    ASSERT_EQ(w->currentClient(), kClient);
    // Each expected message is queued before the keystroke that raises it.
    dialogs.expectMessage("'100x' is not a valid integer value");
    QTest::keyClicks(w->EdPesquisa, "x");
    EXPECT_EQ(w->currentClient(), kClient);

    // A date the calendar lacks: no pass, no list.
    QTest::keyClicks(w->EdDesde, "31022026");
    // The invalid date is reported in the d.m.y form shown here.
    dialogs.expectMessage("'31.02.2026' is not a valid date");
    w->BotaoOK->click();
    EXPECT_EQ(w->PageControl->currentWidget(), w->TabLista);
    // A1 keeps the 999 values it starts with, which shows that no recompute pass ran.
    EXPECT_EQ(stored("A1"), "999.00|999");
    EXPECT_EQ(w->LbTotal->text(), "");
}

TEST_F(BillsWindow, TheRecordTabShowsTheSelectedBillWithItsLookups)
{
    insertRow(company, "Banco.DB", {{"Filial", 1}, {"Cod_Banco", 3}, {"NOME", "ITAU UNIBANCO"}, {"ABREV", "ITAU"}});
    insertClient(company, 1, 5, "CONSTRUTORA MATRIZ", {{"Sistema", "0"}});
    // A0 is due 20 May, before A1, so it is the first row in due-date order.
    bill("A0", {2026, 5, 20}, 10.0, kClient, {2026, 4, 1},
         {{"Cod_Banco", 3}, {"Cod_Histo", 1}, {"Contratant", 5}, {"NUM_REGIST", "998877"}});
    auto w = open();
    QTest::keyClicks(w->EdPesquisa, "MERC");
    w->BotaoOK->click();
    ASSERT_EQ(column(w->GridDuplicatas, 0).value(0), "A0");
    w->GridDuplicatas->setCurrentIndex(w->GridDuplicatas->model()->index(0, 0));
    w->PageControl->setCurrentWidget(w->TabDados);
    const QList<QPair<const char*, const char*>> shown{
        {"Codigo", "100"},  {"Nome", "MERCADO BOM PRECO"}, {"Documento", "A0"},
        {"Entrada", "01/04/2026"}, {"Valor", "10,00"}, {"Vencimento", "20/05/2026"},
        {"Banco", "ITAU"},  {"Historico", "RECEBIMENTO"},  {"Contratante", "CONSTRUTORA MATRIZ"},
        {"Registro", "998877"}};
    for (const auto& [caption, text] : shown) {
        // dataBox finds a box by its caption and returns null when none matches; the ASSERT then
        // stops before text() is read.
        QLineEdit* box = w->dataBox(QString::fromUtf8(caption));
        ASSERT_NE(box, nullptr) << caption;
        EXPECT_EQ(box->text(), text) << caption;
        EXPECT_TRUE(box->isReadOnly());
    }
}

TEST_F(BillsWindow, BoletoActionsGoThroughTheDesktopWithTheSelectedBill)
{
    bill("A0", {2026, 5, 20}, 10.0, kClient, {2026, 4, 1}, {{"NUM_REGIST", "998877"}});
    settle("A0", {2026, 5, 20}, {2026, 5, 21}, 5.0, 1);
    desktop::Settings::setValue("boletos/itauPrefix", "3410000000001");
    desktop::Settings::setValue("boletos/itauOverdueUrl", "https://itau.example/atualiza");
    desktop::Settings::setValue("boletos/itauCopyUrl", "https://itau.example/segundavia");

    // Variant 0 disables the Itaú and Banrisul boleto actions and leaves BB enabled.
    place.fatModNf = 0;
    {
        auto w = open();
        EXPECT_FALSE(w->AcBoletoItau->isEnabled());
        EXPECT_FALSE(w->AcBoletoBanrisul->isEnabled());
        EXPECT_TRUE(w->AcBoletoBB->isEnabled());
        // BB with no program configured: the operator is told which setting is missing.
        QTest::keyClicks(w->EdPesquisa, "MERC");
        w->BotaoOK->click();
        // With boletos/bbProgram unset, BB only reports the missing setting.
        dialogs.expectMessage("Configuração ausente: boletos/bbProgram");
        w->AcBoletoBB->trigger();
    }
    // Set before open(), so the new window is built for variant 78.
    place.fatModNf = 78;
    auto w = open();
    QTest::keyClicks(w->EdPesquisa, "MERC");
    w->BotaoOK->click();
    ASSERT_EQ(column(w->GridDuplicatas, 0).value(0), "A0");
    desktop::ScriptedOutside outside;
    w->AcBoletoItau->trigger();
    ASSERT_EQ(outside.calls().size(), 2);
    // The first call is boletos/itauPrefix followed by A0's NUM_REGIST: "3410000000001" +
    // "998877".
    EXPECT_EQ(outside.calls()[0].program, "3410000000001998877");
    // A0 is past due on kToday, and the second call goes to the overdue address, not the copy
    // address.
    EXPECT_EQ(outside.calls()[1].program, "https://itau.example/atualiza");
}

TEST_F(BillsWindow, Variant176ShowsTheOpenOrdersByDayOfIssue)
{
    insertRow(company, "PDCPS.DB",
              {{"FILIAL", 1}, {"SISTEMA", "0"}, {"NUM_PDCP", 1}, {"COD_CLIFOR", kClient}, {"TIPO", "VAL"},
               {"Situacao", "1"}, {"DT_EMISSAO", QDate(2026, 6, 20)}});
    insertRow(company, "Pdcpi.DB",
              {{"Filial", 1}, {"SISTEMA", "0"}, {"Num_Pdcp", 1}, {"Cod_Clifor", kClient}, {"Num_Item", 1},
               {"QUANTIDADE", 4.0}, {"QT_ENTREGE", 1.0}, {"QT_CANCELA", 0.0}, {"PRECO_UNIT", 12.5}});
    place.fatModNf = 176;
    auto w = open();
    QTest::keyClicks(w->EdPesquisa, "MERC");
    w->BotaoOK->click();
    EXPECT_EQ(w->LbDia15->text(), "0,00");
    // The open order is 4 ordered - 1 delivered - 0 cancelled = 3 units × 12,50 = 37,50. It shows
    // under LbDia30 while LbDia15 stays at zero.
    EXPECT_EQ(w->LbDia30->text(), "37,50");
}

TEST_F(BillsWindow, AWriteOrACommitThatFailsIsShownAndOnlyWhatWasCommittedCountsAsWritten)
{
    const struct {
        const char* what;
        const char* statement;  // the one that fails: the nth of its kind on the table
        const char* table;
        int nth;
        const char* shown;
        bool listed;  // the pass went on to the list
        QStringList stored;  // A1, A2, A3
    } cases[] = {
        // The bills of the batch are undone with it: the pass stops and lists nothing.
        {"the commit", "COMMIT", "", 1,
         "Erro na consulta de duplicatas : Os saldos de 3 duplicatas não foram gravados: disco cheio", false,
         {"999.00|999", "999.00|999", "999.00|999"}},
        // One bill: its store's words, and the others are written.
        {"the second bill's write", "UPDATE", "duplicat", 2, "disco cheio", true, {"60.00|14", "999.00|999", "30.00|-5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Saldo and Dias are reset to 999 before each case, so any balance written by the pass
        // stands out.
        store::Query(company, "UPDATE Duplicat SET Saldo = 999, Dias = 999").exec();
        auto w = open();
        QTest::keyClicks(w->EdPesquisa, "MERC");
        {
            // The fault lasts only for this block; it is removed before the checks that follow.
            testsupport::StatementFaults faults(company);
            faults.fail(c.statement, c.nth, c.table);
            // The dialog must be an error answered with Ok; allUsed below shows it was raised.
            dialogs.expectDlg(QString::fromUtf8(c.shown), MsgKind::Error, Answer::Ok);
            w->BotaoOK->click();
        }
        EXPECT_TRUE(dialogs.allUsed());
        EXPECT_EQ(w->PageControl->currentWidget() == w->TabDuplicatas, c.listed);
        // In the UPDATE case only A2 is left at 999. A1 (60.00|14) and A3 (30.00|-5) are still
        // written.
        EXPECT_EQ((QStringList{stored("A1"), stored("A2"), stored("A3")}), c.stored);
    }
}

// ---- another workstation holding a bill ----

class Workstation : public testsupport::PeerProcess {
public:
    // The peer is a separate store_holder process on the same data directory. Its lock command
    // names kClient, the bill number and the entry date in ISO form.
    Workstation(const QString& dataDir, const QString& number, const QDate& entry)
        : PeerProcess("store_holder", {dataDir}),
          lock_(QStringLiteral("lock Duplicat.DB 1 0 %1 %2 %3").arg(kClient).arg(number, entry.toString(Qt::ISODate)))
    {
    }
    // "lock" puts the bill in edit on the other workstation; "release" lets it go.
    QString ask(const QString& command) { return PeerProcess::ask(command == "lock" ? lock_ : command); }

private:
    QString lock_;
};

// A1 has 60 open, A2 is fully paid and A3 has 30 open. A3 is due 3 June, which gives 12 days on
// kToday.
class BillsLock : public billsfixture::BillsData {
protected:
    void SetUp() override
    {
        BillsData::SetUp();
        bill("A1", {2026, 6, 1}, 100.0);
        settle("A1", {2026, 6, 1}, {2026, 6, 5}, 40.0, 1);
        bill("A2", {2026, 6, 2}, 50.0);
        settle("A2", {2026, 6, 2}, {2026, 6, 2}, 50.0, 1);
        bill("A3", {2026, 6, 3}, 30.0);
    }
};

TEST_F(BillsLock, GivingUpABillHeldElsewhereSkipsItOnceAndTheRestIsWritten)
{
    Workstation other(companyDir, "A2", QDate(2026, 5, 3));
    // The other process must hold A2 before the pass starts, so that the pass meets the lock.
    ASSERT_EQ(other.ask("lock"), "LOCKED");
    dialogs.expectBox("Existe outro usuário alterando este registro", "Registro bloqueado", Answer::Cancel);
    // Cancel on the lock box skips A2 for this pass only; skipped counts it.
    const consult::BillTotals t = consult::recomputeBills(place, kClient, kToday);
    EXPECT_TRUE(dialogs.allUsed());
    EXPECT_EQ(t.skipped, 1);
    EXPECT_EQ(stored("A1"), "60.00|14");
    EXPECT_EQ(stored("A2"), "999.00|999");  // left as it was
    EXPECT_EQ(stored("A3"), "30.00|12");
    // still counted, with the balance its settlements give
    EXPECT_DOUBLE_EQ(t.total, 180.0);
    EXPECT_DOUBLE_EQ(t.pago, 90.0);
    EXPECT_DOUBLE_EQ(t.saldo, 90.0);
    EXPECT_EQ(other.ask("release"), "RELEASED");

    // The next pass, with the bill free, writes it without asking.
    consult::recomputeBills(place, kClient, kToday);
    EXPECT_EQ(stored("A2"), "0.00|0");
}

TEST_F(BillsLock, OkAfterTheOtherWorkstationLetsGoWritesTheBill)
{
    Workstation other(companyDir, "A2", QDate(2026, 5, 3));
    ASSERT_EQ(other.ask("lock"), "LOCKED");
    QString released;
    // WhileAsked runs the release while the lock box is on screen. Answering Ok then retries A2
    // and finds it free.
    testsupport::WhileAsked answers([&] { released = other.ask("release"); });
    answers.expectBox("Existe outro usuário alterando este registro", "Registro bloqueado", Answer::Ok);
    const consult::BillTotals t = consult::recomputeBills(place, kClient, kToday);
    EXPECT_EQ(released, "RELEASED");
    EXPECT_TRUE(answers.allUsed());
    EXPECT_EQ(t.skipped, 0);
    EXPECT_EQ(stored("A2"), "0.00|0");
    EXPECT_EQ(stored("A3"), "30.00|12");
}

TEST_F(BillsLock, ASettlementPostedWhileTheOperatorWaitsOnTheLockCountsInTheBalanceWritten)
{
    // The other workstation has A3 in edit to settle 10.00 of it: it adds the settlement,
    // then saves the bill with its new balance, while the lock dialog is on the screen here.
    Workstation other(companyDir, "A3", QDate(2026, 5, 4));
    ASSERT_EQ(other.ask("lock"), "LOCKED");
    QStringList peer;
    testsupport::WhileAsked answers([&] {
        // While the box is up, the peer adds a 10,00 settlement to A3 and saves its balance as 20;
        // each reply is POSTED.
        peer << other.ask("insert BAIXADPL.DB Filial=1 SISTEMA=0 Cod_Clifor=100 DUPLICATA=A3 DATA_ENT=2026-05-04 "
                          "DATA_PAG=2026-06-10 Sequencia=1 VALOR=10 Cod_Histo=1")
             << other.ask("post Saldo=20");
    });
    answers.expectBox("Existe outro usuário alterando este registro", "Registro bloqueado", Answer::Ok);
    const consult::BillTotals t = consult::recomputeBills(place, kClient, kToday);
    EXPECT_EQ(peer, QStringList({"POSTED", "POSTED"}));
    EXPECT_TRUE(answers.allUsed());
    EXPECT_EQ(stored("A3"), "20.00|12");
    // The pass reads the new settlement after the wait: paid is 40+50+10 = 100, open is 180-100 =
    // 80, and A3 is stored with 20.
    EXPECT_DOUBLE_EQ(t.pago, 100.0);
    EXPECT_DOUBLE_EQ(t.saldo, 80.0);
}

}  // namespace
