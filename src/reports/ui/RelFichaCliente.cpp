#include "reports/ui/RelFichaCliente.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "common/ui/KeyPreview.h"
#include "reports/FichaCliente.h"
#include "reports/ReportSteps.h"
#include "reports/ui/ReportFields.h"

namespace reports {

TfoRelFichaCliente* foRelFichaCliente = nullptr;

TfoRelFichaCliente::TfoRelFichaCliente(QWidget* parent)
    : QWidget(parent, Qt::Window), ref_(foRelFichaCliente, this)
{
    setObjectName(QStringLiteral("foRelFichaCliente"));
    setWindowTitle(QStringLiteral("Relat. Dados do Cliente p/Vendedor"));
    new common::EnterMovesFocus(this);

    CbVendedor = new QComboBox(this);
    CbVendedor->setObjectName(QStringLiteral("CbVendedor"));
    CbVendedor->setEditable(true);  // as in the suite: the list can be typed into
    CbVendedor->setInsertPolicy(QComboBox::NoInsert);
    CbVendedor->setMinimumWidth(320);

    CkSoComDados = new QCheckBox(QStringLiteral("Imprimir só clientes c/ alguma pessoa ou equipamento"), this);
    CkSoComDados->setObjectName(QStringLiteral("CkSoComDados"));

    BotaoImprimir = button(this, "BotaoImprimir", QStringLiteral("Imprimir"));
    BotaoFechar = button(this, "BotaoFechar", QStringLiteral("Fechar"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Vendedor"), CbVendedor);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BotaoImprimir);
    buttons->addWidget(BotaoFechar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(CkSoComDados);
    layout->addStretch(1);
    layout->addLayout(buttons);
    resize(440, 120);

    connect(BotaoImprimir, &QPushButton::clicked, this, [this] { BotaoImprimirClick(); });
    connect(BotaoFechar, &QPushButton::clicked, this, [this] { close(); });
}

void TfoRelFichaCliente::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())  // shown by the program, not restored from the task bar
        FormShow();
}

void TfoRelFichaCliente::FormShow()
{
    refill(CbVendedor, [] { return vendedorEntries(kFilial); }, kTodosVendedores);
}

FichaClienteRequest TfoRelFichaCliente::request() const
{
    FichaClienteRequest r;
    r.filial = kFilial;
    r.vendedor = CbVendedor->currentText();
    r.soComPessoaOuEquipamento = CkSoComDados->isChecked();
    return r;
}

void TfoRelFichaCliente::BotaoImprimirClick()
{
    if (!choosePrint())
        return;
    if (printFichaCliente(request()))
        close();
}

QWidget* openRelFichaCliente()
{
    return shell::showSingle<TfoRelFichaCliente>(foRelFichaCliente);
}

}  // namespace reports
