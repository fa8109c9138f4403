#pragma once
// A normal battle's board layout, the root object "Map Prefab": the level it shows and its 30 slots
// in generation order (column by column, rows 0 to 2 the player's).
#include <cstdint>
#include <vector>

#include "battle/Slot.h"
#include "engine/core/Component.h"

class LevelPrefab : public engine::Component {
public:
    std::int32_t level = 0;
    std::vector<engine::Ref<Slot>> allSlots;

    // The slot at a grid position, or none.
    Slot* FindSlot(int2 pos) const;
    bool WantsUpdate() const override { return false; }
};
