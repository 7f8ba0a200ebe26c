#include "reports/ui/RelPorVendedor.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "common/ui/KeyPreview.h"
#include "reports/PorVendedor.h"
#include "reports/ReportSteps.h"
#include "reports/ui/ReportFields.h"

namespace reports {

TfoRelPorVendedor* foRelPorVendedor = nullptr;

namespace {

QGroupBox* group(QWidget* parent, const char* name, const QString& title)
{
    auto* g = new QGroupBox(title, parent);
    g->setObjectName(QString::fromLatin1(name));
    return g;
}

// "Inicial" and "Final" side by side inside a group.
void initialAndFinal(QGroupBox* box, QLineEdit* inicial, QLineEdit* final)
{
    auto* row = new QHBoxLayout(box);
    row->addWidget(new QLabel(QStringLiteral("Inicial"), box));
    row->addWidget(inicial);
    row->addSpacing(12);
    row->addWidget(new QLabel(QStringLiteral("Final"), box));
    row->addWidget(final);
    row->addStretch(1);
}

}  // namespace

TfoRelPorVendedor::TfoRelPorVendedor(QWidget* parent)
    : QWidget(parent, Qt::Window), ref_(foRelPorVendedor, this)
{
    setObjectName(QStringLiteral("foRelPorVendedor"));
    setWindowTitle(QStringLiteral("Relatório por Vendedor"));
    new common::EnterMovesFocus(this);

    CbVendedor = new QComboBox(this);
    CbVendedor->setObjectName(QStringLiteral("CbVendedor"));
    CbVendedor->setEditable(true);  // as in the suite: the list can be typed into
    CbVendedor->setInsertPolicy(QComboBox::NoInsert);
    CbVendedor->setMinimumWidth(320);

    GbTipo = group(this, "GbTipo", QStringLiteral(" Tipo "));
    RbContatos = new QRadioButton(QStringLiteral("Clientes com contatos realizados"), GbTipo);
    RbContatos->setObjectName(QStringLiteral("RbContatos"));
    RbAniversarios = new QRadioButton(QStringLiteral("Pessoas por data de aniversário"), GbTipo);
    RbAniversarios->setObjectName(QStringLiteral("RbAniversarios"));
    RbContatos->setChecked(true);
    {
        auto* column = new QVBoxLayout(GbTipo);
        column->addWidget(RbContatos);
        column->addWidget(RbAniversarios);
    }

    GbAniversario = group(this, "GbAniversario", QStringLiteral(" Dia/Mês de Aniversário "));
    EdAniverInicial = dayMonthField(GbAniversario, "EdAniverInicial");
    EdAniverFinal = dayMonthField(GbAniversario, "EdAniverFinal");
    initialAndFinal(GbAniversario, EdAniverInicial, EdAniverFinal);

    GbPeriodo = group(this, "GbPeriodo", QStringLiteral(" Período dos Contatos "));
    EdDataInicial = dateField(GbPeriodo, "EdDataInicial");
    EdDataFinal = dateField(GbPeriodo, "EdDataFinal");
    initialAndFinal(GbPeriodo, EdDataInicial, EdDataFinal);

    EdClienteInicial = field(this, "EdClienteInicial", QStringLiteral("000000"));
    EdClienteFinal = field(this, "EdClienteFinal", QStringLiteral("999999"));
    for (QLineEdit* e : {EdAniverInicial, EdAniverFinal, EdDataInicial, EdDataFinal, EdClienteInicial, EdClienteFinal})
        e->setFixedWidth(100);

    BotaoImprimir = button(this, "BotaoImprimir", QStringLiteral("Imprimir"));
    BotaoFechar = button(this, "BotaoFechar", QStringLiteral("Fechar"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Vendedor"), CbVendedor);
    auto* clients = new QHBoxLayout;
    clients->addWidget(EdClienteInicial);
    clients->addWidget(new QLabel(QStringLiteral("A"), this));
    clients->addWidget(EdClienteFinal);
    clients->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BotaoImprimir);
    buttons->addWidget(BotaoFechar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(GbTipo);
    layout->addWidget(GbAniversario);
    layout->addWidget(GbPeriodo);
    auto* clientForm = new QFormLayout;
    clientForm->addRow(QStringLiteral("Cliente"), clients);
    layout->addLayout(clientForm);
    layout->addStretch(1);
    layout->addLayout(buttons);
    resize(460, 360);

    connect(BotaoImprimir, &QPushButton::clicked, this, [this] { BotaoImprimirClick(); });
    connect(BotaoFechar, &QPushButton::clicked, this, [this] { close(); });
}

void TfoRelPorVendedor::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())  // shown by the program, not restored from the task bar
        FormShow();
}

void TfoRelPorVendedor::FormShow()
{
    refill(CbVendedor, [] { return vendedorEntries(kFilial); }, kTodosVendedores);
}

PorVendedorRequest TfoRelPorVendedor::request() const
{
    PorVendedorRequest r;
    r.filial = kFilial;
    r.vendedor = CbVendedor->currentText();
    r.tipo = RbAniversarios->isChecked() ? PorVendedorTipo::Aniversarios : PorVendedorTipo::Contatos;
    r.de = EdDataInicial->text();
    r.ate = EdDataFinal->text();
    r.clienteDe = EdClienteInicial->text();
    r.clienteAte = EdClienteFinal->text();
    return r;
}

void TfoRelPorVendedor::BotaoImprimirClick()
{
    if (!choosePrint())
        return;
    if (printPorVendedor(request()))
        close();
}

QWidget* openRelPorVendedor()
{
    return shell::showSingle<TfoRelPorVendedor>(foRelPorVendedor);
}

}  // namespace reports
