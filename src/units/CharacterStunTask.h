#pragma once
// The stun of the opening ice strike: an ice block on the unit, its skeleton at a tenth of its
// speed for stunDuration seconds. Done restores the speed, so a unit that dies frozen dies at normal
// speed.
#include "units/CharacterTask.h"

namespace Taviron {

class CharacterStunTask : public CharacterTask {
public:
    CharacterStunTask() { priority = static_cast<int>(TaskPriority::Stun); }
    float stunDuration = 3;
    void SetData(float duration) { stunDuration = duration; }
    engine::Routine Doing() override;
    void Done() override;
};

}  // namespace Taviron
