#pragma once

namespace clifor {

// Adds the register's side windows to the screenshot tour: a client's e-mail addresses,
// its additional addresses, and the payment terms per CFOP opened on a supplier.
void registerSideWindowTourSteps();

}  // namespace clifor
