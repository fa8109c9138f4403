#pragma once
// One authored bonus level. isLevelBoss is authoring data the game never reads.
#include <cstdint>

#include "battle/LevelBonusDoiHinh.h"

struct LevelBonusData {
    std::int32_t level = 0;
    bool isLevelBoss = false;
    LevelBonusDoiHinh levelBonusDoiHinh;
};
