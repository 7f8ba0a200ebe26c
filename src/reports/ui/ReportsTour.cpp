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
}

}  // namespace reports
