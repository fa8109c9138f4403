#pragma once
// The piercing shot: at the hit moment the unit's W_Bullet leaves the hand for the target's belly
// and flies on through everything in its way, dealing half the damage to each opponent it passes.
// Plays at speed 1, the idle pause at speed 2.
#include "units/SpecialAttackTask.h"

namespace Taviron {

class W_AttackTask : public SpecialAttackTask {
public:
    W_AttackTask() : SpecialAttackTask({.attackSpeed = 1, .windUpEvents = 1, .idleSpeed = 2}) {}

protected:
    int DamageShare() const override { return 2; }
    void Release(AnimData& attack, MainCharacter* aimed) override;
};

}  // namespace Taviron
