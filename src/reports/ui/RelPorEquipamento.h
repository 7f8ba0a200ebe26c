#pragma once
#include "reports/ui/ReportFields.h"

#include "desktop/ui/SingleWindow.h"

class QComboBox;
class QPushButton;

namespace reports {

struct PorEquipamentoRequest;

// "Relat. Clientes p/Equipamento": the clients that own each equipment, grouped by
// salesperson, equipment, type, brand and model, each list narrowing the listing to one
// code. Works on branch 1 (where the equipment lives) without moving the rest of the
// program to it. Created on first use and kept; each showing refills the five lists. After
// printing it closes.
class TfoRelClientesPorEquipamento : public ReportWindow {
    Q_OBJECT
public:
    explicit TfoRelClientesPorEquipamento(QWidget* parent = nullptr);

    QComboBox* CbVendedor = nullptr;      // "Vendedor"
    QComboBox* CbEquipamento = nullptr;   // "Equipamento"
    QComboBox* CbTipo = nullptr;          // "Tipo"
    QComboBox* CbMarca = nullptr;         // "Marca"
    QComboBox* CbModelo = nullptr;        // "Modelo"

    // What the window holds, as typed.
    PorEquipamentoRequest request() const;

    void FormShow() override;
    void BotaoImprimirClick() override;

private:
    desktop::GlobalRef<TfoRelClientesPorEquipamento> ref_;
};

extern TfoRelClientesPorEquipamento* foRelClientesPorEquipamento;

// The main menu's "Relatórios" → "Clientes por Equipamento": creates the window on first
// use and shows it.
QWidget* openRelClientesPorEquipamento();

}  // namespace reports
