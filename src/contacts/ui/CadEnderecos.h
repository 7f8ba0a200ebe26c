#pragma once
#include <QDialog>
#include <memory>

#include "desktop/ui/SingleWindow.h"

class QAction;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableView;

namespace common {
class EnterMovesFocus;
class PendingEntries;
}
namespace store {
class Database;
class Table;
}  // namespace store

namespace contacts {

class AddressClientList;
class AddressList;
struct AddressFields;

// A client's additional addresses (building sites, depots...) beside the three its register
// row keeps. Tab "Clientes" picks the client from the branch's list (searched by code or
// name); tab "Endereços" lists and enters its addresses.
class TfoCadEnderecos : public QDialog {
    Q_OBJECT
public:
    // `db` holds the addresses and the invoices, `clientDb` the register (CLIFOR); by
    // default those of the open company.
    explicit TfoCadEnderecos(std::shared_ptr<store::Database> db = {}, std::shared_ptr<store::Database> clientDb = {},
                             QWidget* parent = nullptr);
    ~TfoCadEnderecos() override;

    store::Table& addresses() { return *table_; }
    // The client selected in the list (0 when the list is empty).
    int selectedClient() const;

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabClientes = nullptr;
    QWidget* TabEnderecos = nullptr;
    // "Clientes"
    QTableView* GridClientes = nullptr;
    QLineEdit* EdPesqCodigo = nullptr;
    QLineEdit* EdPesqNome = nullptr;
    QPushButton* BtVerEnderecos = nullptr;
    QPushButton* BtFechar = nullptr;
    // "Endereços"
    QTableView* GridEnderecos = nullptr;
    QMenu* PopupEnderecos = nullptr;
    QAction* MnClonar = nullptr;  // "Clonar Registro P/ Outra Empresa"
    QWidget* PanelEdicao = nullptr;
    QLineEdit* EdEndereco = nullptr;
    QLineEdit* EdNumero = nullptr;
    QLineEdit* EdComplemento = nullptr;
    QLineEdit* EdBairro = nullptr;
    QLineEdit* EdCep = nullptr;
    QLineEdit* EdUF = nullptr;
    QLineEdit* EdCidade = nullptr;
    QLineEdit* EdCodMunicipio = nullptr;
    QPushButton* BtBuscaMunicipio = nullptr;  // "!"
    QPushButton* BtPesqMunicipio = nullptr;
    QLineEdit* EdHorario = nullptr;
    QLineEdit* EdObra = nullptr;
    QLineEdit* EdResponsavel = nullptr;
    QLineEdit* EdFone1 = nullptr;
    QLineEdit* EdFone2 = nullptr;
    QPushButton* BtIncluir = nullptr;
    QPushButton* BtAlterar = nullptr;
    QPushButton* BtExcluir = nullptr;
    QPushButton* BtGravar = nullptr;
    QPushButton* BtCancelar = nullptr;
    QPushButton* BtVoltar = nullptr;

    void BtVerEnderecosClick();
    void BtVoltarClick();
    void BtIncluirClick();
    void BtAlterarClick();
    void BtExcluirClick();
    void BtGravarClick();
    void BtCancelarClick();
    void BtBuscaMunicipioClick();
    void BtPesqMunicipioClick();
    void MnClonarClick();

protected:
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class SearchBox { None, Codigo, Nome };
    void searchEntered(SearchBox box);
    void searchTyped(QLineEdit* box, const QString& text);
    void clientChanged();
    void setEditing(bool editing);
    void showRecord();
    void clearFields();
    void reloadAddresses(const QVariant& code = {});
    void showSelected();  // the selected address in the (disabled) fields
    QVariant selectedAddress() const;
    AddressFields shownFields() const;
    void writeLog(const QString& kind, int code);

    desktop::GlobalRef<TfoCadEnderecos> ref_;
    std::shared_ptr<store::Database> db_;
    std::shared_ptr<store::Database> clientDb_;
    int filial_;
    std::unique_ptr<AddressClientList> clients_;
    std::unique_ptr<AddressList> list_;
    std::unique_ptr<store::Table> table_;
    common::EnterMovesFocus* keys_ = nullptr;
    common::PendingEntries* pending_ = nullptr;
    SearchBox lastSearch_ = SearchBox::None;
    QString mode_;  // "I" adding, "A" changing
    int shownClient_ = -1;
};

// The window while it is open.
extern TfoCadEnderecos* foCadEnderecos;

// The register's "+ Endereços": under the suite's permission control "AcessoCadEnderecos"
// must be granted; then the window shows, modally, standing on the client `code`.
void AbreCadEnderecos(QWidget* parent, int code);

}  // namespace contacts
