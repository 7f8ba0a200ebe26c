#pragma once
#include <QDialog>
#include <QVector>
#include <memory>
#include <optional>

#include "consult/Bills.h"
#include "desktop/ui/SingleWindow.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableView;

namespace common {
class TableList;
}

namespace consult {

class BillsModel;
class SettlementsModel;

// "Duplicatas por Cliente / Fornecedor": the bills of one client of the branch. "OK"
// recomputes every bill's open balance and days late, then lists the bills of the kind
// asked with their settlements and the client's totals; "Dados da Duplicata" shows the
// selected bill's record. Created for each opening and destroyed when closed.
class TFoConsDupliCliFor : public QDialog {
    Q_OBJECT
public:
    // `place`: where the tables are read (by default the open company and branch).
    explicit TFoConsDupliCliFor(std::optional<BillsPlace> place = {}, QWidget* parent = nullptr);
    ~TFoConsDupliCliFor() override;

private:
    desktop::GlobalRef<TFoConsDupliCliFor> ref_;

public:
    QTabWidget* PageControl = nullptr;
    QWidget* TabLista = nullptr;
    QWidget* TabDuplicatas = nullptr;
    QWidget* TabDados = nullptr;
    // "Lista"
    QTableView* GridClientes = nullptr;
    QMenu* MenuLista = nullptr;      // the list's context menu
    QAction* MnEquifax = nullptr;    // "Consulta Equifax" of the current client
    QComboBox* CbTipo = nullptr;
    QComboBox* CbOrdem = nullptr;
    QLabel* LbPesquisa = nullptr;
    QLineEdit* EdPesquisa = nullptr;
    QPushButton* BtLocaliza = nullptr;
    QComboBox* CbDuplicatasPor = nullptr;
    QLineEdit* EdDesde = nullptr;
    QPushButton* BotaoOK = nullptr;
    QPushButton* BotaoFechar = nullptr;
    // "Duplicatas": header, bills, settlements, totals
    QLineEdit* EdCodigo = nullptr;
    QLineEdit* EdNome = nullptr;
    QLineEdit* EdPraca = nullptr;
    QLineEdit* EdCnpj = nullptr;
    QLineEdit* EdConceito = nullptr;
    QLineEdit* EdConceitoAte = nullptr;
    QLineEdit* EdVendedor = nullptr;
    QLineEdit* EdFone = nullptr;
    QLineEdit* EdMaxAtr = nullptr;
    QLineEdit* EdDesdeLimite = nullptr;
    QTableView* GridDuplicatas = nullptr;
    QTableView* GridBaixas = nullptr;
    QLabel* LbTotal = nullptr;
    QLabel* LbPago = nullptr;
    QLabel* LbSaldo = nullptr;
    QLabel* LbLimite = nullptr;
    QLabel* LbSaldoLimite = nullptr;
    QLabel* LbJuroMensal = nullptr;
    QLabel* LbSaldoJuros = nullptr;
    QLabel* LbDia15 = nullptr;
    QLabel* LbDia30 = nullptr;
    QPushButton* BotaoFecharDuplicatas = nullptr;
    QMenu* MenuDuplicatas = nullptr;
    QAction* AcBoletoBanrisul = nullptr;
    QAction* AcBoletoBB = nullptr;
    QAction* AcBoletoItau = nullptr;
    // "Dados da Duplicata": the record's boxes by caption
    QLineEdit* dataBox(const QString& caption) const;

    common::TableList& clients() { return *clients_; }
    int currentClient() const;  // the code of the list's current row; 0 on an empty list
    const BillTotals& totals() const { return totals_; }
    int listedBills() const;

    // Search order by its entry of "Ordem de pesquisa".
    void CbOrdemChange();
    void EdPesquisaChange(const QString& text);
    void BtLocalizaClick();
    void BotaoOKClick();
    void GerarBoletoBanrisul();
    void GeraBoletoBB();
    void GerarBoletoItau();
    // Moves the list to the client; false when it is not listed.
    bool showClient(int code);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
public:
    void done(int result) override;

private:
    void buildLista();
    void buildDuplicatas();
    void buildDados();
    void closeBills();
    void fillHeader();
    void fillTotals();
    void showSettlements();
    void fillDados();
    std::optional<BillKey> selectedBill() const;
    void moveToRow(int row);

    BillsPlace place_;
    InterestTerms terms_;
    std::unique_ptr<common::TableList> clients_;
    std::unique_ptr<BillsModel> bills_;
    std::unique_ptr<SettlementsModel> settlements_;
    QVector<QPair<QString, QLineEdit*>> dados_;
    int billsClient_ = 0;  // whose bills are listed
    BillTotals totals_;
};

extern TFoConsDupliCliFor* foConsDupliCliFor;

// The contact log's "Títulos": the window in code order with the client's code searched,
// its bills listed as "OK" lists them, shown modally and destroyed when closed.
void openConsDupliCliFor(int code, QWidget* parent = nullptr);

}  // namespace consult
