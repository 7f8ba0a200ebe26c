/*
 * Builds and runs the window for logging contacts with clients. It is a stack of pages: a
 * salesperson chooser, an agenda print page, and a client page whose tabs list clients and then
 * one client's contacts, people and equipment. Control moves from the chooser (BotaoOKClick) to
 * the client list and on to one client's log (BotaoContatosClick), and the Voltar buttons lead
 * back. filial_, salesperson_ and client_ key every reload and every new record, and the tables
 * contatos_, pessoas_ and visitas_ are opened on each program-made show and closed on close. While
 * a contact or person is being entered its list is locked and its editor enabled, and
 * clientPending blocks leaving the client until Gravar or Cancelar.
 */
#include "contacts/ui/ContatoCliente.h"

#include "reports/ui/AgendaPanel.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <functional>

#include "clifor/Location.h"
#include "common/RecordLock.h"
#include "common/ui/KeyPreview.h"
#include "common/ui/PendingEntries.h"
#include "contacts/ClientHistory.h"
#include "contacts/ContactLog.h"
#include "contacts/ContactTables.h"
#include "consult/ui/InfCadastrais.h"
#include "contacts/EquipmentLists.h"
#include "reports/ui/AgendaPanel.h"
#include "contacts/EquipmentTables.h"
#include "common/ui/ListPanel.h"
#include "consult/ui/ConsDupliCliFor.h"
#include "desktop/Dates.h"
#include "desktop/Dialogs.h"
#include "desktop/ui/Guard.h"
#include "shell/ConfirmaSenha.h"
#include "shell/LoginContext.h"
#include "store/Database.h"
#include "store/GridModel.h"
#include "common/StoreError.h"
#include "common/ui/WindowParts.h"
#include "contacts/Choices.h"

namespace contacts {

// Holds the open window. The constructor builds ref_ from this pointer and itself, and
// openContatos hands the same pointer to desktop::showSingle.
TFoCadContatoCliente* foCadContatoCliente = nullptr;

namespace {

// The access code that guards changing and deleting a contact.
const int kContactAccessCode = 200;

// A named line edit. A width of zero or less keeps Qt's default maximum length, which is why the
// read-only and date helpers pass 0. For example, field("EdNome", 40, ...) stops typing at 40
// characters.
QLineEdit* field(const char* name, int width, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (width > 0)
        e->setMaxLength(width);
    return e;
}

// Display-only field. Being read-only with NoFocus, Tab skips it, so the client's phones, CNPJ and
// state registration can be shown but never edited here.
QLineEdit* readOnlyField(const char* name, QWidget* parent)
{
    QLineEdit* e = field(name, 0, parent);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

// Masked entry of two, two and four digits, with blanks shown as '_'. readDate below interprets
// whatever this mask leaves in text().
QLineEdit* dateField(const char* name, QWidget* parent)
{
    QLineEdit* e = field(name, 0, parent);
    e->setInputMask(QStringLiteral("99/99/9999;_"));
    e->setMaximumWidth(100);
    return e;
}

// The area being worked in has the tooltip colour, the other one the button colour.
void setAreaEnabled(QWidget* area, bool enabled)
{
    area->setEnabled(enabled);
    // The colour comes from a default-constructed QPalette, the application palette, not from the
    // area's own palette. Repeated calls therefore switch between the same two colours and never
    // drift.
    QPalette p = area->palette();
    p.setColor(QPalette::Window, enabled ? QPalette().color(QPalette::ToolTipBase) : QPalette().color(QPalette::Button));
    area->setPalette(p);
    // Without autoFillBackground a child frame does not paint its Window colour, and the switch of
    // colour would not show.
    area->setAutoFillBackground(true);
}

// A typed date: empty (all blanks) gives null; a date the calendar lacks is refused.
bool readDate(const QLineEdit* edit, QVariant& out)
{
    // A Reading is used here in three ways: unreadable (refused with a message, returns false),
    // readable with no value (null), and readable with a date.
    const desktop::Reading<QDate> date = desktop::readDate(edit->text());
    if (!date.readable()) {
        desktop::dialogs().messageDlg(QStringLiteral("'%1' is not a valid date").arg(edit->displayText()),
                                      desktop::MsgKind::Error, desktop::Buttons::Ok);
        return false;
    }
    // A null QVariant typed as QDate rather than an invalid QVariant, so the stored field still
    // carries the date type. The caller's out is written only on success.
    out = date.hasValue() ? QVariant(date.value) : QVariant(QMetaType::fromType<QDate>());
    return true;
}

// The row of a grid model standing on `key` (the nearest at or after it).
void selectKey(QTableView* view, store::GridModel& model, const QVariantList& key)
{
    // Starts on the first row, or on no row when the model is empty. A key whose last part is null
    // keeps the first row. For example, reloadContacts() passes {filial_, client_, null}, so the
    // client's first contact is selected.
    int row = model.rowCount() > 0 ? 0 : -1;
    if (key.size() > 0 && !key.back().isNull() && model.rowCount() > 0)
        row = model.findNearest(key);
    // Setting the index that is already current emits no currentRowChanged. That is why
    // reloadContacts calls showSelectedContact itself after this.
    view->setCurrentIndex(row < 0 ? QModelIndex() : model.index(row, 0));
}

// Reads the field of the view's current row, or returns an invalid QVariant when no row is
// current. Callers test that with isNull, which is true for an invalid QVariant.
QVariant currentField(const QTableView* view, const store::GridModel& model, const QString& field)
{
    const QModelIndex i = view->currentIndex();
    return i.isValid() ? model.fieldValue(i.row(), field) : QVariant();
}

// When db is null, falls back to the database registered under clifor::kCompanyAlias.
std::shared_ptr<store::Database> companyDatabase(std::shared_ptr<store::Database> db)
{
    return db ? db : store::Aliases::database(QString::fromLatin1(clifor::kCompanyAlias));
}

}  // namespace

// The table, list and grid initializers all use db_. Because members are built in declaration
// order, db_ must be declared before them in the class. filial_ starts at the login branch and is
// read again on every showEvent.
TFoCadContatoCliente::TFoCadContatoCliente(std::shared_ptr<store::Database> db,
                                           std::shared_ptr<store::Database> clients, QWidget* parent)
    : QWidget(parent, Qt::Window),
      ref_(foCadContatoCliente, this),
      db_(companyDatabase(std::move(db))),
      contatos_(db_, QStringLiteral("Contatos.db")),
      pessoas_(db_, QStringLiteral("CttCliFo.db")),
      visitas_(db_, QStringLiteral("VISITAS.DB")),
      filial_(shell::loginContext().Filial)
{
    // A null clients database is looked up for CLIFOR.DB under the login context. It is kept in
    // clients_ and handed to the client list.
    if (!clients)
        clients = clifor::databaseFor(QStringLiteral("CLIFOR.DB"), shell::loginContext());
    clients_ = clients;
    // The salesperson, client and unit lists are built on the branch known at construction.
    // showEvent sets their branch again each time the window is shown.
    salespersonList_ = std::make_unique<SalespersonList>(db_, filial_);
    clientList_ = std::make_unique<ContactClientList>(clients, db_, filial_);
    unitList_ = std::make_unique<UnitsList>(db_, filial_);
    contactGrid_ = std::make_unique<store::GridModel>(db_, QStringLiteral("Contatos.db"));
    // Only number, date and next date are columns. showSelectedContact also reads PessoaContato
    // and Observacoes from the same model by field name.
    contactGrid_->setColumns({{"NumContato", "Nº Contato"}, {"DataContato", "Data Contato"}, {"ProxContato", "Próx.Contato"}});
    personGrid_ = std::make_unique<store::GridModel>(db_, QStringLiteral("CttCliFo.db"));
    personGrid_->setColumns({{"Sequencia", "Seq."},
                             {"Nome", "Nome"},
                             {"Cargo", "Cargo"},
                             {"Telefone", "Telefone"},
                             {"Celular", "Celular"},
                             {"Email", "Email"},
                             {"Aniversario", "Aniversário"}});

    setObjectName(QStringLiteral("foCadContatoCliente"));
    setWindowTitle(QStringLiteral("Cadastro de Cotatos com Clientes / Fornecedores"));
    new common::EnterMovesFocus(this);

    // Paginas holds three pages: chooser, agenda print page and client page. Only one shows at a
    // time, and the buttons move between them with setCurrentWidget.
    Paginas = new QStackedWidget(this);
    Paginas->setObjectName(QStringLiteral("Paginas"));

    // The salesperson chooser
    PanelVendedor = common::namedPage("PanelVendedor");
    // ListPanel supplies the grid, the search edit and its caption over salespersonList_.
    // GridVendedor and EdPesqVendedor are the panel's own widgets, not separate ones.
    salespersonPanel_ = new common::ListPanel(*salespersonList_, PanelVendedor);
    salespersonPanel_->name("GridVendedor", "EdPesqVendedor");
    GridVendedor = salespersonPanel_->grid;
    EdPesqVendedor = salespersonPanel_->search;
    GridVendedor->setColumnWidth(0, 70);
    GridVendedor->setColumnWidth(1, 300);
    BotaoOK = common::namedButton("BotaoOK", QStringLiteral("OK"), PanelVendedor);
    BotaoFechar = common::namedButton("BotaoFechar", QStringLiteral("Fechar"), PanelVendedor);
    BotaoImprimirAgenda = common::namedButton("BotaoImprimirAgenda", QStringLiteral("Imprimir Agenda"), PanelVendedor);
    {
        auto* search = new QHBoxLayout;
        search->addWidget(salespersonPanel_->caption);
        search->addWidget(EdPesqVendedor, 1);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        buttons->addWidget(BotaoOK);
        buttons->addWidget(BotaoFechar);
        buttons->addWidget(BotaoImprimirAgenda);
        auto* column = new QVBoxLayout;
        column->addWidget(common::boldLabel(QStringLiteral("Vendedores"), PanelVendedor));
        column->addWidget(GridVendedor, 1);
        column->addLayout(search);
        column->addLayout(buttons);
        // Stretches of 1, 3 and 1 around the column keep the chooser in the middle three fifths of
        // the page width.
        auto* layout = new QHBoxLayout(PanelVendedor);
        layout->addStretch(1);
        layout->addLayout(column, 3);
        layout->addStretch(1);
    }
    Paginas->addWidget(PanelVendedor);

    // The agenda's print panel
    PaginaAgenda = common::namedPage("PaginaAgenda");
    PanelAgenda = new reports::AgendaPanel(PaginaAgenda);
    PanelAgenda->setObjectName(QStringLiteral("PanelAgenda"));
    // A fixed 560 pixel width, centred by the AlignHCenter of the layout below.
    PanelAgenda->setFixedWidth(560);
    {
        auto* layout = new QVBoxLayout(PaginaAgenda);
        layout->addWidget(common::boldLabel(QStringLiteral("Agenda de Contatos"), PaginaAgenda), 0, Qt::AlignHCenter);
        layout->addWidget(PanelAgenda, 0, Qt::AlignHCenter);
        layout->addStretch(1);
    }
    Paginas->addWidget(PaginaAgenda);
    // The agenda panel's backToChooser signal returns to the salesperson page and its grid.
    desktop::onSignal(PanelAgenda, &reports::AgendaPanel::backToChooser, this, QString(), [this] {
        Paginas->setCurrentWidget(PanelVendedor);
        GridVendedor->setFocus();
    });

    // The tabs, under the current client's name
    PanelCliente = common::namedPage("PanelCliente");
    // Shows the current client's name above the tabs. clientChanged rewrites it whenever the
    // client row changes.
    LbNomeCliente = common::boldLabel(QString(), PanelCliente);
    LbNomeCliente->setObjectName(QStringLiteral("LbNomeCliente"));
    LbNomeCliente->setAlignment(Qt::AlignCenter);
    PageControl1 = new QTabWidget(PanelCliente);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // Which of these four tabs are visible is decided by showOnlyTabs: the client list alone, or
    // the other three for one chosen client.
    TabClientes = common::namedPage("TabClientes");
    TabContatos = common::namedPage("TabContatos");
    TabPessoas = common::namedPage("TabPessoas");
    TabEquipamento = common::namedPage("TabEquipamento");
    PageControl1->addTab(TabClientes, QStringLiteral("Clientes/Fornec"));
    PageControl1->addTab(TabContatos, QStringLiteral("Contatos"));
    PageControl1->addTab(TabPessoas, QStringLiteral("Pessoas"));
    PageControl1->addTab(TabEquipamento, QStringLiteral("Equipamento"));
    {
        auto* layout = new QVBoxLayout(PanelCliente);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(LbNomeCliente);
        layout->addWidget(PageControl1, 1);
    }
    Paginas->addWidget(PanelCliente);

    // "Clientes/Fornec"
    clientPanel_ = new common::ListPanel(*clientList_, TabClientes);
    clientPanel_->name("GridClientes", "EdPesqCliente");
    GridClientes = clientPanel_->grid;
    EdPesqCliente = clientPanel_->search;
    GridClientes->setColumnWidth(0, 70);
    GridClientes->setColumnWidth(1, 420);
    GridClientes->setColumnWidth(2, 240);
    // The last column takes whatever width is left after the fixed 70, 420 and 240 pixel columns.
    GridClientes->horizontalHeader()->setStretchLastSection(true);
    // Toggling this narrows or widens clientList_ through CkSomenteComContatosClick.
    CkSomenteComContatos = new QCheckBox(QStringLiteral("Somente clientes com contatos"), TabClientes);
    CkSomenteComContatos->setObjectName(QStringLiteral("CkSomenteComContatos"));
    EdFone1 = readOnlyField("EdFone1", TabClientes);
    EdFone2 = readOnlyField("EdFone2", TabClientes);
    EdCnpj = readOnlyField("EdCnpj", TabClientes);
    EdInscEst = readOnlyField("EdInscEst", TabClientes);
    BotaoContatos = common::namedButton("BotaoContatos", QStringLiteral("Contatos"), TabClientes);
    BotaoSituacao = common::namedButton("BotaoSituacao", QStringLiteral("Situação"), TabClientes);
    BotaoTitulos = common::namedButton("BotaoTitulos", QStringLiteral("Títulos"), TabClientes);
    BotaoVoltarClientes = common::namedButton("BotaoVoltarClientes", QStringLiteral("Voltar"), TabClientes);
    {
        auto* search = new QHBoxLayout;
        search->addWidget(clientPanel_->caption);
        search->addWidget(EdPesqCliente, 1);
        search->addWidget(CkSomenteComContatos);
        auto* data = new QGridLayout;
        data->addWidget(new QLabel(QStringLiteral("Fone1"), TabClientes), 0, 0);
        data->addWidget(EdFone1, 0, 1);
        data->addWidget(new QLabel(QStringLiteral("Fone2"), TabClientes), 0, 2);
        data->addWidget(EdFone2, 0, 3);
        data->addWidget(new QLabel(QStringLiteral("CNPJ"), TabClientes), 1, 0);
        data->addWidget(EdCnpj, 1, 1);
        data->addWidget(new QLabel(QStringLiteral("Inscr.Est."), TabClientes), 1, 2);
        data->addWidget(EdInscEst, 1, 3);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        BotaoCredito = common::namedButton("BotaoCredito", QStringLiteral("Crédito"), TabClientes);
        BotaoVisitas = common::namedButton("BotaoVisitas", QStringLiteral("Visitas"), TabClientes);
        BotaoOS = common::namedButton("BotaoOS", QStringLiteral("O.S."), TabClientes);
        BotaoPedidos = common::namedButton("BotaoPedidos", QStringLiteral("Pedidos"), TabClientes);
        BotaoMovimento = common::namedButton("BotaoMovimento", QStringLiteral("Movimento"), TabClientes);
        // All nine client buttons sit in one right-aligned row, in this order.
        for (QPushButton* b : {BotaoSituacao, BotaoTitulos, BotaoCredito, BotaoVisitas, BotaoOS, BotaoPedidos,
                               BotaoContatos, BotaoMovimento, BotaoVoltarClientes})
            buttons->addWidget(b);
        auto* layout = new QVBoxLayout(TabClientes);
        layout->addWidget(GridClientes, 1);
        layout->addLayout(search);
        layout->addLayout(data);
        layout->addLayout(buttons);
    }

    // "Contatos": the list area above, the editor area below
    PanelLista = new QFrame(TabContatos);
    PanelLista->setObjectName(QStringLiteral("PanelLista"));
    GridContatos = common::namedGrid("GridContatos", contactGrid_.get(), PanelLista);
    GridContatos->horizontalHeader()->setStretchLastSection(true);
    GridContatos->setColumnWidth(0, 90);
    GridContatos->setColumnWidth(1, 110);
    GridContatos->setColumnWidth(2, 110);
    BotaoIncluir = common::namedButton("BotaoIncluir", QStringLiteral("Incluir"), PanelLista);
    BotaoAlterar = common::namedButton("BotaoAlterar", QStringLiteral("Alterar"), PanelLista);
    BotaoExcluir = common::namedButton("BotaoExcluir", QStringLiteral("Excluir"), PanelLista);
    BotaoVoltarContatos = common::namedButton("BotaoVoltarContatos", QStringLiteral("Voltar"), PanelLista);
    {
        auto* buttons = new QVBoxLayout;
        for (QPushButton* b : {BotaoIncluir, BotaoAlterar, BotaoExcluir, BotaoVoltarContatos})
            buttons->addWidget(b);
        buttons->addStretch(1);
        auto* layout = new QHBoxLayout(PanelLista);
        layout->addWidget(GridContatos, 1);
        layout->addLayout(buttons);
    }
    PanelEditor = new QFrame(TabContatos);
    PanelEditor->setObjectName(QStringLiteral("PanelEditor"));
    // Filled by fillPersonChoice with a blank first item whose data is null, then one item per
    // person of the client.
    CbPessoa = new QComboBox(PanelEditor);
    CbPessoa->setObjectName(QStringLiteral("CbPessoa"));
    CbPessoa->setMinimumWidth(300);
    EdDataContato = dateField("EdDataContato", PanelEditor);
    EdProxContato = dateField("EdProxContato", PanelEditor);
    MmObservacoes = new QPlainTextEdit(PanelEditor);
    MmObservacoes->setObjectName(QStringLiteral("MmObservacoes"));
    // Tab leaves the notes instead of typing a tab character, so keyboard movement through the
    // editor continues to the buttons.
    MmObservacoes->setTabChangesFocus(true);
    BotaoGravar = common::namedButton("BotaoGravar", QStringLiteral("Gravar"), PanelEditor);
    BotaoCancelar = common::namedButton("BotaoCancelar", QStringLiteral("Cancelar"), PanelEditor);
    {
        auto* form = new QFormLayout;
        form->addRow(QStringLiteral("Pessoa"), CbPessoa);
        form->addRow(QStringLiteral("Data"), EdDataContato);
        form->addRow(QStringLiteral("Próximo Contato"), EdProxContato);
        form->addRow(QStringLiteral("Observações"), MmObservacoes);
        auto* buttons = new QVBoxLayout;
        buttons->addWidget(BotaoGravar);
        buttons->addWidget(BotaoCancelar);
        buttons->addStretch(1);
        auto* layout = new QHBoxLayout(PanelEditor);
        layout->addLayout(form, 1);
        layout->addLayout(buttons);
        auto* tab = new QVBoxLayout(TabContatos);
        tab->addWidget(PanelLista, 1);
        tab->addWidget(PanelEditor, 1);
    }

    // "Pessoas"
    GridPessoas = common::namedGrid("GridPessoas", personGrid_.get(), TabPessoas);
    GridPessoas->horizontalHeader()->setStretchLastSection(true);
    GridPessoas->setColumnWidth(0, 40);
    GridPessoas->setColumnWidth(1, 220);
    GridPessoas->setColumnWidth(5, 200);
    BotaoIncluirPessoa = common::namedButton("BotaoIncluirPessoa", QStringLiteral("Incluir"), TabPessoas);
    BotaoAlterarPessoa = common::namedButton("BotaoAlterarPessoa", QStringLiteral("Alterar"), TabPessoas);
    BotaoExcluirPessoa = common::namedButton("BotaoExcluirPessoa", QStringLiteral("Excluir"), TabPessoas);
    BotaoVoltarPessoas = common::namedButton("BotaoVoltarPessoas", QStringLiteral("Voltar"), TabPessoas);
    // The length caps on the person fields are 40, 20, 15, 15, 50 and 4 characters.
    EdNome = field("EdNome", 40, TabPessoas);
    EdCargo = field("EdCargo", 20, TabPessoas);
    EdTelefone = field("EdTelefone", 15, TabPessoas);
    EdCelular = field("EdCelular", 15, TabPessoas);
    EdEmail = field("EdEmail", 50, TabPessoas);
    // Four characters, matching the ddmm hint label placed beside it.
    EdAniversario = field("EdAniversario", 4, TabPessoas);
    EdAniversario->setMaximumWidth(60);
    BotaoGravarPessoa = common::namedButton("BotaoGravarPessoa", QStringLiteral("Gravar"), TabPessoas);
    BotaoCancelarPessoa = common::namedButton("BotaoCancelarPessoa", QStringLiteral("Cancelar"), TabPessoas);
    {
        auto* listButtons = new QVBoxLayout;
        for (QPushButton* b : {BotaoIncluirPessoa, BotaoAlterarPessoa, BotaoExcluirPessoa, BotaoVoltarPessoas})
            listButtons->addWidget(b);
        listButtons->addStretch(1);
        auto* list = new QHBoxLayout;
        list->addWidget(GridPessoas, 1);
        list->addLayout(listButtons);
        auto* birthday = new QHBoxLayout;
        birthday->addWidget(EdAniversario);
        birthday->addWidget(new QLabel(QStringLiteral("ddmm"), TabPessoas));
        birthday->addStretch(1);
        auto* form = new QFormLayout;
        form->addRow(QStringLiteral("Nome"), EdNome);
        form->addRow(QStringLiteral("Cargo"), EdCargo);
        form->addRow(QStringLiteral("Telefone"), EdTelefone);
        form->addRow(QStringLiteral("Celular"), EdCelular);
        form->addRow(QStringLiteral("Email"), EdEmail);
        form->addRow(QStringLiteral("Aniversário"), birthday);
        auto* editButtons = new QVBoxLayout;
        editButtons->addWidget(BotaoGravarPessoa);
        editButtons->addWidget(BotaoCancelarPessoa);
        editButtons->addStretch(1);
        auto* editor = new QHBoxLayout;
        editor->addLayout(form, 1);
        editor->addLayout(editButtons);
        auto* layout = new QVBoxLayout(TabPessoas);
        layout->addLayout(list, 1);
        layout->addLayout(editor);
    }

    // "Equipamento": read only, in the order of its description
    GridEquipamento = common::namedGrid("GridEquipamento", unitList_.get(), TabEquipamento);
    GridEquipamento->horizontalHeader()->setStretchLastSection(true);
    GridEquipamento->setColumnWidth(0, 40);
    GridEquipamento->setColumnWidth(1, 200);
    BotaoVoltarEquipamento = common::namedButton("BotaoVoltarEquipamento", QStringLiteral("Voltar"), TabEquipamento);
    {
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        buttons->addWidget(BotaoVoltarEquipamento);
        auto* layout = new QVBoxLayout(TabEquipamento);
        layout->addWidget(GridEquipamento, 1);
        layout->addLayout(buttons);
    }

    buildHistoryTabs();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(Paginas);
    // Both editors start idle, with the lists usable and the editors disabled.
    resize(1000, 640);
    editContact(false);
    editPerson(false);

    // Closing the window while a contact, a person or a visit of the client is being
    // entered asks first.
    auto* pending = new common::PendingEntries(this);
    pending->add(QStringLiteral("Contatos"), contatos_, [this] {
        contatos_.cancel();
        editContact(false);
    });
    pending->add(QStringLiteral("Pessoas"), pessoas_, [this] {
        pessoas_.cancel();
        editPerson(false);
    });
    pending->add(QStringLiteral("Visitas"), visitas_, [this] {
        visitas_.cancel();
        editVisit(false);
    });

    desktop::onSignal(BotaoOK, &QPushButton::clicked, this, QString(), [this] { BotaoOKClick(); });
    desktop::onSignal(BotaoFechar, &QPushButton::clicked, this, QString(), [this] { close(); });
    desktop::onSignal(BotaoImprimirAgenda, &QPushButton::clicked, this, QString(), [this] { BotaoImprimirAgendaClick(); });
    // Moving in the client grid refreshes the name label and the read-only fields at once.
    desktop::onSignal(GridClientes->selectionModel(), &QItemSelectionModel::currentRowChanged, this, QString(), [this] { clientChanged(); });
    desktop::onSignal(CkSomenteComContatos, &QCheckBox::toggled, this, QString(), [this] { CkSomenteComContatosClick(); });
    // Activating a client row does the same as the Contatos button.
    desktop::onSignal(clientPanel_, &common::ListPanel::rowActivated, this, QString(), [this] { BotaoContatosClick(); });
    desktop::onSignal(BotaoContatos, &QPushButton::clicked, this, QString(), [this] { BotaoContatosClick(); });
    desktop::onSignal(BotaoSituacao, &QPushButton::clicked, this, QString(), [this] { BotaoSituacaoClick(); });
    desktop::onSignal(BotaoTitulos, &QPushButton::clicked, this, QString(), [this] { BotaoTitulosClick(); });
    desktop::onSignal(BotaoVoltarClientes, &QPushButton::clicked, this, QString(), [this] { BotaoVoltarClientesClick(); });
    // Moving in the contact grid refreshes the editor, except while a contact is being entered.
    desktop::onSignal(GridContatos->selectionModel(), &QItemSelectionModel::currentRowChanged, this, QString(),
            [this] { showSelectedContact(); });
    desktop::onSignal(BotaoIncluir, &QPushButton::clicked, this, QStringLiteral("Erro ao incluir : "), [this] { BotaoIncluirClick(); });
    desktop::onSignal(BotaoAlterar, &QPushButton::clicked, this, QStringLiteral("Erro ao alterar : "), [this] { BotaoAlterarClick(); });
    desktop::onSignal(BotaoExcluir, &QPushButton::clicked, this, QStringLiteral("Erro ao excluir : "), [this] { BotaoExcluirClick(); });
    desktop::onSignal(BotaoVoltarContatos, &QPushButton::clicked, this, QString(), [this] { BotaoVoltarContatosClick(); });
    desktop::onSignal(BotaoGravar, &QPushButton::clicked, this, QStringLiteral("Erro ao gravar : "), [this] { BotaoGravarClick(); });
    desktop::onSignal(BotaoCancelar, &QPushButton::clicked, this, QStringLiteral("Erro ao cancelar : "), [this] { BotaoCancelarClick(); });
    desktop::onSignal(BotaoIncluirPessoa, &QPushButton::clicked, this, QStringLiteral("Erro ao incluir : "), [this] { BotaoIncluirPessoaClick(); });
    desktop::onSignal(BotaoAlterarPessoa, &QPushButton::clicked, this, QStringLiteral("Erro ao alterar : "), [this] { BotaoAlterarPessoaClick(); });
    desktop::onSignal(BotaoExcluirPessoa, &QPushButton::clicked, this, QStringLiteral("Erro ao excluir : "), [this] { BotaoExcluirPessoaClick(); });
    desktop::onSignal(BotaoGravarPessoa, &QPushButton::clicked, this, QStringLiteral("Erro ao gravar : "), [this] { BotaoGravarPessoaClick(); });
    desktop::onSignal(BotaoCancelarPessoa, &QPushButton::clicked, this, QStringLiteral("Erro ao cancelar : "), [this] { BotaoCancelarPessoaClick(); });
    // These Voltar buttons only return to the Contatos tab. Leaving the client happens from
    // Contatos, where clientPending is checked.
    for (QPushButton* back : {BotaoVoltarPessoas, BotaoVoltarEquipamento})
        desktop::onSignal(back, &QPushButton::clicked, this, QString(), [this] { PageControl1->setCurrentWidget(TabContatos); });
    // Arriving on Contatos by any route returns its editor to idle, unless a contact is being
    // entered.
    desktop::onSignal(PageControl1, &QTabWidget::currentChanged, this, QString(), [this] {
        if (PageControl1->currentWidget() == TabContatos)
            contatosTabEntered();
    });
}

TFoCadContatoCliente::~TFoCadContatoCliente() = default;

// Hides every tab not listed, then selects current, which should be one of the listed tabs.
// setCurrentWidget emits currentChanged only when the tab actually changes.
void TFoCadContatoCliente::showOnlyTabs(const QList<QWidget*>& tabs, QWidget* current)
{
    for (int i = 0; i < PageControl1->count(); ++i)
        PageControl1->setTabVisible(i, tabs.contains(PageControl1->widget(i)));
    PageControl1->setCurrentWidget(current);
}

// Opens whichever of the three tables is not already open. showEvent calls it on every showing,
// and closeEvent closes all three.
void TFoCadContatoCliente::openTables()
{
    for (store::Table* t : {&contatos_, &pessoas_, &visitas_})
        if (!t->isOpen())
            t->open();
}

// Spontaneous show events come from the window system, for example on restoring a minimized
// window. Only a show made by the program resets the window to the chooser.
void TFoCadContatoCliente::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    // Every showing starts at the chooser, in code order, on the branch logged into.
    filial_ = shell::loginContext().Filial;
    try {
        openTables();
        salespersonList_->setBranch(filial_);
        clientList_->setBranch(filial_);
        unitList_->setBranch(filial_);
    } catch (const std::exception& e) {
        common::showStoreError(QStringLiteral("Erro ao abrir a tabela : "), e);
    }
    // Reached even when opening failed, after the error box, so the chooser still appears.
    Paginas->setCurrentWidget(PanelVendedor);
    salespersonPanel_->load(0);
    GridVendedor->setFocus();
}

void TFoCadContatoCliente::closeEvent(QCloseEvent* event)
{
    // The operator has given up what was being entered by now (PendingEntries asked).
    for (store::Table* t : {&contatos_, &pessoas_, &visitas_}) {
        // A record still in insert or edit is cancelled first, so close never leaves a
        // half-entered row behind.
        if (common::entering(*t))
            t->cancel();
        t->close();
    }
    // Puts the editors back to idle, so the next showing starts from the lists.
    editContact(false);
    editPerson(false);
    editVisit(false);
    QWidget::closeEvent(event);
}

// Remembers the chosen salesperson's Cod_Vende in salesperson_. New contacts use it later through
// startContact. clientChanged is called directly because loading the list need not move the
// current row.
void TFoCadContatoCliente::BotaoOKClick()
{
    salesperson_ = salespersonPanel_->current(QStringLiteral("Cod_Vende")).toInt();
    Paginas->setCurrentWidget(PanelCliente);
    showOnlyTabs({TabClientes}, TabClientes);
    clientPanel_->load(0);
    clientChanged();
    EdPesqCliente->setFocus();
}

// Passes the current salesperson's code, name and the branch to the agenda panel. salesperson_
// itself is left unchanged.
void TFoCadContatoCliente::BotaoImprimirAgendaClick()
{
    PanelAgenda->setVendedor(salespersonPanel_->current(QStringLiteral("Cod_Vende")).toInt(),
                             salespersonPanel_->current(QStringLiteral("NOME_VENDE")).toString(), filial_);
    Paginas->setCurrentWidget(PaginaAgenda);
    PanelAgenda->EdDataInicial->setFocus();
}

void TFoCadContatoCliente::BotaoVoltarClientesClick()
{
    Paginas->setCurrentWidget(PanelVendedor);
    GridVendedor->setFocus();
}

// Copies five fields of the current client row into the label and the read-only edits.
void TFoCadContatoCliente::clientChanged()
{
    LbNomeCliente->setText(clientPanel_->current(QStringLiteral("NOME")).toString());
    EdFone1->setText(clientPanel_->current(QStringLiteral("TELEFONE1")).toString());
    EdFone2->setText(clientPanel_->current(QStringLiteral("TELEFONE2")).toString());
    EdCnpj->setText(clientPanel_->current(QStringLiteral("CGC")).toString());
    EdInscEst->setText(clientPanel_->current(QStringLiteral("INSC_EST")).toString());
}

// A failed read only shows a message, and the panel still moves to the first row. clientChanged
// follows because that move may not change the row.
void TFoCadContatoCliente::CkSomenteComContatosClick()
{
    try {
        clientList_->setOnlyWithContacts(CkSomenteComContatos->isChecked());
    } catch (const std::exception& e) {
        common::showStoreError(QStringLiteral("Erro ao ler a lista : "), e);
    }
    clientPanel_->moveTo(0);
    clientChanged();
}

// Opens the client's registration details modally, and only when a client row is current.
void TFoCadContatoCliente::BotaoSituacaoClick()
{
    if (clientPanel_->currentRow() >= 0)
        consult::showInfCadastraisModal(clientPanel_->current(QStringLiteral("Cod_Clifor")).toInt(), this);
}

// The person is checked before the contact, so when both are being entered the warning names the
// person. Returns true only after the warning is shown.
bool TFoCadContatoCliente::clientPending()
{
    // A person or a contact being entered belongs to the client whose log is open: the
    // operator saves or cancels it before another client can be chosen.
    QString what;
    if (common::entering(pessoas_))
        what = QStringLiteral("a pessoa");
    else if (common::entering(contatos_))
        what = QStringLiteral("o contato");
    else
        return false;
    desktop::dialogs().messageDlg(QStringLiteral("Grave ou cancele %1 em edição antes de sair do cliente.").arg(what),
                                  desktop::MsgKind::Warning, desktop::Buttons::Ok);
    return true;
}

// Tests the client code for null rather than the row, and opens the client's titles.
void TFoCadContatoCliente::BotaoTitulosClick()
{
    const QVariant code = clientPanel_->current(QStringLiteral("Cod_Clifor"));
    if (!code.isNull())
        consult::openConsDupliCliFor(code.toInt(), this);
}

// client_ is set before the reads because fillPersonChoice and both reloads key on it. CbPessoa is
// cleared first, so a failed fill leaves no earlier client's people in it. contatosTabEntered is
// called directly because showOnlyTabs emits currentChanged only when the tab changes.
void TFoCadContatoCliente::BotaoContatosClick()
{
    if (clientPending())
        return;
    const QVariant code = clientPanel_->current(QStringLiteral("Cod_Clifor"));
    if (code.isNull())
        return;
    client_ = code.toInt();
    clientChanged();
    unitList_->setClient(client_);
    CbPessoa->clear();
    // Each list is read on its own: one that cannot be read leaves the others shown.
    for (const std::function<void()>& read : std::initializer_list<std::function<void()>>{
             [this] { fillPersonChoice(); }, [this] { reloadContacts(); }, [this] { reloadPersons(); },
             [this] { unitList_->reload(); }}) {
        try {
            read();
        } catch (const std::exception& e) {
            common::showStoreError(QStringLiteral("Erro ao ler a lista : "), e);
        }
    }
    showOnlyTabs({TabContatos, TabPessoas, TabEquipamento}, TabContatos);
    contatosTabEntered();
}

// Returns to the single client-list tab, unless a person or contact of this client is being
// entered.
void TFoCadContatoCliente::BotaoVoltarContatosClick()
{
    if (clientPending())
        return;
    showOnlyTabs({TabClientes}, TabClientes);
    GridClientes->setFocus();
}

// Called both on tab change and from BotaoContatosClick.
void TFoCadContatoCliente::contatosTabEntered()
{
    // A contact being entered keeps its editor; otherwise the list is worked in.
    if (common::entering(contatos_))
        return;
    editContact(false);
}

// A range from {filial_, client_} to the same key limits the grid to this client's contacts.
// numberToShow then picks the row. For example, after contact 17 is saved, reloadContacts(17)
// lands on it, or on the nearest contact after it when 17 is gone.
void TFoCadContatoCliente::reloadContacts(const QVariant& numberToShow)
{
    contactGrid_->setRange({filial_, client_}, {filial_, client_});
    contactGrid_->reload();
    selectKey(GridContatos, *contactGrid_, {filial_, client_, numberToShow});
    showSelectedContact();
}

// Skipped while entering, so typed values are not overwritten. With no current row every value is
// null, which gives an empty editor on the blank person.
void TFoCadContatoCliente::showSelectedContact()
{
    if (common::entering(contatos_))
        return;
    const QModelIndex i = GridContatos->currentIndex();
    auto value = [&](const char* field) {
        return i.isValid() ? contactGrid_->fieldValue(i.row(), QString::fromLatin1(field)) : QVariant();
    };
    showInEditor(value("PessoaContato"), value("DataContato").toDate(), value("ProxContato").toDate(),
                 value("Observacoes").toString());
}

// findData returns -1 for a person missing from the choice. Both that case and a null person
// select index 0, the blank item.
void TFoCadContatoCliente::showInEditor(const QVariant& pessoa, const QDate& data, const QDate& prox,
                                        const QString& notes)
{
    const int person = pessoa.isNull() ? -1 : CbPessoa->findData(pessoa);
    CbPessoa->setCurrentIndex(person < 0 ? 0 : person);
    EdDataContato->setText(desktop::formatDate(data));
    EdProxContato->setText(desktop::formatDate(prox));
    MmObservacoes->setPlainText(notes);
}

// Same range pattern as reloadContacts. The person editor is not refreshed here; only the grid and
// its current row change.
void TFoCadContatoCliente::reloadPersons(const QVariant& sequenciaToShow)
{
    personGrid_->setRange({filial_, client_}, {filial_, client_});
    personGrid_->reload();
    selectKey(GridPessoas, *personGrid_, {filial_, client_, sequenciaToShow});
}

// The blank first item carries null data. Choosing it makes CbPessoa->currentData() null, which
// BotaoGravarClick stores in PessoaContato.
void TFoCadContatoCliente::fillPersonChoice()
{
    CbPessoa->clear();
    CbPessoa->addItem(QString(), QVariant());
    for (const Choice& c : contactPersonChoices(db_, filial_, client_))
        CbPessoa->addItem(c.description, c.code);
}

// Switches enabled state and colour between the two frames of the Contatos tab, and gives focus to
// the area being worked in.
void TFoCadContatoCliente::editContact(bool editing)
{
    setAreaEnabled(PanelEditor, editing);
    setAreaEnabled(PanelLista, !editing);
    if (editing)
        CbPessoa->setFocus();
    else
        GridContatos->setFocus();
}

void TFoCadContatoCliente::editPerson(bool editing)
{
    // The Pessoas tab has no separate frames, so its editor and list widgets are switched one by
    // one.
    for (QWidget* w : std::initializer_list<QWidget*>{EdNome, EdCargo, EdTelefone, EdCelular, EdEmail, EdAniversario,
                                                      BotaoGravarPessoa, BotaoCancelarPessoa})
        w->setEnabled(editing);
    for (QWidget* w : std::initializer_list<QWidget*>{GridPessoas, BotaoIncluirPessoa, BotaoAlterarPessoa,
                                                      BotaoExcluirPessoa, BotaoVoltarPessoas})
        w->setEnabled(!editing);
    // While a person is entered the other tabs are closed: the way out of the client
    // ("Voltar" of "Contatos") is only reached again after "Gravar" or "Cancelar".
    for (int i = 0; i < PageControl1->count(); ++i)
        PageControl1->setTabEnabled(i, !editing || PageControl1->widget(i) == TabPessoas);
    if (editing)
        EdNome->setFocus();
    else
        GridPessoas->setFocus();
}

// Moves contatos_ to the grid's current contact by the key {filial_, client_, number}. Returns
// false when no row is current or no record is found. Callers need the table on that record before
// confirmContactAccess reads it.
bool TFoCadContatoCliente::findSelectedContact()
{
    const QVariant number = currentField(GridContatos, *contactGrid_, QStringLiteral("NumContato"));
    return !number.isNull() && contatos_.findKey({filial_, client_, number});
}

bool TFoCadContatoCliente::findSelectedPerson()
{
    const QVariant seq = currentField(GridPessoas, *personGrid_, QStringLiteral("Sequencia"));
    return !seq.isNull() && pessoas_.findKey({filial_, client_, seq});
}

// The audit entry is prepared before the password is asked. It holds the table name, a text built
// from the record's client, person and Comprador fields, and the operation ("A" or "E"). Returns
// whatever ConfirmaSenha answers.
bool TFoCadContatoCliente::confirmContactAccess(const QString& operation)
{
    shell::pendingAudit() = {QStringLiteral("Contatos.DB"),
                             contactAuditText(contatos_.value(QStringLiteral("Cod_CliFor")),
                                              contatos_.value(QStringLiteral("PessoaContato")),
                                              contatos_.value(QStringLiteral("Comprador"))),
                             operation};
    return shell::ConfirmaSenha(kContactAccessCode);
}

// The person choice is refilled first, so a new contact offers the client's current people.
// startContact receives the table, branch, client and salesperson_. If it fails part-way, the
// table is cancelled when still entering and the editor stays idle.
void TFoCadContatoCliente::BotaoIncluirClick()
{
    try {
        fillPersonChoice();
        startContact(contatos_, filial_, client_, salesperson_);
    } catch (const std::exception& e) {
        if (common::entering(contatos_))
            contatos_.cancel();
        common::showStoreError(QStringLiteral("Erro ao incluir : "), e);
        return;
    }
    showInEditor(QVariant(), QDate(), QDate(), QString());
    editContact(true);
}

// The order is: find the record, ask the password, then EditaRegistro puts it in edit. A failure
// to fill the choice after that cancels the edit. The editor shows the table record's values, not
// the grid's.
void TFoCadContatoCliente::BotaoAlterarClick()
{
    try {
        if (!findSelectedContact())
            return;
    } catch (const std::exception& e) {
        common::showStoreError(QStringLiteral("Erro ao alterar : "), e);
        return;
    }
    if (!confirmContactAccess(QStringLiteral("A")) || !common::EditaRegistro(contatos_))
        return;
    try {
        fillPersonChoice();
    } catch (const std::exception& e) {
        contatos_.cancel();
        common::showStoreError(QStringLiteral("Erro ao alterar : "), e);
        return;
    }
    showInEditor(contatos_.value(QStringLiteral("PessoaContato")), contatos_.value(QStringLiteral("DataContato")).toDate(),
                 contatos_.value(QStringLiteral("ProxContato")).toDate(),
                 contatos_.value(QStringLiteral("Observacoes")).toString());
    editContact(true);
}

// The password comes before the yes/no question. The list is reloaded even when remove fails, so
// the grid matches the table either way.
void TFoCadContatoCliente::BotaoExcluirClick()
{
    try {
        if (!findSelectedContact())
            return;
    } catch (const std::exception& e) {
        common::showStoreError(QStringLiteral("Erro ao excluir : "), e);
        return;
    }
    if (!confirmContactAccess(QStringLiteral("E")))
        return;
    if (desktop::dialogs().messageDlg(QStringLiteral("Confirma exclusão do registro"), desktop::MsgKind::Confirmation,
                                      desktop::Buttons::YesNo) == desktop::Answer::Yes) {
        try {
            contatos_.remove();
        } catch (const std::exception& e) {
            common::showStoreError(QStringLiteral("Erro ao excluir : "), e);
        }
        reloadContacts();
    }
    GridContatos->setFocus();
}

// Both dates are read before any setValue. A refused date therefore leaves the record untouched
// and the editor open. Empty notes are stored as null.
void TFoCadContatoCliente::BotaoGravarClick()
{
    if (!common::entering(contatos_))
        return;
    QVariant data, prox;
    if (!readDate(EdDataContato, data) || !readDate(EdProxContato, prox))
        return;
    try {
        contatos_.setValue(QStringLiteral("PessoaContato"), CbPessoa->currentData());
        contatos_.setValue(QStringLiteral("DataContato"), data);
        contatos_.setValue(QStringLiteral("ProxContato"), prox);
        const QString notes = MmObservacoes->toPlainText();
        contatos_.setValue(QStringLiteral("Observacoes"), notes.isEmpty() ? QVariant() : QVariant(notes));
        // One committed transaction, which other workstations see at once; refused when
        // the client has been deleted meanwhile.
        saveContact(contatos_);
    } catch (const std::exception& e) {
        // A key violation (another workstation took the number) or a locked record: the
        // contact stays in the editor to be corrected or cancelled.
        common::showStoreError(QString(), e);
        return;
    }
    // Read after saveContact, so the grid lands on the number the record holds once saved.
    const QVariant number = contatos_.value(QStringLiteral("NumContato"));
    editContact(false);
    reloadContacts(number);
}

// The grid's current number is taken before cancelling, so the reload returns to the row that was
// current. For an insert, that is the row selected before Incluir.
void TFoCadContatoCliente::BotaoCancelarClick()
{
    const QVariant number = currentField(GridContatos, *contactGrid_, QStringLiteral("NumContato"));
    if (common::entering(contatos_))
        contatos_.cancel();
    editContact(false);
    reloadContacts(number);
}

// The next Sequencia is taken from the database before append. Only Filial, Cod_CliFor and
// Sequencia are set here; the rest comes from the edits on Gravar.
void TFoCadContatoCliente::BotaoIncluirPessoaClick()
{
    try {
        const int seq = nextPersonNumber(*db_, filial_, client_);
        pessoas_.append();
        pessoas_.setValue(QStringLiteral("Filial"), filial_);
        pessoas_.setValue(QStringLiteral("Cod_CliFor"), client_);
        pessoas_.setValue(QStringLiteral("Sequencia"), seq);
    } catch (const std::exception& e) {
        if (common::entering(pessoas_))
            pessoas_.cancel();
        common::showStoreError(QStringLiteral("Erro ao incluir : "), e);
        return;
    }
    for (QLineEdit* e : {EdNome, EdCargo, EdTelefone, EdCelular, EdEmail, EdAniversario})
        e->clear();
    editPerson(true);
}

// Unlike contacts, changing a person asks no password; EditaRegistro alone decides whether editing
// starts.
void TFoCadContatoCliente::BotaoAlterarPessoaClick()
{
    try {
        if (!findSelectedPerson())
            return;
    } catch (const std::exception& e) {
        common::showStoreError(QStringLiteral("Erro ao alterar : "), e);
        return;
    }
    if (!common::EditaRegistro(pessoas_))
        return;
    EdNome->setText(pessoas_.value(QStringLiteral("Nome")).toString());
    EdCargo->setText(pessoas_.value(QStringLiteral("Cargo")).toString());
    EdTelefone->setText(pessoas_.value(QStringLiteral("Telefone")).toString());
    EdCelular->setText(pessoas_.value(QStringLiteral("Celular")).toString());
    EdEmail->setText(pessoas_.value(QStringLiteral("Email")).toString());
    EdAniversario->setText(pessoas_.value(QStringLiteral("Aniversario")).toString());
    editPerson(true);
}

// Does nothing without a current row. Otherwise it asks for confirmation, then finds the record by
// its key before removing it.
void TFoCadContatoCliente::BotaoExcluirPessoaClick()
{
    if (currentField(GridPessoas, *personGrid_, QStringLiteral("Sequencia")).isNull())
        return;
    if (desktop::dialogs().messageDlg(QStringLiteral("Confirma exclusão do registro"), desktop::MsgKind::Confirmation,
                                      desktop::Buttons::YesNo) == desktop::Answer::No)
        return;
    try {
        // The contacts naming the person keep its number.
        if (findSelectedPerson())
            pessoas_.remove();
    } catch (const std::exception& e) {
        common::showStoreError(QStringLiteral("Erro ao excluir : "), e);
    }
    // Reloaded whether or not the removal worked. personsChanged then refreshes the contact
    // editor's person choice.
    reloadPersons();
    personsChanged();
    GridPessoas->setFocus();
}

// Refills CbPessoa after the people of the client change. It then shows the selected contact
// again, so its person is looked up in the new choice.
void TFoCadContatoCliente::personsChanged()
{
    // A contact being entered keeps the choice it was opened with.
    if (common::entering(contatos_))
        return;
    try {
        fillPersonChoice();
    } catch (const std::exception& e) {
        common::showStoreError(QStringLiteral("Erro ao ler a lista : "), e);
    }
    showSelectedContact();
}

// The six texts are stored as typed, with an empty edit stored as an empty string rather than
// null. The grid then lands on the saved Sequencia, and the person choice of the contact editor is
// refilled.
void TFoCadContatoCliente::BotaoGravarPessoaClick()
{
    if (!common::entering(pessoas_))
        return;
    try {
        pessoas_.setValue(QStringLiteral("Nome"), EdNome->text());
        pessoas_.setValue(QStringLiteral("Cargo"), EdCargo->text());
        pessoas_.setValue(QStringLiteral("Telefone"), EdTelefone->text());
        pessoas_.setValue(QStringLiteral("Celular"), EdCelular->text());
        pessoas_.setValue(QStringLiteral("Email"), EdEmail->text());
        pessoas_.setValue(QStringLiteral("Aniversario"), EdAniversario->text());
        pessoas_.post();
    } catch (const std::exception& e) {
        common::showStoreError(QString(), e);
        return;
    }
    const QVariant seq = pessoas_.value(QStringLiteral("Sequencia"));
    editPerson(false);
    reloadPersons(seq);
    personsChanged();
}

// As with contacts, the current Sequencia is taken before cancelling, so the reload returns to the
// same row.
void TFoCadContatoCliente::BotaoCancelarPessoaClick()
{
    const QVariant seq = currentField(GridPessoas, *personGrid_, QStringLiteral("Sequencia"));
    if (common::entering(pessoas_))
        pessoas_.cancel();
    editPerson(false);
    reloadPersons(seq);
}

// Returns the window shown by desktop::showSingle, or nullptr after an error box when that throws.
QWidget* openContatos()
{
    try {
        return desktop::showSingle<TFoCadContatoCliente>(foCadContatoCliente);
    } catch (const std::exception& e) {
        common::showStoreError(QStringLiteral("Erro ao abrir a janela : "), e);
        return nullptr;
    }
}

}  // namespace contacts
