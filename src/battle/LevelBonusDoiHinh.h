#pragma once
// A bonus level's formation: the same parallel lists as DoiHinh, but covering both sides (rows 0
// to 2 become the player's units, rows 3 to 5 the enemy's).
#include <vector>

#include "data/ItemID.h"
#include "profile/int2.h"

struct LevelBonusDoiHinh {
    std::vector<ItemID> quanIDs;
    std::vector<int2> quanSlots;
};
