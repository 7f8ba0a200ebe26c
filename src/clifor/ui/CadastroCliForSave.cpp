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
#include "clifor/ui/CadastroCliFor.h"
#include "common/ActivityLog.h"
#include "common/RecordLock.h"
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

const QString kLogWindow = QStringLiteral("FoCadastroCliFor");

void tellStoreError(const QString& prefix, const store::Error& e)
{
    desktop::dialogs().messageDlg(prefix + e.text(), desktop::MsgKind::Error, desktop::Buttons::Ok);
}

// The caption a box is labelled with in the window (its column when it has none).
QString captionOf(const QWidget* window, const QWidget* box, const QString& column)
{
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (label->buddy() == box && !label->text().isEmpty())
            return label->text();
    }
    return column;
}

bool isHouseNumber(const QString& column)
{
    return column == QLatin1String("NUMERO") || column == QLatin1String("NUM_COB") ||
           column == QLatin1String("NUM_ENT");
}

// The main, the billing and the delivery address: number box and street box.
const std::pair<const char*, const char*> kAddresses[] = {
    {"NUMERO", "ENDERECO"}, {"NUM_COB", "END_COB"}, {"NUM_ENT", "END_ENT"}};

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
    for (const Binding& b : bindings_) {
        if (b.control == w && b.hold == Hold::Snapshot && b.column == QLatin1String("CGC"))
            return true;
    }
    return false;
}

void TFoCadastroCliFor::fieldCheckEvent(QWidget* w, QEvent* event)
{
    if (state_ != State::Insert && state_ != State::Alter)
        return;
    if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut)
        return;
    // A message box coming and going moves no focus between the boxes.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || checking_)
        return;
    const QScopedValueRollback<bool> busy(checking_, true);
    const bool leaving = event->type() == QEvent::FocusOut;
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
    if (!checksTaxNumber(ctx, code))
        return;
    const QString text = taxBox->text().trimmed();
    if (!text.isEmpty())
        validateTaxNumber(text);
    if (text == desktop::Settings::value(QString::fromLatin1(kCnpjSemVerificacaoKey)).toString().trimmed())
        return;
    std::optional<int> other;
    try {
        other = duplicateTaxNumber(databaseFor(QStringLiteral("CLIFOR.DB"), ctx), ctx.Filial,
                                   t.value(QStringLiteral("Tipo")).toInt(), text, code);
    } catch (const store::Error& e) {
        tellStoreError(QStringLiteral("Erro na busca do CNPJ : "), e);
        return;
    }
    if (!other)
        return;
    desktop::dialogs().showMessage(duplicateMessage(*other));
    taxBox->setFocus(Qt::OtherFocusReason);
}

void TFoCadastroCliFor::DataCadastroExit()
{
    QLineEdit* data = box(QStringLiteral("DATA_CAD"));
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
    if (state_ == State::Insert && ctx.FatModNf == 51 &&
        currentIntervals().of(CodeKind::CredoresDiversos).holds(code)) {
        desktop::dialogs().messageDlg(QStringLiteral("ESTE CADASTRO É DE CLIENTE À VISTA."),
                                      desktop::MsgKind::Information, desktop::Buttons::Ok);
    }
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
    if (typed > kCreditLimitCap)
        setLimit(kCreditLimitCap);
    if (state_ != State::Alter || QApplication::focusWidget() == BtnCancelar)
        return;
    const double limit = t.value(QStringLiteral("LIMITCRED")).toDouble();
    if (limit == limitAtEntry_)
        return;
    shell::pendingAudit() = shell::PendingAudit{
        QStringLiteral("CLIFOR"), clientText(t.value(QStringLiteral("Cod_Clifor")).toLongLong()), QString()};
    if (QList<int>{78, 212, 260, 330}.contains(ctx.FatModNf))
        return;
    if (shell::ConfirmaSenha(kCreditLimitAccess))
        return;
    setLimit(limitAtEntry_);
    limitBox->setFocus(Qt::OtherFocusReason);
}

// Installation 86 guards changing a client away from a cash payment term.
void TFoCadastroCliFor::CondPgtoEnter()
{
    QLineEdit* condicao = box(QStringLiteral("Vct_Codigo"));
    condicao->setReadOnly(false);
    const shell::LoginContext& ctx = shell::loginContext();
    if (ctx.FatModNf != 86 || state_ != State::Alter)
        return;
    bool cash = false;
    try {
        const std::optional<PaymentTerm> term =
            paymentTerm(QString::fromLatin1(kCompanyAlias), ctx.Filial,
                        DMClifor->clifor().value(QStringLiteral("Vct_Codigo")).toInt());
        cash = term && term->days.value(0) == 0 && term->firstShare == 100.0;
    } catch (const store::Error& e) {
        tellStoreError(QStringLiteral("Erro na leitura dos vencimentos : "), e);
    }
    if (cash && !shell::ConfirmaSenha(kCashTermAccess))
        condicao->setReadOnly(true);
}

void TFoCadastroCliFor::TransfIcmsExit()
{
    const QString now = box(QStringLiteral("Transf_ICMS"))->text();
    if (now == transfIcmsAtEntry_)
        return;
    const shell::LoginContext& ctx = shell::loginContext();
    const qint64 code = DMClifor->clifor().value(QStringLiteral("Cod_Clifor")).toLongLong();
    common::GravaLog(ctx.Filial, kLogWindow, QStringLiteral("E"), ctx.Usuario, QString(),
                     transfIcmsLogText(transfIcmsAtEntry_, now, code, fieldText(QStringLiteral("NOME")),
                                       fieldText(QStringLiteral("CGC"))));
    transfIcmsAtEntry_ = now;
}

void TFoCadastroCliFor::checkHouseNumbers()
{
    for (const auto& [number, street] : kAddresses) {
        if (const std::optional<Notice> n =
                houseNumberNotice(fieldText(QString::fromLatin1(number)), fieldText(QString::fromLatin1(street))))
            tell(*n);
    }
}

// ---- save ----

CodeIntervals TFoCadastroCliFor::currentIntervals()
{
    store::Table& limitcod = DMClifor->limitcod();
    try {
        if (limitcod.isOpen())
            limitcod.refresh();
        return readIntervals(limitcod, shell::loginContext().Filial);
    } catch (const store::Error& e) {
        tellStoreError(QStringLiteral("Erro na leitura dos intervalos de codigos : "), e);
        return CodeIntervals{};
    }
}

void TFoCadastroCliFor::BtnGravarClick()
{
    if (state_ != State::Insert && state_ != State::Alter)
        return;
    // The save shows messages and waits on the log: the window is not closed under it.
    const desktop::Busy busy(this);
    const qint64 code = DMClifor->clifor().value(QStringLiteral("Cod_Clifor")).toLongLong();
    if (saveClient())
        afterSave(code);
}

// At alteration a changed credit concept needs access code 215, or it goes back.
void TFoCadastroCliFor::checkConceptChange(qint64 code)
{
    store::Table& t = DMClifor->clifor();
    const int now = t.value(QStringLiteral("Cod_Conc")).toInt();
    if (now == codConcAtStart_)
        return;
    shell::pendingAudit() = shell::PendingAudit{
        QStringLiteral("CLIFOR"),
        QStringLiteral("Conceito anterior: %1|Alterado para: %2|").arg(codConcAtStart_).arg(now) + clientText(code) +
            QLatin1Char('-') + t.value(QStringLiteral("NOME")).toString(),
        QStringLiteral("A")};
    if (shell::ConfirmaSenha(kConceptAccess))
        return;
    t.setValue(QStringLiteral("Cod_Conc"), codConcAtStart_ == 0 ? QVariant() : QVariant(codConcAtStart_));
    auto* conceito = qobject_cast<QComboBox*>(fieldControl(QStringLiteral("Cod_Conc")));
    if (conceito)
        conceito->setCurrentIndex(qMax(0, conceito->findData(QString::number(codConcAtStart_))));
    refreshConcept();
    desktop::dialogs().messageDlg(
        QStringLiteral("Atenção : como você não digitou a senha para alterar conceito, este permanece igual a :\n\n") +
            QString::number(codConcAtStart_) + QLatin1Char('-') + (conceito ? conceito->currentText() : QString()),
        desktop::MsgKind::Error, desktop::Buttons::Ok);
}

// Installation 51 keeps a row per alteration of a client (its register renewals).
void TFoCadastroCliFor::appendRenovCli(qint64 code)
{
    const shell::LoginContext& ctx = shell::loginContext();
    try {
        store::Table renov(store::Aliases::database(QString::fromLatin1(kCompanyAlias)), QStringLiteral("RenovCli.db"));
        renov.open();
        renov.append();
        const QDateTime now = desktop::clock().now();
        renov.setValue(QStringLiteral("Filial"), ctx.Filial);
        renov.setValue(QStringLiteral("Cod_Clifor"), code);
        renov.setValue(QStringLiteral("Data_Renov"), now.date());
        renov.setValue(QStringLiteral("Hora_Renov"), now.time());
        renov.setValue(QStringLiteral("Usuario"), ctx.Usuario);
        if (!common::GravaRegistro(renov))
            renov.cancel();
    } catch (const store::Error& e) {
        tellStoreError(QStringLiteral("Erro na gravação da renovação : "), e);
    }
}

// The boxes held since the record was opened go into the row.
void TFoCadastroCliFor::copyBoxesIntoRow(const QDate& dataCadastro)
{
    store::Table& t = DMClifor->clifor();
    QSet<QString> copied;
    for (const Binding& b : bindings_) {
        if (b.hold != Hold::Snapshot || copied.contains(b.column))
            continue;
        copied.insert(b.column);
        const QString text = fieldText(b.column);
        if (b.column == QLatin1String("DATA_CAD"))
            t.setValue(b.column, dataCadastro);
        else if (isHouseNumber(b.column))
            t.setValue(b.column, readHouseNumber(text).value_or(0));
        else if (b.column == QLatin1String("E_Mail"))
            t.setValue(b.column, text.trimmed().left(kEmailWidth));
        else
            t.setValue(b.column, text);  // the store cuts it to the column's width
    }
    t.setValue(QStringLiteral("ICM"), CkIcmReduzido->isChecked() ? 1.0 : 0.0);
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
    boxes.ativo = t.isNull(QStringLiteral("Ativo")) || t.value(QStringLiteral("Ativo")).toBool();
    return boxes;
}

// Every check of the save, its log entries and its access codes, in their order. False when one stopped
// the save (its message shown).
bool TFoCadastroCliFor::saveChecks(const SaveBoxes& boxes, bool inserting)
{
    const shell::LoginContext& ctx = shell::loginContext();
    if (std::optional<Notice> problem = emailProblem(fieldText(QStringLiteral("E_Mail")))) {
        tell(*problem);
        return false;
    }
    if (std::optional<Notice> problem = requiredProblem(boxes)) {
        tell(*problem);
        return false;
    }
    for (const auto& address : kAddresses) {
        QLineEdit* number = box(QString::fromLatin1(address.first));
        if (number->text().trimmed().isEmpty())
            number->setText(QStringLiteral("0"));
    }
    if (!inserting)
        checkConceptChange(boxes.code);

    // Written before the remaining checks: a save they stop is logged too.
    common::GravaLog(ctx.Filial, kLogWindow, inserting ? QStringLiteral("I") : QStringLiteral("E"), ctx.Usuario,
                     QString(), saveLogText(inserting, boxes.code, boxes.nome, boxes.cgc));
    const double limit = DMClifor->clifor().value(QStringLiteral("LIMITCRED")).toDouble();
    if (ctx.FatModNf == 51 && !inserting && limit != limitAtEntry_) {
        common::GravaLog(ctx.Filial, kLogWindow, QStringLiteral("E"), ctx.Usuario, QString(),
                         creditLogText(limitAtEntry_, limit, boxes.code, boxes.nome, boxes.cgc));
    }
    if (!inserting) {
        shell::pendingAudit() =
            shell::PendingAudit{QStringLiteral("CLIFOR"), clientText(boxes.code), QStringLiteral("A")};
        if (!shell::ConfirmaSenha(kSaveAccess))
            return false;
    }
    if (ctx.FatModNf == 51 && inserting) {
        if (limit > kNewClientCreditCap51) {
            desktop::dialogs().showMessage(QStringLiteral("Limite de crédito não pode ser maior que R$ 1.000,00"));
            return false;
        }
        if (!ctx.OsExec && !shell::ConfirmaSenha(kSaveAccess))
            return false;
    }
    for (const Notice& n : installationNotices(ctx.FatModNf, boxes, currentIntervals())) {
        tell(n);
        if (n.stops)
            return false;
    }
    checkHouseNumbers();
    return true;
}

// The row takes the boxes and both rows are posted. False when nothing
// could be posted: both rows are then still in edit.
bool TFoCadastroCliFor::writeAndPost(qint64 code, bool inserting)
{
    const shell::LoginContext& ctx = shell::loginContext();
    store::Table& t = DMClifor->clifor();
    store::Table& c2 = DMClifor->clifor2();

    // Nothing is written while a box cannot be read into its column.
    QLineEdit* dataBox = box(QStringLiteral("DATA_CAD"));
    const std::optional<QDate> dataCadastro = readDataCadastro(dataBox->text());
    if (!dataCadastro) {
        desktop::dialogs().messageDlg(QStringLiteral("Data Cadastro invalida: ") + dataBox->text() +
                                          QStringLiteral("\n\nO cliente nao foi gravado."),
                                      desktop::MsgKind::Error, desktop::Buttons::Ok);
        PageControl1->setCurrentWidget(TabComplementares);
        dataBox->setFocus(Qt::OtherFocusReason);
        return false;
    }
    for (const auto& address : kAddresses) {
        if (!readHouseNumber(fieldText(QString::fromLatin1(address.first))))
            return false;  // told by the house-number check
    }
    // The numbers and dates typed into bound boxes; a box that still shows the row's value
    // is left alone, so an unchanged value keeps its every decimal.
    QList<std::pair<QString, QVariant>> typed;
    for (const Binding& b : bindings_) {
        auto* edit = qobject_cast<QLineEdit*>(b.control);
        const store::FieldDef* field = t.definition().field(b.column);
        if (b.hold != Hold::Bound || !edit || !common::isTypedColumn(field) ||
            edit->text() == common::columnText(t.value(b.column)))
            continue;
        const std::optional<QVariant> value = common::columnValue(field, edit->text());
        if (!value) {
            desktop::dialogs().messageDlg(
                common::unreadableValueMessage(captionOf(this, edit, b.column), edit->text()) +
                    QStringLiteral("\n\nO cliente nao foi gravado."),
                desktop::MsgKind::Error, desktop::Buttons::Ok);
            for (int i = 0; i < PageControl1->count(); ++i) {
                if (PageControl1->widget(i)->isAncestorOf(edit))
                    PageControl1->setCurrentIndex(i);
            }
            edit->setFocus(Qt::OtherFocusReason);
            return false;
        }
        typed.append({b.column, *value});
    }

    // The notes go with the client: a notes row another workstation holds stops the save
    // before anything is written.
    const QString notesText = MemoObservacao->toPlainText();
    std::unique_ptr<ClientNotes> notes;
    try {
        notes = std::make_unique<ClientNotes>(store::Aliases::database(QString::fromLatin1(kCompanyAlias)),
                                              ctx.Filial, static_cast<int>(code));
        if (!notes->prepare(notesText))
            return false;
    } catch (const store::Error& e) {
        tellStoreError(QStringLiteral("Erro na gravação das observações : "), e);
        return false;
    }

    if (ctx.FatModNf == 51 && !inserting)
        appendRenovCli(code);
    try {
        copyBoxesIntoRow(*dataCadastro);
        for (const auto& [column, value] : typed)
            t.setValue(column, value);
        t.setValue(QStringLiteral("Sistema"), sistemaFor(code, currentIntervals(), ctx.FatModNf));
        if (ctx.FatModNf == 121 && !inserting && t.value(QStringLiteral("Cod_Vend1")).toInt() != vend1AtStart_)
            t.setValue(QStringLiteral("NumRadio"), desktop::formatDate(desktop::clock().today()));
        if (ctx.FatModNf == 51 && inserting)
            t.setValue(QStringLiteral("UsuInclusao"), ctx.Usuario);
    } catch (const store::Error& e) {
        tellStoreError(QStringLiteral("Valor invalido : "), e);
        return false;
    }

    if (!common::GravaRegistro(c2))
        return false;
    const SaveExtensions& ext = saveExtensions();
    if (ext.armChangeLog)
        ext.armChangeLog();
    if (!common::GravaRegistro(t)) {
        if (ext.disarmChangeLog)
            ext.disarmChangeLog();
        // The complement went in; it goes back into edit beside the refused client row.
        common::EditaRegistro(c2);
        return false;
    }
    // The client stands; notes the store refuses are told and do not undo it.
    try {
        notes->write(notesText);
    } catch (const store::Error& e) {
        tellStoreError(QStringLiteral("Erro na gravação das observações : "), e);
    }
    return true;
}

// "Gravar" up to the posts. False when the save stopped: both rows are still in edit and
// the window in its state. True once both rows are posted.
bool TFoCadastroCliFor::saveClient()
{
    const bool inserting = state_ == State::Insert;
    const SaveBoxes boxes = saveBoxes();
    return saveChecks(boxes, inserting) && writeAndPost(boxes.code, inserting);
}

// What follows the posts, once both rows are committed: their failures undo nothing.
void TFoCadastroCliFor::afterSave(qint64 code)
{
    insertedKind_.reset();
    insertedCode_ = 0;
    complementAppended_ = false;
    setButtons(State::Browse);
    showListTab();
    EdPesquisa->setFocus();
    QApplication::processEvents();

    store::Table& t = DMClifor->clifor();
    const QString index = listIndex_;
    DBGrid1->setUpdatesEnabled(false);
    try {
        RepairKinds(t, currentIntervals(), saveExtensions().disarmChangeLog);
    } catch (const store::Error& e) {
        tellStoreError(QStringLiteral("Erro ao corrigir os tipos : "), e);
    }
    DBGrid1->setUpdatesEnabled(true);
    QApplication::processEvents();

    const SaveExtensions& ext = saveExtensions();
    const bool mirrored = !ext.mirrorClient || ext.mirrorClient(code);
    // The cursor goes back to the list's order whatever happened, so that the two agree.
    try {
        common::MudaIndice(t, index);
        model_->reload();
    } catch (const store::Error& e) {
        tellStoreError(QStringLiteral("Erro ao ordenar os clientes : "), e);
    }
    if (!mirrored)
        return;
    setWindowTitle(QStringLiteral("Cadastro de Clientes"));
    positionOn(static_cast<int>(code));
}

}  // namespace clifor
