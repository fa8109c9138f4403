#pragma once
// The celebration of the winning side: one victory animation chosen at random, looping on.
#include "units/CharacterTask.h"

namespace Taviron {

class CharacterEndGameTask : public CharacterTask {
public:
    CharacterEndGameTask() { priority = static_cast<int>(TaskPriority::Win); }
    engine::Routine Doing() override;
};

}  // namespace Taviron
