#pragma once
#include "reports/ui/ReportFields.h"

#include "desktop/ui/SingleWindow.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace reports {

struct PorVendedorRequest;

// "Relatório por Vendedor": the contacts logged in a period or the contact persons by
// birthday, grouped by salesperson, for a client range. Works on branch 1 (the branch that
// holds the salespeople) without moving the rest of the program to it. Created on first
// use and kept; each showing refills the salesperson list. After printing it closes.
class TfoRelPorVendedor : public ReportWindow {
    Q_OBJECT
public:
    static constexpr int kFilial = 1;

    explicit TfoRelPorVendedor(QWidget* parent = nullptr);

    QComboBox* CbVendedor = nullptr;          // "Vendedor"
    QGroupBox* GbTipo = nullptr;              // " Tipo "
    QRadioButton* RbContatos = nullptr;       // "Clientes com contatos realizados"
    QRadioButton* RbAniversarios = nullptr;   // "Pessoas por data de aniversário"
    QGroupBox* GbAniversario = nullptr;       // " Dia/Mês de Aniversário "
    QLineEdit* EdAniverInicial = nullptr;
    QLineEdit* EdAniverFinal = nullptr;
    QGroupBox* GbPeriodo = nullptr;           // " Período dos Contatos "
    QLineEdit* EdDataInicial = nullptr;
    QLineEdit* EdDataFinal = nullptr;
    QLineEdit* EdClienteInicial = nullptr;    // "Cliente"
    QLineEdit* EdClienteFinal = nullptr;      // "A"

    // What the window holds, as typed.
    PorVendedorRequest request() const;

    void FormShow() override;
    void BotaoImprimirClick() override;

private:
    desktop::GlobalRef<TfoRelPorVendedor> ref_;
};

extern TfoRelPorVendedor* foRelPorVendedor;

// The main menu's "Relatórios" → "Por Vendedor": creates the window on first use and shows it.
QWidget* openRelPorVendedor();

// Adds the agenda panel and the report by salesperson to the screenshot tour.
void registerReportsTourSteps();

}  // namespace reports
