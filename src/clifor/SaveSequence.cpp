#include "clifor/SaveSequence.h"

#include <QDateTime>
#include <QSet>
#include <QStringList>
#include <memory>
#include <vector>

#include "clifor/ChangeLog.h"
#include "clifor/DMClifor.h"
#include "clifor/Installation.h"
#include "clifor/Location.h"
#include "clifor/RegisterData.h"
#include "common/ActivityLog.h"
#include "common/RecordLock.h"
#include "common/TypedColumns.h"
#include "desktop/Clock.h"
#include "desktop/Dates.h"
#include "shell/ConfirmaSenha.h"
#include "shell/LoginContext.h"
#include "store/Database.h"
#include "store/Error.h"
#include "store/Query.h"
#include "store/Table.h"
#include "store/Transaction.h"

namespace clifor {

namespace {

// A client row of the cursor's branch under `code` is in the table (posted by anyone).
bool clientSaved(const store::Table& clifor, qint64 code)
{
    store::Query q(clifor.database(),
                   QStringLiteral("SELECT Cod_Clifor FROM CLIFOR WHERE Filial = :f AND Cod_Clifor = :c"));
    q.bind(QStringLiteral("f"), clifor.value(QStringLiteral("Filial")));
    q.bind(QStringLiteral("c"), code);
    q.exec();
    return !q.eof();
}

const QString kLogWindow = QStringLiteral("FoCadastroCliFor");

bool isHouseNumber(const QString& column)
{
    return column == QLatin1String("NUMERO") || column == QLatin1String("NUM_COB") ||
           column == QLatin1String("NUM_ENT");
}

QString clientText(qint64 code)
{
    return QStringLiteral("Cliente: ") + QString::number(code);
}

const QString kNotSaved = QStringLiteral("\n\nO cliente nao foi gravado.");

// A row of the save as the operator left it, put back so when the save is undone.
struct HeldRow {
    store::Table* table = nullptr;
    store::CursorState state = store::CursorState::Browse;
    QVariantMap values;
    // The save posted the row: it goes back into insert or edit. Decided once, before the
    // first attempt, so that a second attempt finishes what a failed first one began.
    bool posted = false;

    static HeldRow of(store::Table& t) { return {&t, t.state(), t.record()}; }

    void notePosted()
    {
        const bool entered = state == store::CursorState::Insert || state == store::CursorState::Edit;
        posted = entered && !common::entering(*table);
    }

    // Back into insert or edit, holding the values it held; a row the save did not post is
    // still there as it was. Store failures are thrown.
    void putBack() const
    {
        if (!posted)
            return;
        store::Table& t = *table;
        if (!common::entering(t)) {
            if (state == store::CursorState::Insert)
                t.insert();
            else
                t.edit();
        }
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            t.setValue(it.key(), it.value());
    }
};

// The save's transaction: a level of each database its rows live in, begun in the order
// given and committed in that order; undone when it ends without commit().
class SaveTransaction {
public:
    SaveTransaction(const std::shared_ptr<store::Database>& first, const std::shared_ptr<store::Database>& second)
    {
        levels_.push_back(std::make_unique<store::Transaction>(first));
        if (second != first)
            levels_.push_back(std::make_unique<store::Transaction>(second));
    }
    ~SaveTransaction()
    {
        while (!levels_.empty())
            levels_.pop_back();
    }
    SaveTransaction(const SaveTransaction&) = delete;
    SaveTransaction& operator=(const SaveTransaction&) = delete;

    void commit()
    {
        for (const std::unique_ptr<store::Transaction>& level : levels_)
            level->commit();
    }

private:
    std::vector<std::unique_ptr<store::Transaction>> levels_;
};

// One step of the save as a level of its transaction: a step that fails is undone alone,
// and the transaction stays usable for putting the rows back.
template <typename Work>
void inLevel(const std::shared_ptr<store::Database>& db, Work&& work)
{
    store::Transaction level(db);
    work();
    level.commit();
}

}  // namespace

SaveSequence::SaveSequence(SaveOperator& op) : op_(op) {}

void SaveSequence::tellStoreError(const QString& prefix, const store::Error& e)
{
    op_.showError(prefix + e.text());
}

CodeIntervals SaveSequence::currentIntervals()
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

bool SaveSequence::save(const SaveForm& gathered, const SaveStart& start)
{
    SaveForm form = gathered;
    if (!checks(form, start))
        return false;
    return writeAndPost(form, start);
}

void SaveSequence::checkHouseNumbers(const QList<SaveForm::Address>& addresses)
{
    for (const SaveForm::Address& a : addresses) {
        if (const std::optional<Notice> n = houseNumberNotice(a.number, a.street))
            op_.tell(*n);
    }
}

// At alteration a changed credit concept needs access code 215, or it goes back.
void SaveSequence::checkConceptChange(qint64 code, const SaveStart& start)
{
    store::Table& t = DMClifor->clifor();
    const int now = t.value(QStringLiteral("Cod_Conc")).toInt();
    if (now == start.codConc)
        return;
    shell::pendingAudit() = shell::PendingAudit{
        QStringLiteral("CLIFOR"),
        QStringLiteral("Conceito anterior: %1|Alterado para: %2|").arg(start.codConc).arg(now) + clientText(code) +
            QLatin1Char('-') + t.value(QStringLiteral("NOME")).toString(),
        QStringLiteral("A")};
    if (op_.confirmAccess(kConceptAccess))
        return;
    t.setValue(QStringLiteral("Cod_Conc"), start.codConc == 0 ? QVariant() : QVariant(start.codConc));
    const QString shown = op_.restoreConcept(start.codConc);
    op_.showError(
        QStringLiteral("Atenção : como você não digitou a senha para alterar conceito, este permanece igual a :\n\n") +
        QString::number(start.codConc) + QLatin1Char('-') + shown);
}

// Every check of the save, its log entries and its access codes, in their order. False when one stopped
// the save (its message shown). Empty house numbers become "0" on the way.
bool SaveSequence::checks(SaveForm& form, const SaveStart& start)
{
    const shell::LoginContext& ctx = shell::loginContext();
    const SaveBoxes& boxes = form.boxes;
    const bool inserting = form.inserting;
    if (std::optional<Notice> problem = emailProblem(form.email)) {
        op_.tell(*problem);
        return false;
    }
    if (std::optional<Notice> problem = requiredProblem(boxes)) {
        op_.tell(*problem);
        return false;
    }
    for (SaveForm::Address& a : form.addresses) {
        if (!a.number.trimmed().isEmpty())
            continue;
        a.number = QStringLiteral("0");
        for (BoxText& held : form.held) {
            if (held.column == a.numberColumn)
                held.text = a.number;
        }
        op_.zeroHouseNumber(a.numberColumn);
    }
    if (!inserting)
        checkConceptChange(boxes.code, start);

    // Written before the remaining checks: a save they stop is logged too.
    common::GravaLog(ctx.Filial, kLogWindow, inserting ? QStringLiteral("I") : QStringLiteral("E"), ctx.Usuario,
                     QString(), saveLogText(inserting, boxes.code, boxes.nome, boxes.cgc));
    const double limit = DMClifor->clifor().value(QStringLiteral("LIMITCRED")).toDouble();
    if (rules::logsCreditLimitChange(ctx.FatModNf) && !inserting && limit != start.limit) {
        common::GravaLog(ctx.Filial, kLogWindow, QStringLiteral("E"), ctx.Usuario, QString(),
                         creditLogText(start.limit, limit, boxes.code, boxes.nome, boxes.cgc));
    }
    if (!inserting) {
        shell::pendingAudit() =
            shell::PendingAudit{QStringLiteral("CLIFOR"), clientText(boxes.code), QStringLiteral("A")};
        if (!op_.confirmAccess(kSaveAccess))
            return false;
    }
    if (rules::guardsNewClientSave(ctx.FatModNf) && inserting) {
        if (limit > kNewClientCreditCap51) {
            op_.showMessage(QStringLiteral("Limite de crédito não pode ser maior que R$ 1.000,00"));
            return false;
        }
        if (!ctx.OsExec && !op_.confirmAccess(kSaveAccess))
            return false;
    }
    for (const Notice& n : installationNotices(ctx.FatModNf, boxes, currentIntervals())) {
        op_.tell(n);
        if (n.stops)
            return false;
    }
    checkHouseNumbers(form.addresses);
    return true;
}

// Installation 51 keeps a row per alteration of a client (its register renewals). Store
// failures are thrown.
void SaveSequence::appendRenewal(const std::shared_ptr<store::Database>& db, qint64 code)
{
    const shell::LoginContext& ctx = shell::loginContext();
    store::Table renov(db, QStringLiteral("RenovCli.db"));
    renov.open();
    renov.append();
    const QDateTime now = desktop::clock().now();
    renov.setValue(QStringLiteral("Filial"), ctx.Filial);
    renov.setValue(QStringLiteral("Cod_Clifor"), code);
    renov.setValue(QStringLiteral("Data_Renov"), now.date());
    renov.setValue(QStringLiteral("Hora_Renov"), now.time());
    renov.setValue(QStringLiteral("Usuario"), ctx.Usuario);
    renov.post();
}

// A post the store refused, told as the lock-aware post tells it.
void SaveSequence::tellRefusedPost(const store::Table& table, const store::Error& e)
{
    if (e.text() == QLatin1String(store::kKeyViolationText))
        common::AvisaRegistroExistente(table);
    else
        op_.showError(e.text());
}

void SaveSequence::tellFailure(Step step, const store::Error& e)
{
    switch (step) {
    case Step::Begin:
        tellStoreError(QStringLiteral("Erro na gravação do cliente : "), e);
        break;
    case Step::Lookup:
        tellStoreError(QStringLiteral("Erro na busca do cliente : "), e);
        break;
    case Step::CodeTaken:
        common::AvisaRegistroExistente(DMClifor->clifor());
        break;
    case Step::Renewal:
        op_.showError(QStringLiteral("Erro na gravação da renovação : ") + e.text() + kNotSaved);
        break;
    case Step::Complement:
        tellRefusedPost(DMClifor->clifor2(), e);
        break;
    case Step::Client:
        tellRefusedPost(DMClifor->clifor(), e);
        break;
    case Step::ChangeLog:
        op_.showMessage(e.text() + kNotSaved);  // the log's own message
        break;
    case Step::Notes:
        op_.showError(QStringLiteral("Erro na gravação das observações : ") + e.text() + kNotSaved);
        break;
    case Step::Commit:
        op_.showError(QStringLiteral("Erro na gravação do cliente : ") + e.text() + kNotSaved);
        break;
    }
}

// The row takes the boxes and everything the save writes is written in one transaction:
// the renewal, the complement, the client with its change log, the notes. False when the
// save stopped: the transaction is undone, both rows are in edit again holding what they
// held when "Gravar" was pressed, and the operator has been told why.
bool SaveSequence::writeAndPost(const SaveForm& form, const SaveStart& start)
{
    const shell::LoginContext& ctx = shell::loginContext();
    store::Table& t = DMClifor->clifor();
    store::Table& c2 = DMClifor->clifor2();
    const qint64 code = form.boxes.code;
    const bool inserting = form.inserting;

    // Nothing is written while a box cannot be read into its column.
    const std::optional<QDate> dataCadastro = readDataCadastro(form.dataCadastro.text);
    if (!dataCadastro) {
        op_.showError(QStringLiteral("Data Cadastro invalida: ") + form.dataCadastro.text + kNotSaved);
        op_.showBox(form.dataCadastro.control);
        return false;
    }
    for (const SaveForm::Address& a : form.addresses) {
        if (!readHouseNumber(a.number))
            return false;  // told by the house-number check
    }
    // The numbers and dates typed into bound boxes; a box that still shows the row's value
    // is left alone, so an unchanged value keeps its every decimal.
    struct Typed {
        store::Table* row;
        QString column;
        QVariant value;
    };
    QList<Typed> typed;
    for (const BoxText& b : form.bound) {
        store::Table& row = b.complement ? c2 : t;
        const store::FieldDef* field = row.definition().field(b.column);
        if (!common::isTypedColumn(field) || b.text == common::columnText(row.value(b.column)))
            continue;
        const std::optional<QVariant> value = common::columnValue(field, b.text);
        if (!value) {
            op_.showError(common::unreadableValueMessage(b.caption, b.text) + kNotSaved);
            op_.showBox(b.control);
            return false;
        }
        typed.append({&row, b.column, *value});
    }

    // The notes go with the client: a notes row another workstation holds stops the save
    // before anything is written.
    const std::shared_ptr<store::Database> company = store::Aliases::database(QString::fromLatin1(kCompanyAlias));
    std::unique_ptr<ClientNotes> notes;
    try {
        notes = std::make_unique<ClientNotes>(company, ctx.Filial, static_cast<int>(code));
        if (!notes->prepare(form.notes))
            return false;
    } catch (const store::Error& e) {
        tellStoreError(QStringLiteral("Erro na gravação das observações : "), e);
        return false;
    }

    // The rows as the operator left them: an undone save puts them back so.
    HeldRow client = HeldRow::of(t);
    HeldRow complement = HeldRow::of(c2);
    const std::optional<TrackedValues> noted = notedChangeLog(t);
    try {
        // The boxes held since the record was opened go into the row.
        for (const BoxText& b : form.held) {
            if (b.column == QLatin1String("DATA_CAD"))
                t.setValue(b.column, *dataCadastro);
            else if (isHouseNumber(b.column))
                t.setValue(b.column, readHouseNumber(b.text).value_or(0));
            else if (b.column == QLatin1String("E_Mail"))
                t.setValue(b.column, b.text.trimmed().left(kEmailWidth));
            else
                t.setValue(b.column, b.text);  // the store cuts it to the column's width
        }
        t.setValue(QStringLiteral("ICM"), form.icmReduzido ? 1.0 : 0.0);
        for (const Typed& v : typed)
            v.row->setValue(v.column, v.value);
        t.setValue(QStringLiteral("Sistema"), sistemaFor(code, currentIntervals(), ctx.FatModNf));
        if (rules::datesSalespersonChange(ctx.FatModNf) && !inserting &&
            t.value(QStringLiteral("Cod_Vend1")).toInt() != start.vend1)
            t.setValue(QStringLiteral("NumRadio"), desktop::formatDate(desktop::clock().today()));
        if (rules::recordsInsertingUser(ctx.FatModNf) && inserting)
            t.setValue(QStringLiteral("UsuInclusao"), ctx.Usuario);
    } catch (const store::Error& e) {
        tellStoreError(QStringLiteral("Valor invalido : "), e);
        return false;
    }

    // Nothing is shown while the transaction is open: another workstation would wait on it.
    const SaveExtensions& ext = saveExtensions();
    Step step = Step::Begin;
    std::optional<store::Error> failure;
    std::optional<SaveTransaction> tx;
    try {
        const ChangeLogInSave logInSave;
        // The open company's tables (renewals, notes, change log), then the client's
        // (CLIFOR, CLIFOR2), which an installation may keep in the main company.
        tx.emplace(company, t.database());
        // Another workstation may have saved a client under this code since "  Incluir"; the
        // complement row this insert stands on is then that client's, and must not take what
        // was typed here. The save stops before either post, as the client's own post would.
        if (inserting) {
            step = Step::Lookup;
            bool taken = false;
            inLevel(t.database(), [&] { taken = clientSaved(t, code); });
            if (taken) {
                step = Step::CodeTaken;
                throw store::Error(store::Error::Kind::KeyViolation, QString::fromLatin1(store::kKeyViolationText));
            }
        }
        if (rules::keepsRenewals(ctx.FatModNf) && !inserting) {
            step = Step::Renewal;
            inLevel(company, [&] { appendRenewal(company, code); });
        }
        step = Step::Complement;
        inLevel(c2.database(), [&] { c2.post(); });
        step = Step::Client;
        if (ext.armChangeLog)
            ext.armChangeLog();
        try {
            // The change log is written by this post, inside the transaction.
            inLevel(t.database(), [&] { t.post(); });
        } catch (const ChangeLogFailure&) {
            step = Step::ChangeLog;
            throw;
        } catch (const store::Error&) {
            if (ext.disarmChangeLog)
                ext.disarmChangeLog();
            throw;
        }
        step = Step::Notes;
        inLevel(company, [&] { notes->write(form.notes); });
        step = Step::Commit;
        tx->commit();
        return true;
    } catch (const store::Error& e) {
        failure = e;
    }

    // Undone: the rows go back into edit first, taking back the locks the transaction kept
    // for them, then the transaction is undone, then the operator is told.
    client.notePosted();
    complement.notePosted();
    auto putBack = [&] {
        QStringList failed;
        for (const HeldRow* row : {&client, &complement}) {
            try {
                row->putBack();
            } catch (const store::Error& e) {
                failed << e.text();
            }
        }
        return failed;
    };
    QStringList putBackFailures = putBack();
    tx.reset();
    if (!putBackFailures.isEmpty())
        putBackFailures = putBack();  // once more after the undo (a transaction the server ended)
    if (noted && client.state == store::CursorState::Edit)
        noteChangeLog(t, *noted);
    notes.reset();
    tellFailure(step, *failure);
    for (const QString& text : putBackFailures)
        op_.showError(QStringLiteral("Erro ao voltar à edição : ") + text);
    return false;
}

void SaveSequence::repairKinds()
{
    try {
        RepairKinds(DMClifor->clifor(), currentIntervals(), saveExtensions().disarmChangeLog);
    } catch (const store::Error& e) {
        tellStoreError(QStringLiteral("Erro ao corrigir os tipos : "), e);
    }
}

bool SaveSequence::mirror(qint64 code)
{
    const SaveExtensions& ext = saveExtensions();
    return !ext.mirrorClient || ext.mirrorClient(code, [this](const QString& caption) { op_.showCaption(caption); });
}

}  // namespace clifor
