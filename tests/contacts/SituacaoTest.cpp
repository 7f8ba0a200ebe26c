// The contact log's "Situação": the registration information of the selected client,
// modal, over the last 720 days, consulted at once.

#include "ContactsFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

#include "common/SuiteTables.h"
#include "consult/ui/InfCadastrais.h"
#include "contacts/ui/ContatoCliente.h"
#include "desktop/Clock.h"
#include "desktop/Dates.h"
#include "desktop/ui/QtDialogs.h"

namespace {

class Situacao : public contactsfixture::ContactData {
protected:
    void SetUp() override
    {
        ContactData::SetUp();
        common::registerSuiteModuleTables();
        for (const store::TableDef& def : common::suiteModuleTables())
            company->createTable(def.fileName);
        addSalesperson(1, 1, "MARTA");
        // Client 10 has no credit limit or bill. It is a second row in the list, so the test has
        // to pick out client 12.
        insertClient(company, 1, 10, "MARIA SILVA", {{"Sistema", "0"}, {"Cod_Vend1", 1}});
        // The 500.0 credit limit and the 120.0 bill below account for the expected balance: 500
        // less 120 gives "380,00".
        insertClient(company, 1, 12, "ANA COSTA", {{"Sistema", "0"}, {"Cod_Vend1", 1}, {"LIMITCRED", 500.0}});
        // A bill entered 10 days ago and due today falls inside the 720-day window. It is client
        // 12's one open title.
        insertRow(company, "Duplicat",
                  {{"Filial", 1}, {"SISTEMA", "0"}, {"Cod_Clifor", 12}, {"DUPLICATA", "1"},
                   {"DATA_ENT", desktop::clock().today().addDays(-10)}, {"DATA_VEN", desktop::clock().today()},
                   {"VALOR", 120.0}, {"TIPO_VCTO", "P"}});
    }
};

TEST_F(Situacao, ShowsTheSelectedClientsInformationModally)
{
    contacts::TFoCadContatoCliente log(company, company);
    log.show();
    // Pressing OK fills GridClientes; the selection has to come after it.
    log.BotaoOK->click();
    const QAbstractItemModel* clients = log.GridClientes->model();
    // The row is found by client code instead of position, so the order of the list does not
    // matter.
    for (int r = 0; r < clients->rowCount(); ++r)
        if (clients->index(r, 0).data().toString() == "12")
            log.GridClientes->setCurrentIndex(clients->index(r, 0));
    ASSERT_EQ(log.BotaoSituacao->text(), "Situação");

    const QDate today = desktop::clock().today();
    bool shown = false;
    // The handler is queued before the click and runs when the Situação window is shown modally;
    // it has to close that window itself.
    desktop::queueModalHandler([&](QDialog& dialog) {
        auto* w = dynamic_cast<consult::TfoInfCadastrais*>(&dialog);
        EXPECT_NE(w, nullptr);
        // Returning 0 rejects any other window, and shown stays false so the test fails.
        if (!w)
            return 0;
        shown = true;
        EXPECT_EQ(w->EdPesquisa->text(), "12");
        // The start date is the fixed 720 days before the clock's today, written in the same text
        // format as the date box.
        EXPECT_EQ(w->EdDataInicial->text(), desktop::formatDate(today.addDays(-720)));
        EXPECT_EQ(w->EdDataFinal->text(), desktop::formatDate(today));
        EXPECT_EQ(w->PageControl1->currentWidget(), w->TabInformacoes);
        EXPECT_EQ(w->EdNome->text(), "ANA COSTA");
        EXPECT_EQ(w->EdTitAberto->text(), "1");
        EXPECT_EQ(w->EdSaldoLimite->text(), "380,00");
        // Closing through its own button lets the window finish its normal close path before its
        // result is handed back.
        w->BtFechar->click();
        return w->result();
    });
    log.BotaoSituacao->click();

    EXPECT_TRUE(shown);
    // The window's global pointer is empty again once closed, so the window does not outlive the
    // modal call.
    EXPECT_EQ(consult::foInfCadastrais, nullptr);
    // The queued handler must have been used by exactly this window.
    EXPECT_EQ(desktop::pendingModalHandlers(), 0);
}

}  // namespace
