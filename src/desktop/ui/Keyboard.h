#pragma once
#include <functional>
#include <optional>

namespace desktop {

// The keyboard's Caps Lock, where the window system lets a program see and set it (X11).
// Elsewhere (Wayland, the offscreen platform) its state is unknown and it is left alone.
struct CapsLock {
    std::function<std::optional<bool>()> isOn;
    std::function<bool()> switchOn;  // true when the lock is now on
};

// The process's Caps Lock access (replaceable by tests).
CapsLock& capsLock();

// Switches Caps Lock on when it is known to be off. True when it was switched.
bool ensureCapsLockOn();

}  // namespace desktop
