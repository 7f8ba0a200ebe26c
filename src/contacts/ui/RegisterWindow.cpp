#include "contacts/ui/RegisterWindow.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "common/RecordLock.h"
#include "contacts/OrderedList.h"
#include "common/ui/KeyPreview.h"
#include "contacts/ui/ListPanel.h"
#include "desktop/Dialogs.h"
#include "store/Database.h"
#include "store/Error.h"

namespace contacts {

RegisterWindow::RegisterWindow(const Setup& setup, std::shared_ptr<store::Database> db,
                               std::unique_ptr<OrderedList> list, QWidget* parent)
    : QWidget(parent, Qt::Window), setup_(setup), db_(std::move(db)), list_(std::move(list)), table_(db_, setup.table)
{
    setObjectName(setup.objectName);
    setWindowTitle(setup.caption);
    new common::EnterMovesFocus(this);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabLista = new QWidget;
    TabLista->setObjectName(QStringLiteral("TabLista"));
    TabCadastro = new QWidget;
    TabCadastro->setObjectName(QStringLiteral("TabCadastro"));
    PageControl1->addTab(TabLista, QStringLiteral("Lista"));
    PageControl1->addTab(TabCadastro, QStringLiteral("Cadastro"));

    panel_ = new ListPanel(*list_, TabLista);
    DBGrid1 = panel_->grid;
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    EdPesquisa = panel_->search;
    EdPesquisa->setObjectName(QStringLiteral("EdPesquisa"));
    BotaoIncluir = namedButton("BotaoIncluir", QStringLiteral("Incluir"), TabLista);
    BotaoAlterar = namedButton("BotaoAlterar", QStringLiteral("Alterar"), TabLista);
    BotaoExcluir = namedButton("BotaoExcluir", QStringLiteral("Excluir"), TabLista);
    BotaoFechar = namedButton("BotaoFechar", QStringLiteral("Fechar"), TabLista);
    auto* bar = new QHBoxLayout;
    bar->addWidget(panel_->caption);
    bar->addWidget(EdPesquisa, 1);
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

    connect(BotaoIncluir, &QPushButton::clicked, this, [this] { BotaoIncluirClick(); });
    connect(BotaoAlterar, &QPushButton::clicked, this, [this] { BotaoAlterarClick(); });
    connect(BotaoExcluir, &QPushButton::clicked, this, [this] { BotaoExcluirClick(); });
    connect(BotaoFechar, &QPushButton::clicked, this, [this] { close(); });
    connect(BotaoGravar, &QPushButton::clicked, this, [this] { BotaoGravarClick(); });
    connect(BotaoCancelar, &QPushButton::clicked, this, [this] { BotaoCancelarClick(); });
}

RegisterWindow::~RegisterWindow() = default;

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
    showOnlyTab(PageControl1, tab);
}

void RegisterWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    try {
        if (!table_.isOpen())
            table_.open();
        refreshChoices();
    } catch (const std::exception& e) {
        showStoreError(QStringLiteral("Erro ao abrir a tabela : "), e);
    }
    showOnly(TabLista);
    panel_->load(setup_.firstOrder);
    EdPesquisa->setFocus();
}

void RegisterWindow::closeEvent(QCloseEvent* event)
{
    if (table_.state() == store::CursorState::Edit || table_.state() == store::CursorState::Insert)
        table_.cancel();
    table_.close();
    QWidget::closeEvent(event);
}

void RegisterWindow::openRecord(bool isNew)
{
    try {
        refreshChoices();
    } catch (const std::exception& e) {
        showStoreError(QStringLiteral("Erro ao ler as listas : "), e);
    }
    showRecord(table_, isNew);
    showOnly(TabCadastro);
    firstField()->setFocus();
}

void RegisterWindow::BotaoIncluirClick()
{
    try {
        table_.append();
        startNew(table_);
    } catch (const std::exception& e) {
        if (table_.state() == store::CursorState::Insert)
            table_.cancel();
        showStoreError(QStringLiteral("Erro ao incluir : "), e);
        return;
    }
    openRecord(true);
}

void RegisterWindow::BotaoAlterarClick()
{
    const QVariantList key = selectedKey();
    if (key.isEmpty())
        return;
    try {
        if (!table_.findKey(key))
            return;
    } catch (const std::exception& e) {
        showStoreError(QStringLiteral("Erro ao alterar : "), e);
        return;
    }
    if (!common::EditaRegistro(table_))
        return;
    openRecord(false);
}

void RegisterWindow::BotaoExcluirClick()
{
    const auto confirmed = [this] {
        return desktop::dialogs().messageDlg(setup_.deleteQuestion, desktop::MsgKind::Confirmation,
                                             desktop::Buttons::YesNo) == desktop::Answer::Yes;
    };
    const QVariantList key = selectedKey();
    try {
        if (setup_.findBeforeAsking) {
            if (!key.isEmpty() && table_.findKey(key) && confirmed()) {
                table_.remove();
                panel_->reload();
            }
        } else if (confirmed()) {
            if (!key.isEmpty() && table_.findKey(key))
                table_.remove();
            panel_->reload();
        }
    } catch (const std::exception& e) {
        showStoreError(QStringLiteral("Erro ao excluir : "), e);
    }
    DBGrid1->setFocus();
}

void RegisterWindow::BotaoGravarClick()
{
    try {
        keepRecord(table_);
    } catch (const std::exception& e) {
        showStoreError(QStringLiteral("Erro ao gravar : "), e);
        return;
    }
    // A refused write (another workstation took the code, the record is locked) keeps the
    // entry on screen.
    if (!common::GravaRegistro(table_))
        return;
    showOnly(TabLista);
    panel_->reload();
    EdPesquisa->setFocus();
}

void RegisterWindow::BotaoCancelarClick()
{
    if (table_.state() == store::CursorState::Edit || table_.state() == store::CursorState::Insert)
        table_.cancel();
    showOnly(TabLista);
    EdPesquisa->setFocus();
}

}  // namespace contacts
