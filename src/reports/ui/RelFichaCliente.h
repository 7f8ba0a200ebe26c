#pragma once
#include "reports/ui/ReportFields.h"

#include "desktop/ui/SingleWindow.h"

class QCheckBox;
class QComboBox;
class QPushButton;

namespace reports {

struct FichaClienteRequest;

// "Relat. Dados do Cliente p/Vendedor": a card per client of a salesperson (or of all),
// with the client's contact persons and equipment. Works on branch 1 (the branch that
// holds the salespeople) without moving the rest of the program to it. Created on first
// use and kept; each showing refills the salesperson list. After printing it closes.
class TfoRelFichaCliente : public ReportWindow {
    Q_OBJECT
public:
    static constexpr int kFilial = 1;

    explicit TfoRelFichaCliente(QWidget* parent = nullptr);

    QComboBox* CbVendedor = nullptr;  // "Vendedor"
    QCheckBox* CkSoComDados = nullptr;  // "Imprimir só clientes c/ alguma pessoa ou equipamento"

    // What the window holds, as typed.
    FichaClienteRequest request() const;

    void FormShow() override;
    void BotaoImprimirClick() override;

private:
    desktop::GlobalRef<TfoRelFichaCliente> ref_;
};

extern TfoRelFichaCliente* foRelFichaCliente;

// The main menu's "Relatórios" → "Ficha de Cliente": creates the window on first use and shows it.
QWidget* openRelFichaCliente();

}  // namespace reports
