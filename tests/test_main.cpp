#include <gtest/gtest.h>

#include "desktop/ui/Guard.h"
#include "desktop/ui/QtDialogs.h"
#include "support/DialogsWatch.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's application object: what escapes a handler is shown, as in the program.
    desktop::Application app(argc, argv);
    // No window of ours may block a test: modal dialogs are answered by queued handlers.
    desktop::setScriptedModals(true);
    ::testing::InitGoogleTest(&argc, argv);
    // A message box or modal window the test did not script fails the test that showed
    // it, with its text; so does a scripted one that never came.
    testsupport::watchDialogs();
    return RUN_ALL_TESTS();
}
