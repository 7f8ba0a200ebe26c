/*
 * Client/supplier register window: a list tab over CLIFOR.DB plus record tabs whose boxes are tied
 * to columns of the client row or its complement row. The bindings carry values both ways.
 * fillFromRow sets every box from the current row with filling_ raised, and writeBound writes an
 * operator's edit back only while the cursor is in Edit or Insert. The buttons move the window
 * between Browse and Insert, Alter or Consult through setButtons, with showRecordTabs and
 * showListTab switching tabs. An insert takes a code from Limitcod and gives it back on every
 * abandoned path. FormShow opens the data and builds the grid, and previewEvent sees the controls'
 * events before they do.
 */
#include "clifor/ui/CadastroCliFor.h"

#include "clifor/Save.h"

#include <utility>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "clifor/DMClifor.h"
#include "clifor/Deletion.h"
#include "clifor/Installation.h"
#include "clifor/Location.h"
#include "clifor/RegisterData.h"
#include "clifor/ui/LimiteCodigo.h"
#include "common/ActivityLog.h"
#include "common/Lookups.h"
#include "common/Parameters.h"
#include "common/Permissions.h"
#include "common/RecordLock.h"
#include "common/StoreError.h"
#include "common/TypedColumns.h"
#include "consult/ui/PesqAvancadaClifor.h"
#include "consult/ui/PesquisaCliFor.h"
#include "consult/ui/SearchWindows.h"
#include "desktop/Busy.h"
#include "desktop/Clock.h"
#include "desktop/Dates.h"
#include "desktop/Numbers.h"
#include "desktop/Dialogs.h"
#include "desktop/Paths.h"
#include "common/ui/ColumnLayout.h"
#include "common/ui/KeyPreview.h"
#include "desktop/ui/Keyboard.h"
#include "desktop/ui/Guard.h"
#include "shell/ConfirmaSenha.h"
#include "shell/LoginContext.h"
#include "store/Database.h"
#include "store/Error.h"
#include "store/GridModel.h"
#include "store/Table.h"

namespace clifor {

// The window's global instance pointer. The constructor hands it to ref_ together with this, and
// AbreCadastroCliFor passes it to showSingle.
TFoCadastroCliFor* FoCadastroCliFor = nullptr;

namespace {

// Also the object name, the log's window name and the stem of the placement file.
const QString kWindowName = QStringLiteral("FoCadastroCliFor");
// The key under which the list's column layout is saved and loaded.
const QString kGridName = QStringLiteral("DbGrid_FoCadastroCliFor");
// The company database alias passed to every helper that reads its own tables.
const QString kZelvar = QString::fromLatin1(kCompanyAlias);

// The parameter helpers take the branch as text, so this gives the login branch in decimal.
QString branchText()
{
    return QString::number(shell::loginContext().Filial);
}

// The list's columns as they come before the operator changes them.
QList<store::GridModel::Column> defaultColumns()
{
    // Used both for the model's columns and for their default widths, so width i always belongs to
    // model column i.
    return registerListColumns();
}

}  // namespace

// The constructor builds every tab and its bindings in order. The list tab comes first, and the
// permissions are applied only after all fields are bound, since fieldControl finds controls
// through the bindings.
TFoCadastroCliFor::TFoCadastroCliFor(QWidget* parent)
    : QWidget(parent), ref_(FoCadastroCliFor, this)
{
    setObjectName(QStringLiteral("FoCadastroCliFor"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Cadastro de Clientes / Fornecedores"));
    resize(1000, 700);
    // A data module is made and owned here only when none exists yet. Everything below reaches it
    // through DMClifor.
    if (!DMClifor)
        ownModule_ = std::make_unique<TDMClifor>();
    persons_ = std::make_unique<ContactPersons>(kZelvar);
    banks_ = std::make_unique<BankAccounts>(kZelvar);
    children_ = std::make_unique<Children>(kZelvar);
    groups_ = std::make_unique<GroupSalespeople>(kZelvar);

    auto* layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    layout->addWidget(PageControl1, 1);
    buildList();
    buildEndereco();
    buildComplementares();
    buildObservacoes();
    buildCredito();
    buildBancos();
    buildDadosPessoais();
    buildDadosAdicionais();
    buildCivil();
    buildGrupoProduto();
    buildPessoas();
    // Every tab change passes the newly current page to tabShown.
    desktop::onSignal(PageControl1, &QTabWidget::currentChanged, this, QString(), [this] { tabShown(PageControl1->currentWidget()); });
    buildSearchButtons();
    buildButtons();
    buildSideWindows();
    buildOutsideButtons();
    buildCnpjButton();
    buildAddressLinks();
    // Called here and again in FormShow, because the grid has its real columns only once the model
    // is set there.
    restoreLayout();
    applyCreationPermissions();
    // The window sees its own controls' keys first: the field checks, F1 and the
    // double-clicks, then Enter moves on (the list keeps Enter for itself).
    keys_ = new common::EnterMovesFocus(this);
    // Both the grid and its viewport keep Enter, since key events may reach either of them.
    keys_->keepEnter(DBGrid1);
    keys_->keepEnter(DBGrid1->viewport());
    keys_->setPreview([this](QWidget* control, QEvent* event) { return previewEvent(control, event); });
}

TFoCadastroCliFor::~TFoCadastroCliFor()
{
    // The controls still get focus events while the widget underneath is taken apart;
    // by then this window's own members are gone, so it stops looking at them first.
    delete keys_;
}

TFoCadastroCliFor* AbreCadastroCliFor()
{
    // The window is created or brought forward through showSingle with the global pointer.
    return desktop::showSingle<TFoCadastroCliFor>(FoCadastroCliFor);
}

// Without permission control the e-mail box and phone groups stay enabled. With it, each depends
// on its own operator permission.
void TFoCadastroCliFor::applyCreationPermissions()
{
    const shell::LoginContext& ctx = shell::loginContext();
    QWidget* email = fieldControl(QStringLiteral("E_Mail"));
    email->setEnabled(!ctx.ControlaPermissoes ||
                      common::PermissaoOperador(QStringLiteral("EditarEmailCliforTelaCadastro"), false));
    PhoneGroups->setEnabled(!ctx.ControlaPermissoes ||
                            common::PermissaoOperador(QStringLiteral("EditarTelefonesCliforCadastro"), false));
    // The preferred price list box is disabled in every case.
    fieldControl(QStringLiteral("ListaPrecoPref"))->setEnabled(false);
}

// ---- bound and held fields ----

void TFoCadastroCliFor::bind(const QString& column, QWidget* control, Hold hold, Row row)
{
    // Shown bindings only display: a line edit turns read-only and any other control is disabled,
    // without being renamed or connected. Snapshot ones get the "Ed" name but never write. Bound
    // ones write on each operator change. The signals used, textEdited, clicked and activated,
    // fire only on user action, not on setText, setChecked or setCurrentIndex.
    Binding b{column, control, hold, row};
    bindings_.append(b);
    if (hold == Hold::Shown) {
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            edit->setReadOnly(true);
        else
            control->setEnabled(false);
        return;
    }
    // For example, column NOME gives the control the name EdNOME.
    control->setObjectName(QStringLiteral("Ed") + column);
    if (hold == Hold::Snapshot)
        return;
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        desktop::onSignal(edit, &QLineEdit::textEdited, this, QString(), [this, b] { writeBound(b); });
    else if (auto* check = qobject_cast<QCheckBox*>(control))
        desktop::onSignal(check, &QCheckBox::clicked, this, QString(), [this, b] { writeBound(b); });
    else if (auto* combo = qobject_cast<QComboBox*>(control))
        desktop::onSignal(combo, &QComboBox::activated, this, QString(), [this, b] { writeBound(b); });
}

void TFoCadastroCliFor::writeBound(const Binding& b)
{
    // Complement bindings write into CLIFOR2 and all others into CLIFOR.
    store::Table& t = b.row == Row::Complement ? DMClifor->clifor2() : DMClifor->clifor();
    // Writes are skipped while fillFromRow is filling boxes and whenever the row is not open for
    // editing.
    if (filling_ || (t.state() != store::CursorState::Edit && t.state() != store::CursorState::Insert))
        return;
    // After a refused salesperson code, a choice in the list is undone: it goes back to the row's
    // current code, or to the blank first item when that code is missing.
    if (b.control == CbVendedor && vendedorReadOnly_) {
        CbVendedor->setCurrentIndex(qMax(0, CbVendedor->findData(t.value(b.column).toString())));
        return;
    }
    try {
        // Text that cannot be read (yet) leaves the row alone; "Gravar" refuses it.
        const store::FieldDef* field = t.definition().field(b.column);
        // columnValue yields nothing for text that does not fit the column's type, so a half-typed
        // date, for instance, leaves the row's value unchanged.
        if (auto* edit = qobject_cast<QLineEdit*>(b.control)) {
            if (const std::optional<QVariant> v = common::columnValue(field, edit->text()))
                t.setValue(b.column, *v);
        } else if (auto* combo = qobject_cast<QComboBox*>(b.control)) {
            if (const std::optional<QVariant> v = common::columnValue(field, combo->currentData().toString()))
                t.setValue(b.column, *v);
        } else if (auto* check = qobject_cast<QCheckBox*>(b.control)) {
            // Boolean columns get true or false, while text columns that hold a flag get "S" or
            // "N".
            const store::FieldDef* f = t.definition().field(b.column);
            if (f && f->type == store::FieldType::Boolean)
                t.setValue(b.column, check->isChecked());
            else
                t.setValue(b.column, check->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
        }
    } catch (const store::Error& e) {
        common::showStoreError(QStringLiteral("Valor invalido : "), e);
    }
}

// The column matches without case. A Bound or Snapshot binding wins over any Shown one, whatever
// the order. Among Shown bindings only, the first one added is returned. The result is null when
// the column has no binding: if CGC were first bound as Shown and later as Bound, the Bound
// control is returned.
QWidget* TFoCadastroCliFor::fieldControl(const QString& column) const
{
    QWidget* shown = nullptr;
    for (const Binding& b : bindings_) {
        if (b.column.compare(column, Qt::CaseInsensitive) != 0)
            continue;
        if (b.hold != Hold::Shown)
            return b.control;
        if (!shown)
            shown = b.control;
    }
    return shown;
}

// Tick boxes read as "S" or "N" whatever the column type, and lists give the selected item's code,
// not its caption. Any other control, or none, gives an empty string.
QString TFoCadastroCliFor::fieldText(const QString& column) const
{
    QWidget* w = fieldControl(column);
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    if (auto* check = qobject_cast<QCheckBox*>(w))
        return check->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->currentData().toString();
    return {};
}

// Only lookups that have a code box count. The match on column ignores case.
QList<QComboBox*> TFoCadastroCliFor::codeLists(const QString& column) const
{
    QList<QComboBox*> out;
    for (const Lookup& l : lookups_) {
        if (l.box && l.column.compare(column, Qt::CaseInsensitive) == 0)
            out << l.combo;
    }
    return out;
}

// Every editable line edit bound to the column takes the code, and every code list of the column
// selects it. A blank or unknown code selects index 0, the blank entry fillLookups puts first.
void TFoCadastroCliFor::keepCodeInStep(const QString& column, const QString& code)
{
    for (const Binding& b : bindings_) {
        auto* edit = qobject_cast<QLineEdit*>(b.control);
        if (edit && b.hold != Hold::Shown && b.column == column && edit->text() != code)
            edit->setText(code);
    }
    for (QComboBox* list : codeLists(column)) {
        // The code is trimmed before the search, so a padded code such as "12 " still finds the
        // item whose data is "12".
        const int at = code.trimmed().isEmpty() ? -1 : list->findData(code.trimmed());
        list->setCurrentIndex(at >= 0 ? at : 0);
    }
    // The payment term labels depend on this code, so they are refreshed with it.
    if (column == QLatin1String("Vct_Codigo"))
        refreshPrazo();
}

// Fills every box from the current row: the held ones (EditSnapshot) and the bound ones.
void TFoCadastroCliFor::fillFromRow()
{
    store::Table& t = DMClifor->clifor();
    store::Table& complement = DMClifor->clifor2();
    filling_ = true;
    // Shown and Snapshot bindings are filled here too, from the same row as the Bound ones.
    for (const Binding& b : bindings_) {
        // A closed complement table gives a null value, which clears the complement boxes instead
        // of showing stale data.
        const QVariant v = b.row == Row::Complement ? (complement.isOpen() ? complement.value(b.column) : QVariant())
                                                    : t.value(b.column);
        if (auto* edit = qobject_cast<QLineEdit*>(b.control)) {
            QString text = common::columnText(v);
            // An empty registration date shows today's date in the box only. Nothing is written to
            // the row here.
            if (b.column == QLatin1String("DATA_CAD") && text.isEmpty())
                text = desktop::formatDate(desktop::clock().today());
            edit->setText(text);
        } else if (auto* check = qobject_cast<QCheckBox*>(b.control)) {
            // Boolean columns are read as such, and any other column counts as ticked only when it
            // holds "S".
            check->setChecked(v.typeId() == QMetaType::Bool ? v.toBool() : v.toString() == QLatin1String("S"));
        } else if (auto* combo = qobject_cast<QComboBox*>(b.control)) {
            // A null value looks for the blank item. A missing code falls back to index 0 through
            // qMax.
            combo->setCurrentIndex(qMax(0, combo->findData(v.isNull() ? QString() : v.toString())));
        }
    }
    // This runs after the bindings, so each code box already holds the row's code when its lists
    // are set from it.
    for (const Lookup& l : lookups_) {
        if (l.box)
            keepCodeInStep(l.column, l.box->text());
    }
    // A country code not in the list gives index -1, which leaves the country list with no
    // selection.
    CbPais->setCurrentIndex(CbPais->findData(t.value(QStringLiteral("Cod_Pais")).toString()));
    CkIcmReduzido->setChecked(t.value(QStringLiteral("ICM")).toDouble() > 0);
    const int code = t.value(QStringLiteral("Cod_Clifor")).toInt();
    // The web factoring box is visible only for codes above kWebFactoringAbove and hidden for all
    // others.
    LbWebFactoring->setVisible(code > kWebFactoringAbove);
    CkWebFactoring->setVisible(code > kWebFactoringAbove);
    MemoObservacao->clear();
    try {
        // A failed read of the notes is reported and the memo stays empty, but the rest of the
        // fill goes on.
        const ClientNotes notes(store::Aliases::database(kZelvar), t.value(QStringLiteral("Filial")).toInt(), code);
        MemoObservacao->setPlainText(notes.text());
    } catch (const store::Error& e) {
        common::showStoreError(QStringLiteral("Erro na leitura das observações : "), e);
    }
    // filling_ is lowered before the label refreshes, which only read the boxes.
    filling_ = false;
    refreshTaxNumberLabels();
    refreshPrazo();
    refreshConcept();
}

// A blank term code, or a failed read, leaves both labels empty. The credit and complementary tabs
// always show the same text.
void TFoCadastroCliFor::refreshPrazo()
{
    QString prazo;
    const QString code = fieldText(QStringLiteral("Vct_Codigo")).trimmed();
    if (!code.isEmpty()) {
        try {
            prazo = prazoText(kZelvar, shell::loginContext().Filial, code.toInt());
        } catch (const store::Error& e) {
            common::showStoreError(QStringLiteral("Erro na leitura dos vencimentos : "), e);
        }
    }
    LbPrazoCredito->setText(prazo);
    LbPrazoComplementar->setText(prazo);
}

// The chosen credit concept's message and discounts.
void TFoCadastroCliFor::refreshConcept()
{
    // Unlike the term code, this one is not trimmed. A code that is not a number reads as 0
    // through toInt. When no concept is found, all three labels are cleared.
    QString mensagem, descontoNf, descontoDupl;
    const QString code = fieldText(QStringLiteral("Cod_Conc"));
    if (!code.isEmpty()) {
        try {
            if (const std::optional<ConceptTerms> terms = conceptTerms(kZelvar, code.toInt())) {
                mensagem = terms->mensagem;
                descontoNf = desktop::formatDecimal(terms->descontoNf);
                descontoDupl = desktop::formatDecimal(terms->descontoDupl);
            }
        } catch (const store::Error& e) {
            common::showStoreError(QStringLiteral("Erro na leitura dos conceitos : "), e);
        }
    }
    LbMensagemTela->setText(mensagem);
    LbDescontoNF->setText(descontoNf);
    LbDescontoDuplicata->setText(descontoDupl);
}

void TFoCadastroCliFor::refreshTaxNumberLabels()
{
    // Only the tax number is formatted. The state registration is shown exactly as typed.
    LbCgcFormatado->setText(formatTaxNumber(fieldText(QStringLiteral("CGC")).trimmed()));
    LbInscFormatada->setText(fieldText(QStringLiteral("INSC_EST")));
}

// ---- opening ----

void TFoCadastroCliFor::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. Only shows issued by the program run FormShow, once for each such show.
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

// Several steps come before the access code: the access is logged, Caps Lock is turned on where
// the parameter asks, and the window is placed. A refused code or a failed opening sets refused_
// and requests a paint, and paintEvent then closes the window.
void TFoCadastroCliFor::FormShow()
{
    shell::LoginContext& ctx = shell::loginContext();
    common::GravaLog(ctx.Filial, kWindowName, QStringLiteral("A"), ctx.Usuario, QString(),
                     QStringLiteral("Acesso Cad Clifor"));
    if (common::ParamBoolean(kZelvar, branchText(), QStringLiteral("CAPSAutomaticoCadClifor")))
        desktop::ensureCapsLockOn();
    if (rules::opensNearTop(ctx.FatModNf))
        move(0, 50);
    refused_ = !shell::ConfirmaSenha(kRegisterAccess);
    if (refused_) {
        update();
        return;
    }
    setWindowTitle(registerCaption(ctx.FatModNf));
    // Read once per opening and used later as the default bank of new clients. A failed read
    // leaves it at 0.
    bank041_ = takesBank041(ctx.FatModNf) ? readBank041() : 0;
    try {
        DMClifor->openRegister(ctx);
    } catch (const store::Error& e) {
        common::showStoreError(QStringLiteral("Erro ao abrir o cadastro : "), e);
        refused_ = true;
        update();
        return;
    }
    const bool showContab = rules::showsAccountingCode(ctx.FatModNf);
    LbCodContab->setVisible(showContab);
    // The code box is hidden through its parent, so the lookup list next to it goes too.
    EdCodContab->parentWidget()->setVisible(showContab);  // the code box with its list
    fillLookups();
    fillPaises();

    // The model is made only after the register opened, so model_ stays null in a window refused
    // earlier. closeEvent checks for that.
    model_ = std::make_unique<store::GridModel>(databaseFor(QStringLiteral("CLIFOR.DB"), ctx),
                                                QStringLiteral("CLIFOR.DB"));
    model_->setColumns(defaultColumns());
    DBGrid1->setModel(model_.get());
    watchSelection();
    setDefaultColumnWidths();
    // Rows above the current one stay loaded, which the later moves to a row in the list rely on.
    consult::keepRowsAboveLoaded(DBGrid1, *model_);
    restoreLayout();

    showListTab();
    // The credit block is asked only when the last use of the window was an alteration.
    const bool creditBlocked = RegisterOperation() == QLatin1String("A") && ctx.ControlaPermissoes &&
                               common::PermissaoOperador(QStringLiteral("Bloqueia(o)EditCredClifor"), false);
    fieldControl(QStringLiteral("LIMITCRED"))->setEnabled(!creditBlocked);
    setButtons(State::Browse);
    {
        // The blockers keep the handlers from running while the start values are set.
        // applySituation and applyOrder are then called once, explicitly.
        const QSignalBlocker block(CbSituacao);
        CbSituacao->setCurrentText(
            common::ParamBoolean(kZelvar, branchText(), QStringLiteral("MostrarClientesAtivosCadCli"))
                ? QStringLiteral("Ativos")
                : QStringLiteral("Todos"));
    }
    applySituation();
    {
        const QSignalBlocker block(CbOrdem);
        CbOrdem->setCurrentText(rules::startsByFantasia(ctx.FatModNf) ? QStringLiteral("Fantasia") : QStringLiteral("Nome"));
    }
    applyOrder(orderFromCaption(CbOrdem->currentText()));
    restorePlacement();
}

void TFoCadastroCliFor::paintEvent(QPaintEvent* event)
{
    // paintEvent may run several times before the close happens. singleShot(0) puts the close
    // after this paint, on the event loop.
    QWidget::paintEvent(event);
    // A refused access code closes the window as soon as it is on screen.
    if (refused_)
        QTimer::singleShot(0, this, &QWidget::close);
}

int TFoCadastroCliFor::readBank041() const
{
    // A failed read is reported and gives 0, the same as having no bank.
    try {
        return bank041(kZelvar, shell::loginContext().Filial);
    } catch (const store::Error& e) {
        common::showStoreError(QStringLiteral("Erro na leitura dos bancos : "), e);
        return 0;
    }
}

// Names and addresses get room for most of their text; short columns stay narrow.
void TFoCadastroCliFor::setDefaultColumnWidths()
{
    // Each column gets the wider of two values: its title plus 16 pixels, or the character count
    // times the font's average width plus 10. With a 7-pixel average, NOME gets 7 × 30 + 10 = 220
    // unless its title is wider. restoreLayout, which runs later, may override these widths.
    const QList<store::GridModel::Column> cols = defaultColumns();
    const QFontMetrics fm = DBGrid1->fontMetrics();
    for (int i = 0; i < cols.size(); ++i) {
        const QString& f = cols[i].field;
        int chars = 10;
        if (f == QLatin1String("NOME") || f == QLatin1String("FANTASIA") || f.startsWith(QLatin1String("END")))
            chars = 30;
        else if (f.startsWith(QLatin1String("CID")) || f.startsWith(QLatin1String("BAI")))
            chars = 18;
        else if (f == QLatin1String("Filial") || f == QLatin1String("Sistema"))
            chars = 5;
        DBGrid1->horizontalHeader()->resizeSection(
            i, qMax(fm.horizontalAdvance(cols[i].title) + 16, fm.averageCharWidth() * chars + 10));
    }
}

// The lists whose entry, in installation 121, asks the access code that lets the
// operator change the salesperson.
bool TFoCadastroCliFor::isSalespersonGuarded(QWidget* w) const
{
    // Only lists count. A list is guarded when it is the bound control of one of these columns or
    // one of that column's code lists.
    auto* list = qobject_cast<QComboBox*>(w);
    if (!list)
        return false;
    for (const char* column : {"Cod_Vend1", "Cod_Vend2", "Praca_Banc", "Cod_RamoAtiv", "Cod_RamoAtiv2",
                               "Cod_RamoAtiv3", "Cod_Contab", "CodigoWebServiceNFe"}) {
        const QString name = QString::fromLatin1(column);
        if (w == fieldControl(name) || codeLists(name).contains(list))
            return true;
    }
    return false;
}

void TFoCadastroCliFor::fillLookups()
{
    // Each list is cleared and given a blank first item whose data is empty, which is the item
    // that keepCodeInStep and fillFromRow fall back to.
    for (const Lookup& l : lookups_) {
        l.combo->clear();
        l.combo->addItem(QString(), QString());
        try {
            // Lookups with their own entries function take their items from it and skip the table
            // read.
            if (l.entries) {
                for (const LookupEntry& e : l.entries())
                    l.combo->addItem(e.text, e.code);
                continue;
            }
            const shell::LoginContext& ctx = shell::loginContext();
            std::optional<int> filial;
            // ListBranch::All reads every branch. Accounts reads contasFilial's branch, and every
            // other setting reads the login branch.
            if (l.branch != ListBranch::All)
                filial = l.branch == ListBranch::Accounts ? contasFilial(ctx) : ctx.Filial;
            // The list shows the description and keeps the code.
            for (const LookupEntry& e : codeListEntries(kZelvar, l.table, l.keyField, l.textField, filial))
                l.combo->addItem(e.text, e.code);
        } catch (const store::Error& e) {
            // A failed read leaves that list with the items added so far, and the next list is
            // still filled.
            common::showStoreError(QStringLiteral("Erro na leitura de ") + l.table + QStringLiteral(" : "), e);
        }
    }
}

void TFoCadastroCliFor::fillPaises()
{
    CbPais->clear();
    CbPais->addItem(QString(), QString());
    // Walking the countries moves the paises cursor to its end, and this method leaves it there.
    store::Table& p = DMClifor->paises();
    for (p.first(); !p.eof(); p.next())
        CbPais->addItem(p.value(QStringLiteral("NOME")).toString(), p.value(QStringLiteral("CODIGO")).toString());
}

// ---- list, order and search ----

void TFoCadastroCliFor::setButtons(State state)
{
    state_ = state;
    const bool browse = state == State::Browse;
    // Consult is neither browse nor editing, so in Consult only Cancelar stays enabled among these
    // buttons.
    const bool editing = state == State::Insert || state == State::Alter;
    BtnIncluir->setEnabled(browse);
    BtnAlterar->setEnabled(browse);
    BtnExcluir->setEnabled(browse);
    BtnGravar->setEnabled(editing);
    BtnCancelar->setEnabled(editing || state == State::Consult);
    BtnConsultar->setEnabled(browse);
    BtnFechar->setEnabled(browse);
    // Printing is left as it was while a record is only consulted.
    if (state != State::Consult)
        BtnImprimir->setEnabled(browse);
    // Pick buttons work only while a record is being inserted or altered.
    for (QPushButton* b : pickButtons_)
        b->setEnabled(editing);
}

void TFoCadastroCliFor::showRecordTabs(bool showCredit)
{
    // Only these tabs are switched here. The personal, additional, civil, product group and
    // contacts tabs keep whatever visibility they had.
    for (QWidget* tab : {TabEndereco, TabComplementares, TabObservacoes})
        PageControl1->setTabVisible(PageControl1->indexOf(tab), true);
    PageControl1->setTabVisible(PageControl1->indexOf(TabCredito), showCredit);
    // The list tab is hidden only after another tab became current, so the tab widget is never
    // left on a hidden page.
    PageControl1->setCurrentWidget(TabEndereco);
    PageControl1->setTabVisible(PageControl1->indexOf(TabLista), false);
}

void TFoCadastroCliFor::showListTab()
{
    // The list is made visible and current before the record tabs are hidden, for the same reason
    // as in showRecordTabs.
    PageControl1->setTabVisible(PageControl1->indexOf(TabLista), true);
    PageControl1->setCurrentWidget(TabLista);
    for (QWidget* tab : {TabEndereco, TabComplementares, TabObservacoes, TabCredito, TabDadosPessoais,
                         TabDadosAdicionais, TabCivil, TabGrupoProduto, TabPessoas})
        PageControl1->setTabVisible(PageControl1->indexOf(tab), false);
}

bool TFoCadastroCliFor::positionCursorOnCurrent()
{
    const int code = currentCode();
    // With no usable code, that is 0 or below, there is no search. Otherwise the cursor moves to
    // that code in the login branch, and a missing client gives false.
    if (code <= 0 || !DMClifor->findClient(shell::loginContext().Filial, code))
        return false;
    return true;
}

// The client's complement row: made when missing, then put in edit. The complement
// cursor follows the client cursor, its record being inserted included.
bool TFoCadastroCliFor::ensureClifor2Row()
{
    store::Table& c2 = DMClifor->clifor2();
    complementAppended_ = false;
    try {
        // An empty complement set means this client has no complement row yet. The new row gets
        // Sexo "M" and CASA "P" and is posted at once, before it is put in edit.
        if (c2.eof() && c2.bof()) {
            c2.append();
            c2.setValue(QStringLiteral("Sexo"), QStringLiteral("M"));
            c2.setValue(QStringLiteral("CASA"), QStringLiteral("P"));
            if (!common::GravaRegistro(c2)) {
                c2.cancel();
                return false;
            }
            // Set only after the post succeeded, so cancelling deletes only a row this call
            // actually wrote.
            complementAppended_ = true;
        }
        if (!common::EditaRegistro(c2))
            return false;
        // Older rows with a blank sex or housing value get the same defaults as new ones.
        if (c2.value(QStringLiteral("Sexo")).toString().isEmpty())
            c2.setValue(QStringLiteral("Sexo"), QStringLiteral("M"));
        if (c2.value(QStringLiteral("CASA")).toString().isEmpty())
            c2.setValue(QStringLiteral("CASA"), QStringLiteral("P"));
    } catch (const store::Error& e) {
        common::showStoreError(QStringLiteral("Erro no complemento do cliente : "), e);
        return false;
    }
    return true;
}

void TFoCadastroCliFor::BtnIncluirClick()
{
    // Busy holds the window open until this method returns.
    const desktop::Busy busy(this);  // asks, logs and writes: not closed meanwhile
    const shell::LoginContext& ctx = shell::loginContext();
    if (ctx.ControlaPermissoes && !common::PermissaoOperador(QStringLiteral("IncClifor"), true))
        return;
    if (rules::asksRegisterAccessToEdit(ctx.FatModNf) && !shell::ConfirmaSenha(kRegisterAccess))
        return;
    CkIcmReduzido->setChecked(false);
    RegisterOperation() = QStringLiteral("I");

    store::Table& t = DMClifor->clifor();
    CodeChoiceWindows prompts;
    // No code comes back when the operator gives up or none can be taken.
    const std::optional<ChosenCode> chosen = ChooseNewCode(DMClifor->limitcod(), t, ctx, prompts);
    // The code choice put the cursor in code order; the list's order comes back. An operator
    // who gives up on it may leave the cursor closed: no insert starts, the code comes back.
    if (!common::MudaIndice(t, orderIndex(order_))) {
        if (chosen)
            GiveBackCode(DMClifor->limitcod(), ctx.Filial, chosen->kind, chosen->code);
        return;
    }
    if (!chosen)
        return;
    insertedKind_ = chosen->kind;
    // The chosen code is narrowed to int, the type of the window's code fields.
    insertedCode_ = static_cast<int>(chosen->code);
    try {
        // Defaults follow in a fixed order: the installation-specific state, minimum order and
        // country come after the common ones. A store error at any point drops the insert and
        // gives the code back.
        t.insert();
        t.setValue(QStringLiteral("Filial"), ctx.Filial);
        t.setValue(QStringLiteral("Cod_Clifor"), insertedCode_);
        t.setValue(QStringLiteral("Ativo"), true);
        t.setValue(QStringLiteral("Cod_Vend1"), 0);
        t.setValue(QStringLiteral("NUMERO"), 0);
        t.setValue(QStringLiteral("ConsumidorFinal"), QStringLiteral("S"));
        // The kind of code chosen is stored as the client's type, as its integer value.
        t.setValue(QStringLiteral("Tipo"), static_cast<int>(chosen->kind));
        if (takesBank041(ctx.FatModNf))
            t.setValue(QStringLiteral("Cod_Banco"), bank041_);
        if (const QString estado = rules::newClientState(ctx.FatModNf); !estado.isEmpty())
            t.setValue(QStringLiteral("ESTADO"), estado);
        if (const std::optional<double> minimum = rules::newClientMinimumOrder(ctx.FatModNf))
            t.setValue(QStringLiteral("VlrMinPed"), *minimum);
        if (const QString pais = rules::newClientCountry(ctx.FatModNf); !pais.isEmpty())
            t.setValue(QStringLiteral("Cod_Pais"), pais);
    } catch (const store::Error& e) {
        common::showStoreError(QStringLiteral("Erro ao incluir o cliente : "), e);
        abandonInsert();
        return;
    }
    if (!ensureClifor2Row()) {
        abandonInsert();
        return;
    }
    // fillFromRow would show notes still stored under the reused code, so the memo is cleared
    // after it.
    fillFromRow();
    // A new client starts without notes, whatever rows its code may have left behind.
    MemoObservacao->clear();
    // setText does not emit textEdited, so this line changes the box's text only and not the row's
    // Cod_Pais.
    static_cast<QLineEdit*>(fieldControl(QStringLiteral("Cod_Pais")))
        ->setText(common::ParamText(kZelvar, branchText(), QStringLiteral("CodPaisPadraoCadClifor")));
    // The credit tab shows on insert when the installation asks for it or when the operator has
    // the credit permission.
    const bool credit =
        rules::showsCreditTabOnInsert(ctx.FatModNf) ||
        (ctx.ControlaPermissoes && common::PermissaoOperador(QStringLiteral("AcessoCadCliGuiaCredito"), false));
    showRecordTabs(credit);
    setButtons(State::Insert);
    showOwnTabs(State::Insert);
}

// An insert that cannot go on: the new client row is dropped, the complement row it
// wrote (if any) deleted and the code given back; the window stays in browse.
void TFoCadastroCliFor::abandonInsert()
{
    // The complement goes first, while the complement cursor still follows the client row being
    // inserted. The client row is cancelled after it.
    const shell::LoginContext& ctx = shell::loginContext();
    store::Table& t = DMClifor->clifor();
    try {
        dropWrittenComplement();
        if (t.state() != store::CursorState::Browse)
            t.cancel();
        // The code is given back only when this insert recorded a kind. An error anywhere still
        // clears the insert's kind and code afterwards.
        if (insertedKind_)
            GiveBackCode(DMClifor->limitcod(), ctx.Filial, *insertedKind_, insertedCode_);
    } catch (const store::Error& e) {
        common::showStoreError(QStringLiteral("Erro ao cancelar : "), e);
    }
    insertedKind_.reset();
    insertedCode_ = 0;
}

// Deletes the complement row this insert appended, found through the complement cursor,
// which follows the client being inserted. A row that stood there before the insert
// (another workstation's client that took the code, say) is only released.
void TFoCadastroCliFor::dropWrittenComplement()
{
    store::Table& c2 = DMClifor->clifor2();
    // std::exchange both reads the flag and clears it, so a second call does nothing.
    const bool appended = std::exchange(complementAppended_, false);
    if (c2.state() != store::CursorState::Browse)
        c2.cancel();
    if (!appended || (c2.eof() && c2.bof()))
        return;
    const shell::LoginContext& ctx = shell::loginContext();
    // The row is deleted only when it belongs to this branch and to the code being inserted.
    if (c2.value(QStringLiteral("Filial")).toInt() == ctx.Filial &&
        c2.value(QStringLiteral("Cod_Clifor")).toInt() == insertedCode_)
        c2.remove();
}

void TFoCadastroCliFor::BtnAlterarClick()
{
    const shell::LoginContext& ctx = shell::loginContext();
    if (ctx.ControlaPermissoes && !common::PermissaoOperador(QStringLiteral("EditarCliente"), true))
        return;
    if (rules::asksRegisterAccessToEdit(ctx.FatModNf) && !shell::ConfirmaSenha(kRegisterAccess))
        return;
    // The operation is recorded before the cursor is checked, so FormShow sees "A" at the next
    // opening even when this alteration stops here.
    RegisterOperation() = QStringLiteral("A");
    if (!positionCursorOnCurrent())
        return;
    store::Table& t = DMClifor->clifor();
    // Codes at or above kGuardedAlterCode ask a separate access code before they can be edited.
    if (t.value(QStringLiteral("Cod_Clifor")).toInt() >= kGuardedAlterCode &&
        !shell::ConfirmaSenha(kGuardedAlterAccess))
        return;
    if (!common::EditaRegistro(t))
        return;
    // Arming happens after the edit started, because the edit is what notes the tracked columns'
    // previous values.
    if (const auto& arm = saveExtensions().armChangeLog)
        arm();  // the row's edit noted the tracked columns
    // These start values are kept so that saving can tell whether the concept, salesperson or
    // credit limit changed.
    codConcAtStart_ = t.value(QStringLiteral("Cod_Conc")).toInt();
    vend1AtStart_ = t.value(QStringLiteral("Cod_Vend1")).toInt();
    limitAtEntry_ = t.value(QStringLiteral("LIMITCRED")).toDouble();
    if (!ensureClifor2Row()) {
        // Without a complement row, the client's edit is cancelled as well, and the window stays
        // in browse.
        t.cancel();
        return;
    }
    fillFromRow();
    if (rules::locksIdentity(ctx.FatModNf))
        lockIdentityFor51(ctx.Nivel == QLatin1String("ADM") || ctx.Nivel == QLatin1String("SUP"));
    // The credit tab shows when there is no permission control, or when the operator has the
    // permission.
    const bool credit = !ctx.ControlaPermissoes ||
                        common::PermissaoOperador(QStringLiteral("AcessoCadCliGuiaCredito"), false);
    showRecordTabs(credit);
    // The block disables both the salesperson list and its clear button.
    const bool blocked = ctx.ControlaPermissoes &&
                         common::PermissaoOperador(QStringLiteral("Bloqueia(o)AltVendedorCliFor"), false);
    CbVendedor->setEnabled(!blocked);
    BtnLimpaVendedor->setEnabled(!blocked);
    setButtons(State::Alter);
    showOwnTabs(State::Alter);
}

// Installation 51 lets only administrators and supervisors change who the client is.
void TFoCadastroCliFor::lockIdentityFor51(bool mayChange)
{
    for (const Binding& b : bindings_) {
        if (b.hold != Hold::Shown && QStringList{"NOME", "FANTASIA", "OBSERVACAO", "CGC"}.contains(b.column))
            b.control->setEnabled(mayChange);
    }
}

void TFoCadastroCliFor::BtnConsultarClick()
{
    // Nothing is put in edit here. The boxes only show the row.
    if (!positionCursorOnCurrent())
        return;
    RegisterOperation() = QStringLiteral("C");
    fillFromRow();
    const shell::LoginContext& ctx = shell::loginContext();
    // Unlike Alterar, Consultar shows the credit tab only when permission control is on and the
    // operator has the permission.
    showRecordTabs(ctx.ControlaPermissoes &&
                   common::PermissaoOperador(QStringLiteral("AcessoCadCliGuiaCredito"), false));
    setButtons(State::Consult);
    showOwnTabs(State::Consult);
}

void TFoCadastroCliFor::BtnExcluirClick()
{
    // Busy holds the window open until this method returns.
    const desktop::Busy busy(this);  // asks, logs and writes: not closed meanwhile
    const shell::LoginContext& ctx = shell::loginContext();
    if (ctx.ControlaPermissoes && !common::PermissaoOperador(QStringLiteral("ExcluirCliente"), true))
        return;
    if (!positionCursorOnCurrent())
        return;
    RegisterOperation() = QStringLiteral("E");
    const auto answer = desktop::dialogs().messageDlg(
        QStringLiteral("Confirma exclusao do registro?\n\nNa tela a seguir, informe o motivo da exclusão com no "
                       "mínimo 10 caracteres..."),
        desktop::MsgKind::Confirmation, desktop::Buttons::YesNo);
    if (answer != desktop::Answer::Yes)
        return;
    const std::optional<QString> reason = desktop::dialogs().inputQuery(
        QStringLiteral("Informe o motivo da exclusão :"), QStringLiteral("Motivo :"), QString());
    if (!reason || !deleteReasonAccepted(*reason)) {
        desktop::dialogs().messageDlg(
            QStringLiteral("ATENÇÃO : Cliente\\Fornecedor não excluido, você precisa informar o motivo da "
                           "exclusão... tente novamente!"),
            desktop::MsgKind::Error, desktop::Buttons::Ok);
        return;
    }
    store::Table& t = DMClifor->clifor();
    const int code = t.value(QStringLiteral("Cod_Clifor")).toInt();
    // The deletion is logged, with the reason, before DeleteClient runs, so the log entry stays
    // even when the deletion then fails.
    common::GravaLog(ctx.Filial, kWindowName, QStringLiteral("X"), ctx.Usuario, QString(),
                     deletionLogText(code, t.value(QStringLiteral("NOME")).toString(),
                                     t.value(QStringLiteral("CGC")).toString(), *reason));
    try {
        DeleteClient(t);
    } catch (const store::Error& e) {
        common::showStoreError(QStringLiteral("Erro ao excluir o cliente : "), e);
    }
    // The list goes back to the same row number, clamped to the last row. Deleting row 12 of 13 (0
    // to 12) leaves 12 rows, and qMin(12, 11) = 11.
    const int row = DBGrid1->currentIndex().row();
    model_->reload();
    consult::moveToRow(DBGrid1, *model_, qMin(row, model_->rowCount() - 1));
}

void TFoCadastroCliFor::BtnCancelarClick()
{
    // A row still open in one of the client's lists stops the cancel entirely.
    if (refusesWhileListRowOpen())
        return;
    checkHouseNumbers();
    const shell::LoginContext& ctx = shell::loginContext();
    store::Table& t = DMClifor->clifor();
    store::Table& c2 = DMClifor->clifor2();
    // The code is taken before anything is cancelled, since afterwards the cursor no longer holds
    // the inserted row.
    const int code = state_ == State::Insert ? insertedCode_ : t.value(QStringLiteral("Cod_Clifor")).toInt();
    try {
        if (state_ == State::Insert) {
            // The complement row this insert wrote goes, and so do the rows its lists saved
            // under the code; then the code comes back. Rows that could not go keep the code
            // counted, so that no new client finds them.
            dropWrittenComplement();
            // This runs after the complement is dropped and before the code is given back, so a
            // code is returned only once its rows are handled.
            DiscardCancelledInsert(store::Aliases::database(kZelvar), t.database(), ctx.Filial, insertedCode_);
            if (insertedKind_)
                GiveBackCode(DMClifor->limitcod(), ctx.Filial, *insertedKind_, insertedCode_);
        }
    } catch (const store::Error& e) {
        common::showStoreError(QStringLiteral("Erro ao cancelar : "), e);
    }
    // The kind is cleared even after an error, so a later abandonInsert cannot give the same code
    // back twice.
    insertedKind_.reset();
    try {
        // The complement is cancelled before the client row it follows.
        if (c2.state() != store::CursorState::Browse)
            c2.cancel();
        if (t.state() != store::CursorState::Browse)
            t.cancel();
    } catch (const store::Error& e) {
        common::showStoreError(QStringLiteral("Erro ao cancelar : "), e);
    }
    setButtons(State::Browse);
    showListTab();
    EdPesquisa->setFocus();
    // The list comes back on the client just inserted or edited.
    positionOn(code);
}

// ---- municipality tools ----

// Types `text` into a box as the operator would: a bound box writes it into the row.
void TFoCadastroCliFor::setBoxText(const QString& column, const QString& text)
{
    // Only line edits take text. For any other control, or none, nothing happens.
    auto* edit = qobject_cast<QLineEdit*>(fieldControl(column));
    if (!edit)
        return;
    edit->setText(text);
    for (const Binding& b : bindings_) {
        // Only a Bound binding writes, and only through writeBound, so the text still reaches the
        // row only in Edit or Insert.
        if (b.control == edit && b.hold == Hold::Bound)
            writeBound(b);
    }
}

void TFoCadastroCliFor::fillMunicipios(const QString& ufCode)
{
    CbMunicipio->clear();
    try {
        // Items show the name and keep the code. No blank item is added. A failed read leaves the
        // list empty.
        for (const common::Municipio& m : common::MunicipiosDaUF(kZelvar, ufCode))
            CbMunicipio->addItem(m.nome, m.codigo);
    } catch (const store::Error& e) {
        common::showStoreError(QStringLiteral("Erro na leitura dos municipios : "), e);
    }
}

void TFoCadastroCliFor::positionMunicipio(const QString& code)
{
    // An unknown code leaves the current selection as it was.
    const int i = CbMunicipio->findData(code);
    if (i >= 0)
        CbMunicipio->setCurrentIndex(i);
}

void TFoCadastroCliFor::BtnCodMunicipioClick()
{
    // Outside Insert and Alter the code is not looked up, and the list is only moved to the code
    // already in the box.
    if (state_ == State::Insert || state_ == State::Alter) {
        try {
            setBoxText(QStringLiteral("CodMunicipio"),
                       common::CodigoMunicipio(kZelvar, fieldText(QStringLiteral("CIDADE")),
                                               fieldText(QStringLiteral("ESTADO"))));
        } catch (const store::Error& e) {
            common::showStoreError(QStringLiteral("Erro na busca do municipio : "), e);
        }
    }
    positionMunicipio(fieldText(QStringLiteral("CodMunicipio")));
}

void TFoCadastroCliFor::BtnCodMuniEntClick()
{
    // Only while a record is being edited. In any other state the button does nothing.
    if (state_ != State::Insert && state_ != State::Alter)
        return;
    try {
        setBoxText(QStringLiteral("CodMuniEnt"),
                   common::CodigoMunicipio(kZelvar, fieldText(QStringLiteral("CID_ENT")),
                                           fieldText(QStringLiteral("EST_ENT"))));
    } catch (const store::Error& e) {
        common::showStoreError(QStringLiteral("Erro na busca do municipio : "), e);
    }
}

// The pick list of the typed state's municipalities, on the current code.
void TFoCadastroCliFor::EdCodMunicipioDblClick()
{
    QString ufCode;
    try {
        // A state that cannot be read stops here, before the list is filled or shown.
        ufCode = common::CodigoUF(kZelvar, fieldText(QStringLiteral("ESTADO")));
    } catch (const store::Error& e) {
        common::showStoreError(QStringLiteral("Erro na leitura dos estados : "), e);
        return;
    }
    fillMunicipios(ufCode);
    CbMunicipio->show();
    positionMunicipio(fieldText(QStringLiteral("CodMunicipio")));
}

// ---- closing ----

QString TFoCadastroCliFor::layoutFile()
{
    return common::columnFile(kGridName);
}

QString TFoCadastroCliFor::gridName()
{
    return kGridName;
}

void TFoCadastroCliFor::saveLayout()
{
    common::SalvaColunas(true, DBGrid1, kGridName);
}

void TFoCadastroCliFor::restoreLayout()
{
    common::CarregaColunas(DBGrid1, kGridName);
}

QString TFoCadastroCliFor::placementFile()
{
    // The file is the window name plus ".ini", kept in the application's ini directory.
    return QDir(desktop::Paths::iniDir()).filePath(kWindowName + QStringLiteral(".ini"));
}

void TFoCadastroCliFor::restorePlacement()
{
    common::PosicaoJanela(this, kWindowName);
}

void TFoCadastroCliFor::savePlacement()
{
    common::SalvaPosicaoJanela(this, kWindowName);
}

void TFoCadastroCliFor::closeEvent(QCloseEvent* event)
{
    // A window closed by a refusal never opened a record, so it skips the cancel and, further
    // down, the placement save.
    if (!refused_ && state_ != State::Browse) {
        // A row open in one of the client's lists is neither dropped nor saved unasked.
        if (refusesWhileListRowOpen()) {
            event->ignore();
            return;
        }
        // Leaving with a record open cancels it, as "Cancelar" would.
        BtnCancelarClick();
    }
    // The client's lists are closed in every case, after any record was cancelled.
    persons_->close();
    banks_->close();
    children_->close();
    // The layout is saved only when asked and when a grid model exists, that is, after a
    // successful opening.
    if (saveLayoutAtClose_ && model_)
        saveLayout();
    if (!refused_)
        savePlacement();
    // The register tables are closed through the data module, provided one still exists.
    if (DMClifor)
        DMClifor->closeTables();
    QWidget::closeEvent(event);
}

bool TFoCadastroCliFor::previewEvent(QWidget* w, QEvent* event)
{
    // The grid's own Ctrl+A would mark only the rows read so far: the key selects
    // every row of the list, as "Selecionar Todos" does.
    if (w == DBGrid1 && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::SelectAll)) {
        MnSelecionarTodosClick();
        return true;
    }
    // Field checks see every event first. The handling below only adds to them.
    fieldCheckEvent(w, event);
    if (event->type() == QEvent::FocusIn) {
        // Entering one of a child's sacrament date boxes calls childDateEnter with that date's
        // column.
        for (const SacramentPlace& s : sacramentPlaces()) {
            if (w == Filhos.boxes.value(s.dateColumn))
                childDateEnter(s.dateColumn);
        }
    }
    if (event->type() == QEvent::FocusIn && w == EdPesquisa) {
        // Coming back to the window is no entry into the box.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            EdPesquisaEnter();
    }
    // With the installation's guard on, each focus entry into a guarded list asks the salesperson
    // code again. A refusal sets vendedorReadOnly_, which writeBound checks only for CbVendedor.
    if (event->type() == QEvent::FocusIn && rules::guardsSalespersonLists(shell::loginContext().FatModNf) && isSalespersonGuarded(w))
        vendedorReadOnly_ = !shell::ConfirmaSenha(kSalespersonAccess);
    // On leaving the country code box, the country list follows the typed code. An unknown code
    // leaves the list unchanged.
    if (event->type() == QEvent::FocusOut && w == fieldControl(QStringLiteral("Cod_Pais"))) {
        const QString code = static_cast<QLineEdit*>(w)->text();
        const int i = CbPais->findData(code);
        if (i >= 0)
            CbPais->setCurrentIndex(i);
    }
    // The double-click opens the municipality list and is consumed, so the box does not select its
    // text.
    if (event->type() == QEvent::MouseButtonDblClick && w == fieldControl(QStringLiteral("CodMunicipio"))) {
        EdCodMunicipioDblClick();
        return true;
    }
    // Everything below handles keys only. Any other event reaches the control untouched.
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // F1 is consumed only in the e-mail box. In every other box it passes on.
    if (key->key() == Qt::Key_F1 && w == fieldControl(QStringLiteral("E_Mail"))) {
        desktop::dialogs().messageDlg(QStringLiteral("Endereco eletronico para correspondencia\npela internet"),
                                      desktop::MsgKind::Information, desktop::Buttons::Ok);
        return true;
    }
    // A tick box is passed over by Enter, not ticked: the shared rule presses buttons.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && qobject_cast<QCheckBox*>(w)) {
        focusNextChild();
        return true;
    }
    return false;
}

}  // namespace clifor
