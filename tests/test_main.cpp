#include <gtest/gtest.h>

#include "desktop/ScriptedDialogs.h"
#include "desktop/ui/Guard.h"
#include "desktop/ui/QtDialogs.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's application object: what escapes a handler is shown, as in the program.
    desktop::Application app(argc, argv);
    // No window of ours may block a test: modal dialogs are answered by queued handlers.
    desktop::setScriptedModals(true);
    ::testing::InitGoogleTest(&argc, argv);
    // A message box the test did not script fails the test that showed it, with its text;
    // so does a scripted one that never came.
    desktop::ScriptedDialogs::setFailureReporter(
        [](const QString& failure) { ADD_FAILURE() << "dialogs: " << failure.toStdString(); });
    // Tests without dialogs of their own get these: nothing scripted, every box fails.
    desktop::ScriptedDialogs unscripted;
    return RUN_ALL_TESTS();
}
