#pragma once

class QWidget;

namespace contacts {

// The main menu's equipment items. Each creates its window on first use and shows it
// modelessly; a later call brings the same window forward. A window that cannot reach
// its tables is not opened and the failure is shown. Returns the window (nullptr then).
QWidget* openEquipamento();         // "Equipamento"
QWidget* openEquipamentoCliente();  // "Equipamento p/Cliente"
QWidget* openMarcaEquipamento();    // "Marca Equipamento"
QWidget* openModeloEquipamento();   // "Modelo Equipamento"
QWidget* openTipoEquipamento();     // "Tipo Equipamento"

// Adds the equipment windows to the screenshot tour.
void registerEquipmentTourSteps();

}  // namespace contacts
