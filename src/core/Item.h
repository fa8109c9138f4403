#pragma once
// Taviron.Item: a pooled object that carries the ItemID it is emitted by (slots, projectiles,
// effects, bars, damage numbers, chests, list cells). The identifier is opaque here because the
// catalogue lives in a higher layer; its names come from data/ItemID.h.
#include <cstdint>

#include "core/ILiveContentPoolable.h"

enum class ItemID : std::int32_t;

namespace Taviron {

class Item : public ILiveContentPoolable {
public:
    // No identifier: the zero value, ItemID::None in the catalogue.
    static constexpr ItemID kNone{};

    ItemID id = kNone;
};

}  // namespace Taviron
