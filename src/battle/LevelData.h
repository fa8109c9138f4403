#pragma once
// One authored normal level: its number (counted from 0, like ItemID::PlayingLevel) and the enemy
// formation placed on rows 3 to 5.
#include <cstdint>

#include "profile/DoiHinh.h"

struct LevelData {
    std::int32_t level = 0;
    DoiHinh doiHinh;
};
