/*
 * Maintains the equipment units registered for each client in the EquipCli.db table, using three
 * tabs walked in order: a client list, that client's units, and an entry form with an equipment
 * catalogue to choose from. The insert, edit, delete, save and cancel operations are inherited
 * from common::RecordWindow. This window supplies the key values, the field values and the page
 * switching around them. unitList_ holds the current client, which both the units grid and new
 * records read. chosenEquipment_ carries the catalogue code picked on the form until it is written
 * on save. Entry starts through Incluir or Alterar and ends through Gravar or Cancelar, both of
 * which return to the units page.
 */
#include "contacts/ui/EquipamentoCliente.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "clifor/Location.h"
#include "common/RecordLock.h"
#include "contacts/EquipmentLists.h"
#include "contacts/EquipmentTables.h"
#include "common/ui/KeyPreview.h"
#include "common/ui/ListPanel.h"
#include "common/ui/WindowParts.h"
#include "contacts/ui/CatalogueWindows.h"
#include "desktop/Dialogs.h"
#include "desktop/ui/Guard.h"
#include "shell/LoginContext.h"
#include "common/StoreError.h"

namespace contacts {

// Global pointer to this window, handed to ref_ together with this in the constructor.
TFoCadEquipamentoCliente* foCadEquipamentoCliente = nullptr;

namespace {

const QString kUnits = QStringLiteral("EquipCli.db");

// When no client database is passed in, CLIFOR.DB is opened for the current login.
std::shared_ptr<store::Database> clientDatabase(std::shared_ptr<store::Database> clients)
{
    return clients ? clients : clifor::databaseFor(QStringLiteral("CLIFOR.DB"), shell::loginContext());
}

}  // namespace

TFoCadEquipamentoCliente::TFoCadEquipamentoCliente(std::shared_ptr<store::Database> db,
                                                   std::shared_ptr<store::Database> clients, QWidget* parent)
    : common::RecordWindow(equipmentDatabase(std::move(db)), kUnits, parent),
      ref_(foCadEquipamentoCliente, this),
      db_(record().database())
{
    // The client list is built from both the client database and the equipment database, while the
    // units and catalogue lists read only the equipment one.
    clientList_ = std::make_unique<ClientList>(clientDatabase(std::move(clients)), db_);
    unitList_ = std::make_unique<UnitsList>(db_);
    catalogueList_ = catalogueList(db_);

    setObjectName(QStringLiteral("foCadEquipamentoCliente"));
    setWindowTitle(QStringLiteral("Cadastro de Equipamentos de Cliente"));
    new common::EnterMovesFocus(this);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabClientes = common::namedPage("TabClientes");
    TabEquipamentos = common::namedPage("TabEquipamentos");
    TabCadastro = common::namedPage("TabCadastro");
    PageControl1->addTab(TabClientes, QStringLiteral("Clientes"));
    PageControl1->addTab(TabEquipamentos, QStringLiteral("Equipamentos"));
    PageControl1->addTab(TabCadastro, QStringLiteral("Cadastro"));

    // "Clientes"
    clientPanel_ = new common::ListPanel(*clientList_, TabClientes);
    clientPanel_->name("GridClientes", "EdPesqCliente");
    GridClientes = clientPanel_->grid;
    EdPesqCliente = clientPanel_->search;
    // Fixed widths for the first three columns of the client grid.
    GridClientes->setColumnWidth(0, 70);
    GridClientes->setColumnWidth(1, 340);
    GridClientes->setColumnWidth(2, 220);
    CkSomenteComEquipamento = new QCheckBox(QStringLiteral("Somente clientes com Equipamento"), TabClientes);
    CkSomenteComEquipamento->setObjectName(QStringLiteral("CkSomenteComEquipamento"));
    BotaoFechar = common::namedButton("BotaoFechar", QStringLiteral("Fechar"), TabClientes);
    {
        auto* bar = new QHBoxLayout;
        bar->addWidget(clientPanel_->caption);
        bar->addWidget(EdPesqCliente, 1);
        bar->addWidget(CkSomenteComEquipamento);
        bar->addWidget(BotaoFechar);
        auto* layout = new QVBoxLayout(TabClientes);
        layout->addWidget(GridClientes, 1);
        layout->addLayout(bar);
    }

    // "Equipamentos"
    LbEquipamentos = common::boldLabel(QStringLiteral("Equipamentos do Cliente"), TabEquipamentos);
    unitPanel_ = new common::ListPanel(*unitList_, TabEquipamentos);
    unitPanel_->name("GridEquipamentos", "EdPesqEquipamento");
    GridEquipamentos = unitPanel_->grid;
    EdPesqEquipamento = unitPanel_->search;
    GridEquipamentos->setColumnWidth(0, 40);
    GridEquipamentos->setColumnWidth(1, 200);
    GridEquipamentos->setColumnWidth(2, 170);
    BotaoIncluir = common::namedButton("BotaoIncluir", QStringLiteral("Incluir"), TabEquipamentos);
    BotaoAlterar = common::namedButton("BotaoAlterar", QStringLiteral("Alterar"), TabEquipamentos);
    BotaoExcluir = common::namedButton("BotaoExcluir", QStringLiteral("Excluir"), TabEquipamentos);
    BotaoVoltar = common::namedButton("BotaoVoltar", QStringLiteral("Voltar"), TabEquipamentos);
    {
        auto* bar = new QHBoxLayout;
        bar->addWidget(unitPanel_->caption);
        bar->addWidget(EdPesqEquipamento, 1);
        for (QPushButton* b : {BotaoIncluir, BotaoAlterar, BotaoExcluir, BotaoVoltar})
            bar->addWidget(b);
        auto* layout = new QVBoxLayout(TabEquipamentos);
        layout->addWidget(LbEquipamentos);
        layout->addWidget(GridEquipamentos, 1);
        layout->addLayout(bar);
    }

    // "Cadastro"
    LbEscolher = common::boldLabel(QStringLiteral("Escolher um Equipamento"), TabCadastro);
    cataloguePanel_ = new common::ListPanel(*catalogueList_, TabCadastro);
    cataloguePanel_->name("GridCatalogo", "EdPesqCatalogo");
    GridCatalogo = cataloguePanel_->grid;
    EdPesqCatalogo = cataloguePanel_->search;
    GridCatalogo->setColumnWidth(1, 220);
    GridCatalogo->setColumnWidth(2, 170);
    EdEquipamento = new QLineEdit(TabCadastro);
    EdEquipamento->setObjectName(QStringLiteral("EdEquipamento"));
    EdEquipamento->setReadOnly(true);
    EdNumSerie = new QLineEdit(TabCadastro);
    EdNumSerie->setObjectName(QStringLiteral("EdNumSerie"));
    EdNumSerie->setMaxLength(20);
    EdObservacao = new QLineEdit(TabCadastro);
    EdObservacao->setObjectName(QStringLiteral("EdObservacao"));
    EdObservacao->setMaxLength(60);
    BotaoGravar = common::namedButton("BotaoGravar", QStringLiteral("Gravar"), TabCadastro);
    BotaoCancelar = common::namedButton("BotaoCancelar", QStringLiteral("Cancelar"), TabCadastro);
    {
        auto* search = new QHBoxLayout;
        search->addWidget(cataloguePanel_->caption);
        search->addWidget(EdPesqCatalogo, 1);
        auto* form = new QFormLayout;
        form->addRow(QStringLiteral("Equipamento"), EdEquipamento);
        form->addRow(QStringLiteral("Nº Série"), EdNumSerie);
        form->addRow(QStringLiteral("Observação"), EdObservacao);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        buttons->addWidget(BotaoGravar);
        buttons->addWidget(BotaoCancelar);
        auto* layout = new QVBoxLayout(TabCadastro);
        layout->addWidget(LbEscolher);
        layout->addWidget(GridCatalogo, 1);
        layout->addLayout(search);
        layout->addLayout(form);
        layout->addLayout(buttons);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(PageControl1);
    resize(1040, 480);

    desktop::onSignal(clientPanel_, &common::ListPanel::rowActivated, this, QString(), [this](int row) { ClienteDblClick(row); });
    desktop::onSignal(CkSomenteComEquipamento, &QCheckBox::toggled, this, QString(), [this] { CkSomenteComEquipamentoClick(); });
    desktop::onSignal(BotaoFechar, &QPushButton::clicked, this, QString(), [this] { close(); });
    desktop::onSignal(BotaoIncluir, &QPushButton::clicked, this, QStringLiteral("Erro ao incluir : "), [this] { BotaoIncluirClick(); });
    desktop::onSignal(BotaoAlterar, &QPushButton::clicked, this, QStringLiteral("Erro ao alterar : "), [this] { BotaoAlterarClick(); });
    desktop::onSignal(BotaoExcluir, &QPushButton::clicked, this, QStringLiteral("Erro ao excluir : "), [this] { BotaoExcluirClick(); });
    desktop::onSignal(BotaoVoltar, &QPushButton::clicked, this, QString(), [this] { BotaoVoltarClick(); });
    desktop::onSignal(cataloguePanel_, &common::ListPanel::rowActivated, this, QString(), [this](int row) { CatalogoDblClick(row); });
    desktop::onSignal(BotaoGravar, &QPushButton::clicked, this, QStringLiteral("Erro ao gravar : "), [this] { BotaoGravarClick(); });
    desktop::onSignal(BotaoCancelar, &QPushButton::clicked, this, QStringLiteral("Erro ao cancelar : "), [this] { BotaoCancelarClick(); });
}

TFoCadEquipamentoCliente::~TFoCadEquipamentoCliente() = default;

// The current client is the one last given to unitList_, either in showEvent or by a double-click.
// It is not read from the client grid's selection, so moving in that grid does not change it.
int TFoCadEquipamentoCliente::client() const
{
    return unitList_->client();
}

void TFoCadEquipamentoCliente::showOnly(QWidget* page)
{
    common::showOnlyTab(PageControl1, page);
}

void TFoCadEquipamentoCliente::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous shows, sent by the window system such as when the window is restored, keep the
    // current state. Only an explicit show reopens the table and resets all three lists to the
    // client page.
    if (event->spontaneous())
        return;
    openTable();
    showOnly(TabClientes);
    cataloguePanel_->load(0);
    clientPanel_->load(1);
    // The units list starts on the client the client grid stands on. If there is no current row,
    // the null value converts to 0.
    unitList_->setClient(clientPanel_->current(QStringLiteral("Cod_Clifor")).toInt());
    unitPanel_->load(1);
    EdPesqCliente->setFocus();
}

void TFoCadEquipamentoCliente::CkSomenteComEquipamentoClick()
{
    try {
        clientList_->setOnlyWithEquipment(CkSomenteComEquipamento->isChecked());
    } catch (const std::exception& e) {
        common::showStoreError(QStringLiteral("Erro ao ler a lista : "), e);
    }
    clientPanel_->moveTo(0);
}

void TFoCadEquipamentoCliente::loadUnits(int client)
{
    unitList_->setClient(client);
    unitPanel_->reload();
}

void TFoCadEquipamentoCliente::ClienteDblClick(int row)
{
    const QVariant code = clientList_->value(row, QStringLiteral("Cod_Clifor"));
    // A row without a client code leaves the page and the units list as they were.
    if (code.isNull())
        return;
    loadUnits(code.toInt());
    showOnly(TabEquipamentos);
    GridEquipamentos->setFocus();
}

void TFoCadEquipamentoCliente::BotaoVoltarClick()
{
    showOnly(TabClientes);
    GridClientes->setFocus();
}

QVariantList TFoCadEquipamentoCliente::selectedUnit() const
{
    const QVariant seq = unitPanel_->current(QStringLiteral("SEQ_EQUIP"));
    // The key of the current unit is branch, client and sequence. An empty list means no unit row
    // is current; editEntry and removeEntry receive this key as given.
    return seq.isNull() ? QVariantList() : QVariantList{kEquipmentBranch, client(), seq};
}

void TFoCadEquipamentoCliente::BotaoIncluirClick()
{
    const bool started = startEntry([this](store::Table& t) {
        // The next sequence number is taken inside the entry callback, when the new record is
        // being set up, and is written together with the branch and client key fields.
        const int seq = nextUnitNumber(*db_, client());
        t.setValue(QStringLiteral("Filial"), kEquipmentBranch);
        t.setValue(QStringLiteral("Cod_CliFor"), client());
        t.setValue(QStringLiteral("Seq_Equip"), seq);
    });
    // If the record could not be started, the window stays on the units page and the form is not
    // touched.
    if (!started)
        return;
    // Clears any equipment picked in an earlier entry, so a new unit starts with no equipment
    // until one is chosen in the catalogue.
    chosenEquipment_ = QVariant();
    for (QLineEdit* e : {EdEquipamento, EdNumSerie, EdObservacao})
        e->clear();
    showOnly(TabCadastro);
    GridCatalogo->setFocus();
}

void TFoCadEquipamentoCliente::BotaoAlterarClick()
{
    if (!editEntry(selectedUnit()))
        return;
    chosenEquipment_ = record().value(QStringLiteral("Cod_Equip"));
    EdNumSerie->setText(record().value(QStringLiteral("NumSerie")).toString());
    EdObservacao->setText(record().value(QStringLiteral("Observacao")).toString());
    EdEquipamento->clear();
    // The catalogue grid is reloaded before searching for the stored equipment code.
    cataloguePanel_->load(0);
    if (!chosenEquipment_.isNull()) {
        const common::OrderedList::Found found = catalogueList_->find(chosenEquipment_.toString());
        // Only an exact match moves the catalogue grid and fills the description. Otherwise the
        // field stays empty, but chosenEquipment_ keeps the stored code, so saving writes it back
        // unchanged.
        if (found.outcome == common::OrderedList::Found::Row) {
            cataloguePanel_->moveTo(found.row);
            EdEquipamento->setText(catalogueList_->value(found.row, QStringLiteral("DESCRICAO")).toString());
        }
    }
    showOnly(TabCadastro);
    EdEquipamento->setFocus();
}

void TFoCadEquipamentoCliente::BotaoExcluirClick()
{
    const auto confirmed = [] {
        return desktop::dialogs().messageDlg(QStringLiteral("Confirma exclusão do registro"),
                                             desktop::MsgKind::Confirmation,
                                             desktop::Buttons::YesNo) == desktop::Answer::Yes;
    };
    // The confirmation is passed in as a callback and asked by removeEntry. The units grid is
    // reloaded unless the user answered No.
    if (removeEntry(selectedUnit(), confirmed, false) != Removal::Declined)
        unitPanel_->reload();
    GridEquipamentos->setFocus();
}

void TFoCadEquipamentoCliente::CatalogoDblClick(int row)
{
    // Catalogue picks count only while a record is being inserted or edited; at any other time a
    // double-click does nothing.
    if (!common::entering(record()))
        return;
    chosenEquipment_ = catalogueList_->value(row, QStringLiteral("COD_EQUIP"));
    EdEquipamento->setText(catalogueList_->value(row, QStringLiteral("DESCRICAO")).toString());
}

void TFoCadEquipamentoCliente::BotaoGravarClick()
{
    // Gravar does nothing unless a record is being inserted or edited.
    if (!common::entering(record()))
        return;
    // A refused write (another workstation numbered a unit of this client at the same
    // moment, the record is locked) keeps the unit on screen.
    const bool saved = saveEntry([this](store::Table& t) {
        t.setValue(QStringLiteral("Cod_Equip"), chosenEquipment_);
        t.setValue(QStringLiteral("NumSerie"), EdNumSerie->text());
        t.setValue(QStringLiteral("Observacao"), EdObservacao->text());
    });
    if (saved)
        endEntry();
}

void TFoCadEquipamentoCliente::BotaoCancelarClick()
{
    // Cancelling always ends the entry and returns to the units page, whatever cancelEntry did.
    cancelEntry();
    endEntry();
}

void TFoCadEquipamentoCliente::endEntry()
{
    // The units grid is reloaded so that a new or changed unit shows up before the page switches
    // back.
    unitPanel_->reload();
    showOnly(TabEquipamentos);
    GridEquipamentos->setFocus();
}

}  // namespace contacts
