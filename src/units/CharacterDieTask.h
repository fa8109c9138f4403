#pragma once
// Death: the death animation behind living units, the sound "Death", then the whole unit back to
// its pool.
#include "units/CharacterTask.h"

namespace Taviron {

class CharacterDieTask : public CharacterTask {
public:
    CharacterDieTask() { priority = static_cast<int>(TaskPriority::Die); }
    int attackDirection = 0;
    virtual void SetAttackDirection(int _attackDirection) { attackDirection = _attackDirection; }
    engine::Routine Doing() override;
    void Done() override;
};

}  // namespace Taviron
