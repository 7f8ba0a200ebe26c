#pragma once
#include <QDialog>
#include <QStringList>
#include <functional>

#include "reports/PrintSystem.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace reports {

// "Tipo de Impressão": the operator picks the printer, compressed or normal print, text
// or graphic mode, the orientation (graphic mode) and the lines per page; "OK" puts the
// choice into the print state.
class TfoTipoImpr : public QDialog {
    Q_OBJECT
public:
    explicit TfoTipoImpr(QWidget* parent = nullptr);

    QComboBox* ComboBox1 = nullptr;  // "Impressora": what the operator sees; a system queue's
                                     // name is its entry's data (Qt::UserRole)
    QComboBox* ComboBox2 = nullptr;  // hidden twin: the print target of each entry
    QGroupBox* GroupCompressao = nullptr;
    QRadioButton* RbCompactada = nullptr;
    QRadioButton* RbNormal = nullptr;
    QGroupBox* GroupModo = nullptr;
    QRadioButton* RbGrafico = nullptr;
    QRadioButton* RbTexto = nullptr;
    QLineEdit* EdLinhas = nullptr;   // "Linhas por pagina"
    QGroupBox* GroupOrientacao = nullptr;
    QRadioButton* RbRetrato = nullptr;
    QRadioButton* RbPaisagem = nullptr;
    QPushButton* BtnOk = nullptr;
    QLabel* Label1 = nullptr;  // local or remote-desktop printing; a click turns the latter off
    QLabel* Label2 = nullptr;  // the print folder
    QLabel* LbSistemaImpressao = nullptr;  // why the list holds no printer of the system

    void FormShow();
    void BtnOkClick();
    void RbTextoClick();
    void RbGraficoClick();
    void RbRetratoClick();
    void RbPaisagemClick();
    void CompressaoClick();
    void ComboBox1Change();
    void Label1Click();

    // The print system's queues (replaceable: tests), shown as "<description> on <queue>".
    static std::function<PrintQueues()>& systemPrinters();
    // The system's print-setup dialog (replaceable).
    static std::function<void()>& printSetup();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillPrinterLists();
    void setGraphicLines();
    void selectOrientation();
};

// Shows "Tipo de Impressão" modally. True when the operator pressed "OK"; closing the
// dialog in any other way gives false and leaves the print state as it was.
bool EscolheImpressao();

// The dialog kept for the run (created on first use), so the last choice stays selected.
extern TfoTipoImpr* foTipoImpr;

}  // namespace reports
