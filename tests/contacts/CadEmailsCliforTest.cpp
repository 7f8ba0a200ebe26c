/*
 * Tests the window that lists one client's e-mail addresses for one branch, and the rule that
 * copies a client-kind address into the register's empty E_Mail field. Each test seeds rows, opens
 * the window with shown() and drives Incluir, Alterar, Excluir and Gravar. It then reads results
 * straight from Nfe_email_clientes.DB and CLIFOR. Other workstations are helper processes started
 * through PeerProcess, answering one text command per ask; they are side_peer, which saves an
 * address, and store_holder, which locks and releases register rows. The copy rule is checked
 * through the window and also directly through copyEmailToRegister, with a callback standing for
 * the register's open box.
 */
#include "SideRegistersFixture.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

#include "contacts/ClientEmails.h"
#include "contacts/ui/CadEmailsClifor.h"
#include "store/Table.h"

namespace {

using namespace sidefixture;

class CadEmails : public SideRegisters {
protected:
    // The branch defaults to 1, the branch most tests seed.
    std::unique_ptr<contacts::TFoCadEmailsClifor> shown(int client, int filial = 1)
    {
        auto w = std::make_unique<contacts::TFoCadEmailsClifor>(filial, client, company, company);
        w->show();
        QApplication::setActiveWindow(w.get());
        return w;
    }
    // List mode is judged by the "Consulta" tab and the four browsing buttons; Gravar and Cancelar
    // are not checked here.
    static bool inListMode(const contacts::TFoCadEmailsClifor& w)
    {
        return visibleTabs(w.PageControl1) == QStringList{"Consulta"} && w.BtIncluir->isEnabled() &&
               w.BtAlterar->isEnabled() && w.BtExcluir->isEnabled() && w.BtFechar->isEnabled();
    }
    // Entry mode needs all four fields and Gravar and Cancelar enabled, with Incluir and Fechar
    // disabled; Alterar and Excluir are not checked.
    static bool inEntryMode(const contacts::TFoCadEmailsClifor& w)
    {
        return visibleTabs(w.PageControl1) == QStringList{"Cadastro"} && w.EdOrdem->isEnabled() &&
               w.CbTipo->isEnabled() && w.EdNome->isEnabled() && w.EdEmail->isEnabled() &&
               w.BtGravar->isEnabled() && w.BtCancelar->isEnabled() && !w.BtIncluir->isEnabled() &&
               !w.BtFechar->isEnabled();
    }
    // The client's rows as "ordem|tipo|nome|email|dd/mm/yyyy".
    QStringList emailsOf(int client, int filial = 1)
    {
        // The whole table is scanned and filtered here by branch and client, so other clients' and
        // other branches' rows never appear. Rows come in table order, and a row without a date
        // ends in an empty field.
        QStringList out;
        store::Table t(company, "Nfe_email_clientes.DB");
        t.open();
        for (t.first(); !t.eof(); t.next())
            if (t.value("Filial").toInt() == filial && t.value("Cliente").toInt() == client)
                out << QStringList{t.value("Ordem").toString(), t.value("Tipo").toString(), t.value("Nome").toString(),
                                   t.value("Email").toString(),
                                   t.value("Dt_manutencao").toDate().toString("dd/MM/yyyy")}
                           .join('|');
        return out;
    }
    QString registerEmail(int client, int filial = 1)
    {
        // The branch is part of the filter because some tests give the same client number a row in
        // branch 2.
        return valueOf("SELECT E_Mail FROM CLIFOR WHERE Filial = :f AND Cod_Clifor = :c", {{"f", filial}, {"c", client}})
            .toString();
    }
    static void selectKind(contacts::TFoCadEmailsClifor& w, const QString& name)
    {
        // An unknown name gives index -1, which leaves no kind selected.
        w.CbTipo->setCurrentIndex(w.CbTipo->findText(name));
    }
    static void selectRow(contacts::TFoCadEmailsClifor& w, int ordem)
    {
        // The row is found by the number shown in grid column 2. If the number is missing,
        // ASSERT_GE fails the test and returns from this helper only.
        const int row = column(*w.DBGrid1, 2).indexOf(QString::number(ordem));
        ASSERT_GE(row, 0);
        w.DBGrid1->setCurrentIndex(w.DBGrid1->model()->index(row, 0));
    }
};

TEST_F(CadEmails, ListsOnlyTheClientsAddressesWithTheirColumns)
{
    addClient(1, 10, "ALFA", "PORTO ALEGRE");
    addEmail(10, 2, "1", "contador@alfa.com");
    addEmail(10, 1, "0", "alfa@alfa.com");
    addEmail(11, 1, "0", "outro@beta.com");
    addEmail(10, 3, "0", "filial2@alfa.com", 2);
    // This row is written directly with a kind and a date but no name or address, so its address
    // column shows empty.
    insertRow(company, "Nfe_email_clientes.DB",
              {{"Filial", 1}, {"Cliente", 10}, {"Ordem", 4}, {"Tipo", "4"}, {"Dt_manutencao", QDate(2024, 2, 1)}});
    auto w = shown(10);
    EXPECT_EQ(w->windowTitle(), "Cadastro de Emails de Clientes e Fornecedores :");
    EXPECT_TRUE(inListMode(*w));
    EXPECT_EQ(titles(*w->DBGrid1),
              QStringList({"Filial", "Cliente", "Ordem", "Tipo", "Nome", "Email", "Data Manutenção"}));
    // Only branch 1's rows for client 10 are listed, by number (1, 2, 4), although they were added
    // as 2, 1, 4.
    EXPECT_EQ(column(*w->DBGrid1, 2), QStringList({"1", "2", "4"}));
    EXPECT_EQ(column(*w->DBGrid1, 3), QStringList({"0", "1", "4"}));  // the stored code
    EXPECT_EQ(column(*w->DBGrid1, 5), QStringList({"alfa@alfa.com", "contador@alfa.com", ""}));
    // The maintenance date is shown as day/month/year.
    EXPECT_EQ(column(*w->DBGrid1, 6).last(), "01/02/2024");
}

// "  Incluir" proposes the highest number of the client's addresses + 1; other clients'
// and other branches' numbers do not count.
TEST_F(CadEmails, IncluirProposesTheClientsHighestNumberPlusOne)
{
    addEmail(20, 1, "0", "a@a.com");
    addEmail(20, 2, "1", "b@a.com");
    addEmail(20, 9, "2", "c@a.com");
    addEmail(30, 7, "0", "d@a.com");
    addEmail(31, 5, "0", "e@a.com", 2);
    const struct {
        int client;
        QString proposed;
    } cases[] = {{20, "10"}, {21, "1"}, {31, "1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.client);
        auto w = shown(c.client);
        click(w->BtIncluir);
        EXPECT_TRUE(inEntryMode(*w));
        EXPECT_EQ(w->EdOrdem->text(), c.proposed);
        EXPECT_EQ(w->EdCliente->text(), QString::number(c.client));
        // No kind is preselected, and the cursor starts on the kind combo.
        EXPECT_EQ(w->CbTipo->currentIndex(), -1);
        EXPECT_EQ(QApplication::focusWidget(), w->CbTipo);
        click(w->BtCancelar);
        EXPECT_TRUE(inListMode(*w));
    }
    EXPECT_TRUE(emailsOf(21).isEmpty());
}

// Saving writes the row with today's date; an address of the client itself goes into the
// register's empty e-mail (cut to its 40 characters), and no other address ever does.
TEST_F(CadEmails, GravarWritesTheAddressAndCopiesOnlyAClientAddressIntoAnEmptyRegisterEmail)
{
    const QString longAddress = "nota.fiscal.eletronica.compras@fornecedoralfa.com.br";  // 52 characters
    const struct {
        int client;
        QString registerBefore;
        QString kind;
        QString typed;
        QString registerAfter;
        // told marks the cases where the copy message is expected. Cases 40 and 43 have a client
        // kind and an empty register, and 43's 52-character address is cut to its first 40. Case
        // 42 keeps the register's existing address, and the other kinds in 41 and 44 are never
        // copied.
        bool told;
    } cases[] = {
        {40, "", "CLIENTE", "ana@alfa.com", "ana@alfa.com", true},
        {41, "", "CONTADOR", "contador@alfa.com", "", false},
        {42, "velho@alfa.com", "CLIENTE", "novo@alfa.com", "velho@alfa.com", false},
        {43, "", "CLIENTE", longAddress, longAddress.left(40), true},
        {44, "", "COMPRADOR", "compras@alfa.com", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.client);
        addClient(1, c.client, "CLIENTE", "CAXIAS");
        if (!c.registerBefore.isEmpty())
            company->execute("UPDATE CLIFOR SET E_Mail = :m WHERE Cod_Clifor = :c",
                             {{"m", c.registerBefore}, {"c", c.client}});
        // The same client number in another branch keeps its e-mail empty.
        addClient(2, c.client, "OUTRA FILIAL", "CAXIAS");
        auto w = shown(c.client);
        click(w->BtIncluir);
        selectKind(*w, c.kind);
        w->EdNome->setText("Ana");
        w->EdEmail->setText(c.typed);
        if (c.told)
            dialogs.expectMessage("O email também foi adicionado ao cadastro do cliente!!!");
        click(w->BtGravar);
        EXPECT_TRUE(inListMode(*w));
        // The stored kind is the code at the chosen name's combo index in contacts::emailKinds(),
        // so the combo lists the kinds in that order.
        const QString code = contacts::emailKinds().at(w->CbTipo->findText(c.kind)).code;
        EXPECT_EQ(emailsOf(c.client), QStringList{"1|" + code + "|Ana|" + c.typed + "|15/03/2024"});
        EXPECT_EQ(registerEmail(c.client), c.registerAfter);
        EXPECT_EQ(registerEmail(c.client, 2), "");
        // copiedToRegister returns the text actually written to the register, or empty when
        // nothing was copied.
        EXPECT_EQ(w->copiedToRegister(), c.told ? c.registerAfter : QString());
        EXPECT_EQ(column(*w->DBGrid1, 5), QStringList{c.typed});
    }
}

TEST_F(CadEmails, GravarWithoutAKindOrWithAnUnreadableNumberWritesNothingAndStaysOnCadastro)
{
    addClient(1, 50, "BETA", "CAXIAS");
    auto w = shown(50);
    click(w->BtIncluir);
    w->EdEmail->setText("beta@beta.com");
    // Gravar without a kind raises the error and keeps the entry open.
    dialogs.expectDlg("Selecione o tipo de cadastro...", MsgKind::Error, Answer::Ok);
    click(w->BtGravar);
    EXPECT_TRUE(inEntryMode(*w));

    selectKind(*w, "CLIENTE");
    // Non-numeric, empty and zero numbers are each refused with the typed text in the message, and
    // the cursor goes back to EdOrdem.
    for (const QString typed : {"abc", "", "0"}) {
        SCOPED_TRACE(typed.toStdString());
        w->EdOrdem->setText(typed);
        dialogs.expectDlg("Valor invalido em Ordem: " + typed, MsgKind::Error, Answer::Ok);
        click(w->BtGravar);
        EXPECT_TRUE(inEntryMode(*w));
        EXPECT_EQ(QApplication::focusWidget(), w->EdOrdem);
    }
    EXPECT_TRUE(emailsOf(50).isEmpty());
    EXPECT_EQ(registerEmail(50), "");

    // The operator may give another number.
    w->EdOrdem->setText("5");
    // Number 5 is accepted, and since the kind is CLIENTE and the register is empty, the copy
    // message follows.
    dialogs.expectMessage("O email também foi adicionado ao cadastro do cliente!!!");
    click(w->BtGravar);
    EXPECT_EQ(emailsOf(50), QStringList{"5|0||beta@beta.com|15/03/2024"});
}

TEST_F(CadEmails, AlterarRewritesTheAddressWithTodaysDateAndANumberAlreadyTakenIsRefused)
{
    // This row is given an older date so that saving can be seen to replace it with the fixture's
    // current date.
    insertRow(company, "Nfe_email_clientes.DB",
              {{"Filial", 1}, {"Cliente", 60}, {"Ordem", 1}, {"Tipo", "1"}, {"Nome", "Escritório"},
               {"Email", "esc@contab.com"}, {"Dt_manutencao", QDate(2023, 5, 2)}});
    addEmail(60, 2, "2", "vend@alfa.com");
    auto w = shown(60);
    selectRow(*w, 1);
    click(w->BtAlterar);
    EXPECT_TRUE(inEntryMode(*w));
    // Alterar places the cursor on the number, so the number itself can be changed.
    EXPECT_EQ(QApplication::focusWidget(), w->EdOrdem);
    EXPECT_EQ(w->CbTipo->currentText(), "CONTADOR");
    EXPECT_EQ(w->EdNome->text(), "Escritório");
    EXPECT_EQ(w->EdDtManutencao->text(), "02/05/2023");

    // Another row's number: the store refuses it and the entry stays.
    w->EdOrdem->setText("2");
    dialogs.expectDlg("Key violation.", MsgKind::Error, Answer::Ok);
    click(w->BtGravar);
    EXPECT_TRUE(inEntryMode(*w));

    // Renumbering row 1 to 3 is accepted and keeps its kind and name. The untouched row 2 still
    // has no date.
    w->EdOrdem->setText("3");
    w->EdEmail->setText("fiscal@contab.com");
    click(w->BtGravar);
    EXPECT_TRUE(inListMode(*w));
    EXPECT_EQ(emailsOf(60), QStringList({"2|2||vend@alfa.com|", "3|1|Escritório|fiscal@contab.com|15/03/2024"}));
    // After saving, the grid's current row is the renumbered row.
    EXPECT_EQ(w->DBGrid1->model()->index(w->DBGrid1->currentIndex().row(), 2).data().toString(), "3");
}

TEST_F(CadEmails, ExcluirAsksAndDeletesOnlyOnYesAndAnEmptyListIgnoresAlterarAndExcluir)
{
    addEmail(70, 1, "0", "a@a.com");
    addEmail(70, 2, "1", "b@a.com");
    auto w = shown(70);
    selectRow(*w, 2);
    // Answering No keeps both rows; the following Yes deletes only the selected row 2.
    dialogs.expectDlg("Confirma exclusao do registro", MsgKind::Confirmation, Answer::No);
    click(w->BtExcluir);
    EXPECT_EQ(emailsOf(70).size(), 2);
    dialogs.expectDlg("Confirma exclusao do registro", MsgKind::Confirmation, Answer::Yes);
    click(w->BtExcluir);
    EXPECT_EQ(emailsOf(70), QStringList{"1|0||a@a.com|"});
    EXPECT_EQ(column(*w->DBGrid1, 2), QStringList{"1"});

    // Nothing to change or delete: no question, no message, the list stays.
    auto empty = shown(71);
    click(empty->BtAlterar);
    click(empty->BtExcluir);
    EXPECT_TRUE(inListMode(*empty));
}

TEST_F(CadEmails, EnterWalksTheGridsColumnsAndTheEntryFieldsInOrder)
{
    addEmail(80, 1, "0", "a@a.com");
    auto w = shown(80);
    w->DBGrid1->setFocus();
    // Return moves the current cell one column right, and from column 6, the last of seven, it
    // wraps to column 0.
    w->DBGrid1->setCurrentIndex(w->DBGrid1->model()->index(0, 5));
    QTest::keyClick(w->DBGrid1, Qt::Key_Return);
    EXPECT_EQ(w->DBGrid1->currentIndex().column(), 6);
    QTest::keyClick(w->DBGrid1, Qt::Key_Return);
    EXPECT_EQ(w->DBGrid1->currentIndex().column(), 0);  // from the last back to the first

    click(w->BtIncluir);
    w->EdOrdem->setFocus();
    QStringList walked;
    // Four Returns from EdOrdem are recorded by each focused widget's objectName.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        walked << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(walked, QStringList({"CbTipo", "EdNome", "EdEmail", "BtGravar"}));
    click(w->BtCancelar);
}

// The register's "+": the permission first, then the window modally on the client.
TEST_F(CadEmails, OpeningAsksThePermissionUnderTheSuitesControl)
{
    addEmail(90, 1, "0", "a@a.com");
    int shownFor = -1;
    // The queued handler runs in place of the modal loop. It records the client in grid column 1,
    // or 0 if the dialog is another window, then rejects.
    desktop::queueModalHandler([&](QDialog& d) {
        auto* w = qobject_cast<contacts::TFoCadEmailsClifor*>(&d);
        shownFor = w ? column(*w->DBGrid1, 1).value(0).toInt() : 0;
        return int(QDialog::Rejected);
    });
    // Opening through AbreCadEmailsClifor shows the window modally and returns an empty string
    // after the handler's rejection.
    EXPECT_EQ(contacts::AbreCadEmailsClifor(nullptr, 1, 90), "");
    EXPECT_EQ(shownFor, 90);
    EXPECT_EQ(contacts::FoCadEmailsClifor, nullptr);  // released on closing

    // After controlPermissions names AcessoCadEmailsClifor in its second list, opening raises a
    // warning. The queued handler count stays at zero and no modal appears, so the window is not
    // shown.
    controlPermissions({}, {"AcessoCadEmailsClifor"});
    dialogs.expectDlg("", MsgKind::Warning, Answer::Ok);  // the refusal, worded by the check
    EXPECT_EQ(contacts::AbreCadEmailsClifor(nullptr, 1, 90), "");
    EXPECT_EQ(desktop::pendingModalHandlers(), 0);
    EXPECT_TRUE(desktop::unexpectedModals().isEmpty());
}

// A second workstation: tests/helpers/side_peer, driven line by line.
class Workstation : public testsupport::PeerProcess {
public:
    // side_peer gets the data directory, branch "1" and the client number.
    Workstation(const QString& dataDir, int client) : PeerProcess("side_peer", {dataDir, "1", QString::number(client)})
    {
    }
};

TEST_F(CadEmails, TwoWorkstationsNumberingTheSameAddressTheSecondGravarIsRefusedAndKeepsTheRow)
{
    addEmail(95, 1, "0", "a@a.com");
    auto w = shown(95);
    click(w->BtIncluir);
    // Both workstations see the highest number 1 and propose 2, and the other one saves 2 first.
    ASSERT_EQ(w->EdOrdem->text(), "2");
    Workstation other(companyDir, 95);
    EXPECT_EQ(other.ask("email"), "SAVED 2");

    selectKind(*w, "VENDEDOR");
    w->EdEmail->setText("vendas@a.com");
    // This window's insert of number 2 collides. The record stays an insert with the typed
    // address, so only the number has to change before saving again.
    dialogs.expectDlg("Key violation.", MsgKind::Error, Answer::Ok);
    click(w->BtGravar);
    EXPECT_TRUE(inEntryMode(*w));
    EXPECT_EQ(w->emails().state(), store::CursorState::Insert);
    EXPECT_EQ(w->EdEmail->text(), "vendas@a.com");
    EXPECT_EQ(emailsOf(95).last(), "2|4||outra@estacao.com.br|");  // the other workstation's

    // The operator takes the next number and saves.
    w->EdOrdem->setText("3");
    click(w->BtGravar);
    EXPECT_EQ(emailsOf(95).last(), "3|2||vendas@a.com|15/03/2024");
}

// ---- the register's row held by another workstation ----

// Another workstation holding records: tests/helpers/store_holder.
class Holder : public testsupport::PeerProcess {
public:
    // store_holder gets the data directory only.
    explicit Holder(const QString& dataDir) : PeerProcess("store_holder", {dataDir}) {}
};

// Dialogs that let the other workstation go while the lock dialog is on the screen.
class ReleasingDialogs : public desktop::ScriptedDialogs {
public:
    explicit ReleasingDialogs(Holder& other) : other_(other) {}
    Answer messageBox(const QString& text, const QString& caption, desktop::MsgKind kind,
                      desktop::Buttons buttons) override
    {
        // The holder is asked to let go first, while the lock box is on screen, and then the
        // scripted answer is given. A retry after Ok therefore finds the row free.
        released_ = other_.ask("release");
        return ScriptedDialogs::messageBox(text, caption, kind, buttons);
    }
    QString released_;

private:
    Holder& other_;
};

// Another workstation is changing the client: its "Gravar" would write its own e-mail box
// over the address. The address is saved in the list, but the register's e-mail only
// through the row's lock: the operator gives up and is told so, or waits and gets it.
TEST_F(CadEmails, AClientHeldByAnotherWorkstationGetsTheAddressOnlyOnceItIsLetGo)
{
    addClient(1, 45, "EPSILON", "CAXIAS");
    Holder other(companyDir);
    // The CLIFOR row of branch 1, client 45, is locked before the window opens.
    ASSERT_EQ(other.ask("lock CLIFOR.DB 1 45"), "LOCKED");
    auto w = shown(45);
    const auto saveClientAddress = [&](const QString& email) {
        click(w->BtIncluir);
        selectKind(*w, "CLIENTE");
        w->EdEmail->setText(email);
        click(w->BtGravar);
        EXPECT_TRUE(inListMode(*w));
    };

    // Answering Cancel on the lock box gives up the copy and raises the warning. The list row is
    // still saved.
    dialogs.expectBox("Existe outro usuário alterando este registro", "Registro bloqueado", Answer::Cancel);
    dialogs.expectDlg("O email não foi adicionado ao cadastro do cliente: outro usuário está alterando este cliente.",
                      MsgKind::Warning, Answer::Ok);
    saveClientAddress("eps@eps.com");
    EXPECT_TRUE(dialogs.allUsed());
    EXPECT_EQ(emailsOf(45), QStringList{"1|0||eps@eps.com|15/03/2024"});
    EXPECT_EQ(registerEmail(45), "");
    EXPECT_EQ(w->copiedToRegister(), "");

    {
        // This time the operator waits: the other workstation lets go while he is asked.
        ReleasingDialogs answers(other);
        answers.expectBox("Existe outro usuário alterando este registro", "Registro bloqueado", Answer::Ok);
        answers.expectMessage("O email também foi adicionado ao cadastro do cliente!!!");
        // Answering Ok on the lock box retries after the holder has let go, so the copy is written
        // and announced.
        saveClientAddress("epsilon@eps.com");
        EXPECT_EQ(answers.released_, "RELEASED");
        EXPECT_TRUE(answers.allUsed());
    }
    EXPECT_EQ(registerEmail(45), "epsilon@eps.com");
    EXPECT_EQ(w->copiedToRegister(), "epsilon@eps.com");
    // The holder can lock the row again, so the window no longer holds it after writing.
    EXPECT_EQ(other.ask("lock CLIFOR.DB 1 45"), "LOCKED");  // the row is free again
}

// Opened from the register while it changes the client, the window leaves the row the
// register holds alone: the address is offered to the register's box, which takes it only
// when empty; no other kind is offered.
TEST_F(CadEmails, ARegisterChangingTheClientIsOfferedTheAddressAndTheRowIsNotWritten)
{
    addClient(1, 46, "ZETA", "CAXIAS");
    const struct {
        QString kind;
        bool boxEmpty;
        contacts::RegisterCopy outcome;
        QStringList offered;
    } cases[] = {
        {"0", true, contacts::RegisterCopy::Written, {"zeta@zeta.com"}},
        {"0", false, contacts::RegisterCopy::None, {"zeta@zeta.com"}},
        {"1", true, contacts::RegisterCopy::None, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind.toStdString() + (c.boxEmpty ? " empty" : " filled"));
        QStringList offered;
        const contacts::RegisterCopyResult r = contacts::copyEmailToRegister(
            company, 1, 46, c.kind, "zeta@zeta.com", [&](const QString& address) {
                offered << address;
                return c.boxEmpty;
            });
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(offered, c.offered);
        // In every case CLIFOR's E_Mail stays empty, because this path only offers the address to
        // the callback.
        EXPECT_EQ(registerEmail(46), "");
    }
}

}  // namespace
