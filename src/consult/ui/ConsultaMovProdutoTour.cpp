#include <QLineEdit>

#include "consult/ui/ConsultaMovProduto.h"
#include "desktop/ui/Tour.h"

namespace consult {

namespace {

// The movement of the branch's first client, whose invoices hold entries, exits and items
// that leave the stock as it is.
TfoConsultaMovProduto* openOnFirstClient()
{
    auto* w = new TfoConsultaMovProduto();
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->resize(1100, 640);
    w->EdProduto->clear();
    w->EdCliente->setText(QStringLiteral("1"));
    w->show();
    w->BtConsultarClick();
    return w;
}

}  // namespace

void registerConsultaMovProdutoTourSteps()
{
    tour::addStep(QStringLiteral("TfoConsultaMovProduto"), []() -> QWidget* { return openOnFirstClient(); });
}

}  // namespace consult
