/*
 * Lists clients and suppliers in a chosen order and, for the one picked, shows its bills, the
 * settlements of the current bill, the account totals and the full record of one bill, with bank
 * slip actions on the bills grid. Control runs from the Lista tab (order, search or lookup, then
 * OK) to the Duplicatas tab, where BotaoOKClick loads terms_, totals_, the bills model and
 * billsClient_ together. Moving the current bill reloads its settlements, and opening Dados da
 * Duplicata reads that bill's record. Returning to Lista or entering the search field clears
 * everything tied to billsClient_. openConsDupliCliFor builds the window and can jump straight to
 * one client's bills.
 */
#include "consult/ui/ConsDupliCliFor.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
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
#include "common/OrderedList.h"
#include "common/OutsidePrograms.h"
#include "common/StoreError.h"
#include "common/TextRoutines.h"
#include "common/ui/ColumnLayout.h"
#include "common/ui/KeyPreview.h"
#include "common/ui/RowsAbove.h"
#include "common/ui/SelecaoMultipla.h"
#include "common/ui/WindowParts.h"
#include "desktop/Clock.h"
#include "desktop/Dates.h"
#include "desktop/Dialogs.h"
#include "desktop/Numbers.h"
#include "desktop/ui/QtDialogs.h"
#include "desktop/ui/Guard.h"
#include "shell/LoginContext.h"
#include "store/Database.h"
#include "store/Error.h"

namespace consult {

// Handed to ref_ together with the window in the constructor.
TFoConsDupliCliFor* foConsDupliCliFor = nullptr;

namespace {

// Key under which the constructor restores the window position and done() saves it, so both must
// use this same name.
const QString kWindowName = QStringLiteral("FoConsDupliCliFor");
// Prefix of every store error this window shows.
const QString kErrorPrefix = QStringLiteral("Erro na consulta de duplicatas : ");

// The Money overload goes through fromMoney before formatting; the double overload formats as is,
// both with two decimals.
QString money(Money value) { return desktop::formatDecimal(fromMoney(value), 2); }
QString money(double value) { return desktop::formatDecimal(value, 2); }
// Invalid dates show as empty text instead of being formatted.
QString date(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

// Named so the box can be found by object name; the window only displays in these boxes.
QLineEdit* readOnlyBox(const QString& name, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    return box;
}

// Right-aligned framed label with a 110-pixel minimum width, used for the totals column.
QLabel* valueLabel(const char* name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFrameShape(QFrame::StyledPanel);
    label->setMinimumWidth(110);
    return label;
}

}  // namespace

// The bills grid: what the logic listed, money with two decimals.
class BillsModel : public QAbstractTableModel {
public:
    // The reset around the swap makes attached views drop their old indexes, so the grid loses its
    // current row and the caller must set one again.
    void setRows(QVector<BillRow> rows)
    {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }
    const QVector<BillRow>& rows() const { return rows_; }
    // Flat table: a valid parent has no children.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_.size(); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 8; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        // Columns 1 to 3 hold money and are right-aligned.
        if (role == Qt::TextAlignmentRole && index.column() >= 1 && index.column() <= 3)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (role != Qt::DisplayRole)
            return {};
        const BillRow& r = rows_.at(index.row());
        switch (index.column()) {
        // Document key and note are shown trimmed of surrounding whitespace.
        case 0: return r.key.duplicata.trimmed();
        case 1: return money(r.valor);
        case 2: return money(r.saldo);
        case 3: return money(r.comJuros);
        case 4: return date(r.key.dataEnt);
        case 5: return date(r.dataVen);
        case 6: return r.codBanco;
        case 7: return r.obs2.trimmed();
        }
        return {};
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        // Sections past the eight titles fall back to the base class header.
        static const QStringList titles{"Duplicata",  "Valor",      "Saldo",     "Com Juros",
                                        "Dt Entrada", "Vencimento", "Cod Banco", "Obs 2"};
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section < titles.size())
            return titles.at(section);
        return QAbstractTableModel::headerData(section, o, role);
    }

private:
    QVector<BillRow> rows_;
};

// Settlement rows of the current bill; only the value column is money and right-aligned.
class SettlementsModel : public QAbstractTableModel {
public:
    void setRows(QVector<SettlementRow> rows)
    {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_.size(); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 4; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        if (role == Qt::TextAlignmentRole && index.column() == 1)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (role != Qt::DisplayRole)
            return {};
        const SettlementRow& r = rows_.at(index.row());
        switch (index.column()) {
        case 0: return date(r.dataPag);
        case 1: return money(r.valor);
        case 2: return date(r.dataCon);
        case 3: return date(r.dataLanc);
        }
        return {};
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        static const QStringList titles{"Dt Pag", "Valor", "Data Con", "Data Lanc"};
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section < titles.size())
            return titles.at(section);
        return QAbstractTableModel::headerData(section, o, role);
    }

private:
    QVector<SettlementRow> rows_;
};

namespace {

// Used when the constructor gets no place: the company database by its alias, the clients database
// for CLIFOR.DB, and the branch and billing mode from the login context.
BillsPlace defaultPlace()
{
    const shell::LoginContext& ctx = shell::loginContext();
    BillsPlace place;
    place.company = store::Aliases::database(QString::fromLatin1(clifor::kCompanyAlias));
    place.clients = clifor::databaseFor(QStringLiteral("CLIFOR.DB"), ctx);
    place.filial = ctx.Filial;
    place.fatModNf = ctx.FatModNf;
    return place;
}

}  // namespace

// Errors raised while building are not caught here; openConsDupliCliFor catches store errors from
// construction.
TFoConsDupliCliFor::TFoConsDupliCliFor(std::optional<BillsPlace> place, QWidget* parent)
    : QDialog(parent), ref_(foConsDupliCliFor, this), place_(place ? *place : defaultPlace())
{
    setObjectName(QStringLiteral("FoConsDupliCliFor"));
    setWindowTitle(QStringLiteral("Duplicatas por Cliente / Fornecedor"));
    // The client list must exist before buildLista, which hands its model to the grid, and both
    // models before buildDuplicatas.
    clients_ = clientList(place_);
    bills_ = std::make_unique<BillsModel>();
    settlements_ = std::make_unique<SettlementsModel>();

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    TabLista = common::namedPage("TabLista");
    TabDuplicatas = common::namedPage("TabDuplicatas");
    TabDados = common::namedPage("TabDados");
    PageControl->addTab(TabLista, QStringLiteral("Lista"));
    PageControl->addTab(TabDuplicatas, QStringLiteral("Duplicatas"));
    PageControl->addTab(TabDados, QStringLiteral("Dados da Duplicata"));
    buildLista();
    buildDuplicatas();
    buildDados();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl);
    resize(900, 560);

    new common::EnterMovesFocus(this);
    // Restores the position saved by done() under the same key.
    common::PosicaoJanela(this, kWindowName);

    // Leaving for Lista drops the shown bills so a later client never sees them; opening Dados
    // loads the record of the current bill. The Duplicatas tab is filled only by BotaoOKClick.
    desktop::onSignal(PageControl, &QTabWidget::currentChanged, this, QString(), [this] {
        QWidget* tab = PageControl->currentWidget();
        if (tab == TabLista)
            closeBills();
        else if (tab == TabDados)
            fillDados();
    });

    // An ordering failure is shown but construction goes on with the list as it is.
    try {
        clients_->setOrder(clientListColumn(ClientOrder::Alfabetico));
        if (clients_->model().rowCount() > 0)
            GridClientes->setCurrentIndex(clients_->model().index(0, 0));
    } catch (const store::Error& e) {
        common::showStoreError(kErrorPrefix, e);
    }
    // The window always starts on the client list.
    PageControl->setCurrentWidget(TabLista);
}

TFoConsDupliCliFor::~TFoConsDupliCliFor() = default;

void TFoConsDupliCliFor::buildLista()
{
    GridClientes = common::namedGrid("GridClientes", &clients_->model(), TabLista);
    GridClientes->setColumnWidth(0, 60);
    GridClientes->setColumnWidth(1, 300);
    GridClientes->setColumnWidth(2, 200);
    GridClientes->setColumnWidth(3, 130);
    common::keepRowsAboveLoaded(GridClientes, common::rowsBefore(*clients_));
    // The list's right click: the credit bureau's consult of the current client.
    MenuLista = new QMenu(this);
    MenuLista->setObjectName(QStringLiteral("MenuLista"));
    MnEquifax = MenuLista->addAction(QStringLiteral("Consulta Equifax"));
    MnEquifax->setObjectName(QStringLiteral("ConsultaEquifax1"));
    desktop::onSignal(MnEquifax, &QAction::triggered, this, QString(), [this] {
        // currentClient gives 0 when no row is current, and 0 skips the bureau consult.
        if (const int code = currentClient())
            common::ConsultaBureau(code, place_.filial);
    });
    // The menu pops up at the click point, mapped from viewport to screen coordinates.
    GridClientes->setContextMenuPolicy(Qt::CustomContextMenu);
    desktop::onSignal(GridClientes, &QWidget::customContextMenuRequested, this, QString(),
                      [this](const QPoint& p) { MenuLista->popup(GridClientes->viewport()->mapToGlobal(p)); });

    CbTipo = new QComboBox(TabLista);
    CbTipo->setObjectName(QStringLiteral("CbTipo"));
    // BotaoOKClick casts this index to BillKind, so the item order must follow that enum.
    CbTipo->addItems({QStringLiteral("ABERTO"), QStringLiteral("PAGAS"), QStringLiteral("TODAS")});
    CbOrdem = new QComboBox(TabLista);
    CbOrdem->setObjectName(QStringLiteral("CbOrdem"));
    // CbOrdemChange casts this index to ClientOrder, so the captions must follow that enum.
    CbOrdem->addItems(clientOrderCaptions());
    LbPesquisa = new QLabel(clientSearchCaption(ClientOrder::Alfabetico), TabLista);
    LbPesquisa->setObjectName(QStringLiteral("LbPesquisa"));
    EdPesquisa = new QLineEdit(TabLista);
    EdPesquisa->setObjectName(QStringLiteral("EdPesquisa"));
    // Watched for FocusIn in eventFilter.
    EdPesquisa->installEventFilter(this);
    LbPesquisa->setBuddy(EdPesquisa);
    BtLocaliza = common::namedButton("BtLocaliza", QStringLiteral("..."), TabLista);
    BtLocaliza->setMaximumWidth(30);
    CbDuplicatasPor = new QComboBox(TabLista);
    CbDuplicatasPor->setObjectName(QStringLiteral("CbDuplicatasPor"));
    // The index is cast to BillOrder; index 2 (VENCIMENTO) is the default.
    CbDuplicatasPor->addItems({QStringLiteral("DUPLICATA"), QStringLiteral("EMISSAO"), QStringLiteral("VENCIMENTO")});
    CbDuplicatasPor->setCurrentIndex(2);
    EdDesde = new QLineEdit(TabLista);
    EdDesde->setObjectName(QStringLiteral("EdDesde"));
    // Dots separate day, month and year; BotaoOKClick turns them into slashes before reading the
    // date.
    EdDesde->setInputMask(QStringLiteral("99.99.9999;_"));
    EdDesde->setMaximumWidth(100);
    BotaoOK = common::namedButton("BotaoOK", QStringLiteral("OK"), TabLista);
    BotaoFechar = common::namedButton("BotaoFechar", QStringLiteral("Fechar"), TabLista);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Tipo"), TabLista), 0, 0);
    fields->addWidget(CbTipo, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Ordem de pesquisa"), TabLista), 0, 2);
    fields->addWidget(CbOrdem, 0, 3);
    fields->addWidget(LbPesquisa, 0, 4);
    fields->addWidget(EdPesquisa, 0, 5);
    fields->addWidget(BtLocaliza, 0, 6);
    fields->addWidget(new QLabel(QStringLiteral("Duplicatas por"), TabLista), 1, 0);
    fields->addWidget(CbDuplicatasPor, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("Desde"), TabLista), 1, 2);
    fields->addWidget(EdDesde, 1, 3);
    fields->setColumnStretch(5, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BotaoOK);
    buttons->addWidget(BotaoFechar);
    auto* layout = new QVBoxLayout(TabLista);
    layout->addWidget(GridClientes, 1);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    desktop::onSignal(CbOrdem, &QComboBox::currentIndexChanged, this, QString(), [this] { CbOrdemChange(); });
    desktop::onSignal(EdPesquisa, &QLineEdit::textChanged, this, QString(), [this](const QString& t) { EdPesquisaChange(t); });
    desktop::onSignal(BtLocaliza, &QPushButton::clicked, this, QString(), [this] { BtLocalizaClick(); });
    desktop::onSignal(BotaoOK, &QPushButton::clicked, this, QString(), [this] { BotaoOKClick(); });
    desktop::onSignal(BotaoFechar, &QPushButton::clicked, this, QString(), [this] { close(); });
}

void TFoConsDupliCliFor::buildDuplicatas()
{
    // Filled by fillHeader from the client header after OK.
    EdCodigo = readOnlyBox("EdCodigo", TabDuplicatas);
    EdNome = readOnlyBox("EdNome", TabDuplicatas);
    EdPraca = readOnlyBox("EdPraca", TabDuplicatas);
    EdCnpj = readOnlyBox("EdCnpj", TabDuplicatas);
    EdConceito = readOnlyBox("EdConceito", TabDuplicatas);
    EdConceitoAte = readOnlyBox("EdConceitoAte", TabDuplicatas);
    EdVendedor = readOnlyBox("EdVendedor", TabDuplicatas);
    EdFone = readOnlyBox("EdFone", TabDuplicatas);
    EdMaxAtr = readOnlyBox("EdMaxAtr", TabDuplicatas);
    EdDesdeLimite = readOnlyBox("EdDesdeLimite", TabDuplicatas);
    auto* header = new QGridLayout;
    // Each field takes two grid columns, label at col and box at col + 1, so the odd columns hold
    // the boxes that get stretch below.
    auto put = [&](int row, int col, const char* caption, QWidget* box) {
        header->addWidget(new QLabel(QString::fromUtf8(caption), TabDuplicatas), row, col);
        header->addWidget(box, row, col + 1);
    };
    put(0, 0, "Codigo", EdCodigo);
    put(0, 2, "Nome", EdNome);
    put(0, 4, "Praça", EdPraca);
    put(1, 0, "CNPJ", EdCnpj);
    put(1, 2, "Conceito", EdConceito);
    put(1, 4, "Ate", EdConceitoAte);
    put(2, 0, "Vendedor", EdVendedor);
    put(2, 2, "Fone", EdFone);
    put(2, 4, "Max.Atr.", EdMaxAtr);
    put(2, 6, "Desde", EdDesdeLimite);
    header->setColumnStretch(1, 1);
    header->setColumnStretch(3, 2);
    header->setColumnStretch(5, 1);
    header->setColumnStretch(7, 1);

    GridDuplicatas = common::namedGrid("GridDuplicatas", bills_.get(), TabDuplicatas);
    // Right click on a bill offers the bank slip actions.
    GridDuplicatas->setContextMenuPolicy(Qt::CustomContextMenu);
    GridBaixas = common::namedGrid("GridBaixas", settlements_.get(), TabDuplicatas);
    // Capped height keeps the bills grid as the main area of the tab.
    GridBaixas->setMaximumHeight(130);

    LbTotal = valueLabel("LbTotal", TabDuplicatas);
    LbPago = valueLabel("LbPago", TabDuplicatas);
    LbSaldo = valueLabel("LbSaldo", TabDuplicatas);
    LbLimite = valueLabel("LbLimite", TabDuplicatas);
    LbSaldoLimite = valueLabel("LbSaldoLimite", TabDuplicatas);
    LbJuroMensal = valueLabel("LbJuroMensal", TabDuplicatas);
    LbSaldoJuros = valueLabel("LbSaldoJuros", TabDuplicatas);
    LbDia15 = valueLabel("LbDia15", TabDuplicatas);
    LbDia30 = valueLabel("LbDia30", TabDuplicatas);
    auto* totals = new QFormLayout;
    totals->addRow(QStringLiteral("Total"), LbTotal);
    totals->addRow(QStringLiteral("Pago"), LbPago);
    totals->addRow(QStringLiteral("Saldo"), LbSaldo);
    totals->addRow(QStringLiteral("Limite"), LbLimite);
    // The second Saldo is the credit limit minus the open balance, set by fillHeader.
    totals->addRow(QStringLiteral("Saldo"), LbSaldoLimite);
    totals->addRow(QStringLiteral("Juro Mensal"), LbJuroMensal);
    totals->addRow(QStringLiteral("Saldo c/Juros"), LbSaldoJuros);
    totals->addRow(QStringLiteral("Dia 15"), LbDia15);
    totals->addRow(QStringLiteral("dia 30"), LbDia30);
    BotaoFecharDuplicatas = common::namedButton("BotaoFecharDuplicatas", QStringLiteral("Fechar"), TabDuplicatas);
    totals->addRow(BotaoFecharDuplicatas);

    MenuDuplicatas = new QMenu(this);
    MenuDuplicatas->setObjectName(QStringLiteral("MenuDuplicatas"));
    AcBoletoBanrisul = MenuDuplicatas->addAction(QStringLiteral("Gerar Boleto Banrisul"));
    AcBoletoBB = MenuDuplicatas->addAction(QStringLiteral("Gera Boleto BB"));
    AcBoletoItau = MenuDuplicatas->addAction(QStringLiteral("Gerar Boleto Itau"));
    // The two bank pages belong to the installation that has an account with those banks.
    AcBoletoBanrisul->setEnabled(offersBankPages(place_.fatModNf));
    // The middle bank action stays enabled in every mode; the two handlers check the mode again.
    AcBoletoItau->setEnabled(offersBankPages(place_.fatModNf));

    auto* grids = new QVBoxLayout;
    grids->addWidget(GridDuplicatas, 1);
    grids->addWidget(GridBaixas);
    auto* body = new QHBoxLayout;
    body->addLayout(grids, 1);
    body->addLayout(totals);
    auto* layout = new QVBoxLayout(TabDuplicatas);
    layout->addLayout(header);
    layout->addLayout(body, 1);

    // Fires when BotaoOKClick makes row 0 current and on each later move, reloading the
    // settlements.
    desktop::onSignal(GridDuplicatas->selectionModel(), &QItemSelectionModel::currentRowChanged, this, QString(),
            [this] { showSettlements(); });
    desktop::onSignal(GridDuplicatas, &QWidget::customContextMenuRequested, this, QString(),
            [this](const QPoint& at) { MenuDuplicatas->popup(GridDuplicatas->viewport()->mapToGlobal(at)); });
    desktop::onSignal(AcBoletoBanrisul, &QAction::triggered, this, QString(), [this] { GerarBoletoBanrisul(); });
    desktop::onSignal(AcBoletoBB, &QAction::triggered, this, QString(), [this] { GeraBoletoBB(); });
    desktop::onSignal(AcBoletoItau, &QAction::triggered, this, QString(), [this] { GerarBoletoItau(); });
    desktop::onSignal(BotaoFecharDuplicatas, &QPushButton::clicked, this, QString(), [this] { close(); });
}

void TFoConsDupliCliFor::buildDados()
{
    // These captions are also the lookup keys used by fillDados, so each must match its set() call
    // exactly. The 35 fields fill 18 rows per column pair: entry 20, Deságio, goes to row 20 % 18
    // = 2, label column (20 / 18) * 2 = 2, box column 3.
    static const char* const captions[] = {
        "Codigo",      "Nome",         "Documento",   "Entrada",     "Valor",         "Vencimento",
        "Emissao",     "Nota Fiscal",  "Pedido",      "Desconto",    "Vlr.Icms",      "Vlr.Ipi",
        "Vlr.Merc.",   "Registro",     "Deve Juros",  "% Juros Atraso", "Juros p/Dia", "Dias Prot.",
        "Instr.Banco", "Dias Prorr.",  "Deságio",     "Ad Valorem",  "Tx.Cobrança",   "Vlr.IOF",
        "Vlr.CPMF",    "Contratante",  "Tipo",        "Banco",       "Historico",     "Fluxo",
        "Contabil",    "Cent.Custo",   "Vendedor(1)", "Vendedor(2)", "Contrato"};
    auto* grid = new QGridLayout(TabDados);
    int i = 0;
    for (const char* c : captions) {
        const QString caption = QString::fromUtf8(c);
        // Boxes are named EdDados0 to EdDados34 by position; the caption is kept as the accessible
        // name.
        QLineEdit* box = readOnlyBox(QStringLiteral("EdDados%1").arg(i), TabDados);
        box->setAccessibleName(caption);
        dados_.append({caption, box});
        const int row = i % 18;
        const int col = (i / 18) * 2;
        grid->addWidget(new QLabel(caption, TabDados), row, col);
        grid->addWidget(box, row, col + 1);
        ++i;
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
}

// Linear search by caption; an unknown caption yields nullptr, which fillDados skips.
QLineEdit* TFoConsDupliCliFor::dataBox(const QString& caption) const
{
    for (const auto& [c, box] : dados_)
        if (c == caption)
            return box;
    return nullptr;
}

// 0 means no current row; otherwise the Cod_Clifor of the current row.
int TFoConsDupliCliFor::currentClient() const
{
    const QModelIndex i = GridClientes->currentIndex();
    if (!i.isValid())
        return 0;
    return clients_->value(i.row(), QStringLiteral("Cod_Clifor")).toInt();
}

int TFoConsDupliCliFor::listedBills() const { return bills_->rowCount(); }

void TFoConsDupliCliFor::moveToRow(int row) { common::moveToRow(GridClientes, common::rowsBefore(*clients_), row); }

void TFoConsDupliCliFor::CbOrdemChange()
{
    // max keeps an empty combo's index of -1 from becoming an invalid order.
    const auto order = static_cast<ClientOrder>(std::max(0, CbOrdem->currentIndex()));
    LbPesquisa->setText(clientSearchCaption(order));
    try {
        clients_->setOrder(clientListColumn(order));
    } catch (const store::Error& e) {
        common::showStoreError(kErrorPrefix, e);
        // On failure the current row is left as it was.
        return;
    }
    if (clients_->model().rowCount() > 0)
        GridClientes->setCurrentIndex(clients_->model().index(0, 0));
}

void TFoConsDupliCliFor::EdPesquisaChange(const QString& text)
{
    // Clearing the field does not move the grid.
    if (text.isEmpty())
        return;
    common::OrderedList::Found found;
    try {
        found = clients_->find(text);
    } catch (const store::Error& e) {
        common::showStoreError(kErrorPrefix, e);
        return;
    }
    // The search text could not be read as an integer for the current order; the operator is told
    // and the grid stays.
    if (found.outcome == common::OrderedList::Found::NotAnInteger) {
        desktop::dialogs().showMessage(common::notAnIntegerMessage(text));
        return;
    }
    // Other outcomes leave the current row unchanged.
    if (found.outcome == common::OrderedList::Found::Row)
        moveToRow(found.row);
}

// Blocking CbOrdem keeps CbOrdemChange from running, so the caption and order are set here
// instead. Setting the search text then runs EdPesquisaChange, which moves the grid. The result is
// true only if the row landed on has exactly that code; if code 1234 is absent and the search
// stops elsewhere, it is false.
bool TFoConsDupliCliFor::showClient(int code)
{
    QSignalBlocker block(CbOrdem);
    CbOrdem->setCurrentIndex(static_cast<int>(ClientOrder::Codigo));
    LbPesquisa->setText(clientSearchCaption(ClientOrder::Codigo));
    try {
        clients_->setOrder(clientListColumn(ClientOrder::Codigo));
    } catch (const store::Error& e) {
        common::showStoreError(kErrorPrefix, e);
        return false;
    }
    EdPesquisa->setText(QString::number(code));
    return currentClient() == code;
}

void TFoConsDupliCliFor::BtLocalizaClick()
{
    // The lookup writes the chosen code into this local box; text that does not read as an integer
    // ends the click.
    QLineEdit target;
    common::SelecaoMultipla(clientLookup(place_), &target);
    const desktop::Reading<qint64> code = desktop::readInteger(target.text());
    if (!code.hasValue())
        return;
    // The chosen client in the alphabetical list, its name in the search field.
    QString name;
    try {
        name = clientHeader(place_, static_cast<int>(code.value)).nome;
    } catch (const store::Error& e) {
        common::showStoreError(kErrorPrefix, e);
        return;
    }
    {
        // Blocked so that setting the index does not run CbOrdemChange, which is then called once
        // explicitly.
        QSignalBlocker block(CbOrdem);
        CbOrdem->setCurrentIndex(static_cast<int>(ClientOrder::Alfabetico));
    }
    CbOrdemChange();
    {
        // Blocked so EdPesquisaChange does not search; the search below also matches the code.
        QSignalBlocker block(EdPesquisa);
        EdPesquisa->setText(name);
    }
    // A client with no name in the header cannot be searched for.
    if (name.isEmpty())
        return;
    try {
        const auto found = clients_->find(name);
        if (found.outcome != common::OrderedList::Found::Row)
            return;
        // Several clients may share the name: the chosen one among them.
        int row = found.row;
        QAbstractItemModel& model = clients_->model();
        // Walks at most 200 rows from the first match while the name still matches; rows JOAO at
        // 40, 41 and 42 with the code at 42 give row 42. If the code is not among them, the first
        // match stays.
        for (int r = found.row; r < model.rowCount() && r < found.row + 200; ++r) {
            if (clients_->value(r, QStringLiteral("NOME")).toString().trimmed() != name)
                break;
            if (clients_->value(r, QStringLiteral("Cod_Clifor")).toInt() == code.value) {
                row = r;
                break;
            }
        }
        moveToRow(row);
    } catch (const store::Error& e) {
        common::showStoreError(kErrorPrefix, e);
    }
}

void TFoConsDupliCliFor::BotaoOKClick()
{
    const int client = currentClient();
    if (client == 0)
        return;
    // The masked text arrives as dd.MM.yyyy and is rewritten with slashes before readDate.
    QString typed = EdDesde->text();
    typed.replace(QLatin1Char('.'), QLatin1Char('/'));
    const desktop::Reading<QDate> desde = desktop::readDate(typed);
    // Text that is readable but holds no date passes with an invalid QDate, so the list gets no
    // start date.
    if (!desde.readable()) {
        desktop::dialogs().showMessage(QStringLiteral("'%1' is not a valid date").arg(EdDesde->text()));
        EdDesde->setFocus();
        return;
    }
    const auto kind = static_cast<BillKind>(std::max(0, CbTipo->currentIndex()));
    const auto order = static_cast<BillOrder>(std::max(0, CbDuplicatasPor->currentIndex()));
    try {
        // Order matters: terms and totals first, then rows, then billsClient_, which fillHeader
        // and fillTotals read. A throw partway leaves terms_ or totals_ updated while the grid
        // keeps its previous rows.
        terms_ = interestTerms(place_.company, place_.filial);
        totals_ = recomputeBills(place_, client, desktop::clock().today());
        bills_->setRows(listBills(place_, client, kind, order, desde.hasValue() ? desde.value : QDate(), terms_));
        billsClient_ = client;
        fillHeader();
        fillTotals();
    } catch (const store::Error& e) {
        common::showStoreError(kErrorPrefix, e);
        return;
    }
    // Making row 0 current loads its settlements through currentRowChanged; with no bills the
    // settlements grid is cleared here.
    if (bills_->rowCount() > 0)
        GridDuplicatas->setCurrentIndex(bills_->index(0, 0));
    else
        settlements_->setRows({});
    PageControl->setCurrentWidget(TabDuplicatas);
}

void TFoConsDupliCliFor::closeBills()
{
    bills_->setRows({});
    settlements_->setRows({});
    // 0 marks that no client's bills are shown.
    billsClient_ = 0;
}

void TFoConsDupliCliFor::fillHeader()
{
    // Store errors from here reach the caller; BotaoOKClick calls it inside its try.
    const ClientHeader h = clientHeader(place_, billsClient_);
    // When the header is not found, the numeric boxes stay blank instead of showing 0.
    EdCodigo->setText(h.found ? QString::number(h.codigo) : QString());
    EdNome->setText(h.nome);
    EdPraca->setText(h.praca);
    EdCnpj->setText(h.cnpj);
    EdConceito->setText(h.conceito);
    EdConceitoAte->setText(date(h.conceitoAte));
    EdVendedor->setText(h.vendedor);
    EdFone->setText(h.fone);
    EdMaxAtr->setText(h.found ? QString::number(h.maxDiasAtr) : QString());
    EdDesdeLimite->setText(date(h.desde));
    LbLimite->setText(money(h.limite));
    // Limit 5000.00 and open balance 1200.50 show 3799.50.
    LbSaldoLimite->setText(money(fromMoney(h.limite) - totals_.saldo));
}

void TFoConsDupliCliFor::fillTotals()
{
    LbTotal->setText(money(totals_.total));
    LbPago->setText(money(totals_.pago));
    LbSaldo->setText(money(totals_.saldo));
    // Monthly rate from the terms read in BotaoOKClick, not money.
    LbJuroMensal->setText(desktop::formatDecimal(terms_.taxaMes, 2));
    LbSaldoJuros->setText(money(totals_.saldoComJuros));
    // Open orders at 15 and 30 days are shown only in billing modes that have them; otherwise the
    // labels are blank.
    if (showsOpenOrders(place_.fatModNf)) {
        const OpenOrders orders = openOrders(place_, billsClient_);
        LbDia15->setText(money(orders.dia15));
        LbDia30->setText(money(orders.dia30));
    } else {
        LbDia15->clear();
        LbDia30->clear();
    }
}

std::optional<BillKey> TFoConsDupliCliFor::selectedBill() const
{
    const QModelIndex i = GridDuplicatas->currentIndex();
    // The row check guards against a current index left from rows already replaced.
    if (!i.isValid() || i.row() >= bills_->rows().size())
        return std::nullopt;
    return bills_->rows().at(i.row()).key;
}

void TFoConsDupliCliFor::showSettlements()
{
    const auto bill = selectedBill();
    try {
        // No current bill yields an empty grid; a store error also leaves it empty before the
        // message.
        settlements_->setRows(bill ? settlementsOf(place_, billsClient_, *bill) : QVector<SettlementRow>{});
    } catch (const store::Error& e) {
        settlements_->setRows({});
        common::showStoreError(kErrorPrefix, e);
    }
}

void TFoConsDupliCliFor::fillDados()
{
    // Every box is cleared first, so a missing bill, a failure or a record not found shows blanks,
    // not the previous bill.
    for (const auto& entry : dados_)
        entry.second->clear();
    const auto bill = selectedBill();
    if (!bill)
        return;
    BillRecord r;
    try {
        r = billRecord(place_, billsClient_, *bill);
    } catch (const store::Error& e) {
        common::showStoreError(kErrorPrefix, e);
        return;
    }
    if (!r.found)
        return;
    // A caption not found in dados_ is silently skipped.
    auto set = [this](const char* caption, const QString& value) {
        if (QLineEdit* box = dataBox(QString::fromUtf8(caption)))
            box->setText(value);
    };
    // Plain doubles such as percentages skip fromMoney but still get two decimals.
    auto number = [](double v) { return desktop::formatDecimal(v, 2); };
    set("Codigo", QString::number(r.codClifor));
    set("Nome", r.nome);
    set("Documento", r.key.duplicata.trimmed());
    set("Entrada", date(r.key.dataEnt));
    set("Valor", money(r.valor));
    set("Vencimento", date(r.dataVen));
    set("Emissao", date(r.dataEmi));
    set("Nota Fiscal", QString::number(r.nota));
    set("Pedido", QString::number(r.pedido));
    set("Desconto", number(r.perDesc));
    set("Vlr.Icms", money(r.valorIcms));
    set("Vlr.Ipi", money(r.valorIpi));
    set("Vlr.Merc.", money(r.valorMerc));
    set("Registro", r.numRegist);
    set("Deve Juros", r.deveJuro);
    set("% Juros Atraso", number(r.percJuro));
    set("Juros p/Dia", money(r.dplJurCob));
    set("Dias Prot.", QString::number(r.protestDd));
    set("Instr.Banco", r.instrBanc);
    set("Dias Prorr.", QString::number(r.diasProrr));
    set("Deságio", money(r.vlrDesag));
    set("Ad Valorem", money(r.vlrAdVal));
    set("Tx.Cobrança", money(r.taxaCobr));
    set("Vlr.IOF", money(r.vlrIof));
    set("Vlr.CPMF", money(r.vlrCpmf));
    set("Contratante", r.contratante);
    set("Tipo", r.tipo);
    set("Banco", r.banco);
    set("Historico", r.historico);
    set("Fluxo", r.fluxo);
    set("Contabil", r.contabil);
    set("Cent.Custo", r.centroCusto);
    set("Vendedor(1)", r.vendedor1);
    set("Vendedor(2)", r.vendedor2);
    set("Contrato", r.contrato == 0 ? QString()
                                    : (QString::number(r.contrato) + QLatin1Char(' ') + r.contratoDescricao).trimmed());
}

namespace {

// A missing setting is reported and nothing runs; otherwise any non-empty failure text from the
// action is shown as an error.
void carryOut(const BoletoAction& action)
{
    if (!action.missingSetting.isEmpty()) {
        desktop::dialogs().showMessage(QStringLiteral("Configuração ausente: ") + action.missingSetting);
        return;
    }
    const QString failure = runBoletoAction(action);
    if (!failure.isEmpty())
        desktop::dialogs().messageDlg(failure, desktop::MsgKind::Error, desktop::Buttons::Ok);
}

}  // namespace

void TFoConsDupliCliFor::GerarBoletoBanrisul()
{
    const auto bill = selectedBill();
    // Needs a current bill, and the mode is checked again even though the menu action is disabled.
    if (!bill || !offersBankPages(place_.fatModNf))
        return;
    try {
        carryOut(banrisulBoleto(billRecord(place_, billsClient_, *bill)));
    } catch (const store::Error& e) {
        common::showStoreError(kErrorPrefix, e);
    }
}

void TFoConsDupliCliFor::GeraBoletoBB()
{
    const auto bill = selectedBill();
    // Not limited by billing mode; the application's folder is passed on to build the slip.
    if (!bill)
        return;
    try {
        carryOut(bbBoleto(billRecord(place_, billsClient_, *bill), QCoreApplication::applicationDirPath()));
    } catch (const store::Error& e) {
        common::showStoreError(kErrorPrefix, e);
    }
}

void TFoConsDupliCliFor::GerarBoletoItau()
{
    const auto bill = selectedBill();
    // Same mode check as the first bank action; today's date comes from the desktop clock.
    if (!bill || !offersBankPages(place_.fatModNf))
        return;
    try {
        carryOut(itauBoleto(billRecord(place_, billsClient_, *bill), desktop::clock().today()));
    } catch (const store::Error& e) {
        common::showStoreError(kErrorPrefix, e);
    }
}

// The event is always passed on, never consumed.
bool TFoConsDupliCliFor::eventFilter(QObject* watched, QEvent* event)
{
    // Entering the search field closes the bills of the client shown before.
    if (watched == EdPesquisa && event->type() == QEvent::FocusIn)
        closeBills();
    return QDialog::eventFilter(watched, event);
}

void TFoConsDupliCliFor::done(int result)
{
    // Every close that goes through done saves the position, whichever button was used.
    common::SalvaPosicaoJanela(this, kWindowName);
    QDialog::done(result);
}

// A store error while constructing shows the message and opens nothing. If the code is found, OK
// runs so the window opens on that client's bills; otherwise it stays on the client list. The
// window is destroyed when the modal run returns.
void openConsDupliCliFor(int code, QWidget* parent)
{
    std::unique_ptr<TFoConsDupliCliFor> window;
    try {
        window = std::make_unique<TFoConsDupliCliFor>(std::nullopt, parent);
    } catch (const store::Error& e) {
        common::showStoreError(kErrorPrefix, e);
        return;
    }
    if (window->showClient(code))
        window->BotaoOKClick();
    desktop::execModal(*window);
}

}  // namespace consult
