/*
 * Lists the activity branches in a grid on the "Consulta" tab and edits one at a time on the
 * "Cadastro" tab. Two views of the data work side by side: `list_` feeds the grid through
 * `titles_` and keeps its order, and `table_` is the record cursor that is searched, appended,
 * edited, written and removed. Incluir and Alterar first put `table_` into append or edit, and
 * only then does `openEntry` copy the record into the fields and switch to entry mode. Gravar
 * checks both number boxes, copies the fields back with `keepRecord`, writes, logs under `mode_`
 * and calls `reload(code)` so the grid lands on the saved row.
 */
#include "contacts/ui/RamoAtividade.h"

#include <algorithm>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

#include "desktop/Outside.h"
#include "clifor/Location.h"
#include "common/ui/SelColunas.h"
#include "common/ActivityLog.h"
#include "common/Lookups.h"
#include "common/OrderedList.h"
#include "common/Permissions.h"
#include "common/RecordLock.h"
#include "common/TypedColumns.h"
#include "common/ui/ColumnLayout.h"
#include "common/ui/KeyPreview.h"
#include "common/ui/PendingEntries.h"
#include "common/ui/OrderTitles.h"
#include "contacts/ActivityRegister.h"
#include "contacts/ui/CatalogueWindows.h"
#include "common/ui/ListPanel.h"
#include "desktop/Dialogs.h"
#include "desktop/Numbers.h"
#include "desktop/Paths.h"
#include "desktop/ui/Guard.h"
#include "reports/ui/RelatorioPadrao.h"
#include "shell/LoginContext.h"
#include "store/Database.h"
#include "store/Table.h"
#include "common/StoreError.h"
#include "common/ui/WindowParts.h"

namespace contacts {

// Bound by `ref_` in the constructor while a window exists, and handed to `showSingle` in
// `openRamoAtividade` together with a factory for a new window.
TfoCadRamoAtividade* foCadRamoAtividade = nullptr;

namespace {

const QString kWindowName = QStringLiteral("foCadRamoAtividade");
const QString kGridName = QStringLiteral("DbGrid_foCadRamoAtividade");
const QString kTable = QStringLiteral("RamoAtiv.DB");

// The same six decimals are used both to show and to read the CAE and the base reduction.
constexpr int kNumberDecimals = 6;

// A number field: typed the Brazilian way ("33,33"; thousands by ".").
QLineEdit* numberField(const char* name)
{
    // The validator takes only digits, dots and commas, up to 20 characters, and does not check
    // their arrangement: "1,2,3" passes, so `readableNumber` is still needed before writing.
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]{0,20}")), edit));
    edit->setMaximumWidth(140);
    return edit;
}

// The CAE is a code: shown without thousands groups.
QString numberText(const QVariant& v, bool grouped)
{
    // A null field gives an empty box rather than a zero. `grouped` is false for the CAE and true
    // for the reduction, as `showRecord` calls it.
    return v.isNull() ? QString() : desktop::formatNumber(v.toDouble(), kNumberDecimals, grouped);
}

QVariant numberValue(const QString& text)
{
    // The box text is read with the same six decimals used for display, and the result is stored
    // through `keepRecord`.
    return desktop::readDecimal(text, kNumberDecimals).variant();
}

// False, with the message and the focus on the box, when a number box cannot be read.
bool readableNumber(QLineEdit* box, const QString& caption)
{
    // `BtGravarClick` calls this for each number box before `keepRecord`, so text that passed the
    // validator but cannot be read is never stored.
    if (desktop::readDecimal(box->text(), kNumberDecimals).readable())
        return true;
    desktop::dialogs().messageDlg(common::unreadableValueMessage(caption, box->text()), desktop::MsgKind::Error,
                                  desktop::Buttons::Ok);
    box->setFocus(Qt::OtherFocusReason);
    return false;
}

bool confirmed(const QString& question)
{
    // Only a Yes answer counts; No, or closing the dialog, gives false.
    return desktop::dialogs().messageDlg(question, desktop::MsgKind::Confirmation, desktop::Buttons::YesNo) ==
           desktop::Answer::Yes;
}

}  // namespace

// `db` defaults to the company alias. `list_` and `table_` both use the resulting `db_`, which is
// why `db_` must be initialised before them.
TfoCadRamoAtividade::TfoCadRamoAtividade(std::shared_ptr<store::Database> db, QWidget* parent)
    : QWidget(parent, Qt::Window),
      ref_(foCadRamoAtividade, this),
      db_(db ? std::move(db) : store::Aliases::database(QString::fromLatin1(clifor::kCompanyAlias))),
      list_(activityList(db_)),
      table_(std::make_unique<store::Table>(db_, kTable))
{
    setObjectName(kWindowName);
    setWindowTitle(QStringLiteral("Zelvar - Cadastro de Ramos de Atividade"));
    auto* keys = new common::EnterMovesFocus(this);
    // Key presses pass through `gridKey` first, so Enter inside the grid moves between cells
    // instead of moving focus.
    keys->setPreview([this](QWidget* control, QEvent* event) { return gridKey(control, event); });
    // Closing while an activity is entered asks first.
    auto* pending = new common::PendingEntries(this);
    // When the operator chooses to drop a pending activity, the record is cancelled and the window
    // goes back to the list.
    pending->add(QStringLiteral("Ramos de Atividade"), *table_, [this] {
        table_->cancel();
        setEntryMode(false);
    });

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabConsulta = common::namedPage("TabConsulta");
    TabCadastro = common::namedPage("TabCadastro");
    PageControl1->addTab(TabConsulta, QStringLiteral("Consulta"));
    PageControl1->addTab(TabCadastro, QStringLiteral("Cadastro"));

    // The grid shows `list_` through `titles_`, and `titleClicked` sends a click on a column title
    // to `list_->setOrder`.
    titles_ = new common::OrderTitles(*list_, this);
    DBGrid1 = common::namedGrid("DBGrid1", titles_, TabConsulta);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    DBGrid1->setAlternatingRowColors(true);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    // A right click on the titles lets the operator choose the columns.
    DBGrid1->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    // The right-click menu on the titles is the way to reach the column chooser.
    desktop::onSignal(DBGrid1->horizontalHeader(), &QHeaderView::customContextMenuRequested, this, QString(),
            [this] { common::SelecionaColunas(DBGrid1->horizontalHeader(), this); });
    DBGrid1->setColumnWidth(ActivityDescricao, 280);
    DBGrid1->setColumnWidth(ActivityBase, 150);
    auto* consulta = new QVBoxLayout(TabConsulta);
    consulta->addWidget(DBGrid1);

    EdDescricao = new QLineEdit;
    EdDescricao->setObjectName(QStringLiteral("EdDescricao"));
    EdDescricao->setMaxLength(40);
    EdCae = numberField("EdCae");
    EdReducao = numberField("EdReducao");
    CbCarimbo = new QComboBox;
    CbCarimbo->setObjectName(QStringLiteral("CbCarimbo"));
    CbCarimbo->setMinimumWidth(360);
    BtLimpaCarimbo = common::namedButton("BtLimpaCarimbo", QStringLiteral(" X "), TabCadastro);
    BtLimpaCarimbo->setToolTip(QStringLiteral("Clique aqui para remover o carimbo da região fiscal selecionada"));
    BtLimpaCarimbo->setMaximumWidth(32);
    auto* carimbo = new QHBoxLayout;
    carimbo->addWidget(CbCarimbo);
    carimbo->addWidget(BtLimpaCarimbo);
    carimbo->addStretch(1);
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    EdDescricao->setMinimumWidth(320);
    form->addRow(QStringLiteral("Descrição"), EdDescricao);
    form->addRow(QStringLiteral("CAE - Código de Atividade Econimica (Estadual)"), EdCae);
    form->addRow(QStringLiteral("Redução de Base"), EdReducao);
    form->addRow(QStringLiteral("Carimbo"), carimbo);
    auto* cadastro = new QVBoxLayout(TabCadastro);
    cadastro->addLayout(form);
    cadastro->addStretch(1);

    BtIncluir = common::namedButton("BtIncluir", QStringLiteral("  Incluir"), this);
    BtAlterar = common::namedButton("BtAlterar", QStringLiteral("Alterar"), this);
    BtExcluir = common::namedButton("BtExcluir", QStringLiteral("Excluir"), this);
    BtImprimir = common::namedButton("BtImprimir", QStringLiteral("Imprimir"), this);
    BtGravar = common::namedButton("BtGravar", QStringLiteral("Gravar"), this);
    BtCancelar = common::namedButton("BtCancelar", QStringLiteral("Cancelar"), this);
    BtAjuda = common::namedButton("BtAjuda", QStringLiteral("Ajuda"), this);
    BtFechar = common::namedButton("BtFechar", QStringLiteral("Fechar"), this);
    auto* bar = new QHBoxLayout;
    for (QPushButton* b : {BtIncluir, BtAlterar, BtExcluir, BtImprimir, BtGravar, BtCancelar, BtAjuda, BtFechar})
        bar->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(bar);
    resize(680, 420);

    desktop::onSignal(BtIncluir, &QPushButton::clicked, this, QStringLiteral("Erro ao incluir : "), [this] { BtIncluirClick(); });
    desktop::onSignal(BtAlterar, &QPushButton::clicked, this, QStringLiteral("Erro ao alterar : "), [this] { BtAlterarClick(); });
    desktop::onSignal(BtExcluir, &QPushButton::clicked, this, QStringLiteral("Erro ao excluir : "), [this] { BtExcluirClick(); });
    desktop::onSignal(BtImprimir, &QPushButton::clicked, this, QString(), [this] { BtImprimirClick(); });
    desktop::onSignal(BtGravar, &QPushButton::clicked, this, QStringLiteral("Erro ao gravar : "), [this] { BtGravarClick(); });
    desktop::onSignal(BtCancelar, &QPushButton::clicked, this, QStringLiteral("Erro ao cancelar : "), [this] { BtCancelarClick(); });
    desktop::onSignal(BtAjuda, &QPushButton::clicked, this, QString(), [this] { BtAjudaClick(); });
    desktop::onSignal(BtFechar, &QPushButton::clicked, this, QString(), [this] { close(); });
    desktop::onSignal(BtLimpaCarimbo, &QPushButton::clicked, this, QString(), [this] { BtLimpaCarimboClick(); });
    desktop::onSignal(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, QString(), [this](int c) { titleClicked(c); });

    // The list is filled and the cursor placed before `table_` opens. The stamp choices must be
    // filled before `showRecord` can select one.
    reload();
    table_->open();
    fillChoices(CbCarimbo, stampChoices(db_));
    // Window position and grid columns are restored last, once the grid already has its model and
    // default widths.
    common::PosicaoJanela(this, kWindowName);
    common::CarregaColunas(DBGrid1, kGridName);
}

TfoCadRamoAtividade::~TfoCadRamoAtividade() = default;

QString TfoCadRamoAtividade::helpAddress()
{
    // The base address from the settings, followed by
    // "/Help/Cadastros/Hlp_foCadRamoAtividade.html".
    return desktop::Settings::value(QString::fromLatin1(kHelpBaseKey)).toString() +
           QStringLiteral("/Help/Cadastros/Hlp_") + kWindowName + QStringLiteral(".html");
}

void TfoCadRamoAtividade::setEntryMode(bool entering)
{
    // In entry mode only the Cadastro tab is shown. The grid and the browse buttons are disabled
    // while Gravar and Cancelar are enabled, so the entry can only be finished through those two.
    common::showOnlyTab(PageControl1, entering ? TabCadastro : TabConsulta);
    DBGrid1->setEnabled(!entering);
    for (QPushButton* b : {BtIncluir, BtAlterar, BtExcluir, BtImprimir, BtFechar})
        b->setEnabled(!entering);
    BtGravar->setEnabled(entering);
    BtCancelar->setEnabled(entering);
    if (entering)
        EdDescricao->setFocus();
    else
        DBGrid1->setFocus();
}

void TfoCadRamoAtividade::reload(const QVariant& code)
{
    try {
        // A failed read is shown, and the grid is still refreshed with whatever the list holds.
        list_->reload();
    } catch (const std::exception& e) {
        common::showStoreError(QStringLiteral("Erro ao ler a lista : "), e);
    }
    titles_->orderChanged();
    QAbstractItemModel* m = DBGrid1->model();
    // A null code, or a code that `rowOf` cannot find (-1), both give row 0. For example,
    // `reload(12)` after another workstation deleted activity 12 lands on the first row. An empty
    // list leaves no current index, so `selectedCode` is null and Alterar and Excluir do nothing.
    const int row = code.isNull() ? 0 : std::max(rowOf(code.toInt()), 0);
    DBGrid1->setCurrentIndex(m->rowCount() > 0 ? m->index(row, 0) : QModelIndex());
}

int TfoCadRamoAtividade::rowOf(int code)
{
    QAbstractItemModel* m = DBGrid1->model();
    // The rows are scanned one by one, fetching more from the model whenever the scan reaches the
    // loaded end. The result is -1 only once every row has been fetched without a match.
    for (int r = 0;; ++r) {
        while (r >= m->rowCount() && m->canFetchMore({}))
            m->fetchMore({});
        if (r >= m->rowCount())
            return -1;
        if (list_->value(r, QStringLiteral("Codigo")).toInt() == code)
            return r;
    }
}

void TfoCadRamoAtividade::titleClicked(int column)
{
    try {
        // The grid is reloaded even when the new order fails, so it stays in step with the list.
        list_->setOrder(column);
    } catch (const std::exception& e) {
        common::showStoreError(QStringLiteral("Erro ao ler a lista : "), e);
    }
    reload();
}

QVariant TfoCadRamoAtividade::selectedCode() const
{
    const QModelIndex i = DBGrid1->currentIndex();
    return i.isValid() ? list_->value(i.row(), QStringLiteral("Codigo")) : QVariant();
}

bool TfoCadRamoAtividade::findSelected()
{
    const QVariant code = selectedCode();
    // On success `table_` is positioned on the selected record. A null code returns false without
    // searching.
    return !code.isNull() && table_->findKey({code});
}

void TfoCadRamoAtividade::showRecord()
{
    EdDescricao->setText(table_->value(QStringLiteral("Descricao")).toString());
    // The CAE is shown ungrouped because it is a code; the reduction is shown with thousands
    // groups.
    EdCae->setText(numberText(table_->value(QStringLiteral("Cae_CodAtvEcon")), false));
    EdReducao->setText(numberText(table_->value(QStringLiteral("BaseCalcIcmsReg1")), true));
    selectChoice(CbCarimbo, table_->value(QStringLiteral("Cod_Carimbo")));
}

void TfoCadRamoAtividade::keepRecord()
{
    // The fields are copied into the current record of `table_`, which must already be in append
    // or edit.
    table_->setValue(QStringLiteral("Descricao"), EdDescricao->text());
    table_->setValue(QStringLiteral("Cae_CodAtvEcon"), numberValue(EdCae->text()));
    table_->setValue(QStringLiteral("BaseCalcIcmsReg1"), numberValue(EdReducao->text()));
    table_->setValue(QStringLiteral("Cod_Carimbo"), chosenCode(CbCarimbo));
}

void TfoCadRamoAtividade::openEntry(const QString& mode)
{
    // `mode_` is kept until Gravar, where it chooses the log kind.
    mode_ = mode;
    showRecord();
    setEntryMode(true);
}

void TfoCadRamoAtividade::writeLog(const QString& kind, int code)
{
    const shell::LoginContext& ctx = shell::loginContext();
    // The log text is built from the field texts rather than from the table, so the fields must
    // show the record being logged.
    common::GravaLog(ctx.Filial, kWindowName, kind, ctx.Usuario, QString(),
                     activityLogText(kind, QString::number(code), EdDescricao->text(), EdCae->text(),
                                     EdReducao->text()));
}

void TfoCadRamoAtividade::BtIncluirClick()
{
    if (!common::PermissaoOperador(QStringLiteral("IncRamoAtiv"), true))
        return;
    try {
        // The offered default is the next free code from `nextActivityCode`; the operator may type
        // another one.
        const std::optional<QString> typed = desktop::dialogs().inputQuery(
            QStringLiteral("Incluir Novo"), QStringLiteral("Codigo"), QString::number(nextActivityCode(db_)));
        if (!typed)
            return;
        const std::optional<int> code = activityCode(*typed);
        // An unreadable code, or one already in use, leaves the window on the list without
        // appending anything.
        if (!code) {
            desktop::dialogs().messageDlg(QStringLiteral("Codigo inválido"), desktop::MsgKind::Error,
                                          desktop::Buttons::Ok);
            setEntryMode(false);
            return;
        }
        if (activityExists(db_, *code)) {
            desktop::dialogs().messageDlg(QStringLiteral("Codigo ja existe"), desktop::MsgKind::Information,
                                          desktop::Buttons::Ok);
            setEntryMode(false);
            return;
        }
        // Append first, then set the code. If either step throws, the handler cancels a started
        // append so no half record is left in `table_`.
        table_->append();
        table_->setValue(QStringLiteral("Codigo"), *code);
    } catch (const std::exception& e) {
        if (common::entering(*table_))
            table_->cancel();
        common::showStoreError(QStringLiteral("Erro ao incluir : "), e);
        return;
    }
    // Reached only after a successful append, so `showRecord` fills the fields from the new record
    // holding just its code.
    openEntry(QStringLiteral("I"));
}

void TfoCadRamoAtividade::BtAlterarClick()
{
    // Without a selected row, or without permission, nothing happens and no message is shown.
    if (selectedCode().isNull() || !common::PermissaoOperador(QStringLiteral("EditarRamoAtiv"), true))
        return;
    try {
        if (!findSelected())
            return;
    } catch (const std::exception& e) {
        common::showStoreError(QStringLiteral("Erro ao alterar : "), e);
        return;
    }
    // When `EditaRegistro` does not put the record into edit, the window stays on the list.
    if (!common::EditaRegistro(*table_))
        return;
    openEntry(QStringLiteral("A"));
}

void TfoCadRamoAtividade::BtExcluirClick()
{
    if (selectedCode().isNull() || !common::PermissaoOperador(QStringLiteral("ExcluirRamoAtiv"), true))
        return;
    try {
        if (!findSelected())
            return;
        // The log names the activity as the fields show it.
        showRecord();
        const int code = table_->value(QStringLiteral("Codigo")).toInt();
        // The question comes first, and `RamoEmUso` is checked against the client database only
        // after a Yes. The record is removed only when both give true.
        if (confirmed(QStringLiteral("Confirma eliminação desta regiao ?")) &&
            common::RamoEmUso(clifor::databaseFor(QStringLiteral("CLIFOR.DB"), shell::loginContext()), code)) {
            table_->remove();  // the cursor moves on to the next activity
            writeLog(QStringLiteral("X"), code);
        }
    } catch (const std::exception& e) {
        common::showStoreError(QStringLiteral("Erro ao excluir : "), e);
    }
    // The list is reloaded whatever happened above, with no code, so the cursor goes back to the
    // first row.
    reload();
}

void TfoCadRamoAtividade::BtGravarClick()
{
    // Outside append or edit, Gravar does nothing.
    if (!common::entering(*table_))
        return;
    // The CAE is checked before the reduction, so the message and the focus go to the first box
    // that cannot be read.
    if (!readableNumber(EdCae, QStringLiteral("CAE")) || !readableNumber(EdReducao, QStringLiteral("Redução de Base")))
        return;
    try {
        keepRecord();
    } catch (const std::exception& e) {
        common::showStoreError(QStringLiteral("Erro ao gravar : "), e);
        return;
    }
    // A refused write is shown and keeps the activity on screen, to be corrected or cancelled.
    if (!common::GravaRegistro(*table_))
        return;
    // The code is read before leaving entry mode, so `reload(code)` can put the cursor on the
    // activity just written.
    const int code = table_->value(QStringLiteral("Codigo")).toInt();
    setEntryMode(false);
    // Mode "I" logs "I"; any other mode, such as "A" from Alterar, logs "E".
    writeLog(mode_ == QLatin1String("I") ? QStringLiteral("I") : QStringLiteral("E"), code);
    reload(code);
}

void TfoCadRamoAtividade::BtCancelarClick()
{
    // Cancelling is only attempted while an entry is open; otherwise this just returns to the
    // list.
    if (common::entering(*table_))
        table_->cancel();
    setEntryMode(false);
    // After a refused write the list may be behind what other workstations wrote.
    reload(selectedCode());
}

void TfoCadRamoAtividade::BtLimpaCarimboClick()
{
    if (confirmed(QStringLiteral("Tem certeza que deseja deixar o carimbo em branco?")))
        CbCarimbo->setCurrentIndex(-1);
}

void TfoCadRamoAtividade::BtImprimirClick()
{
    // The button is disabled while the report runs, so a second click cannot start another report.
    BtImprimir->setEnabled(false);
    reports::RelatorioPadrao(QStringLiteral("Relatório de Ramos de Atividade "), DBGrid1, kWindowName);
    BtImprimir->setEnabled(true);
}

void TfoCadRamoAtividade::BtAjudaClick()
{
    desktop::outside().openUrl(QUrl(helpAddress()), true);
}

void TfoCadRamoAtividade::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A show started by the program brings the buttons and tabs back in line with the state of
    // `table_`, for example when an entry is still pending.
    if (!event->spontaneous())
        setEntryMode(common::entering(*table_));
}

void TfoCadRamoAtividade::closeEvent(QCloseEvent* event)
{
    // Columns and position are saved before `table_` is closed and the base close handling runs.
    common::SalvaColunas(true, DBGrid1, kGridName);
    common::SalvaPosicaoJanela(this, kWindowName);
    table_->close();
    QWidget::closeEvent(event);
}

bool TfoCadRamoAtividade::gridKey(QWidget* control, QEvent* event)
{
    // Only key presses on the grid or its viewport are handled here.
    if (event->type() == QEvent::KeyPress && DBGrid1 && (control == DBGrid1 || control == DBGrid1->viewport())) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            const QModelIndex i = DBGrid1->currentIndex();
            if (i.isValid())
                DBGrid1->setCurrentIndex(i.siblingAtColumn((i.column() + 1) % DBGrid1->model()->columnCount()));
            // True is returned even without a current cell, so Enter is treated as handled and
            // focus does not leave the grid.
            return true;
        }
    }
    return false;
}

QWidget* openRamoAtividade()
{
    try {
        // Errors from building the window, such as the table failing to open in the constructor,
        // are shown, and null is returned.
        return desktop::showSingle<TfoCadRamoAtividade>(foCadRamoAtividade, [] {
            auto* w = new TfoCadRamoAtividade;
            w->setAttribute(Qt::WA_DeleteOnClose);
            return w;
        });
    } catch (const std::exception& e) {
        common::showStoreError(QStringLiteral("Erro ao abrir a janela : "), e);
        return nullptr;
    }
}

}  // namespace contacts
