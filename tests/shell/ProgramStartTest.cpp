/*
 * Checks that starting the program while another instance holds the single-instance claim makes
 * the new process exit normally with code 0, and makes the holder emit activateRequested. The
 * first instance is claimed in this process. The second runs the shell_program helper offscreen
 * against the same temporary home.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QSignalSpy>

#include "desktop/SingleInstance.h"
#include "support/TestSupport.h"

namespace {

TEST(ProgramStart, SecondCopyEndsAtOnceAndBringsTheFirstForward)
{
    testsupport::TempHome home;
    desktop::SingleInstance first("VOCALVENDA");
    ASSERT_TRUE(first.claim());
    QSignalSpy activated(&first, &desktop::SingleInstance::activateRequested);

    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    second.setProcessEnvironment(env);
    second.start(testsupport::helperPath("shell_program"), {home.path()});
    ASSERT_TRUE(second.waitForStarted(30000)) << second.errorString().toStdString();
    // A copy that went on would show the company window and wait for the operator.
    const bool ended = second.waitForFinished(60000);
    // The process is killed before the assertion so a copy that hangs does not outlive the test;
    // the assertion still fails afterwards.
    if (!ended)
        second.kill();
    ASSERT_TRUE(ended);
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    // The signal may already have arrived while the test waited for the process to end, so the
    // count is checked before waiting again.
    EXPECT_TRUE(activated.count() > 0 || activated.wait(30000));
}

}  // namespace
