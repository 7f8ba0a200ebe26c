#pragma once

namespace clifor {

// Adds the intervals dialog "Intervalo de Codigos" to the screenshot tour: the
// branch the tour logged into, its intervals, and the clients' next code picked.
void registerLimiteCodigoTourStep();

}  // namespace clifor
