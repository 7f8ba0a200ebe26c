/*
 * Builds the Portuguese message and input boxes and runs every one of them through execModal. That
 * function either blocks in QDialog::exec or, for tests, hands the dialog to the next queued
 * handler. The handler queue, the scripted flag and the list of unexpected titles are file-level
 * state shared by all callers. Handlers are used first in, first out, one per dialog.
 */
#include "desktop/ui/QtDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <deque>

namespace desktop {

namespace {

bool scriptedModals = false;
std::deque<ModalHandler> handlers;
QStringList unexpected;

// An out-of-range kind falls back to the program title, as Plain does.
QString captionOf(MsgKind kind)
{
    switch (kind) {
    case MsgKind::Plain: return QString::fromLatin1(applicationTitle);
    case MsgKind::Error: return QStringLiteral("Erro");
    case MsgKind::Warning: return QStringLiteral("Aviso");
    case MsgKind::Information: return QStringLiteral("Informação");
    case MsgKind::Confirmation: return QStringLiteral("Confirmação");
    }
    return QString::fromLatin1(applicationTitle);
}

QMessageBox::Icon iconOf(MsgKind kind)
{
    switch (kind) {
    case MsgKind::Plain: return QMessageBox::NoIcon;
    case MsgKind::Error: return QMessageBox::Critical;
    case MsgKind::Warning: return QMessageBox::Warning;
    case MsgKind::Information: return QMessageBox::Information;
    case MsgKind::Confirmation: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

struct BoxButton {
    Answer answer;
    const char* text;
    QMessageBox::ButtonRole role;
};

// Listed in display order. For YesNo, No comes last and so answers Escape. For Ok, the one button
// is both the default and the escape button.
QList<BoxButton> buttonsOf(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok: return {{Answer::Ok, "OK", QMessageBox::AcceptRole}};
    case Buttons::YesNo:
        return {{Answer::Yes, "Sim", QMessageBox::YesRole}, {Answer::No, "Não", QMessageBox::NoRole}};
    case Buttons::OkCancel:
        return {{Answer::Ok, "OK", QMessageBox::AcceptRole}, {Answer::Cancel, "Cancelar", QMessageBox::RejectRole}};
    }
    return {};
}

// One message box; the first button is the default, the last answers Escape
// and closing the window.
Answer runBox(const QString& text, const QString& caption, MsgKind kind, Buttons buttons)
{
    // Parented to the active window, if any. No standard buttons are used, only the ones added
    // below with their Portuguese texts.
    QMessageBox box(iconOf(kind), caption, text, QMessageBox::NoButton, QApplication::activeWindow());
    QList<QPair<QAbstractButton*, Answer>> made;
    for (const BoxButton& button : buttonsOf(buttons)) {
        QPushButton* b = box.addButton(QString::fromUtf8(button.text), button.role);
        made.append({b, button.answer});
    }
    box.setDefaultButton(qobject_cast<QPushButton*>(made.first().first));
    box.setEscapeButton(made.last().first);
    execModal(box);
    // A box closed without a click, such as a rejected scripted modal or a handler that returned
    // without pressing anything, matches no button. In that case the answer comes from
    // declined(buttons).
    for (const auto& [button, answer] : made) {
        if (box.clickedButton() == button)
            return answer;
    }
    return declined(buttons);
}

}  // namespace

void QtDialogs::showMessage(const QString& text)
{
    runBox(text, QString::fromLatin1(applicationTitle), MsgKind::Plain, Buttons::Ok);
}

Answer QtDialogs::messageDlg(const QString& text, MsgKind kind, Buttons buttons)
{
    return runBox(text, captionOf(kind), kind, buttons);
}

Answer QtDialogs::messageBox(const QString& text, const QString& caption, MsgKind kind, Buttons buttons)
{
    // An empty caption means the program title.
    return runBox(text, caption.isEmpty() ? QString::fromLatin1(applicationTitle) : caption, kind, buttons);
}

std::optional<QString> QtDialogs::inputQuery(const QString& caption, const QString& prompt,
                                             const QString& defaultText)
{
    QInputDialog input(QApplication::activeWindow());
    input.setInputMode(QInputDialog::TextInput);
    input.setWindowTitle(caption);
    input.setLabelText(prompt);
    input.setTextValue(defaultText);
    input.setOkButtonText(QStringLiteral("OK"));
    input.setCancelButtonText(QStringLiteral("Cancelar"));
    // A rejected dialog, including a scripted modal with no handler left, gives nullopt. An
    // accepted empty text gives an empty string, not nullopt.
    if (execModal(input) != QDialog::Accepted)
        return std::nullopt;
    return input.textValue();
}

int execModal(QDialog& dialog)
{
    // The normal program path: with no handlers queued and scripting off, this is a real blocking
    // exec.
    if (handlers.empty() && !scriptedModals)
        return dialog.exec();
    // Scripted with an empty queue, the dialog is recorded and rejected without being shown, so
    // neither a test nor the tour ever waits for input.
    if (handlers.empty()) {
        unexpected << dialog.windowTitle();
        dialog.setResult(QDialog::Rejected);
        return QDialog::Rejected;
    }
    // Taken off the queue first: a window the handler opens gets the next one.
    const ModalHandler handler = std::move(handlers.front());
    handlers.pop_front();
    // Shown modelessly and given one pass of events, so its pending show events are processed
    // before the handler acts on it.
    dialog.show();
    QCoreApplication::processEvents();
    const int result = handler(dialog);
    // If the handler already closed the dialog, only its returned value is recorded as the result,
    // and that value wins over whatever the close set.
    if (dialog.isVisible())
        dialog.done(result);
    else
        dialog.setResult(result);
    return result;
}

void queueModalHandler(ModalHandler handler)
{
    handlers.push_back(std::move(handler));
}

void setScriptedModals(bool on)
{
    scriptedModals = on;
}

int pendingModalHandlers()
{
    return static_cast<int>(handlers.size());
}

void clearModalHandlers()
{
    handlers.clear();
}

QStringList unexpectedModals()
{
    return unexpected;
}

void clearUnexpectedModals()
{
    unexpected.clear();
}

void installQtDialogs()
{
    // A function-local static, so one instance lives for the rest of the run and the pointer
    // handed to setDialogs stays valid.
    static QtDialogs qtDialogs;
    setDialogs(&qtDialogs);
}

}  // namespace desktop
