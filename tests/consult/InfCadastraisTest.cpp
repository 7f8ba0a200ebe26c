// "Zelvar : Informações Cadastrais de Clientes", driven as the operator does.

#include "InfoFixture.h"

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "common/ui/ColumnLayout.h"
#include "consult/ui/InfCadastrais.h"
#include "desktop/Outside.h"
#include "desktop/Paths.h"

namespace {

using consult::TfoInfCadastrais;
using infofixture::d;
using infofixture::InfoData;

// Four registers: codes 10 and 20 in branch 1, 30 in branch 2, and 40 marked Sistema "1", which
// the client list must leave out. Two banks share code 1 in different branches, so a test can tell
// which branch's bank row is read.
class InfCadastrais : public InfoData {
protected:
    void SetUp() override
    {
        InfoData::SetUp();
        // Client 10 fills every field the information tab shows. Its limit is 1000, and its bank,
        // concept and terms codes point at the rows inserted below.
        insertClient(company, 1, 10, "MARIA SILVA",
                     {{"Sistema", "0"}, {"FANTASIA", "LOJA DA MARIA"}, {"E_Mail", "maria@loja.com.br"},
                      {"CGC", "12345678000195"}, {"TELEFONE1", "5133334444"}, {"OBSERVACAO", "CLIENTE ANTIGA"},
                      {"Observa2", "PREFERE BOLETO"}, {"DATA_CAD", d(15, 3, 2019)}, {"DATA_ULTC", d(1, 2)},
                      {"VALOR_ULTC", 1234.5}, {"LIMITCRED", 1000.0}, {"Cod_Banco", 1}, {"Cod_Conc", 2},
                      {"Vct_Codigo", 3}});
        insertClient(company, 1, 20, "ANA COSTA", {{"Sistema", "0"}, {"LIMITCRED", 50.0}});
        insertClient(company, 2, 30, "BETO SOUZA", {{"Sistema", "0"}, {"LIMITCRED", 10.0}, {"Cod_Banco", 1}});
        insertClient(company, 1, 40, "FORNECEDOR DE PECAS", {{"Sistema", "1"}});
        insertRow(company, "Banco", {{"Filial", 1}, {"Cod_Banco", 1}, {"NOME", "BANCO DO BRASIL S.A."}});
        insertRow(company, "Banco", {{"Filial", 2}, {"Cod_Banco", 1}, {"NOME", "BANRISUL"}});
        insertRow(company, "Conceito", {{"Cod_Conc", 2}, {"DESC_CONC", "BOM PAGADOR"}});
        insertRow(company, "Vencto",
                  {{"Filial", 1}, {"Vct_Codigo", 3}, {"Descricao", "30/60 DIAS"}, {"Vct_Venc1", 30}, {"Vct_Venc2", 60}});

        // Maria: a bill paid 3 days late in part, its invoice, and an invoice of long ago.
        bill(10, {"1001/1", d(1, 2), d(1, 3), 100.0, "P", 1001});
        // Paid three days after the due date, with 60 of the 100 left open. This gives the single
        // "3 dia(s)" delay line and a balance of 1000 − 60 = 940.
        pay(10, "1001/1", d(1, 2), d(4, 3), 40.0);
        invoice(10, {1001, d(1, 2), 100.0});
        // This older invoice falls before the consulted period, so it must not become the first
        // purchase.
        invoice(10, {900, d(1, 1, 2022), 77.5});
        // Ana: one open bill over her limit, early and on-time settlements of another.
        bill(20, {"7", d(1, 5), d(10, 5), 70.0});
        bill(20, {"8", d(1, 5), d(10, 5), 30.0});
        // Paid two days before the due date, then on it, so bill 8 ends fully settled with one
        // early and one on-time title. Bill 7 stays open at 70 against a limit of 50.
        pay(20, "8", d(1, 5), d(8, 5), 10.0);
        pay(20, "8", d(1, 5), d(10, 5), 20.0);
        // Beto, of branch 2: a bill in each branch.
        bill(30, {"B1", d(1, 5), d(10, 5), 9.0});
        // One bill in each branch lets the statistics show whether the branch logged into or the
        // client's own branch is read.
        bill(30, {"B2", d(1, 5), d(10, 5), 500.0, "P", 0, 2});
    }

    // Texts of the list rows in display order, so whole delay lists can be compared.
    static QStringList lines(const QListWidget* list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    // Colour the edit paints its text with. The balance field turns blue with a positive balance
    // and red with a negative one in these tests.
    static QColor textColour(const QLineEdit* edit) { return edit->palette().color(QPalette::Text); }
    // True only when the given tab is the single visible tab and is also current; any other tab
    // left visible makes it false.
    static bool showsOnly(const TfoInfCadastrais& w, QWidget* tab)
    {
        for (int i = 0; i < w.PageControl1->count(); ++i)
            if (w.PageControl1->isTabVisible(i) != (w.PageControl1->widget(i) == tab))
                return false;
        return w.PageControl1->currentWidget() == tab;
    }
    // Types the code and clicks Consultar, the same path the operator takes.
    static void consultFor(TfoInfCadastrais& w, int code)
    {
        w.EdPesquisa->setText(QString::number(code));
        QTest::mouseClick(w.BtConsultar, Qt::LeftButton);
    }

    desktop::ScriptedDialogs dialogs;
};

TEST_F(InfCadastrais, OpensOnTheClientListOfEveryBranch)
{
    // The same company database is passed for both handle arguments.
    TfoInfCadastrais w(company, company);
    w.show();

    EXPECT_EQ(w.windowTitle(), "Zelvar : Informações Cadastrais de Clientes");
    EXPECT_TRUE(showsOnly(w, w.TabClientes));
    QStringList titles, codes;
    for (int c = 0; c < w.DBGrid1->model()->columnCount(); ++c)
        titles << w.DBGrid1->model()->headerData(c, Qt::Horizontal).toString();
    for (int r = 0; r < w.DBGrid1->model()->rowCount(); ++r)
        codes << w.DBGrid1->model()->index(r, 1).data().toString();
    EXPECT_EQ(titles, (QStringList{"Filial", "Codigo", "Nome", "Fone 1"}));
    // Code 40 lies in branch 1 but is absent, because its Sistema marks it as no client.
    EXPECT_EQ(codes, (QStringList{"10", "20", "30"}));  // clients only
    EXPECT_EQ(testsupport::comboEntries(w.CbOrdem), (QStringList{"Código", "Nome"}));
    EXPECT_EQ(w.EdPesquisa->text(), "0");
    EXPECT_EQ(w.EdDataInicial->text(), "26/06/2021");  // 1100 days before 30/06/2024
    EXPECT_EQ(w.EdDataFinal->text(), "30/06/2024");
    EXPECT_EQ(w.EdHistoricos->toolTip(),
              "Informe o codigo dos historicos de notas fiscais a serem considerados Ex. : 51,61");
}

TEST_F(InfCadastrais, FromTheContactLogItRunsAtOnceOverTheLast720Days)
{
    bool seen = false;
    // The handler is queued before the modal call and runs inside that call's event loop. Every
    // check therefore sees the window as the contact log opens it, and returning the result lets
    // the loop end.
    desktop::queueModalHandler([&](QDialog& dialog) {
        auto& w = dynamic_cast<TfoInfCadastrais&>(dialog);
        seen = true;
        // This start is 720 days back from the fixed today, not the 1100 days the menu opening
        // uses. The consult has already run, so the information tab is showing.
        EXPECT_EQ(w.EdDataInicial->text(), "11/07/2022");
        EXPECT_EQ(w.EdDataFinal->text(), "30/06/2024");
        EXPECT_TRUE(showsOnly(w, w.TabInformacoes));
        EXPECT_EQ(w.EdNome->text(), "MARIA SILVA");
        EXPECT_EQ(w.EdFantasia->text(), "LOJA DA MARIA");
        EXPECT_EQ(w.EdEmail->text(), "maria@loja.com.br");
        EXPECT_EQ(w.EdCnpj->text(), "12345678000195");
        EXPECT_EQ(w.EdFone->text(), "5133334444");
        EXPECT_EQ(w.EdObservacao->text(), "CLIENTE ANTIGA");
        EXPECT_EQ(w.EdObserva2->text(), "PREFERE BOLETO");
        EXPECT_EQ(w.EdClienteDesde->text(), "15/03/2019");
        // The invoice of 2022 lies before the period.
        EXPECT_EQ(w.EdPrimeiraCompra->text(), "01/02/2024");
        // The first-purchase value shows no decimals while the largest-invoice value shows two,
        // though both come from invoice 1001 of 100.
        EXPECT_EQ(w.EdVlrPrimeiraCompra->text(), "100");
        EXPECT_EQ(w.EdUltimaCompra->text(), "01/02/2024");
        // The last-purchase value is the client's own VALOR_ULTC, not an invoice total.
        EXPECT_EQ(w.EdVlrUltimaCompra->text(), "1.234,50");
        EXPECT_EQ(w.EdMaiorFatura->text(), "01/02/2024");
        EXPECT_EQ(w.EdVlrMaiorFatura->text(), "100,00");
        EXPECT_EQ(w.EdUltimoPgto->text(), "04/03/2024");
        EXPECT_EQ(w.EdVlrUltimoPgto->text(), "40,00");
        EXPECT_EQ(lines(w.LbAtrasos), (QStringList{"3 dia(s) - 1 título(s)"}));
        EXPECT_EQ(w.EdCondPgto->text(), "30/60 DIAS");
        EXPECT_EQ(w.EdPrazo[0]->text(), "30");
        EXPECT_EQ(w.EdPrazo[1]->text(), "60");
        // Slots past the two due days of the terms show 0.
        EXPECT_EQ(w.EdPrazo[9]->text(), "0");
        EXPECT_EQ(w.EdCobranca->text(), "BANCO DO BRASIL S.A.");
        EXPECT_EQ(w.EdLimiteCredito->text(), "1.000,00");
        EXPECT_EQ(w.EdSaldoLimite->text(), "940,00");
        EXPECT_EQ(textColour(w.EdSaldoLimite), QColor(Qt::blue));
        EXPECT_EQ(w.EdPagamento->text(), "Pontual");
        EXPECT_EQ(w.EdCodConceito->text(), "2");
        EXPECT_EQ(w.EdConceito->text(), "BOM PAGADOR");
        EXPECT_EQ(w.EdNotasFiscais->text(), "1");
        EXPECT_EQ(w.EdTitAberto->text(), "1");
        EXPECT_EQ(w.EdTitAntecip->text(), "0");
        EXPECT_EQ(w.EdTitEmDia->text(), "0");
        // Closing from the information tab must accept the dialog.
        QTest::mouseClick(w.BtFechar2, Qt::LeftButton);
        EXPECT_EQ(w.result(), QDialog::Accepted);
        return w.result();
    });
    consult::showInfCadastraisModal(10);

    EXPECT_TRUE(seen);
    // Once the modal window closes, the global pointer must be cleared and the grid's column
    // layout saved to its file.
    EXPECT_EQ(consult::foInfCadastrais, nullptr);  // destroyed once closed
    EXPECT_TRUE(QFile::exists(common::columnFile("DBGrid1_foInfCadastrais")));
}

TEST_F(InfCadastrais, ASecondConsultationShowsOnlyTheOtherClient)
{
    TfoInfCadastrais w(company, company);
    w.show();
    consultFor(w, 10);
    // ASSERT stops the test here, since the rest only means something after a successful first
    // consult.
    ASSERT_TRUE(showsOnly(w, w.TabInformacoes));
    ASSERT_EQ(w.EdNome->text(), "MARIA SILVA");

    QTest::mouseClick(w.BtVoltar, Qt::LeftButton);
    EXPECT_TRUE(showsOnly(w, w.TabClientes));
    consultFor(w, 20);

    EXPECT_EQ(w.EdNome->text(), "ANA COSTA");
    // Fields the first client filled and this one lacks must come back empty, not keep the
    // previous values.
    EXPECT_EQ(w.EdFantasia->text(), "");
    EXPECT_EQ(w.EdCobranca->text(), "");
    EXPECT_EQ(w.EdCondPgto->text(), "");
    EXPECT_EQ(w.EdPrimeiraCompra->text(), "");
    EXPECT_EQ(w.EdVlrPrimeiraCompra->text(), "");
    EXPECT_EQ(w.EdMaiorFatura->text(), "");
    EXPECT_EQ(w.EdVlrMaiorFatura->text(), "");
    EXPECT_EQ(w.EdUltimoPgto->text(), "10/05/2024");
    EXPECT_EQ(w.EdVlrUltimoPgto->text(), "20,00");
    // Each of bill 8's settlements gives its own line. Payment two days early shows as −2 and
    // payment on the due date as 0.
    EXPECT_EQ(lines(w.LbAtrasos), (QStringList{"-2 dia(s) - 1 título(s)", "0 dia(s) - 1 título(s)"}));
    EXPECT_EQ(w.EdNotasFiscais->text(), "0");
    EXPECT_EQ(w.EdTitAberto->text(), "1");
    EXPECT_EQ(w.EdTitAntecip->text(), "1");
    EXPECT_EQ(w.EdTitEmDia->text(), "1");
    EXPECT_EQ(w.EdLimiteCredito->text(), "50,00");
    EXPECT_EQ(w.EdSaldoLimite->text(), "-20,00");  // 70 of the open bill
    EXPECT_EQ(textColour(w.EdSaldoLimite), QColor(Qt::red));
}

TEST_F(InfCadastrais, AClientOfAnotherBranchShowsTheStatisticsOfTheBranchLoggedInto)
{
    TfoInfCadastrais w(company, company);
    w.show();
    consultFor(w, 30);

    EXPECT_EQ(w.EdNome->text(), "BETO SOUZA");
    // Both branches have a bank with code 1, so getting branch 2's name shows that register
    // lookups follow the client's branch.
    EXPECT_EQ(w.EdCobranca->text(), "BANRISUL");  // the bank of the client's own branch
    // The titles still come from branch 1, logged into: B1 counts and B2's 500 does not.
    EXPECT_EQ(w.EdTitAberto->text(), "1");        // B1 only
    EXPECT_EQ(w.EdSaldoLimite->text(), "1,00");   // 10 less B1's 9
}

TEST_F(InfCadastrais, BadInputComputesNothing)
{
    TfoInfCadastrais w(company, company);
    w.show();
    // A valid code stays in place, so only the date and history fields make the input bad.
    w.EdPesquisa->setText("10");

    struct {
        const char* from;
        const char* histories;
        const char* message;  // empty: any text
    } const cases[] = {
        {"31/02/2024", "", "'31/02/2024' is not a valid date"},
        {"  /  /    ", "", "'  /  /    ' is not a valid date"},
        {"01/01/2024", "51,a", ""},
        {"01/01/2024", "51,,61", ""},
    };
    // The same window is reused for every case, so each click must leave it on the client list
    // with no statistics filled in.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + c.histories);
        w.EdDataInicial->setText(c.from);
        w.EdHistoricos->setText(c.histories);
        // An empty message matches any text. The malformed history lists only need an error of
        // some wording.
        dialogs.expectDlg(c.message, desktop::MsgKind::Error, desktop::Answer::Ok);
        QTest::mouseClick(w.BtConsultar, Qt::LeftButton);
        EXPECT_TRUE(dialogs.allUsed());
        EXPECT_TRUE(showsOnly(w, w.TabClientes));
        EXPECT_EQ(w.EdPagamento->text(), "");
        EXPECT_EQ(w.EdTitAberto->text(), "");
    }
}

TEST_F(InfCadastrais, SearchByCodeOrByName)
{
    TfoInfCadastrais w(company, company);
    w.show();
    // Name column of the grid's current row.
    const auto currentName = [&] { return w.DBGrid1->currentIndex().siblingAtColumn(2).data().toString(); };

    w.EdPesquisa->setText("20");
    // Typing a code moves the grid to that client without any click.
    EXPECT_EQ(currentName(), "ANA COSTA");
    dialogs.expectDlg("'2x' is not a valid integer value", desktop::MsgKind::Error, desktop::Answer::Ok);
    // The dialog is scripted before the text changes, because an invalid number is reported at
    // once. The current row stays where it was.
    w.EdPesquisa->setText("2x");
    EXPECT_EQ(currentName(), "ANA COSTA");
    w.EdPesquisa->clear();  // nothing to look for
    EXPECT_EQ(currentName(), "ANA COSTA");

    // Switching to name order empties the search text.
    w.CbOrdem->setCurrentIndex(1);
    EXPECT_EQ(w.EdPesquisa->text(), "");
    EXPECT_EQ(currentName(), "ANA COSTA");  // first in name order
    // keyClicks sends the letters one at a time, so the search runs on each partial text, as it
    // does when the operator types.
    QTest::keyClicks(w.EdPesquisa, "be");
    EXPECT_EQ(currentName(), "BETO SOUZA");
    EXPECT_EQ(w.EdNome->text(), "BETO SOUZA");  // the record follows the list
}

TEST_F(InfCadastrais, HelpOpensItsPageMaximised)
{
    // The help base is read from settings when the button is clicked. ScriptedOutside records the
    // open request instead of carrying it out.
    desktop::Settings::setValue(TfoInfCadastrais::kHelpBaseKey, "https://ajuda.example.com.br");
    desktop::ScriptedOutside outside;
    TfoInfCadastrais w(company, company);
    w.show();
    QTest::mouseClick(w.BtAjuda, Qt::LeftButton);

    ASSERT_EQ(outside.calls().size(), 1);
    EXPECT_EQ(outside.calls().front().kind, desktop::ScriptedOutside::Call::OpenUrl);
    // The page path is joined to the base with a slash between them.
    EXPECT_EQ(outside.calls().front().program,
              "https://ajuda.example.com.br/Help/Cadastros/Hlp_foInfCadastrais.html");
    EXPECT_TRUE(outside.calls().front().maximised);
}

TEST_F(InfCadastrais, HelpWithoutItsAddressNamesTheSettingAndOpensNothing)
{
    // A value made only of blanks counts as a missing setting.
    desktop::Settings::setValue(TfoInfCadastrais::kHelpBaseKey, "  ");
    desktop::ScriptedOutside outside;
    TfoInfCadastrais w(company, company);
    w.show();
    // The message names the settings key, so the operator knows what to set.
    dialogs.expectMessage(QString("Configuração ausente: ") + TfoInfCadastrais::kHelpBaseKey);
    QTest::mouseClick(w.BtAjuda, Qt::LeftButton);
    EXPECT_TRUE(outside.calls().isEmpty());
}

TEST_F(InfCadastrais, TheRegistersOpeningIsNonModalOnTheCode)
{
    // The register's menu opens it on the company the alias points at.
    TfoInfCadastrais* w = consult::openInfCadastrais(20);
    ASSERT_NE(w, nullptr);
    // Unlike the contact-log opening, this window does not block.
    EXPECT_FALSE(w->isModal());
    EXPECT_TRUE(showsOnly(*w, w->TabClientes));  // waits for "Consultar"
    EXPECT_EQ(w->EdNome->text(), "ANA COSTA");
    // A second call must return the window already open, not a new one, and load the new code into
    // it.
    EXPECT_EQ(consult::openInfCadastrais(10), w);  // brought forward, on the new code
    EXPECT_EQ(w->EdNome->text(), "MARIA SILVA");
    QTest::mouseClick(w->BtFechar, Qt::LeftButton);
    // Closing only schedules the deletion; delivering the deferred-delete events destroys the
    // window, so the global pointer can be checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(consult::foInfCadastrais, nullptr);
}

}  // namespace
