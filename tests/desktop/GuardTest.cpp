// The windows' error boundary: a handler's failure is shown with its window's prefix, and
// one that escapes every handler is shown by the application object; the program goes on.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <stdexcept>

#include "desktop/ScriptedDialogs.h"
#include "desktop/ui/Guard.h"

namespace {

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

TEST(GuardTest, AHandlerFailureIsShownWithItsPrefixAndTheNextClickRunsAgain)
{
    desktop::ScriptedDialogs dialogs;
    dialogs.expectDlg("Erro ao incluir : disk full", desktop::MsgKind::Error, desktop::Answer::Ok);
    QPushButton button("Incluir");
    int runs = 0;
    desktop::onSignal(&button, &QPushButton::clicked, &button, QStringLiteral("Erro ao incluir : "), [&] {
        if (++runs == 1)
            throw Failure("disk full");
    });
    button.click();
    button.click();
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(dialogs.allUsed());
    EXPECT_EQ(dialogs.texts(), QStringList{"Erro ao incluir : disk full"});
}

TEST(GuardTest, AHandlerTakesTheSignalsArgumentsOrNone)
{
    desktop::ScriptedDialogs dialogs;
    QPushButton button;
    button.setCheckable(true);
    QList<bool> seen;
    int plain = 0;
    desktop::onSignal(&button, &QPushButton::toggled, &button, QString(), [&](bool on) { seen << on; });
    desktop::onSignal(&button, &QPushButton::toggled, &button, QString(), [&] { ++plain; });
    button.toggle();
    button.toggle();
    EXPECT_EQ(seen, (QList<bool>{true, false}));
    EXPECT_EQ(plain, 2);

    // A signal of two arguments, a handler of the first one only.
    QLineEdit edit("abc");
    QList<int> before, direct;
    desktop::onSignal(&edit, &QLineEdit::cursorPositionChanged, &edit, QString(), [&](int old) { before << old; });
    QObject::connect(&edit, &QLineEdit::cursorPositionChanged, [&](int old, int) { direct << old; });
    edit.setCursorPosition(0);
    edit.setCursorPosition(2);
    EXPECT_EQ(before.size(), 2);
    EXPECT_EQ(before, direct);
    EXPECT_EQ(before.last(), 0);
}

// A handler connected outside the boundary: its failure reaches the application object,
// which shows it and keeps the program running (this test program runs on one).
TEST(GuardTest, AFailureThatEscapesItsHandlerIsShownAndTheProgramGoesOn)
{
    ASSERT_NE(dynamic_cast<desktop::Application*>(qApp), nullptr) << "the tests must run on the program's application";
    desktop::ScriptedDialogs dialogs;
    dialogs.expectDlg("server closed the connection", desktop::MsgKind::Error, desktop::Answer::Ok);
    QPushButton button("Alterar");
    button.show();
    QObject::connect(&button, &QPushButton::clicked, [] { throw Failure("server closed the connection"); });
    const int before = desktop::Application::escapedFailures();
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(desktop::Application::escapedFailures(), before + 1);
    EXPECT_TRUE(dialogs.allUsed());
    // Still running: the next event is delivered. (The button itself may be left half-way
    // through its click: what unwound through it skipped the rest of its work, which is
    // why handlers run inside onSignal and this is only the last resort.)
    QPushButton next("Excluir");
    next.show();
    QSignalSpy clicked(&next, &QPushButton::clicked);
    QTest::mouseClick(&next, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
}

}  // namespace
