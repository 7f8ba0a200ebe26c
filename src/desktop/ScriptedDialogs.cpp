/*
 * Dialogs for tests that record every call and answer it from a queue of scripted expectations.
 * Each dialog method goes through take(), which appends the call to shown_, compares it with the
 * front of queue_, and hands back that expectation or signals that none applied, in which case the
 * caller answers with declined(). Failures are kept in failures_ and also passed to one reporter
 * shared by the whole process when one is set and this object reports. The constructor installs
 * the object as the process's dialogs; the destructor puts the previous ones back and reports
 * expectations left unused.
 */
#include "desktop/ScriptedDialogs.h"

namespace desktop {

namespace {

// Short names used only to build the failure texts.
QString callName(ScriptedDialogs::Call call)
{
    switch (call) {
    case ScriptedDialogs::Call::ShowMessage: return QStringLiteral("message");
    case ScriptedDialogs::Call::MessageDlg: return QStringLiteral("dialog");
    case ScriptedDialogs::Call::MessageBox: return QStringLiteral("box");
    case ScriptedDialogs::Call::Input: return QStringLiteral("input");
    }
    return QString();
}

QString kindName(MsgKind kind)
{
    switch (kind) {
    case MsgKind::Plain: return QStringLiteral("plain");
    case MsgKind::Error: return QStringLiteral("error");
    case MsgKind::Warning: return QStringLiteral("warning");
    case MsgKind::Information: return QStringLiteral("information");
    case MsgKind::Confirmation: return QStringLiteral("confirmation");
    }
    return QString();
}

// Whether a scripted answer is one of the buttons shown, e.g. Ok under YesNo is not.
bool offered(Answer answer, Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok: return answer == Answer::Ok;
    case Buttons::YesNo: return answer == Answer::Yes || answer == Answer::No;
    case Buttons::OkCancel: return answer == Answer::Ok || answer == Answer::Cancel;
    }
    return false;
}

QString quoted(const QString& s)
{
    return '"' + s + '"';
}

// One reporter for the whole process; it starts as an empty function, so it tests false until
// setFailureReporter is called.
ScriptedDialogs::FailureReporter& failureReporter()
{
    static ScriptedDialogs::FailureReporter reporter;
    return reporter;
}

}  // namespace

void ScriptedDialogs::setFailureReporter(FailureReporter reporter)
{
    failureReporter() = std::move(reporter);
}

void ScriptedDialogs::fail(const QString& what)
{
    // Always recorded, even when reporting is turned off.
    failures_ << what;
    if (reports_ && failureReporter())
        failureReporter()(what);
}

ScriptedDialogs::ScriptedDialogs()
    : previous_(installedDialogs())
{
    setDialogs(this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    // Restores the previous dialogs only if this object is still the installed one, so dialogs
    // installed later are left in place.
    if (installedDialogs() == this)
        setDialogs(previous_);
    // Leftover expectations reach the reporter only here, once the object goes.
    if (reports_ && failureReporter())
        for (const Expect& e : queue_)
            failureReporter()(QStringLiteral("expected %1 never shown: %2").arg(callName(e.call), quoted(e.text)));
}

void ScriptedDialogs::expectMessage(const QString& text)
{
    queue_.append({Call::ShowMessage, text, QString(), MsgKind::Plain, Answer::Ok, std::nullopt});
}

void ScriptedDialogs::expectDlg(const QString& text, MsgKind kind, Answer answer)
{
    queue_.append({Call::MessageDlg, text, QString(), kind, answer, std::nullopt});
}

void ScriptedDialogs::expectBox(const QString& text, const QString& caption, Answer answer)
{
    queue_.append({Call::MessageBox, text, caption, MsgKind::Plain, answer, std::nullopt});
}

void ScriptedDialogs::expectInput(const QString& prompt, std::optional<QString> typed)
{
    // A nullopt typed value gives inputQuery the same answer as a call that matched nothing.
    queue_.append({Call::Input, prompt, QString(), MsgKind::Plain, Answer::Ok, std::move(typed)});
}

QStringList ScriptedDialogs::texts() const
{
    QStringList out;
    for (const Shown& s : shown_)
        out << s.text;
    return out;
}

QStringList ScriptedDialogs::failures() const
{
    QStringList out = failures_;
    // Pending expectations are listed each time but neither removed nor reported.
    for (const Expect& e : queue_)
        out << QStringLiteral("expected %1 never shown: %2").arg(callName(e.call), quoted(e.text));
    return out;
}

void ScriptedDialogs::clear()
{
    // With the queue emptied, the destructor has nothing left to report.
    queue_.clear();
    shown_.clear();
    failures_.clear();
}

// Records the call and hands back the expectation that answers it (`ok` tells
// whether there was one; without it the caller declines). A call of
// another sort than the next expectation leaves the queue alone (the script may
// still meet its dialog later); a call of the right sort with other text, kind
// or caption uses up the expectation and is recorded as a mismatch.
ScriptedDialogs::Expect ScriptedDialogs::take(Call call, const QString& text, const QString& caption,
                                              MsgKind kind, Buttons buttons, bool& ok)
{
    // Each call is recorded first, marked unexpected until it fully matches.
    shown_.append({call, text, caption, kind, buttons, false});
    ok = false;
    // Example: with a dialog "A" queued, showMessage("B") fails as unexpected message "B" (next
    // expected dialog "A"); the queue keeps "A" and ok stays false.
    if (queue_.isEmpty() || queue_.first().call != call) {
        QString what = QStringLiteral("unexpected %1: %2").arg(callName(call), quoted(text));
        if (!queue_.isEmpty())
            what += QStringLiteral(" (next expected %1: %2)")
                        .arg(callName(queue_.first().call), quoted(queue_.first().text));
        fail(what);
        return {};
    }
    Expect e = queue_.takeFirst();
    ok = true;
    QStringList wrong;
    // An empty expected text matches any text.
    if (!e.text.isEmpty() && e.text != text)
        wrong << QStringLiteral("text %1, expected %2").arg(quoted(text), quoted(e.text));
    // Kind is compared only for messageDlg and caption only for messageBox; an input's caption is
    // never checked.
    if (call == Call::MessageDlg && e.kind != kind)
        wrong << QStringLiteral("kind %1, expected %2").arg(kindName(kind), kindName(e.kind));
    if (call == Call::MessageBox && !e.caption.isEmpty() && e.caption != caption)
        wrong << QStringLiteral("caption %1, expected %2").arg(quoted(caption), quoted(e.caption));
    // An answer that is not among the buttons is replaced by declined(buttons), so the caller
    // never gets a button it did not show.
    if ((call == Call::MessageDlg || call == Call::MessageBox) && !offered(e.answer, buttons)) {
        wrong << QStringLiteral("scripted answer is not one of the buttons shown");
        e.answer = declined(buttons);
    }
    if (!wrong.isEmpty()) {
        fail(QStringLiteral("%1 %2: %3").arg(callName(call), quoted(text), wrong.join(QStringLiteral("; "))));
        // On a mismatch ok stays true, so the caller still gets this expectation's answer, but the
        // shown entry stays marked unexpected.
        return e;
    }
    shown_.last().expected = true;
    return e;
}

void ScriptedDialogs::showMessage(const QString& text)
{
    bool ok = false;
    // Nothing to answer; only the recording and checks matter.
    take(Call::ShowMessage, text, QString(), MsgKind::Plain, Buttons::Ok, ok);
}

Answer ScriptedDialogs::messageDlg(const QString& text, MsgKind kind, Buttons buttons)
{
    bool ok = false;
    const Expect e = take(Call::MessageDlg, text, QString(), kind, buttons, ok);
    // Without a matching expectation the caller gets declined(buttons).
    return ok ? e.answer : declined(buttons);
}

Answer ScriptedDialogs::messageBox(const QString& text, const QString& caption, MsgKind kind, Buttons buttons)
{
    bool ok = false;
    const Expect e = take(Call::MessageBox, text, caption, kind, buttons, ok);
    return ok ? e.answer : declined(buttons);
}

std::optional<QString> ScriptedDialogs::inputQuery(const QString& caption, const QString& prompt,
                                                   const QString&)
{
    bool ok = false;
    // The default text is ignored and the OkCancel buttons are never compared for an input.
    const Expect e = take(Call::Input, prompt, caption, MsgKind::Plain, Buttons::OkCancel, ok);
    return ok ? e.typed : std::nullopt;
}

}  // namespace desktop
