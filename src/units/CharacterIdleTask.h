#pragma once
// One frame of rest that starts the looping idle animation of the unit's facing.
#include "units/CharacterTask.h"

namespace Taviron {

class CharacterIdleTask : public CharacterTask {
public:
    CharacterIdleTask() { priority = static_cast<int>(TaskPriority::Idle); }
    engine::Routine Doing() override;
};

}  // namespace Taviron
