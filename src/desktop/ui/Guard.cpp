/*
 * Holds the one failure display and a count of failures that escaped their handlers. showFailure
 * uses the installed display when one is set, and otherwise an error box from dialogs().
 * Application::notify turns any std::exception thrown during event delivery into a failure that is
 * counted, logged and shown.
 */
#include "desktop/ui/Guard.h"

#include <QAtomicInt>

#include "desktop/Dialogs.h"

namespace desktop {
namespace {

FailureDisplay& display()
{
    static FailureDisplay d;
    return d;
}

QAtomicInt escaped;

}  // namespace

void setFailureDisplay(FailureDisplay d)
{
    display() = std::move(d);
}

void showFailure(const QString& prefix, const std::exception& e)
{
    if (display()) {
        display()(prefix, e);
        return;
    }
    dialogs().messageDlg(prefix + QString::fromUtf8(e.what()), MsgKind::Error, Buttons::Ok);
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        escaped.fetchAndAddRelaxed(1);
        qWarning("A failure escaped its handler: %s", e.what());
        showFailure(QString(), e);
        // Reporting the event as handled ends its delivery here.
        return true;
    }
}

int Application::escapedFailures()
{
    return escaped.loadRelaxed();
}

}  // namespace desktop
