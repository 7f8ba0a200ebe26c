#include "consult/ui/AtualizaCodMunicipio.h"

#include "desktop/ui/Tour.h"

namespace consult {

void registerAtualizaCodMunicipioTourStep()
{
    tour::addStep(QStringLiteral("TfoAtualizaCodMunicipio"), []() -> QWidget* {
        // As the operator finds it before "Corrigir".
        auto* w = new TfoAtualizaCodMunicipio;
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        return w;
    });
}

}  // namespace consult
