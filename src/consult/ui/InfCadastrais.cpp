/*
 * Shows a client's registration and payment history in a two-tab dialog. The "Clientes" tab lists
 * clients in a grid that can be ordered and searched, and holds the period and invoice-history
 * filters. Moving the grid's current row reads that client's record into the read-only fields of
 * "Informações", and caches it by branch and code. "Consultar" checks the filters, runs the
 * consultation while reporting progress, adds the credit position and switches to "Informações";
 * "<<< Voltar" switches back. Closing saves the grid's columns and the window's placement once.
 * The window is opened either as a reused non-modal window or as a fresh modal one that consults
 * as soon as it is shown.
 */
#include "consult/ui/InfCadastrais.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

#include "clifor/Location.h"
#include "common/StoreError.h"
#include "common/TextRoutines.h"
#include "common/ui/ColumnLayout.h"
#include "common/ui/KeyPreview.h"
#include "common/ui/RowsAbove.h"
#include "common/ui/WindowParts.h"
#include "desktop/Clock.h"
#include "desktop/Dates.h"
#include "desktop/Dialogs.h"
#include "desktop/Numbers.h"
#include "desktop/Outside.h"
#include "desktop/Paths.h"
#include "desktop/ui/QtDialogs.h"
#include "desktop/ui/Guard.h"
#include "shell/LoginContext.h"
#include "store/Database.h"

namespace consult {

// The open window, if any: openInfCadastrais reuses whatever this holds instead of building a new
// one, and the constructor hands it to ref_ together with this.
TfoInfCadastrais* foInfCadastrais = nullptr;

namespace {

// Key under which the window's placement is loaded at creation and saved in done; kGridName plays
// the same part for the grid's columns.
const QString kWindowName = QStringLiteral("foInfCadastrais");
const QString kGridName = QStringLiteral("DBGrid1_foInfCadastrais");
const QString kErrorPrefix = QStringLiteral("Erro na consulta de informações cadastrais : ");

// Builds a display-only field: read-only and without focus, so keyboard navigation passes over it.
// A width of 0 leaves the size to the layout.
QLineEdit* shownField(const char* name, QWidget* parent, int width = 0)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    if (width > 0)
        edit->setFixedWidth(width);
    return edit;
}

// Builds a field the operator types into; the width rule is the same as shownField's.
QLineEdit* typedField(const char* name, QWidget* parent, int width = 0)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    if (width > 0)
        edit->setFixedWidth(width);
    return edit;
}

// Formats a currency amount with two decimals; showResult uses it for every value except the first
// purchase's.
QString money(Currency value)
{
    return desktop::formatDecimal(common::fromCurrency(value), 2);
}

// The bold font is set on the group box itself. addRow and the other helpers below therefore set a
// non-bold font explicitly on each caption and field, so they do not pick up the box's bold once
// the layout reparents them into it.
QGroupBox* group(const QString& title, QWidget* parent)
{
    auto* box = new QGroupBox(title, parent);
    QFont bold = box->font();
    bold.setBold(true);
    box->setFont(bold);
    return box;
}

// A caption beside its field in a group's grid, in the group's plain font.
void addRow(QGridLayout* grid, int row, int column, const QString& caption, QWidget* field, int span = 1)
{
    auto* label = new QLabel(caption);
    QFont plain = label->font();
    plain.setBold(false);
    label->setFont(plain);
    field->setFont(plain);
    grid->addWidget(label, row, column);
    grid->addWidget(field, row, column + 1, 1, span);
}

}  // namespace

// Either database may be passed empty; both openers do this and take the defaults below. A failure
// to reach a database propagates out of the constructor, and the openers catch it.
TfoInfCadastrais::TfoInfCadastrais(std::shared_ptr<store::Database> company,
                                   std::shared_ptr<store::Database> clients, QWidget* parent)
    : QDialog(parent), ref_(foInfCadastrais, this), company_(std::move(company)), clients_(std::move(clients))
{
    if (!company_)
        company_ = store::Aliases::database(QString::fromLatin1(clifor::kCompanyAlias));
    if (!clients_)
        clients_ = clifor::databaseFor(QStringLiteral("CLIFOR.DB"), shell::loginContext());
    // list_ must exist before buildClientTab, which hands its model to the grid.
    list_ = registrationClientList(clients_);

    setObjectName(kWindowName);
    setWindowTitle(QStringLiteral("Zelvar : Informações Cadastrais de Clientes"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabClientes = common::namedPage("TabClientes");
    TabInformacoes = common::namedPage("TabInformacoes");
    PageControl1->addTab(TabClientes, QStringLiteral("Clientes"));
    PageControl1->addTab(TabInformacoes, QStringLiteral("Informações"));
    // Both tabs are built before the connections below, because every connection refers to a
    // widget they create, including the grid's selection model.
    buildClientTab();
    buildInfoTab();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    resize(820, 600);
    new common::EnterMovesFocus(this);

    desktop::onSignal(CbOrdem, &QComboBox::currentIndexChanged, this, QString(), [this] { CbOrdemChange(); });
    desktop::onSignal(EdPesquisa, &QLineEdit::textChanged, this, QString(), [this](const QString& text) { EdPesquisaChange(text); });
    desktop::onSignal(BtConsultar, &QPushButton::clicked, this, QString(), [this] { BtConsultarClick(); });
    desktop::onSignal(BtAjuda, &QPushButton::clicked, this, QString(), [this] { BtAjudaClick(); });
    desktop::onSignal(BtFechar, &QPushButton::clicked, this, QString(), [this] { BtFecharClick(); });
    desktop::onSignal(BtFechar2, &QPushButton::clicked, this, QString(), [this] { BtFecharClick(); });
    desktop::onSignal(BtVoltar, &QPushButton::clicked, this, QString(), [this] { BtVoltarClick(); });
    desktop::onSignal(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, QString(), [this] { recordChanged(); });

    // At creation: the placement and columns, the default period, only "Clientes", the
    // list in code order on the code of the search field.
    common::PosicaoJanela(this, kWindowName);
    common::CarregaColunas(DBGrid1, kGridName);
    const QDate today = desktop::clock().today();
    // Default period: from 1100 days ago (about three years) up to today. showInfCadastraisModal
    // narrows it to 720 days.
    EdDataInicial->setText(desktop::formatDate(today.addDays(-1100)));
    EdDataFinal->setText(desktop::formatDate(today));
    common::showOnlyTab(PageControl1, TabClientes);
    list_->setOrder(kInfoByCode);
    // Starts on the first client, or on no row when the list is empty; -1 clears every field
    // through recordChanged.
    moveTo(list_->model().rowCount() > 0 ? 0 : -1);
    // buildClientTab put "0" in the search field before textChanged was connected, so the search
    // is run here by hand.
    EdPesquisaChange(EdPesquisa->text());
}

TfoInfCadastrais::~TfoInfCadastrais() = default;

void TfoInfCadastrais::buildClientTab()
{
    // Fixed widths for the first three columns; the last column takes the space that remains.
    DBGrid1 = common::namedGrid("DBGrid1", &list_->model(), TabClientes);
    DBGrid1->setColumnWidth(0, 45);
    DBGrid1->setColumnWidth(1, 70);
    DBGrid1->setColumnWidth(2, 420);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    common::keepRowsAboveLoaded(DBGrid1, common::rowsBefore(*list_));
    ProgressBar1 = new QProgressBar(TabClientes);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    // The bar stays at 0 between consultations; BtConsultarClick drives it during one and resets
    // it afterwards.
    ProgressBar1->setValue(0);

    CbOrdem = new QComboBox(TabClientes);
    CbOrdem->setObjectName(QStringLiteral("CbOrdem"));
    CbOrdem->addItems({QStringLiteral("Código"), QStringLiteral("Nome")});
    EdPesquisa = typedField("EdPesquisa", TabClientes);
    EdPesquisa->setText(QStringLiteral("0"));
    EdDataInicial = typedField("EdDataInicial", TabClientes, 90);
    EdDataFinal = typedField("EdDataFinal", TabClientes, 90);
    EdHistoricos = typedField("EdHistoricos", TabClientes, 140);
    // The historics are typed as a comma-separated list of invoice history codes, as the tooltip's
    // example "51,61" shows.
    EdHistoricos->setToolTip(
        QStringLiteral("Informe o codigo dos historicos de notas fiscais a serem considerados Ex. : 51,61"));
    BtConsultar = common::namedButton("BtConsultar", QStringLiteral("Consultar"), TabClientes);
    BtAjuda = common::namedButton("BtAjuda", QStringLiteral("Ajuda"), TabClientes);
    BtFechar = common::namedButton("BtFechar", QStringLiteral("Fechar"), TabClientes);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Ordem"), TabClientes), 0, 0);
    fields->addWidget(CbOrdem, 1, 0);
    fields->addWidget(new QLabel(QStringLiteral("Pesquisar"), TabClientes), 0, 1);
    fields->addWidget(EdPesquisa, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("Data Inicial"), TabClientes), 0, 2);
    fields->addWidget(EdDataInicial, 1, 2);
    fields->addWidget(new QLabel(QStringLiteral("Data Final"), TabClientes), 0, 3);
    fields->addWidget(EdDataFinal, 1, 3);
    fields->addWidget(new QLabel(QStringLiteral("Historicos - Notas"), TabClientes), 0, 4);
    fields->addWidget(EdHistoricos, 1, 4);
    // Only the search field's column stretches; the date and history fields keep their fixed
    // widths.
    fields->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtConsultar);
    buttons->addWidget(BtAjuda);
    buttons->addWidget(BtFechar);
    auto* layout = new QVBoxLayout(TabClientes);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(ProgressBar1);
    layout->addLayout(fields);
    layout->addLayout(buttons);
}

void TfoInfCadastrais::buildInfoTab()
{
    QWidget* tab = TabInformacoes;
    QGroupBox* cliente = group(QStringLiteral("Dados do Cliente\\Fornecedor :"), tab);
    EdNome = shownField("EdNome", cliente);
    EdFantasia = shownField("EdFantasia", cliente);
    EdEmail = shownField("EdEmail", cliente);
    EdCnpj = shownField("EdCnpj", cliente, 150);
    EdFone = shownField("EdFone", cliente, 150);
    EdObservacao = shownField("EdObservacao", cliente);
    EdObserva2 = shownField("EdObserva2", cliente);
    {
        auto* g = new QGridLayout(cliente);
        addRow(g, 0, 0, QStringLiteral("Nome"), EdNome, 3);
        addRow(g, 1, 0, QStringLiteral("Fantasia"), EdFantasia, 3);
        addRow(g, 2, 0, QStringLiteral("Email"), EdEmail);
        addRow(g, 2, 2, QStringLiteral("CNPJ/CPF"), EdCnpj);
        addRow(g, 3, 2, QStringLiteral("Fone"), EdFone);
        addRow(g, 4, 0, QStringLiteral("Observações"), EdObservacao, 3);
        // The second observation line has no caption of its own, so it copies the font addRow gave
        // the first line and sits below it under the same column span.
        EdObserva2->setFont(EdObservacao->font());
        g->addWidget(EdObserva2, 5, 1, 1, 3);
        g->setColumnStretch(1, 1);
    }

    QGroupBox* estatisticas = group(QStringLiteral("Estatísitcas :"), tab);
    EdClienteDesde = shownField("EdClienteDesde", estatisticas, 90);
    EdPrimeiraCompra = shownField("EdPrimeiraCompra", estatisticas, 90);
    EdVlrPrimeiraCompra = shownField("EdVlrPrimeiraCompra", estatisticas, 110);
    EdUltimaCompra = shownField("EdUltimaCompra", estatisticas, 90);
    EdVlrUltimaCompra = shownField("EdVlrUltimaCompra", estatisticas, 110);
    EdMaiorFatura = shownField("EdMaiorFatura", estatisticas, 90);
    EdVlrMaiorFatura = shownField("EdVlrMaiorFatura", estatisticas, 110);
    EdUltimoPgto = shownField("EdUltimoPgto", estatisticas, 90);
    EdVlrUltimoPgto = shownField("EdVlrUltimoPgto", estatisticas, 110);
    // Lists one line per delay count; showResult refills it on each consultation.
    LbAtrasos = new QListWidget(estatisticas);
    LbAtrasos->setObjectName(QStringLiteral("LbAtrasos"));
    LbAtrasos->setFocusPolicy(Qt::NoFocus);
    for (QLineEdit* e : {EdVlrPrimeiraCompra, EdVlrUltimaCompra, EdVlrMaiorFatura, EdVlrUltimoPgto})
        e->setAlignment(Qt::AlignRight);
    {
        auto* g = new QGridLayout;
        addRow(g, 0, 0, QStringLiteral("Cliente Desde"), EdClienteDesde);
        addRow(g, 1, 0, QStringLiteral("Primeira Compra"), EdPrimeiraCompra);
        addRow(g, 1, 2, QStringLiteral("Valor R$"), EdVlrPrimeiraCompra);
        addRow(g, 2, 0, QStringLiteral("Última Compra"), EdUltimaCompra);
        addRow(g, 2, 2, QStringLiteral("Valor R$"), EdVlrUltimaCompra);
        addRow(g, 3, 0, QStringLiteral("Maior Fatura"), EdMaiorFatura);
        addRow(g, 3, 2, QStringLiteral("Valor R$"), EdVlrMaiorFatura);
        addRow(g, 4, 0, QStringLiteral("Último Pgto."), EdUltimoPgto);
        addRow(g, 4, 2, QStringLiteral("Valor R$"), EdVlrUltimoPgto);
        auto* delays = new QVBoxLayout;
        auto* caption = new QLabel(QStringLiteral("Pagamentos em atraso :"));
        QFont plain = caption->font();
        plain.setBold(false);
        caption->setFont(plain);
        LbAtrasos->setFont(plain);
        delays->addWidget(caption);
        delays->addWidget(LbAtrasos, 1);
        auto* h = new QHBoxLayout(estatisticas);
        h->addLayout(g);
        h->addLayout(delays, 1);
    }

    QGroupBox* financeiro = group(QStringLiteral("Financeiro :"), tab);
    EdCondPgto = shownField("EdCondPgto", financeiro);
    auto* prazo = new QHBoxLayout;
    prazo->setSpacing(2);
    // Builds the ten term fields EdPrazo1 to EdPrazo10 at indices 0 to 9; showRecord fills them
    // from r.prazo by the same index. The temporary Latin-1 name lives until shownField returns,
    // and shownField copies it.
    for (int i = 0; i < 10; ++i) {
        EdPrazo[static_cast<size_t>(i)] = shownField(QStringLiteral("EdPrazo%1").arg(i + 1).toLatin1().constData(),
                                                     financeiro, 34);
        EdPrazo[static_cast<size_t>(i)]->setAlignment(Qt::AlignRight);
        prazo->addWidget(EdPrazo[static_cast<size_t>(i)]);
    }
    prazo->addStretch(1);
    EdCobranca = shownField("EdCobranca", financeiro);
    EdLimiteCredito = shownField("EdLimiteCredito", financeiro, 120);
    EdSaldoLimite = shownField("EdSaldoLimite", financeiro, 120);
    EdPagamento = shownField("EdPagamento", financeiro);
    EdCodConceito = shownField("EdCodConceito", financeiro, 40);
    EdConceito = shownField("EdConceito", financeiro);
    EdNotasFiscais = shownField("EdNotasFiscais", financeiro, 60);
    EdTitAberto = shownField("EdTitAberto", financeiro, 60);
    EdTitAntecip = shownField("EdTitAntecip", financeiro, 60);
    EdTitEmDia = shownField("EdTitEmDia", financeiro, 60);
    for (QLineEdit* e : {EdLimiteCredito, EdSaldoLimite, EdNotasFiscais, EdTitAberto, EdTitAntecip, EdTitEmDia})
        e->setAlignment(Qt::AlignRight);
    {
        auto* g = new QGridLayout;
        addRow(g, 0, 0, QStringLiteral("Cond.Pgto."), EdCondPgto, 3);
        auto* prazoLabel = new QLabel(QStringLiteral("Prazo"));
        QFont plain = prazoLabel->font();
        plain.setBold(false);
        prazoLabel->setFont(plain);
        for (QLineEdit* e : EdPrazo)
            e->setFont(plain);
        g->addWidget(prazoLabel, 1, 0);
        g->addLayout(prazo, 1, 1, 1, 3);
        addRow(g, 2, 0, QStringLiteral("Cobrança"), EdCobranca, 3);
        // Credit limit and remaining balance share one grid row. They are wrapped in a margin-free
        // widget so that the pair lines up with the other fields' column.
        auto* credit = new QWidget(financeiro);
        {
            auto* h = new QHBoxLayout(credit);
            h->setContentsMargins(0, 0, 0, 0);
            auto* caption = new QLabel(QStringLiteral("Saldo Limite"), credit);
            caption->setFont(plain);
            EdSaldoLimite->setFont(plain);
            h->addWidget(EdLimiteCredito);
            h->addSpacing(12);
            h->addWidget(caption);
            h->addWidget(EdSaldoLimite);
            h->addStretch(1);
        }
        addRow(g, 3, 0, QStringLiteral("Limite Crédito"), credit, 3);
        addRow(g, 4, 0, QStringLiteral("Pagamento"), EdPagamento, 3);
        auto* conceito = new QHBoxLayout;
        conceito->addWidget(EdCodConceito);
        conceito->addWidget(EdConceito, 1);
        EdConceito->setFont(plain);
        auto* conceitoLabel = new QLabel(QStringLiteral("Conceito"));
        conceitoLabel->setFont(plain);
        EdCodConceito->setFont(plain);
        g->addWidget(conceitoLabel, 5, 0);
        g->addLayout(conceito, 5, 1, 1, 3);
        auto* counts = new QHBoxLayout;
        // Builds one row of four caption/count pairs; showResult fills all four counts after each
        // consultation.
        for (const auto& [caption, field] :
             {std::pair{QStringLiteral("Notas Fiscais"), EdNotasFiscais}, {QStringLiteral("Tít. em Aberto"), EdTitAberto},
              {QStringLiteral("Títulos Antecip."), EdTitAntecip}, {QStringLiteral("Títulos em Dia"), EdTitEmDia}}) {
            auto* label = new QLabel(caption);
            label->setFont(plain);
            field->setFont(plain);
            counts->addWidget(label);
            counts->addWidget(field);
        }
        counts->addStretch(1);
        g->setColumnStretch(1, 1);
        auto* v = new QVBoxLayout(financeiro);
        v->addLayout(g);
        v->addLayout(counts);
    }

    BtVoltar = common::namedButton("BtVoltar", QStringLiteral("<<< Voltar"), tab);
    BtFechar2 = common::namedButton("BtFechar2", QStringLiteral("Fechar"), tab);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtVoltar);
    buttons->addWidget(BtFechar2);
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(cliente);
    layout->addWidget(estatisticas, 1);
    layout->addWidget(financeiro);
    layout->addLayout(buttons);
}

// Returns -1 when the grid has no current index, for example when the list is empty; every caller
// checks for this.
int TfoInfCadastrais::currentRow() const
{
    const QModelIndex i = DBGrid1->currentIndex();
    return i.isValid() ? i.row() : -1;
}

// recordChanged is called directly because moving to the row that is already current emits no
// currentRowChanged. When the signal does fire, the cache in recordChanged skips the second read.
void TfoInfCadastrais::moveTo(int row)
{
    common::moveToRow(DBGrid1, common::rowsBefore(*list_), row);
    recordChanged();
}

// Reads the branch and code from the current row, or uses 0 and 0 when there is none. If the
// record held is already that client's, for example branch 1 and code 25 reached again, nothing is
// read. Otherwise the record is reset before reading, so a failed read leaves empty fields rather
// than the previous client's data.
void TfoInfCadastrais::recordChanged()
{
    const int row = currentRow();
    const int filial = row >= 0 ? list_->value(row, QStringLiteral("Filial")).toInt() : 0;
    const int code = row >= 0 ? list_->value(row, QStringLiteral("Cod_Clifor")).toInt() : 0;
    if (record_.found && record_.filial == filial && record_.code == code)
        return;
    record_ = ClientRecord{};
    if (row >= 0) {
        try {
            record_ = readClientRecord(clients_, company_, filial, code);
        } catch (const std::exception& e) {
            common::showStoreError(kErrorPrefix, e);
        }
    }
    showRecord();
}

// For a record that was not found, the default record blanks the text fields, and the value and
// term fields are emptied explicitly rather than showing zeros.
void TfoInfCadastrais::showRecord()
{
    const ClientRecord& r = record_;
    EdNome->setText(r.nome);
    EdFantasia->setText(r.fantasia);
    EdEmail->setText(r.email);
    EdCnpj->setText(r.cgc);
    EdFone->setText(r.telefone);
    EdObservacao->setText(r.observacao);
    EdObserva2->setText(r.observa2);
    EdClienteDesde->setText(desktop::formatDate(r.dataCad));
    EdUltimaCompra->setText(desktop::formatDate(r.dataUltc));
    EdVlrUltimaCompra->setText(r.found ? money(r.valorUltc) : QString());
    EdCondPgto->setText(r.condicao);
    for (size_t i = 0; i < EdPrazo.size(); ++i)
        EdPrazo[i]->setText(r.found ? QString::number(r.prazo[i]) : QString());
    EdCobranca->setText(r.banco);
    // A null concept code shows as empty; any other value shows as an integer.
    EdCodConceito->setText(r.codConc.isNull() ? QString() : QString::number(r.codConc.toInt()));
    EdConceito->setText(r.descConc);
}

// Runs the consultation once, on the first show the application itself asks for, and only when
// setRunOnShow armed it. The flag is cleared first so that later shows do not repeat the
// consultation. Spontaneous shows, which come from the window system, leave the flag armed.
void TfoInfCadastrais::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous() || !runOnShow_)
        return;
    runOnShow_ = false;
    BtConsultarClick();
}

// Index 1 orders by name and any other index by code. If reordering fails, the error is shown and
// the grid still moves to the first row of the list as it stands.
void TfoInfCadastrais::CbOrdemChange()
{
    try {
        list_->setOrder(CbOrdem->currentIndex() == 1 ? kInfoByName : kInfoByCode);
    } catch (const std::exception& e) {
        common::showStoreError(kErrorPrefix, e);
    }
    moveTo(list_->model().rowCount() > 0 ? 0 : -1);
    // Clearing the field emits textChanged with empty text, and EdPesquisaChange ignores empty
    // text, so no search runs here.
    EdPesquisa->clear();
    EdPesquisa->setFocus();
}

// Empty text does nothing. A NotAnInteger outcome shows an error. A found row becomes current. Any
// other outcome leaves the grid where it is.
void TfoInfCadastrais::EdPesquisaChange(const QString& text)
{
    if (text.isEmpty())
        return;
    common::OrderedList::Found found;
    try {
        found = list_->find(text);
    } catch (const std::exception& e) {
        common::showStoreError(kErrorPrefix, e);
        return;
    }
    if (found.outcome == common::OrderedList::Found::NotAnInteger)
        desktop::dialogs().messageDlg(common::notAnIntegerMessage(text), desktop::MsgKind::Error,
                                      desktop::Buttons::Ok);
    else if (found.outcome == common::OrderedList::Found::Row)
        moveTo(found.row);
}

// Does nothing without a current row. The consultation uses the logged-in branch and the row's
// client code, while the record shown comes from the row's own branch.
void TfoInfCadastrais::BtConsultarClick()
{
    const int row = currentRow();
    if (row < 0)
        return;
    const int code = list_->value(row, QStringLiteral("Cod_Clifor")).toInt();
    const InfoInput input = readInfoInput(shell::loginContext().Filial, code, EdDataInicial->text(),
                                          EdDataFinal->text(), EdHistoricos->text());
    // A refused input carries the message shown and no request; nothing is consulted.
    if (!input.request) {
        desktop::dialogs().messageDlg(input.refusal, desktop::MsgKind::Error, desktop::Buttons::Ok);
        return;
    }
    // Refreshes the record first, so the credit limit used below belongs to the client being
    // consulted.
    recordChanged();
    try {
        // The callback sets the maximum before the value, so the value stays within range; for
        // example, 3 of 12 fills a quarter of the bar.
        result_ = consultRegistration(company_, *input.request, [this](int done, int total) {
            ProgressBar1->setMaximum(total);
            ProgressBar1->setValue(done);
        });
    } catch (const std::exception& e) {
        // On failure the bar is reset, the fields keep their previous result and the tab does not
        // change.
        ProgressBar1->setValue(0);
        common::showStoreError(kErrorPrefix, e);
        return;
    }
    CreditPosition credit;
    credit.limit = record_.limitCred;
    // The credit in use is computed for the row's code with 0 as the last argument; limit and use
    // together give the balance shown.
    credit.inUse = common::SaldoCredito(company_, clients_, code, 0);
    showResult(credit);
    common::showOnlyTab(PageControl1, TabInformacoes);
    ProgressBar1->setValue(0);
}

// Counts, delay lines and dated values come from result_. Each value is blanked when its date is
// invalid, that is when the period has no such event.
void TfoInfCadastrais::showResult(const CreditPosition& credit)
{
    const InfoResult& r = result_;
    EdNotasFiscais->setText(QString::number(r.invoices));
    EdTitAberto->setText(QString::number(r.openBills));
    EdTitAntecip->setText(QString::number(r.early));
    EdTitEmDia->setText(QString::number(r.onTime));
    LbAtrasos->clear();
    for (const DelayCount& d : r.delays)
        LbAtrasos->addItem(delayLine(d));
    EdPrimeiraCompra->setText(desktop::formatDate(r.firstPurchase));
    // The first purchase's value is shown as a plain number.
    EdVlrPrimeiraCompra->setText(r.firstPurchase.isValid()
                                     ? desktop::formatNumber(common::fromCurrency(r.firstPurchaseValue), 4, false)
                                     : QString());
    EdMaiorFatura->setText(desktop::formatDate(r.largestInvoice));
    EdVlrMaiorFatura->setText(r.largestInvoice.isValid() ? money(r.largestInvoiceValue) : QString());
    EdUltimoPgto->setText(desktop::formatDate(r.lastPayment));
    EdVlrUltimoPgto->setText(r.lastPayment.isValid() ? money(r.lastPaymentValue) : QString());
    EdPagamento->setText(r.pagamento());
    EdLimiteCredito->setText(money(credit.limit));
    EdSaldoLimite->setText(money(credit.left()));
    QPalette p = EdSaldoLimite->palette();
    // The remaining balance is red when the credit is over its limit and blue otherwise.
    p.setColor(QPalette::Text, credit.overLimit() ? Qt::red : Qt::blue);
    EdSaldoLimite->setPalette(p);
}

void TfoInfCadastrais::BtVoltarClick()
{
    common::showOnlyTab(PageControl1, TabClientes);
    DBGrid1->setFocus();
}

// Appends the fixed page path to whatever the help setting holds; BtAjudaClick checks first that
// the setting is not blank.
QString TfoInfCadastrais::helpAddress()
{
    return desktop::Settings::value(QString::fromLatin1(kHelpBaseKey)).toString() +
           QStringLiteral("/Help/Cadastros/Hlp_foInfCadastrais.html");
}

void TfoInfCadastrais::BtAjudaClick()
{
    // Without the help's address there is no page to open: the setting is named instead.
    if (desktop::Settings::value(QString::fromLatin1(kHelpBaseKey)).toString().trimmed().isEmpty()) {
        desktop::dialogs().showMessage(QStringLiteral("Configuração ausente: ") + QString::fromLatin1(kHelpBaseKey));
        return;
    }
    desktop::outside().openUrl(QUrl(helpAddress()), true);
}

// Both "Fechar" buttons close through accept, which reaches done.
void TfoInfCadastrais::BtFecharClick()
{
    accept();
}

// done can be reached more than once, for example by accept followed by a close. closed_ limits
// the saving of columns and placement to the first call.
void TfoInfCadastrais::done(int result)
{
    if (!closed_) {
        closed_ = true;
        common::SalvaColunas(true, DBGrid1, kGridName);
        common::SalvaPosicaoJanela(this, kWindowName);
    }
    QDialog::done(result);
}

// Reuses the open window when there is one, keeping its order and period. Only a newly built
// window is set to delete itself on close. On a construction failure the error is shown and
// nullptr is returned.
TfoInfCadastrais* openInfCadastrais(int code, QWidget* parent)
{
    TfoInfCadastrais* window = foInfCadastrais;
    if (!window) {
        try {
            window = new TfoInfCadastrais({}, {}, parent);
        } catch (const std::exception& e) {
            common::showStoreError(kErrorPrefix, e);
            return nullptr;
        }
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    // Setting the text emits textChanged, and the search moves the grid to that client's row when
    // the list holds it.
    window->EdPesquisa->setText(QString::number(code));
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

// The unique_ptr owns the window, so it is not set to delete on close and is destroyed when this
// function returns.
void showInfCadastraisModal(int code, QWidget* parent)
{
    std::unique_ptr<TfoInfCadastrais> window;
    try {
        window = std::make_unique<TfoInfCadastrais>(nullptr, nullptr, parent);
    } catch (const std::exception& e) {
        common::showStoreError(kErrorPrefix, e);
        return;
    }
    const QDate today = desktop::clock().today();
    window->EdPesquisa->setText(QString::number(code));
    // Overrides the constructor's 1100-day period with 720 days before the consultation runs.
    window->EdDataInicial->setText(desktop::formatDate(today.addDays(-720)));
    window->EdDataFinal->setText(desktop::formatDate(today));
    // Arms the consultation for the first show, so the dialog opens on "Informações" for the
    // client searched above.
    window->setRunOnShow(true);
    desktop::execModal(*window);
}

}  // namespace consult
