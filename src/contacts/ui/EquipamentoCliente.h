#pragma once
#include <memory>

#include "common/OrderedList.h"
#include "common/ui/RecordWindow.h"
#include "desktop/ui/SingleWindow.h"
#include "store/Table.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace common {
class ListPanel;
}

namespace contacts {

class ClientList;
class UnitsList;

// "Cadastro de Equipamentos de Cliente": the clients of branch 1 ("Clientes"), the units
// of the client double-clicked ("Equipamentos") and the entry of one unit, whose catalogue
// entry is chosen by a double click in the catalogue ("Cadastro"). One tab at a time.
class TFoCadEquipamentoCliente : public common::RecordWindow {
    Q_OBJECT
public:
    // `db`: where the equipment tables are (default: the open company); `clients`: where
    // CLIFOR.DB is read (default: where the register reads it).
    explicit TFoCadEquipamentoCliente(std::shared_ptr<store::Database> db = {},
                                      std::shared_ptr<store::Database> clients = {}, QWidget* parent = nullptr);
    ~TFoCadEquipamentoCliente() override;

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabClientes = nullptr;
    QWidget* TabEquipamentos = nullptr;
    QWidget* TabCadastro = nullptr;
    // "Clientes"
    QTableView* GridClientes = nullptr;
    QLineEdit* EdPesqCliente = nullptr;
    QCheckBox* CkSomenteComEquipamento = nullptr;
    QPushButton* BotaoFechar = nullptr;
    // "Equipamentos"
    QLabel* LbEquipamentos = nullptr;
    QTableView* GridEquipamentos = nullptr;
    QLineEdit* EdPesqEquipamento = nullptr;
    QPushButton* BotaoIncluir = nullptr;
    QPushButton* BotaoAlterar = nullptr;
    QPushButton* BotaoExcluir = nullptr;
    QPushButton* BotaoVoltar = nullptr;
    // "Cadastro"
    QLabel* LbEscolher = nullptr;
    QTableView* GridCatalogo = nullptr;
    QLineEdit* EdPesqCatalogo = nullptr;
    QLineEdit* EdEquipamento = nullptr;
    QLineEdit* EdNumSerie = nullptr;
    QLineEdit* EdObservacao = nullptr;
    QPushButton* BotaoGravar = nullptr;
    QPushButton* BotaoCancelar = nullptr;

    common::ListPanel& clients() { return *clientPanel_; }
    common::ListPanel& units() { return *unitPanel_; }
    common::ListPanel& catalogue() { return *cataloguePanel_; }
    int client() const;  // the client whose units are shown

    void ClienteDblClick(int row);
    void CkSomenteComEquipamentoClick();
    void BotaoIncluirClick();
    void BotaoAlterarClick();
    void BotaoExcluirClick();
    void BotaoVoltarClick();
    void CatalogoDblClick(int row);
    void BotaoGravarClick();
    void BotaoCancelarClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showOnly(QWidget* tab);
    void loadUnits(int client);
    QVariantList selectedUnit() const;
    void endEntry();

    desktop::GlobalRef<TFoCadEquipamentoCliente> ref_;
    std::shared_ptr<store::Database> db_;
    std::unique_ptr<ClientList> clientList_;
    std::unique_ptr<UnitsList> unitList_;
    std::unique_ptr<common::JoinedList> catalogueList_;
    common::ListPanel* clientPanel_ = nullptr;
    common::ListPanel* unitPanel_ = nullptr;
    common::ListPanel* cataloguePanel_ = nullptr;
    QVariant chosenEquipment_;  // the unit's catalogue entry while it is entered
};

extern TFoCadEquipamentoCliente* foCadEquipamentoCliente;

}  // namespace contacts
