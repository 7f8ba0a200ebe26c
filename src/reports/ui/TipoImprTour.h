#pragma once

namespace reports {

// Adds the print dialog "Tipo de Impressão" to the screenshot tour, in text mode and in
// graphic mode, and a sample page drawn in graphic mode (the tour's picture is drawn by
// the same code as printed pages; a PDF of it is written beside the pictures).
void registerPrintTourSteps();

}  // namespace reports
