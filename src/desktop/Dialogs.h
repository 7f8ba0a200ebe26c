#pragma once
#include <QString>
#include <optional>

namespace desktop {

// The application's title: the caption of plain message boxes.
inline constexpr const char* applicationTitle = "VOCALVENDA";

enum class MsgKind { Plain, Error, Warning, Information, Confirmation };
enum class Buttons { Ok, YesNo, OkCancel };
enum class Answer { Ok, Cancel, Yes, No };

// Every message box, kinded dialog, "Atenção" box and input box goes through
// this interface: a Qt implementation for people, a scripted one for tests.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Plain message box with OK.
    virtual void showMessage(const QString& text) = 0;
    // Dialog with a kind and fixed buttons.
    virtual Answer messageDlg(const QString& text, MsgKind kind, Buttons buttons) = 0;
    // Box with a caption of its own (e.g. "Atenção" with an error icon).
    virtual Answer messageBox(const QString& text, const QString& caption, MsgKind kind, Buttons buttons) = 0;
    // Input box: OK gives the typed text, Cancel gives nullopt.
    virtual std::optional<QString> inputQuery(const QString& caption, const QString& prompt,
                                              const QString& defaultText) = 0;
    // Input box whose Cancel gives back the default text.
    QString inputBox(const QString& caption, const QString& prompt, const QString& defaultText);
};

// The answer of an operator who declines: OK where OK is the only button, else No or Cancel.
Answer declined(Buttons buttons);

// The process's dialogs (the Qt ones once set by the program; the scripted ones in tests).
Dialogs& dialogs();
void setDialogs(Dialogs* d);  // not owned; nullptr restores the fallback
// The implementation set by setDialogs, or nullptr while the fallback (text to
// stderr, every question answered No/Cancel) is in use.
Dialogs* installedDialogs();

}  // namespace desktop
