#pragma once

namespace consult {

// Adds the CNPJ consult to the screenshot tour: the window over a registration card of a
// made-up firm, loaded from the program itself (no network), read into the fields.
void registerConsultaCnpjTourStep();

}  // namespace consult
