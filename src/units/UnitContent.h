#pragma once
// Emission of pooled items by ItemID for the battle code. The registry's own Emit(ItemID) falls
// back to its first Item template when no template carries the identifier, which would put a
// random object (a slot, a bar) into the battle; here a missing template gives none.
#include "core/Item.h"
#include "data/ItemID.h"
#include "engine/core/Vec3.h"

class UnitContent {
public:
    static bool Has(ItemID id);
    static Taviron::Item* Emit(ItemID id);
    static Taviron::Item* Emit(ItemID id, engine::Vec3 position);
};
