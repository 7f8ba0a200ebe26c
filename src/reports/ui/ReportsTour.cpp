#include <QPushButton>

#include "reports/ui/RelCadCliFor.h"
#include "reports/ui/RelClientesPorCidade.h"
#include "reports/ui/RelFichaCliente.h"
#include "reports/ui/RelPorEquipamento.h"
#include "reports/ui/RelPorVendedor.h"
#include "desktop/ui/Tour.h"

// Kept apart from the windows: the tour belongs to the whole program. The agenda panel is
// shown inside the contact log window.
namespace reports {

void registerReportsTourSteps()
{
    tour::addStep(QStringLiteral("TfoRelPorVendedor"), [] { return openRelPorVendedor(); });
    tour::addStep(QStringLiteral("TfoRelClientesPorEquipamento"), [] { return openRelClientesPorEquipamento(); });
    tour::addStep(QStringLiteral("TfoRelFichaCliente"), [] { return openRelFichaCliente(); });
    tour::addStep(QStringLiteral("TFoRelCadCliFor"), [] { return openRelCadCliFor(); });
    tour::addStep(QStringLiteral("TfoRelClientesPorCidade"), [] { return openRelClientesPorCidade(); });
    // The same window with its city panel open and a few cities picked.
    tour::addStep(QStringLiteral("TfoRelClientesPorCidade_Cidades"), [] {
        openRelClientesPorCidade();
        TfoRelClientesPorCidade* w = foRelClientesPorCidade;
        if (w->PnCidades->isHidden())
            w->BtnFiltroCidades->click();
        w->BtnRemoveTodas->click();
        w->BtnAdiciona->click();
        w->BtnAdiciona->click();
        return static_cast<QWidget*>(w);
    });
}

}  // namespace reports
