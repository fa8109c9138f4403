#pragma once
// One row of the skill table: what a battle skill costs to unlock and upgrade, and its strength at
// level 1. basePower is text because the card shows it as written; formulas read it as an integer.
#include <cstdint>
#include <string_view>

#include "data/ItemID.h"

struct SkillInfo {
    ItemID id = ItemID::None;
    std::int32_t adsToUnlock = 0;
    std::int32_t levelToUnlock = 0;  // as the player sees it: PlayingLevel + 1
    std::string_view title;
    std::int32_t baseDmg = 0;
    std::string_view basePower;
    std::int32_t baseGoldUpgrade = 0;
    ItemID iconHero = ItemID::None;

    // basePower as a decimal integer (0 if it is not one).
    std::int32_t BasePowerValue() const;
};
