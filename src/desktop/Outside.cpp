/*
 * Runs outside programs and opens addresses through a replaceable Outside, turning each refusal
 * into a Portuguese sentence. runAndWait, start and openUrl delegate to the virtual runProgram,
 * startProgram and openAddress. start and openUrl hand the message back through an error pointer
 * or show it as an error dialog; runAndWait always shows it. ProcessOutside checks that a program
 * exists and is executable before using QProcess, and refuses every address for lack of a desktop.
 * ScriptedOutside records each call, answers from its settings and is installed for as long as it
 * lives.
 */
#include "desktop/Outside.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include "desktop/Dialogs.h"

namespace desktop {

namespace {

// The default when nothing is installed; the installed pointer is not owned.
ProcessOutside fallback;
Outside* installed = nullptr;

// Every message that has no error pointer to go to reaches the operator this way, as an error
// dialog with OK.
void tell(const QString& text)
{
    dialogs().messageDlg(text, MsgKind::Error, Buttons::Ok);
}

// What an address is called in a message: a local file by its path.
QString addressText(const QUrl& url)
{
    return url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile()) : url.toString();
}

QString quoted(const QString& program)
{
    return QLatin1Char('"') + QDir::toNativeSeparators(program) + QLatin1Char('"');
}

// The system's words end the sentence.
QString sentence(QString words)
{
    // Blank system words become a stock phrase; otherwise a full stop is added if missing, so the
    // %2 slot always ends a sentence.
    words = words.trimmed();
    if (words.isEmpty())
        return QStringLiteral("o sistema não conseguiu iniciá-lo.");
    if (!words.endsWith(QLatin1Char('.')))
        words += QLatin1Char('.');
    return words;
}

}  // namespace

QString Outside::notStartedText(const Refusal& why)
{
    // Only the two reasons checkProgram finds get wording of their own. Every other reason uses
    // the generic form, ending with the system's words.
    switch (why.reason) {
    case Refusal::NotFound:
        return QStringLiteral("O programa %1 não foi encontrado.").arg(quoted(why.program));
    case Refusal::NotExecutable:
        return QStringLiteral("O programa %1 não é executável (sem permissão de execução).").arg(quoted(why.program));
    case Refusal::None:
    case Refusal::FailedToStart:
    case Refusal::DocumentNotFound:
    case Refusal::NoDesktop:
        break;
    }
    return QStringLiteral("O programa %1 não pôde ser iniciado: %2").arg(quoted(why.program), sentence(why.words));
}

QString Outside::notOpenedText(const QUrl& url, const Refusal& why)
{
    const QString head = QStringLiteral("Não foi possível abrir \"%1\": ").arg(addressText(url));
    // A missing document and a missing desktop have set wording here. The remaining reasons fall
    // through to the generic form with the system's words.
    switch (why.reason) {
    case Refusal::NotFound:
        return head + QStringLiteral("o programa %1 não foi encontrado.").arg(quoted(why.program));
    case Refusal::NotExecutable:
        return head +
               QStringLiteral("o programa %1 não é executável (sem permissão de execução).").arg(quoted(why.program));
    case Refusal::DocumentNotFound:
        return head + QStringLiteral("o arquivo não foi encontrado.");
    case Refusal::NoDesktop:
        return head + QStringLiteral("não há área de trabalho para abri-lo neste programa.");
    case Refusal::None:
    case Refusal::FailedToStart:
        break;
    }
    return head + QStringLiteral("o programa %1 não pôde ser iniciado: %2").arg(quoted(why.program), sentence(why.words));
}

Outside::Finished Outside::runAndWait(const QString& program, const QStringList& arguments,
                                      const QString& workingDir)
{
    Finished f = runProgram(program, arguments, workingDir);
    if (!f.started) {
        // A result that did not start but carries no reason is labelled FailedToStart with its
        // error text, so the message can name the program.
        if (!f.refusal.refused())
            f.refusal = {Refusal::FailedToStart, program, f.error};
        // f.error is replaced by the full Portuguese sentence that is shown to the operator.
        f.error = notStartedText(f.refusal);
        tell(f.error);
    }
    return f;
}

bool Outside::start(const QString& program, const QStringList& arguments, const QString& workingDir, QString* error)
{
    // With an error pointer, the caller gets the text and nothing is shown. With nullptr, the text
    // goes to the operator as an error dialog.
    const Refusal why = startProgram(program, arguments, workingDir);
    if (!why.refused())
        return true;
    const QString text = notStartedText(why);
    if (error)
        *error = text;
    else
        tell(text);
    return false;
}

bool Outside::openUrl(const QUrl& url, bool maximised, QString* error)
{
    const Refusal why = openAddress(url, maximised);
    if (!why.refused())
        return true;
    const QString text = notOpenedText(url, why);
    if (error)
        *error = text;
    else
        tell(text);
    return false;
}

bool Outside::waitFor(const QString&, const std::function<bool()>& done)
{
    // The condition is checked once before any loop, so a condition that already holds returns at
    // once.
    if (done())
        return true;
    // Without an application instance, it sleeps on the calling thread in 10 ms steps. Both paths
    // return true; only ScriptedOutside reports giving up.
    if (!QCoreApplication::instance()) {
        while (!done())
            QThread::msleep(10);
        return true;
    }
    // The program's events flow (timers, repaints); the operator's input waits.
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start();
    // Timers and repaints are still delivered while the loop runs, but keyboard and mouse input is
    // held back until it ends.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return true;
}

Outside::Refusal checkProgram(const QString& program, const QString& workingDir)
{
    using R = Outside::Refusal;
    // A blank name is reported as NotFound without touching the filesystem.
    if (program.trimmed().isEmpty())
        return {R::NotFound, program, {}};
    if (!program.contains(QLatin1Char('/'))) {
        // As QProcess does: a bare name is looked for on PATH only.
        if (QStandardPaths::findExecutable(program).isEmpty())
            return {R::NotFound, program, {}};
        return {};
    }
    // A relative path containing '/' is resolved against workingDir when one is given, and against
    // the current directory otherwise.
    const QFileInfo file(QDir::isAbsolutePath(program) || workingDir.isEmpty() ? program
                                                                               : QDir(workingDir).filePath(program));
    if (!file.exists())
        return {R::NotFound, program, {}};
    // A directory counts as not executable even when it has the execute bit set.
    if (file.isDir() || !file.isExecutable())
        return {R::NotExecutable, program, {}};
    return {};
}

Outside::Finished ProcessOutside::runProgram(const QString& program, const QStringList& arguments,
                                             const QString& workingDir)
{
    Finished f;
    f.refusal = checkProgram(program, workingDir);
    if (f.refusal.refused())
        return f;
    QProcess p;
    p.setProgram(program);
    p.setArguments(arguments);
    if (!workingDir.isEmpty())
        p.setWorkingDirectory(workingDir);
    // Standard error is merged into standard output, so f.output holds both.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start();
    // -1 waits without a timeout. Both the Refusal and f.error carry Qt's error text.
    if (!p.waitForStarted(-1)) {
        f.refusal = {Refusal::FailedToStart, program, p.errorString()};
        f.error = p.errorString();
        return f;
    }
    p.waitForFinished(-1);  // the operator waits for the program, as asked
    f.started = true;
    f.output = QString::fromLocal8Bit(p.readAll()).trimmed();
    // After a crash, started stays true and f.error holds Qt's error string, while exitCode is
    // left as Finished initialised it.
    if (p.exitStatus() == QProcess::CrashExit) {
        f.error = p.errorString();
        return f;
    }
    f.exitCode = p.exitCode();
    return f;
}

Outside::Refusal ProcessOutside::startProgram(const QString& program, const QStringList& arguments,
                                              const QString& workingDir)
{
    if (const Refusal why = checkProgram(program, workingDir); why.refused())
        return why;
    QProcess p;
    p.setProgram(program);
    p.setArguments(arguments);
    p.setWorkingDirectory(workingDir);
    if (p.startDetached())
        return {};
    // A detached start that fails may not say why.
    return {Refusal::FailedToStart, program, p.error() == QProcess::UnknownError ? QString() : p.errorString()};
}

// This implementation always refuses addresses with NoDesktop, so openUrl reports that there is no
// desktop to open them.
Outside::Refusal ProcessOutside::openAddress(const QUrl&, bool)
{
    return {Refusal::NoDesktop, {}, {}};
}

Outside& outside()
{
    return installed ? *installed : fallback;
}

void setOutside(Outside* o)
{
    installed = o;
}

// Remembers the Outside installed before, so scripted doubles nest and each one restores its
// predecessor.
ScriptedOutside::ScriptedOutside() : previous_(installed)
{
    setOutside(this);
}

ScriptedOutside::~ScriptedOutside()
{
    // Restores the predecessor only while this double is still the installed one, so a later
    // setOutside is not overwritten.
    if (installed == this)
        setOutside(previous_);
}

Outside::Finished ScriptedOutside::runProgram(const QString& program, const QStringList& arguments,
                                              const QString& workingDir)
{
    calls_ << Call{Call::RunAndWait, program, arguments, workingDir, false};
    // An answer function, given the recorded call, takes precedence over the fixed finished_
    // result.
    Finished f = answer_ ? answer_(calls_.last()) : finished_;
    // The same labelling as runAndWait: a result that did not start and has no reason becomes
    // FailedToStart with its error text.
    if (!f.started && !f.refusal.refused())
        f.refusal = {Refusal::FailedToStart, program, f.error};
    return f;
}

Outside::Refusal ScriptedOutside::startProgram(const QString& program, const QStringList& arguments,
                                               const QString& workingDir)
{
    calls_ << Call{Call::Start, program, arguments, workingDir, false};
    if (starts_)
        return {};
    // When starts are scripted to fail, startError_ supplies the system's words for the message.
    return {Refusal::FailedToStart, program, startError_};
}

Outside::Refusal ScriptedOutside::openAddress(const QUrl& url, bool maximised)
{
    calls_ << Call{Call::OpenUrl, url.toString(), {}, {}, maximised};
    if (opens_)
        return {};
    return {Refusal::NoDesktop, {}, {}};
}

void ScriptedOutside::setClipboardText(const QString& text)
{
    calls_ << Call{Call::SetClipboard, text, {}, {}, false};
    // The text is kept as well as recorded, so a test can read it back.
    clipboard_ = text;
}

bool ScriptedOutside::waitFor(const QString& text, const std::function<bool()>& done)
{
    calls_ << Call{Call::Wait, text, {}, {}, false};
    // A negative givesUpAfter_ waits as the real implementation does. Otherwise the wait also ends
    // once that many milliseconds have passed, and the result is false when time ran out.
    if (givesUpAfter_ < 0)
        return Outside::waitFor(text, done);
    QElapsedTimer clock;
    clock.start();
    bool gaveUp = false;
    Outside::waitFor(text, [&] {
        if (done())
            return true;
        // Reassigned on every poll, so gaveUp reflects only the last check, and a condition that
        // holds wins over the timeout.
        gaveUp = clock.elapsed() >= givesUpAfter_;
        return gaveUp;
    });
    return !gaveUp;
}

}  // namespace desktop
