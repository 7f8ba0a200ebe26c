#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "desktop/Dialogs.h"

namespace desktop {

// Dialogs for tests: each call is recorded and answered from a queue of
// expectations. A call with nothing queued is recorded as unexpected and
// answered with Cancel/No (or nullopt), so a test can never hang on a dialog.
// Each failure (an unexpected or mismatched call as it happens, an expectation
// never shown when the object goes) is also handed to the process's failure
// reporter, which the test programs set to fail the running test.
class ScriptedDialogs : public Dialogs {
public:
    using FailureReporter = std::function<void(const QString& failure)>;
    // The process's reporter (none: failures are only recorded).
    static void setFailureReporter(FailureReporter reporter);
    // Off: this object only records its failures (for tests that check the recording).
    void setReportsFailures(bool on) { reports_ = on; }

    enum class Call { ShowMessage, MessageDlg, MessageBox, Input };
    struct Shown {
        Call call;
        QString text;     // message text, or the input prompt
        QString caption;  // messageBox/input caption
        MsgKind kind = MsgKind::Plain;
        Buttons buttons = Buttons::Ok;
        bool expected = false;
    };

    // Queue the answer to the next dialog. `text` must equal the shown text exactly
    // (empty: any text); a mismatch is recorded in failures().
    void expectMessage(const QString& text);                                   // showMessage
    void expectDlg(const QString& text, MsgKind kind, Answer answer);          // messageDlg
    void expectBox(const QString& text, const QString& caption, Answer answer);  // messageBox
    void expectInput(const QString& prompt, std::optional<QString> typed);     // inputQuery

    const QList<Shown>& shown() const { return shown_; }
    QStringList texts() const;         // every text shown, in order
    QStringList failures() const;      // unexpected or mismatched calls, and unused expectations
    bool allUsed() const { return queue_.isEmpty(); }
    void clear();

    // Install as the process's dialogs for the lifetime of this object.
    ScriptedDialogs();
    ~ScriptedDialogs() override;

    void showMessage(const QString& text) override;
    Answer messageDlg(const QString& text, MsgKind kind, Buttons buttons) override;
    Answer messageBox(const QString& text, const QString& caption, MsgKind kind, Buttons buttons) override;
    std::optional<QString> inputQuery(const QString& caption, const QString& prompt,
                                      const QString& defaultText) override;

private:
    struct Expect {
        Call call;
        QString text;
        QString caption;
        MsgKind kind = MsgKind::Plain;
        Answer answer = Answer::Ok;
        std::optional<QString> typed;
    };
    Expect take(Call call, const QString& text, const QString& caption, MsgKind kind, Buttons buttons,
                bool& ok);
    QList<Expect> queue_;
    QList<Shown> shown_;
    void fail(const QString& what);
    QStringList failures_;
    Dialogs* previous_ = nullptr;
    bool reports_ = true;
};

}  // namespace desktop
