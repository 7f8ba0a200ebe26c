#pragma once

namespace clifor {

// Adds the client register to the screenshot tour: the list, and a client open for
// alteration on "Endereço".
void registerCadastroCliForTourSteps();

}  // namespace clifor
