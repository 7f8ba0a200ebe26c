#include "contacts/ui/EquipmentMenu.h"
#include "desktop/ui/Tour.h"

// Kept apart from the menu's openers: the tour belongs to the whole program.
namespace contacts {

void registerEquipmentTourSteps()
{
    tour::addStep(QStringLiteral("TFoCadEquipamento"), [] { return openEquipamento(); });
    tour::addStep(QStringLiteral("TFoCadTipoEquipamento"), [] { return openTipoEquipamento(); });
    tour::addStep(QStringLiteral("TFoCadMarcaEquipamento"), [] { return openMarcaEquipamento(); });
    tour::addStep(QStringLiteral("TFoCadModeloEquipamento"), [] { return openModeloEquipamento(); });
    tour::addStep(QStringLiteral("TFoCadEquipamentoCliente"), [] { return openEquipamentoCliente(); });
}

}  // namespace contacts
