#include "desktop/Outside.h"

namespace desktop {

namespace {

class NoOutside : public Outside {
public:
    Finished runAndWait(const QString&, const QStringList&, const QString&) override
    {
        return {false, -1, QStringLiteral("Nenhum acesso a programas externos nesta execução.")};
    }
    bool start(const QString&, const QStringList&, const QString&, QString* error) override
    {
        if (error)
            *error = QStringLiteral("Nenhum acesso a programas externos nesta execução.");
        return false;
    }
    bool openUrl(const QUrl&, bool) override { return false; }
    void setClipboardText(const QString& text) override { text_ = text; }
    QString clipboardText() override { return text_; }

private:
    QString text_;
};

NoOutside fallback;
Outside* installed = nullptr;

}  // namespace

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
    return finished_;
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
