/*
 * Decides whether an action guarded by an access code may go on. ConfirmaSenha reads the code from
 * the Acesso table behind ZELVAR and lets the action through when the code has no password.
 * Otherwise it asks the installed PasswordPrompt and checks the access password. When the code's
 * Inf_Usuario asks for it, it also identifies the operator and writes an access-log row before
 * updating the shared LoginContext. The PendingAudit values a window sets beforehand feed that row
 * and are cleared whenever ConfirmaSenha returns.
 */
#include "shell/ConfirmaSenha.h"

#include "common/passwords/PasswordHash.h"
#include "desktop/Clock.h"
#include "desktop/Dialogs.h"
#include "shell/AccessLog.h"
#include "shell/DMFilial.h"
#include "shell/LoginContext.h"
#include "store/Database.h"
#include "store/Error.h"
#include "store/Query.h"

namespace shell {

namespace {

// Not owned, and null until a prompt is installed; ConfirmaSenha then refuses every
// password-protected action.
PasswordPrompt* installedPrompt = nullptr;

struct AccessCode {
    QString conteudo;
    QString descricao;
    QString infUsuario;
};

struct Operator {
    QString codigo;
    QString senha;
    QString nivel;
};

// Read afresh on every call, so that codes changed at another workstation count at once.
std::optional<AccessCode> readAccessCode(const std::shared_ptr<store::Database>& db, int accessCode)
{
    store::Query q(db, QStringLiteral("SELECT Conteudo, Descricao, Inf_Usuario FROM Acesso WHERE Codigo = :codigo"));
    q.bind(QStringLiteral(":codigo"), accessCode);
    q.exec();
    if (q.eof())
        return std::nullopt;
    return AccessCode{q.value("Conteudo").toString(), q.value("Descricao").toString(),
                      q.value("Inf_Usuario").toString()};
}

std::optional<Operator> readOperator(const std::shared_ptr<store::Database>& db, const QString& codigo)
{
    store::Query q(db, QStringLiteral("SELECT Codigo, Senha, Nivel FROM Usuarios WHERE Codigo = :codigo"));
    q.bind(QStringLiteral(":codigo"), codigo);
    q.exec();
    if (q.eof())
        return std::nullopt;
    return Operator{q.value("Codigo").toString(), q.value("Senha").toString(), q.value("Nivel").toString()};
}

// The pending audit values are spent by the call that follows them, whatever its outcome.
struct ClearPendingOnReturn {
    // Because the reset runs in a destructor, it happens on every return path, including a thrown
    // exception, and only after identifyOperator has already read the values.
    ~ClearPendingOnReturn() { pendingAudit() = PendingAudit{}; }
};

void showStoreError(const QString& prefix, const store::Error& e)
{
    desktop::dialogs().showMessage(prefix + e.text());
}

// The operator panel's part: who he is, and the access log row that records him.
bool identifyOperator(const std::shared_ptr<store::Database>& db, const AccessCode& code, const TypedPassword& typed)
{
    std::optional<Operator> op;
    try {
        op = readOperator(db, typed.usuario);
    } catch (const store::Error& e) {
        showStoreError(QStringLiteral("Erro na leitura do usuário : "), e);
        return false;
    }
    if (!op) {
        desktop::dialogs().showMessage(QStringLiteral("Usuário não cadastrado!"));
        return false;
    }
    if (!common::operatorPasswordMatches(op->senha, typed.senhaUsuario)) {
        desktop::dialogs().showMessage(QStringLiteral("A senha do usuário é inválida!"));
        return false;
    }
    // The action goes on only once it is on record.
    const PendingAudit& audit = pendingAudit();
    try {
        appendAccessLog(db, AccessLogEntry{desktop::clock().now(), audit.tabela, code.descricao, audit.registro,
                                           audit.operacao, op->codigo});
    } catch (const store::Error& e) {
        showStoreError(QStringLiteral("Erro ao gravar o log de acesso : "), e);
        return false;
    }
    LoginContext& ctx = loginContext();
    // The logged operator becomes the context's user and level only after the log row has been
    // written.
    ctx.Usuario = op->codigo;
    ctx.Nivel = op->nivel;
    return true;
}

}  // namespace

PendingAudit& pendingAudit()
{
    static PendingAudit audit;
    return audit;
}

void setPasswordPrompt(PasswordPrompt* prompt)
{
    installedPrompt = prompt;
}

PasswordPrompt* passwordPrompt()
{
    return installedPrompt;
}

bool ConfirmaSenha(int accessCode)
{
    const ClearPendingOnReturn clearPending;
    std::shared_ptr<store::Database> db;
    std::optional<AccessCode> code;
    try {
        db = store::Aliases::database(QString::fromLatin1(kZelvar));
        code = readAccessCode(db, accessCode);
    } catch (const store::Error& e) {
        showStoreError(QStringLiteral("Erro na leitura dos códigos de acesso : "), e);
        return false;
    }
    // A missing code, or one whose password is blank or only spaces, lets the action through
    // without asking.
    if (!code || code->conteudo.trimmed().isEmpty())
        return true;

    // Without an installed prompt no password can be asked, so the action is refused.
    if (!installedPrompt)
        return false;
    const std::optional<TypedPassword> typed = installedPrompt->ask(accessCode, code->infUsuario);
    if (!typed)
        return false;
    if (!common::accessPasswordMatches(code->conteudo, typed->senha)) {
        desktop::dialogs().messageDlg(QStringLiteral("Senha invalida"), desktop::MsgKind::Error, desktop::Buttons::Ok);
        return false;
    }
    // When the code does not require the operator, the typed operator fields are not checked and
    // no log row is written.
    if (!requiresOperator(code->infUsuario))
        return true;
    return identifyOperator(db, *code, *typed);
}

bool requiresOperator(const QString& infUsuario)
{
    // Case-insensitive: "s" and "S" both require the operator, and any other value, including
    // empty, does not.
    return infUsuario.toUpper() == QLatin1String("S");
}

}  // namespace shell
