#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "profile/DoiHinh.h"

// The boss of a level's formation is drawn larger and gives the strip its icon.
TEST(DoiHinh, StrongestIsTheHighestBaseAttackFirstOnTiesSkippingUnconfiguredIds) {
    const struct {
        std::vector<ItemID> ids;
        std::optional<ItemID> strongest;
    } cases[] = {
        {{ItemID::Danh_Gan_1, ItemID::Danh_Gan_3, ItemID::Danh_Gan_2}, ItemID::Danh_Gan_3},
        {{ItemID::Danh_Gan_2, ItemID::Danh_Gan_2}, ItemID::Danh_Gan_2},
        {{ItemID::Gold, ItemID::Danh_Gan_1}, ItemID::Danh_Gan_1},  // no unit configuration: not a boss
        {{ItemID::Gold}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DoiHinh::StrongestID(c.ids), c.strongest) << c.ids.size();
    }
}
