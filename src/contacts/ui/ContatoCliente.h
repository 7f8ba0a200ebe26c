#pragma once
#include <QDate>
#include <QWidget>
#include <memory>

#include "desktop/ui/SingleWindow.h"
#include "store/Table.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace reports {
class AgendaPanel;
}
class QTabWidget;
class QTableView;

namespace store {
class Database;
class GridModel;
}  // namespace store

namespace common {
class ListPanel;
}

namespace contacts {

class ContactClientList;
class RowsModel;
class SalespersonList;
class UnitsList;

// "Cadastro de Cotatos com Clientes / Fornecedores": the salesperson picks himself from
// the chooser, then works through the branch's clients; for each he logs the calls
// ("Contatos"), keeps the contact persons ("Pessoas") and sees the equipment. The chooser
// and the tabs are pages of one stack, so further panels can be added beside them.
// Created on first use and kept; every showing starts again at the chooser.
class TFoCadContatoCliente : public QWidget {
    Q_OBJECT
public:
    // `db`: the open company (default: the alias ZELVAR); `clients`: where CLIFOR.DB is
    // read (default: where the register reads it).
    explicit TFoCadContatoCliente(std::shared_ptr<store::Database> db = {},
                                  std::shared_ptr<store::Database> clients = {}, QWidget* parent = nullptr);
    ~TFoCadContatoCliente() override;

    QStackedWidget* Paginas = nullptr;
    // The salesperson chooser
    QWidget* PanelVendedor = nullptr;
    QTableView* GridVendedor = nullptr;
    QLineEdit* EdPesqVendedor = nullptr;
    QPushButton* BotaoOK = nullptr;
    QPushButton* BotaoFechar = nullptr;
    QPushButton* BotaoImprimirAgenda = nullptr;
    // The agenda's print panel, in front of the chooser while it is used
    QWidget* PaginaAgenda = nullptr;
    reports::AgendaPanel* PanelAgenda = nullptr;
    // The tabs and the client's name above them
    QWidget* PanelCliente = nullptr;
    QLabel* LbNomeCliente = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabClientes = nullptr;
    QWidget* TabContatos = nullptr;
    QWidget* TabPessoas = nullptr;
    QWidget* TabEquipamento = nullptr;
    // "Clientes/Fornec"
    QTableView* GridClientes = nullptr;
    QLineEdit* EdPesqCliente = nullptr;
    QCheckBox* CkSomenteComContatos = nullptr;
    QLineEdit* EdFone1 = nullptr;
    QLineEdit* EdFone2 = nullptr;
    QLineEdit* EdCnpj = nullptr;
    QLineEdit* EdInscEst = nullptr;
    QPushButton* BotaoContatos = nullptr;
    QPushButton* BotaoSituacao = nullptr;  // the client's registration information
    QPushButton* BotaoTitulos = nullptr;
    QPushButton* BotaoVoltarClientes = nullptr;
    // "Contatos": the list area and the editor area
    QFrame* PanelLista = nullptr;
    QTableView* GridContatos = nullptr;
    QPushButton* BotaoIncluir = nullptr;
    QPushButton* BotaoAlterar = nullptr;
    QPushButton* BotaoExcluir = nullptr;
    QPushButton* BotaoVoltarContatos = nullptr;
    QFrame* PanelEditor = nullptr;
    QComboBox* CbPessoa = nullptr;
    QLineEdit* EdDataContato = nullptr;
    QLineEdit* EdProxContato = nullptr;
    QPlainTextEdit* MmObservacoes = nullptr;
    QPushButton* BotaoGravar = nullptr;
    QPushButton* BotaoCancelar = nullptr;
    // "Pessoas"
    QTableView* GridPessoas = nullptr;
    QPushButton* BotaoIncluirPessoa = nullptr;
    QPushButton* BotaoAlterarPessoa = nullptr;
    QPushButton* BotaoExcluirPessoa = nullptr;
    QPushButton* BotaoVoltarPessoas = nullptr;
    QLineEdit* EdNome = nullptr;
    QLineEdit* EdCargo = nullptr;
    QLineEdit* EdTelefone = nullptr;
    QLineEdit* EdCelular = nullptr;
    QLineEdit* EdEmail = nullptr;
    QLineEdit* EdAniversario = nullptr;
    QPushButton* BotaoGravarPessoa = nullptr;
    QPushButton* BotaoCancelarPessoa = nullptr;
    // "Equipamento"
    QTableView* GridEquipamento = nullptr;
    QPushButton* BotaoVoltarEquipamento = nullptr;

    // The client's history, each view a tab of its own reached from "Clientes/Fornec"
    // and left by its "Voltar" (ContatoClienteHistorico.cpp).
    QPushButton* BotaoCredito = nullptr;
    QPushButton* BotaoVisitas = nullptr;
    QPushButton* BotaoOS = nullptr;
    QPushButton* BotaoPedidos = nullptr;
    QPushButton* BotaoMovimento = nullptr;
    QWidget* TabCredito = nullptr;
    QWidget* TabVisitas = nullptr;
    QWidget* TabOrdens = nullptr;
    QWidget* TabPedidos = nullptr;
    QWidget* TabMovimento = nullptr;
    // "Crédito", read only
    QLineEdit* EdValor = nullptr;
    QLineEdit* EdValidadeConceito = nullptr;
    QLineEdit* EdMaxDiasAtraso = nullptr;
    QLineEdit* EdDataInicialAtraso = nullptr;
    QLineEdit* EdMaxDiasPrazo = nullptr;
    QLineEdit* EdVencimento = nullptr;
    QLineEdit* EdObservacaoCredito = nullptr;
    QLineEdit* EdConceito = nullptr;
    QLineEdit* EdMensagemTela = nullptr;
    QLineEdit* EdDescontoNf = nullptr;
    QLineEdit* EdDescontoDuplicata = nullptr;
    QPushButton* BotaoVoltarCredito = nullptr;
    // "Visitas"
    QTableView* GridVisitas = nullptr;
    QPushButton* BotaoIncluirVisita = nullptr;
    QPushButton* BotaoAlterarVisita = nullptr;
    QPushButton* BotaoExcluirVisita = nullptr;
    QPushButton* BotaoVoltarVisitas = nullptr;
    QLineEdit* EdDataVisita = nullptr;
    QLineEdit* EdObsVisita1 = nullptr;
    QLineEdit* EdObsVisita2 = nullptr;
    QLineEdit* EdObsVisita3 = nullptr;
    QPushButton* BotaoGravarVisita = nullptr;
    QPushButton* BotaoCancelarVisita = nullptr;
    // "Ordens Serv.", read only
    QTableView* GridOrdens = nullptr;
    QTableView* GridItensOrdem = nullptr;
    QPlainTextEdit* MmServSolicitado = nullptr;
    QPlainTextEdit* MmServExecutado = nullptr;
    QLineEdit* EdEquipamento = nullptr;
    QLineEdit* EdModelo = nullptr;
    QLineEdit* EdNumSerie = nullptr;
    QLineEdit* EdNotaEntr = nullptr;
    QPushButton* BotaoVoltarOrdens = nullptr;
    // "Pedidos", read only
    QTableView* GridPedidos = nullptr;
    QTableView* GridItensPedido = nullptr;
    QPushButton* BotaoVoltarPedidos = nullptr;
    // "Movimento"
    QLineEdit* EdDataInicial = nullptr;
    QLineEdit* EdDataFinal = nullptr;
    QComboBox* CbOrdem = nullptr;
    QLineEdit* EdHistorico1 = nullptr;
    QLineEdit* EdHistorico2 = nullptr;
    QLineEdit* EdHistorico3 = nullptr;
    QPushButton* BotaoConsulta = nullptr;
    QTableView* GridMovimento = nullptr;
    QPushButton* BotaoVoltarMovimento = nullptr;

    common::ListPanel& salespeople() { return *salespersonPanel_; }
    common::ListPanel& clients() { return *clientPanel_; }
    int salesperson() const { return salesperson_; }  // the one chosen with "OK"
    int client() const { return client_; }            // the client whose log is open
    store::Table& contact() { return contatos_; }
    store::Table& person() { return pessoas_; }
    store::Table& visit() { return visitas_; }
    int historyClient() const { return historyClient_; }  // the client whose history is shown

    void BotaoOKClick();
    // "Imprimir Agenda": the print panel for the salesperson selected in the chooser.
    void BotaoImprimirAgendaClick();
    void BotaoVoltarClientesClick();
    void CkSomenteComContatosClick();
    void BotaoSituacaoClick();
    void BotaoContatosClick();
    // "Títulos": the bills of the selected client, in their own modal window.
    void BotaoTitulosClick();
    void BotaoVoltarContatosClick();
    void BotaoIncluirClick();
    void BotaoAlterarClick();
    void BotaoExcluirClick();
    void BotaoGravarClick();
    void BotaoCancelarClick();
    void BotaoIncluirPessoaClick();
    void BotaoAlterarPessoaClick();
    void BotaoExcluirPessoaClick();
    void BotaoGravarPessoaClick();
    void BotaoCancelarPessoaClick();
    // The history views of the client selected in the list.
    void BotaoCreditoClick();
    void BotaoVisitasClick();
    void BotaoOSClick();
    void BotaoPedidosClick();
    void BotaoMovimentoClick();
    // "Voltar" of any history view: back to "Clientes/Fornec".
    void BotaoVoltarHistoricoClick();
    void BotaoIncluirVisitaClick();
    void BotaoAlterarVisitaClick();
    void BotaoExcluirVisitaClick();
    void BotaoGravarVisitaClick();
    void BotaoCancelarVisitaClick();
    void BotaoConsultaClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void showOnlyTabs(const QList<QWidget*>& tabs, QWidget* current);
    void clientChanged();
    void openTables();
    void reloadContacts(const QVariant& numberToShow = {});
    void reloadPersons(const QVariant& sequenciaToShow = {});
    void fillPersonChoice();
    // The editor shows the selected contact while the list is worked in.
    void showSelectedContact();
    void personsChanged();
    void showInEditor(const QVariant& pessoa, const QDate& data, const QDate& prox, const QString& notes);
    void editContact(bool editing);
    void editPerson(bool editing);
    bool findSelectedContact();
    bool findSelectedPerson();
    bool confirmContactAccess(const QString& operation);
    void contatosTabEntered();
    // True (after telling the operator) while a person or contact of the open client is
    // being entered.
    bool clientPending();
    void buildHistoryTabs();
    // The client selected in the list becomes the one whose history is shown; false
    // when none is selected.
    bool takeHistoryClient();
    void showHistoryTab(QWidget* tab);
    void reloadVisits(const QVariantList& keyToShow = {});
    void showSelectedVisit();
    void editVisit(bool editing, bool inserting = false);
    void serviceOrderChanged();
    void orderChanged();

    desktop::GlobalRef<TFoCadContatoCliente> ref_;
    std::shared_ptr<store::Database> db_;
    std::unique_ptr<SalespersonList> salespersonList_;
    std::unique_ptr<ContactClientList> clientList_;
    std::unique_ptr<UnitsList> unitList_;
    std::unique_ptr<store::GridModel> contactGrid_;
    std::unique_ptr<store::GridModel> personGrid_;
    common::ListPanel* salespersonPanel_ = nullptr;
    common::ListPanel* clientPanel_ = nullptr;
    store::Table contatos_;
    store::Table pessoas_;
    std::shared_ptr<store::Database> clients_;
    store::Table visitas_;
    std::unique_ptr<store::GridModel> visitGrid_;
    std::unique_ptr<RowsModel> serviceOrders_;
    std::unique_ptr<RowsModel> serviceOrderItems_;
    std::unique_ptr<RowsModel> orders_;
    std::unique_ptr<RowsModel> orderItems_;
    std::unique_ptr<RowsModel> movement_;
    int historyClient_ = 0;
    int filial_ = 0;
    int salesperson_ = 0;
    int client_ = 0;
};

extern TFoCadContatoCliente* foCadContatoCliente;

// The main menu's "Contatos": creates the window on first use and shows it; a later call
// brings the same window forward. A failure to reach the tables is shown (nullptr then).
QWidget* openContatos();

// Adds the contact log's steps to the screenshot tour.
void registerContactTourSteps();

}  // namespace contacts
