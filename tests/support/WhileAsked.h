#pragma once
// Scripted dialogs that let something happen while a box (the lock dialog) is on the
// screen, before it is answered: another workstation saving, letting go, trying a write.

#include <functional>
#include <utility>

#include "desktop/ScriptedDialogs.h"

namespace testsupport {

class WhileAsked : public desktop::ScriptedDialogs {
public:
    explicit WhileAsked(std::function<void()> meanwhile) : meanwhile_(std::move(meanwhile)) {}
    desktop::Answer messageBox(const QString& text, const QString& caption, desktop::MsgKind kind,
                               desktop::Buttons buttons) override
    {
        if (meanwhile_)
            meanwhile_();
        return ScriptedDialogs::messageBox(text, caption, kind, buttons);
    }

private:
    std::function<void()> meanwhile_;
};

}  // namespace testsupport
