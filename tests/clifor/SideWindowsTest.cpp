// The register's doors to a client's side windows: "+" (e-mails), "+ Endereços" and the
// list's entry "Cadastro de Cond. Pgto. por CFOP".
#include "RegisterWindowFixture.h"

#include <QAction>
#include <QMenu>

#include "contacts/SideTables.h"
#include "contacts/ui/CadCondPgtoPorFornCFOP.h"
#include "contacts/ui/CadEmailsClifor.h"
#include "contacts/ui/CadEnderecos.h"

namespace {

using namespace registerwindow;

class SideWindows : public CadastroCliForTest {
protected:
    void SetUp() override
    {
        CadastroCliForTest::SetUp();
        contacts::createSideRegisterTables(*company);
    }
    void TearDown() override
    {
        delete contacts::foCadCondPgtoPorFornCFOP;
        CadastroCliForTest::TearDown();
    }
};

// The entry is enabled on a supplier's row only.
TEST_F(SideWindows, TheCfopTermsEntryOpensOnlyOnASupplierWithItsName)
{
    TFoCadastroCliFor* w = open();
    const struct {
        int code;
        bool enabled;
    } cases[] = {{10, false}, {30, true}, {20, false}, {950000, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        select(w, c.code);
        w->PopupListaPopup();
        EXPECT_EQ(w->MnCondPgtoCFOP->isEnabled(), c.enabled);
        EXPECT_EQ(w->MnCondPgtoCFOP->text(), "Cadastro de Cond. Pgto. por CFOP");
        w->MnCondPgtoCFOPClick();
        EXPECT_EQ(contacts::foCadCondPgtoPorFornCFOP != nullptr, c.enabled);
        if (contacts::foCadCondPgtoPorFornCFOP) {
            EXPECT_FALSE(contacts::foCadCondPgtoPorFornCFOP->isModal());
            EXPECT_EQ(contacts::foCadCondPgtoPorFornCFOP->LbNome->text(), w->listModel().fieldValue(
                                                                              w->DBGrid1->currentIndex().row(), "NOME"));
            delete contacts::foCadCondPgtoPorFornCFOP;
        }
    }
}

// A click on an entry of the list's menu runs its handler once: each entry is connected
// once, whichever part of the window built it.
TEST_F(SideWindows, EachListMenuEntryRunsOneHandler)
{
    struct Receivers : QAction {
        using QObject::receivers;
    };
    TFoCadastroCliFor* w = open();
    QList<QAction*> entries;
    for (QAction* a : w->PopupMenu1->actions())
        if (!a->isSeparator() && !a->menu())
            entries << a;
    ASSERT_FALSE(entries.isEmpty());
    // What an entry of this menu with one handler has: the menu's own watch and the handler.
    QAction* probe = w->PopupMenu1->addAction(QStringLiteral("probe"));
    QObject::connect(probe, &QAction::triggered, probe, [] {});
    const int one = static_cast<Receivers*>(probe)->receivers(SIGNAL(triggered(bool)));
    delete probe;
    for (QAction* a : entries) {
        SCOPED_TRACE(a->text().toStdString());
        EXPECT_EQ(static_cast<Receivers*>(a)->receivers(SIGNAL(triggered(bool))), one);
    }
}

TEST_F(SideWindows, EnderecosOpensModallyOnTheCurrentClient)
{
    TFoCadastroCliFor* w = open();
    select(w, 30);
    int standing = 0;
    desktop::queueModalHandler([&](QDialog& d) {
        auto* dlg = qobject_cast<contacts::TfoCadEnderecos*>(&d);
        standing = dlg ? dlg->selectedClient() : -1;
        return int(QDialog::Rejected);
    });
    w->BtnMaisEnderecos->click();
    EXPECT_EQ(standing, 30);
    EXPECT_EQ(w->BtnMaisEnderecos->text(), "+ Endereços");
}

// A client being entered has no row yet for addresses to belong to: "+ Endereços" says so
// and opens nothing (it used to open on the branch's first client).
TEST_F(SideWindows, EnderecosWaitsForANewClientToBeSaved)
{
    TFoCadastroCliFor* w = open();
    dialogs.expectInput("Codigo", QString("41"));
    w->BtnIncluirClick();
    ASSERT_EQ(w->state(), TFoCadastroCliFor::State::Insert);
    dialogs.expectDlg("Grave o cliente antes de cadastrar endereços.", desktop::MsgKind::Warning,
                      desktop::Answer::Ok);
    w->BtnMaisEnderecos->click();
    EXPECT_TRUE(dialogs.allUsed());
    EXPECT_TRUE(desktop::unexpectedModals().isEmpty());
    EXPECT_EQ(w->state(), TFoCadastroCliFor::State::Insert);
}

// A client address saved while the client is being changed also lands in the e-mail box,
// so that the register's own save does not write the old empty e-mail back.
TEST_F(SideWindows, EmailsOpenOnTheCurrentClientAndACopiedAddressReachesTheBoxBeingEdited)
{
    TFoCadastroCliFor* w = open();
    select(w, 10);
    EXPECT_EQ(w->BtnMaisEmails->toolTip(),
              "Clique se deseja informar mais emails para o cadastro deste cliente\\fornecedor");
    int shownFor = 0;
    desktop::queueModalHandler([&](QDialog& d) {
        auto* dlg = qobject_cast<contacts::TFoCadEmailsClifor*>(&d);
        if (!dlg)
            return int(QDialog::Rejected);
        dlg->BtIncluirClick();
        shownFor = dlg->EdCliente->text().toInt();
        dlg->CbTipo->setCurrentIndex(0);  // "CLIENTE"
        dlg->EdEmail->setText("maria@silva.com.br");
        dlg->BtGravarClick();
        return int(QDialog::Rejected);
    });
    w->BtnAlterarClick();
    ASSERT_EQ(w->state(), TFoCadastroCliFor::State::Alter);
    dialogs.expectMessage("O email também foi adicionado ao cadastro do cliente!!!");
    w->BtnMaisEmails->click();
    EXPECT_EQ(shownFor, 10);
    EXPECT_EQ(w->fieldText("E_Mail"), "maria@silva.com.br");
    w->BtnGravarClick();
    store::Query q(company, "SELECT E_Mail FROM CLIFOR WHERE Filial = 1 AND Cod_Clifor = 10");
    q.exec();
    EXPECT_EQ(q.value(0).toString(), "maria@silva.com.br");
}

}  // namespace
