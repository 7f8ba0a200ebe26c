// Caps Lock is switched on only when it is known to be off.

#include <gtest/gtest.h>

#include "desktop/ui/Keyboard.h"

namespace {

TEST(KeyboardTest, CapsLockIsSwitchedOnlyWhenKnownToBeOff)
{
    struct Case {
        std::optional<bool> state;
        bool switched;
    };
    const desktop::CapsLock saved = desktop::capsLock();
    for (const Case& c : {Case{std::nullopt, false}, Case{true, false}, Case{false, true}}) {
        int calls = 0;
        desktop::capsLock() = {[&] { return c.state; }, [&] { ++calls; return true; }};
        EXPECT_EQ(desktop::ensureCapsLockOn(), c.switched);
        EXPECT_EQ(calls, c.switched ? 1 : 0);
    }
    desktop::capsLock() = saved;
    // Without a window system that shows the lock nothing is touched.
    EXPECT_FALSE(desktop::capsLock().isOn().has_value());
    EXPECT_FALSE(desktop::ensureCapsLockOn());
}

}  // namespace
