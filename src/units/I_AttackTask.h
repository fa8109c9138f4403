#pragma once
// The homing rocket attack: at the hit moment a ranged unit launches its rocket (an I_Bullet) from
// the hand at the target, which it follows to the end; a melee unit strikes the target directly.
// Plays at speed 1, the idle pause at speed 2.
#include "units/SpecialAttackTask.h"

namespace Taviron {

class I_AttackTask : public SpecialAttackTask {
public:
    I_AttackTask() : SpecialAttackTask({.attackSpeed = 1, .windUpEvents = 1, .idleSpeed = 2}) {}

protected:
    void Release(AnimData& attack, MainCharacter* aimed) override;
};

}  // namespace Taviron
