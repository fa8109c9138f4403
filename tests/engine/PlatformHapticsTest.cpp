#include "engine/platform/Haptics.h"

#include <gtest/gtest.h>

#include "support/PlatformTestSupport.h"

namespace engine {
namespace {

TEST(Haptics, SwitchDecidesAndUnavailabilityIsLoggedOnce) {
    test::LogCapture log;
    Haptics haptics;
    haptics.SetEnabled(false);
    haptics.Play(Haptics::Pattern::HeavyImpact);
    EXPECT_FALSE(haptics.LastPattern().has_value()) << "switched off: nothing is played";
    EXPECT_EQ(log.Count("Haptics"), 0);

    haptics.SetEnabled(true);
    haptics.Play(Haptics::Pattern::Selection);
    haptics.Play(Haptics::Pattern::Success);
    haptics.Play(Haptics::Pattern::LightImpact);
    EXPECT_EQ(haptics.LastPattern(), Haptics::Pattern::LightImpact);
    EXPECT_EQ(haptics.PlayedCount(), 3);
    EXPECT_EQ(log.Count("Haptics are not available"), 1);
}

}  // namespace
}  // namespace engine
