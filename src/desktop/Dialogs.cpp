#include "desktop/Dialogs.h"

#include <cstdio>

namespace desktop {

namespace {

// Used until the program installs its real dialogs (or a test its scripted
// ones): the text goes to stderr and every question is answered negatively,
// so nothing can wait for an operator who is not there.
class StderrDialogs : public Dialogs {
public:
    void showMessage(const QString& text) override { write(QString(), text); }
    Answer messageDlg(const QString& text, MsgKind, Buttons buttons) override
    {
        write(QString(), text);
        return declined(buttons);
    }
    Answer messageBox(const QString& text, const QString& caption, MsgKind, Buttons buttons) override
    {
        write(caption, text);
        return declined(buttons);
    }
    std::optional<QString> inputQuery(const QString& caption, const QString& prompt, const QString&) override
    {
        write(caption, prompt);
        return std::nullopt;
    }

private:
    static void write(const QString& caption, const QString& text)
    {
        const QString line = caption.isEmpty() ? text : caption + ": " + text;
        std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
        std::fflush(stderr);
    }
};

Dialogs* installed = nullptr;

}  // namespace

Answer declined(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok: return Answer::Ok;
    case Buttons::YesNo: return Answer::No;
    case Buttons::OkCancel: return Answer::Cancel;
    }
    return Answer::Cancel;
}

QString Dialogs::inputBox(const QString& caption, const QString& prompt, const QString& defaultText)
{
    return inputQuery(caption, prompt, defaultText).value_or(defaultText);
}

Dialogs& dialogs()
{
    static StderrDialogs fallback;
    return installed ? *installed : fallback;
}

void setDialogs(Dialogs* d)
{
    installed = d;
}

Dialogs* installedDialogs()
{
    return installed;
}

}  // namespace desktop
