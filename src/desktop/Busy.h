#pragma once
#include <QObject>

namespace desktop {

// Work during which a window must not be re-entered. A save waits on the activity log
// and shows message boxes; both spin event loops that still deliver close requests, so
// the operator closing the window would run its close handler in the middle of the save.
// While a Busy lives, close requests to its window are refused (the window stays open
// and the operator may close it once the work is over); a Busy without a window guards
// every window. Busy scopes nest.
class Busy {
public:
    explicit Busy(QObject* window = nullptr);
    ~Busy();
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    const QObject* window_;  // only a key: the window may go first

};

// Whether close requests to `window` are refused now.
bool isBusy(const QObject* window);

}  // namespace desktop
