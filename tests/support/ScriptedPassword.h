#pragma once
// The access-password box, answered by the test (for programs that link the shell).
#include <QList>
#include <QString>
#include <deque>
#include <optional>

#include "shell/ConfirmaSenha.h"

namespace testsupport {

// Installed as the process's password box while the object lives. Records every access
// code asked, with the code's Inf_Usuario and the pending audit values as they stood when
// the box was shown. Answers from `answers` first, one each (nullopt: the operator
// cancels); when they are spent, types `typed` (unset: the operator cancels).
class ScriptedPassword : public shell::PasswordPrompt {
public:
    ScriptedPassword()
        : previous_(shell::passwordPrompt())
    {
        shell::setPasswordPrompt(this);
    }
    ~ScriptedPassword() override
    {
        if (shell::passwordPrompt() == this)
            shell::setPasswordPrompt(previous_);
    }
    ScriptedPassword(const ScriptedPassword&) = delete;
    ScriptedPassword& operator=(const ScriptedPassword&) = delete;

    std::optional<shell::TypedPassword> ask(int accessCode, const QString& infUsuario) override
    {
        asked << accessCode;
        infUsuarios << infUsuario;
        audits << shell::pendingAudit();
        if (!answers.empty()) {
            std::optional<shell::TypedPassword> a = answers.front();
            answers.pop_front();
            return a;
        }
        if (!typed)
            return std::nullopt;
        return shell::TypedPassword{*typed, {}, {}};
    }

    // Forgets what was asked (the answers stay).
    void clearAsked()
    {
        asked.clear();
        infUsuarios.clear();
        audits.clear();
    }

    QList<int> asked;
    QList<QString> infUsuarios;
    QList<shell::PendingAudit> audits;
    std::deque<std::optional<shell::TypedPassword>> answers;
    std::optional<QString> typed;

private:
    shell::PasswordPrompt* previous_ = nullptr;
};

}  // namespace testsupport
