/*
 * Queries the branch's product movements that match the filter boxes and shows them in a grid with
 * quantity and value totals. BtConsultarClick turns the boxes into a query through
 * buildMovementQuery, then loads the list and its totals. It stacks list_, titles_ and shown_ as
 * the grid's model. Clicking a column title stores its field in order_ and queries again, sorted
 * by that field. The lookup buttons fill their boxes through a multiple selection. The grid's
 * column layout, the window position and seven filter boxes are restored on opening and saved once
 * on closing.
 */
#include "consult/ui/ConsultaMovProduto.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

#include "clifor/Location.h"
#include "common/OrderedList.h"
#include "common/StoreError.h"
#include "common/ui/ColumnLayout.h"
#include "common/ui/KeyPreview.h"
#include "common/ui/OrderTitles.h"
#include "common/ui/SelecaoMultipla.h"
#include "common/ui/WindowParts.h"
#include "desktop/Dates.h"
#include "desktop/Dialogs.h"
#include "desktop/Numbers.h"
#include "desktop/Outside.h"
#include "desktop/Paths.h"
#include "desktop/ui/QtDialogs.h"
#include "desktop/ui/Guard.h"
#include "reports/ReportSteps.h"
#include "reports/ui/RelatorioPadrao.h"
#include "shell/LoginContext.h"
#include "store/Database.h"

namespace consult {

TfoConsultaMovProduto* foConsultaMovProduto = nullptr;

namespace {

const QString kWindowName = QStringLiteral("foConsultaMovProduto");
const QString kGridName = QStringLiteral("DBGrid1_foConsultaMovProduto");
const QString kErrorPrefix = QStringLiteral("Erro na consulta de movimentação de produtos : ");

// Decimals each number column shows.
int decimalsOf(const QString& field)
{
    // E.g. a quantity of 2.5 is shown with three decimals, a unit price with two.
    if (field == QLatin1String("QUANTIDADE"))
        return 3;
    return 2;
}

// The designed width of a column, in pixels.
int designedWidth(const QString& field)
{
    static const QHash<QString, int> widths{
        {"Filial", 40},     {"Num_Nota", 60},   {"Tipo_Nota", 50},  {"Cod_Clifor", 55}, {"Nome", 220},
        {"DT_ENTRADA", 80}, {"Cod_Reduz", 60},  {"DESCR_PROD", 240}, {"TAMANHO", 60},   {"QUANTIDADE", 75},
        {"PRECO_UNIT", 80}, {"Est_Hist", 60},   {"DESCR_HIST", 180}, {"TotalItem", 90}, {"Num_Item", 60},
        {"Dt_Emissao", 80}, {"Parametro", 70},  {"Unid_Pad", 35},   {"Nat_Oper", 45}};
    // Fields missing from the table, matched with exact case, get 75 pixels.
    return widths.value(field, 75);
}

QLineEdit* box(const char* name, QWidget* parent, int width = 0)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    // A width of 0, the default, leaves the box free to stretch in its layout.
    if (width > 0)
        edit->setFixedWidth(width);
    return edit;
}

QString money(common::Currency value)
{
    // Currency is converted to a decimal and always shown with two places; showTotals uses this
    // for the quantity total too.
    return desktop::formatDecimal(common::fromCurrency(value), 2);
}

}  // namespace

// The list as the grid shows it: dates and numbers the Brazilian way, "Total Item" worked
// out in fixed point, each row in the colour of its stock movement.
class MovementShown : public QIdentityProxyModel {
public:
    // list_ must outlive the proxy; it is read by the proxy's row numbers, so the models in
    // between must keep list_'s row order.
    MovementShown(common::JoinedList& list, QAbstractItemModel* source, QObject* parent)
        : QIdentityProxyModel(parent), list_(list)
    {
        setSourceModel(source);
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        if (role == Qt::ForegroundRole) {
            // The row's Parametro decides the colour: red for stock exits, blue for entries, black
            // when it moves no stock, matching the footer legend.
            switch (stockMove(list_.value(index.row(), QStringLiteral("Parametro")).toInt())) {
            case StockMove::Exit:
                return QColor(Qt::red);
            case StockMove::Entry:
                return QColor(Qt::blue);
            case StockMove::None:
                return QColor(Qt::black);
            }
        }
        if (role == Qt::TextAlignmentRole) {
            const QVariant v = QIdentityProxyModel::data(index, Qt::DisplayRole);
            // Right-aligned when the underlying value is a double, or when the column is Total
            // Item, whose shown text is computed rather than stored.
            const bool number = v.typeId() == QMetaType::Double || movementColumns().at(index.column()).field == kTotalItemField;
            return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
        }
        // Roles other than display, foreground and alignment pass through unchanged.
        if (role != Qt::DisplayRole)
            return QIdentityProxyModel::data(index, role);
        const QString field = movementColumns().at(index.column()).field;
        if (field == kTotalItemField) {
            // Total Item ignores the column's own value; it is computed from the row's BT_ICMS,
            // BI_ICMS and BO_ICMS and shown with two decimals.
            const int row = index.row();
            return money(totalItem(list_.value(row, QStringLiteral("BT_ICMS")), list_.value(row, QStringLiteral("BI_ICMS")),
                                   list_.value(row, QStringLiteral("BO_ICMS"))));
        }
        const QVariant v = QIdentityProxyModel::data(index, role);
        // Null values show as empty text rather than as a zero or a default date.
        if (v.isNull())
            return QString();
        if (v.typeId() == QMetaType::QDate)
            return desktop::formatDate(v.toDate());
        // Floats and doubles are formatted with the column's decimals; anything else, such as text
        // or integers, is shown as stored.
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
            return desktop::formatDecimal(v.toDouble(), decimalsOf(field));
        return v;
    }

private:
    common::JoinedList& list_;
};

TfoConsultaMovProduto::TfoConsultaMovProduto(std::shared_ptr<store::Database> company, QWidget* parent)
    : QDialog(parent), ref_(foConsultaMovProduto, this), company_(std::move(company))
{
    // With no database given, the company database named by the clifor alias is used.
    if (!company_)
        company_ = store::Aliases::database(QString::fromLatin1(clifor::kCompanyAlias));
    // clients_ supplies the table name that BtConsultarClick passes to the query builder.
    clients_ = std::make_unique<reports::CliforTable>(company_);
    // Client lookups read this separate database; history and product lookups read company_.
    clientsDb_ = clifor::databaseFor(QStringLiteral("CLIFOR.DB"), shell::loginContext());
    setObjectName(kWindowName);
    setWindowTitle(QStringLiteral("Zelvar - Consulta Movimentação de Produto :"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    EdDataInicial = box("EdDataInicial", this, 90);
    EdDataFinal = box("EdDataFinal", this, 90);
    EdHistoricos = box("EdHistoricos", this);
    EdProduto = box("EdProduto", this);
    EdCliente = box("EdCliente", this);
    BtHistoricos = common::namedButton("BtHistoricos", QStringLiteral("..."), this);
    BtProduto = common::namedButton("BtProduto", QStringLiteral("..."), this);
    BtCliente = common::namedButton("BtCliente", QStringLiteral("..."), this);
    for (QPushButton* b : {BtHistoricos, BtProduto, BtCliente})
        b->setFixedWidth(28);
    EdMarca = box("EdMarca", this);
    EdReferencia = box("EdReferencia", this);
    EdRefFornecedor = box("EdRefFornecedor", this);
    for (size_t i = 0; i < EdNivel.size(); ++i) {
        const QByteArray name = "EdNivel" + QByteArray::number(static_cast<int>(i) + 1);
        // Each level box is as wide as its default text plus a margin and takes only digits, up to
        // that length; e.g. a two-character default gives 14*2+12 = 40 pixels and the mask 99.
        EdNivel[i] = box(name.constData(), this, 14 * static_cast<int>(kNivelDefaults[i].size()) + 12);
        EdNivel[i]->setInputMask(QString(kNivelDefaults[i].size(), QLatin1Char('9')));
        EdNivel[i]->setText(kNivelDefaults[i]);
    }
    EdCfop = box("EdCfop", this, 60);
    EdUnMedida = box("EdUnMedida", this, 50);
    EdDescricao = box("EdDescricao", this);
    EdParametro = box("EdParametro", this);

    auto* filters = new QGridLayout;
    auto caption = [this](const QString& text) { return new QLabel(text, this); };
    auto withButton = [](QLineEdit* edit, QPushButton* button) {
        auto* row = new QHBoxLayout;
        row->setSpacing(2);
        row->addWidget(edit, 1);
        row->addWidget(button);
        return row;
    };
    filters->addWidget(caption(QStringLiteral("Dt Emissão Inicial")), 0, 0);
    filters->addWidget(EdDataInicial, 1, 0);
    filters->addWidget(caption(QStringLiteral("Dt Emissão Final")), 0, 1);
    filters->addWidget(EdDataFinal, 1, 1);
    filters->addWidget(caption(QStringLiteral("Historicos")), 0, 2);
    filters->addLayout(withButton(EdHistoricos, BtHistoricos), 1, 2);
    filters->addWidget(caption(QStringLiteral("Produto")), 0, 3);
    filters->addLayout(withButton(EdProduto, BtProduto), 1, 3);
    filters->addWidget(caption(QStringLiteral("Cliente")), 0, 4);
    filters->addLayout(withButton(EdCliente, BtCliente), 1, 4);
    filters->addWidget(caption(QStringLiteral("Marca")), 0, 5);
    filters->addWidget(EdMarca, 1, 5);
    filters->addWidget(caption(QStringLiteral("Referencia")), 2, 0, 1, 2);
    filters->addWidget(EdReferencia, 3, 0, 1, 2);
    filters->addWidget(caption(QStringLiteral("Referencia Fornecedor")), 2, 2);
    filters->addWidget(EdRefFornecedor, 3, 2);
    filters->addWidget(caption(QStringLiteral("Classificacao (Nivel 1 a 6)")), 2, 3, 1, 2);
    auto* levels = new QHBoxLayout;
    levels->setSpacing(2);
    for (QLineEdit* n : EdNivel)
        levels->addWidget(n);
    levels->addStretch(1);
    filters->addLayout(levels, 3, 3, 1, 2);
    filters->addWidget(caption(QStringLiteral("Cfop")), 2, 5);
    filters->addWidget(EdCfop, 3, 5);
    filters->addWidget(caption(QStringLiteral("Un Medida")), 4, 0);
    filters->addWidget(EdUnMedida, 5, 0);
    filters->addWidget(caption(QStringLiteral("Contendo na Descrição")), 4, 1, 1, 2);
    filters->addWidget(EdDescricao, 5, 1, 1, 2);
    filters->addWidget(caption(QStringLiteral("Parametro")), 4, 3);
    filters->addWidget(EdParametro, 5, 3);
    // Only the columns from Historicos onward stretch; the two date columns keep their fixed
    // width.
    for (int c = 2; c <= 5; ++c)
        filters->setColumnStretch(c, 1);

    DBGrid1 = common::namedGrid("DBGrid1", nullptr, this);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->horizontalHeader()->setSectionsMovable(true);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    PopupGrid = new QMenu(this);
    PopupGrid->setObjectName(QStringLiteral("PopupGrid"));
    RestauraColunas = PopupGrid->addAction(QStringLiteral(">> Colunas do Grid - Restaurar Padrão"));
    RestauraColunas->setObjectName(QStringLiteral("RestauraColunas"));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu opens at the click point, which is reported in viewport coordinates and mapped from
    // there.
    desktop::onSignal(DBGrid1, &QWidget::customContextMenuRequested, this, QString(),
            [this](const QPoint& p) { PopupGrid->popup(DBGrid1->viewport()->mapToGlobal(p)); });

    LbQuantidade = new QLabel(QStringLiteral("Quantidade : "), this);
    LbQuantidade->setObjectName(QStringLiteral("LbQuantidade"));
    LbValor = new QLabel(QStringLiteral("Valor : R$ "), this);
    LbValor->setObjectName(QStringLiteral("LbValor"));
    for (QLabel* l : {LbQuantidade, LbValor}) {
        QFont bold = l->font();
        bold.setBold(true);
        l->setFont(bold);
    }
    auto legend = [this](const QString& text, const char* colour) {
        auto* l = new QLabel(text, this);
        l->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(colour)));
        return l;
    };
    auto* footer = new QHBoxLayout;
    footer->addWidget(legend(QStringLiteral("Entradas"), "blue"));
    footer->addSpacing(12);
    footer->addWidget(legend(QStringLiteral("Saídas"), "red"));
    footer->addSpacing(12);
    footer->addWidget(legend(QStringLiteral("Parametro usado não movimenta o saldo de estoque"), "black"));
    footer->addStretch(1);
    footer->addWidget(LbQuantidade);
    footer->addSpacing(24);
    footer->addWidget(LbValor);

    BtConsultar = common::namedButton("BtConsultar", QStringLiteral("Consultar"), this);
    BtListar = common::namedButton("BtListar", QStringLiteral("Listar"), this);
    BtListar->setToolTip(QStringLiteral("Permite imprimir a lista de notas desta consulta"));
    // Listing stays off until a query has filled the grid.
    BtListar->setEnabled(false);
    BtAjuda = common::namedButton("BtAjuda", QStringLiteral("Ajuda?"), this);
    BtFechar = common::namedButton("BtFechar", QStringLiteral("Fechar"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {BtConsultar, BtListar, BtAjuda, BtFechar})
        buttons->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(footer);
    layout->addLayout(buttons);
    resize(1000, 620);

    desktop::onSignal(BtConsultar, &QPushButton::clicked, this, QString(), [this] { BtConsultarClick(); });
    desktop::onSignal(BtListar, &QPushButton::clicked, this, QString(), [this] { BtListarClick(); });
    desktop::onSignal(BtAjuda, &QPushButton::clicked, this, QString(), [this] { BtAjudaClick(); });
    // Fechar accepts, which goes through done and saves the window's state.
    desktop::onSignal(BtFechar, &QPushButton::clicked, this, QString(), [this] { accept(); });
    desktop::onSignal(BtHistoricos, &QPushButton::clicked, this, QString(), [this] { BtHistoricosClick(); });
    desktop::onSignal(BtProduto, &QPushButton::clicked, this, QString(), [this] { BtProdutoClick(); });
    desktop::onSignal(BtCliente, &QPushButton::clicked, this, QString(), [this] { BtClienteClick(); });
    desktop::onSignal(RestauraColunas, &QAction::triggered, this, QString(), [this] { RestauraColunasClick(); });
    desktop::onSignal(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, QString(), [this](int c) { titleClicked(c); });

    // Enter normally moves focus between controls; the grid and its viewport are exempt, and the
    // preview hands their events to gridEnter.
    keys_ = new common::EnterMovesFocus(this);
    keys_->keepEnter(DBGrid1);
    keys_->keepEnter(DBGrid1->viewport());
    keys_->setPreview([this](QWidget* control, QEvent* event) { return gridEnter(control, event); });

    // The seven text boxes restored here are the same seven that done saves.
    common::PosicaoJanela(this, kWindowName);
    common::CarregaTextos(kWindowName, {EdDataInicial, EdDataFinal, EdHistoricos, EdMarca, EdProduto, EdReferencia,
                                        EdRefFornecedor});
    // The totals start at zero so the labels show values before any query.
    totals_ = {};
    showTotals();
}

TfoConsultaMovProduto::~TfoConsultaMovProduto()
{
    // keys_ goes first. The grid drops its model because shown_, titles_ and list_ are destroyed
    // after this body, before the grid itself goes with the dialog's children.
    delete keys_;
    DBGrid1->setModel(nullptr);
}

MovementFilter TfoConsultaMovProduto::filter() const
{
    MovementFilter f;
    f.dataInicial = EdDataInicial->text();
    f.dataFinal = EdDataFinal->text();
    f.historicos = EdHistoricos->text();
    f.produto = EdProduto->text();
    f.cliente = EdCliente->text();
    f.marca = EdMarca->text();
    f.referencia = EdReferencia->text();
    f.refFornecedor = EdRefFornecedor->text();
    for (size_t i = 0; i < EdNivel.size(); ++i)
        f.niveis[i] = EdNivel[i]->text();
    f.cfop = EdCfop->text();
    f.unMedida = EdUnMedida->text();
    f.descricao = EdDescricao->text();
    f.parametro = EdParametro->text();
    return f;
}

void TfoConsultaMovProduto::clearList()
{
    // The grid lets go of the model before shown_, titles_ and list_ are freed, in that order,
    // since each wraps the next.
    DBGrid1->setModel(nullptr);
    shown_.reset();
    titles_.reset();
    list_.reset();
    totals_ = {};
    showTotals();
    // Listar goes off with the list, as there is nothing left to print.
    BtListar->setEnabled(false);
}

void TfoConsultaMovProduto::BtConsultarClick()
{
    // The query uses the logged-in branch, the current boxes and the client table's name; a
    // request with no query carries the refusal text shown below.
    const MovementRequest request = buildMovementQuery(shell::loginContext().Filial, filter(), clients_->name());
    if (!request.query) {
        clearList();
        desktop::dialogs().messageDlg(request.refusal, desktop::MsgKind::Error, desktop::Buttons::Ok);
        return;
    }
    // The new list and totals are built in locals before any member changes; if they throw, the
    // old result is cleared and the error is shown.
    std::unique_ptr<common::JoinedList> list;
    MovementTotals totals;
    try {
        list = movementList(company_, *request.query);
        const int column = movementColumn(order_);
        // An order_ that matches no column falls back to sorting by DT_ENTRADA.
        list->setOrder(column >= 0 ? column : movementColumn(QStringLiteral("DT_ENTRADA")));
        totals = movementTotals(company_, *request.query);
    } catch (const std::exception& e) {
        clearList();
        common::showStoreError(kErrorPrefix, e);
        return;
    }
    // The old models are released in dependency order before the new chain of list_, titles_ and
    // shown_ is built and set.
    DBGrid1->setModel(nullptr);
    shown_.reset();
    titles_.reset();
    list_ = std::move(list);
    titles_ = std::make_unique<common::OrderTitles>(*list_, nullptr);
    shown_ = std::make_unique<MovementShown>(*list_, titles_.get(), nullptr);
    DBGrid1->setModel(shown_.get());
    // The designed widths go in first and CarregaColunas is applied after, so a saved column
    // layout wins over them.
    for (int c = 0; c < movementColumns().size(); ++c)
        DBGrid1->setColumnWidth(c, designedWidth(movementColumns().at(c).field));
    titles_->orderChanged();
    common::CarregaColunas(DBGrid1, kGridName);
    // From here on, closing saves the grid's columns, unless the restore action turns this off
    // again.
    saveColumns_ = true;
    totals_ = totals;
    showTotals();
    BtListar->setEnabled(true);
}

void TfoConsultaMovProduto::showTotals()
{
    LbQuantidade->setText(QStringLiteral("Quantidade : ") + money(totals_.quantidade));
    LbValor->setText(QStringLiteral("Valor : R$ ") + money(totals_.valor));
}

void TfoConsultaMovProduto::titleClicked(int section)
{
    if (section < 0 || section >= movementColumns().size())
        return;
    // The clicked column's field becomes the order and the whole query runs again, so a title
    // click also picks up any changed filter boxes.
    order_ = movementColumns().at(section).field;
    BtConsultarClick();
}

bool TfoConsultaMovProduto::gridEnter(QWidget* control, QEvent* event)
{
    // Other events and other controls are left to normal handling by returning false.
    if (event->type() != QEvent::KeyPress || (control != DBGrid1 && control != DBGrid1->viewport()))
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    // Enter walks the row's columns as they are shown, from the last back to the first.
    const QModelIndex current = DBGrid1->currentIndex();
    QAbstractItemModel* model = DBGrid1->model();
    // Enter on the grid is swallowed even with no model or no current cell.
    if (!model || !current.isValid())
        return true;
    QHeaderView* header = DBGrid1->horizontalHeader();
    int visual = header->visualIndex(current.column());
    // Steps to the next visible column in screen order, wrapping from the last to the first.
    // Hidden columns are skipped, and the step count caps the search, so a row with all columns
    // hidden ends the loop. E.g. with three shown columns, Enter on the third goes to the first.
    for (int step = 0; step < header->count(); ++step) {
        visual = (visual + 1) % header->count();
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical)) {
            DBGrid1->setCurrentIndex(model->index(current.row(), logical));
            break;
        }
    }
    return true;
}

void TfoConsultaMovProduto::BtListarClick()
{
    // The button is off while the report runs, so the report cannot be started twice.
    BtListar->setEnabled(false);
    reports::RelatorioPadrao(QStringLiteral("Relatório de notas fiscais"), DBGrid1, kWindowName);
    BtListar->setEnabled(true);
}

QString TfoConsultaMovProduto::helpAddress()
{
    // The configured help base, then the billing help path and the window's name, e.g.
    // base/Help/Faturamento/Hlp_foConsultaMovProduto.html.
    return desktop::Settings::value(QString::fromLatin1(kHelpBaseKey)).toString() +
           QStringLiteral("/Help/Faturamento/Hlp_") + kWindowName + QStringLiteral(".html");
}

void TfoConsultaMovProduto::BtAjudaClick()
{
    desktop::outside().openUrl(QUrl(helpAddress()), true);
}

void TfoConsultaMovProduto::BtHistoricosClick()
{
    // Each lookup lists values for the logged-in branch and writes the chosen ones into its box.
    common::SelecaoMultipla(movementLookup(MovementLookup::Historicos, company_, shell::loginContext().Filial),
                            EdHistoricos);
}

void TfoConsultaMovProduto::BtProdutoClick()
{
    common::SelecaoMultipla(movementLookup(MovementLookup::Produto, company_, shell::loginContext().Filial), EdProduto);
}

void TfoConsultaMovProduto::BtClienteClick()
{
    common::SelecaoMultipla(movementLookup(MovementLookup::Cliente, clientsDb_, shell::loginContext().Filial), EdCliente);
}

void TfoConsultaMovProduto::RestauraColunasClick()
{
    // The saved layout is deleted now, and saveColumns_ is cleared so closing does not save the
    // current layout over it; the defaults only show on the next opening.
    common::ApagaColunas(kGridName);
    desktop::dialogs().messageDlg(QStringLiteral("Para concluir esta alteração, a tela deverá ser fechada!!!"),
                                  desktop::MsgKind::Information, desktop::Buttons::Ok);
    saveColumns_ = false;
}

void TfoConsultaMovProduto::done(int result)
{
    // closed_ makes the saving run only once, even if done is called again.
    if (!closed_) {
        closed_ = true;
        common::SalvaColunas(saveColumns_, DBGrid1, kGridName);
        common::SalvaPosicaoJanela(this, kWindowName);
        common::SalvaTextos(kWindowName, {EdDataInicial, EdDataFinal, EdHistoricos, EdMarca, EdProduto, EdReferencia,
                                          EdRefFornecedor});
    }
    QDialog::done(result);
}

void ConsultaMovProduto(int client, QWidget* parent)
{
    // Construction opens the tables and can throw; the error is then shown and nothing opens.
    std::unique_ptr<TfoConsultaMovProduto> window;
    try {
        window = std::make_unique<TfoConsultaMovProduto>(nullptr, parent);
    } catch (const std::exception& e) {
        common::showStoreError(kErrorPrefix, e);
        return;
    }
    // The product box is emptied, and the client box gets the code, or is emptied for 0 or less;
    // both override the texts the constructor restored.
    window->EdProduto->clear();
    window->EdCliente->setText(client > 0 ? QString::number(client) : QString());
    // The unique_ptr owns the window through the modal run and destroys it on return.
    desktop::execModal(*window);
}

}  // namespace consult
