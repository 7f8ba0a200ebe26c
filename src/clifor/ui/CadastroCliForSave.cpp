// The register window's checks while a client is edited, and "Gravar".
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSet>
#include <QTableView>

#include "clifor/DMClifor.h"
#include "clifor/Location.h"
#include "clifor/RegisterData.h"
#include "clifor/Save.h"
#include "clifor/SaveSequence.h"
#include "clifor/Installation.h"
#include "clifor/ui/CadastroCliFor.h"
#include "common/ActivityLog.h"
#include "common/RecordLock.h"
#include "common/StoreError.h"
#include "common/TypedColumns.h"
#include "desktop/Busy.h"
#include "desktop/Clock.h"
#include "desktop/Dates.h"
#include "desktop/Dialogs.h"
#include "desktop/Paths.h"
#include "shell/ConfirmaSenha.h"
#include "shell/LoginContext.h"
#include "store/Database.h"
#include "store/Error.h"
#include "store/GridModel.h"
#include "store/Query.h"
#include "store/Table.h"

namespace clifor {

namespace {

// Window name written into every GravaLog entry made when Transf_ICMS changes.
const QString kLogWindow = QStringLiteral("FoCadastroCliFor");

// The caption a box is labelled with in the window (its column when it has none).
QString captionOf(const QWidget* window, const QWidget* box, const QString& column)
{
    // Scans every QLabel under the window for one whose buddy is this box; labels with empty text
    // are skipped, so the column name comes back when no labelled caption exists.
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (label->buddy() == box && !label->text().isEmpty())
            return label->text();
    }
    return column;
}

// The main, the billing and the delivery address: number box and street box.
const std::pair<const char*, const char*> kAddresses[] = {
    {"NUMERO", "ENDERECO"}, {"NUM_COB", "END_COB"}, {"NUM_ENT", "END_ENT"}};

// For example, code 1234 gives "Cliente: 1234", the text recorded in the pending credit-limit
// audit.
QString clientText(qint64 code)
{
    return QStringLiteral("Cliente: ") + QString::number(code);
}

}  // namespace

QLineEdit* TFoCadastroCliFor::box(const QString& column) const
{
    return qobject_cast<QLineEdit*>(fieldControl(column));
}

// ---- field checks ----

bool TFoCadastroCliFor::isTaxNumberBox(QWidget* w) const
{
    // True only for a Snapshot binding of the CGC column whose control is w; a CGC box bound any
    // other way gets no exit check.
    for (const Binding& b : bindings_) {
        if (b.control == w && b.hold == Hold::Snapshot && b.column == QLatin1String("CGC"))
            return true;
    }
    return false;
}

void TFoCadastroCliFor::fieldCheckEvent(QWidget* w, QEvent* event)
{
    // Checks run only while inserting or altering; in browse, focus moves do nothing.
    if (state_ != State::Insert && state_ != State::Alter)
        return;
    if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut)
        return;
    // A message box coming and going moves no focus between the boxes.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    // checking_ blocks reentry: a check that calls setFocus on a box would otherwise start another
    // check from inside this one.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || checking_)
        return;
    // The rollback sets checking_ back on every exit path, including an exception thrown by a
    // check.
    const QScopedValueRollback<bool> busy(checking_, true);
    const bool leaving = event->type() == QEvent::FocusOut;
    // CGC and DATA_CAD act only on focus-out, LIMITCRED on both directions, Vct_Codigo only on
    // focus-in, and Transf_ICMS records its text on entry so that its exit can compare.
    if (leaving && isTaxNumberBox(w))
        CgcExit(static_cast<QLineEdit*>(w));
    else if (leaving && w == fieldControl(QStringLiteral("DATA_CAD")))
        DataCadastroExit();
    else if (w == fieldControl(QStringLiteral("LIMITCRED")))
        leaving ? LimiteExit() : LimiteEnter();
    else if (!leaving && w == fieldControl(QStringLiteral("Vct_Codigo")))
        CondPgtoEnter();
    else if (w == fieldControl(QStringLiteral("Transf_ICMS"))) {
        if (leaving)
            TransfIcmsExit();
        else
            transfIcmsAtEntry_ = box(QStringLiteral("Transf_ICMS"))->text();
    }
}

void TFoCadastroCliFor::CgcExit(QLineEdit* taxBox)
{
    const shell::LoginContext& ctx = shell::loginContext();
    store::Table& t = DMClifor->clifor();
    const qint64 code = t.value(QStringLiteral("Cod_Clifor")).toLongLong();
    // When checksTaxNumber is false for this client, nothing is validated or searched.
    if (!checksTaxNumber(ctx, code))
        return;
    const QString text = taxBox->text().trimmed();
    if (!text.isEmpty())
        validateTaxNumber(text);
    // A number equal to the trimmed configured setting skips the duplicate search; validation has
    // already run on it above.
    if (text == desktop::Settings::value(QString::fromLatin1(kCnpjSemVerificacaoKey)).toString().trimmed())
        return;
    std::optional<int> other;
    try {
        // A store error is shown and ends the check without moving focus; an empty result means no
        // other record was found.
        other = duplicateTaxNumber(databaseFor(QStringLiteral("CLIFOR.DB"), ctx), ctx.Filial,
                                   t.value(QStringLiteral("Tipo")).toInt(), text, code);
    } catch (const store::Error& e) {
        common::showStoreError(QStringLiteral("Erro na busca do CNPJ : "), e);
        return;
    }
    if (!other)
        return;
    desktop::dialogs().showMessage(duplicateMessage(*other));
    // Focus returns to the CGC box; checking_ is still set here, so the resulting focus events
    // start no nested check.
    taxBox->setFocus(Qt::OtherFocusReason);
}

void TFoCadastroCliFor::DataCadastroExit()
{
    QLineEdit* data = box(QStringLiteral("DATA_CAD"));
    // An accepted date ends here; otherwise the error is shown and the operator is sent back to
    // the box.
    if (readDataCadastro(data->text()))
        return;
    desktop::dialogs().messageDlg(QStringLiteral("Data Invalida:") + data->text(), desktop::MsgKind::Error,
                                  desktop::Buttons::Ok);
    data->setFocus(Qt::OtherFocusReason);
}

void TFoCadastroCliFor::LimiteEnter()
{
    const shell::LoginContext& ctx = shell::loginContext();
    store::Table& t = DMClifor->clifor();
    const qint64 code = t.value(QStringLiteral("Cod_Clifor")).toLongLong();
    // The cash-client notice appears only on insert, when the FatModNf rule asks for it and the
    // code falls in the CredoresDiversos interval.
    if (state_ == State::Insert && rules::warnsCashClient(ctx.FatModNf) &&
        currentIntervals().of(CodeKind::CredoresDiversos).holds(code)) {
        desktop::dialogs().messageDlg(QStringLiteral("ESTE CADASTRO É DE CLIENTE À VISTA."),
                                      desktop::MsgKind::Information, desktop::Buttons::Ok);
    }
    // On alter, the stored limit is remembered so that LimiteExit can see a change and restore the
    // old value.
    if (state_ == State::Alter)
        limitAtEntry_ = t.value(QStringLiteral("LIMITCRED")).toDouble();
}

void TFoCadastroCliFor::LimiteExit()
{
    const shell::LoginContext& ctx = shell::loginContext();
    store::Table& t = DMClifor->clifor();
    QLineEdit* limitBox = box(QStringLiteral("LIMITCRED"));
    auto setLimit = [&](double value) {
        t.setValue(QStringLiteral("LIMITCRED"), value);
        limitBox->setText(common::columnText(value));
    };
    const double typed = t.value(QStringLiteral("LIMITCRED")).toDouble();
    // A limit above kCreditLimitCap is cut to the cap in both the row and the box, on insert as
    // well as on alter.
    if (typed > kCreditLimitCap)
        setLimit(kCreditLimitCap);
    // When focus has moved to Cancelar, or on insert, no audit is recorded and no password is
    // asked.
    if (state_ != State::Alter || QApplication::focusWidget() == BtnCancelar)
        return;
    // Read again after capping, so a capped value that equals the entry value counts as unchanged.
    const double limit = t.value(QStringLiteral("LIMITCRED")).toDouble();
    if (limit == limitAtEntry_)
        return;
    // The audit is recorded before any password is asked, so it stays set even if the change is
    // then reverted.
    shell::pendingAudit() = shell::PendingAudit{
        QStringLiteral("CLIFOR"), clientText(t.value(QStringLiteral("Cod_Clifor")).toLongLong()), QString()};
    if (rules::creditLimitNeedsNoAccess(ctx.FatModNf))
        return;
    // A confirmed password keeps the new limit; a refused one puts the entry value back and
    // returns focus to the box.
    if (shell::ConfirmaSenha(kCreditLimitAccess))
        return;
    setLimit(limitAtEntry_);
    limitBox->setFocus(Qt::OtherFocusReason);
}

// Installation 86 guards changing a client away from a cash payment term.
void TFoCadastroCliFor::CondPgtoEnter()
{
    QLineEdit* condicao = box(QStringLiteral("Vct_Codigo"));
    // Made writable on every entry, so a read-only state left from an earlier visit is cleared
    // before deciding again.
    condicao->setReadOnly(false);
    const shell::LoginContext& ctx = shell::loginContext();
    if (!rules::guardsCashTerm(ctx.FatModNf) || state_ != State::Alter)
        return;
    bool cash = false;
    try {
        const std::optional<PaymentTerm> term =
            paymentTerm(QString::fromLatin1(kCompanyAlias), ctx.Filial,
                        DMClifor->clifor().value(QStringLiteral("Vct_Codigo")).toInt());
        // Cash means the first due day is 0 and the first share is 100; days.value(0) yields 0 for
        // an empty list, so a term with no days and a 100% first share also counts.
        cash = term && term->days.value(0) == 0 && term->firstShare == 100.0;
    } catch (const store::Error& e) {
        common::showStoreError(QStringLiteral("Erro na leitura dos vencimentos : "), e);
    }
    // A read error leaves cash false and the box writable; on a cash term, an unconfirmed password
    // locks the box.
    if (cash && !shell::ConfirmaSenha(kCashTermAccess))
        condicao->setReadOnly(true);
}

void TFoCadastroCliFor::TransfIcmsExit()
{
    const QString now = box(QStringLiteral("Transf_ICMS"))->text();
    // Nothing is logged when the text equals the text at entry.
    if (now == transfIcmsAtEntry_)
        return;
    const shell::LoginContext& ctx = shell::loginContext();
    const qint64 code = DMClifor->clifor().value(QStringLiteral("Cod_Clifor")).toLongLong();
    common::GravaLog(ctx.Filial, kLogWindow, QStringLiteral("E"), ctx.Usuario, QString(),
                     transfIcmsLogText(transfIcmsAtEntry_, now, code, fieldText(QStringLiteral("NOME")),
                                       fieldText(QStringLiteral("CGC"))));
    // Updated so that a later exit without a new entry does not log the same change again.
    transfIcmsAtEntry_ = now;
}

void TFoCadastroCliFor::checkHouseNumbers()
{
    SaveSequence(*this).checkHouseNumbers(addressBoxes());
}

// ---- save ----

CodeIntervals TFoCadastroCliFor::currentIntervals()
{
    return SaveSequence(*this).currentIntervals();
}

void TFoCadastroCliFor::BtnGravarClick()
{
    if (state_ != State::Insert && state_ != State::Alter)
        return;
    if (refusesWhileListRowOpen())
        return;
    // The save shows messages and waits on the log: the window is not closed under it.
    const desktop::Busy busy(this);
    // Taken before the save and handed to afterSave, which mirrors and repositions on this code.
    const qint64 code = DMClifor->clifor().value(QStringLiteral("Cod_Clifor")).toLongLong();
    if (saveClient())
        afterSave(code);
}

SaveBoxes TFoCadastroCliFor::saveBoxes() const
{
    const store::Table& t = DMClifor->clifor();
    SaveBoxes boxes;
    boxes.code = t.value(QStringLiteral("Cod_Clifor")).toLongLong();
    boxes.nome = fieldText(QStringLiteral("NOME"));
    boxes.estado = fieldText(QStringLiteral("ESTADO"));
    boxes.pais = fieldText(QStringLiteral("Cod_Pais"));
    boxes.cgc = fieldText(QStringLiteral("CGC"));
    boxes.cepEnd = fieldText(QStringLiteral("COD_CEPEND"));
    boxes.telefone1 = fieldText(QStringLiteral("TELEFONE1"));
    boxes.telefone2 = fieldText(QStringLiteral("TELEFONE2"));
    boxes.inscEst = fieldText(QStringLiteral("INSC_EST"));
    boxes.codRegiao = t.value(QStringLiteral("Cod_Regiao")).toInt();
    // A null Ativo counts as active.
    boxes.ativo = t.isNull(QStringLiteral("Ativo")) || t.value(QStringLiteral("Ativo")).toBool();
    return boxes;
}

QList<SaveForm::Address> TFoCadastroCliFor::addressBoxes() const
{
    QList<SaveForm::Address> out;
    // One entry per pair in kAddresses, in the order main, billing, delivery, each carrying the
    // number column and both box texts.
    for (const auto& [number, street] : kAddresses)
        out.append({QString::fromLatin1(number), fieldText(QString::fromLatin1(number)),
                    fieldText(QString::fromLatin1(street))});
    return out;
}

// The boxes as "Gravar" reads them.
SaveForm TFoCadastroCliFor::saveForm() const
{
    SaveForm form;
    form.inserting = state_ == State::Insert;
    form.boxes = saveBoxes();
    form.email = fieldText(QStringLiteral("E_Mail"));
    form.addresses = addressBoxes();
    QLineEdit* dataBox = box(QStringLiteral("DATA_CAD"));
    form.dataCadastro = {QStringLiteral("DATA_CAD"), dataBox->text(), QString(), dataBox};
    // held keeps one entry per Snapshot column even when several bindings share it; only QLineEdit
    // controls give bound entries, each with its caption and whether it sits on the complement
    // row.
    QSet<QString> held;
    for (const Binding& b : bindings_) {
        if (b.hold == Hold::Snapshot && !held.contains(b.column)) {
            held.insert(b.column);
            form.held.append({b.column, fieldText(b.column), QString(), b.control});
        }
        auto* edit = qobject_cast<QLineEdit*>(b.control);
        if (b.hold == Hold::Bound && edit)
            form.bound.append({b.column, edit->text(), captionOf(this, edit, b.column), edit, b.row == Row::Complement});
    }
    form.icmReduzido = CkIcmReduzido->isChecked();
    form.notes = MemoObservacao->toPlainText();
    return form;
}

// "Gravar" up to the posts. False when the save stopped: both rows are still in edit and
// the window in its state. True once both rows are posted.
bool TFoCadastroCliFor::saveClient()
{
    // SaveStart carries the concept, seller and limit captured when editing began, so the save can
    // compare against them.
    return SaveSequence(*this).save(saveForm(), SaveStart{codConcAtStart_, vend1AtStart_, limitAtEntry_});
}

// ---- what the save asks of the window ----

void TFoCadastroCliFor::tell(const Notice& notice)
{
    clifor::tell(notice);
}

void TFoCadastroCliFor::showError(const QString& text)
{
    desktop::dialogs().messageDlg(text, desktop::MsgKind::Error, desktop::Buttons::Ok);
}

void TFoCadastroCliFor::showMessage(const QString& text)
{
    desktop::dialogs().showMessage(text);
}

bool TFoCadastroCliFor::confirmAccess(int code)
{
    return shell::ConfirmaSenha(code);
}

QString TFoCadastroCliFor::restoreConcept(int code)
{
    auto* conceito = qobject_cast<QComboBox*>(fieldControl(QStringLiteral("Cod_Conc")));
    // findData returns -1 for an unknown code, and qMax turns that into index 0; without a combo
    // box, refreshConcept still runs and an empty text is returned.
    if (conceito)
        conceito->setCurrentIndex(qMax(0, conceito->findData(QString::number(code))));
    refreshConcept();
    return conceito ? conceito->currentText() : QString();
}

void TFoCadastroCliFor::showBox(QObject* control)
{
    auto* w = qobject_cast<QWidget*>(control);
    if (!w)
        return;
    // The page holding the control is made current before focusing it, because a widget on a
    // hidden page cannot take focus.
    for (int i = 0; i < PageControl1->count(); ++i) {
        if (PageControl1->widget(i)->isAncestorOf(w))
            PageControl1->setCurrentIndex(i);
    }
    w->setFocus(Qt::OtherFocusReason);
}

void TFoCadastroCliFor::zeroHouseNumber(const QString& column)
{
    box(column)->setText(QStringLiteral("0"));
}

void TFoCadastroCliFor::showCaption(const QString& caption)
{
    setWindowTitle(caption);
    QApplication::processEvents();  // seen while the copy runs
}

// What follows the posts, once both rows are committed: their failures undo nothing.
void TFoCadastroCliFor::afterSave(qint64 code)
{
    // The insert-tracking state is cleared first, so nothing from the finished insert carries into
    // the next edit.
    insertedKind_.reset();
    insertedCode_ = 0;
    complementAppended_ = false;
    setButtons(State::Browse);
    showListTab();
    EdPesquisa->setFocus();
    QApplication::processEvents();

    store::Table& t = DMClifor->clifor();
    const QString index = listIndex_;
    SaveSequence sequence(*this);
    // Grid repaints are paused while repairKinds runs and are turned back on before mirroring.
    DBGrid1->setUpdatesEnabled(false);
    sequence.repairKinds();
    DBGrid1->setUpdatesEnabled(true);
    QApplication::processEvents();

    const bool mirrored = sequence.mirror(code);
    // The cursor goes back to the list's order whatever happened, so that the two agree.
    // An operator who gives up on the order may leave the cursor closed: nothing is positioned.
    bool ordered = false;
    try {
        // A false result or a store error leaves ordered false and the model not reloaded.
        ordered = common::MudaIndice(t, index);
        if (ordered)
            model_->reload();
    } catch (const store::Error& e) {
        common::showStoreError(QStringLiteral("Erro ao ordenar os clientes : "), e);
    }
    if (!mirrored || !ordered)
        return;
    setWindowTitle(QStringLiteral("Cadastro de Clientes"));
    // Reached only when both the mirror and the reorder succeeded; the code is narrowed to int for
    // positioning.
    positionOn(static_cast<int>(code));
}

}  // namespace clifor
