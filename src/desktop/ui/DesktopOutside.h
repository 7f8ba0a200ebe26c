#pragma once
#include "desktop/Outside.h"

namespace desktop {

// The program that opens addresses and documents with the desktop's program for them.
inline constexpr const char* kOpenerSetting = "outside/opener";
inline constexpr const char* kDefaultOpener = "xdg-open";

// The real doors: programs through QProcess; addresses and documents opened by the
// program of the setting outside/opener (xdg-open when empty), started with the address
// as its one argument, so a missing or refused opener is told like any other program; a
// local file that is not there is told before anything starts; the system clipboard; a
// wait longer than a moment shows "Aguarde" with its text and "Cancelar" (a modal
// window, through execModal).
class DesktopOutside : public ProcessOutside {
public:
    void setClipboardText(const QString& text) override;
    QString clipboardText() override;
    bool waitFor(const QString& text, const std::function<bool()>& done) override;

    // How long a wait goes on before its window shows.
    static constexpr int kQuietWaitMs = 400;

protected:
    Refusal openAddress(const QUrl& url, bool maximised) override;
};

// Installs the real doors for the rest of the run.
void installDesktopOutside();

}  // namespace desktop
