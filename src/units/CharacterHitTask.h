#pragma once
// The hit reaction: face the attacker, play the hit animation, end after it. A new hit restarts it.
#include "units/CharacterTask.h"

namespace Taviron {

class CharacterHitTask : public CharacterTask {
public:
    CharacterHitTask() { priority = static_cast<int>(TaskPriority::Hit); }
    bool CanTrigger(const CharacterTask& triggerTask) const override;
    engine::Routine Doing() override;
};

}  // namespace Taviron
