/*
 * Tests tour::run, which opens each registered step's window and writes a PNG named after the
 * step's class into the given directory. Steps are cleared before and after each test because the
 * registry of steps is shared between tests. A step that returns null or throws makes run return
 * 1, and the remaining steps still write their pictures.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>

#include "desktop/ui/Tour.h"

namespace {

class TourTest : public ::testing::Test {
protected:
    void SetUp() override { tour::clearSteps(); }
    void TearDown() override { tour::clearSteps(); }
    QTemporaryDir out;
    QLabel window{"janela"};
};

TEST_F(TourTest, WritesOnePictureNamedAfterEachWindowClass)
{
    tour::addStep("TfoUm", [this] { return &window; });
    tour::addStep("TfoDois", [this] { return &window; });
    EXPECT_EQ(tour::run(out.path()), 0);
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), (QStringList{"TfoDois.png", "TfoUm.png"}));
    EXPECT_FALSE(QImage(QDir(out.path()).filePath("TfoUm.png")).isNull());
}

TEST_F(TourTest, FailsWhenAWindowDoesNotOpenButGoesOnWithTheOthers)
{
    tour::addStep("TfoNenhum", [] { return nullptr; });
    tour::addStep("TfoFalha", []() -> QWidget* { throw std::runtime_error("tabela ausente"); });
    tour::addStep("TfoUm", [this] { return &window; });
    EXPECT_EQ(tour::run(out.path()), 1);
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList{"TfoUm.png"});
}

}  // namespace
