#pragma once
#include <QString>
#include <QVariant>
#include <array>
#include <optional>

namespace shell {
struct LoginContext;
}
namespace store {
class Table;
}

namespace clifor {

// The six kinds of register that share CLIFOR, as stored in Tipo.
enum class CodeKind : int {
    Clientes = 1,
    Vendedores = 2,
    Fornecedores = 3,
    Transportadoras = 4,
    Bancos = 5,
    CredoresDiversos = 6
};
inline constexpr int kKindCount = 6;
inline constexpr std::array<CodeKind, kKindCount> kAllKinds{CodeKind::Clientes,     CodeKind::Vendedores,
                                                            CodeKind::Fornecedores, CodeKind::Transportadoras,
                                                            CodeKind::Bancos,       CodeKind::CredoresDiversos};

// The code whose use never raises a counter.
inline constexpr int kCodeThatNeverCounts = 30000;
// Codes above this one need access code 131 to be inserted outside the suite.
inline constexpr int kHighestFreeCode = 949999;
inline constexpr int kHighCodeAccess = 131;

// Limitcod's columns of a kind: first code, last code, highest code used so far.
QString firstCodeColumn(CodeKind kind);
QString lastCodeColumn(CodeKind kind);
QString highestUsedColumn(CodeKind kind);

// The caption a kind has in the intervals dialog, by installation (FatModNf).
QString kindCaption(CodeKind kind, int fatModNf = 0);

// One kind's interval as the branch row holds it; an empty column stays null.
struct KindInterval {
    QVariant first;
    QVariant last;
    QVariant highestUsed;

    bool holds(qint64 code) const;  // bounds included; empty bounds hold nothing
    qint64 highest() const;         // the highest code used, 0 when empty
    // The next code to propose: the highest used plus one, but never below the
    // first code (a fresh interval whose counter is still empty starts at its first).
    qint64 nextCode() const;
};

// The branch's row of Limitcod, per kind 1..6.
struct CodeIntervals {
    std::array<KindInterval, kKindCount> kinds{};
    bool found = false;  // the branch has a row

    const KindInterval& of(CodeKind kind) const { return kinds.at(static_cast<int>(kind) - 1); }
    // The kind whose interval holds `code`; tried 1..6 and the last match wins, so
    // with overlapping intervals the highest kind is the one given.
    std::optional<CodeKind> kindOf(qint64 code) const;
};

// Reads the branch's row (the cursor is left on it). An open cursor on Limitcod,
// filtered to the branch or not.
CodeIntervals readIntervals(store::Table& limitcod, int filial);

// The kind of `code` in the branch's intervals; when no interval holds it the
// operator is told "Codigo Fora Dos Intervalos Autorizado" and nothing is given.
std::optional<CodeKind> FindKindForCode(store::Table& limitcod, int filial, qint64 code);

// Raises, in one edit and post of the branch row, every counter whose interval
// holds `code` and which is below it. Code 30000 changes nothing. When the row is
// held by another workstation the store's error is shown and false returned (the
// insert ends); a post the store refuses is reported and the insert goes on with
// the counter not raised (true).
bool RecordCodeUse(store::Table& limitcod, int filial, qint64 code);

// Gives back the code of a cancelled insert: re-reads the row under its lock and,
// when the kind's counter still stands at `code` (nobody raised it since, and it
// was this insert that took it there), lowers it by one. A counter that another
// workstation raised, or that a lower code never moved, is left alone; so is a code
// that another workstation, proposed the same one, has meanwhile saved a client under
// (looked up in the CLIFOR of the intervals' directory).
void GiveBackCode(store::Table& limitcod, int filial, CodeKind kind, qint64 code);

// What the code choice asks the operator; the register's windows give the real
// prompts, tests give scripted ones.
class CodeChoicePrompts {
public:
    virtual ~CodeChoicePrompts() = default;
    // The prompt "Incluir Novo" / "Codigo", empty by default; nullopt when cancelled.
    virtual std::optional<QString> askCode() = 0;
    // The dialog "Intervalo de Codigos" showing `intervals`: the text of its "PRÓXIMO"
    // box once the operator has closed it (empty when he picked no kind).
    virtual QString proposeFromIntervals(const CodeIntervals& intervals) = 0;
    // The access-code confirmation (ConfirmaSenha).
    virtual bool confirmAccess(int accessCode) = 0;
};

struct ChosenCode {
    qint64 code = 0;
    CodeKind kind = CodeKind::Clientes;
};

// The code choice of the register's insert, for the branch of `ctx`: asks the code
// (the intervals dialog proposes one when the answer is empty or longer than six
// characters), refuses invalid and existing codes and codes outside the intervals,
// asks access code 131 for codes above 949999 outside the suite, and records the
// use of the code. Nothing when the insert ends (its message already shown).
// `limitcod` is the branch's interval cursor, `clifor` the register's CLIFOR cursor
// (switched to its primary-key order).
std::optional<ChosenCode> ChooseNewCode(store::Table& limitcod, store::Table& clifor,
                                        const shell::LoginContext& ctx, CodeChoicePrompts& prompts);

}  // namespace clifor
