/*
 * Serves the installed clock when one is set, and otherwise a function-static clock that reads the
 * current local time.
 */
#include "desktop/Clock.h"

namespace desktop {

namespace {
Clock* installedClock = nullptr;
}

QDateTime Clock::now() const
{
    return QDateTime::currentDateTime();
}

Clock& clock()
{
    static Clock system;
    return installedClock ? *installedClock : system;
}

void setClock(Clock* c)
{
    installedClock = c;
}

}  // namespace desktop
