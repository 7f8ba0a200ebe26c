/*
 * Builds the shared two-tab catalogue window and drives its entry cycle. The constructor lays out
 * the list tab, with the grid and search box taken from a ListPanel over the owned ordered list,
 * and the entry tab, with the form that subclasses fill plus Gravar and Cancelar. It then wires
 * every button. A program-driven show opens the table and loads the list; Incluir and Alterar pass
 * through the RecordWindow steps startEntry or editEntry and, only when those succeed, move to the
 * entry tab, while Gravar and Cancelar return to the list.
 */
#include "contacts/ui/RegisterWindow.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "common/ui/KeyPreview.h"
#include "common/ui/ListPanel.h"
#include "common/ui/WindowParts.h"
#include "common/StoreError.h"
#include "desktop/Dialogs.h"
#include "desktop/ui/Guard.h"

namespace contacts {

using common::namedButton;

// Base classes are initialised first, so RecordWindow receives db before db_ takes it with
// std::move; list_ is set here because the ListPanel built below works on *list_ and so needs it
// to live as long as the window.
RegisterWindow::RegisterWindow(const Setup& setup, std::shared_ptr<store::Database> db,
                               std::unique_ptr<common::OrderedList> list, QWidget* parent)
    : common::RecordWindow(db, setup.table, parent), setup_(setup), db_(std::move(db)), list_(std::move(list))
{
    setObjectName(setup.objectName);
    setWindowTitle(setup.caption);
    new common::EnterMovesFocus(this);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabLista = common::namedPage("TabLista");
    TabCadastro = common::namedPage("TabCadastro");
    PageControl1->addTab(TabLista, QStringLiteral("Lista"));
    PageControl1->addTab(TabCadastro, QStringLiteral("Cadastro"));

    panel_ = new common::ListPanel(*list_, TabLista);
    panel_->name("DBGrid1", "EdPesquisa");
    DBGrid1 = panel_->grid;
    EdPesquisa = panel_->search;
    BotaoIncluir = namedButton("BotaoIncluir", QStringLiteral("Incluir"), TabLista);
    BotaoAlterar = namedButton("BotaoAlterar", QStringLiteral("Alterar"), TabLista);
    BotaoExcluir = namedButton("BotaoExcluir", QStringLiteral("Excluir"), TabLista);
    BotaoFechar = namedButton("BotaoFechar", QStringLiteral("Fechar"), TabLista);
    auto* bar = new QHBoxLayout;
    bar->addWidget(panel_->caption);
    bar->addWidget(EdPesquisa, 1);
    // The buttons sit right of the search box, which takes the spare width (stretch 1), in the
    // order Incluir, Alterar, Excluir, Fechar.
    for (QPushButton* b : {BotaoIncluir, BotaoAlterar, BotaoExcluir, BotaoFechar})
        bar->addWidget(b);
    auto* lista = new QVBoxLayout(TabLista);
    lista->addWidget(DBGrid1, 1);
    lista->addLayout(bar);

    form_ = new QFormLayout;
    BotaoGravar = namedButton("BotaoGravar", QStringLiteral("Gravar"), TabCadastro);
    BotaoCancelar = namedButton("BotaoCancelar", QStringLiteral("Cancelar"), TabCadastro);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BotaoGravar);
    buttons->addWidget(BotaoCancelar);
    auto* cadastro = new QVBoxLayout(TabCadastro);
    cadastro->addLayout(form_);
    cadastro->addStretch(1);
    cadastro->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(PageControl1);
    resize(720, 420);

    // Each handler goes through desktop::onSignal together with a text naming the action ("Erro ao
    // incluir : "); Fechar gets an empty text and only closes the window.
    desktop::onSignal(BotaoIncluir, &QPushButton::clicked, this, QStringLiteral("Erro ao incluir : "), [this] { BotaoIncluirClick(); });
    desktop::onSignal(BotaoAlterar, &QPushButton::clicked, this, QStringLiteral("Erro ao alterar : "), [this] { BotaoAlterarClick(); });
    desktop::onSignal(BotaoExcluir, &QPushButton::clicked, this, QStringLiteral("Erro ao excluir : "), [this] { BotaoExcluirClick(); });
    desktop::onSignal(BotaoFechar, &QPushButton::clicked, this, QString(), [this] { close(); });
    desktop::onSignal(BotaoGravar, &QPushButton::clicked, this, QStringLiteral("Erro ao gravar : "), [this] { BotaoGravarClick(); });
    desktop::onSignal(BotaoCancelar, &QPushButton::clicked, this, QStringLiteral("Erro ao cancelar : "), [this] { BotaoCancelarClick(); });
}

RegisterWindow::~RegisterWindow() = default;

// Appends a row to form_, so subclasses get the code row at whatever position they call this in;
// disabled as well as read-only, it never takes focus.
QLineEdit* RegisterWindow::addCodeField()
{
    auto* code = new QLineEdit(TabCadastro);
    code->setObjectName(QStringLiteral("EdCodigo"));
    code->setReadOnly(true);
    code->setEnabled(false);
    code->setMaximumWidth(90);
    form_->addRow(QStringLiteral("Código"), code);
    return code;
}

void RegisterWindow::showOnly(QWidget* tab)
{
    common::showOnlyTab(PageControl1, tab);
}

// Spontaneous shows come from the window system, such as restoring a minimised window, and return
// early so the list keeps its position; only a show requested by the program reopens the table,
// hides the entry tab and reloads the list in Setup::firstOrder.
void RegisterWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    openTable([this] { refreshChoices(); });
    showOnly(TabLista);
    panel_->load(setup_.firstOrder);
    EdPesquisa->setFocus();
}

// A failure to read the drop-down lists is reported but does not stop the record from being shown
// and the entry tab from opening.
void RegisterWindow::openRecord(bool isNew)
{
    try {
        refreshChoices();
    } catch (const std::exception& e) {
        common::showStoreError(QStringLiteral("Erro ao ler as listas : "), e);
    }
    showRecord(record(), isNew);
    showOnly(TabCadastro);
    firstField()->setFocus();
}

void RegisterWindow::BotaoIncluirClick()
{
    // startEntry gets a callback that lets the subclass key the freshly appended row; when it
    // fails the window stays on the list.
    if (startEntry([this](store::Table& t) { startNew(t); }))
        openRecord(true);
}

void RegisterWindow::BotaoAlterarClick()
{
    // selectedKey is empty when the list is empty; editEntry decides from it whether there is a
    // record to put into edit.
    if (editEntry(selectedKey()))
        openRecord(false);
}

void RegisterWindow::BotaoExcluirClick()
{
    // The question is handed over as a callback, so removeEntry chooses whether to ask before or
    // after looking the row up (Setup::findBeforeAsking).
    const auto confirmed = [this] {
        return desktop::dialogs().messageDlg(setup_.deleteQuestion, desktop::MsgKind::Confirmation,
                                             desktop::Buttons::YesNo) == desktop::Answer::Yes;
    };
    const Removal removal = removeEntry(selectedKey(), confirmed, setup_.findBeforeAsking);
    // Asked first, the list is read again whatever was found; asked only when found, only
    // after the row went.
    if (removal == Removal::Removed || (removal == Removal::NotFound && !setup_.findBeforeAsking))
        panel_->reload();
    // Focus goes back to the grid whatever the outcome, including a refused deletion.
    DBGrid1->setFocus();
}

void RegisterWindow::BotaoGravarClick()
{
    // A refused write (another workstation took the code, the record is locked) keeps the
    // entry on screen.
    if (!saveEntry([this](store::Table& t) { keepRecord(t); }))
        return;
    // The list is read again only after a successful write, so the new or changed row shows up.
    showOnly(TabLista);
    panel_->reload();
    EdPesquisa->setFocus();
}

void RegisterWindow::BotaoCancelarClick()
{
    // Nothing was written, so the list is shown as it was, without a reload.
    cancelEntry();
    showOnly(TabLista);
    EdPesquisa->setFocus();
}

}  // namespace contacts
