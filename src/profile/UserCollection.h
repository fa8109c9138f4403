#pragma once
// One collection entry as stored: the unit tier it rewards and whether its gold has been paid.
#include "data/ItemID.h"

struct UserCollection {
    ItemID id = ItemID::None;
    bool isClaimed = false;

    // The profile owns the tier's hero (merged into it once), so the reward may be claimed.
    bool Unlocked() const;
    bool ReadyToClaim() const { return Unlocked() && !isClaimed; }
};
