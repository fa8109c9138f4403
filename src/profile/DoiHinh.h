#pragma once
// The player's saved formation: which unit stands on which board slot. The two lists are parallel
// (entry k of quanIDs stands on entry k of quanSlots). The board rebuilds the player's side from it
// at every battle load, and changes it on every drag, merge and purchase, then saves the profile.
#include <vector>

#include "data/ItemID.h"
#include "profile/int2.h"

class DoiHinh {
public:
    std::vector<ItemID> quanIDs;
    std::vector<int2> quanSlots;

    friend bool operator==(const DoiHinh&, const DoiHinh&) = default;
};
