/*
 * Keeps the e-mail addresses of one client or supplier in the table "Nfe_email_clientes.DB". A
 * ClientEmailList feeds the grid on "Consulta", while a store::Table is placed on one row to edit
 * it on "Cadastro". Incluir appends a row with the next order number, and Alterar finds the
 * selected row by filial, client and order and puts it into edit. Gravar or Cancelar end that
 * entry, and setEntryMode switches the tabs and buttons between listing and entering. Gravar saves
 * the row first and then tries copyEmailToRegister against the CLIFOR database; that outcome sets
 * copiedToRegister, which AbreCadEmailsClifor returns once the modal run ends.
 */
#include "contacts/ui/CadEmailsClifor.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "clifor/Location.h"
#include "common/Permissions.h"
#include "common/RecordLock.h"
#include "common/StoreError.h"
#include "common/TypedColumns.h"
#include "common/ui/KeyPreview.h"
#include "common/ui/PendingEntries.h"
#include "common/ui/RowsAbove.h"
#include "common/ui/SelColunas.h"
#include "common/ui/WindowParts.h"
#include "contacts/ClientEmails.h"
#include "desktop/Clock.h"
#include "desktop/Dialogs.h"
#include "desktop/Numbers.h"
#include "desktop/ui/QtDialogs.h"
#include "desktop/ui/Guard.h"
#include "shell/LoginContext.h"
#include "store/Database.h"
#include "store/Table.h"

namespace contacts {

TFoCadEmailsClifor* FoCadEmailsClifor = nullptr;

namespace {

// Rows of this table are found by the key (filial, client, order), which is how Alterar and
// Excluir pass it to findKey.
const QString kTable = QStringLiteral("Nfe_email_clientes.DB");

// A width of zero or less keeps Qt's default maximum length, which is why shownBox passes 0 for
// boxes that only display.
QLineEdit* box(const char* name, int width)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    if (width > 0)
        edit->setMaxLength(width);
    return edit;
}

// A box that only shows: never typed in, never visited by Enter.
QLineEdit* shownBox(const char* name)
{
    QLineEdit* edit = box(name, 0);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    edit->setMaximumWidth(110);
    return edit;
}

}  // namespace

// A null `db` falls back to the company alias and a null `clientDb` to the CLIFOR database of the
// login context. list_ and table_ are built from db_ in the initializer list, so db_ has to be set
// before them, as the member order in the header makes it.
TFoCadEmailsClifor::TFoCadEmailsClifor(int filial, int client, std::shared_ptr<store::Database> db,
                                       std::shared_ptr<store::Database> clientDb, QWidget* parent)
    : QDialog(parent),
      ref_(FoCadEmailsClifor, this),
      filial_(filial),
      client_(client),
      db_(db ? std::move(db) : store::Aliases::database(QString::fromLatin1(clifor::kCompanyAlias))),
      clientDb_(clientDb ? std::move(clientDb)
                         : clifor::databaseFor(QStringLiteral("CLIFOR.DB"), shell::loginContext())),
      list_(std::make_unique<ClientEmailList>(db_, filial, client)),
      table_(std::make_unique<store::Table>(db_, kTable))
{
    setObjectName(QStringLiteral("FoCadEmailsClifor"));
    setWindowTitle(QStringLiteral("Cadastro de Emails de Clientes e Fornecedores :"));
    keys_ = new common::EnterMovesFocus(this);
    // Enter on the grid goes to gridKey, which steps to the next column instead of leaving the
    // grid.
    keys_->setPreview([this](QWidget* control, QEvent* event) { return gridKey(control, event); });
    pending_ = new common::PendingEntries(this);
    // A row left in entry is registered under "Emails", with BtCancelarClick as the way to drop
    // it. reject asks pending_->letGo before anything closes.
    pending_->add(QStringLiteral("Emails"), *table_, [this] { BtCancelarClick(); });

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabConsulta = common::namedPage("TabConsulta");
    TabCadastro = common::namedPage("TabCadastro");
    PageControl1->addTab(TabConsulta, QStringLiteral("Consulta"));
    PageControl1->addTab(TabCadastro, QStringLiteral("Cadastro"));

    DBGrid1 = common::namedGrid("DBGrid1", &list_->model(), TabConsulta);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    DBGrid1->setAlternatingRowColors(true);
    for (int c = 0; c < 4; ++c)
        DBGrid1->setColumnWidth(c, 60);
    DBGrid1->setColumnWidth(4, 200);
    DBGrid1->setColumnWidth(5, 240);
    // A right click on the titles lets the operator choose the columns.
    DBGrid1->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    desktop::onSignal(DBGrid1->horizontalHeader(), &QHeaderView::customContextMenuRequested, this, QString(),
            [this] { common::SelecionaColunas(DBGrid1->horizontalHeader(), this); });
    keys_->keepEnter(DBGrid1);
    BtIncluir = common::namedButton("BtIncluir", QStringLiteral("  Incluir"), TabConsulta);
    BtAlterar = common::namedButton("BtAlterar", QStringLiteral("Alterar"), TabConsulta);
    BtExcluir = common::namedButton("BtExcluir", QStringLiteral("Excluir"), TabConsulta);
    BtFechar = common::namedButton("BtFechar", QStringLiteral("Fechar"), TabConsulta);
    auto* listBar = new QHBoxLayout;
    for (QPushButton* b : {BtIncluir, BtAlterar, BtExcluir, BtFechar})
        listBar->addWidget(b);
    listBar->addStretch(1);
    auto* consulta = new QVBoxLayout(TabConsulta);
    consulta->addWidget(DBGrid1, 1);
    consulta->addLayout(listBar);

    EdCliente = shownBox("EdCliente");
    EdOrdem = box("EdOrdem", 10);
    EdOrdem->setMaximumWidth(110);
    CbTipo = new QComboBox;
    CbTipo->setObjectName(QStringLiteral("CbTipo"));
    // Each kind's name is shown and its code is kept as item data. showRecord looks up the stored
    // Tipo by that code, and BtGravarClick saves currentData, so the code is what reaches the
    // table.
    for (const EmailKind& kind : emailKinds())
        CbTipo->addItem(kind.name, kind.code);
    EdDtManutencao = shownBox("EdDtManutencao");
    EdNome = box("EdNome", 60);
    EdEmail = box("EdEmail", 255);
    EdNome->setMinimumWidth(360);
    EdEmail->setMinimumWidth(360);
    BtGravar = common::namedButton("BtGravar", QStringLiteral("Gravar"), TabCadastro);
    BtCancelar = common::namedButton("BtCancelar", QStringLiteral("Cancelar"), TabCadastro);
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->addRow(QStringLiteral("Cliente"), EdCliente);
    form->addRow(QStringLiteral("Ordem"), EdOrdem);
    form->addRow(QStringLiteral("Tipo"), CbTipo);
    form->addRow(QStringLiteral("Dt Manutecao"), EdDtManutencao);
    form->addRow(QStringLiteral("Nome"), EdNome);
    form->addRow(QStringLiteral("Email"), EdEmail);
    auto* entryBar = new QHBoxLayout;
    entryBar->addWidget(BtGravar);
    entryBar->addWidget(BtCancelar);
    entryBar->addStretch(1);
    auto* cadastro = new QVBoxLayout(TabCadastro);
    cadastro->addLayout(form);
    cadastro->addStretch(1);
    cadastro->addLayout(entryBar);
    // Enter walks "Ordem", "Tipo", "Nome", "Email", "Gravar".
    setTabOrder(EdOrdem, CbTipo);
    setTabOrder(CbTipo, EdNome);
    setTabOrder(EdNome, EdEmail);
    setTabOrder(EdEmail, BtGravar);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(PageControl1);
    resize(860, 380);

    // Each handler runs through desktop::onSignal with its own message prefix. Fechar goes to
    // reject, so it gets the same pending-entry check as Esc and the title bar.
    desktop::onSignal(BtIncluir, &QPushButton::clicked, this, QStringLiteral("Erro ao incluir : "), [this] { BtIncluirClick(); });
    desktop::onSignal(BtAlterar, &QPushButton::clicked, this, QStringLiteral("Erro ao alterar : "), [this] { BtAlterarClick(); });
    desktop::onSignal(BtExcluir, &QPushButton::clicked, this, QStringLiteral("Erro ao excluir : "), [this] { BtExcluirClick(); });
    desktop::onSignal(BtGravar, &QPushButton::clicked, this, QStringLiteral("Erro ao gravar : "), [this] { BtGravarClick(); });
    desktop::onSignal(BtCancelar, &QPushButton::clicked, this, QStringLiteral("Erro ao cancelar : "), [this] { BtCancelarClick(); });
    desktop::onSignal(BtFechar, &QPushButton::clicked, this, QString(), [this] { reject(); });

    // If opening the table fails, the error is reported but the window still builds. reload and
    // setEntryMode run either way, so the window always starts on Consulta with focus on the grid.
    try {
        table_->open();
        list_->setOrder(2);
    } catch (const std::exception& e) {
        common::showStoreError(QStringLiteral("Erro ao abrir a tabela : "), e);
    }
    reload();
    setEntryMode(false);
}

TFoCadEmailsClifor::~TFoCadEmailsClifor()
{
    delete keys_;  // its preview reads the grid
}

// Entering shows only Cadastro and enables its fields, Gravar and Cancelar, while disabling the
// four list buttons. Leaving does the reverse and gives focus to the grid. EdCliente and
// EdDtManutencao are left out because they are read-only throughout.
void TFoCadEmailsClifor::setEntryMode(bool entering)
{
    common::showOnlyTab(PageControl1, entering ? TabCadastro : TabConsulta);
    for (QWidget* w : std::initializer_list<QWidget*>{EdOrdem, CbTipo, EdNome, EdEmail, BtGravar, BtCancelar})
        w->setEnabled(entering);
    for (QPushButton* b : {BtIncluir, BtAlterar, BtExcluir, BtFechar})
        b->setEnabled(!entering);
    if (!entering)
        DBGrid1->setFocus();
}

// The list is read again and the grid is placed on the row whose order matches `ordem`. A null
// order is passed on as an empty text.
void TFoCadEmailsClifor::reload(const QVariant& ordem)
{
    common::reloadAndStandOn(*list_, DBGrid1, ordem.isNull() ? QString() : ordem.toString());
}

// Returns null when the grid has no current cell, as with an empty list. Alterar, Excluir and
// Cancelar rely on that null.
QVariant TFoCadEmailsClifor::selectedOrder() const
{
    const QModelIndex i = DBGrid1->currentIndex();
    return i.isValid() ? list_->value(i.row(), QStringLiteral("Ordem")) : QVariant();
}

// Copies the table's current row into the Cadastro fields. A Tipo code that is not among the
// combo's data makes findData return -1, which leaves the combo with no selection. BtGravarClick
// then refuses to save until a kind is chosen.
void TFoCadEmailsClifor::showRecord()
{
    EdCliente->setText(table_->value(QStringLiteral("Cliente")).toString());
    const QVariant ordem = table_->value(QStringLiteral("Ordem"));
    EdOrdem->setText(ordem.isNull() ? QString() : ordem.toString());
    CbTipo->setCurrentIndex(CbTipo->findData(table_->value(QStringLiteral("Tipo")).toString()));
    EdDtManutencao->setText(common::columnText(table_->value(QStringLiteral("Dt_manutencao"))));
    EdNome->setText(table_->value(QStringLiteral("Nome")).toString());
    EdEmail->setText(table_->value(QStringLiteral("Email")).toString());
}

// The next order is computed before append, so a failed lookup appends nothing. A failure after
// append cancels the half-built row before the error is shown.
void TFoCadEmailsClifor::BtIncluirClick()
{
    try {
        const int next = nextEmailOrder(db_, filial_, client_);
        table_->append();
        table_->setValue(QStringLiteral("Filial"), filial_);
        table_->setValue(QStringLiteral("Cliente"), client_);
        table_->setValue(QStringLiteral("Ordem"), next);
    } catch (const std::exception& e) {
        if (common::entering(*table_))
            table_->cancel();
        common::showStoreError(QStringLiteral("Erro ao incluir : "), e);
        return;
    }
    showRecord();
    setEntryMode(true);
    // Focus starts on Tipo because Ordem is already filled with the next number.
    CbTipo->setFocus();
}

void TFoCadEmailsClifor::BtAlterarClick()
{
    // An empty list has nothing to change.
    const QVariant ordem = selectedOrder();
    if (ordem.isNull())
        return;
    try {
        // A row that is no longer in the table ends the change without a message.
        if (!table_->findKey({filial_, client_, ordem}))
            return;
    } catch (const std::exception& e) {
        common::showStoreError(QStringLiteral("Erro ao alterar : "), e);
        return;
    }
    // If EditaRegistro returns false, the row is not in edit and the window stays on Consulta.
    if (!common::EditaRegistro(*table_))
        return;
    showRecord();
    setEntryMode(true);
    EdOrdem->setFocus();
}

void TFoCadEmailsClifor::BtExcluirClick()
{
    const QVariant ordem = selectedOrder();
    if (ordem.isNull())
        return;
    if (desktop::dialogs().messageDlg(QStringLiteral("Confirma exclusao do registro"), desktop::MsgKind::Confirmation,
                                      desktop::Buttons::YesNo) != desktop::Answer::Yes)
        return;
    try {
        if (table_->findKey({filial_, client_, ordem}))
            table_->remove();
    } catch (const std::exception& e) {
        common::showStoreError(QStringLiteral("Erro ao excluir : "), e);
    }
    // The list is reloaded with no order to stand on, whether the remove worked or raised.
    reload();
}

void TFoCadEmailsClifor::BtGravarClick()
{
    // Gravar does nothing when no entry is in progress.
    if (!common::entering(*table_))
        return;
    // The kind is checked before the number, so a missing Tipo is the first thing reported.
    if (CbTipo->currentIndex() < 0) {
        desktop::dialogs().messageDlg(QStringLiteral("Selecione o tipo de cadastro..."), desktop::MsgKind::Error,
                                      desktop::Buttons::Ok);
        return;
    }
    // If the Ordem text can't be read as an integer, the save stops before anything is written.
    // The table stays in entry, with focus on Ordem.
    const desktop::Reading<qint64> ordem = desktop::readInteger(EdOrdem->text(), 1);
    if (!ordem.hasValue()) {
        desktop::dialogs().messageDlg(common::unreadableValueMessage(QStringLiteral("Ordem"), EdOrdem->text()),
                                      desktop::MsgKind::Error, desktop::Buttons::Ok);
        EdOrdem->setFocus();
        return;
    }
    const QString kind = CbTipo->currentData().toString();
    // Only the e-mail is trimmed; Nome is saved exactly as typed.
    const QString email = EdEmail->text().trimmed();
    try {
        // Ordem is written from the box, so both new and existing rows can take a different order.
        table_->setValue(QStringLiteral("Ordem"), ordem.value);
        table_->setValue(QStringLiteral("Tipo"), kind);
        table_->setValue(QStringLiteral("Nome"), EdNome->text());
        table_->setValue(QStringLiteral("Email"), email);
        // Dt_manutencao is set to today's date from desktop::clock on every save, whether the row
        // is new or changed.
        table_->setValue(QStringLiteral("Dt_manutencao"), desktop::clock().today());
        // Each post is committed at once: other workstations see it.
        table_->post();
    } catch (const std::exception& e) {
        // A number another workstation took, or the operator typed twice: the address
        // stays on "Cadastro" to be corrected or cancelled.
        common::showStoreError(QString(), e);
        return;
    }
    // The address is saved; its copy into the register's e-mail runs on its own, outside
    // any transaction, since it may have to ask the operator to wait for the client's row.
    try {
        // registerBox_ stays default unless setRegisterEmailBox was called, as AbreCadEmailsClifor
        // does before the window runs.
        const RegisterCopyResult copy = copyEmailToRegister(clientDb_, filial_, client_, kind, email, registerBox_);
        // Written stores the address for copiedToRegister, and Held warns the operator. Any other
        // outcome says nothing.
        if (copy.outcome == RegisterCopy::Written) {
            copied_ = copy.address;
            desktop::dialogs().showMessage(QStringLiteral("O email também foi adicionado ao cadastro do cliente!!!"));
        } else if (copy.outcome == RegisterCopy::Held) {
            desktop::dialogs().messageDlg(registerHeldMessage(), desktop::MsgKind::Warning, desktop::Buttons::Ok);
        }
    } catch (const std::exception& e) {
        // A failed copy is reported but leaves the saved address in place, and the window still
        // goes back to the list.
        common::showStoreError(QStringLiteral("Erro ao gravar : "), e);
    }
    setEntryMode(false);
    // The grid stands on the order that was saved, which may differ from the one appended if the
    // operator edited Ordem.
    reload(ordem.value);
}

// Only an entry in progress is cancelled. The grid then stands on its current order again.
void TFoCadEmailsClifor::BtCancelarClick()
{
    if (common::entering(*table_))
        table_->cancel();
    setEntryMode(false);
    reload(selectedOrder());
}

void TFoCadEmailsClifor::reject()
{
    // Esc, "Fechar" and the title bar: an address being entered is given up only when the
    // operator says so.
    if (!pending_->letGo())
        return;
    // The table is closed only after letGo allows it, and only then does the dialog close.
    table_->close();
    QDialog::reject();
}

// Enter on the grid or its viewport moves to the next column and wraps from the last to the first.
// For example, with 6 columns, column 5 goes to (5 + 1) % 6 = 0. The key is consumed even when
// there is no current cell, and every other event is passed on.
bool TFoCadEmailsClifor::gridKey(QWidget* control, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && DBGrid1 && (control == DBGrid1 || control == DBGrid1->viewport())) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            const QModelIndex i = DBGrid1->currentIndex();
            if (i.isValid())
                DBGrid1->setCurrentIndex(i.siblingAtColumn((i.column() + 1) % DBGrid1->model()->columnCount()));
            return true;
        }
    }
    return false;
}

// Nothing opens without the permission or if the window fails to build. The window is owned here,
// so it is destroyed on return, right after copiedToRegister is read.
QString AbreCadEmailsClifor(QWidget* parent, int filial, int client, const RegisterEmailBox& heldByRegister)
{
    if (!common::PermissaoOperador(QStringLiteral("AcessoCadEmailsClifor"), true))
        return {};
    std::unique_ptr<TFoCadEmailsClifor> window;
    try {
        window = std::make_unique<TFoCadEmailsClifor>(filial, client, nullptr, nullptr, parent);
        window->setRegisterEmailBox(heldByRegister);
    } catch (const std::exception& e) {
        common::showStoreError(QStringLiteral("Erro ao abrir a janela : "), e);
        return {};
    }
    desktop::execModal(*window);
    return window->copiedToRegister();
}

}  // namespace contacts
