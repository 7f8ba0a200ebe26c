#include "desktop/ui/DesktopOutside.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>

#include "desktop/Outside.h"

namespace desktop {

namespace {

class DesktopOutside : public ProcessOutside {
public:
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
