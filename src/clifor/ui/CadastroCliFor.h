#pragma once
#include <functional>
#include <QMap>
#include <QWidget>
#include <memory>
#include <optional>

#include "clifor/CodeIntervals.h"
#include "clifor/ListActions.h"
#include "clifor/Register.h"
#include "clifor/RegisterData.h"
#include "clifor/Save.h"
#include "clifor/SaveSequence.h"
#include "clifor/SubLists.h"
#include "common/PickList.h"
#include "desktop/ui/SingleWindow.h"

class QAction;
class QCheckBox;
class QDate;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QStandardItemModel;
class QPushButton;
class QTabWidget;
class QTableView;

namespace common {
class EnterMovesFocus;
}

namespace store {
class GridModel;
class Table;
}  // namespace store

namespace clifor {

class TDMClifor;

// The client/supplier register: the branch's list with its search, and the record
// tabs shown while a client is inserted, altered or consulted. Created on first use,
// released when closed.
class TFoCadastroCliFor : public QWidget, private SaveOperator {
    Q_OBJECT
public:
    enum class State { Browse, Insert, Alter, Consult };

    explicit TFoCadastroCliFor(QWidget* parent = nullptr);
    ~TFoCadastroCliFor() override;

    State state() const { return state_; }
    // The code of the list's current row (0 when the list is empty).
    int currentCode() const;
    store::GridModel& listModel();
    // The control bound to a CLIFOR column, or that holds it until saved.
    QWidget* fieldControl(const QString& column) const;
    QString fieldText(const QString& column) const;
    // The description lists kept in step with the code box of `column` (the payment term
    // has one on two tabs).
    QList<QComboBox*> codeLists(const QString& column) const;

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabLista = nullptr;
    QWidget* TabEndereco = nullptr;
    QWidget* TabComplementares = nullptr;
    QWidget* TabObservacoes = nullptr;
    QWidget* TabCredito = nullptr;

    // "Lista"
    QLabel* LbPesquisa = nullptr;
    QLineEdit* EdPesquisa = nullptr;
    QComboBox* CbOrdem = nullptr;
    QComboBox* CbSituacao = nullptr;
    QPushButton* BtnPesqAvancada = nullptr;
    QPushButton* BtnPesquisaCodigo = nullptr;  // pick list of the branch's clients
    QTableView* DBGrid1 = nullptr;
    QMenu* PopupMenu1 = nullptr;  // the list's right-click menu

    // Record tabs
    QLabel* LbCgcFormatado = nullptr;
    QLabel* LbInscFormatada = nullptr;
    QCheckBox* CkIcmReduzido = nullptr;  // "Não calcular icms com base reduzida"
    QComboBox* CbVendedor = nullptr;
    QPushButton* BtnLimpaVendedor = nullptr;
    QPushButton* BtnCodMunicipio = nullptr;
    QPushButton* BtnCodMuniEnt = nullptr;
    QComboBox* CbPais = nullptr;
    QComboBox* CbMunicipio = nullptr;  // the municipality pick list, shown on demand
    // Pick lists beside the code boxes.
    QPushButton* BtnPesqMunicipio = nullptr;
    QPushButton* BtnPesqPais = nullptr;
    QPushButton* BtnPesqRamo1 = nullptr;
    QPushButton* BtnPesqRamo2 = nullptr;
    QPushButton* BtnPesqRamo3 = nullptr;
    QPushButton* BtnPesqContas = nullptr;
    QPushButton* BtnPesqCarimbos = nullptr;
    QPlainTextEdit* MemoObservacao = nullptr;
    QLabel* LbWebFactoring = nullptr;
    QCheckBox* CkWebFactoring = nullptr;
    QLabel* LbCodContab = nullptr;
    QLineEdit* EdCodContab = nullptr;
    QComboBox* CbTipoObsItemBenef = nullptr;  // "Obs. Itens Benef"
    QLabel* LbPrazoCredito = nullptr;
    QLabel* LbPrazoComplementar = nullptr;
    QLabel* LbMensagemTela = nullptr;
    QLabel* LbDescontoNF = nullptr;
    QLabel* LbDescontoDuplicata = nullptr;
    QWidget* PhoneGroups = nullptr;

    // The client's own tabs (CadastroCliForPessoais.cpp, CadastroCliForListas.cpp)
    QWidget* TabDadosPessoais = nullptr;
    QWidget* TabDadosAdicionais = nullptr;
    QWidget* TabCivil = nullptr;
    QWidget* TabGrupoProduto = nullptr;
    QWidget* TabPessoas = nullptr;
    QLabel* LbNomePessoais = nullptr;    // the name box's text beside the code
    QLabel* LbNomeAdicionais = nullptr;
    QComboBox* CbSexo = nullptr;         // "Masculino" / "Feminino"
    QComboBox* CbMoradia = nullptr;      // "Própria" / "Alugada"
    QWidget* PanelDocumentos = nullptr;  // work card, identity card and parents

    // "Civil": the children list and the four editing tabs of a child.
    struct ChildrenTabs {
        QTabWidget* pages = nullptr;
        QWidget* TabFilhos = nullptr;
        QWidget* TabCadastro = nullptr;
        QWidget* TabBatismo = nullptr;
        QWidget* TabComunhao = nullptr;
        QWidget* TabCrisma = nullptr;
        QTableView* grid = nullptr;
        QPushButton* BtnIncluir = nullptr;
        QPushButton* BtnAlterar = nullptr;
        QPushButton* BtnExcluir = nullptr;
        QPushButton* BtnGravar = nullptr;
        QPushButton* BtnCancelar = nullptr;
        QMap<QString, QWidget*> boxes;  // FILHOS column → its box
    } Filhos;
    // "Pessoas": the contact persons.
    struct PersonsTab {
        QTableView* grid = nullptr;
        QWidget* cadastro = nullptr;  // "Cadastro de Pessoas"
        QMap<QString, QLineEdit*> boxes;  // CttCliFo column → its box
        QPushButton* BtnIncluir = nullptr;
        QPushButton* BtnAlterar = nullptr;
        QPushButton* BtnExcluir = nullptr;
        QPushButton* BtnGravar = nullptr;
        QPushButton* BtnCancelar = nullptr;
    } Pessoas;
    // "Bancos \ Cliente" on "Crédito": an editable grid with its navigator bar.
    struct BanksGrid {
        QTableView* grid = nullptr;
        QMap<QString, QPushButton*> nav;  // "first", "prior", "next", "last", "insert", "delete",
                                          // "edit", "post", "cancel", "refresh"
    } Bancos;
    // "Grupo produto": the salesperson per product group.
    struct GroupsTab {
        QTableView* grid = nullptr;
        QWidget* panel = nullptr;
        QComboBox* CbGrupo = nullptr;
        QComboBox* CbVendedor = nullptr;
        QLineEdit* EdCodigo = nullptr;
        QPushButton* BtnIncluir = nullptr;
        QPushButton* BtnAlterar = nullptr;
        QPushButton* BtnExcluir = nullptr;
        QPushButton* BtnGravar = nullptr;
        QPushButton* BtnCancelar = nullptr;
    } Grupos;

    ContactPersons& contactPersons() { return *persons_; }
    BankAccounts& bankAccounts() { return *banks_; }
    Children& children() { return *children_; }

    // Button bar
    QPushButton* BtnIncluir = nullptr;
    QPushButton* BtnAlterar = nullptr;
    QPushButton* BtnExcluir = nullptr;
    QPushButton* BtnGravar = nullptr;
    QPushButton* BtnCancelar = nullptr;
    QPushButton* BtnAjuda = nullptr;
    QPushButton* BtnFechar = nullptr;
    QPushButton* BtnConsultar = nullptr;
    QPushButton* BtnImprimir = nullptr;

    // The side windows: "+ Endereços" and "+" (e-mails) on "Endereço", and the list's
    // right-click entry "Cadastro de Cond. Pgto. por CFOP" (CadastroCliForSide.cpp).
    QPushButton* BtnMaisEnderecos = nullptr;
    QPushButton* BtnMaisEmails = nullptr;
    QMenu* PopupLista = nullptr;
    QAction* MnCondPgtoCFOP = nullptr;
    void BtnMaisEnderecosClick();
    void BtnMaisEmailsClick();
    // "?" beside the CPF/CNPJ on "Endereço": the federal CNPJ consult, whose "Marcar no
    // Cliente" fills the client's name and address boxes (CadastroCliForCnpj.cpp).
    QPushButton* BtnConsultaCnpj = nullptr;
    void BtnConsultaCnpjClick();
    void MnCondPgtoCFOPClick();
    // Enables the list's right-click entries for the current row.
    void PopupListaPopup();

    // The doors to the outside on "Endereço" (CadastroCliForOutside.cpp): "W" beside the
    // state opens its SINTEGRA page; the "A" beside the country list updates the countries
    // from the reference database, the "A" beside "!" corrects every municipality code.
    QPushButton* BtnSintegra = nullptr;
    QPushButton* BtnAtualizaPaises = nullptr;
    QPushButton* BtnAtualizaCodMunicipio = nullptr;
    void buildOutsideButtons();
    void BtnSintegraClick();
    void BtnAtualizaPaisesClick();
    void BtnAtualizaCodMunicipioClick();

    void BtnIncluirClick();
    void BtnAlterarClick();
    void BtnExcluirClick();
    // "Gravar": checks the client and, when every check passes, posts CLIFOR2 and CLIFOR,
    // repairs undecided kinds and returns to the list on the saved code.
    void BtnGravarClick();
    void BtnCancelarClick();
    void BtnConsultarClick();
    void BtnPesqAvancadaClick();
    void CbOrdemChange();
    void CbSituacaoClick();
    void EdPesquisaEnter();
    void EdPesquisaChange(const QString& text);
    void BtnCodMunicipioClick();
    void BtnCodMuniEntClick();
    void EdCodMunicipioDblClick();
    // The search button of the list: the code order, then the pick list of the branch's
    // clients, whose choice goes into the search box.
    void BtnPesquisaCodigoClick();
    // The pick list of the branch's clients by code and name.
    static common::SelectionSource clientPickSource();
    // "Imprimir": the list through the standard report.
    void BtnImprimirClick();
    // "Cadastro de Medidas p/ Confecção": the current client's measurement sheets.
    void MedidasConfecClick();
    // The list menu's "Relatórios" › "Cadastro - Completo" and › "Por Cidade": the reports
    // of the client side, opened without blocking (CadastroCliForReports.cpp).
    void RelCadastroCompletoClick();
    void RelPorCidadeClick();

    // The list menu's other entries and the address tab's outside links
    // (CadastroCliForAcoes.cpp).
    QAction* MnCadEmails = nullptr;
    QAction* MnDadosCadastrais = nullptr;
    QAction* MnEquifax = nullptr;
    QAction* MnLogAlteracao = nullptr;
    QAction* MnMovimento = nullptr;
    QAction* MnSituacaoCadastral = nullptr;
    QAction* MnCopiarEmails = nullptr;
    QAction* MnExportar = nullptr;
    QMenu* MnIntegracao = nullptr;  // no entry of this module: always disabled
    QAction* MnSelecionarNenhum = nullptr;
    QAction* MnSelecionarTodos = nullptr;
    QAction* MnTrocarSistema = nullptr;
    QAction* MnRestaurarColunas = nullptr;
    QPushButton* BtnConsultaSefaz = nullptr;  // "C"
    QPushButton* BtnCCC = nullptr;            // "U"
    QPushButton* BtnIbge = nullptr;           // "W" beside the municipality and country
    void MnDadosCadastraisClick();
    void MnLogAlteracaoClick();
    void MnSituacaoCadastralClick();
    void MnCopiarEmailsClick();
    void MnExportarClick();
    void MnSelecionarNenhumClick();
    void MnSelecionarTodosClick();
    void MnTrocarSistemaClick();
    void MnRestaurarColunasClick();
    void BtnConsultaSefazClick();
    void BtnCCCClick();
    void BtnIbgeClick();
    // The rows the operator selected in the list (every row, or some, held by code).
    const ListSelection& listSelection() const { return selection_; }
    // Writes the list, as the operator sees its columns, to a spreadsheet file.
    void exportListTo(const QString& file);

    // Where the list layout is kept between openings, and the list's name there.
    static QString layoutFile();
    static QString gridName();
    // Where the window's position and size are kept.
    static QString placementFile();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // The window's look at its controls' events before the shared Enter rule.
    bool previewEvent(QWidget* control, QEvent* event);
    common::EnterMovesFocus* keys_ = nullptr;

private:
    // How a box holds its column: written into the row as typed; copied from the row
    // when a record is opened and written back only by the save; or only shown.
    enum class Hold { Bound, Snapshot, Shown };
    // The row a box edits: the client's (CLIFOR) or its complement (CLIFOR2).
    enum class Row { Client, Complement };
    struct Binding {
        QString column;
        QWidget* control = nullptr;
        Hold hold = Hold::Bound;
        Row row = Row::Client;
    };
    // Which branch's rows a list offers.
    enum class ListBranch { All, Login, Accounts };

    void buildList();
    void buildListMenu();
    void buildReportEntries();
    void buildEndereco();
    void buildComplementares();
    void buildObservacoes();
    void buildCredito();
    void buildButtons();
    void buildSideWindows();
    void buildCnpjButton();
    void buildAddressLinks();
    // The list's selection follows `selection_`, also for rows read later.
    void watchSelection();
    void showSelection(int first, int last);
    // A list of a lookup table's rows by description, holding the row's code in `column`.
    QComboBox* addLookup(QWidget* form, const QString& caption, const QString& column, const QString& table,
                         const QString& keyField, const QString& textField, bool ofBranch);
    // A code box bound to `column` and, beside it, a list of the descriptions; the two
    // follow each other. `entries` fills the list when given, else the table's rows.
    QLineEdit* addCodeList(QWidget* form, const QString& caption, const QString& column, int width,
                           const QString& table, const QString& keyField, const QString& textField,
                           ListBranch branch, std::function<QList<LookupEntry>()> entries = {});
    // Shows `code` in every box and list of `column` but `except`.
    void keepCodeInStep(const QString& column, const QString& code);
    void fillLookups();
    bool isSalespersonGuarded(QWidget* w) const;
    QLineEdit* addBox(QWidget* form, const QString& caption, const QString& column, int width, Hold hold,
                      Row row = Row::Client);
    QCheckBox* addCheck(QWidget* form, const QString& caption, const QString& column, Row row = Row::Client);
    QLabel* addRow(QWidget* form, const QString& caption, QWidget* field);
    // A search button beside `field`, in the field's own cell; a click opens the pick list of
    // `source` (built at the click) and puts the codes chosen into the box or list.
    QPushButton* addSearchButton(QWidget* field, const QString& hint,
                                 std::function<common::SelectionSource()> source);
    void buildSearchButtons();
    void bind(const QString& column, QWidget* control, Hold hold, Row row = Row::Client);
    void writeBound(const Binding& b);
    void setBoxText(const QString& column, const QString& text);
    void fillMunicipios(const QString& ufCode);
    void positionMunicipio(const QString& code);
    void fillFromRow();
    void refreshTaxNumberLabels();
    void refreshPrazo();
    void refreshConcept();

    // ---- the client's own tabs (CadastroCliForPessoais.cpp, CadastroCliForListas.cpp) ----
    void buildDadosPessoais();
    void buildDadosAdicionais();
    void buildCivil();
    void buildGrupoProduto();
    void buildPessoas();
    void buildBancos();
    // The tabs of the client's own data for the state just entered, their lists on the client.
    void showOwnTabs(State state);
    void tabShown(QWidget* tab);
    void MoradiaClick();
    void applyRentBox();
    void lockPersonalDocuments(bool mayChange);
    // Children
    void showChildList();
    void fillChildBoxes();
    void showChildTabs(bool editing);
    void childDateEnter(const QString& dateColumn);
    void BtnIncluirFilhoClick();
    void BtnAlterarFilhoClick();
    void BtnExcluirFilhoClick();
    void BtnGravarFilhoClick();
    void BtnCancelarFilhoClick();
    // Contact persons
    void fillPersons(int sequenciaToShow = 0);
    void lockPersons(bool browsing);
    void BtnIncluirPessoaClick();
    void BtnAlterarPessoaClick();
    void BtnExcluirPessoaClick();
    void BtnGravarPessoaClick();
    void BtnCancelarPessoaClick();
    // Bank accounts
    void fillBanks(int itemToShow = 0);
    void bankCellEdited(int row, int column, const QString& text);
    void bankRowLeft(int row);
    bool postBank();
    void bankNavigatorClick(const QString& button);
    // Salesperson per product group
    void fillGroups();
    void lockGroups(bool browsing);
    void BtnIncluirGrupoClick();
    void BtnAlterarGrupoClick();
    void BtnExcluirGrupoClick();
    void BtnGravarGrupoClick();
    void BtnCancelarGrupoClick();
    void EdCodigoGrupoChange(const QString& text);
    // A row being entered in one of the client's lists stops the register's "Gravar",
    // "Cancelar" and closing: the operator is told which list and taken to it. True then.
    bool refusesWhileListRowOpen();

    // ---- field checks and save (CadastroCliForSave.cpp) ----
    void fieldCheckEvent(QWidget* w, QEvent* event);
    bool isTaxNumberBox(QWidget* w) const;
    void CgcExit(QLineEdit* box);
    void DataCadastroExit();
    void LimiteEnter();
    void LimiteExit();
    void CondPgtoEnter();
    void TransfIcmsExit();
    // The house-number check of the three addresses (messages only).
    void checkHouseNumbers();
    // "Gravar" runs clifor::SaveSequence over the gathered boxes; the window answers what it asks.
    bool saveClient();
    SaveBoxes saveBoxes() const;
    SaveForm saveForm() const;
    QList<SaveForm::Address> addressBoxes() const;
    void afterSave(qint64 code);
    CodeIntervals currentIntervals();
    void tell(const Notice& notice) override;
    void showError(const QString& text) override;
    void showMessage(const QString& text) override;
    bool confirmAccess(int code) override;
    QString restoreConcept(int code) override;
    void showBox(QObject* control) override;
    void zeroHouseNumber(const QString& column) override;
    void showCaption(const QString& caption) override;
    QLineEdit* box(const QString& column) const;

    void FormShow();
    void applyOrder(RegisterOrder order);
    void applySituation();
    void listInOrder(const QString& index);
    void positionOn(int code);
    void positionBy(const SearchKey& key);
    void showRecordTabs(bool showCredit);
    void showListTab();
    void setButtons(State state);
    bool positionCursorOnCurrent();
    bool ensureClifor2Row();
    void abandonInsert();
    void dropWrittenComplement();
    void fillPaises();
    void setDefaultColumnWidths();
    void saveLayout();
    void restorePlacement();
    void savePlacement();
    void restoreLayout();
    void applyCreationPermissions();
    void lockIdentityFor51(bool mayChange);
    int readBank041() const;

    desktop::GlobalRef<TFoCadastroCliFor> ref_;
    std::unique_ptr<ContactPersons> persons_;
    std::unique_ptr<BankAccounts> banks_;
    std::unique_ptr<Children> children_;
    std::unique_ptr<GroupSalespeople> groups_;
    QStandardItemModel* personsModel_ = nullptr;
    QStandardItemModel* banksModel_ = nullptr;
    QStandardItemModel* childrenModel_ = nullptr;
    QStandardItemModel* groupsModel_ = nullptr;
    int bankRow_ = -1;            // the grid row the bank cursor is entering
    bool fillingLists_ = false;
    QWidget* lastTab_ = nullptr;  // the tab shown before the current one
    std::unique_ptr<TDMClifor> ownModule_;  // when the program had none
    std::unique_ptr<store::GridModel> model_;
    QList<Binding> bindings_;
    struct Lookup {
        QComboBox* combo;
        QString table, keyField, textField;
        ListBranch branch = ListBranch::All;
        QString column;
        QLineEdit* box = nullptr;  // the code box the list follows, when it has one
        std::function<QList<LookupEntry>()> entries;
    };
    QList<Lookup> lookups_;
    QList<QPushButton*> pickButtons_;  // enabled while a record is edited
    bool vendedorReadOnly_ = false;  // installation 121, access code 103 refused on entering the list
    State state_ = State::Browse;
    RegisterOrder order_ = RegisterOrder::Nome;
    QString listIndex_;  // the index the list is shown in
    std::optional<CodeKind> insertedKind_;
    int insertedCode_ = 0;
    // The complement row this insert appended (nothing when it found one for the code):
    // a cancelled insert deletes that row and no other.
    bool complementAppended_ = false;
    int bank041_ = 0;
    int codConcAtStart_ = 0;
    int vend1AtStart_ = 0;        // installation 121: the salesperson when the alteration began
    double limitAtEntry_ = 0;     // the credit limit when its box was entered (or the alteration began)
    QString transfIcmsAtEntry_;   // the ICMS transfer text when its box was entered
    bool checking_ = false;       // a field check is showing its messages
    bool refused_ = false;
    bool filling_ = false;
    bool saveLayoutAtClose_ = true;
    ListSelection selection_;
    bool showingSelection_ = false;  // the list is being made to show selection_
    friend class ListSelectionModel;
};

// The window while it exists.
extern TFoCadastroCliFor* FoCadastroCliFor;

// Opens the register (creating it on first use) and brings it forward.
TFoCadastroCliFor* AbreCadastroCliFor();

}  // namespace clifor
