// The client register window, driven headless as an operator would drive it.
#include "clifor/RegisterWindowFixture.h"

namespace {

using clifor::TFoCadastroCliFor;
using registerwindow::CadastroCliForTest;
using registerwindow::ScriptedPassword;

// Opening with no parameters set: supplier caption, every situation listed in name order, only the
// Lista tab, browse buttons enabled, and exactly one access log row.
TEST_F(CadastroCliForTest, OpeningLogsListsTheBranchByNameAndShowsOnlyTheList)
{
    TFoCadastroCliFor* w = open();
    EXPECT_EQ(w->windowTitle(), "Cadastro de fornecedores");
    // Name order puts ANA COSTA (20) first and MARIA SILVA (10) last, so the list is not in code
    // order.
    EXPECT_EQ(listed(w), QList<int>({20, 30, 949999, 950000, 10}));  // every situation, names in order
    EXPECT_EQ(w->CbOrdem->currentText(), "Nome");
    EXPECT_EQ(w->LbPesquisa->text(), "Nome");
    EXPECT_EQ(w->CbSituacao->currentText(), "Todos");
    EXPECT_EQ(visibleTabs(w), QStringList({"Lista"}));
    EXPECT_TRUE(w->BtnIncluir->isEnabled());
    EXPECT_TRUE(w->BtnFechar->isEnabled());
    EXPECT_FALSE(w->BtnCancelar->isEnabled());
    const QList<QVariantMap> log = logRows();
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0].value("Janela").toString(), "FoCadastroCliFor");
    EXPECT_EQ(log[0].value("Acao").toString(), "A");
    EXPECT_EQ(log[0].value("Log").toString(), "Acesso Cad Clifor");
    EXPECT_EQ(clifor::AbreCadastroCliFor(), w);  // a second request brings the same window
}

// relatorioCliFor "0" turns the caption to clients, and the parameter makes the window start on
// active clients, which leaves out inactive 30.
TEST_F(CadastroCliForTest, CaptionAndSituationFollowSelectorAndParameter)
{
    clifor::relatorioCliFor() = "0";
    setParameter("MostrarClientesAtivosCadCli", {}, true);
    TFoCadastroCliFor* w = open();
    EXPECT_EQ(w->windowTitle(), "Cadastro de clientes");
    EXPECT_EQ(w->CbSituacao->currentText(), "Ativos");
    EXPECT_FALSE(listed(w).contains(30));
    // setCurrentText is no click, so the situation handler is called by hand to refilter; Inativos
    // then leaves only 30.
    w->CbSituacao->setCurrentText("Inativos");
    w->CbSituacaoClick();
    EXPECT_EQ(listed(w), QList<int>({30}));
}

TEST_F(CadastroCliForTest, RefusedAccessCodeClosesTheWindow)
{
    // An access password is set on code 14 and the typed answer is cleared, so the prompt is
    // refused.
    setAccessPassword(14, "segredo");
    password.typed.reset();
    QPointer<TFoCadastroCliFor> w = open();
    // QPointer turns null if the window deletes itself; either deletion or hiding within 30
    // seconds counts as closed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.isNull() || !w->isVisible(); }, 30000));
    EXPECT_EQ(password.asked, QList<int>({14}));
}

// Under installation 132, a USU operator sees no supplier (30, 950000) in any situation, while SUP
// sees them.
TEST_F(CadastroCliForTest, UsuOperatorOfInstallation132ListsClientsOnly)
{
    for (const char* nivel : {"USU", "SUP"}) {
        shell::loginContext().FatModNf = 132;
        shell::loginContext().Nivel = nivel;
        TFoCadastroCliFor* w = open();
        for (const char* situacao : {"Ativos", "Inativos", "Todos"}) {
            w->CbSituacao->setCurrentText(situacao);
            w->CbSituacaoClick();
            const QList<int> codes = listed(w);
            const bool anySupplier = codes.contains(30) || codes.contains(950000);
            EXPECT_EQ(anySupplier, QString(nivel) == "SUP") << nivel << " " << situacao;
        }
        // The window is deleted so the next pass opens a new one under the new level.
        delete w;
    }
}

// Each case sets the order and types the text; the list must then stand on the given code.
TEST_F(CadastroCliForTest, SearchBoxPositionsByTheOrder)
{
    struct Case {
        const char* order;
        const char* typed;
        int code;
    };
    // Lowercase "ant" lands on 30, ANTONIO LIMA, so a name search does not depend on case.
    const Case cases[] = {
        {"Codigo", "20", 20},
        {"Codigo", "949999", 949999},
        {"Nome", "ant", 30},
        {"Nome", "BETO", 949999},
        {"Cgc", "152998224725", 20},
        {"Cgc", "111222333000181", 10},
        {"Cgc", "311222333000181", 30},
    };
    TFoCadastroCliFor* w = open();
    for (const Case& c : cases) {
        w->CbOrdem->setCurrentText(c.order);
        w->EdPesquisa->setText(c.typed);
        EXPECT_EQ(w->currentCode(), c.code) << c.order << " " << c.typed;
    }
}

// The label reads "Código" in code order. Each non-digit entry raises one "Codigo invalido" error
// and the box is rewritten: "20a" keeps its leading digits as "20", while "x" has none and becomes
// "0".
TEST_F(CadastroCliForTest, TextThatIsNoCodeIsCorrected)
{
    TFoCadastroCliFor* w = open();
    w->CbOrdem->setCurrentText("Codigo");
    EXPECT_EQ(w->LbPesquisa->text(), "Código");
    dialogs.expectDlg("Codigo invalido", desktop::MsgKind::Error, desktop::Answer::Ok);
    w->EdPesquisa->setText("20a");
    EXPECT_EQ(w->EdPesquisa->text(), "20");
    EXPECT_EQ(w->currentCode(), 20);
    dialogs.expectDlg("Codigo invalido", desktop::MsgKind::Error, desktop::Answer::Ok);
    w->EdPesquisa->setText("x");
    EXPECT_EQ(w->EdPesquisa->text(), "0");
}

TEST_F(CadastroCliForTest, AdvancedSearchClosedWithoutChoiceLeavesTheList)
{
    TFoCadastroCliFor* w = open();
    select(w, 949999);
    {
        // The signal blocker stops the list repositioning on "SILVA", so only the advanced search
        // can move it.
        const QSignalBlocker quiet(w->EdPesquisa);
        w->EdPesquisa->setText("SILVA");
    }
    // Rejecting the search dialog must leave the position and the Nome order as they were.
    desktop::queueModalHandler([](QDialog& d) { d.reject();
        return 0;
    });
    w->BtnPesqAvancadaClick();
    EXPECT_EQ(w->currentCode(), 949999);
    EXPECT_EQ(w->CbOrdem->currentText(), "Nome");

    // Double-clicking row 0 of the dialog's grid chooses that client; the window then switches to
    // code order with "10" in the box.
    desktop::queueModalHandler([](QDialog& d) {
        auto* grid = d.findChild<QTableView*>("DBGrid1");
        emit grid->doubleClicked(grid->model()->index(0, 0));
        return d.result();
    });
    w->BtnPesqAvancadaClick();
    EXPECT_EQ(w->CbOrdem->currentText(), "Codigo");
    EXPECT_EQ(w->EdPesquisa->text(), "10");
    EXPECT_EQ(w->currentCode(), 10);
}

TEST_F(CadastroCliForTest, InsertFillsDefaultsAndCancelGivesTheCodeBack)
{
    // The country parameter supplies the default Cod_Pais, and the scripted "Codigo" input answers
    // the new client's code with 41.
    setParameter("CodPaisPadraoCadClifor", "1058", false);
    TFoCadastroCliFor* w = open();
    dialogs.expectInput("Codigo", QString("41"));
    w->BtnIncluirClick();
    ASSERT_EQ(w->state(), TFoCadastroCliFor::State::Insert);
    EXPECT_EQ(clifor::RegisterOperation(), "I");
    EXPECT_EQ(visibleTabs(w), QStringList({"Endereço", "Dados Complementares", "Observações", "Pessoas"}));
    EXPECT_EQ(w->PageControl1->currentWidget(), w->TabEndereco);
    EXPECT_EQ(w->fieldText("Cod_Clifor"), "41");
    EXPECT_EQ(w->fieldText("Ativo"), "S");
    EXPECT_EQ(w->fieldText("ConsumidorFinal"), "S");
    EXPECT_EQ(w->fieldText("Cod_Pais"), "1058");
    EXPECT_EQ(w->fieldText("DATA_CAD"), QDate::currentDate().toString("dd/MM/yyyy"));
    EXPECT_FALSE(w->CkWebFactoring->isVisible());
    EXPECT_TRUE(exists("CLIFOR2", 41));  // the complement is posted at once
    // lastClientCode follows the code just taken, 41.
    EXPECT_EQ(lastClientCode(), 41);
    // The complement in edit is the new client's, not the one of the client the cursor
    // stood on (20, which has one): that one is neither changed nor locked.
    store::Table& c2 = clifor::DMClifor->clifor2();
    EXPECT_EQ(c2.state(), store::CursorState::Edit);
    EXPECT_EQ(c2.value("Cod_Clifor").toInt(), 41);
    EXPECT_EQ(c2.value("NOMEPAI").toString(), "");
    {
        store::Table other(company, "CLIFOR2.DB");
        other.open();
        ASSERT_TRUE(other.findKey({1, 20}));
        EXPECT_EQ(other.value("NOMEPAI").toString(), "PAI DA ANA");
        EXPECT_NO_THROW(other.edit());
        other.cancel();
    }
    // While inserting, Incluir and Fechar are off and only Cancelar leads out.
    EXPECT_FALSE(w->BtnIncluir->isEnabled());
    EXPECT_FALSE(w->BtnFechar->isEnabled());
    EXPECT_TRUE(w->BtnCancelar->isEnabled());

    // Cancelling removes both the client and its complement and gives code 41 back, so
    // lastClientCode returns to 40.
    w->BtnCancelarClick();
    EXPECT_EQ(w->state(), TFoCadastroCliFor::State::Browse);
    EXPECT_FALSE(exists("CLIFOR", 41));
    EXPECT_FALSE(exists("CLIFOR2", 41));
    EXPECT_EQ(lastClientCode(), 40);
    EXPECT_EQ(visibleTabs(w), QStringList({"Lista"}));
    // The complement follows the client cursor's own row again.
    EXPECT_EQ(c2.state(), store::CursorState::Browse);
    // An empty cursor (both eof and bof) has no row to compare, so the check runs only when a row
    // is current.
    if (!(c2.eof() && c2.bof()))
        EXPECT_EQ(c2.value("Cod_Clifor").toInt(), clifor::DMClifor->clifor().value("Cod_Clifor").toInt());
    // Cancel removes only 41's complement; client 20's stays.
    EXPECT_TRUE(exists("CLIFOR2", 20));
}

// Code 131 guards alteration only from the reserved codes on: 949999 opens without a prompt,
// 950000 asks.
TEST_F(CadastroCliForTest, AlterAsksCode131FromTheReservedCodesOn)
{
    setAccessPassword(131, "gerente");
    TFoCadastroCliFor* w = open();
    select(w, 949999);
    w->BtnAlterarClick();
    EXPECT_TRUE(password.asked.isEmpty());
    ASSERT_EQ(w->state(), TFoCadastroCliFor::State::Alter);
    EXPECT_FALSE(w->CkWebFactoring->isHidden());  // 949999 is above 899999
    EXPECT_TRUE(exists("CLIFOR2", 949999));      // made for the client when missing
    // The Crédito tab shows in Alter for 949999; in Consult of client 20 below it stays hidden.
    EXPECT_TRUE(visibleTabs(w).contains("Crédito"));
    w->BtnCancelarClick();

    select(w, 950000);
    // The cleared answer refuses the prompt, so the record stays in Browse.
    password.typed.reset();
    w->BtnAlterarClick();
    EXPECT_EQ(password.asked, QList<int>({131}));
    EXPECT_EQ(w->state(), TFoCadastroCliFor::State::Browse);
}

TEST_F(CadastroCliForTest, AlterWritesBoundBoxesIntoTheRowAndKeepsHeldOnes)
{
    TFoCadastroCliFor* w = open();
    select(w, 10);
    // Double-clicking the current grid row acts as Alterar.
    emit w->DBGrid1->doubleClicked(w->DBGrid1->currentIndex());  // as "Alterar"
    ASSERT_EQ(w->state(), TFoCadastroCliFor::State::Alter);
    EXPECT_EQ(w->fieldText("NOME"), "MARIA SILVA");
    // A 14-digit CGC is shown with the company mask; client 20's 11-digit one, below, gets the
    // person mask.
    EXPECT_EQ(w->LbCgcFormatado->text(), "11.222.333/0001-81");
    EXPECT_TRUE(w->CkWebFactoring->isHidden());
    auto* complemento = static_cast<QLineEdit*>(w->fieldControl("COMPLEMENTO"));
    auto* nome = static_cast<QLineEdit*>(w->fieldControl("NOME"));
    // COMPLEMENTO reaches the row as it is typed, while the row keeps "MARIA SILVA" after "X" is
    // typed into NOME.
    QTest::keyClicks(complemento, "SALA 2");
    QTest::keyClicks(nome, "X");
    EXPECT_EQ(clifor::DMClifor->clifor().value("COMPLEMENTO").toString(), "SALA 2");
    EXPECT_EQ(clifor::DMClifor->clifor().value("NOME").toString(), "MARIA SILVA");
    // Cancel discards the row change, so COMPLEMENTO is empty again.
    w->BtnCancelarClick();
    EXPECT_EQ(clifor::DMClifor->clifor().value("COMPLEMENTO").toString(), "");
}

// Consult turns off every listed action button, leaving Cancelar, and cancelling returns to client
// 20.
TEST_F(CadastroCliForTest, ConsultEnablesOnlyCancel)
{
    TFoCadastroCliFor* w = open();
    select(w, 20);
    w->BtnConsultarClick();
    EXPECT_EQ(w->state(), TFoCadastroCliFor::State::Consult);
    EXPECT_EQ(w->LbCgcFormatado->text(), "529.982.247-25");
    EXPECT_FALSE(visibleTabs(w).contains("Crédito"));
    for (QPushButton* b : {w->BtnIncluir, w->BtnAlterar, w->BtnExcluir, w->BtnFechar, w->BtnConsultar})
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
    EXPECT_TRUE(w->BtnCancelar->isEnabled());
    w->BtnCancelarClick();
    EXPECT_EQ(w->currentCode(), 20);
}

// Deletion asks for confirmation and then for a reason of at least 10 characters.
TEST_F(CadastroCliForTest, DeleteNeedsAReasonOfTenCharacters)
{
    const QString confirm =
        "Confirma exclusao do registro?\n\nNa tela a seguir, informe o motivo da exclusão com no mínimo 10 "
        "caracteres...";
    const QString refused = "ATENÇÃO : Cliente\\Fornecedor não excluido, você precisa informar o motivo da "
                            "exclusão... tente novamente!";
    TFoCadastroCliFor* w = open();
    select(w, 10);
    // Answering No ends the attempt with no further dialog.
    dialogs.expectDlg(confirm, desktop::MsgKind::Confirmation, desktop::Answer::No);
    w->BtnExcluirClick();
    dialogs.expectDlg(confirm, desktop::MsgKind::Confirmation, desktop::Answer::Yes);
    // Nine characters are one short: the error is shown, the row stays, and nothing is logged.
    dialogs.expectInput("Motivo :", QString("123456789"));
    dialogs.expectDlg(refused, desktop::MsgKind::Error, desktop::Answer::Ok);
    w->BtnExcluirClick();
    EXPECT_TRUE(exists("CLIFOR", 10));
    EXPECT_EQ(logRows().size(), 1);  // the opening only

    dialogs.expectDlg(confirm, desktop::MsgKind::Confirmation, desktop::Answer::Yes);
    // Ten characters are enough: client, complement and list entry go, and an "X" row is logged.
    dialogs.expectInput("Motivo :", QString("1234567890"));
    w->BtnExcluirClick();
    EXPECT_FALSE(exists("CLIFOR", 10));
    EXPECT_FALSE(exists("CLIFOR2", 10));
    const QList<QVariantMap> log = logRows();
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[1].value("Acao").toString(), "X");
    // The log text carries the code, name, the CGC digits without mask, and the reason.
    EXPECT_EQ(log[1].value("Log").toString(), "Exclusão de Cliente |10 | MARIA SILVA |Cgc 11222333000181|Motivo:1234567890");
    EXPECT_FALSE(listed(w).contains(10));
}

TEST_F(CadastroCliForTest, EnterMovesThroughTheRecordBoxes)
{
    TFoCadastroCliFor* w = open();
    // The window is activated and events processed so focus changes take effect before the focus
    // checks.
    w->activateWindow();
    QApplication::processEvents();
    // The window opens with the search box focused; typing positions the list.
    ASSERT_EQ(QApplication::focusWidget(), w->EdPesquisa);
    QTest::keyClicks(w->EdPesquisa, "ana");
    EXPECT_EQ(w->currentCode(), 20);
    QTest::keyClick(w->EdPesquisa, Qt::Key_Return);
    // Enter in the search box moves focus to the order box rather than searching again.
    EXPECT_EQ(QApplication::focusWidget(), w->CbOrdem);
    EXPECT_EQ(w->EdPesquisa->text(), "ana");  // Enter is no new search

    w->BtnConsultar->setFocus();
    QTest::keyClick(w->BtnConsultar, Qt::Key_Return);  // Enter on a button presses it
    ASSERT_EQ(w->state(), TFoCadastroCliFor::State::Consult);
    QWidget* nome = w->fieldControl("NOME");
    nome->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), nome);
    QTest::keyClick(nome, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->fieldControl("Sistema"));  // the box after "Nome"
    QTest::keyClick(w->MemoObservacao, Qt::Key_Return);  // the memo keeps Enter as a new line
    EXPECT_EQ(w->MemoObservacao->toPlainText(), "\n");
    w->BtnCancelar->setFocus();
    // Key_Enter, the keypad key, presses the focused button just as Return does.
    QTest::keyClick(w->BtnCancelar, Qt::Key_Enter);
    EXPECT_EQ(w->state(), TFoCadastroCliFor::State::Browse);
}

// Widens column 3 to 333, closes, and flushes deferred deletes so the window is destroyed and the
// global pointer cleared before reopening.
TEST_F(CadastroCliForTest, ClosingSavesTheListLayoutAndReleasesTheWindow)
{
    QPointer<TFoCadastroCliFor> w = open();
    w->DBGrid1->horizontalHeader()->resizeSection(3, 333);
    w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(clifor::FoCadastroCliFor, nullptr);
    TFoCadastroCliFor* again = open();
    // The reopened grid gets the saved width back.
    EXPECT_EQ(again->DBGrid1->horizontalHeader()->sectionSize(3), 333);
}

}  // namespace

namespace {

// Two states and three municipalities: CANOAS exists under both, PORTO ALEGRE only under RS.
// Client 60 stores its city and state in mixed and lower case.
class MunicipalityTools : public CadastroCliForTest {
protected:
    void SetUp() override
    {
        CadastroCliForTest::SetUp();
        insertRow(company, "UF.DB", {{"SgUF", "RS"}, {"coUF", "43"}});
        insertRow(company, "UF.DB", {{"SgUF", "SC"}, {"coUF", "42"}});
        insertRow(company, "MUNIC.DB", {{"CoMunicipio", "4204608"}, {"NoMunicipio", "CANOAS"}});  // same name, SC
        insertRow(company, "MUNIC.DB", {{"CoMunicipio", "4304606"}, {"NoMunicipio", "CANOAS"}});
        insertRow(company, "MUNIC.DB", {{"CoMunicipio", "4314902"}, {"NoMunicipio", "PORTO ALEGRE"}});
        insertClient(company, 1, 60, "CLIENTE DE CANOAS", {{"CIDADE", "Canoas"}, {"ESTADO", "rs"}});
    }
};

// In Consult the lookup button writes nothing; in Alter it fills CodMunicipio from the city and
// state boxes.
TEST_F(MunicipalityTools, LookupFillsTheCodeOnlyWhileEditing)
{
    TFoCadastroCliFor* w = open();
    select(w, 60);
    w->BtnConsultarClick();
    w->BtnCodMunicipioClick();
    EXPECT_EQ(w->fieldText("CodMunicipio"), "");
    w->BtnCancelarClick();

    select(w, 60);
    w->BtnAlterarClick();
    ASSERT_EQ(w->state(), TFoCadastroCliFor::State::Alter);
    QTest::mouseClick(w->BtnCodMunicipio, Qt::LeftButton);
    EXPECT_EQ(w->fieldText("CodMunicipio"), "4304606");  // the state's Canoas, not Santa Catarina's
    // The code is written into the row as well as the box.
    EXPECT_EQ(clifor::DMClifor->clifor().value("CodMunicipio").toString(), "4304606");

    // An unknown city gives an empty code.
    auto* cidadeEnt = static_cast<QLineEdit*>(w->fieldControl("CID_ENT"));
    // Atlantida has no MUNIC row, so CodMuniEnt stays empty.
    cidadeEnt->setText("Atlantida");
    static_cast<QLineEdit*>(w->fieldControl("EST_ENT"))->setText("RS");
    w->BtnCodMuniEntClick();
    EXPECT_EQ(w->fieldText("CodMuniEnt"), "");
    w->BtnCancelarClick();
}

// Double-clicking the code box shows the hidden municipality combo, filled with the record's state
// only.
TEST_F(MunicipalityTools, DoubleClickShowsTheStatesMunicipalitiesToPickFrom)
{
    TFoCadastroCliFor* w = open();
    select(w, 60);
    w->BtnAlterarClick();
    ASSERT_EQ(w->state(), TFoCadastroCliFor::State::Alter);
    EXPECT_TRUE(w->CbMunicipio->isHidden());
    QTest::mouseDClick(w->fieldControl("CodMunicipio"), Qt::LeftButton);
    EXPECT_FALSE(w->CbMunicipio->isHidden());
    ASSERT_EQ(w->CbMunicipio->count(), 2);  // Rio Grande do Sul only
    // With two RS entries, index 0 is CANOAS and index 1 is PORTO ALEGRE.
    EXPECT_EQ(w->CbMunicipio->itemText(1), "PORTO ALEGRE");
    // activated is emitted by hand since it is the user-choice signal; the chosen code goes into
    // box and row, and the combo hides again.
    emit w->CbMunicipio->activated(1);
    EXPECT_EQ(w->fieldText("CodMunicipio"), "4314902");
    EXPECT_EQ(clifor::DMClifor->clifor().value("CodMunicipio").toString(), "4314902");
    EXPECT_TRUE(w->CbMunicipio->isHidden());
    w->BtnCancelarClick();
}

}  // namespace

namespace {

// Two salespeople for branch 1 and one for branch 2, so the combo can be checked for branch
// filtering and name order.
class SalespersonList : public CadastroCliForTest {
protected:
    void SetUp() override
    {
        CadastroCliForTest::SetUp();
        insertRow(company, "Vendedor.DB", {{"Filial", 1}, {"Cod_Vende", 5}, {"NOME_VENDE", "ZECA"}});
        insertRow(company, "Vendedor.DB", {{"Filial", 1}, {"Cod_Vende", 7}, {"NOME_VENDE", "BRUNO"}});
        insertRow(company, "Vendedor.DB", {{"Filial", 2}, {"Cod_Vende", 9}, {"NOME_VENDE", "DE OUTRA FILIAL"}});
    }
    static QStringList items(QComboBox* c)
    {
        QStringList out;
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
        return out;
    }
    // toInt turns a null Cod_Vend1 into 0, so "no salesperson" reads as 0.
    static int rowSalesperson() { return clifor::DMClifor->clifor().value("Cod_Vend1").toInt(); }
};

TEST_F(SalespersonList, ListsTheBranchByNameAndWritesTheCodeIntoTheRow)
{
    TFoCadastroCliFor* w = open();
    // An empty first entry, then branch 1's names sorted; branch 2's is left out.
    EXPECT_EQ(items(w->CbVendedor), QStringList({"", "BRUNO", "ZECA"}));
    select(w, 10);
    w->BtnAlterarClick();
    ASSERT_EQ(w->state(), TFoCadastroCliFor::State::Alter);
    // QComboBox::activated fires only on a user choice, so the test sets the index and emits it;
    // index 2 is ZECA, code 5.
    w->CbVendedor->setCurrentIndex(2);
    emit w->CbVendedor->activated(2);
    EXPECT_EQ(rowSalesperson(), 5);
    // The clear button leaves Cod_Vend1 null rather than 0.
    QTest::mouseClick(w->BtnLimpaVendedor, Qt::LeftButton);
    EXPECT_TRUE(clifor::DMClifor->clifor().isNull("Cod_Vend1"));
    w->BtnCancelarClick();
}

// Installation 121 guards the salesperson with code 103, asked on entering the combo.
TEST_F(SalespersonList, Installation121RefusedCode103KeepsTheSalesperson)
{
    shell::loginContext().FatModNf = 121;
    setAccessPassword(103, "vendas");
    TFoCadastroCliFor* w = open();
    w->activateWindow();
    select(w, 10);
    w->BtnAlterarClick();
    ASSERT_EQ(w->state(), TFoCadastroCliFor::State::Alter);
    w->PageControl1->setCurrentWidget(w->TabComplementares);
    // Cleared answer: the prompt is refused.
    password.typed.reset();
    w->CbVendedor->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(password.asked, QList<int>({103}));
    // A choice after refusal is undone: the row stays without salesperson and the combo returns to
    // index 0.
    w->CbVendedor->setCurrentIndex(2);
    emit w->CbVendedor->activated(2);
    EXPECT_EQ(rowSalesperson(), 0);
    EXPECT_EQ(w->CbVendedor->currentIndex(), 0);  // back to the row's salesperson (none)

    // With the right answer, leaving and re-entering the combo asks again and accepts, so index 1,
    // BRUNO, writes code 7.
    password.typed = "vendas";
    w->fieldControl("Cod_Vend2")->setFocus(Qt::TabFocusReason);  // a new entry asks again
    w->CbVendedor->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    w->CbVendedor->setCurrentIndex(1);
    emit w->CbVendedor->activated(1);
    EXPECT_EQ(rowSalesperson(), 7);
    w->BtnCancelarClick();
}

}  // namespace

namespace {

TEST_F(CadastroCliForTest, CreditTabShowsTheTermAndTheConcept)
{
    // Term 3 has two days filled, and concept 2 carries a screen message and a 5.0 invoice
    // discount; client 20 is pointed at both.
    insertRow(company, "Vencto.DB", {{"Filial", 1}, {"Vct_Codigo", 3}, {"Vct_Venc1", 30}, {"Vct_Venc2", 60}});
    insertRow(company, "Conceito.DB",
              {{"Cod_Conc", 2}, {"DESC_CONC", "BOM"}, {"MSG_TELA", "Cliente pontual"}, {"DESC_NF", 5.0}});
    {
        store::Query q(company, "UPDATE CLIFOR SET Vct_Codigo = 3, Cod_Conc = 2 WHERE Cod_Clifor = 20");
        q.exec();
    }
    TFoCadastroCliFor* w = open();
    select(w, 20);
    w->BtnAlterarClick();
    ASSERT_EQ(w->state(), TFoCadastroCliFor::State::Alter);
    // Both term labels show ten day slots, with the unset ones as 0.
    EXPECT_EQ(w->LbPrazoCredito->text(), "30/60/0/0/0/0/0/0/0/0");
    EXPECT_EQ(w->LbPrazoComplementar->text(), "30/60/0/0/0/0/0/0/0/0");
    EXPECT_EQ(w->LbMensagemTela->text(), "Cliente pontual");
    // The discount is shown with a comma and two decimals.
    EXPECT_EQ(w->LbDescontoNF->text(), "5,00");
    auto* vencimento = w->TabCredito->findChildren<QLineEdit*>("EdVct_Codigo").value(0);
    ASSERT_NE(vencimento, nullptr);
    vencimento->selectAll();
    // A code with no term row empties the label, but the typed 4 still reaches the row and the
    // box.
    QTest::keyClicks(vencimento, "4");  // no such term
    EXPECT_EQ(w->LbPrazoCredito->text(), "");
    EXPECT_EQ(clifor::DMClifor->clifor().value("Vct_Codigo").toInt(), 4);
    EXPECT_EQ(w->fieldText("Vct_Codigo"), "4");
    w->BtnCancelarClick();
}

}  // namespace

namespace {

// Installation 51 gates four identity boxes by level: USU cannot change them, ADM and SUP can;
// ENDERECO stays open at every level tried.
TEST_F(CadastroCliForTest, Installation51LetsOnlyAdministratorsChangeTheIdentity)
{
    const std::pair<const char*, bool> levels[] = {{"USU", false}, {"ADM", true}, {"SUP", true}};
    shell::loginContext().FatModNf = 51;
    TFoCadastroCliFor* w = open();
    for (const auto& [nivel, may] : levels) {
        shell::loginContext().Nivel = nivel;
        select(w, 10);
        w->BtnAlterarClick();
        ASSERT_EQ(w->state(), TFoCadastroCliFor::State::Alter);
        for (const char* column : {"NOME", "FANTASIA", "OBSERVACAO", "CGC"})
            EXPECT_EQ(w->fieldControl(column)->isEnabled(), may) << nivel << " " << column;
        EXPECT_TRUE(w->fieldControl("ENDERECO")->isEnabled());
        w->BtnCancelarClick();
    }
}

// The size set before closing is restored when the window is reopened through AbreCadastroCliFor;
// processEvents lets pending events run before the size is read.
TEST_F(CadastroCliForTest, PlacementIsKeptBetweenOpenings)
{
    QPointer<TFoCadastroCliFor> w = open();
    w->setGeometry(40, 60, 900, 700);
    w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(w.isNull());
    TFoCadastroCliFor* again = clifor::AbreCadastroCliFor();
    QApplication::processEvents();
    EXPECT_EQ(again->size(), QSize(900, 700));

}

}  // namespace

namespace {

// The e-mail box lowers case as keys arrive, and F1 shows an information dialog about it.
TEST_F(CadastroCliForTest, EmailIsTypedInLowerCaseAndF1ExplainsIt)
{
    TFoCadastroCliFor* w = open();
    select(w, 10);
    w->BtnAlterarClick();
    ASSERT_EQ(w->state(), TFoCadastroCliFor::State::Alter);
    auto* email = static_cast<QLineEdit*>(w->fieldControl("E_Mail"));
    QTest::keyClicks(email, "Maria@Loja.COM");
    EXPECT_EQ(email->text(), "maria@loja.com");
    dialogs.expectDlg("Endereco eletronico para correspondencia\npela internet", desktop::MsgKind::Information,
                      desktop::Answer::Ok);
    QTest::keyClick(email, Qt::Key_F1);
    w->BtnCancelarClick();
}

}  // namespace

namespace {

// In Fone order, entering the search box opens a quick search; the handler takes its second row
// with OK.
TEST_F(CadastroCliForTest, EnteringTheBoxInAPhoneOrderOpensTheQuickSearch)
{
    TFoCadastroCliFor* w = open();
    w->activateWindow();
    w->CbOrdem->setCurrentText("Fone");
    w->CbOrdem->setFocus(Qt::TabFocusReason);
    desktop::queueModalHandler([](QDialog& d) {
        auto* grid = d.findChild<QTableView*>("DBGrid1");
        // The quick search lists every branch; the operator takes its second row.
        grid->setCurrentIndex(grid->model()->index(1, 0));
        d.findChild<QPushButton*>("BtnOk")->click();
        return d.result();
    });
    w->EdPesquisa->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(desktop::pendingModalHandlers(), 0);
    // After the pick the order is Codigo and the box holds the code the list stands on.
    EXPECT_EQ(w->CbOrdem->currentText(), "Codigo");
    ASSERT_FALSE(w->EdPesquisa->text().isEmpty());
    EXPECT_EQ(w->currentCode(), w->EdPesquisa->text().toInt());

    // In code order the box is only emptied; installation 7 keeps its text.
    w->activateWindow();
    QApplication::processEvents();
    // Each check moves focus to CbOrdem and back, so the box is entered anew.
    w->CbOrdem->setFocus(Qt::TabFocusReason);
    w->EdPesquisa->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(w->EdPesquisa->text(), "");
    w->EdPesquisa->setText("20");
    // Installation 7 keeps the typed "20" when the box is entered in code order.
    shell::loginContext().FatModNf = 7;
    w->CbOrdem->setFocus(Qt::TabFocusReason);
    w->EdPesquisa->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(w->EdPesquisa->text(), "20");
}

}  // namespace

namespace {

// The header's context menu opens the column chooser. Unchecking all and pressing OK shows a
// warning and keeps the dialog open; then columns 1 and 3 are checked.
TEST_F(CadastroCliForTest, ColumnChoiceKeepsAtLeastOneColumnAndIsSavedAtClose)
{
    TFoCadastroCliFor* w = open();
    QHeaderView* header = w->DBGrid1->horizontalHeader();
    desktop::queueModalHandler([this](QDialog& d) {
        auto* list = d.findChild<QListWidget*>("ListaColunas");
        EXPECT_EQ(d.windowTitle(), "Sel. Colunas");
        EXPECT_EQ(list->item(3)->text(), "Nome");
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setCheckState(Qt::Unchecked);
        dialogs.expectDlg("Sel. ao menos uma coluna", desktop::MsgKind::Warning, desktop::Answer::Ok);
        d.findChild<QPushButton*>("BtnOk")->click();
        EXPECT_TRUE(d.isVisible());  // still open
        list->item(3)->setCheckState(Qt::Checked);
        list->item(1)->setCheckState(Qt::Checked);
        d.findChild<QPushButton*>("BtnOk")->click();
        return d.result();
    });
    emit header->customContextMenuRequested({5, 5});
    // Exactly those two columns remain visible, and column 0 is hidden.
    EXPECT_FALSE(header->isSectionHidden(1));
    EXPECT_FALSE(header->isSectionHidden(3));
    EXPECT_TRUE(header->isSectionHidden(0));
    EXPECT_EQ(header->count() - header->hiddenSectionCount(), 2);

    QPointer<TFoCadastroCliFor> closing = w;
    // Close and flush deferred deletes, so the reopened window must load the saved column choice.
    w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(closing.isNull());
    TFoCadastroCliFor* again = open();
    QHeaderView* reopened = again->DBGrid1->horizontalHeader();
    EXPECT_EQ(reopened->count() - reopened->hiddenSectionCount(), 2);
    EXPECT_FALSE(reopened->isSectionHidden(3));
}

}  // namespace
