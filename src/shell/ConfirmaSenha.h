#pragma once
#include <QString>
#include <optional>

namespace shell {

// Values a window sets just before ConfirmaSenha so that an identified
// confirmation is written to the month's access log; cleared on every return.
struct PendingAudit {
    QString tabela;    // table name
    QString registro;  // record description, e.g. "Cliente: 123 ..."
    QString operacao;  // "A" change, "E" delete
};
PendingAudit& pendingAudit();

// What the operator typed into the password dialog.
struct TypedPassword {
    QString senha;        // access password
    QString usuario;      // operator code (only when the operator panel was shown)
    QString senhaUsuario; // operator password (idem)
};

// The password dialog, as the confirmation routine needs it. The windows layer
// installs the real dialog at start; tests install a scripted one.
class PasswordPrompt {
public:
    virtual ~PasswordPrompt() = default;
    // Shows the dialog with the caption "Entre com a senha <code>"; `infUsuario` is the
    // access code's Inf_Usuario value (the operator panel shows when it is "S" in any case).
    // nullopt when the operator cancels or closes it.
    virtual std::optional<TypedPassword> ask(int accessCode, const QString& infUsuario) = 0;
};
void setPasswordPrompt(PasswordPrompt* prompt);  // not owned
PasswordPrompt* passwordPrompt();

// True when the guarded action with this access code may go on.
bool ConfirmaSenha(int accessCode);

// True when an access code's Inf_Usuario asks the operator to identify himself ("S", any case).
bool requiresOperator(const QString& infUsuario);

}  // namespace shell
