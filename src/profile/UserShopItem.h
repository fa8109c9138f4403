#pragma once
// One gold pack of the shop as stored: which pack it is. What a pack pays depends on the player's
// level and the battle screen's offers, so it is worked out by the shop's cell when it shows.
#include "data/ItemID.h"

struct UserShopItem {
    ItemID id = ItemID::None;
};
