#include <gtest/gtest.h>

#include <QApplication>

#include "desktop/ui/QtDialogs.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // No window of ours may block a test: modal dialogs are answered by queued handlers.
    desktop::setScriptedModals(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
