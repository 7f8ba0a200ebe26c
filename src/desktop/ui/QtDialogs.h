#pragma once
#include <QStringList>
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
// handlers instead: the dialog is shown (not modally), the next handler acts on
// it and returns the result, which closes the dialog if the handler left it
// open. With scripted modals on and no handler left, the dialog is rejected at
// once, without being shown, and its title is recorded in unexpectedModals().
// The message and input boxes of QtDialogs run through here as well.
int execModal(QDialog& dialog);
using ModalHandler = std::function<int(QDialog&)>;
void queueModalHandler(ModalHandler handler);
void setScriptedModals(bool on);  // tests: never block, even with an empty queue
int pendingModalHandlers();
void clearModalHandlers();
// Titles of the dialogs that came with no handler left while modals were
// scripted (each was rejected at once), oldest first.
QStringList unexpectedModals();
void clearUnexpectedModals();

// Makes the real message and input boxes the process's dialogs.
void installQtDialogs();

}  // namespace desktop
