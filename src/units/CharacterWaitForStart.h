#pragma once
// The opening pause of a battle, in which the player may cast skills: the unit idles for the
// battle screen's wait (a second more when no skill but ice is unlocked), extended to whole idle
// cycles. Ends at once when the player has no skill chosen or the remote switch hides skills.
#include "units/CharacterStunTask.h"
#include "units/CharacterTask.h"

namespace Taviron {

class CharacterWaitForStart : public CharacterTask {
public:
    CharacterWaitForStart() { priority = static_cast<int>(TaskPriority::Wait); }
    CharacterStunTask* characterStunTask = nullptr;  // unused by the game
    engine::Routine Doing() override;
    // The opening wait before idle cycles round it up; below 0 the task ends at once.
    static float WaitTime();
};

}  // namespace Taviron
