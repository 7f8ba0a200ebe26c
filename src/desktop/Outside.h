#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

namespace desktop {

// The doors to the world outside the program: starting other programs, opening an
// address in the desktop's browser, and the clipboard. A real implementation for people
// (installed by the program), a scripted one for tests. Programs always get their
// arguments as a list, never through a shell.
class Outside {
public:
    virtual ~Outside() = default;

    struct Finished {
        bool started = false;  // false: the program could not be started (see error)
        int exitCode = -1;
        QString error;         // the operating system's words when it did not start or crashed
        QString output;        // what the program wrote (standard output and error, merged)
        bool succeeded() const { return started && exitCode == 0 && error.isEmpty(); }
    };
    // Starts a program and waits until it ends.
    virtual Finished runAndWait(const QString& program, const QStringList& arguments,
                                const QString& workingDir) = 0;
    // Starts a program and goes on; false (and the system's words) when it did not start.
    virtual bool start(const QString& program, const QStringList& arguments, const QString& workingDir,
                       QString* error) = 0;
    // Opens an address (web page or local file) with the desktop's default program.
    // `maximised` asks for a maximised window where the desktop lets us ask.
    virtual bool openUrl(const QUrl& url, bool maximised) = 0;
    virtual void setClipboardText(const QString& text) = 0;
    virtual QString clipboardText() = 0;
};

// Programs run for real (QProcess, waiting without a time limit for runAndWait); the
// browser and the clipboard need the window system, so here they are refused (openUrl
// false) and the clipboard is the process's own text. The windows' program installs the
// full doors (desktop/ui/DesktopOutside.h).
class ProcessOutside : public Outside {
public:
    Finished runAndWait(const QString& program, const QStringList& arguments, const QString& workingDir) override;
    bool start(const QString& program, const QStringList& arguments, const QString& workingDir,
               QString* error) override;
    bool openUrl(const QUrl& url, bool maximised) override;
    void setClipboardText(const QString& text) override { clipboard_ = text; }
    QString clipboardText() override { return clipboard_; }

private:
    QString clipboard_;
};

// The process's doors: those installed (the full ones of the windows' program, the
// scripted ones in tests), else a ProcessOutside.
Outside& outside();
void setOutside(Outside* o);  // not owned; nullptr restores the fallback

// For tests: records every call and answers from what the test set.
class ScriptedOutside : public Outside {
public:
    struct Call {
        enum Kind { RunAndWait, Start, OpenUrl, SetClipboard } kind;
        QString program;  // program, or the address, or the clipboard text
        QStringList arguments;
        QString workingDir;
        bool maximised = false;
    };

    ScriptedOutside();  // installs itself for its lifetime
    ~ScriptedOutside() override;

    Finished runAndWait(const QString& program, const QStringList& arguments, const QString& workingDir) override;
    bool start(const QString& program, const QStringList& arguments, const QString& workingDir,
               QString* error) override;
    bool openUrl(const QUrl& url, bool maximised) override;
    void setClipboardText(const QString& text) override;
    QString clipboardText() override { return clipboard_; }

    // What the next calls answer (by default: programs start and end with 0, addresses open).
    void setFinished(const Finished& f) { finished_ = f; }
    // Or answer each runAndWait from the call (it runs while the call happens).
    void setAnswer(std::function<Finished(const Call&)> answer) { answer_ = std::move(answer); }
    void setStarts(bool starts, const QString& error = {}) { starts_ = starts; startError_ = error; }
    void setOpens(bool opens) { opens_ = opens; }

    const QList<Call>& calls() const { return calls_; }
    void clear() { calls_.clear(); }

private:
    Outside* previous_;
    QList<Call> calls_;
    Finished finished_{true, 0, {}, {}};
    std::function<Finished(const Call&)> answer_;
    bool starts_ = true;
    QString startError_;
    bool opens_ = true;
    QString clipboard_;
};

}  // namespace desktop
