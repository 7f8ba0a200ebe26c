#include "desktop/ui/DesktopOutside.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QProcess>

#include "desktop/Outside.h"

namespace desktop {

namespace {

class DesktopOutside : public Outside {
public:
    Finished runAndWait(const QString& program, const QStringList& arguments, const QString& workingDir) override
    {
        QProcess p;
        p.setProgram(program);
        p.setArguments(arguments);
        if (!workingDir.isEmpty())
            p.setWorkingDirectory(workingDir);
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start();
        if (!p.waitForStarted(-1))
            return {false, -1, p.errorString()};
        p.waitForFinished(-1);  // the operator waits for the program, as asked
        if (p.exitStatus() == QProcess::CrashExit)
            return {true, -1, p.errorString()};
        return {true, p.exitCode(), {}};
    }

    bool start(const QString& program, const QStringList& arguments, const QString& workingDir,
               QString* error) override
    {
        qint64 pid = 0;
        QProcess p;
        p.setProgram(program);
        p.setArguments(arguments);
        p.setWorkingDirectory(workingDir);
        if (p.startDetached(&pid))
            return true;
        if (error)
            *error = p.errorString();
        return false;
    }

    bool openUrl(const QUrl& url, bool) override { return QDesktopServices::openUrl(url); }

    void setClipboardText(const QString& text) override
    {
        if (auto* cb = QGuiApplication::clipboard())
            cb->setText(text);
    }

    QString clipboardText() override
    {
        auto* cb = QGuiApplication::clipboard();
        return cb ? cb->text() : QString();
    }
};

}  // namespace

void installDesktopOutside()
{
    static DesktopOutside real;
    setOutside(&real);
}

}  // namespace desktop
