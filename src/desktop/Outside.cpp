#include "desktop/Outside.h"

#include <QProcess>

namespace desktop {

namespace {

ProcessOutside fallback;
Outside* installed = nullptr;

}  // namespace

Outside::Finished ProcessOutside::runAndWait(const QString& program, const QStringList& arguments,
                                            const QString& workingDir)
{
    QProcess p;
    p.setProgram(program);
    p.setArguments(arguments);
    if (!workingDir.isEmpty())
        p.setWorkingDirectory(workingDir);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start();
    if (!p.waitForStarted(-1))
        return {false, -1, p.errorString(), {}};
    p.waitForFinished(-1);  // the operator waits for the program, as asked
    const QString output = QString::fromLocal8Bit(p.readAll()).trimmed();
    if (p.exitStatus() == QProcess::CrashExit)
        return {true, -1, p.errorString(), output};
    return {true, p.exitCode(), {}, output};
}

bool ProcessOutside::start(const QString& program, const QStringList& arguments, const QString& workingDir,
                           QString* error)
{
    QProcess p;
    p.setProgram(program);
    p.setArguments(arguments);
    p.setWorkingDirectory(workingDir);
    if (p.startDetached())
        return true;
    if (error)
        *error = p.errorString();
    return false;
}

bool ProcessOutside::openUrl(const QUrl&, bool)
{
    return false;
}

Outside& outside()
{
    return installed ? *installed : fallback;
}

void setOutside(Outside* o)
{
    installed = o;
}

ScriptedOutside::ScriptedOutside() : previous_(installed)
{
    setOutside(this);
}

ScriptedOutside::~ScriptedOutside()
{
    if (installed == this)
        setOutside(previous_);
}

Outside::Finished ScriptedOutside::runAndWait(const QString& program, const QStringList& arguments,
                                              const QString& workingDir)
{
    calls_ << Call{Call::RunAndWait, program, arguments, workingDir, false};
    return answer_ ? answer_(calls_.last()) : finished_;
}

bool ScriptedOutside::start(const QString& program, const QStringList& arguments, const QString& workingDir,
                            QString* error)
{
    calls_ << Call{Call::Start, program, arguments, workingDir, false};
    if (!starts_ && error)
        *error = startError_;
    return starts_;
}

bool ScriptedOutside::openUrl(const QUrl& url, bool maximised)
{
    calls_ << Call{Call::OpenUrl, url.toString(), {}, {}, maximised};
    return opens_;
}

void ScriptedOutside::setClipboardText(const QString& text)
{
    calls_ << Call{Call::SetClipboard, text, {}, {}, false};
    clipboard_ = text;
}

}  // namespace desktop
