#include "desktop/Busy.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QPointer>

namespace desktop {

namespace {

QHash<const QObject*, int>& busyWindows()
{
    static QHash<const QObject*, int> windows;
    return windows;
}

int& everyWindowBusy()
{
    static int count = 0;
    return count;
}

// Refuses close events to busy windows, whoever sends them (the window system, a
// timer, another window's code), before the window's own handler sees them.
class CloseGuard : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close && watched->isWidgetType() && isBusy(watched)) {
            event->ignore();
            return true;
        }
        return false;
    }
};

void installGuard()
{
    static QPointer<QCoreApplication> guarded;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || guarded == app)
        return;
    app->installEventFilter(new CloseGuard(app));  // goes with the application
    guarded = app;
}

}  // namespace

Busy::Busy(QObject* window) : window_(window)
{
    installGuard();
    if (!window_)
        ++everyWindowBusy();
    else
        ++busyWindows()[window_];
}

Busy::~Busy()
{
    if (!window_) {
        --everyWindowBusy();
        return;
    }
    auto& windows = busyWindows();
    auto it = windows.find(window_);
    if (it != windows.end() && --it.value() <= 0)
        windows.erase(it);
}

bool isBusy(const QObject* window)
{
    return everyWindowBusy() > 0 || (window && busyWindows().contains(window));
}

}  // namespace desktop
