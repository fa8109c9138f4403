#pragma once
// Walking up to the nearest opponent (melee units only): runs toward the point beside the target
// at attack range minus 0.5, inside the arena, and ends on arrival within 0.5 and a vertical
// tolerance drawn from [0.1, 1].
#include "units/CharacterTask.h"

namespace Taviron {

class CharacterMoveTask : public CharacterTask {
public:
    CharacterMoveTask() { priority = static_cast<int>(TaskPriority::Move); }
    float moveSpeed = 3;
    float attackRange = 0;  // unused: the reach comes from the attack animation
    engine::Routine Doing() override;
};

}  // namespace Taviron
