#include "contacts/ui/EquipamentoCliente.h"

#include <QCheckBox>
#include <QCloseEvent>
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
#include "contacts/ui/CatalogueWindows.h"
#include "common/ui/KeyPreview.h"
#include "contacts/ui/ListPanel.h"
#include "desktop/Dialogs.h"
#include "shell/LoginContext.h"

namespace contacts {

TFoCadEquipamentoCliente* foCadEquipamentoCliente = nullptr;

namespace {

const QString kUnits = QStringLiteral("EquipCli.db");

std::shared_ptr<store::Database> clientDatabase(std::shared_ptr<store::Database> clients)
{
    return clients ? clients : clifor::databaseFor(QStringLiteral("CLIFOR.DB"), shell::loginContext());
}

}  // namespace

TFoCadEquipamentoCliente::TFoCadEquipamentoCliente(std::shared_ptr<store::Database> db,
                                                   std::shared_ptr<store::Database> clients, QWidget* parent)
    : QWidget(parent, Qt::Window),
      ref_(foCadEquipamentoCliente, this),
      db_(equipmentDatabase(std::move(db))),
      table_(db_, kUnits)
{
    clientList_ = std::make_unique<ClientList>(clientDatabase(std::move(clients)), db_);
    unitList_ = std::make_unique<UnitsList>(db_);
    catalogueList_ = catalogueList(db_);

    setObjectName(QStringLiteral("foCadEquipamentoCliente"));
    setWindowTitle(QStringLiteral("Cadastro de Equipamentos de Cliente"));
    new common::EnterMovesFocus(this);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabClientes = namedPage("TabClientes");
    TabEquipamentos = namedPage("TabEquipamentos");
    TabCadastro = namedPage("TabCadastro");
    PageControl1->addTab(TabClientes, QStringLiteral("Clientes"));
    PageControl1->addTab(TabEquipamentos, QStringLiteral("Equipamentos"));
    PageControl1->addTab(TabCadastro, QStringLiteral("Cadastro"));

    // "Clientes"
    clientPanel_ = new ListPanel(*clientList_, TabClientes);
    nameParts(clientPanel_, "GridClientes", "EdPesqCliente");
    GridClientes = clientPanel_->grid;
    EdPesqCliente = clientPanel_->search;
    GridClientes->setColumnWidth(0, 70);
    GridClientes->setColumnWidth(1, 340);
    GridClientes->setColumnWidth(2, 220);
    CkSomenteComEquipamento = new QCheckBox(QStringLiteral("Somente clientes com Equipamento"), TabClientes);
    CkSomenteComEquipamento->setObjectName(QStringLiteral("CkSomenteComEquipamento"));
    BotaoFechar = namedButton("BotaoFechar", QStringLiteral("Fechar"), TabClientes);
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
    LbEquipamentos = boldLabel(QStringLiteral("Equipamentos do Cliente"), TabEquipamentos);
    unitPanel_ = new ListPanel(*unitList_, TabEquipamentos);
    nameParts(unitPanel_, "GridEquipamentos", "EdPesqEquipamento");
    GridEquipamentos = unitPanel_->grid;
    EdPesqEquipamento = unitPanel_->search;
    GridEquipamentos->setColumnWidth(0, 40);
    GridEquipamentos->setColumnWidth(1, 200);
    GridEquipamentos->setColumnWidth(2, 170);
    BotaoIncluir = namedButton("BotaoIncluir", QStringLiteral("Incluir"), TabEquipamentos);
    BotaoAlterar = namedButton("BotaoAlterar", QStringLiteral("Alterar"), TabEquipamentos);
    BotaoExcluir = namedButton("BotaoExcluir", QStringLiteral("Excluir"), TabEquipamentos);
    BotaoVoltar = namedButton("BotaoVoltar", QStringLiteral("Voltar"), TabEquipamentos);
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
    LbEscolher = boldLabel(QStringLiteral("Escolher um Equipamento"), TabCadastro);
    cataloguePanel_ = new ListPanel(*catalogueList_, TabCadastro);
    nameParts(cataloguePanel_, "GridCatalogo", "EdPesqCatalogo");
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
    BotaoGravar = namedButton("BotaoGravar", QStringLiteral("Gravar"), TabCadastro);
    BotaoCancelar = namedButton("BotaoCancelar", QStringLiteral("Cancelar"), TabCadastro);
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

    connect(clientPanel_, &ListPanel::rowActivated, this, [this](int row) { ClienteDblClick(row); });
    connect(CkSomenteComEquipamento, &QCheckBox::toggled, this, [this] { CkSomenteComEquipamentoClick(); });
    connect(BotaoFechar, &QPushButton::clicked, this, [this] { close(); });
    connect(BotaoIncluir, &QPushButton::clicked, this, [this] { BotaoIncluirClick(); });
    connect(BotaoAlterar, &QPushButton::clicked, this, [this] { BotaoAlterarClick(); });
    connect(BotaoExcluir, &QPushButton::clicked, this, [this] { BotaoExcluirClick(); });
    connect(BotaoVoltar, &QPushButton::clicked, this, [this] { BotaoVoltarClick(); });
    connect(cataloguePanel_, &ListPanel::rowActivated, this, [this](int row) { CatalogoDblClick(row); });
    connect(BotaoGravar, &QPushButton::clicked, this, [this] { BotaoGravarClick(); });
    connect(BotaoCancelar, &QPushButton::clicked, this, [this] { BotaoCancelarClick(); });
}

TFoCadEquipamentoCliente::~TFoCadEquipamentoCliente() = default;

int TFoCadEquipamentoCliente::client() const
{
    return unitList_->client();
}

void TFoCadEquipamentoCliente::showOnly(QWidget* page)
{
    showOnlyTab(PageControl1, page);
}

void TFoCadEquipamentoCliente::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    try {
        if (!table_.isOpen())
            table_.open();
    } catch (const std::exception& e) {
        showStoreError(QStringLiteral("Erro ao abrir a tabela : "), e);
    }
    showOnly(TabClientes);
    cataloguePanel_->load(0);
    clientPanel_->load(1);
    unitList_->setClient(clientPanel_->current(QStringLiteral("Cod_Clifor")).toInt());
    unitPanel_->load(1);
    EdPesqCliente->setFocus();
}

void TFoCadEquipamentoCliente::closeEvent(QCloseEvent* event)
{
    if (entering(table_))
        table_.cancel();
    table_.close();
    QWidget::closeEvent(event);
}

void TFoCadEquipamentoCliente::CkSomenteComEquipamentoClick()
{
    try {
        clientList_->setOnlyWithEquipment(CkSomenteComEquipamento->isChecked());
    } catch (const std::exception& e) {
        showStoreError(QStringLiteral("Erro ao ler a lista : "), e);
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
    return seq.isNull() ? QVariantList() : QVariantList{kEquipmentBranch, client(), seq};
}

void TFoCadEquipamentoCliente::BotaoIncluirClick()
{
    try {
        const int seq = nextUnitNumber(*db_, client());
        table_.append();
        table_.setValue(QStringLiteral("Filial"), kEquipmentBranch);
        table_.setValue(QStringLiteral("Cod_CliFor"), client());
        table_.setValue(QStringLiteral("Seq_Equip"), seq);
    } catch (const std::exception& e) {
        if (entering(table_))
            table_.cancel();
        showStoreError(QStringLiteral("Erro ao incluir : "), e);
        return;
    }
    chosenEquipment_ = QVariant();
    for (QLineEdit* e : {EdEquipamento, EdNumSerie, EdObservacao})
        e->clear();
    showOnly(TabCadastro);
    GridCatalogo->setFocus();
}

void TFoCadEquipamentoCliente::BotaoAlterarClick()
{
    const QVariantList key = selectedUnit();
    if (key.isEmpty())
        return;
    try {
        if (!table_.findKey(key))
            return;
    } catch (const std::exception& e) {
        showStoreError(QStringLiteral("Erro ao alterar : "), e);
        return;
    }
    if (!common::EditaRegistro(table_))
        return;
    chosenEquipment_ = table_.value(QStringLiteral("Cod_Equip"));
    EdNumSerie->setText(table_.value(QStringLiteral("NumSerie")).toString());
    EdObservacao->setText(table_.value(QStringLiteral("Observacao")).toString());
    EdEquipamento->clear();
    cataloguePanel_->load(0);
    if (!chosenEquipment_.isNull()) {
        const OrderedList::Found found = catalogueList_->find(chosenEquipment_.toString());
        if (found.outcome == OrderedList::Found::Row) {
            cataloguePanel_->moveTo(found.row);
            EdEquipamento->setText(catalogueList_->value(found.row, QStringLiteral("DESCRICAO")).toString());
        }
    }
    showOnly(TabCadastro);
    EdEquipamento->setFocus();
}

void TFoCadEquipamentoCliente::BotaoExcluirClick()
{
    if (desktop::dialogs().messageDlg(QStringLiteral("Confirma exclusão do registro"), desktop::MsgKind::Confirmation,
                                      desktop::Buttons::YesNo) == desktop::Answer::Yes) {
        const QVariantList key = selectedUnit();
        try {
            if (!key.isEmpty() && table_.findKey(key))
                table_.remove();
        } catch (const std::exception& e) {
            showStoreError(QStringLiteral("Erro ao excluir : "), e);
        }
        unitPanel_->reload();
    }
    GridEquipamentos->setFocus();
}

void TFoCadEquipamentoCliente::CatalogoDblClick(int row)
{
    if (!entering(table_))
        return;
    chosenEquipment_ = catalogueList_->value(row, QStringLiteral("COD_EQUIP"));
    EdEquipamento->setText(catalogueList_->value(row, QStringLiteral("DESCRICAO")).toString());
}

void TFoCadEquipamentoCliente::BotaoGravarClick()
{
    if (!entering(table_))
        return;
    try {
        table_.setValue(QStringLiteral("Cod_Equip"), chosenEquipment_);
        table_.setValue(QStringLiteral("NumSerie"), EdNumSerie->text());
        table_.setValue(QStringLiteral("Observacao"), EdObservacao->text());
    } catch (const std::exception& e) {
        showStoreError(QStringLiteral("Erro ao gravar : "), e);
        return;
    }
    // A refused write (another workstation numbered a unit of this client at the same
    // moment, the record is locked) keeps the unit on screen.
    if (!common::GravaRegistro(table_))
        return;
    endEntry();
}

void TFoCadEquipamentoCliente::BotaoCancelarClick()
{
    if (entering(table_))
        table_.cancel();
    endEntry();
}

void TFoCadEquipamentoCliente::endEntry()
{
    unitPanel_->reload();
    showOnly(TabEquipamentos);
    GridEquipamentos->setFocus();
}

}  // namespace contacts
