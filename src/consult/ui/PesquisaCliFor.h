#pragma once
#include <QDialog>
#include <memory>

#include "consult/ClientSearch.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace store {
class Database;
}

namespace consult {

// "Pesquisa de Clientes / Fornecedores": every client and supplier of the company, of
// all branches, in a chosen order, with a find field that moves to the first matching
// row as the operator types. "OK" hands back the code of the current row in
// PesquisaCliForCodigo(); any other way of closing hands back 0.
class TfoPesquisaCliFor : public QDialog {
    Q_OBJECT
public:
    // `db`: where CLIFOR is read; by default where the register reads it.
    explicit TfoPesquisaCliFor(std::shared_ptr<store::Database> db = {}, QWidget* parent = nullptr);
    ~TfoPesquisaCliFor() override;

    QTableView* DBGrid1 = nullptr;
    QLabel* Label1 = nullptr;  // "Ordem"
    QComboBox* CbOrdem = nullptr;
    QLineEdit* EdPesquisa = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnFechar = nullptr;

    QuickSearchList& list();
    int currentRow() const;

    void BtnOkClick();
    void BtnFecharClick();
    void CbOrdemChange();
    void EdPesquisaChange(const QString& text);

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void query();
    void moveTo(int row);

    std::unique_ptr<QuickSearchList> list_;
    int chosen_ = 0;
};

// The window while it is open.
extern TfoPesquisaCliFor* foPesquisaCliFor;

// Opens the quick search modally (creating it, and destroying it once closed); returns
// the chosen code, which PesquisaCliForCodigo() also holds: greater than 0 when a client
// was chosen.
int PesquisaCliFor(QWidget* parent = nullptr);

}  // namespace consult
