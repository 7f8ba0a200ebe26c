// The contact log's "Títulos": the bills consult of the client selected in the list,
// shown modally with that client's bills already listed.

#include "ContactsFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

#include "common/SuiteTables.h"
#include "contacts/ui/ContatoCliente.h"
#include "consult/ui/ConsDupliCliFor.h"
#include "desktop/ui/QtDialogs.h"

namespace {

using contacts::TFoCadContatoCliente;

class Titulos : public contactsfixture::ContactData {
protected:
    void SetUp() override
    {
        ContactData::SetUp();
        common::registerSuiteModuleTables();
        shell::registerBranchTables();
        for (const store::TableDef& def : common::suiteModuleTables())
            company->createTable(def);
        // Besides the module tables, the bills consult needs CRECFG.DB to exist in the company
        // store.
        company->createTable(QStringLiteral("CRECFG.DB"));
        addSalesperson(1, 1, "MARTA");
        // Client 12 is added before client 10, and below the row is searched for by code, so the
        // test does not rely on insertion order.
        addClient(1, 12, "ANA COSTA", "Canoas");
        addClient(1, 10, "MARIA SILVA", "Porto Alegre");
        // Each client gets one bill of 75.0, so the bills grid must show D-10 and leave out D-12.
        for (const auto& [client, number] : {std::pair{10, "D-10"}, {12, "D-12"}})
            insertRow(company, "Duplicat.DB",
                      {{"Filial", 1}, {"SISTEMA", "0"}, {"Cod_Clifor", client}, {"DUPLICATA", number},
                       {"DATA_ENT", QDate(2026, 1, 2)}, {"DATA_VEN", QDate(2026, 2, 1)}, {"VALOR", 75.0}});
    }
};

TEST_F(Titulos, OpensTheBillsOfTheSelectedClientModally)
{
    TFoCadContatoCliente w(company, company);
    w.show();
    // A salesperson is selected before OK, so the client list is loaded for that salesperson.
    w.GridVendedor->setCurrentIndex(w.GridVendedor->model()->index(0, 0));
    w.BotaoOK->click();
    QAbstractItemModel* clients = w.GridClientes->model();
    int row = -1;
    for (int r = 0; r < clients->rowCount(); ++r)
        if (clients->index(r, 0).data().toString() == "10")
            row = r;
    ASSERT_GE(row, 0);
    w.GridClientes->setCurrentIndex(clients->index(row, 0));
    ASSERT_EQ(w.BotaoTitulos->text(), "Títulos");

    QString shown;
    // The handler fills shown only for the bills consult; any other window is rejected and leaves
    // shown empty, which fails the comparison.
    desktop::queueModalHandler([&](QDialog& dialog) {
        auto* bills = qobject_cast<consult::TFoConsDupliCliFor*>(&dialog);
        if (!bills)
            return 0;
        // The code, name, first bill, row count and current tab are joined into one string, so a
        // single comparison checks them all and any difference shows in the failure message.
        shown = bills->EdCodigo->text() + "|" + bills->EdNome->text() + "|" +
                bills->GridDuplicatas->model()->index(0, 0).data().toString() + "|" +
                QString::number(bills->GridDuplicatas->model()->rowCount()) + "|" +
                (bills->PageControl->currentWidget() == bills->TabDuplicatas ? "Duplicatas" : "other");
        // The handler returns 0 (Rejected) without closing the window itself; execModal closes it
        // with that result.
        return 0;
    });
    w.BotaoTitulos->click();
    // The row count of 1 shows that only the selected client's bill is listed, already on the
    // Duplicatas tab.
    EXPECT_EQ(shown, "10|MARIA SILVA|D-10|1|Duplicatas");
    EXPECT_EQ(consult::foConsDupliCliFor, nullptr);  // destroyed once closed
}

}  // namespace
