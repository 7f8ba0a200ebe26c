/*
 * Gives the Caps Lock access its X11 implementation. Both the state and the switch need the xcb
 * platform's native display; without it the state is unknown (nullopt) and switching reports
 * false. ensureCapsLockOn reads through capsLock(), so a test that replaces either function
 * changes what it sees.
 */
#include "desktop/ui/Keyboard.h"

#include <QGuiApplication>

#include <X11/XKBlib.h>

namespace desktop {

namespace {

Display* x11Display()
{
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

std::optional<bool> x11CapsOn()
{
    Display* display = x11Display();
    if (!display)
        return std::nullopt;
    XkbStateRec state;
    if (XkbGetState(display, XkbUseCoreKbd, &state) != Success)
        return std::nullopt;
    return (state.locked_mods & LockMask) != 0;
}

bool x11SwitchOn()
{
    Display* display = x11Display();
    if (!display)
        return false;
    if (!XkbLockModifiers(display, XkbUseCoreKbd, LockMask, LockMask))
        return false;
    XFlush(display);
    return true;
}

}  // namespace

CapsLock& capsLock()
{
    static CapsLock access{x11CapsOn, x11SwitchOn};
    return access;
}

bool ensureCapsLockOn()
{
    const std::optional<bool> on = capsLock().isOn ? capsLock().isOn() : std::nullopt;
    // When the state is unknown, the lock is already on or there is no switch, nothing is done and
    // false comes back.
    if (!on || *on || !capsLock().switchOn)
        return false;
    return capsLock().switchOn();
}

}  // namespace desktop
