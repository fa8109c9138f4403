#pragma once
// An amount of an item: the price of an upgrade step, a stored reward. Field order is part of the
// stored form.
#include <cstdint>

#include "data/ItemID.h"

struct ItemValue {
    ItemID item = ItemID::None;
    std::int32_t value = 0;

    ItemValue Clone() const { return *this; }
    friend bool operator==(const ItemValue&, const ItemValue&) = default;
};
