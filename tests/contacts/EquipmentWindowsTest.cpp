/*
 * Drives the equipment register windows by real mouse and key events through QTest: the type,
 * brand, model and catalogue-entry registers, the menu that opens them, and the client equipment
 * window. Each test shows and activates its window, acts on its buttons, search boxes, grids and
 * combos, then checks the tabs visible, the grid's titles, cells and marked title, where focus is,
 * and the rows stored. A dialog a click will raise must be queued on the fixture's ScriptedDialogs
 * before that click. ClientEquipment builds a fixed set of clients and two units of client 20, and
 * keeps one client equipment window open for each of its tests.
 */
#include "EquipmentFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "contacts/ui/CatalogueWindows.h"
#include "contacts/ui/EquipamentoCliente.h"
#include "contacts/ui/EquipmentMenu.h"
#include "common/ui/ListPanel.h"

namespace {

using desktop::Answer;
using desktop::MsgKind;

// Clicks 5 pixels inside the start of the column's header section, halfway down the header, which
// reaches that title even when the columns are scrolled.
void clickTitle(QTableView* grid, int column)
{
    QHeaderView* h = grid->horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(column) + 5, h->height() / 2));
}

// The single click makes the row current before the double click, at the centre of the row's first
// cell.
void doubleClickRow(QTableView* grid, int row)
{
    const QPoint at = grid->visualRect(grid->model()->index(row, 0)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
}

void click(QPushButton* b)
{
    QTest::mouseClick(b, Qt::LeftButton);
}

// The captions of the tabs the operator can see.
QStringList visibleTabs(const QTabWidget* tabs)
{
    QStringList out;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->isTabVisible(i))
            out << tabs->tabText(i);
    return out;
}

// Every window here is built from the company only.
class EquipmentWindows : public equipfixture::EquipmentData {
protected:
    template <class W>
    std::unique_ptr<W> shown()
    {
        // The caller owns the window. Showing and activating it lets focus checks and key events
        // reach its widgets.
        auto w = std::make_unique<W>(company);
        w->show();
        QApplication::setActiveWindow(w.get());
        return w;
    }
};

TEST_F(EquipmentWindows, TypeRegisterListsByDescriptionAndSearchesIgnoringCase)
{
    addType(1, "Secador");
    addType(2, "compressor");
    addType(3, "Filtro");
    addType(4, "Compactador");
    auto w = shown<contacts::TFoCadTipoEquipamento>();
    EXPECT_EQ(w->windowTitle(), "Cadastro de Tipos de Equipamento");
    EXPECT_EQ(visibleTabs(w->PageControl1), QStringList{"Lista"});
    EXPECT_EQ(titles(*w->DBGrid1), QStringList({"Código", "Descrição"}));
    EXPECT_EQ(yellowTitles(*w->DBGrid1), QStringList{"Descrição"});
    // Description order, ignoring case: "Compactador" before "compressor".
    EXPECT_EQ(column(*w->DBGrid1, 1), QStringList({"Compactador", "compressor", "Filtro", "Secador"}));

    // Typing searches at each key: "co" finds the first match, "Compactador", and "co" + "mpr" =
    // "compr" then finds "compressor".
    QTest::keyClicks(w->EdPesquisa, "co");
    EXPECT_EQ(current(*w->DBGrid1, 1), "Compactador");
    QTest::keyClicks(w->EdPesquisa, "mpr");
    EXPECT_EQ(current(*w->DBGrid1, 1), "compressor");
    QTest::keyClicks(w->EdPesquisa, "x");  // nothing begins so: the row stays
    EXPECT_EQ(current(*w->DBGrid1, 1), "compressor");

    // A click on a title switches the order, marks that title, moves focus to the search box and
    // clears it, so "3" is read as a code.
    clickTitle(w->DBGrid1, 0);
    EXPECT_EQ(yellowTitles(*w->DBGrid1), QStringList{"Código"});
    EXPECT_EQ(column(*w->DBGrid1, 0), QStringList({"1", "2", "3", "4"}));
    EXPECT_TRUE(w->EdPesquisa->hasFocus());
    EXPECT_TRUE(w->EdPesquisa->text().isEmpty()) << "the search box empties itself on entry";
    QTest::keyClicks(w->EdPesquisa, "3");
    EXPECT_EQ(current(*w->DBGrid1, 1), "Filtro");
}

TEST_F(EquipmentWindows, NonNumericSearchInCodeOrderIsRefusedAndTheRowStays)
{
    addCatalogue();
    auto w = shown<contacts::TFoCadEquipamento>();
    // The catalogue window opens in code order.
    EXPECT_EQ(yellowTitles(*w->DBGrid1), QStringList{"Código"});
    QTest::keyClicks(w->EdPesquisa, "3");
    ASSERT_EQ(current(*w->DBGrid1, 1), "alfa compressor");
    // "3" + "a" = "3a" cannot be read as a code in this order: an error is shown and the current
    // row stays on entry 3.
    dialogs.expectDlg("'3a' is not a valid integer value", MsgKind::Error, Answer::Ok);
    QTest::keyClicks(w->EdPesquisa, "a");
    EXPECT_TRUE(dialogs.allUsed());
    EXPECT_EQ(current(*w->DBGrid1, 1), "alfa compressor");
}

TEST_F(EquipmentWindows, NewTypeGetsTheNextCodeAndIsListedAfterGravar)
{
    for (int code : {1, 2, 7})
        addType(code, QString("Tipo %1").arg(code));
    auto w = shown<contacts::TFoCadTipoEquipamento>();
    // Types 1, 2 and 7 exist, so the form offers 8. The code field cannot be edited, and focus
    // starts on the description.
    click(w->BotaoIncluir);
    EXPECT_EQ(visibleTabs(w->PageControl1), QStringList{"Cadastro"});
    EXPECT_EQ(w->EdCodigo->text(), "8");
    EXPECT_FALSE(w->EdCodigo->isEnabled());
    EXPECT_TRUE(w->EdDescricao->hasFocus());
    QTest::keyClicks(w->EdDescricao, "Aquecedor");
    click(w->BotaoGravar);
    EXPECT_EQ(visibleTabs(w->PageControl1), QStringList{"Lista"});
    // Back on the list, description order puts "Aquecedor" first.
    EXPECT_EQ(column(*w->DBGrid1, 1), QStringList({"Aquecedor", "Tipo 1", "Tipo 2", "Tipo 7"}));
    EXPECT_TRUE(tableRows("EquiTipo.db", {"Codigo", "Descricao"}).contains("8|Aquecedor"));

    // "Cancelar" writes nothing.
    click(w->BotaoIncluir);
    QTest::keyClicks(w->EdDescricao, "Descartado");
    click(w->BotaoCancelar);
    EXPECT_EQ(visibleTabs(w->PageControl1), QStringList{"Lista"});
    // Codes 1, 2, 7 and 8: the cancelled insert left nothing.
    EXPECT_EQ(tableRows("EquiTipo.db", {"Codigo"}).size(), 4);
}

TEST_F(EquipmentWindows, DeletingAskesWithTheWordsOfEachRegister)
{
    addCatalogue();
    auto types = shown<contacts::TFoCadTipoEquipamento>();
    // By description: Compressor, Filtro, secador.
    types->panel().moveTo(1);
    // The type window's wording has no accent, and the equipment window's wording at 481 has one;
    // each message must match its window.
    dialogs.expectDlg("Confirma exclusao do registro", MsgKind::Confirmation, Answer::No);
    click(types->BotaoExcluir);
    EXPECT_EQ(column(*types->DBGrid1, 1).size(), 3);
    dialogs.expectDlg("Confirma exclusao do registro", MsgKind::Confirmation, Answer::Yes);
    click(types->BotaoExcluir);
    EXPECT_EQ(column(*types->DBGrid1, 1), QStringList({"Compressor", "secador"}));
    // After a delete, focus returns to the grid.
    EXPECT_TRUE(types->DBGrid1->hasFocus());

    auto equipment = shown<contacts::TFoCadEquipamento>();
    dialogs.expectDlg("Confirma exclusão do registro", MsgKind::Confirmation, Answer::Yes);
    click(equipment->BotaoExcluir);  // the first row, entry 1
    // Entry 4 lost its type when Filtro was deleted, so it is no longer listed; entry 1 was just
    // deleted.
    EXPECT_EQ(column(*equipment->DBGrid1, 0), QStringList({"2", "3"}));  // entry 4's type went above
    EXPECT_TRUE(dialogs.allUsed());
}

TEST_F(EquipmentWindows, EntryWithoutModelIsNeitherListedNorReachable)
{
    addCatalogue();
    auto w = shown<contacts::TFoCadEquipamento>();
    EXPECT_EQ(column(*w->DBGrid1, 0), QStringList({"1", "2", "3", "4"}));
    // Entry 5 has no model and is not listed, so code 5 finds nothing and entry 1 stays current.
    QTest::keyClicks(w->EdPesquisa, "5");
    EXPECT_EQ(current(*w->DBGrid1, 0), "1");
    click(w->BotaoAlterar);
    EXPECT_EQ(w->EdCodigo->text(), "1") << "only listed entries reach the form";
}

TEST_F(EquipmentWindows, AlterarOnAnEmptyListDoesNothing)
{
    auto w = shown<contacts::TFoCadEquipamento>();
    click(w->BotaoAlterar);
    EXPECT_EQ(visibleTabs(w->PageControl1), QStringList{"Lista"});
    // With no row, Alterar changes neither the page nor the record's state.
    EXPECT_EQ(w->record().state(), store::CursorState::Browse);
}

TEST_F(EquipmentWindows, ModelsFollowTheChosenBrand)
{
    addCatalogue();
    auto w = shown<contacts::TFoCadEquipamento>();
    click(w->BotaoIncluir);
    // Entries 1 to 5 exist, including the unlisted entry 5, so the next code is 6.
    EXPECT_EQ(w->EdCodigo->text(), "6");
    EXPECT_EQ(w->CbModelo->count(), 0) << "no model before a brand is chosen";

    // Brands by description: Atlas, Schulz.
    w->CbMarca->setFocus();
    // Brands are offered by description; Down moves to the first, Atlas. Leaving the combo with
    // Tab fills the models of Atlas.
    QTest::keyClick(w->CbMarca, Qt::Key_Down);
    ASSERT_EQ(w->CbMarca->currentText(), "Atlas");
    QTest::keyClick(w->CbMarca, Qt::Key_Tab);
    EXPECT_EQ(w->CbModelo->count(), 1);
    EXPECT_EQ(w->CbModelo->itemText(0), "GA 30");
    w->CbModelo->setCurrentIndex(0);

    // Another brand: its models, and the model of the other brand is dropped.
    QTest::keyClick(w->CbMarca, Qt::Key_Down);
    ASSERT_EQ(w->CbMarca->currentText(), "Schulz");
    QStringList models;
    for (int i = 0; i < w->CbModelo->count(); ++i)
        models << w->CbModelo->itemText(i);
    EXPECT_EQ(models, QStringList({"CSL 10", "MSV 20"}));
    EXPECT_EQ(w->CbModelo->currentIndex(), -1);
    // Index 1 is MSV 20, model 1. With type 1 and brand 1, the stored row reads 1|6|…|1|1|1.
    w->CbModelo->setCurrentIndex(1);

    QTest::keyClicks(w->EdDescricao, "Novo compressor");
    w->CbTipo->setCurrentIndex(w->CbTipo->findText("Compressor"));
    QTest::keyClicks(w->EdVazao, "10 pcm");
    click(w->BotaoGravar);
    EXPECT_EQ(visibleTabs(w->PageControl1), QStringList{"Lista"});
    EXPECT_TRUE(w->EdPesquisa->hasFocus());
    EXPECT_TRUE(tableRows("Equipto2.db", {"Filial", "Cod_Equip", "Descricao", "Cod_Tipo", "Cod_Marca", "Cod_Modelo", "Vazao"})
                    .contains("1|6|Novo compressor|1|1|1|10 pcm"));

    // "Alterar" offers the models of the entry's brand and shows its values.
    QTest::keyClicks(w->EdPesquisa, "2");
    click(w->BotaoAlterar);
    EXPECT_EQ(w->EdCodigo->text(), "2");
    EXPECT_EQ(w->CbMarca->currentText(), "Atlas");
    EXPECT_EQ(w->CbModelo->count(), 1);
    EXPECT_EQ(w->CbModelo->currentText(), "GA 30");
    EXPECT_TRUE(w->EdDescricao->hasFocus());
    click(w->BotaoCancelar);
}

TEST_F(EquipmentWindows, EnterMovesToTheNextField)
{
    addCatalogue();
    auto w = shown<contacts::TFoCadEquipamento>();
    // Focus moves only inside an active window, so the test waits for activation before checking
    // focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    click(w->BotaoIncluir);
    ASSERT_TRUE(w->EdDescricao->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->CbTipo);
    // Still inserting, so Return only moved focus and never pressed Gravar.
    EXPECT_EQ(w->record().state(), store::CursorState::Insert) << "Enter reaches no button";
    click(w->BotaoCancelar);
}

TEST_F(EquipmentWindows, RefusedWriteKeepsTheEntryOnScreen)
{
    addCatalogue();
    auto w = shown<contacts::TFoCadTipoEquipamento>();
    click(w->BotaoIncluir);
    // Types 1 to 3 exist, so 4 is offered.
    ASSERT_EQ(w->EdCodigo->text(), "4");
    // Code 4 is written behind the open form, so Gravar meets a duplicate key.
    addType(4, "Gravado por outra estação");  // another workstation takes the code
    QTest::keyClicks(w->EdDescricao, "Meu tipo");
    dialogs.expectDlg("", MsgKind::Information, Answer::Ok);
    click(w->BotaoGravar);
    EXPECT_TRUE(dialogs.allUsed());
    // The message text is checked here, from what the script recorded.
    EXPECT_TRUE(dialogs.texts().value(0).startsWith("Registro ja existe")) << dialogs.texts().join("; ").toStdString();
    // The refused record stays on the form with its typed description, ready for Cancelar.
    EXPECT_EQ(visibleTabs(w->PageControl1), QStringList{"Cadastro"});
    EXPECT_EQ(w->EdDescricao->text(), "Meu tipo");
    click(w->BotaoCancelar);
}

TEST_F(EquipmentWindows, ModelRegisterStoresTheBrand)
{
    addCatalogue();
    auto w = shown<contacts::TFoCadModeloEquipamento>();
    EXPECT_EQ(w->windowTitle(), "Cadastro de Modelos de Equipamento");
    click(w->BotaoIncluir);
    EXPECT_EQ(w->EdCodigo->text(), "4");
    // Unlike the catalogue form, this form offers brands in code order: Schulz (1) then Atlas (2),
    // so index 1 stores Cod_Marca 2.
    EXPECT_EQ(w->CbMarca->itemText(0), "Schulz") << "brands in code order";
    w->CbMarca->setCurrentIndex(1);
    QTest::keyClicks(w->EdDescricao, "GA 55");
    click(w->BotaoGravar);
    EXPECT_TRUE(tableRows("EquiMode.db", {"Codigo", "Descricao", "Cod_Marca"}).contains("4|GA 55|2"));
}

TEST_F(EquipmentWindows, MenuOpensEachWindowOnceAndKeepsIt)
{
    // openMarcaEquipamento finds the company through the alias ZELVAR, so the alias must point at
    // the test company first.
    store::Aliases::set("ZELVAR", companyDir);
    QWidget* first = contacts::openMarcaEquipamento();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->windowTitle(), "Cadastro de Marcas de Equipamento");
    first->close();
    // Closing keeps the window: a second call returns the same object and shows it again.
    EXPECT_EQ(contacts::openMarcaEquipamento(), first);
    EXPECT_TRUE(first->isVisible());
    delete first;
    // Deleting the window clears the module's pointer, so a later call would build a new window.
    EXPECT_EQ(contacts::foCadMarcaEquipamento, nullptr);
}

// ---- client equipment ----

class ClientEquipment : public EquipmentWindows {
protected:
    // Clients 10 and 20 are listed, 30 is a supplier and 40 is in branch 2. Client 20 owns seq 1
    // (entry 2, Secador pequeno, A-1) and seq 3 (entry 1, Compressor grande, A-3).
    void SetUp() override
    {
        EquipmentWindows::SetUp();
        addCatalogue();
        addClient(1, 10, "MARIA SILVA", "Porto Alegre");
        addClient(1, 20, "ANA COSTA", "Canoas");
        addClient(1, 30, "FORNECEDOR LTDA", "Canoas", "1");
        addClient(2, 40, "BETO SOUZA", "Pelotas");
        addUnit(20, 1, 2, "A-1");
        addUnit(20, 3, 1, "A-3");
        w = std::make_unique<contacts::TFoCadEquipamentoCliente>(company, company);
        w->show();
        QApplication::setActiveWindow(w.get());
    }
    void TearDown() override
    {
        // The window is destroyed before the base TearDown checks the dialogs.
        w.reset();
        EquipmentWindows::TearDown();
    }
    // Opens the units of the client shown in `row` of the client list.
    void openClient(int row)
    {
        // Double-clicking a client opens the Equipamentos page with that client's units.
        doubleClickRow(w->GridClientes, row);
        ASSERT_EQ(visibleTabs(w->PageControl1), QStringList{"Equipamentos"});
    }
    std::unique_ptr<contacts::TFoCadEquipamentoCliente> w;
};

TEST_F(ClientEquipment, ListsTheClientsOfBranchOneByName)
{
    EXPECT_EQ(w->windowTitle(), "Cadastro de Equipamentos de Cliente");
    EXPECT_EQ(visibleTabs(w->PageControl1), QStringList{"Clientes"});
    EXPECT_EQ(titles(*w->GridClientes), QStringList({"Código", "Nome", "Cidade"}));
    EXPECT_EQ(yellowTitles(*w->GridClientes), QStringList{"Nome"});
    EXPECT_EQ(column(*w->GridClientes, 1), QStringList({"ANA COSTA", "MARIA SILVA"}));

    // Only client 20 owns units, so the box leaves ANA COSTA.
    QTest::mouseClick(w->CkSomenteComEquipamento, Qt::LeftButton);
    EXPECT_EQ(column(*w->GridClientes, 1), QStringList({"ANA COSTA"}));
    QTest::mouseClick(w->CkSomenteComEquipamento, Qt::LeftButton);
    EXPECT_EQ(column(*w->GridClientes, 1).size(), 2);

    clickTitle(w->GridClientes, 0);
    EXPECT_EQ(column(*w->GridClientes, 0), QStringList({"10", "20"}));
    QTest::keyClicks(w->EdPesqCliente, "20");
    EXPECT_EQ(current(*w->GridClientes, 1), "ANA COSTA");
}

TEST_F(ClientEquipment, NewUnitsAreNumberedAfterTheHighest)
{
    // Row 0 in name order is ANA COSTA, client 20.
    openClient(0);  // ANA COSTA
    EXPECT_EQ(w->client(), 20);
    // Compressor grande (seq 3) sorts before Secador pequeno (seq 1).
    EXPECT_EQ(column(*w->GridEquipamentos, 0), QStringList({"3", "1"}));  // by description
    EXPECT_EQ(yellowTitles(*w->GridEquipamentos), QStringList{"Descrição"});

    // The same catalogue entry once more, with another serial number.
    click(w->BotaoIncluir);
    EXPECT_EQ(visibleTabs(w->PageControl1), QStringList{"Cadastro"});
    EXPECT_TRUE(w->EdEquipamento->text().isEmpty());
    // A new unit starts with no entry chosen and focus on the catalogue grid.
    EXPECT_TRUE(w->GridCatalogo->hasFocus());
    doubleClickRow(w->GridCatalogo, 0);  // code order: entry 1
    EXPECT_EQ(w->EdEquipamento->text(), "Compressor grande");
    QTest::keyClicks(w->EdNumSerie, "A-4");
    // Client 20's highest seq is 3, so the new unit is 3 + 1 = 4.
    click(w->BotaoGravar);
    EXPECT_EQ(visibleTabs(w->PageControl1), QStringList{"Equipamentos"});
    EXPECT_TRUE(w->GridEquipamentos->hasFocus());
    // The two Compressor grande units, seq 3 and 4, keep seq order ahead of Secador pequeno.
    EXPECT_EQ(column(*w->GridEquipamentos, 5), QStringList({"A-3", "A-4", "A-1"}));
    EXPECT_TRUE(tableRows("EquipCli.db", {"Filial", "Cod_CliFor", "Seq_Equip", "Cod_Equip", "NumSerie"})
                    .contains("1|20|4|1|A-4"));

    // A first unit is number 1.
    click(w->BotaoVoltar);
    openClient(1);  // MARIA SILVA
    click(w->BotaoIncluir);
    // MARIA SILVA has no units, so this one is 1. With no entry chosen it is stored but not
    // listed.
    click(w->BotaoGravar);  // no entry chosen: kept, not listed
    EXPECT_TRUE(tableRows("EquipCli.db", {"Cod_CliFor", "Seq_Equip"}).contains("10|1"));
    EXPECT_TRUE(column(*w->GridEquipamentos, 0).isEmpty());
}

TEST_F(ClientEquipment, AlterarFindsTheUnitsEntryInTheCatalogue)
{
    openClient(0);
    // "sec" in description order finds the Secador pequeno unit, seq 1.
    QTest::keyClicks(w->EdPesqEquipamento, "sec");
    ASSERT_EQ(current(*w->GridEquipamentos, 0), "1");
    click(w->BotaoAlterar);
    EXPECT_EQ(visibleTabs(w->PageControl1), QStringList{"Cadastro"});
    EXPECT_EQ(w->EdEquipamento->text(), "Secador pequeno");
    // Alterar puts the catalogue grid on the unit's entry, 2.
    EXPECT_EQ(current(*w->GridCatalogo, 0), "2");
    EXPECT_EQ(w->EdNumSerie->text(), "A-1");
    EXPECT_TRUE(w->EdEquipamento->hasFocus());

    // The catalogue grid is in code order, so row 3 is entry 4.
    doubleClickRow(w->GridCatalogo, 3);  // entry 4
    w->EdNumSerie->clear();
    QTest::keyClicks(w->EdNumSerie, "B-9");
    click(w->BotaoGravar);
    EXPECT_TRUE(tableRows("EquipCli.db", {"Cod_CliFor", "Seq_Equip", "Cod_Equip", "NumSerie"}).contains("20|1|4|B-9"));
}

TEST_F(ClientEquipment, UnitOfADeletedEntryLeavesTheListButStaysStored)
{
    {
        store::Table t(company, "Equipto2.db");
        t.open();
        // The key is branch 1 and code 2: entry 2, which client 20's seq 1 names.
        ASSERT_TRUE(t.findKey({1, 2}));
        t.remove();
    }
    openClient(0);
    // Seq 1 now names no entry and leaves the list, yet its row is still stored.
    EXPECT_EQ(column(*w->GridEquipamentos, 0), QStringList({"3"}));
    EXPECT_EQ(tableRows("EquipCli.db", {"Cod_CliFor", "Seq_Equip"}), QStringList({"20|1", "20|3"}));

    dialogs.expectDlg("Confirma exclusão do registro", MsgKind::Confirmation, Answer::Yes);
    // Deletes the current unit, seq 3, the only one listed; seq 1 stays stored.
    click(w->BotaoExcluir);
    EXPECT_TRUE(column(*w->GridEquipamentos, 0).isEmpty());
    EXPECT_EQ(tableRows("EquipCli.db", {"Cod_CliFor", "Seq_Equip"}), QStringList({"20|1"}));
}

}  // namespace
