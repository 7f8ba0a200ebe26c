/*
 * Checks that one program copy runs per home by starting copies of the desktop_instance helper and
 * reading the lines they print. The first copy prints FIRST and, each time another copy starts,
 * prints ACTIVATED. A later copy prints SECOND and exits with code 0. Copy wraps one QProcess and
 * reads its lines. Its destructor prefers a normal end so that the socket file is removed. The
 * last test drives SingleInstance objects inside the test process itself.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <memory>

#include "desktop/Paths.h"
#include "desktop/SingleInstance.h"
#include "support/TestSupport.h"

using namespace desktop;

namespace {

// The longest time any single wait for output or for an exit may take.
constexpr int waitMs = 10000;

// One started copy of the helper program, claiming the instance for `home`.
class Copy {
public:
    explicit Copy(const QString& home)
    {
        process_.setProgram(testsupport::helperPath("desktop_instance"));
        process_.setArguments({"--home", home});
        // The helper's errors go to the test's own output, while its standard output is kept for
        // nextLine.
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start();
    }
    // Ended the way the program ends, so that it removes its socket.
    ~Copy()
    {
        // The copy is killed only when closing its input does not end it with exit code 0 in time.
        if (process_.state() != QProcess::NotRunning && !endsAfterStdinCloses()) {
            process_.kill();
            process_.waitForFinished(waitMs);
        }
    }

    // Waits for the next line the copy prints; empty when none comes in time.
    QString nextLine()
    {
        // The loop stops on a whole line; it gives up with an empty string when the process has
        // ended with nothing buffered, or when a wait times out without a line.
        while (!process_.canReadLine()) {
            if (process_.state() == QProcess::NotRunning && !process_.bytesAvailable())
                return QString();
            if (!process_.waitForReadyRead(waitMs) && !process_.canReadLine())
                return QString();
        }
        return QString::fromUtf8(process_.readLine()).trimmed();
    }

    bool endsAfterStdinCloses()
    {
        // The copies are expected to end after their input closes; only a normal exit with code 0
        // counts as a success.
        process_.closeWriteChannel();
        return process_.waitForFinished(waitMs) && process_.exitStatus() == QProcess::NormalExit &&
               process_.exitCode() == 0;
    }

    QProcess& process() { return process_; }

private:
    QProcess process_;
};

}  // namespace

TEST(SingleInstance, SecondCopyBringsTheFirstForwardAndExits)
{
    const QString helper = testsupport::helperPath("desktop_instance");
    ASSERT_TRUE(QFile::exists(helper)) << "helper program not built or VV_TEST_BIN_DIR not set: "
                                       << helper.toStdString();
    QTemporaryDir home;
    Copy first(home.path());
    ASSERT_EQ(first.nextLine(), "FIRST");

    Copy second(home.path());
    EXPECT_EQ(second.nextLine(), "SECOND");
    ASSERT_TRUE(second.process().waitForFinished(waitMs));
    EXPECT_EQ(second.process().exitCode(), 0);
    // The second copy prints nothing after SECOND before it exits.
    EXPECT_EQ(second.nextLine(), QString());  // nothing else shown
    EXPECT_EQ(first.nextLine(), "ACTIVATED");

    Copy third(home.path());
    EXPECT_EQ(third.nextLine(), "SECOND");
    EXPECT_EQ(first.nextLine(), "ACTIVATED");

    // After the first copy ends normally and removes its socket, the next copy claims the home
    // again.
    EXPECT_TRUE(first.endsAfterStdinCloses());
    // Once the first copy has ended normally, the next one is first again.
    Copy next(home.path());
    EXPECT_EQ(next.nextLine(), "FIRST");
}

TEST(SingleInstance, CopiesOnOtherHomesDoNotMeet)
{
    QTemporaryDir homeA, homeB;
    Copy a(homeA.path());
    Copy b(homeB.path());
    EXPECT_EQ(a.nextLine(), "FIRST");
    EXPECT_EQ(b.nextLine(), "FIRST");
}

TEST(SingleInstance, SocketLeftByACrashedCopyIsTakenOver)
{
    QTemporaryDir home;
    Paths::setHome(home.path());
    // The socket file is named by serverName in the temporary folder, so the home is set only
    // while the name is computed.
    const QString socketFile = QDir(QDir::tempPath()).filePath(SingleInstance::serverName("VOCALVENDA"));
    Paths::setHome(QString());
    {
        Copy crashed(home.path());
        ASSERT_EQ(crashed.nextLine(), "FIRST");
        crashed.process().kill();  // SIGKILL: no chance to remove its socket
        ASSERT_TRUE(crashed.process().waitForFinished(waitMs));
    }
    ASSERT_TRUE(QFile::exists(socketFile)) << socketFile.toStdString();

    // A copy started after the crash still prints FIRST despite the left-over socket file, and it
    // then serves the copy after it.
    Copy restarted(home.path());
    EXPECT_EQ(restarted.nextLine(), "FIRST");
    Copy later(home.path());
    EXPECT_EQ(later.nextLine(), "SECOND");
    EXPECT_EQ(restarted.nextLine(), "ACTIVATED");
}

TEST(SingleInstance, NameDependsOnTitleAndHome)
{
    QTemporaryDir homeA, homeB;
    Paths::setHome(homeA.path());
    const QString a = SingleInstance::serverName("VOCALVENDA");
    const QString other = SingleInstance::serverName("OUTRO");
    Paths::setHome(homeB.path());
    const QString b = SingleInstance::serverName("VOCALVENDA");
    Paths::setHome(QString());
    EXPECT_NE(a, b);
    EXPECT_NE(a, other);
    // Names start with the title and a dash and differ by both title and home.
    EXPECT_TRUE(a.startsWith("VOCALVENDA-"));

    // Within one process: the first object listens and hears the second.
    Paths::setHome(homeA.path());
    auto first = std::make_unique<SingleInstance>("VOCALVENDA");
    QSignalSpy asked(first.get(), &SingleInstance::activateRequested);
    EXPECT_TRUE(first->claim());
    SingleInstance second("VOCALVENDA");
    // A failed claim signals the object that holds the name, which the spy then hears; destroying
    // that object frees the name for a new claim.
    EXPECT_FALSE(second.claim());
    EXPECT_TRUE(asked.wait(waitMs));
    SingleInstance otherTitle("OUTRO");
    EXPECT_TRUE(otherTitle.claim());
    first.reset();
    SingleInstance afterFirstEnded("VOCALVENDA");
    EXPECT_TRUE(afterFirstEnded.claim());
    Paths::setHome(QString());
}
