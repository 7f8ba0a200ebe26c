#pragma once
#include <QDialog>
#include <array>
#include <memory>

#include "consult/ProductMovement.h"
#include "desktop/ui/SingleWindow.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;

namespace store {
class Database;
}
namespace reports {
class CliforTable;
}
namespace common {
class EnterMovesFocus;
class JoinedList;
class OrderTitles;
}  // namespace common

namespace consult {

class MovementShown;

// "Zelvar - Consulta Movimentação de Produto :": the invoice items of the branch logged
// into, narrowed by the filter boxes, with the quantity and value of what is listed, each
// row coloured by which way the stock moves. It reads only. Created for each opening,
// destroyed on close.
class TfoConsultaMovProduto : public QDialog {
    Q_OBJECT
public:
    // `company`: the open company (default: the alias ZELVAR). Store failures throw.
    explicit TfoConsultaMovProduto(std::shared_ptr<store::Database> company = {}, QWidget* parent = nullptr);
    ~TfoConsultaMovProduto() override;

    QLineEdit* EdDataInicial = nullptr;
    QLineEdit* EdDataFinal = nullptr;
    QLineEdit* EdHistoricos = nullptr;
    QLineEdit* EdProduto = nullptr;
    QLineEdit* EdCliente = nullptr;
    QPushButton* BtHistoricos = nullptr;
    QPushButton* BtProduto = nullptr;
    QPushButton* BtCliente = nullptr;
    QLineEdit* EdMarca = nullptr;
    QLineEdit* EdReferencia = nullptr;
    QLineEdit* EdRefFornecedor = nullptr;
    std::array<QLineEdit*, 5> EdNivel{};
    QLineEdit* EdCfop = nullptr;
    QLineEdit* EdUnMedida = nullptr;
    QLineEdit* EdDescricao = nullptr;
    QLineEdit* EdParametro = nullptr;
    QTableView* DBGrid1 = nullptr;
    QMenu* PopupGrid = nullptr;
    QAction* RestauraColunas = nullptr;  // ">> Colunas do Grid - Restaurar Padrão"
    QLabel* LbQuantidade = nullptr;
    QLabel* LbValor = nullptr;
    QPushButton* BtConsultar = nullptr;
    QPushButton* BtListar = nullptr;
    QPushButton* BtAjuda = nullptr;
    QPushButton* BtFechar = nullptr;

    void BtConsultarClick();
    void BtListarClick();
    void BtAjudaClick();
    void BtHistoricosClick();
    void BtProdutoClick();
    void BtClienteClick();
    void RestauraColunasClick();
    void titleClicked(int section);

    // What the last consultation listed (nullptr before the first, and after a refused one).
    common::JoinedList* list() const { return list_.get(); }
    const MovementTotals& totals() const { return totals_; }
    QString orderField() const { return order_; }
    bool savesColumns() const { return saveColumns_; }

    // The address "Ajuda?" opens: the help base address followed by the window's page.
    static QString helpAddress();
    static constexpr const char* kHelpBaseKey = "help/baseUrl";

    void done(int result) override;

private:
    MovementFilter filter() const;
    void showTotals();
    void clearList();
    bool gridEnter(QWidget* control, QEvent* event);

    desktop::GlobalRef<TfoConsultaMovProduto> ref_;
    std::shared_ptr<store::Database> company_;
    // The client register where the register keeps it (reached from company_'s statements
    // while the window lives) and its own database, which the client lookup lists.
    std::unique_ptr<reports::CliforTable> clients_;
    std::shared_ptr<store::Database> clientsDb_;
    std::unique_ptr<common::JoinedList> list_;
    std::unique_ptr<common::OrderTitles> titles_;
    std::unique_ptr<MovementShown> shown_;
    common::EnterMovesFocus* keys_ = nullptr;
    MovementTotals totals_;
    QString order_ = QStringLiteral("DT_ENTRADA");
    bool saveColumns_ = false;
    bool closed_ = false;
};

// The window while it is open.
extern TfoConsultaMovProduto* foConsultaMovProduto;

// The register's opening: a new window, modal, "Produto" emptied and "Cliente" holding
// `client` (empty for 0, no current client); the operator presses "Consultar". A failure to reach the tables is shown.
void ConsultaMovProduto(int client, QWidget* parent = nullptr);

// Adds the window's steps to the screenshot tour.
void registerConsultaMovProdutoTourSteps();

}  // namespace consult
