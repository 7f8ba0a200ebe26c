/*
 * Keeps the tour's steps in one process-wide list, in the order they were added, and run walks
 * through them. For each step the window is opened, shown, raised, given time to paint and grabbed
 * into <class name>.png in the output folder. Scripted modals are switched on first. A dialog that
 * a step opens without a handler is therefore declined and listed at the end, rather than stopping
 * the run.
 */
#include "desktop/ui/Tour.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QPixmap>
#include <QThread>
#include <QWidget>
#include <cstdio>

#include "desktop/ui/QtDialogs.h"

namespace tour {

namespace {

struct NamedStep {
    QString className;
    Step open;
};

QList<NamedStep>& steps()
{
    static QList<NamedStep> list;
    return list;
}

// Lets the window system map and paint what was just shown.
void settle(int ms)
{
    // Waits for ms milliseconds, processing events for at most 20 ms at a time and sleeping 10 ms
    // between passes.
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

void report(FILE* to, const QString& text)
{
    std::fprintf(to, "%s\n", text.toLocal8Bit().constData());
    std::fflush(to);
}

bool capture(const NamedStep& step, const QString& outDir)
{
    QWidget* w = nullptr;
    try {
        w = step.open();
    } catch (const std::exception& e) {
        report(stderr, QString("%1: %2").arg(step.className, QString::fromLocal8Bit(e.what())));
        return false;
    }
    // A step may return null instead of throwing; both count as a window that failed to open.
    if (!w) {
        report(stderr, step.className + ": the window did not open");
        return false;
    }
    if (!w->isVisible())
        w->show();
    w->raise();
    // Visibility is checked again after settling, because a window can close itself while its
    // events run.
    settle(300);
    if (!w->isVisible()) {
        report(stderr, step.className + ": the window is not visible");
        return false;
    }
    const QString file = QDir(outDir).filePath(step.className + ".png");
    if (!w->grab().save(file, "PNG")) {
        report(stderr, step.className + ": cannot write " + file);
        return false;
    }
    return true;
}

}  // namespace

void addStep(const QString& className, Step open)
{
    steps().append({className, std::move(open)});
}

QStringList stepNames()
{
    QStringList names;
    for (const NamedStep& s : steps())
        names << s.className;
    return names;
}

void clearSteps()
{
    steps().clear();
}

int run(const QString& outDir)
{
    QDir().mkpath(outDir);
    // Nobody is there to answer: a modal window the tour did not plan for is declined at once.
    desktop::setScriptedModals(true);
    bool allOpened = true;
    for (const NamedStep& step : steps())
        allOpened = capture(step, outDir) && allOpened;
    for (const QString& title : desktop::unexpectedModals())
        report(stderr, "unplanned dialog during the tour: " + title);
    report(stdout, QDir(outDir).absolutePath());
    return allOpened ? 0 : 1;
}

}  // namespace tour
