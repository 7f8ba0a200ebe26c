#pragma once
#include <QDialog>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <memory>

#include "common/PickList.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace store {
class Database;
}

namespace common {

class JoinedList;
class OrderTitles;

// The pick list: the operator searches the table, moves rows into the selection and
// confirms; the codes chosen, joined by ",", replace the target's text. Rows already named
// in the target's text start out selected. Cancelling leaves the target as it was.
void SelecaoMultipla(const SelectionSource& source, QLineEdit* target);

class TFoSelecaoMultipla : public QDialog {
public:
    TFoSelecaoMultipla(const SelectionSource& source, QLineEdit* target, QWidget* parent = nullptr);
    ~TFoSelecaoMultipla() override;

    // The codes of the selection, in order.
    QStringList selectedCodes() const;

    // The controls, for the screenshot tour and the tests.
    QComboBox* PesquisarEm = nullptr;
    QLineEdit* Valor = nullptr;
    QComboBox* Logico = nullptr;
    QPushButton* BtLocalizar = nullptr;
    QTableView* Lista = nullptr;
    QTableView* Selecao = nullptr;
    QGroupBox* GrupoSelecao = nullptr;
    QPushButton* BtAdiciona = nullptr;
    QPushButton* BtRemove = nullptr;
    QPushButton* BtLimpa = nullptr;
    QPushButton* BtConfirma = nullptr;
    QPushButton* BtCancela = nullptr;
    QPushButton* BtInsereTodos = nullptr;

    void Localizar();
    void AdicionaItem();
    void RemoveItem();
    void LimpaItens();
    void ConfirmaSelecao();
    void InsereTodos();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    void openList();
    void titleClicked(int section);
    void listDoubleClicked();
    bool atLimit() const;
    void limitMessage();
    bool isSelected(const QString& code) const;
    // Appends the list row to the selection unless its code is there already.
    void addRow(int row);
    void selectFromTarget();

    SelectionSource source_;
    QLineEdit* target_;
    PickList pick_;
    std::unique_ptr<JoinedList> list_;
    std::unique_ptr<OrderTitles> titles_;  // the list as the grid shows it
    QStandardItemModel* selection_ = nullptr;
    int order_ = 0;  // the list column the rows are ordered by
    bool cleared_ = false;
    bool rowClicked_ = false;
};

}  // namespace common
