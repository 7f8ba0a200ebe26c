/*
 * Builds the client-data-by-salesperson report window. It has a salesperson list, refilled each
 * time FormShow runs, and a check box that limits the report to clients with some person or
 * equipment. Printing first asks where to print, then builds the request from kFilial and the two
 * fields. The window closes only when printFichaCliente returns true.
 */
#include "reports/ui/RelFichaCliente.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>

#include "reports/FichaCliente.h"
#include "reports/ReportSteps.h"
#include "reports/ui/ReportFields.h"

namespace reports {

TfoRelFichaCliente* foRelFichaCliente = nullptr;

TfoRelFichaCliente::TfoRelFichaCliente(QWidget* parent)
    : ReportWindow("foRelFichaCliente", QStringLiteral("Relat. Dados do Cliente p/Vendedor"), parent),
      ref_(foRelFichaCliente, this)
{
    CbVendedor = entryList(this, "CbVendedor", 320);

    CkSoComDados = new QCheckBox(QStringLiteral("Imprimir só clientes c/ alguma pessoa ou equipamento"), this);
    CkSoComDados->setObjectName(QStringLiteral("CkSoComDados"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Vendedor"), CbVendedor);
    body()->addLayout(form);
    body()->addWidget(CkSoComDados);
    finishLayout(440, 120);
}

void TfoRelFichaCliente::FormShow()
{
    // The entries are read for kFilial, the same branch that request() uses, and kTodosVendedores
    // is passed alongside them.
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
    // When printing returns false, the window stays open with its choices.
    if (printFichaCliente(request()))
        close();
}

QWidget* openRelFichaCliente()
{
    return desktop::showSingle<TfoRelFichaCliente>(foRelFichaCliente);
}

}  // namespace reports
