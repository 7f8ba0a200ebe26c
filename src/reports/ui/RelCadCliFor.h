#pragma once
#include "reports/ui/ReportFields.h"

#include "desktop/ui/SingleWindow.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace reports {

struct CadastroCompletoRequest;

// "Relatorio do Cadastro - Completo": the branch's clients, five lines each, in name or
// code order, with name, code and registration-date ranges and whether inactive clients
// are printed. Opened from the register; released when closed. After printing it closes.
class TFoRelCadCliFor : public ReportWindow {
    Q_OBJECT
public:
    explicit TFoRelCadCliFor(QWidget* parent = nullptr);

    QComboBox* CbOrdem = nullptr;          // "Ordem": "Alfabetica" or "Codigo", none at first
    QLineEdit* EdNomeInicial = nullptr;    // "Nome inicial"
    QLineEdit* EdNomeFinal = nullptr;      // "Nome Final"
    QLineEdit* EdCodigoInicial = nullptr;  // "Codigo inicial"
    QLineEdit* EdCodigoFinal = nullptr;    // "Codigo final"
    QLineEdit* EdDataInicial = nullptr;    // "Data Cad. Inicial"
    QLineEdit* EdDataFinal = nullptr;      // "Data Cad. Final"
    QCheckBox* CkInativos = nullptr;       // "Imprimir inativos"

    // What the window holds, as typed.
    CadastroCompletoRequest request() const;

    void FormShow() override;
    void BotaoImprimirClick() override;
    // Choosing an order enables the name range only for "Alfabetica".
    void CbOrdemChange();

private:
    desktop::GlobalRef<TFoRelCadCliFor> ref_;
};

extern TFoRelCadCliFor* FoRelCadCliFor;

// Creates the window when there is none and shows it (not modally).
QWidget* openRelCadCliFor();

}  // namespace reports
