// The list menu's consults, copies, export, selection and side change, and the address
// tab's outside links ("C", "U" and the municipality page).
#include "clifor/ui/CadastroCliFor.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>

#include "clifor/DMClifor.h"
#include "clifor/ListActions.h"
#include "clifor/Register.h"
#include "clifor/SpreadsheetExport.h"
#include "clifor/ui/ConsultaLogAlteracao.h"
#include "common/Permissions.h"
#include "common/StoreError.h"
#include "common/ui/ColumnLayout.h"
#include "consult/ui/InfCadastrais.h"
#include "desktop/Dialogs.h"
#include "desktop/Outside.h"
#include "desktop/Paths.h"
#include "desktop/ui/QtDialogs.h"
#include "desktop/ui/Guard.h"
#include "shell/LoginContext.h"
#include "store/Error.h"
#include "store/GridModel.h"

namespace clifor {

// The list's selection model: what the operator selects or unselects on the rows read so
// far goes, by code, into the register's ListSelection, which alone says what is
// selected; a command that clears (a plain click) clears it, unread rows included.
class ListSelectionModel : public QItemSelectionModel {
public:
    // The window is the selection model's QObject parent, so the window deletes it; the model is
    // kept to turn a grid row into its Cod_Clifor code, and the window to reach its private
    // selection_ and showingSelection_ (this class is its friend).
    ListSelectionModel(store::GridModel* model, TFoCadastroCliFor* window)
        : QItemSelectionModel(model, window), model_(model), window_(window)
    {
    }

    using QItemSelectionModel::select;
    // Every selection command from the grid passes through here: each row in the ranges is turned
    // into its code and recorded in the window's ListSelection, so the held selection outlives
    // rows being read again. Commands the window issues itself (showingSelection_ set) and
    // NoUpdate leave the held selection untouched.
    void select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) override
    {
        if (!window_->showingSelection_ && command != QItemSelectionModel::NoUpdate) {
            ListSelection& held = window_->selection_;
            // Clear is applied before the new rows, so a plain click (ClearAndSelect) leaves only
            // the clicked rows held, and codes of rows not yet read are dropped as well.
            if (command & QItemSelectionModel::Clear)
                held.clear();
            for (const QItemSelectionRange& range : selection) {
                for (int row = range.top(); row <= range.bottom(); ++row) {
                    const int code = model_->fieldValue(row, QStringLiteral("Cod_Clifor")).toInt();
                    // Toggle is tested first, so it wins when combined with Select. Example: code
                    // 15 held and Ctrl-clicked gives set(15, false); not held gives set(15, true).
                    if (command & QItemSelectionModel::Toggle)
                        held.set(code, !held.contains(code));
                    else if (command & QItemSelectionModel::Select)
                        held.set(code, true);
                    else if (command & QItemSelectionModel::Deselect)
                        held.set(code, false);
                }
            }
        }
        // The base is always called, so the grid shows the command, also when the window is only
        // replaying the held selection.
        QItemSelectionModel::select(selection, command);
    }
    // The list read again (another order, a jump): its rows show the held selection.
    void reset() override
    {
        // What the base clears here is the rows shown, not the operator's selection.
        window_->showingSelection_ = true;
        // The flag stays set while the base resets, so clearing the shown rows cannot be recorded
        // as the operator unselecting them.
        QItemSelectionModel::reset();
        // After the reset, every row read so far is made to show the held selection again.
        window_->showingSelection_ = false;
        if (model_->rowCount() > 0)
            window_->showSelection(0, model_->rowCount() - 1);
    }

private:
    // The grid's model, read for each row's Cod_Clifor.
    store::GridModel* model_;
    TFoCadastroCliFor* window_;
};

namespace {
// The column that keys the held selection; it must match the code the selection model records in
// select().
const QString kSelectionCode = QStringLiteral("Cod_Clifor");

}  // namespace

// Starts an empty held selection and puts the code-keeping selection model on the grid. The new
// model is built over model_, so the grid must already show model_.
void TFoCadastroCliFor::watchSelection()
{
    selection_.clear();
    // The grid's previous selection model is deleted only after the replacement is set, so the
    // grid never points at a deleted one.
    QItemSelectionModel* old = DBGrid1->selectionModel();
    DBGrid1->setSelectionModel(new ListSelectionModel(model_.get(), this));
    delete old;
    // Rows read later show what the selection holds.
    desktop::onSignal(model_.get(), &QAbstractItemModel::rowsInserted, this, QString(),
            [this](const QModelIndex&, int first, int last) { showSelection(first, last); });
}

// The rows first..last of the list show the selection: one range per run of selected rows.
void TFoCadastroCliFor::showSelection(int first, int last)
{
    // An empty list arrives as first 0, last -1 and returns here, as do a missing model and a list
    // without columns.
    if (!model_ || first > last || model_->columnCount() == 0)
        return;
    QItemSelection shown;
    QItemSelection hidden;
    const int lastColumn = model_->columnCount() - 1;
    // Each run becomes one range covering every column of rows from..to; an empty run (from > to)
    // adds nothing.
    auto flush = [&](QItemSelection& into, int from, int to) {
        if (from <= to)
            into.select(model_->index(from, 0), model_->index(to, lastColumn));
    };
    // Run-length pass: a run grows while rows agree on "held or not" and is flushed when that
    // changes. Example: rows 0..4 held as yes, yes, no, yes, no give shown 0–1 and 3–3, and hidden
    // 2–2 and 4–4.
    int runStart = first;
    bool runSelected = selection_.contains(model_->fieldValue(first, kSelectionCode).toInt());
    // The loop runs one past last, so the final run is flushed; at last+1 no field is read and
    // `selected` is false.
    for (int row = first + 1; row <= last + 1; ++row) {
        const bool selected = row <= last && selection_.contains(model_->fieldValue(row, kSelectionCode).toInt());
        if (row <= last && selected == runSelected)
            continue;
        flush(runSelected ? shown : hidden, runStart, row - 1);
        runStart = row;
        runSelected = selected;
    }
    // The flag keeps the override from writing these commands back into selection_. The two sets
    // are disjoint, so deselecting first and then selecting gives the same result in either order.
    showingSelection_ = true;
    DBGrid1->selectionModel()->select(hidden, QItemSelectionModel::Deselect);
    DBGrid1->selectionModel()->select(shown, QItemSelectionModel::Select);
    showingSelection_ = false;
}

// "Selecionar Nenhum" / "Selecionar Todos": the selection is held as "none" or "every row
// of the list", whatever its length, and the rows read so far show it.
void TFoCadastroCliFor::MnSelecionarNenhumClick()
{
    // Nothing is done without a list.
    if (!model_)
        return;
    selection_.clear();
    // The rows read so far show the held selection; an empty list makes showSelection return at
    // once.
    showSelection(0, model_->rowCount() - 1);
}

void TFoCadastroCliFor::MnSelecionarTodosClick()
{
    if (!model_)
        return;
    // The selection is held as "all", so rows read later also show as selected, through the
    // rowsInserted handler set in watchSelection.
    selection_.selectAll();
    showSelection(0, model_->rowCount() - 1);
}

void TFoCadastroCliFor::MnDadosCadastraisClick()
{
    // The consult opens only when the operator holds AcessoDadosCadCli.
    if (!common::PermissaoOperador(QStringLiteral("AcessoDadosCadCli"), true))
        return;
    relatorioCliFor() = QStringLiteral("0");
    consult::openInfCadastrais(currentCode());
}

void TFoCadastroCliFor::MnLogAlteracaoClick()
{
    const int code = currentCode();
    // currentCode() gives 0 for an empty list, so nothing opens then.
    if (code <= 0)
        return;
    const QModelIndex i = DBGrid1->currentIndex();
    ConsultaLogAlteracaoCliFor(shell::loginContext().Filial, code,
                               model_->fieldValue(i.row(), QStringLiteral("NOME")).toString());
}

void TFoCadastroCliFor::MnSituacaoCadastralClick()
{
    const QUrl link = situacaoLink();
    if (link.isEmpty())
        return;
    const QModelIndex i = DBGrid1->currentIndex();
    desktop::Outside& out = desktop::outside();
    // The current row's CGC goes to the clipboard for pasting into the page; with no current row
    // the clipboard is emptied.
    out.setClipboardText(i.isValid() ? model_->fieldValue(i.row(), QStringLiteral("CGC")).toString() : QString());
    out.openUrl(link, true);
}

void TFoCadastroCliFor::MnCopiarEmailsClick()
{
    desktop::Dialogs& d = desktop::dialogs();
    QStringList emails;
    try {
        // An empty held selection, or no list, ends the command here with an error message.
        if (!model_ || !anySelected(selection_, *model_)) {
            d.messageDlg(QStringLiteral("Nenhum registro selecionado..."), desktop::MsgKind::Error, desktop::Buttons::Ok);
            return;
        }
        if (d.messageDlg(QStringLiteral("Confirma copiar os emails dos registros selecionados para área de "
                                        "transferência?\nSerão omitidos os que estejam em branco e sem o caracter @"),
                         desktop::MsgKind::Confirmation, desktop::Buttons::YesNo) != desktop::Answer::Yes)
            return;
        // The answer only chooses how the addresses are joined: one per line or side by side.
        const bool lineBreaks =
            d.messageDlg(QStringLiteral("Desja listar com quebra de linha? Caso contrario simplesmente será copiado "
                                        "um email ao lado do outro..."),
                         desktop::MsgKind::Confirmation, desktop::Buttons::YesNo) == desktop::Answer::Yes;
        // A store error while reading the selected clients shows its own message, and the success
        // message is not shown.
        emails = selectedEmails(selection_, *model_);
        desktop::outside().setClipboardText(emailsForClipboard(emails, lineBreaks));
    } catch (const store::Error& e) {
        common::showStoreError(QStringLiteral("Erro ao ler os clientes : "), e);
        return;
    }
    d.messageDlg(QStringLiteral("Ok, os emails dos registros selecionados estão na sua área de transferência; "
                                "Use o comando CTRL+V para colar onde quiser!"),
                 desktop::MsgKind::Information, desktop::Buttons::Ok);
}

void TFoCadastroCliFor::MnExportarClick()
{
    if (!model_)
        return;
    QFileDialog ask(this, QStringLiteral("Exportar Dados"), QDir::homePath(),
                    QStringLiteral("Planilha (*.xlsx)"));
    ask.setObjectName(QStringLiteral("SaveDialogExportar"));
    ask.setAcceptMode(QFileDialog::AcceptSave);
    ask.setDefaultSuffix(QStringLiteral("xlsx"));
    ask.setOption(QFileDialog::DontUseNativeDialog);
    ask.selectFile(QStringLiteral("Clientes e Fornecedores.xlsx"));
    // A cancelled dialog, or one that returns no file, ends the export.
    if (desktop::execModal(ask) != QDialog::Accepted || ask.selectedFiles().isEmpty())
        return;
    QString file = ask.selectedFiles().constFirst();
    // The extension is added when absent and checked case-insensitively: "lista" becomes
    // "lista.xlsx", while "A.XLSX" is kept as typed.
    if (!file.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        file += QStringLiteral(".xlsx");
    exportListTo(file);
}

void TFoCadastroCliFor::exportListTo(const QString& file)
{
    // The columns as the operator sees them: the shown ones, in their order on screen.
    QList<int> columns;
    const QHeaderView* header = DBGrid1->horizontalHeader();
    // Visual positions are mapped to logical columns, so a column the operator dragged to the
    // front is written first; hidden sections are skipped.
    for (int v = 0; v < header->count(); ++v) {
        const int logical = header->logicalIndex(v);
        if (!header->isSectionHidden(logical))
            columns << logical;
    }
    // The progress goes from 0 to 100 and appears only when the export takes longer than 500 ms.
    QProgressDialog progress(QStringLiteral("Exportando os dados..."), QStringLiteral("Cancelar"), 0, 100, this);
    progress.setObjectName(QStringLiteral("ProgressoExportar"));
    progress.setWindowTitle(QString::fromLatin1(kExportTitle));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    ExportOutcome outcome;
    try {
        outcome = exportList(file, *model_, columns, [&progress](qint64 done, qint64 total) {
            // Percent done: 250 of 1000 rows gives 25; a zero total shows 100 rather than dividing
            // by zero. processEvents keeps Cancel clickable, and returning false asks exportList
            // to stop.
            progress.setValue(total > 0 ? int(done * 100 / total) : 100);
            QApplication::processEvents();
            return !progress.wasCanceled();
        });
    } catch (const store::Error& e) {
        common::showStoreError(QStringLiteral("Erro ao exportar os dados : "), e);
        return;
    }
    progress.close();
    // A cancelled export ends silently; a failed one shows its error text, and only a written file
    // is opened.
    if (outcome.cancelled)
        return;
    if (!outcome.written) {
        desktop::dialogs().messageDlg(QStringLiteral("Erro ao exportar os dados : ") + outcome.error,
                                      desktop::MsgKind::Error, desktop::Buttons::Ok);
        return;
    }
    desktop::outside().openUrl(QUrl::fromLocalFile(file), false);
}

// "Trocar Sistema do Cliente\Fornecedor": the current client's side, asked and posted at once.
void TFoCadastroCliFor::MnTrocarSistemaClick()
{
    const int code = currentCode();
    // Only a client in the list, and only with the AcessoAlterarSistemaClifor permission.
    if (code <= 0 || !common::PermissaoOperador(QStringLiteral("AcessoAlterarSistemaClifor"), true))
        return;
    desktop::Dialogs& d = desktop::dialogs();
    if (d.messageDlg(QStringLiteral("Tem certeza que desja alterar o sistema deste registro?\n\nInforme : \n"
                                    "0 para CLIENTES\n1 para FORNECEDORES"),
                     desktop::MsgKind::Confirmation, desktop::Buttons::YesNo) != desktop::Answer::Yes)
        return;
    const QModelIndex i = DBGrid1->currentIndex();
    const QString current = model_->fieldValue(i.row(), QStringLiteral("Sistema")).toString();
    // The input box starts from the row's current Sistema value, and the answer must pass
    // isSistema before anything is posted.
    const QString sistema = d.inputBox(QStringLiteral("Informe o sistema :"), QStringLiteral("Sistema :"), current);
    if (!isSistema(sistema)) {
        d.messageDlg(QStringLiteral("Sistema incorreto"), desktop::MsgKind::Error, desktop::Buttons::Ok);
        return;
    }
    try {
        // A false answer from changeSistema leaves the list as it is.
        if (!changeSistema(DMClifor->clifor(), shell::loginContext().Filial, code, sistema))
            return;
    } catch (const store::Error& e) {
        common::showStoreError(QStringLiteral("Erro ao alterar o sistema : "), e);
        return;
    }
    // The list shows the new side, on the same client.
    model_->reload();
    positionOn(code);
}

void TFoCadastroCliFor::MnRestaurarColunasClick()
{
    // The saved layout of this grid is deleted. The close must not save the current one back over
    // it, hence the flag.
    common::ApagaColunas(gridName());
    saveLayoutAtClose_ = false;
    desktop::dialogs().showMessage(QStringLiteral("Para concluir esta alteração, a tela será fechada!!!"));
    close();
}

// ---- the address tab's outside links ----

void TFoCadastroCliFor::buildAddressLinks()
{
    // Narrow buttons on the address tab. Auto-default is off, so Enter in a box does not press
    // them.
    auto button = [this](const char* name, const QString& caption, const QString& hint) {
        auto* b = new QPushButton(caption, TabEndereco);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        b->setMaximumWidth(28);
        b->setAutoDefault(false);
        return b;
    };
    BtnConsultaSefaz = button("BtnConsultaSefaz", QStringLiteral("C"),
                              QStringLiteral("Obtem os dados do cliente\\fornecedor pelo CNPJ, diretamente do webservice "
                                             "de consulta de cadastro da SEFAZ (exige certificado digital)"));
    BtnCCC = button("BtnCCC", QStringLiteral("U"), QStringLiteral("CCC (Cadastro Centralizado de Contribuintes)"));
    // The row of the address tab's buttons: "+ Endereços", then these.
    if (auto* bar = TabEndereco->findChild<QHBoxLayout*>(QStringLiteral("BarraBotoesEndereco"))) {
        // Each insert goes before the last item, the stretch, so the order becomes "+ Endereços",
        // "C", "U".
        bar->insertWidget(bar->count() - 1, BtnConsultaSefaz);  // before the closing stretch
        bar->insertWidget(bar->count() - 1, BtnCCC);
    }

    // Beside the municipality and country boxes: the municipality page.
    BtnIbge = button("BtnIbge", QStringLiteral("W"), QStringLiteral("Clique para pesquisar no site do IBGE"));
    // The "W" button goes in the grid cell just below the country list, spanning the same columns,
    // inside a holder row that keeps it at the left.
    if (auto* grid = qobject_cast<QGridLayout*>(CbPais->parentWidget()->layout())) {
        auto* holder = new QWidget(CbPais->parentWidget());
        auto* row = new QHBoxLayout(holder);
        row->setObjectName(QStringLiteral("BarraMunicipioPais"));
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(BtnIbge);
        row->addStretch(1);
        int at = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(grid->indexOf(CbPais), &at, &column, &rows, &columns);
        grid->addWidget(holder, at + 1, column, 1, columns);
    }
    desktop::onSignal(BtnConsultaSefaz, &QPushButton::clicked, this, QString(), [this] { BtnConsultaSefazClick(); });
    desktop::onSignal(BtnCCC, &QPushButton::clicked, this, QString(), [this] { BtnCCCClick(); });
    desktop::onSignal(BtnIbge, &QPushButton::clicked, this, QString(), [this] { BtnIbgeClick(); });
}

// "C": the electronic-invoice program asks the state tax office for the taxpayer and
// leaves its answer on the clipboard; the boxes take it, the operator saves as usual.
void TFoCadastroCliFor::BtnConsultaSefazClick()
{
    // Without a CGC line edit the consult does nothing; an empty CGC sends the operator back to
    // the box.
    auto* cgc = qobject_cast<QLineEdit*>(fieldControl(QStringLiteral("CGC")));
    if (!cgc)
        return;
    if (cgc->text().trimmed().isEmpty()) {
        desktop::dialogs().messageDlg(QStringLiteral("Preencha o cnpj"), desktop::MsgKind::Error, desktop::Buttons::Ok);
        cgc->setFocus();
        return;
    }
    desktop::Outside& out = desktop::outside();
    // The clipboard is emptied first, so an answer left from an earlier call is not read when the
    // program does not run or writes nothing.
    out.setClipboardText(QString());
    // The program runs only when nfeRegisterCall gives a call, with its own folder as working
    // directory, and the window waits for it to end.
    if (const std::optional<NfeCall> call =
            nfeRegisterCall(desktop::Paths::suiteDir(), shell::loginContext().Filial, cgc->text())) {
        out.runAndWait(call->program, call->arguments, QFileInfo(call->program).absolutePath());
    }
    // Each pair read from the answer is written into the box of its column.
    for (const AnswerFill& fill : readRegisterAnswer(out.clipboardText()))
        setBoxText(fill.column, fill.text);
    // The country list is set to the Cod_Pais now in the box; a code not in the list gives
    // findData -1, so the first entry is shown.
    CbPais->setCurrentIndex(std::max(CbPais->findData(fieldText(QStringLiteral("Cod_Pais"))), 0));
}

void TFoCadastroCliFor::BtnCCCClick()
{
    desktop::Outside& out = desktop::outside();
    // The CGC goes to the clipboard before the page opens, for pasting there.
    out.setClipboardText(fieldText(QStringLiteral("CGC")));
    const OutsidePage page = cccPage();
    // When a setting is missing, the operator is shown its name and no page opens.
    if (!page.missingSetting.isEmpty()) {
        desktop::dialogs().showMessage(QStringLiteral("Configuração ausente: ") + page.missingSetting);
        return;
    }
    const QString browser = browserProgram();
    // With no browser program set, the URL goes to the system's default handler; otherwise that
    // program is started with the URL, and a failure to start is reported.
    if (browser.isEmpty()) {
        out.openUrl(page.url, false);
        return;
    }
    QString error;
    if (!out.start(browser, {page.url.toString()}, QString(), &error))
        desktop::dialogs().messageDlg(QStringLiteral("Erro ao abrir o navegador : ") + error, desktop::MsgKind::Error,
                                      desktop::Buttons::Ok);
}

void TFoCadastroCliFor::BtnIbgeClick()
{
    // Same rule as "U": a missing setting is named and nothing opens.
    const OutsidePage page = ibgePage();
    if (!page.missingSetting.isEmpty()) {
        desktop::dialogs().showMessage(QStringLiteral("Configuração ausente: ") + page.missingSetting);
        return;
    }
    desktop::outside().openUrl(page.url, true);
}

}  // namespace clifor
