#include "clifor/CodeIntervals.h"

#include <limits>

#include "common/RecordLock.h"
#include "desktop/Dialogs.h"
#include "shell/LoginContext.h"
#include "store/Database.h"
#include "store/Error.h"
#include "store/Query.h"
#include "store/Table.h"

namespace clifor {

namespace {

const QString kFilial = QStringLiteral("Filial");

// Column suffix of each kind in Limitcod.
QString suffix(CodeKind kind)
{
    static const char* const suffixes[kKindCount] = {"Cli", "Ven", "For", "Tra", "Ban", "Div"};
    return QString::fromLatin1(suffixes[static_cast<int>(kind) - 1]);
}

bool isEmpty(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

void tell(const QString& text, desktop::MsgKind kind)
{
    desktop::dialogs().messageDlg(text, kind, desktop::Buttons::Ok);
}

// Stands the cursor on the branch's row; false when the branch has none.
bool onBranchRow(store::Table& limitcod, int filial)
{
    if (!limitcod.isOpen())
        limitcod.open();
    return limitcod.findKey({filial});
}

// Whether a client of the branch has `code`, in the CLIFOR beside the intervals.
bool codeInUse(store::Table& limitcod, int filial, qint64 code)
{
    const std::shared_ptr<store::Database> db = limitcod.database();
    if (!db->tableExists(QStringLiteral("CLIFOR.DB")))
        return false;
    store::Query q(db, QStringLiteral("SELECT 1 FROM CLIFOR WHERE Filial = :f AND Cod_Clifor = :c"));
    q.bind(QStringLiteral("f"), filial);
    q.bind(QStringLiteral("c"), code);
    q.exec();
    return !q.eof();
}

CodeIntervals intervalsOfCurrentRow(const store::Table& limitcod)
{
    CodeIntervals out;
    out.found = true;
    for (CodeKind kind : kAllKinds) {
        KindInterval& k = out.kinds.at(static_cast<int>(kind) - 1);
        k.first = limitcod.value(firstCodeColumn(kind));
        k.last = limitcod.value(lastCodeColumn(kind));
        k.highestUsed = limitcod.value(highestUsedColumn(kind));
    }
    return out;
}

void cancelPendingEdit(store::Table& t)
{
    if (t.state() == store::CursorState::Edit || t.state() == store::CursorState::Insert)
        t.cancel();
}

// The typed or proposed text as a code; nothing when it is not a whole number of
// the column's range above 0.
std::optional<qint64> parseCode(const QString& text)
{
    bool ok = false;
    const qint64 code = text.trimmed().toLongLong(&ok);
    if (!ok || code < 1 || code > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return code;
}

// The register's CLIFOR holds (filial, code), whatever rows its list shows.
bool codeExists(store::Table& clifor, int filial, qint64 code)
{
    store::Query q(clifor.database(),
                   QStringLiteral("SELECT COUNT(*) AS Quantos FROM CLIFOR WHERE Filial = :Filial AND Cod_Clifor = :Codigo"));
    q.bind(QStringLiteral("Filial"), filial);
    q.bind(QStringLiteral("Codigo"), code);
    q.exec();
    return q.value(0).toLongLong() > 0;
}

}  // namespace

QString firstCodeColumn(CodeKind kind)
{
    return QStringLiteral("Cod_Ini") + suffix(kind);
}

QString lastCodeColumn(CodeKind kind)
{
    return QStringLiteral("Cod_Fim") + suffix(kind);
}

QString highestUsedColumn(CodeKind kind)
{
    return QStringLiteral("UltCod_") + suffix(kind);
}

QString kindCaption(CodeKind kind, int fatModNf)
{
    switch (kind) {
    case CodeKind::Clientes:
        return QStringLiteral("Clientes");
    case CodeKind::Vendedores:
        if (fatModNf == 97 || fatModNf == 145)
            return QStringLiteral("Vistoriadores");
        return QStringLiteral("Vendedores");
    case CodeKind::Fornecedores:
        return QStringLiteral("Fornecedores");
    case CodeKind::Transportadoras:
        return QStringLiteral("Transportadoras");
    case CodeKind::Bancos:
        if (fatModNf == 97 || fatModNf == 145)
            return QStringLiteral("Seguradoras");
        if (fatModNf == 132 || fatModNf == 277)
            return QStringLiteral("Agências Publicidade");
        return QStringLiteral("Bancos");
    case CodeKind::CredoresDiversos:
        if (fatModNf == 51)
            return QStringLiteral("Clientes à Vista");
        if (fatModNf == 97 || fatModNf == 145)
            return QStringLiteral("Corretoras");
        if (fatModNf == 132 || fatModNf == 277)
            return QStringLiteral("Clientes Atacado");
        return QStringLiteral("Credores Diversos");
    }
    return QString();
}

bool KindInterval::holds(qint64 code) const
{
    if (isEmpty(first) || isEmpty(last))
        return false;
    return code >= first.toLongLong() && code <= last.toLongLong();
}

qint64 KindInterval::highest() const
{
    return isEmpty(highestUsed) ? 0 : highestUsed.toLongLong();
}

qint64 KindInterval::nextCode() const
{
    const qint64 next = highest() + 1;
    if (!isEmpty(first) && next < first.toLongLong())
        return first.toLongLong();
    return next;
}

std::optional<CodeKind> CodeIntervals::kindOf(qint64 code) const
{
    std::optional<CodeKind> found;
    for (CodeKind kind : kAllKinds) {
        if (of(kind).holds(code))
            found = kind;
    }
    return found;
}

CodeIntervals readIntervals(store::Table& limitcod, int filial)
{
    if (!onBranchRow(limitcod, filial))
        return CodeIntervals{};
    return intervalsOfCurrentRow(limitcod);
}

std::optional<CodeKind> FindKindForCode(store::Table& limitcod, int filial, qint64 code)
{
    const std::optional<CodeKind> kind = readIntervals(limitcod, filial).kindOf(code);
    if (!kind)
        tell(QStringLiteral("Codigo Fora Dos Intervalos Autorizado"), desktop::MsgKind::Information);
    return kind;
}

bool RecordCodeUse(store::Table& limitcod, int filial, qint64 code)
{
    if (code == kCodeThatNeverCounts)
        return true;
    if (!onBranchRow(limitcod, filial))
        return true;  // no intervals: nothing to count
    try {
        limitcod.edit();  // takes the lock and reads the row as it is now
    } catch (const store::Error& e) {
        tell(e.text(), desktop::MsgKind::Error);
        return false;
    }
    const CodeIntervals now = intervalsOfCurrentRow(limitcod);
    bool raised = false;
    for (CodeKind kind : kAllKinds) {
        const KindInterval& interval = now.of(kind);
        if (interval.holds(code) && interval.highest() < code) {
            limitcod.setValue(highestUsedColumn(kind), code);
            raised = true;
        }
    }
    if (!raised) {
        limitcod.cancel();
        return true;
    }
    // A refused post has been reported; the insert goes on, the counter not raised,
    // and the row is not left locked.
    if (!common::GravaRegistro(limitcod))
        cancelPendingEdit(limitcod);
    return true;
}

void GiveBackCode(store::Table& limitcod, int filial, CodeKind kind, qint64 code)
{
    try {
        if (!onBranchRow(limitcod, filial))
            return;
    } catch (const store::Error& e) {
        tell(e.text(), desktop::MsgKind::Error);
        return;
    }
    // Entering edit takes the lock and re-reads the row: the comparison below sees
    // every raise another workstation has posted.
    if (!common::EditaRegistro(limitcod))
        return;
    const QString column = highestUsedColumn(kind);
    const QVariant counter = limitcod.value(column);
    if (isEmpty(counter) || counter.toLongLong() != code) {
        limitcod.cancel();
        return;
    }
    // Two workstations may have been proposed the same code: when the other one saved its
    // client under it, the code is in use and stays counted, or the next proposal would be
    // that client's code again and again.
    try {
        if (codeInUse(limitcod, filial, code)) {
            limitcod.cancel();
            return;
        }
    } catch (const store::Error& e) {
        limitcod.cancel();
        tell(e.text(), desktop::MsgKind::Error);
        return;
    }
    limitcod.setValue(column, code - 1);
    if (!common::GravaRegistro(limitcod))
        cancelPendingEdit(limitcod);
}

namespace {

// ChooseNewCode once the prompt has been answered; store errors pass through.
std::optional<ChosenCode> chooseTypedCode(store::Table& limitcod, store::Table& clifor,
                                          const shell::LoginContext& ctx, CodeChoicePrompts& prompts,
                                          QString text)
{
    if (!limitcod.isOpen())
        limitcod.open();
    limitcod.refresh();
    // Nothing typed, or more than a code's six digits: the intervals dialog proposes one.
    if (text.isEmpty() || text.size() > 6)
        text = prompts.proposeFromIntervals(readIntervals(limitcod, ctx.Filial));
    if (text.isEmpty())
        return std::nullopt;

    const std::optional<qint64> code = parseCode(text);
    if (!code) {
        tell(QStringLiteral("Codigo invalido"), desktop::MsgKind::Error);
        return std::nullopt;
    }
    if (*code > kHighestFreeCode && !ctx.OsExec && !prompts.confirmAccess(kHighCodeAccess))
        return std::nullopt;

    if (!common::MudaIndice(clifor, QString()))
        return std::nullopt;
    if (codeExists(clifor, ctx.Filial, *code)) {
        tell(QStringLiteral("Codigo ja existe"), desktop::MsgKind::Information);
        return std::nullopt;
    }
    const std::optional<CodeKind> kind = FindKindForCode(limitcod, ctx.Filial, *code);
    if (!kind)
        return std::nullopt;
    if (!RecordCodeUse(limitcod, ctx.Filial, *code))
        return std::nullopt;
    return ChosenCode{*code, *kind};
}

}  // namespace

std::optional<ChosenCode> ChooseNewCode(store::Table& limitcod, store::Table& clifor,
                                        const shell::LoginContext& ctx, CodeChoicePrompts& prompts)
{
    const std::optional<QString> typed = prompts.askCode();
    if (!typed)
        return std::nullopt;
    try {
        return chooseTypedCode(limitcod, clifor, ctx, prompts, *typed);
    } catch (const store::Error& e) {
        cancelPendingEdit(limitcod);
        tell(e.text(), desktop::MsgKind::Error);
        return std::nullopt;
    }
}

}  // namespace clifor
