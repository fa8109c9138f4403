#pragma once
// An amount of an item in float: the form in which prices and rewards reach the purchase broker.
#include "data/ItemID.h"

struct ItemValueFloat {
    ItemID item = ItemID::None;
    float value = 0.0f;

    ItemValueFloat Clone() const { return *this; }
    friend bool operator==(const ItemValueFloat&, const ItemValueFloat&) = default;
};
