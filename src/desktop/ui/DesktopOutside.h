#pragma once

namespace desktop {

// Installs the real doors: QProcess for programs, the desktop's default browser
// (QDesktopServices) and the system clipboard.
void installDesktopOutside();

}  // namespace desktop
