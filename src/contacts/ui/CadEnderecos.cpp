/*
 * Manages the addresses of the register's clients in "Endereco.DB" for the login's filial. The
 * "Clientes" tab lists clients from CLIFOR in code or name order, with one search box for each
 * order. Moving to another client calls clientChanged, which points the AddressList at that client
 * and reloads the "Endereços" grid. Choosing an address reads it into a store::Table by (filial,
 * client, code) and shows it in the disabled panel; Incluir and Alterar put that table into entry
 * and enable the panel, and Gravar or Cancelar end it. Saves and deletes also write to the
 * activity log, and the grid's context menu copies an address to another company.
 */
#include "contacts/ui/CadEnderecos.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "clifor/Location.h"
#include "common/ActivityLog.h"
#include "common/CopyToCompany.h"
#include "common/Lookups.h"
#include "common/Permissions.h"
#include "common/RecordLock.h"
#include "common/StoreError.h"
#include "common/TextRoutines.h"
#include "common/TypedColumns.h"
#include "common/ui/CompanyPick.h"
#include "common/ui/KeyPreview.h"
#include "common/ui/PendingEntries.h"
#include "common/ui/RowsAbove.h"
#include "common/ui/SelecaoMultipla.h"
#include "common/ui/WindowParts.h"
#include "contacts/ClientAddresses.h"
#include "desktop/Dialogs.h"
#include "desktop/ui/QtDialogs.h"
#include "desktop/ui/Guard.h"
#include "shell/LoginContext.h"
#include "store/Database.h"
#include "store/Table.h"

namespace contacts {

TfoCadEnderecos* foCadEnderecos = nullptr;

namespace {

// This name is also used as the object name and as the window name written with every log entry
// and deletion.
const QString kWindowName = QStringLiteral("foCadEnderecos");
const QString kTable = QStringLiteral("Endereco.DB");

// `width` limits how many characters can be typed. `chars` sets a minimum width of that many 'W'
// advances in the box's font; for example, EdUF accepts 2 characters but is 3 W's wide.
QLineEdit* box(const char* name, int width, int chars)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(width);
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('W')) * chars);
    return edit;
}

// Reads a column of the table's current row as display text through common::columnText.
QString text(const store::Table& t, const char* column)
{
    return common::columnText(t.value(QString::fromLatin1(column)));
}

}  // namespace

// filial_ comes from the login context rather than a parameter. list_ starts with client 0 until
// clientChanged sets the client that is current.
TfoCadEnderecos::TfoCadEnderecos(std::shared_ptr<store::Database> db, std::shared_ptr<store::Database> clientDb,
                                 QWidget* parent)
    : QDialog(parent),
      ref_(foCadEnderecos, this),
      db_(db ? std::move(db) : store::Aliases::database(QString::fromLatin1(clifor::kCompanyAlias))),
      clientDb_(clientDb ? std::move(clientDb)
                         : clifor::databaseFor(QStringLiteral("CLIFOR.DB"), shell::loginContext())),
      filial_(shell::loginContext().Filial),
      clients_(std::make_unique<AddressClientList>(clientDb_, filial_)),
      list_(std::make_unique<AddressList>(db_, filial_, 0)),
      table_(std::make_unique<store::Table>(db_, kTable))
{
    setObjectName(kWindowName);
    setWindowTitle(QStringLiteral("Zelvar - Cadastro de Endereços:"));
    // Enter moves to the next control everywhere, never reaching the control itself.
    keys_ = new common::EnterMovesFocus(this);
    pending_ = new common::PendingEntries(this);
    // A pending address entry is registered under "Endereços", and BtCancelarClick is what drops
    // it when reject is allowed to go on.
    pending_->add(QStringLiteral("Endereços"), *table_, [this] { BtCancelarClick(); });

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabClientes = common::namedPage("TabClientes");
    TabEnderecos = common::namedPage("TabEnderecos");
    PageControl1->addTab(TabClientes, QStringLiteral("Clientes"));
    PageControl1->addTab(TabEnderecos, QStringLiteral("Endereços"));

    // ---- "Clientes" ----
    GridClientes = common::namedGrid("GridClientes", &clients_->model(), TabClientes);
    GridClientes->setColumnWidth(AddressClientList::Nome, 380);
    common::keepRowsAboveLoaded(GridClientes, common::rowsBefore(*clients_));
    EdPesqCodigo = box("EdPesqCodigo", 6, 8);
    EdPesqNome = box("EdPesqNome", 40, 24);
    // When focus enters either search box, eventFilter clears both boxes and switches the list to
    // that box's order.
    EdPesqCodigo->installEventFilter(this);
    EdPesqNome->installEventFilter(this);
    BtVerEnderecos = common::namedButton("BtVerEnderecos", QStringLiteral("Ver Endereços"), TabClientes);
    BtFechar = common::namedButton("BtFechar", QStringLiteral("Fechar"), TabClientes);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("Código"), TabClientes));
    searchRow->addWidget(EdPesqCodigo);
    searchRow->addWidget(new QLabel(QStringLiteral("Nome"), TabClientes));
    searchRow->addWidget(EdPesqNome, 1);
    auto* clientBar = new QHBoxLayout;
    clientBar->addStretch(1);
    clientBar->addWidget(BtVerEnderecos);
    clientBar->addWidget(BtFechar);
    auto* clientes = new QVBoxLayout(TabClientes);
    clientes->addLayout(searchRow);
    clientes->addWidget(GridClientes, 1);
    clientes->addLayout(clientBar);

    // ---- "Endereços" ----
    GridEnderecos = common::namedGrid("GridEnderecos", &list_->model(), TabEnderecos);
    GridEnderecos->setColumnWidth(1, 300);
    GridEnderecos->setColumnWidth(2, 180);
    GridEnderecos->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is a child of the grid, so it is destroyed with the grid.
    PopupEnderecos = new QMenu(GridEnderecos);
    MnClonar = PopupEnderecos->addAction(QStringLiteral("Clonar Registro P/ Outra Empresa"));
    // For a QAbstractScrollArea such as QTableView, the position comes in viewport coordinates, so
    // it is mapped from the viewport to place the popup at the click.
    desktop::onSignal(GridEnderecos, &QWidget::customContextMenuRequested, this, QString(),
            [this](const QPoint& at) { PopupEnderecos->popup(GridEnderecos->viewport()->mapToGlobal(at)); });
    desktop::onSignal(MnClonar, &QAction::triggered, this, QString(), [this] { MnClonarClick(); });

    PanelEdicao = new QWidget(TabEnderecos);
    PanelEdicao->setObjectName(QStringLiteral("PanelEdicao"));
    EdEndereco = box("EdEndereco", 40, 28);
    EdNumero = box("EdNumero", 6, 6);
    EdComplemento = box("EdComplemento", 20, 14);
    EdBairro = box("EdBairro", 20, 14);
    EdCep = box("EdCep", 8, 7);
    EdUF = box("EdUF", 2, 3);
    EdCidade = box("EdCidade", 20, 14);
    EdCodMunicipio = box("EdCodMunicipio", 7, 7);
    BtBuscaMunicipio = common::namedButton("BtBuscaMunicipio", QStringLiteral("!"), PanelEdicao);
    BtBuscaMunicipio->setToolTip(QStringLiteral("Busca Código do Municipio"));
    BtBuscaMunicipio->setMaximumWidth(28);
    BtPesqMunicipio = common::namedButton("BtPesqMunicipio", QStringLiteral("..."), PanelEdicao);
    BtPesqMunicipio->setToolTip(QStringLiteral("Clique para pesquisar o codigo do municipio"));
    BtPesqMunicipio->setMaximumWidth(28);
    EdHorario = box("EdHorario", 25, 16);
    EdObra = box("EdObra", 40, 28);
    EdResponsavel = box("EdResponsavel", 30, 20);
    EdFone1 = box("EdFone1", 15, 10);
    EdFone2 = box("EdFone2", 15, 10);
    auto* municipio = new QHBoxLayout;
    municipio->setContentsMargins(0, 0, 0, 0);
    municipio->addWidget(EdCodMunicipio);
    municipio->addWidget(BtBuscaMunicipio);
    municipio->addWidget(BtPesqMunicipio);
    municipio->addStretch(1);
    auto* fields = new QGridLayout(PanelEdicao);
    // Each logical column takes two grid columns: the caption at col*2, aligned right, and the
    // field at col*2+1. For example, place(3, 1, ...) puts the municipality caption in grid column
    // 2 and its box in column 3.
    auto place = [&](int row, int col, const QString& caption, QWidget* w, int span = 1) {
        auto* label = new QLabel(caption, PanelEdicao);
        label->setBuddy(w);
        fields->addWidget(label, row, col * 2, Qt::AlignRight);
        fields->addWidget(w, row, col * 2 + 1, 1, span);
    };
    place(0, 0, QStringLiteral("Endereço"), EdEndereco);
    place(0, 1, QStringLiteral("Número"), EdNumero);
    place(1, 0, QStringLiteral("Complemento"), EdComplemento);
    place(1, 1, QStringLiteral("Bairro"), EdBairro);
    place(2, 0, QStringLiteral("CEP"), EdCep);
    place(2, 1, QStringLiteral("UF"), EdUF);
    place(3, 0, QStringLiteral("Cidade"), EdCidade);
    auto* municipioBox = new QWidget(PanelEdicao);
    municipioBox->setLayout(municipio);
    place(3, 1, QStringLiteral("Código Município"), municipioBox);
    place(4, 0, QStringLiteral("Horário"), EdHorario);
    place(4, 1, QStringLiteral("Obra"), EdObra);
    place(5, 0, QStringLiteral("Responsável"), EdResponsavel);
    place(6, 0, QStringLiteral("Fone"), EdFone1);
    place(6, 1, QStringLiteral("Fone"), EdFone2);
    // Grid column 4 lies past the last field column and takes up any extra width, so the fields
    // keep their sizes.
    fields->setColumnStretch(4, 1);
    // Enter walks the fields in the order they are shown.
    QWidget* previous = EdEndereco;
    for (QWidget* w : std::initializer_list<QWidget*>{EdNumero, EdComplemento, EdBairro, EdCep, EdUF, EdCidade,
                                                      EdCodMunicipio, BtBuscaMunicipio, BtPesqMunicipio, EdHorario,
                                                      EdObra, EdResponsavel, EdFone1, EdFone2}) {
        setTabOrder(previous, w);
        previous = w;
    }

    BtIncluir = common::namedButton("BtIncluir", QStringLiteral("  Incluir"), TabEnderecos);
    BtAlterar = common::namedButton("BtAlterar", QStringLiteral("Alterar"), TabEnderecos);
    BtExcluir = common::namedButton("BtExcluir", QStringLiteral("Excluir"), TabEnderecos);
    BtGravar = common::namedButton("BtGravar", QStringLiteral("Gravar"), TabEnderecos);
    BtCancelar = common::namedButton("BtCancelar", QStringLiteral("Cancelar"), TabEnderecos);
    BtVoltar = common::namedButton("BtVoltar", QStringLiteral("<< Voltar"), TabEnderecos);
    auto* addressBar = new QHBoxLayout;
    for (QPushButton* b : {BtIncluir, BtAlterar, BtExcluir, BtGravar, BtCancelar})
        addressBar->addWidget(b);
    addressBar->addStretch(1);
    addressBar->addWidget(BtVoltar);
    auto* enderecos = new QVBoxLayout(TabEnderecos);
    enderecos->addWidget(GridEnderecos, 1);
    enderecos->addWidget(PanelEdicao);
    enderecos->addLayout(addressBar);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(PageControl1);
    resize(780, 520);

    // Each change of text in a search box searches at once, in that box's order.
    desktop::onSignal(EdPesqCodigo, &QLineEdit::textChanged, this, QString(), [this](const QString& t) { searchTyped(EdPesqCodigo, t); });
    desktop::onSignal(EdPesqNome, &QLineEdit::textChanged, this, QString(), [this](const QString& t) { searchTyped(EdPesqNome, t); });
    // Every change of current client row refreshes the addresses, and clientChanged ignores moves
    // that keep the same client.
    desktop::onSignal(GridClientes->selectionModel(), &QItemSelectionModel::currentRowChanged, this, QString(),
            [this] { clientChanged(); });
    desktop::onSignal(GridEnderecos->selectionModel(), &QItemSelectionModel::currentRowChanged, this, QString(),
            [this] { showSelected(); });
    desktop::onSignal(GridClientes, &QTableView::doubleClicked, this, QString(), [this] { BtVerEnderecosClick(); });
    desktop::onSignal(BtVerEnderecos, &QPushButton::clicked, this, QString(), [this] { BtVerEnderecosClick(); });
    desktop::onSignal(BtFechar, &QPushButton::clicked, this, QString(), [this] { reject(); });
    desktop::onSignal(BtVoltar, &QPushButton::clicked, this, QString(), [this] { BtVoltarClick(); });
    desktop::onSignal(BtIncluir, &QPushButton::clicked, this, QStringLiteral("Erro ao incluir : "), [this] { BtIncluirClick(); });
    desktop::onSignal(BtAlterar, &QPushButton::clicked, this, QStringLiteral("Erro ao alterar : "), [this] { BtAlterarClick(); });
    desktop::onSignal(BtExcluir, &QPushButton::clicked, this, QStringLiteral("Erro ao excluir : "), [this] { BtExcluirClick(); });
    desktop::onSignal(BtGravar, &QPushButton::clicked, this, QStringLiteral("Erro ao gravar : "), [this] { BtGravarClick(); });
    desktop::onSignal(BtCancelar, &QPushButton::clicked, this, QStringLiteral("Erro ao cancelar : "), [this] { BtCancelarClick(); });
    desktop::onSignal(BtBuscaMunicipio, &QPushButton::clicked, this, QString(), [this] { BtBuscaMunicipioClick(); });
    desktop::onSignal(BtPesqMunicipio, &QPushButton::clicked, this, QString(), [this] { BtPesqMunicipioClick(); });

    // Failures while opening or ordering are reported and construction continues. The window then
    // opens on the first client, with editing off and only "Clientes" shown.
    try {
        table_->open();
        clients_->setOrder(AddressClientList::Codigo);
        list_->setOrder(0);
    } catch (const std::exception& e) {
        common::showStoreError(QStringLiteral("Erro ao abrir a tabela : "), e);
    }
    common::moveToRow(GridClientes, common::rowsBefore(*clients_), 0);
    clientChanged();
    setEditing(false);
    common::showOnlyTab(PageControl1, TabClientes);
}

TfoCadEnderecos::~TfoCadEnderecos()
{
    delete keys_;
}

int TfoCadEnderecos::selectedClient() const
{
    const QModelIndex i = GridClientes->currentIndex();
    // Returns 0 when no client row is current, and BtIncluirClick refuses a client of 0 or less.
    return i.isValid() ? clients_->value(i.row(), QStringLiteral("Cod_Clifor")).toInt() : 0;
}

// Only FocusIn on the two search boxes is acted on. Every event still goes on to
// QDialog::eventFilter, so none is swallowed.
bool TfoCadEnderecos::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == EdPesqCodigo)
            searchEntered(SearchBox::Codigo);
        else if (watched == EdPesqNome)
            searchEntered(SearchBox::Nome);
    }
    return QDialog::eventFilter(watched, event);
}

void TfoCadEnderecos::searchEntered(SearchBox entered)
{
    {
        // Both boxes are cleared with their signals blocked, so the clearing doesn't start
        // searchTyped with empty text.
        const QSignalBlocker quietCode(EdPesqCodigo);
        const QSignalBlocker quietName(EdPesqNome);
        EdPesqCodigo->clear();
        EdPesqNome->clear();
    }
    const int order = entered == SearchBox::Codigo ? AddressClientList::Codigo : AddressClientList::Nome;
    lastSearch_ = entered;
    // Entering a box whose order is already in use leaves the list and its current row as they
    // are; only the boxes were cleared.
    if (clients_->order() == order)
        return;
    // The list is read again in the order of the box, standing on the same client.
    const int client = selectedClient();
    try {
        clients_->setOrder(order);
    } catch (const std::exception& e) {
        common::showStoreError(QStringLiteral("Erro ao ler a lista : "), e);
    }
    // Only the code order can find the same client again, by its number. Switching to name order,
    // or a client not found, goes to row 0.
    int row = 0;
    if (client > 0 && order == AddressClientList::Codigo) {
        const common::OrderedList::Found found = clients_->find(QString::number(client));
        row = found.outcome == common::OrderedList::Found::Row ? found.row : 0;
    }
    common::moveToRow(GridClientes, common::rowsBefore(*clients_), row);
}

void TfoCadEnderecos::searchTyped(QLineEdit* box, const QString& typed)
{
    // An empty box does nothing, so erasing the text leaves the grid where it was.
    if (typed.isEmpty())
        return;
    const int order = box == EdPesqCodigo ? AddressClientList::Codigo : AddressClientList::Nome;
    common::OrderedList::Found found;
    try {
        // The order switches only when the other box was used last. The search then runs on the
        // reordered list.
        if (clients_->order() != order)
            clients_->setOrder(order);
        found = clients_->find(typed);
    } catch (const std::exception& e) {
        common::showStoreError(QStringLiteral("Erro na pesquisa : "), e);
        return;
    }
    // A code that isn't an integer is reported, and any outcome other than Row leaves the grid
    // unmoved.
    if (found.outcome == common::OrderedList::Found::NotAnInteger)
        desktop::dialogs().messageDlg(common::notAnIntegerMessage(typed), desktop::MsgKind::Error,
                                      desktop::Buttons::Ok);
    else if (found.outcome == common::OrderedList::Found::Row)
        common::moveToRow(GridClientes, common::rowsBefore(*clients_), found.row);
}

// shownClient_ holds the client whose addresses are listed. The same client twice does nothing, so
// row events don't reread the list. A failure to set the client is reported, but the grid is still
// reloaded.
void TfoCadEnderecos::clientChanged()
{
    const int client = selectedClient();
    if (client == shownClient_)
        return;
    shownClient_ = client;
    try {
        list_->setClient(filial_, client);
    } catch (const std::exception& e) {
        common::showStoreError(QStringLiteral("Erro ao ler a lista : "), e);
    }
    reloadAddresses();
}

// Puts the grid on address `code` (a null code is passed as an empty text) and then refreshes the
// panel from the row it stands on.
void TfoCadEnderecos::reloadAddresses(const QVariant& code)
{
    common::reloadAndStandOn(*list_, GridEnderecos, code.isNull() ? QString() : code.toString());
    showSelected();
}

void TfoCadEnderecos::showSelected()
{
    // While an address is entered the fields are the operator's.
    if (common::entering(*table_))
        return;
    // The panel is cleared first, so an empty list or a failed lookup leaves it blank.
    clearFields();
    const QVariant shown = selectedAddress();
    if (shown.isNull())
        return;
    try {
        if (table_->findKey({filial_, shownClient_, shown}))
            showRecord();
    } catch (const std::exception& e) {
        common::showStoreError(QStringLiteral("Erro ao ler a lista : "), e);
    }
}

QVariant TfoCadEnderecos::selectedAddress() const
{
    const QModelIndex i = GridEnderecos->currentIndex();
    return i.isValid() ? list_->value(i.row(), QStringLiteral("Codigo")) : QVariant();
}

// While editing, the grid, Voltar and the list buttons are disabled, so the selection can't move
// away from the row in entry. Only the panel, Gravar and Cancelar accept input.
void TfoCadEnderecos::setEditing(bool editing)
{
    PanelEdicao->setEnabled(editing);
    BtGravar->setEnabled(editing);
    BtCancelar->setEnabled(editing);
    for (QWidget* w : std::initializer_list<QWidget*>{GridEnderecos, BtVoltar, BtIncluir, BtAlterar, BtExcluir})
        w->setEnabled(!editing);
    if (editing)
        EdEndereco->setFocus();
    else
        GridEnderecos->setFocus();
}

void TfoCadEnderecos::clearFields()
{
    for (QLineEdit* e : {EdEndereco, EdNumero, EdComplemento, EdBairro, EdCep, EdUF, EdCidade, EdCodMunicipio,
                         EdHorario, EdObra, EdResponsavel, EdFone1, EdFone2})
        e->clear();
}

void TfoCadEnderecos::showRecord()
{
    EdEndereco->setText(text(*table_, "Endereco"));
    EdNumero->setText(text(*table_, "Numero"));
    EdComplemento->setText(text(*table_, "Complemento"));
    EdBairro->setText(text(*table_, "Bairro"));
    EdCep->setText(text(*table_, "Cep"));
    EdUF->setText(text(*table_, "Estado"));
    EdCidade->setText(text(*table_, "Cidade"));
    EdCodMunicipio->setText(text(*table_, "CodMunicipio"));
    EdHorario->setText(text(*table_, "Horario"));
    EdObra->setText(text(*table_, "Obra"));
    EdResponsavel->setText(text(*table_, "Responsavel"));
    EdFone1->setText(text(*table_, "Fone1"));
    EdFone2->setText(text(*table_, "Fone2"));
}

// Only six fields go to the log text and to deleteAddress: street, number, city, municipality
// code, state and CEP.
AddressFields TfoCadEnderecos::shownFields() const
{
    return {EdEndereco->text(), EdNumero->text(), EdCidade->text(), EdCodMunicipio->text(), EdUF->text(), EdCep->text()};
}

// The entry carries the login's filial and user, the kind, and the client shown, together with the
// code and shownFields.
void TfoCadEnderecos::writeLog(const QString& kind, int code)
{
    const shell::LoginContext& ctx = shell::loginContext();
    common::GravaLog(ctx.Filial, kWindowName, kind, ctx.Usuario, QString(),
                     addressLogText(kind, shownClient_, code, shownFields()));
}

// clientChanged runs first so that the address list matches the current client before the tab is
// shown. It does nothing when the list already matches.
void TfoCadEnderecos::BtVerEnderecosClick()
{
    clientChanged();
    common::showOnlyTab(PageControl1, TabEnderecos);
    GridEnderecos->setFocus();
}

void TfoCadEnderecos::BtVoltarClick()
{
    common::showOnlyTab(PageControl1, TabClientes);
    GridClientes->setFocus();
}

void TfoCadEnderecos::BtIncluirClick()
{
    // Needs a client with a code above 0 and the IncEnderClifor permission.
    if (shownClient_ <= 0 || !common::PermissaoOperador(QStringLiteral("IncEnderClifor"), true))
        return;
    try {
        // The code is computed before append, so a failed lookup appends nothing. A failure after
        // append cancels the new row.
        const int code = nextAddressCode(db_, filial_, shownClient_);
        table_->append();
        table_->setValue(QStringLiteral("Filial"), filial_);
        table_->setValue(QStringLiteral("Cod_Clifor"), shownClient_);
        table_->setValue(QStringLiteral("Codigo"), code);
    } catch (const std::exception& e) {
        if (common::entering(*table_))
            table_->cancel();
        common::showStoreError(QStringLiteral("Erro ao incluir : "), e);
        return;
    }
    // mode_ "I" makes BtGravarClick log the save as an insert; any other mode logs it as "E".
    mode_ = QStringLiteral("I");
    // The panel is cleared because the appended row has no address fields yet.
    clearFields();
    setEditing(true);
}

void TfoCadEnderecos::BtAlterarClick()
{
    // With no address in the list there is nothing to change: nothing is asked or said.
    const QVariant code = selectedAddress();
    if (code.isNull() || !common::PermissaoOperador(QStringLiteral("AltEnderClifor"), true))
        return;
    try {
        if (!table_->findKey({filial_, shownClient_, code}))
            return;
    } catch (const std::exception& e) {
        common::showStoreError(QStringLiteral("Erro ao alterar : "), e);
        return;
    }
    // If EditaRegistro returns false, the row isn't in edit and the panel stays disabled.
    if (!common::EditaRegistro(*table_))
        return;
    mode_ = QStringLiteral("A");
    showRecord();
    setEditing(true);
}

void TfoCadEnderecos::BtExcluirClick()
{
    const QVariant code = selectedAddress();
    if (code.isNull() || !common::PermissaoOperador(QStringLiteral("ExcluirEnderClifor"), true))
        return;
    try {
        // An address that invoices deliver to stays; the check tells how many.
        if (!common::EnderecoEmUso(db_, shownClient_, code.toInt()))
            return;
        // The question comes only after the in-use check passes, so an address in use is never
        // offered for deletion.
        if (desktop::dialogs().messageDlg(QStringLiteral("Confirma exclusão do registro?"),
                                          desktop::MsgKind::Confirmation,
                                          desktop::Buttons::YesNo) != desktop::Answer::Yes)
            return;
        if (!table_->findKey({filial_, shownClient_, code}))
            return;
        // The row is shown before deletion, so the shownFields given to deleteAddress describe the
        // address being removed.
        showRecord();
        // Deleted and logged together: an address held elsewhere is neither.
        const shell::LoginContext& ctx = shell::loginContext();
        deleteAddress(*table_, {ctx.Filial, kWindowName, ctx.Usuario}, shownFields());
    } catch (const std::exception& e) {
        common::showStoreError(QStringLiteral("Erro ao excluir : "), e);
    }
    // The list is reloaded whether or not the delete went through, and focus returns to the grid.
    reloadAddresses();
    GridEnderecos->setFocus();
}

void TfoCadEnderecos::BtGravarClick()
{
    if (!common::entering(*table_))
        return;
    const desktop::Reading<qint64> numero = readHouseNumber(EdNumero->text());
    // If the number can't be read, the save stops before the log or any column is written, with
    // focus on Número.
    if (!numero.readable()) {
        desktop::dialogs().messageDlg(common::unreadableValueMessage(QStringLiteral("Número"), EdNumero->text()),
                                      desktop::MsgKind::Error, desktop::Buttons::Ok);
        EdNumero->setFocus();
        return;
    }
    // The code is read from the row in entry because the log entry needs it before the columns are
    // set.
    const int code = table_->value(QStringLiteral("Codigo")).toInt();
    // The log is written first: a write the store refuses leaves its entry.
    writeLog(mode_ == QLatin1String("I") ? QStringLiteral("I") : QStringLiteral("E"), code);
    try {
        table_->setValue(QStringLiteral("Endereco"), EdEndereco->text());
        // Numero is stored as the reading's variant, not as the typed text.
        table_->setValue(QStringLiteral("Numero"), numero.variant());
        table_->setValue(QStringLiteral("Complemento"), EdComplemento->text());
        table_->setValue(QStringLiteral("Bairro"), EdBairro->text());
        table_->setValue(QStringLiteral("Cep"), EdCep->text());
        table_->setValue(QStringLiteral("Estado"), EdUF->text());
        table_->setValue(QStringLiteral("Cidade"), EdCidade->text());
        table_->setValue(QStringLiteral("CodMunicipio"), EdCodMunicipio->text());
        table_->setValue(QStringLiteral("Horario"), EdHorario->text());
        table_->setValue(QStringLiteral("Obra"), EdObra->text());
        table_->setValue(QStringLiteral("Responsavel"), EdResponsavel->text());
        table_->setValue(QStringLiteral("Fone1"), EdFone1->text());
        table_->setValue(QStringLiteral("Fone2"), EdFone2->text());
        table_->post();
    } catch (const std::exception& e) {
        // A number another workstation took meanwhile: the address stays on screen to be
        // cancelled.
        common::showStoreError(QString(), e);
        return;
    }
    setEditing(false);
    // The grid stands on the code just saved.
    reloadAddresses(code);
}

void TfoCadEnderecos::BtCancelarClick()
{
    // The code is read before the entry is dropped. The grid was disabled during the entry, so
    // this is the address that was selected when Incluir or Alterar began.
    const QVariant code = selectedAddress();
    if (common::entering(*table_))
        table_->cancel();
    setEditing(false);
    reloadAddresses(code);
}

// Fills the municipality code from the typed city and state, looked up through the company alias.
// The result replaces whatever the box held.
void TfoCadEnderecos::BtBuscaMunicipioClick()
{
    try {
        EdCodMunicipio->setText(common::CodigoMunicipio(QString::fromLatin1(clifor::kCompanyAlias),
                                                        EdCidade->text(), EdUF->text()));
    } catch (const std::exception& e) {
        common::showStoreError(QStringLiteral("Erro na pesquisa : "), e);
    }
}

// Lets the operator pick one municipality (limit 1) from MUNIC.DB, shown by CoMunicipio and
// NoMunicipio, into EdCodMunicipio.
void TfoCadEnderecos::BtPesqMunicipioClick()
{
    common::SelectionSource source;
    source.db = db_;
    source.table = QStringLiteral("MUNIC.DB");
    source.codeColumn = QStringLiteral("CoMunicipio");
    source.descriptionColumn = QStringLiteral("NoMunicipio");
    source.limit = 1;
    common::SelecaoMultipla(source, EdCodMunicipio);
}

void TfoCadEnderecos::MnClonarClick()
{
    const QVariant code = selectedAddress();
    if (code.isNull())
        return;
    // Key columns and their values are passed as matching '|'-separated lists. For example,
    // "Filial|Cod_Clifor|Codigo" with "1|25|3" means filial 1, client 25, address 3.
    common::CopiaParaEmpresa(db_, QStringLiteral("Filial|Cod_Clifor|Codigo"),
                             QStringLiteral("%1|%2|%3").arg(filial_).arg(shownClient_).arg(code.toInt()), kTable,
                             false, false, common::companyPicker(this));
}

void TfoCadEnderecos::reject()
{
    // Esc, "Fechar" and the title bar: an address being entered is given up only when the
    // operator says so.
    if (!pending_->letGo())
        return;
    // The table is closed only after letGo allows it, and only then does the dialog close.
    table_->close();
    QDialog::reject();
}

// Nothing opens without the AcessoCadEnderecos permission or if the window fails to build.
void AbreCadEnderecos(QWidget* parent, int code)
{
    if (!common::PermissaoOperador(QStringLiteral("AcessoCadEnderecos"), true))
        return;
    // The window is owned here and destroyed when the modal run ends. Setting the code box text
    // goes through textChanged and searchTyped, so a code missing from the list leaves the first
    // client current.
    std::unique_ptr<TfoCadEnderecos> window;
    try {
        window = std::make_unique<TfoCadEnderecos>(nullptr, nullptr, parent);
    } catch (const std::exception& e) {
        common::showStoreError(QStringLiteral("Erro ao abrir a janela : "), e);
        return;
    }
    // The code box moves the list to the register's client.
    window->EdPesqCodigo->setText(QString::number(code));
    desktop::execModal(*window);
}

}  // namespace contacts
