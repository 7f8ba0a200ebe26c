#pragma once
#include <QDialog>
#include <array>
#include <memory>

#include "consult/RegistrationInfo.h"
#include "desktop/ui/SingleWindow.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableView;

namespace store {
class Database;
}

namespace consult {

// "Zelvar : Informações Cadastrais de Clientes": a credit analyst's page on one client.
// Tab "Clientes" lists the clients of every branch; "Consultar" reads the current
// client's bills, settlements and invoices of the branch logged into over the period and
// shows tab "Informações": registration data, purchase statistics, payment behaviour and
// the credit position. It reads only. Created for each opening, destroyed on close.
class TfoInfCadastrais : public QDialog {
    Q_OBJECT
public:
    // `company`: the open company (default: the alias ZELVAR); `clients`: where CLIFOR.DB
    // is read (default: where the register reads it). Store failures throw.
    explicit TfoInfCadastrais(std::shared_ptr<store::Database> company = {},
                              std::shared_ptr<store::Database> clients = {}, QWidget* parent = nullptr);
    ~TfoInfCadastrais() override;

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabClientes = nullptr;
    QWidget* TabInformacoes = nullptr;
    // "Clientes"
    QTableView* DBGrid1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QComboBox* CbOrdem = nullptr;
    QLineEdit* EdPesquisa = nullptr;
    QLineEdit* EdDataInicial = nullptr;
    QLineEdit* EdDataFinal = nullptr;
    QLineEdit* EdHistoricos = nullptr;
    QPushButton* BtConsultar = nullptr;
    QPushButton* BtAjuda = nullptr;
    QPushButton* BtFechar = nullptr;
    // "Informações": the client
    QLineEdit* EdNome = nullptr;
    QLineEdit* EdFantasia = nullptr;
    QLineEdit* EdEmail = nullptr;
    QLineEdit* EdCnpj = nullptr;
    QLineEdit* EdFone = nullptr;
    QLineEdit* EdObservacao = nullptr;
    QLineEdit* EdObserva2 = nullptr;
    // statistics
    QLineEdit* EdClienteDesde = nullptr;
    QLineEdit* EdPrimeiraCompra = nullptr;
    QLineEdit* EdVlrPrimeiraCompra = nullptr;
    QLineEdit* EdUltimaCompra = nullptr;
    QLineEdit* EdVlrUltimaCompra = nullptr;
    QLineEdit* EdMaiorFatura = nullptr;
    QLineEdit* EdVlrMaiorFatura = nullptr;
    QLineEdit* EdUltimoPgto = nullptr;
    QLineEdit* EdVlrUltimoPgto = nullptr;
    QListWidget* LbAtrasos = nullptr;  // "Pagamentos em atraso :"
    // finance
    QLineEdit* EdCondPgto = nullptr;
    std::array<QLineEdit*, 10> EdPrazo{};
    QLineEdit* EdCobranca = nullptr;
    QLineEdit* EdLimiteCredito = nullptr;
    QLineEdit* EdSaldoLimite = nullptr;
    QLineEdit* EdPagamento = nullptr;
    QLineEdit* EdCodConceito = nullptr;
    QLineEdit* EdConceito = nullptr;
    QLineEdit* EdNotasFiscais = nullptr;
    QLineEdit* EdTitAberto = nullptr;
    QLineEdit* EdTitAntecip = nullptr;
    QLineEdit* EdTitEmDia = nullptr;
    QPushButton* BtVoltar = nullptr;
    QPushButton* BtFechar2 = nullptr;

    common::TableList& list() { return *list_; }
    const std::shared_ptr<store::Database>& company() const { return company_; }
    int currentRow() const;  // -1 without one
    const ClientRecord& record() const { return record_; }
    const InfoResult& consultation() const { return result_; }

    // The modal opening: the consultation runs as soon as the window is shown.
    void setRunOnShow(bool run) { runOnShow_ = run; }

    void BtConsultarClick();
    void BtAjudaClick();
    void BtFecharClick();
    void BtVoltarClick();
    void CbOrdemChange();
    void EdPesquisaChange(const QString& text);

    // The address "Ajuda" opens: the help base address followed by the window's page.
    static QString helpAddress();
    static constexpr const char* kHelpBaseKey = "help/baseUrl";

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildClientTab();
    void buildInfoTab();
    void moveTo(int row);
    void recordChanged();
    void showRecord();
    void showResult(const CreditPosition& credit);

    desktop::GlobalRef<TfoInfCadastrais> ref_;
    std::shared_ptr<store::Database> company_;
    std::shared_ptr<store::Database> clients_;
    std::unique_ptr<common::TableList> list_;
    ClientRecord record_;
    InfoResult result_;
    bool runOnShow_ = false;
    bool closed_ = false;
};

// The window while it is open.
extern TfoInfCadastrais* foInfCadastrais;

// The register's opening: non-modal, the list on `code`; the operator presses
// "Consultar". An open window is brought forward and moved to the code. A failure to
// reach the tables is shown (nullptr then).
TfoInfCadastrais* openInfCadastrais(int code, QWidget* parent = nullptr);

// The contact log's opening: modal, the list on `code`, the period from today minus 720
// days to today, the consultation run at once. Destroyed once closed.
void showInfCadastraisModal(int code, QWidget* parent = nullptr);

// Adds the window's steps to the screenshot tour.
void registerInfCadastraisTourSteps();

}  // namespace consult
