#pragma once
#include <QPoint>
#include <QWidget>

#include "desktop/ui/SingleWindow.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QShowEvent;

namespace reports {

struct PorCidadeRequest;

// "Clientes por Cidade": the branch's clients grouped by city (or by state, then city),
// with code, city and name ranges, a state, and a panel where any set of the register's
// cities can be picked. Opened from the register; released when closed. After printing it
// closes.
class TfoRelClientesPorCidade : public QWidget {
    Q_OBJECT
public:
    static constexpr int kNarrowWidth = 355;   // the left panel alone
    static constexpr int kWideWidth = 845;     // with the city panel
    static constexpr int kWideLeft = 40;       // where the wide window stands on the screen

    explicit TfoRelClientesPorCidade(QWidget* parent = nullptr);

    // Left panel
    QLineEdit* EdCodigoInicial = nullptr;  // "Codigo Inicial"
    QLineEdit* EdCodigoFinal = nullptr;    // "Codigo Final"
    QLineEdit* EdCidadeInicial = nullptr;  // "Cidade Inicial"
    QLineEdit* EdCidadeFinal = nullptr;    // "Cidade Final"
    QLineEdit* EdNomeInicial = nullptr;    // "Nome inicial"
    QLineEdit* EdNomeFinal = nullptr;      // "Nome Final"
    QLineEdit* EdEstado = nullptr;         // "Estado"
    QCheckBox* CkInativos = nullptr;       // "Imprimir Inativos"
    QCheckBox* CkSepararEstado = nullptr;  // "Separar Clientes por Estado"
    QPushButton* BtnOk = nullptr;          // "Ok"
    QPushButton* BtnCancelar = nullptr;    // "Cancelar"
    QPushButton* BtnFiltroCidades = nullptr;  // ">>" / "<<": shows or hides the city panel

    // City selection panel
    QWidget* PnCidades = nullptr;
    QListWidget* LbCidades = nullptr;        // "Cidades"
    QLineEdit* EdLocalizar = nullptr;        // "Localizar"
    QPushButton* BtnAdiciona = nullptr;      // ">"
    QPushButton* BtnAdicionaTodas = nullptr; // ">>"
    QPushButton* BtnRemoveTodas = nullptr;   // "<<"
    QPushButton* BtnRemove = nullptr;        // "<"
    QListWidget* LbSelecionadas = nullptr;   // "Cidades selecionadas para filtrar :"

    // What the window holds, as typed and picked.
    PorCidadeRequest request() const;
    QStringList selectedCities() const;

    void FormShow();
    void BtnOkClick();
    void BtnFiltroCidadesClick();
    void BtnAdicionaClick();
    void BtnAdicionaTodasClick();
    void BtnRemoveTodasClick();
    void BtnRemoveClick();
    void EdLocalizarChange(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void addCity(const QString& cidade);
    void showCityPanel(bool show);

    desktop::GlobalRef<TfoRelClientesPorCidade> ref_;
    QPoint narrowPosition_;
};

extern TfoRelClientesPorCidade* foRelClientesPorCidade;

// Creates a new window for each opening, in place of any left from an earlier one, and
// shows it (not modally).
QWidget* openRelClientesPorCidade();

}  // namespace reports
