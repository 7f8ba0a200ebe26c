#include "support/DialogsWatch.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include "desktop/ScriptedDialogs.h"
#include "desktop/ui/QtDialogs.h"

namespace testsupport {

namespace {

// A modal window run outside desktop::execModal shows and then waits in an event loop of
// its own; execModal shows a window (modal or not) and hands it to its handler without one.
// So a modal window still up once the loop under it has gone one level deeper is waiting
// for an operator: the test fails with its title and the window is closed.
class OutsideModals : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (!dialog || !dialog->isWindow() || !dialog->testAttribute(Qt::WA_ShowModal))
            return false;
        const int level = QThread::currentThread()->loopLevel();
        QTimer::singleShot(0, this, [dialog = QPointer<QDialog>(dialog), level] {
            if (!dialog || !dialog->isVisible() || QThread::currentThread()->loopLevel() <= level)
                return;
            ADD_FAILURE() << "modal window run outside desktop::execModal: \""
                          << dialog->windowTitle().toStdString() << "\" (closed)";
            dialog->done(QDialog::Rejected);
        });
        return false;
    }
};

class Listener : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        // Whatever the test before left: modals scripted, nothing queued or recorded.
        desktop::setScriptedModals(true);
        desktop::clearModalHandlers();
        desktop::clearUnexpectedModals();
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        checkModalWindows();
        desktop::setScriptedModals(true);
    }

private:
    // Every box is unexpected where the test has not installed dialogs of its own.
    desktop::ScriptedDialogs unscripted_;
};

}  // namespace

void checkModalWindows()
{
    const QStringList unexpected = desktop::unexpectedModals();
    if (!unexpected.isEmpty())
        ADD_FAILURE() << "modal windows the test did not script: \""
                      << unexpected.join(QStringLiteral("\", \"")).toStdString() << "\"";
    if (const int left = desktop::pendingModalHandlers())
        ADD_FAILURE() << left << " modal window handler(s) queued and never used";
    desktop::clearUnexpectedModals();
    desktop::clearModalHandlers();
}

void watchDialogs()
{
    // Each failure of the scripted dialogs reaches the running test as it happens, with
    // its text; so does an expectation never shown, when its dialogs go.
    desktop::ScriptedDialogs::setFailureReporter(
        [](const QString& failure) { ADD_FAILURE() << "dialogs: " << failure.toStdString(); });
    qApp->installEventFilter(new OutsideModals);
    ::testing::UnitTest::GetInstance()->listeners().Append(new Listener);
}

}  // namespace testsupport
