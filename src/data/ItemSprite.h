#pragma once
// One row of the sprite table: the pictures of one item. A picture is named by its file under
// assets/ ("art/icons/Gold.svg"); an empty name means the row has no picture there.
#include <string>
#include <vector>

#include "data/ItemID.h"

struct ItemSprite {
    ItemID ID = ItemID::None;
    std::string sprite;               // the main picture (index 0)
    std::vector<std::string> others;  // alternatives: skins, star levels, the Noel variant
};
