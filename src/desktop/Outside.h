#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

namespace desktop {

// The doors to the world outside the program: starting other programs, opening an
// address in the desktop's browser, the clipboard, and waiting on work done outside (a
// server's answer). A real implementation for people (installed by the program), a
// scripted one for tests. Programs always get their arguments as a list, never through
// a shell.
//
// A program that does not start, or an address that does not open, is told to the
// operator here, for every caller alike: which program and why (not found, not
// executable, or the system's words when it failed to start). A caller that wants to say
// it in its own words asks for the text (`error`) and then tells it itself.
class Outside {
public:
    virtual ~Outside() = default;

    // Why a program did not start, or an address did not open.
    struct Refusal {
        enum Reason {
            None,
            NotFound,        // no such program (the path, or no program of that name on PATH)
            NotExecutable,   // a file that may not be run (no permission to execute, or a folder)
            FailedToStart,   // the system refused to start it (its words)
            DocumentNotFound,  // the local file to be opened is not there
            NoDesktop,       // no desktop to open addresses with (a program without windows)
        };
        Reason reason = None;
        QString program;  // the program that was to start; for an address, the program that opens it
        QString words;    // the system's words (FailedToStart)
        bool refused() const { return reason != None; }
    };

    struct Finished {
        bool started = false;  // false: the program could not be started (see error)
        int exitCode = -1;
        QString error;         // the operator's text when it did not start; the system's words when it crashed
        QString output;        // what the program wrote (standard output and error, merged)
        Refusal refusal;       // why it did not start
        bool succeeded() const { return started && exitCode == 0 && error.isEmpty(); }
    };

    // Starts a program and waits until it ends. One that does not start is told.
    Finished runAndWait(const QString& program, const QStringList& arguments, const QString& workingDir);
    // Starts a program and goes on; false when it did not start: told, or, with `error`,
    // the text handed to the caller to tell.
    bool start(const QString& program, const QStringList& arguments, const QString& workingDir,
               QString* error = nullptr);
    // Opens an address (web page or local file) with the desktop's program for it.
    // `maximised` asks for a maximised window where the desktop lets us ask. False when it
    // could not be opened: told, or, with `error`, the text handed to the caller.
    bool openUrl(const QUrl& url, bool maximised, QString* error = nullptr);
    virtual void setClipboardText(const QString& text) = 0;
    virtual QString clipboardText() = 0;

    // Waits on work done elsewhere (another thread, a server) until `done()` answers true,
    // the program's events flowing meanwhile (the windows repaint, timers run). False when
    // the operator gave up first; `text` says what is awaited.
    virtual bool waitFor(const QString& text, const std::function<bool()>& done);

    // What the operator reads for a program that did not start, or an address that did
    // not open.
    static QString notStartedText(const Refusal& why);
    static QString notOpenedText(const QUrl& url, const Refusal& why);

protected:
    // The doors themselves, answering why they failed (Finished::refusal for a run).
    virtual Finished runProgram(const QString& program, const QStringList& arguments, const QString& workingDir) = 0;
    virtual Refusal startProgram(const QString& program, const QStringList& arguments, const QString& workingDir) = 0;
    virtual Refusal openAddress(const QUrl& url, bool maximised) = 0;
};

// Why `program` cannot be started from `workingDir` before trying: a name without "/" is
// looked for on PATH, a relative path is taken in the working folder. None when it can.
Outside::Refusal checkProgram(const QString& program, const QString& workingDir);

// Programs run for real (QProcess, waiting without a time limit for runAndWait); the
// browser and the clipboard need the window system, so here addresses are refused (no
// desktop) and the clipboard is the process's own text. The windows' program installs
// the full doors (desktop/ui/DesktopOutside.h).
class ProcessOutside : public Outside {
public:
    void setClipboardText(const QString& text) override { clipboard_ = text; }
    QString clipboardText() override { return clipboard_; }

protected:
    Finished runProgram(const QString& program, const QStringList& arguments, const QString& workingDir) override;
    Refusal startProgram(const QString& program, const QStringList& arguments, const QString& workingDir) override;
    Refusal openAddress(const QUrl& url, bool maximised) override;

private:
    QString clipboard_;
};

// The process's doors: those installed (the full ones of the windows' program, the
// scripted ones in tests), else a ProcessOutside.
Outside& outside();
void setOutside(Outside* o);  // not owned; nullptr restores the fallback

// For tests: records every call and answers from what the test set. Refusals are told to
// the operator as the real doors' are.
class ScriptedOutside : public Outside {
public:
    struct Call {
        enum Kind { RunAndWait, Start, OpenUrl, SetClipboard, Wait } kind;
        QString program;  // program, or the address, or the clipboard text, or what is awaited
        QStringList arguments;
        QString workingDir;
        bool maximised = false;
    };

    ScriptedOutside();  // installs itself for its lifetime
    ~ScriptedOutside() override;

    void setClipboardText(const QString& text) override;
    QString clipboardText() override { return clipboard_; }
    bool waitFor(const QString& text, const std::function<bool()>& done) override;

    // What the next calls answer (by default: programs start and end with 0, addresses open).
    // A Finished that did not start is refused with its error as the system's words.
    void setFinished(const Finished& f) { finished_ = f; }
    // Or answer each runAndWait from the call (it runs while the call happens).
    void setAnswer(std::function<Finished(const Call&)> answer) { answer_ = std::move(answer); }
    void setStarts(bool starts, const QString& error = {}) { starts_ = starts; startError_ = error; }
    void setOpens(bool opens) { opens_ = opens; }
    // The operator gives up a wait after this many milliseconds (negative: never).
    void setGivesUpAfter(int ms) { givesUpAfter_ = ms; }

    const QList<Call>& calls() const { return calls_; }
    void clear() { calls_.clear(); }

protected:
    Finished runProgram(const QString& program, const QStringList& arguments, const QString& workingDir) override;
    Refusal startProgram(const QString& program, const QStringList& arguments, const QString& workingDir) override;
    Refusal openAddress(const QUrl& url, bool maximised) override;

private:
    Outside* previous_;
    QList<Call> calls_;
    Finished finished_{true, 0, {}, {}, {}};
    std::function<Finished(const Call&)> answer_;
    bool starts_ = true;
    QString startError_;
    bool opens_ = true;
    int givesUpAfter_ = -1;
    QString clipboard_;
};

}  // namespace desktop
