// The contact log's views of the client's history: credit, visits, service orders, open
// orders and the invoiced movement of a period. Each is a tab shown alone in place of
// "Clientes/Fornec", for the client selected there, and left by its "Voltar".

#include "contacts/ui/ContatoCliente.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "common/RecordLock.h"
#include "common/StoreError.h"
#include "common/ui/ListPanel.h"
#include "common/ui/WindowParts.h"
#include "contacts/ClientHistory.h"
#include "contacts/ContactTables.h"
#include "desktop/Clock.h"
#include "desktop/Dates.h"
#include "desktop/Dialogs.h"
#include "desktop/ui/Guard.h"
#include "shell/ConfirmaSenha.h"
#include "store/GridModel.h"

namespace contacts {

namespace {

using Format = RowsModel::Format;

// Builds a read-only line edit named after its field, for values the Crédito and Ordens Serv.
// views only display; the object name lets the widget be found by name.
QLineEdit* shownField(const char* name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    return e;
}

// Builds an editable line edit whose typed length is capped at `width` characters, e.g. 50 for
// each visit note and 5 for each of the movement's history codes.
QLineEdit* typedField(const char* name, int width, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(width);
    return e;
}

// Builds a date entry whose input mask accepts only digits in two, two and four places between
// slashes, with '_' showing the blank places; its width is capped at 100 so the mask does not
// stretch across the form.
QLineEdit* typedDate(const char* name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setInputMask(QStringLiteral("99/99/9999;_"));
    e->setMaximumWidth(100);
    return e;
}

// Builds a read-only multi-line box for the service texts of the selected service order.
QPlainTextEdit* shownMemo(const char* name, QWidget* parent)
{
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName(QString::fromLatin1(name));
    m->setReadOnly(true);
    return m;
}

// A row holding only the given "Voltar" button; the stretch before it pushes the button to the
// right edge of the tab.
QHBoxLayout* backRow(QPushButton* back)
{
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(back);
    return row;
}

// The row standing selected in a grid over a RowsModel; -1 when none.
int selectedRow(const QTableView* grid, const RowsModel& model)
{
    // The row check guards against a current index left over from before setRows shrank the model,
    // so a row past the end counts as no selection and the callers clear their detail views.
    const QModelIndex i = grid->currentIndex();
    return i.isValid() && i.row() < model.rowCount() ? i.row() : -1;
}

// Widths are applied in order from column 0; columns past the list keep their own width. For
// example GridPedidos gets six widths for its seven columns, and its last column stretches
// instead.
void setWidths(QTableView* grid, std::initializer_list<int> widths)
{
    int c = 0;
    for (int w : widths)
        grid->setColumnWidth(c++, w);
}

// Makes the first row current, or clears the current index when the model is empty. A row that is
// already current may raise no selection signal, so every caller refreshes its detail views itself
// right after.
void selectFirst(QTableView* grid)
{
    QAbstractItemModel* m = grid->model();
    grid->setCurrentIndex(m->rowCount() > 0 ? m->index(0, 0) : QModelIndex());
}

}  // namespace

// Creates the five history tabs inside PageControl1, with their widgets, models and signal
// connections, and leaves the Visitas editor in browse mode. BotaoCredito, BotaoVisitas, BotaoOS,
// BotaoPedidos and BotaoMovimento must already exist, since their clicks are connected here.
void TFoCadContatoCliente::buildHistoryTabs()
{
    TabCredito = common::namedPage("TabCredito");
    TabVisitas = common::namedPage("TabVisitas");
    TabOrdens = common::namedPage("TabOrdens");
    TabPedidos = common::namedPage("TabPedidos");
    TabMovimento = common::namedPage("TabMovimento");
    // The tabs are only added here; showOnlyTabs later decides which one is visible, so each
    // history view appears alone.
    PageControl1->addTab(TabCredito, QStringLiteral("Crédito"));
    PageControl1->addTab(TabVisitas, QStringLiteral("Visitas"));
    PageControl1->addTab(TabOrdens, QStringLiteral("Ordens Serv."));
    PageControl1->addTab(TabPedidos, QStringLiteral("Pedidos"));
    PageControl1->addTab(TabMovimento, QStringLiteral("Movimento"));

    // "Crédito"
    EdValor = shownField("EdValor", TabCredito);
    EdValidadeConceito = shownField("EdValidadeConceito", TabCredito);
    EdMaxDiasAtraso = shownField("EdMaxDiasAtraso", TabCredito);
    EdDataInicialAtraso = shownField("EdDataInicialAtraso", TabCredito);
    EdMaxDiasPrazo = shownField("EdMaxDiasPrazo", TabCredito);
    EdVencimento = shownField("EdVencimento", TabCredito);
    EdObservacaoCredito = shownField("EdObservacaoCredito", TabCredito);
    EdConceito = shownField("EdConceito", TabCredito);
    EdMensagemTela = shownField("EdMensagemTela", TabCredito);
    EdDescontoNf = shownField("EdDescontoNf", TabCredito);
    EdDescontoDuplicata = shownField("EdDescontoDuplicata", TabCredito);
    BotaoVoltarCredito = common::namedButton("BotaoVoltarCredito", QStringLiteral("Voltar"), TabCredito);
    {
        // The credit amount is right-aligned like a number; the short values that follow get a
        // capped width so the form does not stretch them.
        EdValor->setAlignment(Qt::AlignRight);
        for (QLineEdit* e : {EdValor, EdValidadeConceito, EdMaxDiasAtraso, EdDataInicialAtraso, EdMaxDiasPrazo})
            e->setMaximumWidth(140);
        auto* form = new QFormLayout;
        form->addRow(QStringLiteral("Valor"), EdValor);
        form->addRow(QStringLiteral("Validade Conceito"), EdValidadeConceito);
        form->addRow(QStringLiteral("Maximo Dias Atraso"), EdMaxDiasAtraso);
        form->addRow(QStringLiteral("Data Inicial Atraso"), EdDataInicialAtraso);
        form->addRow(QStringLiteral("Maximo Dias Prazo"), EdMaxDiasPrazo);
        form->addRow(QStringLiteral("Vencimento"), EdVencimento);
        form->addRow(QStringLiteral("Observacao"), EdObservacaoCredito);
        auto* group = new QGroupBox(QStringLiteral("Classificacao"), TabCredito);
        group->setObjectName(QStringLiteral("GbClassificacao"));
        auto* classification = new QFormLayout(group);
        classification->addRow(QStringLiteral("Conceito"), EdConceito);
        classification->addRow(QStringLiteral("Mensagem Tela"), EdMensagemTela);
        classification->addRow(QStringLiteral("Desconto NF"), EdDescontoNf);
        classification->addRow(QStringLiteral("Desconto Duplicata"), EdDescontoDuplicata);
        auto* layout = new QVBoxLayout(TabCredito);
        layout->addLayout(form);
        layout->addWidget(group);
        layout->addStretch(1);
        layout->addLayout(backRow(BotaoVoltarCredito));
    }

    // "Visitas": the client's visits, in the key's order within the client
    visitGrid_ = std::make_unique<store::GridModel>(db_, QStringLiteral("VISITAS.DB"));
    // With this index the grid's range is (branch, client), so setRange in reloadVisits can narrow
    // it to one client's visits, listed in the index's order.
    visitGrid_->setIndexName(QString::fromLatin1(kVisitsByClient));
    // Each pair maps a VISITAS.DB field to its column heading; the field names must match the
    // table's, since showSelectedVisit reads the same names back from the grid.
    visitGrid_->setColumns({{"DATA_VISIT", "Data"},
                            {"Obs_Visit1", "Observ. 1"},
                            {"Obs_Visit2", "Observ. 2"},
                            {"Obs_Visit3", "Observ. 3"}});
    GridVisitas = common::namedGrid("GridVisitas", visitGrid_.get(), TabVisitas);
    GridVisitas->setColumnWidth(0, 90);
    // Columns 1 to 3 hold the three note lines, each wide enough for a 50-character note.
    for (int c = 1; c <= 3; ++c)
        GridVisitas->setColumnWidth(c, 260);
    GridVisitas->horizontalHeader()->setStretchLastSection(true);
    BotaoIncluirVisita = common::namedButton("BotaoIncluirVisita", QStringLiteral("Incluir"), TabVisitas);
    BotaoAlterarVisita = common::namedButton("BotaoAlterarVisita", QStringLiteral("Alterar"), TabVisitas);
    BotaoExcluirVisita = common::namedButton("BotaoExcluirVisita", QStringLiteral("Excluir"), TabVisitas);
    BotaoVoltarVisitas = common::namedButton("BotaoVoltarVisitas", QStringLiteral("Voltar"), TabVisitas);
    // The editor below the grid uses the same fields for browsing and editing: editVisit switches
    // between the two, and showSelectedVisit fills them from the current row while browsing.
    EdDataVisita = typedDate("EdDataVisita", TabVisitas);
    EdObsVisita1 = typedField("EdObsVisita1", 50, TabVisitas);
    EdObsVisita2 = typedField("EdObsVisita2", 50, TabVisitas);
    EdObsVisita3 = typedField("EdObsVisita3", 50, TabVisitas);
    BotaoGravarVisita = common::namedButton("BotaoGravarVisita", QStringLiteral("Gravar"), TabVisitas);
    BotaoCancelarVisita = common::namedButton("BotaoCancelarVisita", QStringLiteral("Cancelar"), TabVisitas);
    {
        auto* listButtons = new QVBoxLayout;
        for (QPushButton* b : {BotaoIncluirVisita, BotaoAlterarVisita, BotaoExcluirVisita, BotaoVoltarVisitas})
            listButtons->addWidget(b);
        listButtons->addStretch(1);
        auto* list = new QHBoxLayout;
        list->addWidget(GridVisitas, 1);
        list->addLayout(listButtons);
        auto* notes = new QVBoxLayout;
        for (QLineEdit* e : {EdObsVisita1, EdObsVisita2, EdObsVisita3})
            notes->addWidget(e);
        auto* form = new QFormLayout;
        form->addRow(QStringLiteral("Data"), EdDataVisita);
        form->addRow(QStringLiteral("Observações"), notes);
        auto* editButtons = new QVBoxLayout;
        editButtons->addWidget(BotaoGravarVisita);
        editButtons->addWidget(BotaoCancelarVisita);
        editButtons->addStretch(1);
        auto* editor = new QHBoxLayout;
        editor->addLayout(form, 1);
        editor->addLayout(editButtons);
        auto* layout = new QVBoxLayout(TabVisitas);
        layout->addLayout(list, 1);
        layout->addLayout(editor);
    }

    // "Ordens Serv."
    serviceOrders_ = std::make_unique<RowsModel>(QList<RowsModel::Column>{
        {"Codigo", "Número"},
        {"DataEntrada", "Data", Format::Date},
        {"Origem", "Origem"},
        {"NomeCondut", "Solicitante"},
        {"ValorPecas", "Vlr.Peças", Format::Money},
        {"ValorMO", "Vlr.Serviços", Format::Money},
        {"Num_Pdcp", "Pedido"}});
    // Rows of these models may carry more fields than their columns: serviceOrderChanged also
    // reads Tipo, Cod_Equipto, ServSolic, ServExec and Serie_Equipto from the service order rows,
    // and orderChanged reads SISTEMA from the order rows.
    serviceOrderItems_ = std::make_unique<RowsModel>(QList<RowsModel::Column>{
        {"Item", "Item"},
        {"Cod_Reduz", "Código"},
        {"Descr_Prod", "Descrição"},
        {"Quantidade", "Quantidade", Format::Quantity3},
        {"PrecoUniLiq", "Preco Unit.", Format::Money}});
    GridOrdens = common::namedGrid("GridOrdens", serviceOrders_.get(), TabOrdens);
    GridItensOrdem = common::namedGrid("GridItensOrdem", serviceOrderItems_.get(), TabOrdens);
    // Seven widths for the seven order columns and five for the five item columns.
    setWidths(GridOrdens, {70, 85, 110, 240, 95, 95, 70});
    setWidths(GridItensOrdem, {45, 70, 320, 95, 95});
    MmServSolicitado = shownMemo("MmServSolicitado", TabOrdens);
    MmServExecutado = shownMemo("MmServExecutado", TabOrdens);
    EdEquipamento = shownField("EdEquipamento", TabOrdens);
    EdModelo = shownField("EdModelo", TabOrdens);
    EdNumSerie = shownField("EdNumSerie", TabOrdens);
    EdNotaEntr = shownField("EdNotaEntr", TabOrdens);
    BotaoVoltarOrdens = common::namedButton("BotaoVoltarOrdens", QStringLiteral("Voltar"), TabOrdens);
    {
        auto* services = new QGridLayout;
        services->addWidget(new QLabel(QStringLiteral("Serv. Solicitado"), TabOrdens), 0, 0);
        services->addWidget(new QLabel(QStringLiteral("Serv. Executado"), TabOrdens), 0, 1);
        services->addWidget(MmServSolicitado, 1, 0);
        services->addWidget(MmServExecutado, 1, 1);
        auto* equipment = new QGridLayout;
        equipment->addWidget(new QLabel(QStringLiteral("Equipamento"), TabOrdens), 0, 0);
        equipment->addWidget(EdEquipamento, 0, 1);
        equipment->addWidget(new QLabel(QStringLiteral("Modelo"), TabOrdens), 0, 2);
        equipment->addWidget(EdModelo, 0, 3);
        equipment->addWidget(new QLabel(QStringLiteral("Nº Série"), TabOrdens), 1, 0);
        equipment->addWidget(EdNumSerie, 1, 1);
        equipment->addWidget(new QLabel(QStringLiteral("Nota Entr."), TabOrdens), 1, 2);
        equipment->addWidget(EdNotaEntr, 1, 3);
        auto* layout = new QVBoxLayout(TabOrdens);
        layout->addWidget(GridOrdens, 3);
        layout->addWidget(common::boldLabel(QStringLiteral("Itens"), TabOrdens));
        layout->addWidget(GridItensOrdem, 2);
        layout->addLayout(services, 1);
        layout->addLayout(equipment);
        layout->addLayout(backRow(BotaoVoltarOrdens));
    }

    // "Pedidos"
    orders_ = std::make_unique<RowsModel>(QList<RowsModel::Column>{
        {"NUM_PDCP", "Número"},
        {"TIPO", "Tipo"},
        {"ORDCOMPCLI", "O.Compra"},
        {"DT_EMISSAO", "Emissão", Format::Date},
        {"DT_INIENT", "Entrega", Format::Date},
        {"VLR_PDCP", "Valor", Format::Money},
        {"OBSER1", "Observação"}});
    orderItems_ = std::make_unique<RowsModel>(QList<RowsModel::Column>{
        {"Num_Item", "Item"},
        {"DESCR_PROD", "Descrição"},
        {"QUANTIDADE", "Quant.", Format::Quantity3},
        {"PRECO_UNIT", "Preço Un.", Format::Money},
        {"QT_CANCELA", "Qt.Canc.", Format::Quantity3},
        {"QT_ENTREGE", "Qt.Entr.", Format::Quantity3},
        {"NotaFiscal", "NF"},
        {"DT_FATURA", "Data Fat.", Format::Date},
        {"Saldo", "Saldo", Format::Quantity3}});
    GridPedidos = common::namedGrid("GridPedidos", orders_.get(), TabPedidos);
    GridItensPedido = common::namedGrid("GridItensPedido", orderItems_.get(), TabPedidos);
    GridPedidos->horizontalHeader()->setStretchLastSection(true);
    // Six widths for seven columns: the last column, the observation, takes the remaining width
    // through the stretch set just above.
    setWidths(GridPedidos, {70, 50, 110, 85, 85, 100});
    setWidths(GridItensPedido, {45, 280, 75, 80, 75, 75, 65, 85, 75});
    BotaoVoltarPedidos = common::namedButton("BotaoVoltarPedidos", QStringLiteral("Voltar"), TabPedidos);
    {
        auto* layout = new QVBoxLayout(TabPedidos);
        layout->addWidget(GridPedidos, 1);
        layout->addWidget(common::boldLabel(QStringLiteral("Itens"), TabPedidos));
        layout->addWidget(GridItensPedido, 1);
        layout->addLayout(backRow(BotaoVoltarPedidos));
    }

    // "Movimento"
    EdDataInicial = typedDate("EdDataInicial", TabMovimento);
    EdDataFinal = typedDate("EdDataFinal", TabMovimento);
    // The combo's position selects the order in BotaoConsultaClick: 0 is by date, 1 by product,
    // and the -1 set below (nothing chosen) means no order.
    CbOrdem = new QComboBox(TabMovimento);
    CbOrdem->setObjectName(QStringLiteral("CbOrdem"));
    CbOrdem->addItems({QStringLiteral("Data"), QStringLiteral("Produto")});
    CbOrdem->setCurrentIndex(-1);
    // The three history codes start at "0" and take at most five characters each;
    // readMovementRequest reads all three whatever they hold.
    EdHistorico1 = typedField("EdHistorico1", 5, TabMovimento);
    EdHistorico2 = typedField("EdHistorico2", 5, TabMovimento);
    EdHistorico3 = typedField("EdHistorico3", 5, TabMovimento);
    for (QLineEdit* e : {EdHistorico1, EdHistorico2, EdHistorico3}) {
        e->setText(QStringLiteral("0"));
        e->setMaximumWidth(50);
    }
    BotaoConsulta = common::namedButton("BotaoConsulta", QStringLiteral("Consulta"), TabMovimento);
    movement_ = std::make_unique<RowsModel>(QList<RowsModel::Column>{
        {"Num_Nota", "Nº Nota"},
        {"Num_Item", "Item"},
        {"Dt_Entrada", "Emissão", Format::Date},
        {"Cod_Reduz", "Cod.Prod."},
        {"Descr_Prod", "Descrição"},
        {"Quantidade", "Quant.", Format::Quantity3},
        {"Preco_Unit", "Preço Un.", Format::Money},
        {"Formula", "Fórmula"},
        {"Est_Hist", "Hist."},
        {"TotItem", "Total do Item", Format::Money},
        {"Cod_Venda", "Situação"}});
    GridMovimento = common::namedGrid("GridMovimento", movement_.get(), TabMovimento);
    setWidths(GridMovimento, {65, 40, 85, 70, 250, 75, 75, 75, 40, 95, 60});
    BotaoVoltarMovimento = common::namedButton("BotaoVoltarMovimento", QStringLiteral("Voltar"), TabMovimento);
    {
        auto* filters = new QHBoxLayout;
        filters->addWidget(new QLabel(QStringLiteral("Período"), TabMovimento));
        filters->addWidget(EdDataInicial);
        filters->addWidget(new QLabel(QStringLiteral("a"), TabMovimento));
        filters->addWidget(EdDataFinal);
        filters->addSpacing(12);
        filters->addWidget(new QLabel(QStringLiteral("Ordem"), TabMovimento));
        filters->addWidget(CbOrdem);
        filters->addSpacing(12);
        filters->addWidget(new QLabel(QStringLiteral("Históricos"), TabMovimento));
        for (QLineEdit* e : {EdHistorico1, EdHistorico2, EdHistorico3})
            filters->addWidget(e);
        filters->addSpacing(12);
        filters->addWidget(BotaoConsulta);
        filters->addStretch(1);
        auto* layout = new QVBoxLayout(TabMovimento);
        layout->addLayout(filters);
        layout->addWidget(GridMovimento, 1);
        layout->addLayout(backRow(BotaoVoltarMovimento));
    }

    // Starts the Visitas view in browse mode: the editor and its buttons are disabled and the list
    // buttons enabled, until "Incluir" or "Alterar" is used.
    editVisit(false);

    desktop::onSignal(BotaoCredito, &QPushButton::clicked, this, QString(), [this] { BotaoCreditoClick(); });
    desktop::onSignal(BotaoVisitas, &QPushButton::clicked, this, QString(), [this] { BotaoVisitasClick(); });
    desktop::onSignal(BotaoOS, &QPushButton::clicked, this, QString(), [this] { BotaoOSClick(); });
    desktop::onSignal(BotaoPedidos, &QPushButton::clicked, this, QString(), [this] { BotaoPedidosClick(); });
    desktop::onSignal(BotaoMovimento, &QPushButton::clicked, this, QString(), [this] { BotaoMovimentoClick(); });
    // All five "Voltar" buttons share one handler, which returns to "Clientes/Fornec" from
    // whichever view is open.
    for (QPushButton* back :
         {BotaoVoltarCredito, BotaoVoltarVisitas, BotaoVoltarOrdens, BotaoVoltarPedidos, BotaoVoltarMovimento})
        desktop::onSignal(back, &QPushButton::clicked, this, QString(), [this] { BotaoVoltarHistoricoClick(); });
    // Only the visit buttons are given an error caption beside their handler; the view and back
    // buttons pass an empty one.
    desktop::onSignal(BotaoIncluirVisita, &QPushButton::clicked, this, QStringLiteral("Erro ao incluir : "), [this] { BotaoIncluirVisitaClick(); });
    desktop::onSignal(BotaoAlterarVisita, &QPushButton::clicked, this, QStringLiteral("Erro ao alterar : "), [this] { BotaoAlterarVisitaClick(); });
    desktop::onSignal(BotaoExcluirVisita, &QPushButton::clicked, this, QStringLiteral("Erro ao excluir : "), [this] { BotaoExcluirVisitaClick(); });
    desktop::onSignal(BotaoGravarVisita, &QPushButton::clicked, this, QStringLiteral("Erro ao gravar : "), [this] { BotaoGravarVisitaClick(); });
    desktop::onSignal(BotaoCancelarVisita, &QPushButton::clicked, this, QStringLiteral("Erro ao cancelar : "), [this] { BotaoCancelarVisitaClick(); });
    // Moving in the visit grid refreshes the editor fields; moving in the service order or order
    // grid reloads that row's items.
    desktop::onSignal(GridVisitas->selectionModel(), &QItemSelectionModel::currentRowChanged, this, QString(),
            [this] { showSelectedVisit(); });
    desktop::onSignal(GridOrdens->selectionModel(), &QItemSelectionModel::currentRowChanged, this, QString(),
            [this] { serviceOrderChanged(); });
    desktop::onSignal(GridPedidos->selectionModel(), &QItemSelectionModel::currentRowChanged, this, QString(), [this] { orderChanged(); });
    desktop::onSignal(BotaoConsulta, &QPushButton::clicked, this, QString(), [this] { BotaoConsultaClick(); });
}

// Fixes the client for the history views from the Cod_Clifor of the row current in the client
// list. Every history button calls this first and gives up on false, so the later handlers
// (visits, items, movement) work with historyClient_ and not with the list.
bool TFoCadContatoCliente::takeHistoryClient()
{
    const QVariant code = clientPanel_->current(QStringLiteral("Cod_Clifor"));
    if (code.isNull())
        return false;
    historyClient_ = code.toInt();
    return true;
}

void TFoCadContatoCliente::showHistoryTab(QWidget* tab)
{
    // The given tab becomes the only visible one, hiding "Clientes/Fornec" and the other views.
    showOnlyTabs({tab}, tab);
}

void TFoCadContatoCliente::BotaoVoltarHistoricoClick()
{
    // editVisit disables the Visitas "Voltar" while a visit is entered; this check keeps the view
    // from being left with the record still in entry.
    if (common::entering(visitas_))
        return;  // "Gravar" or "Cancelar" first: the view's "Voltar" is disabled meanwhile
    // Leaving the movement closes its result.
    movement_->setRows({});
    // Back to "Clientes/Fornec" alone, with focus on its grid so the operator can pick another
    // client.
    showOnlyTabs({TabClientes}, TabClientes);
    GridClientes->setFocus();
}

// ---- Crédito ----

void TFoCadContatoCliente::BotaoCreditoClick()
{
    // The order matters: a client must be selected before the password is asked, and nothing is
    // read unless ConfirmaSenha accepts kCreditAccessCode.
    if (!takeHistoryClient())
        return;
    shell::pendingAudit() = {};
    // When the password check fails, the tab is not shown and the fields keep whatever they held.
    if (!shell::ConfirmaSenha(kCreditAccessCode))
        return;
    // creditData answers with an empty optional when there is nothing to show; a read error shows
    // a message and leaves the view closed.
    std::optional<CreditData> d;
    try {
        d = creditData(clients_, db_, filial_, historyClient_);
    } catch (const std::exception& e) {
        common::showStoreError(QStringLiteral("Erro ao ler o crédito : "), e);
        return;
    }
    // A client without credit data gets a default CreditData, so every field is overwritten and
    // none keeps the previous client's values.
    const CreditData shown = d.value_or(CreditData{});
    EdValor->setText(shown.valor);
    EdValidadeConceito->setText(shown.validadeConceito);
    EdMaxDiasAtraso->setText(shown.maxDiasAtraso);
    EdDataInicialAtraso->setText(shown.dataInicialAtraso);
    EdMaxDiasPrazo->setText(shown.maxDiasPrazo);
    EdVencimento->setText(shown.vencimento);
    EdObservacaoCredito->setText(shown.observacao);
    EdConceito->setText(shown.conceito);
    EdMensagemTela->setText(shown.mensagemTela);
    EdDescontoNf->setText(shown.descontoNf);
    EdDescontoDuplicata->setText(shown.descontoDuplicata);
    showHistoryTab(TabCredito);
    BotaoVoltarCredito->setFocus();
}

// ---- Visitas ----

void TFoCadContatoCliente::BotaoVisitasClick()
{
    // The visits table is opened on first use only and stays open; opening and reading share one
    // error message and, on failure, the view is not shown.
    if (!takeHistoryClient())
        return;
    try {
        if (!visitas_.isOpen())
            visitas_.open();
        reloadVisits();
    } catch (const std::exception& e) {
        common::showStoreError(QStringLiteral("Erro ao ler a lista : "), e);
        return;
    }
    showHistoryTab(TabVisitas);
    // Each opening starts in browse mode, with focus on the grid.
    editVisit(false);
}

// Reloads the current client's visits and selects a row: the first one, or the one nearest to
// keyToShow. The grid's key order is branch, client, salesperson, date, which differs from the
// order findKey uses on the table (branch, salesperson, client, date).
void TFoCadContatoCliente::reloadVisits(const QVariantList& keyToShow)
{
    // Both ends of the range are the same (branch, client) pair, so only that client's visits in
    // this branch are listed.
    visitGrid_->setRange({filial_, historyClient_}, {filial_, historyClient_});
    visitGrid_->reload();
    int row = visitGrid_->rowCount() > 0 ? 0 : -1;
    // The nearest key is looked for only when rows exist; an empty list leaves row at -1, which
    // clears the current index below.
    if (!keyToShow.isEmpty() && row >= 0)
        row = visitGrid_->findNearest(keyToShow);
    GridVisitas->setCurrentIndex(row < 0 ? QModelIndex() : visitGrid_->index(row, 0));
    // Called directly so the editor follows the new row even when setCurrentIndex raises no
    // signal.
    showSelectedVisit();
}

void TFoCadContatoCliente::showSelectedVisit()
{
    // While a visit is entered or changed, the typed values are kept and not overwritten from the
    // grid.
    if (common::entering(visitas_))
        return;
    const QModelIndex i = GridVisitas->currentIndex();
    // With no current row every field reads as a null value, so the editor is cleared, e.g. for a
    // client without visits.
    auto value = [&](const char* field) {
        return i.isValid() ? visitGrid_->fieldValue(i.row(), QString::fromLatin1(field)) : QVariant();
    };
    EdDataVisita->setText(desktop::formatDate(value("DATA_VISIT").toDate()));
    EdObsVisita1->setText(value("Obs_Visit1").toString());
    EdObsVisita2->setText(value("Obs_Visit2").toString());
    EdObsVisita3->setText(value("Obs_Visit3").toString());
}

// Switches the Visitas view between editing and browsing: the editor fields and Gravar/Cancelar
// are enabled only while editing, and the grid, the list buttons and "Voltar" only while browsing,
// so the two sets are never enabled together.
void TFoCadContatoCliente::editVisit(bool editing, bool inserting)
{
    // The date is part of the visit's key: it is typed for a new visit only.
    EdDataVisita->setEnabled(editing && inserting);
    for (QWidget* w : std::initializer_list<QWidget*>{EdObsVisita1, EdObsVisita2, EdObsVisita3, BotaoGravarVisita,
                                                      BotaoCancelarVisita})
        w->setEnabled(editing);
    for (QWidget* w : std::initializer_list<QWidget*>{GridVisitas, BotaoIncluirVisita, BotaoAlterarVisita,
                                                      BotaoExcluirVisita, BotaoVoltarVisitas})
        w->setEnabled(!editing);
    // A new visit starts at its date, a changed one at its first note, since the date cannot be
    // changed there.
    if (editing)
        (inserting ? static_cast<QWidget*>(EdDataVisita) : EdObsVisita1)->setFocus();
    else
        GridVisitas->setFocus();
}

// Starts a new visit record for the current client, with the salesperson visitSalesperson gives
// for this client and today's date. If anything fails after the record entered entry, it is
// cancelled so the table is not left half-inserted.
void TFoCadContatoCliente::BotaoIncluirVisitaClick()
{
    try {
        startVisit(visitas_, filial_, visitSalesperson(clients_, filial_, historyClient_), historyClient_,
                   desktop::clock().today());
    } catch (const std::exception& e) {
        if (common::entering(visitas_))
            visitas_.cancel();
        common::showStoreError(QStringLiteral("Erro ao incluir : "), e);
        return;
    }
    // Shows the date startVisit placed in the record (today); the operator may type another one,
    // because editVisit(true, true) enables the date field.
    EdDataVisita->setText(desktop::formatDate(visitas_.value(QStringLiteral("DATA_VISIT")).toDate()));
    for (QLineEdit* e : {EdObsVisita1, EdObsVisita2, EdObsVisita3})
        e->clear();
    editVisit(true, true);
}

void TFoCadContatoCliente::BotaoAlterarVisitaClick()
{
    // The grid row gives the key values; the table is then positioned on the same record by
    // findKey before it is edited.
    const QModelIndex i = GridVisitas->currentIndex();
    if (!i.isValid())
        return;  // a client without visits has none to change
    const QVariantMap row = visitGrid_->rowRecord(i.row());
    try {
        // The table key is branch, salesperson, client and date; when no record has it, nothing
        // changes and the view stays in browse mode.
        if (!visitas_.findKey({filial_, row.value(QStringLiteral("Cod_Vende")), historyClient_,
                               row.value(QStringLiteral("DATA_VISIT"))}))
            return;
    } catch (const std::exception& e) {
        common::showStoreError(QStringLiteral("Erro ao alterar : "), e);
        return;
    }
    // When EditaRegistro returns false, the view stays in browse mode and the record is not
    // edited.
    if (!common::EditaRegistro(visitas_))
        return;
    showSelectedVisit();
    editVisit(true, false);
}

void TFoCadContatoCliente::BotaoExcluirVisitaClick()
{
    const QModelIndex i = GridVisitas->currentIndex();
    if (!i.isValid())
        return;
    // The key values are taken before the confirmation dialog, from the row current when "Excluir"
    // was pressed.
    const QVariantMap row = visitGrid_->rowRecord(i.row());
    if (desktop::dialogs().messageDlg(QStringLiteral("Confirma exclusão do registro"), desktop::MsgKind::Confirmation,
                                      desktop::Buttons::YesNo) != desktop::Answer::Yes)
        return;
    // A read or delete error is shown but does not stop the reload below, so the list always
    // reflects the table's state.
    try {
        if (visitas_.findKey({filial_, row.value(QStringLiteral("Cod_Vende")), historyClient_,
                              row.value(QStringLiteral("DATA_VISIT"))}))
            visitas_.remove();
    } catch (const std::exception& e) {
        common::showStoreError(QStringLiteral("Erro ao excluir : "), e);
    }
    // Called without a key, so after a deletion the first remaining visit becomes current.
    reloadVisits();
    GridVisitas->setFocus();
}

void TFoCadContatoCliente::BotaoGravarVisitaClick()
{
    // Only acts while a visit is being entered or changed; otherwise the click does nothing.
    if (!common::entering(visitas_))
        return;
    // Only a new visit takes its date from the typed field; a changed visit keeps the date already
    // in its record, as that field is disabled while changing.
    const bool inserting = visitas_.state() == store::CursorState::Insert;
    QDate date = visitas_.value(QStringLiteral("DATA_VISIT")).toDate();
    if (inserting) {
        const desktop::Reading<QDate> typed = desktop::readDate(EdDataVisita->text());
        // An unreadable date keeps the editor open with focus on the date, so the operator can
        // correct it without losing the notes.
        if (!typed.hasValue()) {
            desktop::dialogs().messageDlg(QStringLiteral("Data da visita inválida: '%1'").arg(EdDataVisita->displayText()),
                                          desktop::MsgKind::Error, desktop::Buttons::Ok);
            EdDataVisita->setFocus();
            return;
        }
        date = typed.value;
    }
    // Read before saving, so the saved visit can be found again by its full key once the list is
    // reloaded.
    const QVariant salesperson = visitas_.value(QStringLiteral("Cod_Vende"));
    const VisitSave saved =
        saveVisit(visitas_, date, {EdObsVisita1->text(), EdObsVisita2->text(), EdObsVisita3->text()});
    // Every result returns to browse mode and reloads the list. A duplicate is only reported; a
    // failure is shown as a dialog for a new visit and as a store error for a changed one.
    switch (saved.result) {
    case VisitSave::Result::Saved:
        break;
    case VisitSave::Result::Duplicate:
        desktop::dialogs().messageDlg(kDuplicateVisit, desktop::MsgKind::Information, desktop::Buttons::Ok);
        break;
    case VisitSave::Result::Failed:
        if (inserting)
            desktop::dialogs().messageDlg(saved.error, desktop::MsgKind::Error, desktop::Buttons::Ok);
        else
            common::showStoreError(QString(), std::runtime_error(saved.error.toStdString()));
        break;
    }
    editVisit(false);
    try {
        // Only a saved visit is looked for again: e.g. a visit saved on a given date is selected
        // by (branch, client, salesperson, that date); after a duplicate or failure the first row
        // is selected.
        reloadVisits(saved.result == VisitSave::Result::Saved
                         ? QVariantList{filial_, historyClient_, salesperson, date}
                         : QVariantList{});
    } catch (const std::exception& e) {
        common::showStoreError(QStringLiteral("Erro ao ler a lista : "), e);
    }
}

void TFoCadContatoCliente::BotaoCancelarVisitaClick()
{
    // The cancel must come before showSelectedVisit, which does nothing while the record is still
    // in entry; in this order the grid's values replace the typed ones.
    if (common::entering(visitas_))
        visitas_.cancel();
    editVisit(false);
    showSelectedVisit();
}

// ---- Ordens Serv. ----

void TFoCadContatoCliente::BotaoOSClick()
{
    // The rows are read before the tab is shown, so a read error leaves the operator on
    // "Clientes/Fornec".
    if (!takeHistoryClient())
        return;
    try {
        serviceOrders_->setRows(serviceOrders(db_, filial_, historyClient_));
    } catch (const std::exception& e) {
        common::showStoreError(QStringLiteral("Erro ao ler a lista : "), e);
        return;
    }
    showHistoryTab(TabOrdens);
    // The first order is selected and its details filled in explicitly, as selectFirst may raise
    // no signal.
    selectFirst(GridOrdens);
    serviceOrderChanged();
    GridOrdens->setFocus();
}

void TFoCadContatoCliente::serviceOrderChanged()
{
    // With no row selected (order -1) no items or extra data are read: the item grid is emptied
    // and the equipment, model and entry-note fields are cleared from a default ServiceOrderExtra.
    const int order = selectedRow(GridOrdens, *serviceOrders_);
    auto value = [&](const char* field) { return serviceOrders_->value(order, QString::fromLatin1(field)); };
    QList<QVariantMap> items;
    ServiceOrderExtra extra;
    if (order >= 0) {
        const QString tipo = value("Tipo").toString();
        const int codigo = value("Codigo").toInt();
        try {
            // Items and extra data are keyed by the order's Tipo and Codigo within the branch; the
            // extra data also uses the order's Cod_Equipto.
            items = serviceOrderItems(db_, filial_, tipo, codigo);
            extra = serviceOrderExtra(db_, filial_, tipo, codigo, value("Cod_Equipto"));
        } catch (const std::exception& e) {
            // When the extra data fails after the items were read, the items are still shown and
            // the equipment fields are left empty.
            common::showStoreError(QStringLiteral("Erro ao ler a lista : "), e);
        }
    }
    serviceOrderItems_->setRows(items);
    MmServSolicitado->setPlainText(value("ServSolic").toString());
    MmServExecutado->setPlainText(value("ServExec").toString());
    // The serial number comes from the order row itself, while equipment, model and entry note
    // come from serviceOrderExtra.
    EdNumSerie->setText(value("Serie_Equipto").toString());
    EdEquipamento->setText(extra.equipamento);
    EdModelo->setText(extra.modelo);
    EdNotaEntr->setText(extra.notaEntr);
}

// ---- Pedidos ----

void TFoCadContatoCliente::BotaoPedidosClick()
{
    // The open orders are read before the tab is shown, so a read error leaves the operator on
    // "Clientes/Fornec".
    if (!takeHistoryClient())
        return;
    try {
        orders_->setRows(openOrders(db_, filial_, historyClient_));
    } catch (const std::exception& e) {
        common::showStoreError(QStringLiteral("Erro ao ler a lista : "), e);
        return;
    }
    showHistoryTab(TabPedidos);
    selectFirst(GridPedidos);
    orderChanged();
    GridPedidos->setFocus();
}

void TFoCadContatoCliente::orderChanged()
{
    // The items belong to the selected order, found by its SISTEMA and NUM_PDCP together with the
    // client; with no order selected, or after a read error, the item grid is emptied.
    const int order = selectedRow(GridPedidos, *orders_);
    QList<QVariantMap> items;
    if (order >= 0) {
        try {
            items = orderItems(db_, filial_, orders_->value(order, QStringLiteral("SISTEMA")).toString(),
                               orders_->value(order, QStringLiteral("NUM_PDCP")).toInt(), historyClient_);
        } catch (const std::exception& e) {
            common::showStoreError(QStringLiteral("Erro ao ler a lista : "), e);
        }
    }
    orderItems_->setRows(items);
}

// ---- Movimento ----

void TFoCadContatoCliente::BotaoMovimentoClick()
{
    // Opening the view runs no query: the earlier result is cleared and the operator types the
    // period and presses "Consulta".
    if (!takeHistoryClient())
        return;
    movement_->setRows({});
    showHistoryTab(TabMovimento);
    EdDataInicial->setFocus();
}

void TFoCadContatoCliente::BotaoConsultaClick()
{
    // The previous result goes first; bad input then lists nothing.
    movement_->setRows({});
    // The combo's position becomes the order: 0 is by date, 1 by product, and -1, the state the
    // combo starts in, is no order.
    const MovementOrder order = CbOrdem->currentIndex() == 0   ? MovementOrder::Date
                                : CbOrdem->currentIndex() == 1 ? MovementOrder::Product
                                                               : MovementOrder::None;
    // readMovementRequest holds either an error text or the request to run; the error text is
    // shown as it comes, and the list stays empty.
    const auto request = readMovementRequest(EdDataInicial->text(), EdDataFinal->text(),
                                             {EdHistorico1->text(), EdHistorico2->text(), EdHistorico3->text()}, order);
    if (const QString* error = std::get_if<QString>(&request)) {
        desktop::dialogs().messageDlg(*error, desktop::MsgKind::Error, desktop::Buttons::Ok);
        return;
    }
    try {
        // The movement is read for the current history client in this branch, then turned into
        // grid rows; a read error leaves the list empty.
        movement_->setRows(movementRows(movement(db_, filial_, historyClient_, std::get<MovementRequest>(request))));
    } catch (const std::exception& e) {
        common::showStoreError(QStringLiteral("Erro ao consultar o movimento : "), e);
        return;
    }
    // The first line is selected, or none when the period had no movement.
    selectFirst(GridMovimento);
    GridMovimento->setFocus();
}

}  // namespace contacts
