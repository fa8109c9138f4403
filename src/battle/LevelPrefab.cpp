#include "battle/LevelPrefab.h"

Slot* LevelPrefab::FindSlot(int2 pos) const {
    for (const auto& ref : allSlots)
        if (Slot* slot = ref.get(); slot && slot->position() == pos) return slot;
    return nullptr;
}
