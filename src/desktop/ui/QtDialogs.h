#pragma once
#include <functional>

#include "desktop/Dialogs.h"

class QDialog;
class QWidget;

namespace desktop {

// The real message and input boxes (Portuguese button texts).
class QtDialogs : public Dialogs {
public:
    void showMessage(const QString& text) override;
    Answer messageDlg(const QString& text, MsgKind kind, Buttons buttons) override;
    Answer messageBox(const QString& text, const QString& caption, MsgKind kind, Buttons buttons) override;
    std::optional<QString> inputQuery(const QString& caption, const QString& prompt,
                                      const QString& defaultText) override;
};

// Runs one of our own modal windows (QDialog::exec in the program). Tests queue
// handlers that act on the dialog and return its result instead of blocking;
// with handlers in use and none left, the dialog is rejected at once.
int execModal(QDialog& dialog);
using ModalHandler = std::function<int(QDialog&)>;
void queueModalHandler(ModalHandler handler);
void setScriptedModals(bool on);  // tests: never block, even with an empty queue
int pendingModalHandlers();

}  // namespace desktop
