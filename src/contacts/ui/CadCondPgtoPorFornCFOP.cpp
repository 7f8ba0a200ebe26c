/*
 * Provides a record window for the payment term given to each operation code and complement of the
 * login branch. A list tab shows the rows through list_, and an entry tab holds the code,
 * complement, read-only nature description and term combo. RecordWindow supplies the edited row
 * (record()) and the entry steps that the button handlers call: startEntry, editEntry, removeEntry
 * and cancelEntry. setEntryMode swaps the visible tab and the enabled buttons around each entry.
 * Leaving the code or complement box looks up the nature, caught through the EnterMovesFocus
 * preview. One window at a time is kept through the global pointer.
 */
#include "contacts/ui/CadCondPgtoPorFornCFOP.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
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
#include "common/ui/RowsAbove.h"
#include "common/OrderedList.h"
#include "common/RecordLock.h"
#include "common/StoreError.h"
#include "common/TextRoutines.h"
#include "common/ui/KeyPreview.h"
#include "common/ui/WindowParts.h"
#include "contacts/CfopTerms.h"
#include "desktop/Dialogs.h"
#include "desktop/ui/Guard.h"
#include "shell/LoginContext.h"
#include "store/Database.h"
#include "store/Table.h"

namespace contacts {

// showSingle reads this pointer in AbreCadCondPgtoPorFornCFOP, so a second call reuses the open
// window instead of creating another.
TfoCadCondPgtoPorFornCFOP* foCadCondPgtoPorFornCFOP = nullptr;

namespace {

const QString kTable = QStringLiteral("ConPagPorFornCFOP.DB");

// A null database falls back to the one opened under the company alias.
std::shared_ptr<store::Database> companyDb(std::shared_ptr<store::Database> db)
{
    return db ? std::move(db) : store::Aliases::database(QString::fromLatin1(clifor::kCompanyAlias));
}

}  // namespace

// The base is initialized before the members, so it gets its copy of `db` before db_'s initializer
// moves it. Building list_ from db_ relies on db_ being declared before list_.
TfoCadCondPgtoPorFornCFOP::TfoCadCondPgtoPorFornCFOP(const QString& nome, std::shared_ptr<store::Database> db,
                                                     QWidget* parent)
    : RecordWindow(companyDb(db), kTable, parent),
      ref_(foCadCondPgtoPorFornCFOP, this),
      db_(companyDb(std::move(db))),
      list_(cfopTermList(db_))
{
    setObjectName(QStringLiteral("foCadCondPgtoPorFornCFOP"));
    setWindowTitle(QStringLiteral("Cadastro de Condições de Pagamento por CFOP"));
    keys_ = new common::EnterMovesFocus(this);
    // The preview sees the events of the window's controls. leaving always answers false, so no
    // event is swallowed.
    keys_->setPreview([this](QWidget* control, QEvent* event) { return leaving(control, event); });

    LbNome = common::boldLabel(nome, this);
    LbNome->setObjectName(QStringLiteral("LbNome"));
    LbNome->setAlignment(Qt::AlignCenter);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabLista = common::namedPage("TabLista");
    TabCadastro = common::namedPage("TabCadastro");
    PageControl1->addTab(TabLista, QStringLiteral("Lista"));
    PageControl1->addTab(TabCadastro, QStringLiteral("Cadastro"));

    DBGrid1 = common::namedGrid("DBGrid1", &list_->model(), TabLista);
    DBGrid1->setColumnWidth(TermColumn, 280);
    auto* lista = new QVBoxLayout(TabLista);
    lista->addWidget(DBGrid1);

    EdCFOP = new QLineEdit;
    EdCFOP->setObjectName(QStringLiteral("EdCFOP"));
    EdCFOP->setMaxLength(6);
    EdCFOP->setMaximumWidth(80);
    EdComplCFOP = new QLineEdit;
    EdComplCFOP->setObjectName(QStringLiteral("EdComplCFOP"));
    EdComplCFOP->setMaxLength(1);
    EdComplCFOP->setMaximumWidth(40);
    // Complements are letters, kept in upper case.
    connect(EdComplCFOP, &QLineEdit::textEdited, EdComplCFOP, [this](const QString& t) {
        if (t != t.toUpper())
            EdComplCFOP->setText(t.toUpper());
    });
    EdNatureza = new QLineEdit;
    EdNatureza->setObjectName(QStringLiteral("EdNatureza"));
    // The description is only filled by the nature lookups; the operator cannot type or tab into
    // it.
    EdNatureza->setReadOnly(true);
    EdNatureza->setFocusPolicy(Qt::NoFocus);
    EdNatureza->setMinimumWidth(320);
    CbCondPgto = new QComboBox;
    CbCondPgto->setObjectName(QStringLiteral("CbCondPgto"));
    CbCondPgto->setMinimumWidth(280);
    auto* cfop = new QHBoxLayout;
    cfop->addWidget(EdCFOP);
    cfop->addWidget(EdComplCFOP);
    cfop->addWidget(EdNatureza, 1);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("CFOP"), cfop);
    form->addRow(QStringLiteral("Cond. Pgto."), CbCondPgto);
    auto* cadastro = new QVBoxLayout(TabCadastro);
    cadastro->addLayout(form);
    cadastro->addStretch(1);

    BtIncluir = common::namedButton("BtIncluir", QStringLiteral("Incluir"), this);
    BtAlterar = common::namedButton("BtAlterar", QStringLiteral("Alterar"), this);
    BtExcluir = common::namedButton("BtExcluir", QStringLiteral("Excluir"), this);
    BtGravar = common::namedButton("BtGravar", QStringLiteral("Gravar"), this);
    BtCancelar = common::namedButton("BtCancelar", QStringLiteral("Cancelar"), this);
    BtFechar = common::namedButton("BtFechar", QStringLiteral("Fechar"), this);
    auto* bar = new QHBoxLayout;
    for (QPushButton* b : {BtIncluir, BtAlterar, BtExcluir, BtGravar, BtCancelar, BtFechar})
        bar->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(LbNome);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(bar);
    resize(620, 380);

    desktop::onSignal(BtIncluir, &QPushButton::clicked, this, QStringLiteral("Erro ao incluir : "), [this] { BtIncluirClick(); });
    desktop::onSignal(BtAlterar, &QPushButton::clicked, this, QStringLiteral("Erro ao alterar : "), [this] { BtAlterarClick(); });
    desktop::onSignal(BtExcluir, &QPushButton::clicked, this, QStringLiteral("Erro ao excluir : "), [this] { BtExcluirClick(); });
    desktop::onSignal(BtGravar, &QPushButton::clicked, this, QStringLiteral("Erro ao gravar : "), [this] { BtGravarClick(); });
    desktop::onSignal(BtCancelar, &QPushButton::clicked, this, QStringLiteral("Erro ao cancelar : "), [this] { BtCancelarClick(); });
    desktop::onSignal(BtFechar, &QPushButton::clicked, this, QString(), [this] { close(); });
}

TfoCadCondPgtoPorFornCFOP::~TfoCadCondPgtoPorFornCFOP()
{
    delete keys_;  // its preview reads the boxes
}

void TfoCadCondPgtoPorFornCFOP::showEvent(QShowEvent* event)
{
    RecordWindow::showEvent(event);
    // A spontaneous show comes from the window system, as when a minimized window is restored. It
    // returns here so the table and list are not reopened and reread.
    if (event->spontaneous())
        return;
    openTable();
    try {
        // A failed ordering is only reported; the list is still reloaded below.
        list_->setOrder(CfopColumn);
    } catch (const std::exception& e) {
        common::showStoreError(QStringLiteral("Erro ao ler a lista : "), e);
    }
    reload();
    // The mode follows the record's state, so a window shown mid-entry opens on the entry tab.
    setEntryMode(common::entering(record()));
}

void TfoCadCondPgtoPorFornCFOP::setEntryMode(bool entering)
{
    // During an entry only Gravar and Cancelar are enabled and only the entry tab is shown, so no
    // other entry can start and the window cannot be closed by its button.
    common::showOnlyTab(PageControl1, entering ? TabCadastro : TabLista);
    for (QPushButton* b : {BtIncluir, BtAlterar, BtExcluir, BtFechar})
        b->setEnabled(!entering);
    BtGravar->setEnabled(entering);
    BtCancelar->setEnabled(entering);
    if (!entering)
        DBGrid1->setFocus();
}

void TfoCadCondPgtoPorFornCFOP::reload()
{
    common::reloadAndStandOn(*list_, DBGrid1);
}

// Each item's data is the term code, which findData and currentData map back to Vct_Codigo. Index
// −1 leaves no term chosen, and Gravar then writes an invalid QVariant as the term.
void TfoCadCondPgtoPorFornCFOP::fillTerms(int filial)
{
    CbCondPgto->clear();
    try {
        for (const PaymentTerm& term : paymentTerms(db_, filial))
            CbCondPgto->addItem(term.description, term.code);
    } catch (const std::exception& e) {
        common::showStoreError(QStringLiteral("Erro ao ler a lista : "), e);
    }
    CbCondPgto->setCurrentIndex(-1);
}

// The key is Filial, CFOP, ComplCFOP of the grid's current row, the table's primary key in its
// order; it is empty when the grid has no current row.
QVariantList TfoCadCondPgtoPorFornCFOP::selectedKey() const
{
    const QModelIndex i = DBGrid1->currentIndex();
    if (!i.isValid())
        return {};
    return {list_->value(i.row(), QStringLiteral("Filial")), list_->value(i.row(), QStringLiteral("CFOP")),
            list_->value(i.row(), QStringLiteral("ComplCFOP"))};
}

void TfoCadCondPgtoPorFornCFOP::BtIncluirClick()
{
    const int filial = shell::loginContext().Filial;
    // The new row takes the login branch before the boxes are shown. When startEntry refuses,
    // nothing on screen changes.
    if (!startEntry([filial](store::Table& t) { t.setValue(QStringLiteral("Filial"), filial); }))
        return;
    fillTerms(filial);
    EdCFOP->clear();
    EdComplCFOP->clear();
    EdNatureza->clear();
    // Both boxes are re-enabled because an earlier Alterar leaves them disabled.
    EdCFOP->setEnabled(true);
    EdComplCFOP->setEnabled(true);
    setEntryMode(true);
    EdCFOP->setFocus();
}

void TfoCadCondPgtoPorFornCFOP::BtAlterarClick()
{
    // An empty list has nothing to change: nothing is asked or said.
    const QVariantList key = selectedKey();
    if (!editEntry(key))
        return;
    const store::Table& t = record();
    // The terms are those of the row's branch. findData then returns −1, and so shows no term,
    // when the stored code is no longer offered.
    fillTerms(t.value(QStringLiteral("Filial")).toInt());
    EdCFOP->setText(t.value(QStringLiteral("CFOP")).toString());
    EdComplCFOP->setText(t.value(QStringLiteral("ComplCFOP")).toString());
    CbCondPgto->setCurrentIndex(CbCondPgto->findData(t.value(QStringLiteral("Vct_Codigo"))));
    // The code and its complement identify the row.
    EdCFOP->setEnabled(false);
    EdComplCFOP->setEnabled(false);
    setEntryMode(true);
    CbCondPgto->setFocus();
    // The description is read after entry mode is on, so a failed read is only reported and the
    // edit stays open.
    try {
        if (const auto found = natureDescription(db_, t.value(QStringLiteral("CFOP")).toInt(),
                                                 t.value(QStringLiteral("ComplCFOP")).toString()))
            EdNatureza->setText(*found);
    } catch (const std::exception& e) {
        common::showStoreError(QStringLiteral("Erro ao ler a lista : "), e);
    }
}

void TfoCadCondPgtoPorFornCFOP::BtExcluirClick()
{
    const QVariantList key = selectedKey();
    if (key.isEmpty())
        return;
    // The list is reloaded whether or not the removal was confirmed.
    removeEntry(
        key,
        [] {
            return desktop::dialogs().messageDlg(QStringLiteral("Confirma exclusão deste registro ?"),
                                                 desktop::MsgKind::Confirmation,
                                                 desktop::Buttons::YesNo) == desktop::Answer::Yes;
        },
        false);
    reload();
}

void TfoCadCondPgtoPorFornCFOP::lookUpNature()
{
    // The lookup runs only on a new entry. During Alterar the code box is disabled, and its nature
    // was already shown.
    if (!common::entering(record()) || !EdCFOP->isEnabled())
        return;
    const QString typed = EdCFOP->text().trimmed();
    if (typed.isEmpty())
        return;
    const desktop::Reading<qint64> cfop = readCfop(typed);
    if (!cfop.hasValue()) {
        desktop::dialogs().messageDlg(common::notAnIntegerMessage(typed), desktop::MsgKind::Error,
                                      desktop::Buttons::Ok);
        return;
    }
    try {
        // The complement is taken as typed, possibly empty. "1102" with "B" looks up 1102/"B", and
        // "1102" alone looks up 1102 with an empty complement.
        if (const auto found = natureDescription(db_, static_cast<int>(cfop.value), EdComplCFOP->text()))
            EdNatureza->setText(*found);
        else
            // Reported, not refused; the description of the last nature found stays.
            desktop::dialogs().messageDlg(QStringLiteral("Natureza de Operação não Cadastrada."),
                                          desktop::MsgKind::Information, desktop::Buttons::Ok);
    } catch (const std::exception& e) {
        common::showStoreError(QStringLiteral("Erro na pesquisa : "), e);
    }
}

void TfoCadCondPgtoPorFornCFOP::BtGravarClick()
{
    if (!common::entering(record()))
        return;
    // Gravar reads the code again rather than trusting the last lookup. Focus returns to the box
    // only when it is enabled, which is never during Alterar.
    const desktop::Reading<qint64> cfop = readCfop(EdCFOP->text());
    if (!cfop.hasValue()) {
        desktop::dialogs().messageDlg(common::notAnIntegerMessage(EdCFOP->text()), desktop::MsgKind::Error,
                                      desktop::Buttons::Ok);
        if (EdCFOP->isEnabled())
            EdCFOP->setFocus();
        return;
    }
    try {
        store::Table& t = record();
        t.setValue(QStringLiteral("CFOP"), cfop.value);
        t.setValue(QStringLiteral("ComplCFOP"), EdComplCFOP->text());
        t.setValue(QStringLiteral("Vct_Codigo"), CbCondPgto->currentData());
        t.post();
    } catch (const std::exception& e) {
        // A code and complement already given a term: the entry stays to be corrected.
        common::showStoreError(QString(), e);
        return;
    }
    // The list mode and reload come only after a successful post.
    setEntryMode(false);
    reload();
}

void TfoCadCondPgtoPorFornCFOP::BtCancelarClick()
{
    // The entry is dropped before the mode switch, so the list is reloaded without the unsaved
    // row.
    cancelEntry();
    setEntryMode(false);
    reload();
}

bool TfoCadCondPgtoPorFornCFOP::leaving(QWidget* control, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && (control == EdCFOP || control == EdComplCFOP)) {
        // A message box taking the focus is not the operator leaving the box; "Gravar"
        // reads the code itself and "Cancelar" drops it.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // The check relies on focusWidget already naming the widget that receives the focus when
        // the focus-out is delivered.
        QWidget* next = QApplication::focusWidget();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && next != BtGravar &&
            next != BtCancelar)
            lookUpNature();
    }
    return false;
}

// The window deletes itself on close, so the next call builds a new one. The label is set on every
// call, so reopening an open window under another name renames it. Errors are reported and give
// nullptr.
TfoCadCondPgtoPorFornCFOP* AbreCadCondPgtoPorFornCFOP(const QString& nome)
{
    try {
        TfoCadCondPgtoPorFornCFOP* w =
            desktop::showSingle<TfoCadCondPgtoPorFornCFOP>(foCadCondPgtoPorFornCFOP, [nome] {
                auto* created = new TfoCadCondPgtoPorFornCFOP(nome);
                created->setAttribute(Qt::WA_DeleteOnClose);
                return created;
            });
        w->LbNome->setText(nome);
        return w;
    } catch (const std::exception& e) {
        common::showStoreError(QStringLiteral("Erro ao abrir a janela : "), e);
        return nullptr;
    }
}

}  // namespace contacts
