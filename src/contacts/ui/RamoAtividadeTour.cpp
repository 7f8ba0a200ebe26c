#include "contacts/ui/RamoAtividade.h"
#include "desktop/ui/Tour.h"

// Kept apart from the window: the tour belongs to the whole program.
namespace contacts {

void registerRamoAtividadeTourSteps()
{
    tour::addStep(QStringLiteral("TfoCadRamoAtividade"), [] { return openRamoAtividade(); });
}

}  // namespace contacts
