#pragma once
#include <memory>

#include "common/ui/RecordWindow.h"
#include "desktop/ui/SingleWindow.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace common {
class EnterMovesFocus;
class JoinedList;
}  // namespace common

namespace contacts {

// The payment term given to each fiscal operation code (CFOP) and its complement. Tab
// "Lista" lists every row; tab "Cadastro" enters one, naming the operation nature found.
// Above the tabs, the name of the register's current client or supplier.
class TfoCadCondPgtoPorFornCFOP : public common::RecordWindow {
    Q_OBJECT
public:
    explicit TfoCadCondPgtoPorFornCFOP(const QString& nome, std::shared_ptr<store::Database> db = {},
                                       QWidget* parent = nullptr);
    ~TfoCadCondPgtoPorFornCFOP() override;

    QLabel* LbNome = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabLista = nullptr;
    QWidget* TabCadastro = nullptr;
    QTableView* DBGrid1 = nullptr;
    QLineEdit* EdCFOP = nullptr;
    QLineEdit* EdComplCFOP = nullptr;
    QLineEdit* EdNatureza = nullptr;  // the description of the nature last found
    QComboBox* CbCondPgto = nullptr;
    QPushButton* BtIncluir = nullptr;
    QPushButton* BtAlterar = nullptr;
    QPushButton* BtExcluir = nullptr;
    QPushButton* BtGravar = nullptr;
    QPushButton* BtCancelar = nullptr;
    QPushButton* BtFechar = nullptr;

    void BtIncluirClick();
    void BtAlterarClick();
    void BtExcluirClick();
    void BtGravarClick();
    void BtCancelarClick();
    // Leaving "CFOP" or the complement: the operation nature of the two.
    void lookUpNature();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setEntryMode(bool entering);
    void reload();
    void fillTerms(int filial);
    QVariantList selectedKey() const;
    bool leaving(QWidget* control, QEvent* event);

    desktop::GlobalRef<TfoCadCondPgtoPorFornCFOP> ref_;
    std::shared_ptr<store::Database> db_;
    std::unique_ptr<common::JoinedList> list_;
    common::EnterMovesFocus* keys_ = nullptr;
};

// The window while it exists.
extern TfoCadCondPgtoPorFornCFOP* foCadCondPgtoPorFornCFOP;

// The register's "Cadastro de Cond. Pgto. por CFOP": creates the window when needed and
// shows it without blocking, with `nome` above the tabs.
TfoCadCondPgtoPorFornCFOP* AbreCadCondPgtoPorFornCFOP(const QString& nome);

}  // namespace contacts
