#pragma once
#include <QDialog>
#include <memory>

#include "contacts/ClientEmails.h"
#include "desktop/ui/SingleWindow.h"

class QComboBox;
class QLineEdit;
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

class ClientEmailList;

// The e-mail addresses of one client or supplier of the register, each tagged with the
// kind of person it reaches. Tab "Consulta" lists them; tab "Cadastro" enters one. Saving
// an address of the client itself puts it into the register's e-mail when that is empty.
class TFoCadEmailsClifor : public QDialog {
    Q_OBJECT
public:
    // `db` holds the addresses, `clientDb` the register (CLIFOR); by default those of the
    // open company.
    TFoCadEmailsClifor(int filial, int client, std::shared_ptr<store::Database> db = {},
                       std::shared_ptr<store::Database> clientDb = {}, QWidget* parent = nullptr);
    ~TFoCadEmailsClifor() override;

    store::Table& emails() { return *table_; }
    // The address the last save wrote into the register's e-mail (empty when none).
    QString copiedToRegister() const { return copied_; }
    // Opened from the register while it changes this client: an address for its e-mail
    // goes into its box (see RegisterEmailBox), never into the row it holds.
    void setRegisterEmailBox(RegisterEmailBox box) { registerBox_ = std::move(box); }

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabConsulta = nullptr;
    QWidget* TabCadastro = nullptr;
    QTableView* DBGrid1 = nullptr;
    QLineEdit* EdCliente = nullptr;
    QLineEdit* EdOrdem = nullptr;
    QComboBox* CbTipo = nullptr;
    QLineEdit* EdDtManutencao = nullptr;
    QLineEdit* EdNome = nullptr;
    QLineEdit* EdEmail = nullptr;
    QPushButton* BtIncluir = nullptr;
    QPushButton* BtAlterar = nullptr;
    QPushButton* BtExcluir = nullptr;
    QPushButton* BtFechar = nullptr;
    QPushButton* BtGravar = nullptr;
    QPushButton* BtCancelar = nullptr;

    void BtIncluirClick();
    void BtAlterarClick();
    void BtExcluirClick();
    void BtGravarClick();
    void BtCancelarClick();

protected:
    void reject() override;

private:
    void setEntryMode(bool entering);
    void showRecord();
    void reload(const QVariant& ordem = {});
    QVariant selectedOrder() const;
    bool gridKey(QWidget* control, QEvent* event);

    desktop::GlobalRef<TFoCadEmailsClifor> ref_;
    int filial_;
    int client_;
    std::shared_ptr<store::Database> db_;
    std::shared_ptr<store::Database> clientDb_;
    std::unique_ptr<ClientEmailList> list_;
    std::unique_ptr<store::Table> table_;
    common::EnterMovesFocus* keys_ = nullptr;
    common::PendingEntries* pending_ = nullptr;
    QString copied_;
    RegisterEmailBox registerBox_;
};

// The window while it is open.
extern TFoCadEmailsClifor* FoCadEmailsClifor;

// The register's "+": under the suite's permission control "AcessoCadEmailsClifor" must be
// granted; then the client's addresses are shown modally. Returns the address the window
// wrote into the register's e-mail (empty when none, or when it was not opened).
// `heldByRegister`: the register is changing this client (see RegisterEmailBox).
QString AbreCadEmailsClifor(QWidget* parent, int filial, int client, const RegisterEmailBox& heldByRegister = {});

}  // namespace contacts
