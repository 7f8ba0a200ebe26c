/*
 * Tests execModal, which runs a dialog by passing it, while shown, to the next queued handler
 * instead of starting a local event loop. If the handler leaves the dialog open, execModal closes
 * it with the handler's result code. With no handler queued it rejects at once and records the
 * window title. Handlers are used first in, first out, and a dialog opened from inside a handler
 * takes the next one. The test program's watch, from support/DialogsWatch, turns windows no test
 * scripted and handlers never used into failures of the running test.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "desktop/ui/QtDialogs.h"
#include "support/DialogsWatch.h"

using namespace desktop;

namespace {

// A password prompt as our own windows build them: one edit and OK/Cancel.
class PasswordDialog : public QDialog {
public:
    PasswordDialog()
    {
        setWindowTitle("Senha");
        auto* layout = new QVBoxLayout(this);
        edit = new QLineEdit(this);
        edit->setEchoMode(QLineEdit::Password);
        layout->addWidget(edit);
        // The OK button of a button box in a dialog becomes the default button, which is why
        // pressing Return in the edit accepts the dialog.
        auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        layout->addWidget(box);
        connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    }
    QLineEdit* edit = nullptr;
};

}  // namespace

class ExecModal : public testing::Test {
protected:
    void SetUp() override
    {
        clearModalHandlers();
        clearUnexpectedModals();
    }
    void TearDown() override
    {
        clearModalHandlers();
        clearUnexpectedModals();
    }
};

TEST_F(ExecModal, HandlerTypesIntoTheShownDialogAndAccepts)
{
    PasswordDialog dialog;
    bool visibleInHandler = false;
    queueModalHandler([&](QDialog& d) {
        // The handler runs while the dialog is shown, so a handler can work with it as the
        // operator would.
        visibleInHandler = d.isVisible();
        auto* edit = d.findChild<QLineEdit*>();
        edit->setFocus();
        QTest::keyClicks(edit, "segredo");
        QTest::keyClick(edit, Qt::Key_Return);  // the default button accepts
        return d.result();
    });
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    EXPECT_EQ(execModal(dialog), QDialog::Accepted);
    EXPECT_TRUE(visibleInHandler);
    EXPECT_EQ(dialog.edit->text(), "segredo");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    // The dialog was already closed by the handler, so execModal must not close it a second time.
    EXPECT_EQ(accepted.count(), 1);  // closed once, not again by execModal
    EXPECT_EQ(pendingModalHandlers(), 0);
    EXPECT_TRUE(unexpectedModals().isEmpty());
}

TEST_F(ExecModal, HandlerResultClosesADialogLeftOpen)
{
    struct Case {
        int code;
        int rejectedSignals;
    };
    // The handler closes nothing and only returns a code. execModal then ends the dialog with that
    // code, so finished always fires once with it. rejected fires only for QDialog::Rejected, and
    // a custom code such as 7 passes through unchanged.
    for (const Case c : {Case{QDialog::Rejected, 1}, Case{QDialog::Accepted, 0}, Case{7, 0}}) {
        SCOPED_TRACE(c.code);
        PasswordDialog dialog;
        QSignalSpy finished(&dialog, &QDialog::finished);
        QSignalSpy rejected(&dialog, &QDialog::rejected);
        queueModalHandler([&](QDialog&) { return c.code; });
        EXPECT_EQ(execModal(dialog), c.code);
        EXPECT_EQ(dialog.result(), c.code);
        EXPECT_FALSE(dialog.isVisible());
        ASSERT_EQ(finished.count(), 1);
        EXPECT_EQ(finished.at(0).at(0).toInt(), c.code);
        EXPECT_EQ(rejected.count(), c.rejectedSignals);
    }
}

TEST_F(ExecModal, EmptyQueueRejectsAtOnceAndIsRecorded)
{
    PasswordDialog dialog;
    // The preset Accepted shows that an unscripted dialog is forced to Rejected, whatever result
    // it held before.
    dialog.setResult(QDialog::Accepted);
    EXPECT_EQ(execModal(dialog), QDialog::Rejected);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(unexpectedModals(), QStringList{"Senha"});
}

TEST_F(ExecModal, WindowOpenedByAHandlerTakesTheNextHandler)
{
    QStringList order;
    // The outer handler opens a second dialog, which takes the handler queued after it. That
    // handler's Rejected comes back as "0", and the outer dialog is accepted only after that.
    queueModalHandler([&](QDialog& outer) {
        order << "outer";
        PasswordDialog inner;
        inner.setWindowTitle("Confirmação de senha");
        order << QString::number(execModal(inner));
        return int(outer.windowTitle() == "Senha" ? QDialog::Accepted : QDialog::Rejected);
    });
    queueModalHandler([&](QDialog& inner) {
        order << inner.windowTitle();
        return int(QDialog::Rejected);
    });
    PasswordDialog dialog;
    EXPECT_EQ(execModal(dialog), QDialog::Accepted);
    EXPECT_EQ(order, QStringList({"outer", "Confirmação de senha", "0"}));
    EXPECT_TRUE(unexpectedModals().isEmpty());
}

// The watch every test program keeps (tests/support/DialogsWatch.h) fails the running test
// for each modal window the test did not script.

static void runOutsideExecModal()
{
    PasswordDialog dialog;
    // exec() bypasses the handler queue. The watch must close the dialog itself, or the call would
    // block.
    dialog.exec();  // nobody to answer it: the watch closes it
}

TEST_F(ExecModal, TheWatchFailsAndClosesAModalWindowRunOutsideExecModal)
{
    EXPECT_NONFATAL_FAILURE(runOutsideExecModal(), "modal window run outside desktop::execModal: \"Senha\"");
}

static void unscriptedWindow()
{
    PasswordDialog dialog;
    execModal(dialog);
    // checkModalWindows reports the windows that were run with no handler, then clears the record.
    testsupport::checkModalWindows();
}

static void unusedHandler()
{
    queueModalHandler([](QDialog&) { return int(QDialog::Accepted); });
    // Queuing a handler without opening any window leaves one handler that the watch counts as
    // unused.
    testsupport::checkModalWindows();
}

TEST_F(ExecModal, TheWatchFailsATestThatLeavesAWindowUnscriptedOrAHandlerUnused)
{
    EXPECT_NONFATAL_FAILURE(unscriptedWindow(), "modal windows the test did not script: \"Senha\"");
    EXPECT_NONFATAL_FAILURE(unusedHandler(), "1 modal window handler(s) queued and never used");
    // What the watch reported is cleared: the test ends clean.
    EXPECT_TRUE(unexpectedModals().isEmpty());
    EXPECT_EQ(pendingModalHandlers(), 0);
}
