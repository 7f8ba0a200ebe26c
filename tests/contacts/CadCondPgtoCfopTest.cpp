/*
 * Tests the window that links a CFOP code and complement to a payment term for each branch. The
 * fixture seeds three terms for branch 1, one term for branch 2 and two natures. Each test builds
 * the window through shown(), drives its buttons and fields as an operator would, then checks the
 * window's mode and the table rows read back. The mode is judged by the visible tab and which
 * buttons are enabled. Each dialog the window should raise is queued with dialogs.expectDlg before
 * the click or key that raises it.
 */
#include "SideRegistersFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include "common/OrderedList.h"
#include "common/ui/PendingEntries.h"
#include "contacts/CfopTerms.h"
#include "contacts/ui/CadCondPgtoPorFornCFOP.h"
#include "store/Table.h"

namespace {

using namespace sidefixture;

class CondPgtoCfop : public SideRegisters {
protected:
    // Branch 2 has only term 5, so a branch 2 row that points at term 2 finds no term. The natures
    // 1102/A and 1556/B are the pairs the nature lookup can find.
    void SetUp() override
    {
        SideRegisters::SetUp();
        addTerm(1, 1, "A VISTA");
        addTerm(1, 2, "30 DIAS");
        addTerm(1, 3, "30/60/90");
        addTerm(2, 5, "28 DIAS FILIAL 2");
        insertRow(company, "Natuoper.DB", {{"Cod_NatOpe", 1102}, {"COMPLNATOP", "A"}, {"DESC_NATOP", "Compra para comercialização"}});
        insertRow(company, "Natuoper.DB", {{"Cod_NatOpe", 1556}, {"COMPLNATOP", "B"}, {"DESC_NATOP", "Uso e consumo"}});
    }
    void addTerm(int filial, int code, const QString& descricao)
    {
        insertRow(company, "Vencto.DB", {{"Filial", filial}, {"Vct_Codigo", code}, {"Descricao", descricao}});
    }
    void addRow(int filial, int cfop, const QString& compl_, int term)
    {
        insertRow(company, "ConPagPorFornCFOP.DB",
                  {{"Filial", filial}, {"CFOP", cfop}, {"ComplCFOP", compl_}, {"Vct_Codigo", term}});
    }
    // Making the window active lets focus checks through QApplication::focusWidget see its
    // widgets. The caller owns the window, which is destroyed when the pointer goes out of scope.
    std::unique_ptr<contacts::TfoCadCondPgtoPorFornCFOP> shown()
    {
        auto w = std::make_unique<contacts::TfoCadCondPgtoPorFornCFOP>("FORNECEDOR ALFA LTDA", company);
        w->show();
        QApplication::setActiveWindow(w.get());
        return w;
    }
    // List mode means only the "Lista" tab is visible, the four browsing buttons are enabled, and
    // Gravar and Cancelar are disabled. inEntryMode demands the exact opposite for every button,
    // so a window caught between modes fails both checks.
    static bool inListMode(const contacts::TfoCadCondPgtoPorFornCFOP& w)
    {
        return visibleTabs(w.PageControl1) == QStringList{"Lista"} && w.BtIncluir->isEnabled() &&
               w.BtAlterar->isEnabled() && w.BtExcluir->isEnabled() && w.BtFechar->isEnabled() &&
               !w.BtGravar->isEnabled() && !w.BtCancelar->isEnabled();
    }
    static bool inEntryMode(const contacts::TfoCadCondPgtoPorFornCFOP& w)
    {
        return visibleTabs(w.PageControl1) == QStringList{"Cadastro"} && !w.BtIncluir->isEnabled() &&
               !w.BtAlterar->isEnabled() && !w.BtExcluir->isEnabled() && !w.BtFechar->isEnabled() &&
               w.BtGravar->isEnabled() && w.BtCancelar->isEnabled();
    }
    // Every row as "filial|cfop|compl|term|supplier".
    QStringList rows()
    {
        // Cod_Clifor is read last, so a row saved without a supplier ends in an empty field.
        return tableRows("ConPagPorFornCFOP.DB", {"Filial", "CFOP", "ComplCFOP", "Vct_Codigo", "Cod_Clifor"});
    }
    // Leaves the box as the operator does, with the Tab key.
    static void leave(QLineEdit* box)
    {
        // The box must hold focus for the Tab to move focus out of it; leaving the box this way is
        // what the tests use to set off the nature lookup.
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Tab);
    }
};

// Every branch's rows are listed; each names the term of its own branch, and a term its
// branch does not have shows nothing.
TEST_F(CondPgtoCfop, TheListShowsEveryRowWithTheTermOfItsOwnBranch)
{
    addRow(1, 5102, "A", 2);
    addRow(1, 1102, "A", 3);
    addRow(2, 1102, "A", 5);
    addRow(2, 1556, "B", 2);  // branch 2 has no term 2
    addRow(1, 1403, "C", 9);  // no term 9 anywhere
    auto w = shown();
    EXPECT_EQ(w->windowTitle(), "Cadastro de Condições de Pagamento por CFOP");
    EXPECT_EQ(w->LbNome->text(), "FORNECEDOR ALFA LTDA");
    EXPECT_TRUE(inListMode(*w));
    EXPECT_EQ(QApplication::focusWidget(), w->DBGrid1);
    EXPECT_EQ(titles(*w->DBGrid1), QStringList({"CFOP", "Compl.", "Cond. Pagamento"}));
    // Each grid row becomes "cfop|compl|term". A row whose term is missing in its own branch ends
    // in an empty third field.
    QStringList shownRows;
    for (int r = 0; r < w->DBGrid1->model()->rowCount(); ++r)
        shownRows << QStringList{column(*w->DBGrid1, 0).at(r), column(*w->DBGrid1, 1).at(r),
                                 column(*w->DBGrid1, 2).at(r)}
                         .join('|');
    // There are five rows from both branches. Their order is not checked, so each one is looked up
    // with contains.
    EXPECT_EQ(shownRows.size(), 5);
    for (const char* expected : {"5102|A|30 DIAS", "1556|B|", "1403|C|"})
        EXPECT_TRUE(shownRows.contains(expected)) << expected;
    // The pair 1102/A is listed once per branch, each time with that branch's own term: code 3 in
    // branch 1 and code 5 in branch 2.
    EXPECT_TRUE(shownRows.contains("1102|A|30/60/90"));
    EXPECT_TRUE(shownRows.contains("1102|A|28 DIAS FILIAL 2"));
}

// A list longer than one block of rows reads on past it.
TEST_F(CondPgtoCfop, TheListReadsPastItsFirstBlock)
{
    // This adds more rows than the list reads in its first block, so fetchMore is called until
    // canFetchMore turns false.
    for (int i = 0; i < 250; ++i)
        addRow(1, 1000 + i, "A", 2);
    auto list = contacts::cfopTermList(company);
    list->setOrder(contacts::CfopColumn);
    while (list->canFetchMore({}))
        list->fetchMore({});
    ASSERT_EQ(list->rowCount(), 250);
    // Ordered by CFOP, the last row (index 249) holds 1000 + 249 = 1249, and branch 1's term 2
    // reads "30 DIAS".
    EXPECT_EQ(list->value(249, "CFOP").toInt(), 1249);
    EXPECT_EQ(list->value(249, "Descricao").toString(), "30 DIAS");
}

TEST_F(CondPgtoCfop, IncluirWritesTheBranchTheCodeAndTheTermChosenAmongTheBranchsTerms)
{
    auto w = shown();
    click(w->BtIncluir);
    EXPECT_TRUE(inEntryMode(*w));
    EXPECT_EQ(QApplication::focusWidget(), w->EdCFOP);
    // Only branch 1's three terms are offered, in code order; branch 2's term 5 does not appear.
    EXPECT_EQ(testsupport::comboEntries(w->CbCondPgto), QStringList({"A VISTA", "30 DIAS", "30/60/90"}));
    w->EdCFOP->setText("1102");
    w->EdComplCFOP->setText("A");
    leave(w->EdComplCFOP);
    EXPECT_EQ(w->EdNatureza->text(), "Compra para comercialização");
    // Choosing "30 DIAS" stores its code 2, which shows in the row read back as "1|1102|A|2|".
    w->CbCondPgto->setCurrentIndex(w->CbCondPgto->findText("30 DIAS"));
    click(w->BtGravar);
    EXPECT_TRUE(inListMode(*w));
    EXPECT_EQ(rows(), QStringList{"1|1102|A|2|"});  // no supplier: the rows are shared
    EXPECT_EQ(column(*w->DBGrid1, 2), QStringList{"30 DIAS"});
}

// Leaving "CFOP" or the complement looks the nature up: a missing one is told but not
// refused, and the description of the last nature found stays.
TEST_F(CondPgtoCfop, LeavingTheCodeLooksUpTheNatureAndAMissingOneIsToldNotRefused)
{
    auto w = shown();
    click(w->BtIncluir);
    w->EdCFOP->setText("1556");
    w->EdComplCFOP->setText("B");
    // The complement is typed before the CFOP box is left, so the lookup of 1556/B finds its
    // nature.
    leave(w->EdCFOP);
    EXPECT_EQ(w->EdNatureza->text(), "Uso e consumo");
    w->EdComplCFOP->setText("Z");
    // No nature has complement Z, so the information dialog is expected. The earlier description
    // stays, and Gravar still saves the row with index 0, the term code 1.
    dialogs.expectDlg("Natureza de Operação não Cadastrada.", MsgKind::Information, Answer::Ok);
    leave(w->EdComplCFOP);
    EXPECT_EQ(w->EdNatureza->text(), "Uso e consumo");
    w->CbCondPgto->setCurrentIndex(0);
    click(w->BtGravar);
    EXPECT_EQ(rows(), QStringList{"1|1556|Z|1|"});
}

TEST_F(CondPgtoCfop, ACodeThatIsNotANumberIsToldOnLeavingAndOnGravarAndNothingIsWritten)
{
    auto w = shown();
    click(w->BtIncluir);
    // Each of the three texts raises the same error twice, once on leaving and once on Gravar. The
    // window stays in entry mode and nothing is written.
    for (const QString typed : {"51O2", "99999", "-1"}) {
        SCOPED_TRACE(typed.toStdString());
        w->EdCFOP->setText(typed);
        w->EdComplCFOP->setText("A");
        dialogs.expectDlg(QString("'%1' is not a valid integer value").arg(typed), MsgKind::Error, Answer::Ok);
        leave(w->EdCFOP);
        dialogs.expectDlg(QString("'%1' is not a valid integer value").arg(typed), MsgKind::Error, Answer::Ok);
        click(w->BtGravar);
        EXPECT_TRUE(inEntryMode(*w));
    }
    EXPECT_TRUE(rows().isEmpty());
    // Cancelar drops the pending insert and returns to list mode without writing.
    click(w->BtCancelar);
    EXPECT_TRUE(inListMode(*w));
    EXPECT_TRUE(rows().isEmpty());
}

TEST_F(CondPgtoCfop, ASecondRowWithTheSameCodeIsRefusedAndTheEntryStays)
{
    // An existing row 1102/A in branch 1 makes the new insert collide on the key.
    addRow(1, 1102, "A", 1);
    auto w = shown();
    click(w->BtIncluir);
    w->EdCFOP->setText("1102");
    w->EdComplCFOP->setText("A");
    w->CbCondPgto->setCurrentIndex(2);
    dialogs.expectDlg("Key violation.", MsgKind::Error, Answer::Ok);
    click(w->BtGravar);
    EXPECT_TRUE(inEntryMode(*w));
    // After the refusal the record is still an insert. Changing only the complement and saving
    // again writes combo index 2, which is term code 3.
    EXPECT_EQ(w->record().state(), store::CursorState::Insert);
    w->EdComplCFOP->setText("B");
    click(w->BtGravar);
    EXPECT_EQ(rows(), QStringList({"1|1102|A|1|", "1|1102|B|3|"}));
}

TEST_F(CondPgtoCfop, AlterarChangesOnlyTheTermAndExcluirAsksFirst)
{
    addRow(1, 1556, "B", 1);
    auto w = shown();
    // Alterar on the only row disables the key fields, so only the term can change. The combo
    // shows the stored term 1, and the nature is looked up when the entry opens.
    click(w->BtAlterar);
    EXPECT_TRUE(inEntryMode(*w));
    EXPECT_FALSE(w->EdCFOP->isEnabled());
    EXPECT_FALSE(w->EdComplCFOP->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), w->CbCondPgto);
    EXPECT_EQ(w->CbCondPgto->currentText(), "A VISTA");
    EXPECT_EQ(w->EdNatureza->text(), "Uso e consumo");
    w->CbCondPgto->setCurrentIndex(w->CbCondPgto->findText("30/60/90"));
    click(w->BtGravar);
    EXPECT_EQ(rows(), QStringList{"1|1556|B|3|"});

    // Answering No keeps the row; the following Yes deletes it and empties the grid.
    dialogs.expectDlg("Confirma exclusão deste registro ?", MsgKind::Confirmation, Answer::No);
    click(w->BtExcluir);
    EXPECT_EQ(rows().size(), 1);
    dialogs.expectDlg("Confirma exclusão deste registro ?", MsgKind::Confirmation, Answer::Yes);
    click(w->BtExcluir);
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_TRUE(column(*w->DBGrid1, 0).isEmpty());

    // An empty list: nothing to change or delete, nothing said.
    click(w->BtAlterar);
    click(w->BtExcluir);
    // With no rows, neither button moves the window out of list mode.
    EXPECT_TRUE(inListMode(*w));
}

TEST_F(CondPgtoCfop, OpeningAgainBringsTheSameWindowWithTheNewNameAndClosingReleasesIt)
{
    // The opener returns a window that is not modal. It is held in
    // contacts::foCadCondPgtoPorFornCFOP, and a second call hands back the same window with the
    // new name.
    auto* w = contacts::AbreCadCondPgtoPorFornCFOP("FORNECEDOR UM");
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->isModal());
    EXPECT_EQ(contacts::AbreCadCondPgtoPorFornCFOP("FORNECEDOR DOIS"), w);
    EXPECT_EQ(w->LbNome->text(), "FORNECEDOR DOIS");
    click(w->BtIncluir);
    // Closing with an entry pending asks the PendingEntries question; answering Yes lets the
    // window close.
    dialogs.expectDlg(common::PendingEntries::question(w->windowTitle()), MsgKind::Confirmation, Answer::Yes);
    w->close();
    // Deferred deletes are flushed so the window is destroyed and the global pointer cleared
    // before it is checked.
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(contacts::foCadCondPgtoPorFornCFOP, nullptr);
    EXPECT_TRUE(rows().isEmpty());  // the row being entered was dropped, as the operator chose
}

}  // namespace
