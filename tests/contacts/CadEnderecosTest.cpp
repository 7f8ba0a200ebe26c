/*
 * Drives the address register window as an operator would, over the side-register fixture's
 * company store, and checks both the widgets and what the store and the activity log hold
 * afterwards. Each test seeds clients, addresses or invoices, opens the window on one client
 * through the fixture's helpers, clicks buttons and compares rows read straight from the tables.
 * Every dialog a click will raise is queued with its expected text and answer before that click,
 * so the order of expectDlg calls and clicks matters. Peer processes act as a second workstation
 * that holds a record or saves the same address number.
 */
#include "SideRegistersFixture.h"

#include <QDir>

#include <QAction>
#include <QLineEdit>
#include <QTableView>

#include "common/CopyToCompany.h"
#include "common/ui/SelecaoMultipla.h"
#include "contacts/ClientAddresses.h"
#include "shell/BranchTables.h"
#include "shell/CompanySelection.h"
#include "contacts/ui/CadEnderecos.h"
#include "store/Error.h"
#include "store/Table.h"

namespace {

using namespace sidefixture;

// Helpers shared by every test below; the window is always built on the fixture's company, passed
// as both constructor arguments.
class CadEnderecos : public SideRegisters {
protected:
    // Builds and shows the window and makes it the active one, so that checks through
    // QApplication::focusWidget see where this window put the focus; the caller owns the window
    // and it goes away at the end of the test.
    std::unique_ptr<contacts::TfoCadEnderecos> shown()
    {
        auto w = std::make_unique<contacts::TfoCadEnderecos>(company, company);
        w->show();
        QApplication::setActiveWindow(w.get());
        return w;
    }
    // The window on the client's addresses.
    std::unique_ptr<contacts::TfoCadEnderecos> addressesOf(int client)
    {
        // Typing the code selects that client, and the check stops a wrong search from silently
        // opening another client's addresses.
        auto w = shown();
        w->EdPesqCodigo->setText(QString::number(client));
        EXPECT_EQ(w->selectedClient(), client);
        click(w->BtVerEnderecos);
        return w;
    }
    static bool browsing(const contacts::TfoCadEnderecos& w)
    {
        // True only in list mode: the one visible tab is "Endereços", the edit panel, Gravar and
        // Cancelar are disabled, and the grid with Voltar, Incluir, Alterar and Excluir is
        // enabled; any single mismatch makes it false.
        return visibleTabs(w.PageControl1) == QStringList{"Endereços"} && !w.PanelEdicao->isEnabled() &&
               !w.BtGravar->isEnabled() && !w.BtCancelar->isEnabled() && w.GridEnderecos->isEnabled() &&
               w.BtVoltar->isEnabled() && w.BtIncluir->isEnabled() && w.BtAlterar->isEnabled() &&
               w.BtExcluir->isEnabled();
    }
    static bool editing(const contacts::TfoCadEnderecos& w)
    {
        // The exact opposite of browsing for every widget it checks, so a window half in one mode
        // and half in the other fails both.
        return w.PanelEdicao->isEnabled() && w.BtGravar->isEnabled() && w.BtCancelar->isEnabled() &&
               !w.GridEnderecos->isEnabled() && !w.BtVoltar->isEnabled() && !w.BtIncluir->isEnabled() &&
               !w.BtAlterar->isEnabled() && !w.BtExcluir->isEnabled();
    }
    // The client's addresses as "codigo|rua|numero|cidade".
    QStringList addressRows(int client, int filial = 1)
    {
        QStringList out;
        // tableRows joins each row's columns with '|' in the order asked, so f[0] is the branch
        // and f[1] the client; a seeded row of client 7, code 4, "Rua Quatro" with no number or
        // city comes out as "4|Rua Quatro||".
        for (const QString& row : tableRows("Endereco.DB", {"Filial", "Cod_Clifor", "Codigo", "Endereco", "Numero", "Cidade"})) {
            const QStringList f = row.split('|');
            // Only the given branch, 1 by default, and client are kept, so other clients' and
            // branches' rows never reach the comparisons.
            if (f.at(0).toInt() == filial && f.at(1).toInt() == client)
                out << QStringList(f.mid(2)).join('|');
        }
        return out;
    }
    static void selectAddress(contacts::TfoCadEnderecos& w, int code)
    {
        // The row is found by the code text in the grid's first column; a missing code fails the
        // assertion and returns from this helper only.
        const int row = column(*w.GridEnderecos, 0).indexOf(QString::number(code));
        ASSERT_GE(row, 0);
        w.GridEnderecos->setCurrentIndex(w.GridEnderecos->model()->index(row, 0));
    }
    // State, postal code and municipality code are always the same fixed values, which is why
    // every log entry of a row saved through this helper ends with the same "Cod Munic.", "UF" and
    // "Cep" parts.
    static void fill(contacts::TfoCadEnderecos& w, const QString& street, const QString& number, const QString& city)
    {
        w.EdEndereco->setText(street);
        w.EdNumero->setText(number);
        w.EdCidade->setText(city);
        w.EdUF->setText("RS");
        w.EdCep->setText("95000000");
        w.EdCodMunicipio->setText("4305108");
    }
};

// Five clients, one of them on branch 2; the window must list only branch 1's four and search them
// by code or by name.
TEST_F(CadEnderecos, ListsOnlyTheBranchsClientsAndSearchesByExactCodeOrNameInAnyCase)
{
    addClient(1, 3, "Zeca Ferragens", "CAXIAS");
    addClient(1, 1, "alfa materiais", "CAXIAS");
    addClient(1, 12, "BETA COMERCIO", "CAXIAS");
    addClient(1, 2, "Beta Construções", "CAXIAS");
    addClient(2, 5, "BETA DE OUTRA FILIAL", "CAXIAS");
    auto w = shown();
    EXPECT_EQ(w->windowTitle(), "Zelvar - Cadastro de Endereços:");
    EXPECT_EQ(visibleTabs(w->PageControl1), QStringList{"Clientes"});
    EXPECT_EQ(titles(*w->GridClientes), QStringList({"Código", "Nome"}));
    // Codes are listed in numeric order, so "12" comes after "3" and not after "1".
    EXPECT_EQ(column(*w->GridClientes, 0), QStringList({"1", "2", "3", "12"}));

    // Each case names the search box through a member pointer, the text typed into it and the
    // client that must end up selected.
    const struct {
        QLineEdit* contacts::TfoCadEnderecos::*box;
        QString typed;
        int client;
    } cases[] = {
        {&contacts::TfoCadEnderecos::EdPesqNome, "beta", 12},   // "BETA COMERCIO" before "Beta Construções"
        {&contacts::TfoCadEnderecos::EdPesqNome, "beta c", 12},
        {&contacts::TfoCadEnderecos::EdPesqNome, "beta CONS", 2},
        {&contacts::TfoCadEnderecos::EdPesqNome, "ZE", 3},
        {&contacts::TfoCadEnderecos::EdPesqCodigo, "12", 12},
        {&contacts::TfoCadEnderecos::EdPesqCodigo, "1", 1},  // exactly that code, not 12
        {&contacts::TfoCadEnderecos::EdPesqCodigo, "2", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // The member pointer is applied to this window, picking its own name or code box.
        QLineEdit* box = w.get()->*c.box;
        // Focus goes first because entering a search box empties both boxes and switches the
        // grid's order, which would otherwise wipe the text just typed.
        box->setFocus();
        box->setText(c.typed);
        // A name search lands on the first name, in name order, that starts with the text in any
        // letter case; a code search needs the whole code.
        EXPECT_EQ(w->selectedClient(), c.client);
    }
    // The name order lists by name; the code order by code.
    w->EdPesqNome->setFocus();
    // Entering the name box has switched the grid to name order, ignoring letter case, so "alfa
    // materiais" comes first.
    EXPECT_EQ(column(*w->GridClientes, 1),
              QStringList({"alfa materiais", "BETA COMERCIO", "Beta Construções", "Zeca Ferragens"}));
    EXPECT_EQ(column(*w->GridClientes, 0).size(), 4);  // branch 2's client is never listed
}

TEST_F(CadEnderecos, EnteringASearchBoxEmptiesBothAndACodeThatIsNotANumberIsSaid)
{
    addClient(1, 1, "ALFA", "CAXIAS");
    addClient(1, 2, "BETA", "CAXIAS");
    auto w = shown();
    w->EdPesqNome->setFocus();
    w->EdPesqNome->setText("BE");
    ASSERT_EQ(w->selectedClient(), 2);
    // Moving to the code box empties the name box and reorders the grid by code, yet the selection
    // stays on client 2.
    w->EdPesqCodigo->setFocus();
    EXPECT_EQ(w->EdPesqNome->text(), "");
    EXPECT_EQ(w->selectedClient(), 2);  // the list in code order stays on the client
    EXPECT_EQ(column(*w->GridClientes, 0), QStringList({"1", "2"}));
    // The error is queued before the text is set because the text change itself raises it.
    dialogs.expectDlg("'x1' is not a valid integer value", MsgKind::Error, Answer::Ok);
    w->EdPesqCodigo->setText("x1");
    // A code that cannot be read leaves the selection where it was.
    EXPECT_EQ(w->selectedClient(), 2);
    w->EdPesqNome->setFocus();
    EXPECT_EQ(w->EdPesqCodigo->text(), "");
}

TEST_F(CadEnderecos, VerEnderecosShowsTheSelectedClientsAddressesAndVoltarComesBack)
{
    addClient(1, 1, "ALFA", "CAXIAS");
    addClient(1, 2, "BETA", "CAXIAS");
    addAddress(1, 1, "Rua do Alfa");
    addAddress(2, 1, "Rua do Beta");
    addAddress(2, 2, "Av. do Beta");
    // The last argument puts this address on branch 2, so it must not appear in client 2's list.
    addAddress(2, 3, "Rua de outra filial", 2);
    auto w = addressesOf(2);
    EXPECT_TRUE(browsing(*w));
    // Opening the addresses moves the focus to their grid.
    EXPECT_EQ(QApplication::focusWidget(), w->GridEnderecos);
    EXPECT_EQ(titles(*w->GridEnderecos), QStringList({"Código", "Endereço", "Cidade"}));
    EXPECT_EQ(column(*w->GridEnderecos, 1), QStringList({"Rua do Beta", "Av. do Beta"}));
    selectAddress(*w, 2);
    // The edit fields follow the grid's current row even in list mode.
    EXPECT_EQ(w->EdEndereco->text(), "Av. do Beta");  // the selected address, not editable
    // Voltar brings back the client tab with the focus on the client grid, and a different client
    // can be opened straight away.
    click(w->BtVoltar);
    EXPECT_EQ(visibleTabs(w->PageControl1), QStringList{"Clientes"});
    EXPECT_EQ(QApplication::focusWidget(), w->GridClientes);
    w->EdPesqCodigo->setFocus();
    w->EdPesqCodigo->setText("1");
    click(w->BtVerEnderecos);
    EXPECT_EQ(column(*w->GridEnderecos, 1), QStringList{"Rua do Alfa"});
}

// Numbers are the client's highest + 1; each save is logged before it is written, with the
// address as its fields show it.
TEST_F(CadEnderecos, IncluirNumbersAfterTheHighestAndAlterarRewritesBothLogged)
{
    addClient(1, 7, "GAMA", "CAXIAS");
    addClient(1, 8, "DELTA", "CAXIAS");
    addAddress(7, 1, "Rua Um");
    addAddress(7, 4, "Rua Quatro");
    // Client 9's address 8 must not raise client 8's numbering, which starts at 1.
    addAddress(9, 8, "Rua de outro cliente");
    const struct {
        int client;
        int expected;
    } cases[] = {{7, 5}, {8, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.client);
        auto w = addressesOf(c.client);
        click(w->BtIncluir);
        EXPECT_TRUE(editing(*w));
        EXPECT_EQ(QApplication::focusWidget(), w->EdEndereco);
        EXPECT_EQ(w->EdEndereco->text(), "");
        fill(*w, "Rua Nova", "120", "Caxias do Sul");
        click(w->BtGravar);
        EXPECT_TRUE(browsing(*w));
        EXPECT_EQ(QApplication::focusWidget(), w->GridEnderecos);
        EXPECT_EQ(addressRows(c.client).last(), QString("%1|Rua Nova|120|Caxias do Sul").arg(c.expected));
        // After saving, the grid's current row is the new address.
        EXPECT_EQ(w->GridEnderecos->model()->index(w->GridEnderecos->currentIndex().row(), 0).data().toInt(),
                  c.expected);
    }
    EXPECT_EQ(logEntries(),
              QStringList({"1#I#foCadEnderecos#ANA##Inclusao de Endereço do Cliente |7 Endereco de codigo 5 "
                           "|Rua: Rua Nova|Num: 120|Cidade: Caxias do Sul|Cod Munic.: 4305108|UF: RS|Cep: 95000000",
                           "1#I#foCadEnderecos#ANA##Inclusao de Endereço do Cliente |8 Endereco de codigo 1 "
                           "|Rua: Rua Nova|Num: 120|Cidade: Caxias do Sul|Cod Munic.: 4305108|UF: RS|Cep: 95000000"}));

    auto w = addressesOf(7);
    selectAddress(*w, 4);
    click(w->BtAlterar);
    EXPECT_TRUE(editing(*w));
    EXPECT_EQ(w->EdEndereco->text(), "Rua Quatro");
    w->EdEndereco->setText("Rua Quatro Esquina");
    // An emptied number is saved as empty and logged as "Num: " with nothing after it.
    w->EdNumero->setText("");
    click(w->BtGravar);
    // Rows 1 and 4 came from addAddress with no number or city, hence the two trailing empty
    // fields.
    EXPECT_EQ(addressRows(7), QStringList({"1|Rua Um||", "4|Rua Quatro Esquina||", "5|Rua Nova|120|Caxias do Sul"}));
    EXPECT_EQ(logEntries().last(), "1#E#foCadEnderecos#ANA##Alteração de Endereço do Cliente |7 Endereco de codigo 4 "
                                   "|Rua: Rua Quatro Esquina|Num: |Cidade: |Cod Munic.: |UF: |Cep: ");

    // "Cancelar" drops what was typed.
    selectAddress(*w, 1);
    click(w->BtAlterar);
    w->EdEndereco->setText("Descartada");
    // Cancelar returns to list mode without writing the typed street, and no fourth log entry
    // appears.
    click(w->BtCancelar);
    EXPECT_TRUE(browsing(*w));
    EXPECT_EQ(addressRows(7).first(), "1|Rua Um||");
    EXPECT_EQ(logEntries().size(), 3);
}

TEST_F(CadEnderecos, AHouseNumberTheColumnCannotHoldIsRefusedBeforeAnythingIsWrittenOrLogged)
{
    addClient(1, 7, "GAMA", "CAXIAS");
    auto w = addressesOf(7);
    click(w->BtIncluir);
    // 32767 is the largest accepted number and one more is refused; letters, a minus sign and a
    // decimal comma are refused too.
    for (const QString typed : {"32768", "12a", "-3", "1,5"}) {
        SCOPED_TRACE(typed.toStdString());
        fill(*w, "Rua Longa", typed, "Caxias");
        // The message names the field and repeats the text as typed.
        dialogs.expectDlg("Valor invalido em Número: " + typed, MsgKind::Error, Answer::Ok);
        click(w->BtGravar);
        EXPECT_TRUE(editing(*w));
        // A refused number keeps the insert open and puts the focus back on the number box for
        // correction.
        EXPECT_EQ(QApplication::focusWidget(), w->EdNumero);
    }
    // No refused value reached either the address table or the log.
    EXPECT_TRUE(addressRows(7).isEmpty());
    EXPECT_TRUE(logEntries().isEmpty());
    // The same pending insert is saved once the number fits, and it gets code 1 as the client's
    // first address.
    w->EdNumero->setText("32767");
    click(w->BtGravar);
    EXPECT_EQ(addressRows(7), QStringList{"1|Rua Longa|32767|Caxias"});
}

// An address that an invoice delivers to is refused before the question is asked.
TEST_F(CadEnderecos, ExcluirChecksTheInvoicesFirstThenAsksThenLogsAndDeletes)
{
    addClient(1, 7, "GAMA", "CAXIAS");
    addAddress(7, 1, "Rua da Obra");
    addAddress(7, 2, "Rua do Depósito");
    addInvoiceTo(7, 501, 1);
    // This invoice belongs to client 8, so it must not block client 7's address 2 although the
    // address codes match.
    addInvoiceTo(8, 502, 2);  // another client's invoice to an address of the same number
    auto w = addressesOf(7);

    selectAddress(*w, 1);
    // An invoice hit is told with a plain message and no confirmation is queued, so the question
    // is never reached for address 1.
    dialogs.expectMessage("Uma ou mais ocorrências impedem que o endereço seja excluido : \n\n"
                          "Encontrada(s) 1 ocorrência(s) para este endereço em notas fiscais...");
    click(w->BtExcluir);
    EXPECT_EQ(addressRows(7).size(), 2);

    selectAddress(*w, 2);
    // Answering No leaves both the address and the log untouched.
    dialogs.expectDlg("Confirma exclusão do registro?", MsgKind::Confirmation, Answer::No);
    click(w->BtExcluir);
    EXPECT_EQ(addressRows(7).size(), 2);
    EXPECT_TRUE(logEntries().isEmpty());

    dialogs.expectDlg("Confirma exclusão do registro?", MsgKind::Confirmation, Answer::Yes);
    click(w->BtExcluir);
    // Only the address with no invoice is deleted; the grid refreshes and the focus returns to it.
    EXPECT_EQ(addressRows(7), QStringList{"1|Rua da Obra||"});
    EXPECT_EQ(column(*w->GridEnderecos, 0), QStringList{"1"});
    EXPECT_EQ(QApplication::focusWidget(), w->GridEnderecos);
    EXPECT_EQ(logEntries(), QStringList{"1#X#foCadEnderecos#ANA##Exclusão de Endereço do Cliente |7 Endereco de codigo 2 "
                                        "|Rua: Rua do Depósito|Num: |Cidade: |Cod Munic.: |UF: |Cep: "});
}

TEST_F(CadEnderecos, AlterarAndExcluirWithNoAddressDoNothingAndSayNothing)
{
    addClient(1, 7, "GAMA", "CAXIAS");
    auto w = addressesOf(7);
    // No dialog is queued for either click, so neither button may show one on an empty list.
    click(w->BtAlterar);
    click(w->BtExcluir);
    EXPECT_TRUE(browsing(*w));
    EXPECT_TRUE(logEntries().isEmpty());
}

TEST_F(CadEnderecos, TheExclamationButtonFindsTheMunicipalityCodeOfCityAndState)
{
    // The expected results match only where the municipality code starts with the state's coUF, so
    // the lookup needs both city and state.
    insertRow(company, "UF.DB", {{"SgUF", "RS"}, {"coUF", "43"}});
    insertRow(company, "UF.DB", {{"SgUF", "SC"}, {"coUF", "42"}});
    insertRow(company, "MUNIC.DB", {{"CoMunicipio", "4305108"}, {"NoMunicipio", "CAXIAS DO SUL"}});
    insertRow(company, "MUNIC.DB", {{"CoMunicipio", "4205407"}, {"NoMunicipio", "FLORIANOPOLIS"}});
    addClient(1, 7, "GAMA", "CAXIAS");
    auto w = addressesOf(7);
    click(w->BtIncluir);
    const struct {
        QString city, uf, code;
    } cases[] = {{"caxias do sul", "rs", "4305108"}, {"Caxias do Sul", "SC", ""}, {"Florianopolis", "SC", "4205407"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.city.toStdString());
        w->EdCidade->setText(c.city);
        w->EdUF->setText(c.uf);
        // A leftover "x" shows that a failed lookup empties the code box rather than leaving its
        // old text.
        w->EdCodMunicipio->setText("x");
        click(w->BtBuscaMunicipio);
        EXPECT_EQ(w->EdCodMunicipio->text(), c.code);
    }
    click(w->BtCancelar);
}

// Under the suite's permission control each action asks its own permission; a refusal is
// told by the check and nothing happens.
TEST_F(CadEnderecos, EachActionAsksItsPermissionUnderTheSuitesControl)
{
    addClient(1, 7, "GAMA", "CAXIAS");
    addAddress(7, 1, "Rua Um");
    // Only inclusion is granted out of the three controlled permissions, so Alterar and Excluir
    // must be refused and Incluir allowed.
    controlPermissions({"IncEnderClifor"}, {"IncEnderClifor", "AltEnderClifor", "ExcluirEnderClifor"});
    auto w = addressesOf(7);
    for (QPushButton* b : {w->BtAlterar, w->BtExcluir}) {
        SCOPED_TRACE(b->text().toStdString());
        // One warning is queued per refused button, and the window stays in list mode after it.
        dialogs.expectDlg("", MsgKind::Warning, Answer::Ok);
        click(b);
        EXPECT_TRUE(browsing(*w));
    }
    click(w->BtIncluir);
    EXPECT_TRUE(editing(*w));
    click(w->BtCancelar);
    EXPECT_EQ(addressRows(7), QStringList{"1|Rua Um||"});

    // The register's "+ Endereços" asks for the window itself.
    dialogs.expectDlg("", MsgKind::Warning, Answer::Ok);
    // Opening the window from the register also needs its permission; the refusal is the only
    // dialog, and no other modal window is left open.
    contacts::AbreCadEnderecos(nullptr, 7);
    EXPECT_TRUE(desktop::unexpectedModals().isEmpty());
}

TEST_F(CadEnderecos, OpeningStandsOnTheRegistersClientAndTheWindowGoesOnClosing)
{
    addClient(1, 1, "ALFA", "CAXIAS");
    addClient(1, 7, "GAMA", "CAXIAS");
    // The opener reads its data directory from the login context, so it must point at the
    // fixture's company.
    shell::loginContext().DirDados = companyDir;
    int standing = 0;
    // The handler runs when the window is shown modally, records which client is selected and
    // closes it by rejecting.
    desktop::queueModalHandler([&](QDialog& d) {
        auto* w = qobject_cast<contacts::TfoCadEnderecos*>(&d);
        // -1 marks that some other dialog was shown instead of the address window.
        standing = w ? w->selectedClient() : -1;
        return int(QDialog::Rejected);
    });
    contacts::AbreCadEnderecos(nullptr, 7);
    EXPECT_EQ(standing, 7);
    // Once closed, the global window pointer is reset, so no stale window outlives the call.
    EXPECT_EQ(contacts::foCadEnderecos, nullptr);
}

// The next pick window: chooses `code` and confirms.
void pickCode(const QString& code, QStringList* listed = nullptr)
{
    // Handles the next modal dialog, which must be the multiple-selection window; dynamic_cast on
    // a reference throws if it is not.
    desktop::queueModalHandler([code, listed](QDialog& dialog) {
        auto& d = dynamic_cast<common::TFoSelecaoMultipla&>(dialog);
        QStringList codes;
        for (int r = 0; r < d.Lista->model()->rowCount(); ++r)
            codes << d.Lista->model()->index(r, 0).data().toString();
        if (listed)
            *listed = codes;
        // Clearing first drops anything preselected, so only the requested code is added.
        QTest::mouseClick(d.BtLimpa, Qt::LeftButton);
        const int row = codes.indexOf(code);
        EXPECT_GE(row, 0) << code.toStdString();
        d.Lista->setCurrentIndex(d.Lista->model()->index(row, 0));
        QTest::mouseClick(d.BtAdiciona, Qt::LeftButton);
        // F3 confirms the choice, and the dialog's result is returned to the code that opened it.
        QTest::keyClick(&d, Qt::Key_F3);
        return d.result();
    });
}

TEST_F(CadEnderecos, TheSearchButtonPutsTheMunicipalityChosenIntoTheCode)
{
    insertRow(company, "MUNIC.DB", {{"CoMunicipio", "4305108"}, {"NoMunicipio", "CAXIAS DO SUL"}});
    insertRow(company, "MUNIC.DB", {{"CoMunicipio", "4314902"}, {"NoMunicipio", "PORTO ALEGRE"}});
    addClient(1, 7, "GAMA", "CAXIAS");
    auto w = addressesOf(7);
    click(w->BtIncluir);
    QStringList listed;
    pickCode("4314902", &listed);
    click(w->BtPesqMunicipio);
    // The selection window listed every municipality of the table, in code order.
    EXPECT_EQ(listed, QStringList({"4305108", "4314902"}));
    EXPECT_EQ(w->EdCodMunicipio->text(), "4314902");
    click(w->BtCancelar);
}

// "Clonar Registro P/ Outra Empresa": the selected address goes to the company chosen,
// which is remembered; a second copy asks before updating.
TEST_F(CadEnderecos, ClonarCopiesTheSelectedAddressIntoTheCompanyChosen)
{
    // The chosen destination is remembered between copies, so it is forgotten at the start and end
    // to keep tests apart.
    common::forgetDestination();
    QDir().mkpath(desktop::Paths::suiteDir());
    auto catalogue = store::Database::open(desktop::Paths::suiteDir());
    catalogue->createTable(shell::empresaTable());
    // Company 3 is the destination picked below; both get catalogue rows so the selection list has
    // something to offer.
    insertRow(catalogue, "Empresa", {{"Codigo", 2}, {"Nome", "ESTA"}, {"Diretorio", "EMP02"}});
    insertRow(catalogue, "Empresa", {{"Codigo", 3}, {"Nome", "DESTINO"}, {"Diretorio", "EMP03"}});
    auto destino = store::Database::open(shell::companyDataDir("EMP03"));
    // The destination needs the register's tables for the copy to land in.
    contacts::createSideRegisterTables(*destino);
    addClient(1, 7, "GAMA", "CAXIAS");
    addAddress(7, 1, "Rua Um");
    addAddress(7, 2, "Rua Dois");
    auto w = addressesOf(7);
    selectAddress(*w, 2);
    pickCode("3");
    w->MnClonar->trigger();
    EXPECT_EQ(w->MnClonar->text(), "Clonar Registro P/ Outra Empresa");
    // Opens the destination's address table afresh on each call, so it always shows what the copy
    // wrote.
    auto rowsThere = [&] {
        store::Table t(destino, "Endereco.DB");
        t.open();
        QStringList out;
        for (t.first(); !t.eof(); t.next())
            out << QStringList{t.value("Filial").toString(), t.value("Cod_Clifor").toString(),
                               t.value("Codigo").toString(), t.value("Endereco").toString()}
                       .join('|');
        return out;
    };
    EXPECT_EQ(rowsThere(), QStringList{"1|7|2|Rua Dois"});

    // Changing the source row makes the second copy's update visible in the destination.
    company->execute("UPDATE Endereco SET Endereco = 'Rua Dois Nova' WHERE Codigo = 2");
    dialogs.expectDlg("O registro ja existe na base de destino. Deseja atualizar?", MsgKind::Confirmation, Answer::Yes);
    w->MnClonar->trigger();  // the company is remembered: no list this time
    EXPECT_EQ(rowsThere(), QStringList{"1|7|2|Rua Dois Nova"});
    common::forgetDestination();
}

// ---- deleting an address held elsewhere, or whose log entry is refused ----

// Another workstation holding records: tests/helpers/store_holder.
class Holder : public testsupport::PeerProcess {
public:
    // Starts a helper program on the data directory; ask sends it a command line and returns its
    // reply.
    explicit Holder(const QString& dataDir) : PeerProcess("store_holder", {dataDir}) {}
};

// Another workstation is changing the address: the delete is refused in the store's words
// and nothing is logged; once it lets go, the address is deleted and logged once.
TEST_F(CadEnderecos, ExcluirOfAnAddressHeldElsewhereNeitherDeletesNorLogs)
{
    addClient(1, 7, "GAMA", "CAXIAS");
    addAddress(7, 1, "Rua da Obra");
    addAddress(7, 2, "Rua do Depósito");
    Holder other(companyDir);
    // The held key is branch 1, client 7, address 2.
    ASSERT_EQ(other.ask("lock Endereco.DB 1 7 2"), "LOCKED");
    auto w = addressesOf(7);
    selectAddress(*w, 2);
    dialogs.expectDlg("Confirma exclusão do registro?", MsgKind::Confirmation, Answer::Yes);
    // The confirmation comes first, so the held row is only found by the delete itself; its error
    // is "Erro ao excluir : " followed by the store's own locked-record text.
    dialogs.expectDlg(QStringLiteral("Erro ao excluir : ") + store::kRecordLockedText, MsgKind::Error, Answer::Ok);
    click(w->BtExcluir);
    // Both queued dialogs were shown, in order.
    EXPECT_TRUE(dialogs.allUsed());
    EXPECT_EQ(addressRows(7), QStringList({"1|Rua da Obra||", "2|Rua do Depósito||"}));
    EXPECT_TRUE(logEntries().isEmpty());
    EXPECT_TRUE(browsing(*w));

    // Once the peer lets go, the same steps delete the address and write exactly one log entry.
    ASSERT_EQ(other.ask("release"), "RELEASED");
    selectAddress(*w, 2);
    dialogs.expectDlg("Confirma exclusão do registro?", MsgKind::Confirmation, Answer::Yes);
    click(w->BtExcluir);
    EXPECT_EQ(addressRows(7), QStringList{"1|Rua da Obra||"});
    EXPECT_EQ(logEntries(), QStringList{"1#X#foCadEnderecos#ANA##Exclusão de Endereço do Cliente |7 Endereco de codigo 2 "
                                        "|Rua: Rua do Depósito|Num: |Cidade: |Cod Munic.: |UF: |Cep: "});
}

// The delete and its log entry stand or go together: a month's log the store cannot
// write (here a table without its text column) leaves the address where it was.
TEST_F(CadEnderecos, ExcluirWhoseLogEntryTheStoreRefusesLeavesTheAddress)
{
    addClient(1, 7, "GAMA", "CAXIAS");
    addAddress(7, 1, "Rua da Obra");
    store::TableDef broken = common::activityLogTable("LogSys_03_2024.db");
    // Without its Log field the month's log table cannot take the entry, so the delete must fail
    // with it.
    broken.fields.removeIf([](const store::FieldDef& f) { return f.name == "Log"; });
    company->createTable(broken);
    auto w = addressesOf(7);
    selectAddress(*w, 1);
    dialogs.expectDlg("Confirma exclusão do registro?", MsgKind::Confirmation, Answer::Yes);
    dialogs.expectDlg("", MsgKind::Error, Answer::Ok);  // "Erro ao excluir : " and the engine's words
    click(w->BtExcluir);
    EXPECT_TRUE(dialogs.allUsed());
    ASSERT_FALSE(dialogs.shown().isEmpty());
    EXPECT_TRUE(dialogs.shown().last().text.startsWith("Erro ao excluir : "));
    EXPECT_EQ(addressRows(7), QStringList{"1|Rua da Obra||"});
    // The log table stays empty and the address, in both the table and the grid, stays where it
    // was.
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM LogSys_03_2024").toInt(), 0);
    EXPECT_EQ(column(*w->GridEnderecos, 0), QStringList{"1"});
}

// A second workstation: tests/helpers/side_peer, driven line by line.
class Workstation : public testsupport::PeerProcess {
public:
    // The helper gets the data directory, branch 1 and the client whose address it will save.
    Workstation(const QString& dataDir, int client) : PeerProcess("side_peer", {dataDir, "1", QString::number(client)})
    {
    }
};

TEST_F(CadEnderecos, TwoWorkstationsNumberingTheSameAddressTheSecondGravarIsRefusedAndKeepsTheRow)
{
    addClient(1, 7, "GAMA", "CAXIAS");
    addAddress(7, 1, "Rua Um");
    auto w = addressesOf(7);
    // The insert is opened here, before the peer saves its address.
    click(w->BtIncluir);
    Workstation other(companyDir, 7);
    // The peer takes code 2 for client 7 while this window's insert is still pending.
    EXPECT_EQ(other.ask("endereco"), "SAVED 2");

    fill(*w, "Rua Minha", "10", "Caxias");
    // The window still writes code 2, so the store refuses the duplicate key.
    dialogs.expectDlg("Key violation.", MsgKind::Error, Answer::Ok);
    click(w->BtGravar);
    EXPECT_TRUE(editing(*w));
    // The cursor stays in insert with the typed street, so the operator can cancel or retry.
    EXPECT_EQ(w->addresses().state(), store::CursorState::Insert);
    EXPECT_EQ(w->EdEndereco->text(), "Rua Minha");
    EXPECT_EQ(addressRows(7), QStringList({"1|Rua Um||", "2|Rua da Outra||"}));
    EXPECT_EQ(logEntries().size(), 1);  // written before the refused write

    click(w->BtCancelar);
    // Cancelar refreshes the grid, which now shows the peer's address.
    EXPECT_EQ(column(*w->GridEnderecos, 1), QStringList({"Rua Um", "Rua da Outra"}));
    click(w->BtIncluir);
    fill(*w, "Rua Minha", "10", "Caxias");
    click(w->BtGravar);
    // A fresh insert numbers after the peer's row, so it gets 3.
    EXPECT_EQ(addressRows(7).last(), "3|Rua Minha|10|Caxias");
}

}  // namespace
