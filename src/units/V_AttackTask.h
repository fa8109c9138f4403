#pragma once
// The sweeping laser: at the hit moment the unit's beam (a LaserLineRender) starts at the hand,
// aimed at the target's belly, and lasts the rest of the attack animation, burning with a third of
// the damage per burn. It fires whether or not the target still stands; only a target or shooter
// already down as the attack animation starts ends the task. Plays at speed 1, the idle pause at
// half speed.
#include "units/SpecialAttackTask.h"

namespace Taviron {

class V_AttackTask : public SpecialAttackTask {
public:
    V_AttackTask()
        : SpecialAttackTask({.attackSpeed = 1,
                             .windUpEvents = 1,
                             .idleSpeed = 0.5f,
                             .stopAtRelease = false,
                             .stopAfterStart = true}) {}

protected:
    int DamageShare() const override { return 3; }
    void Release(AnimData& attack, MainCharacter* aimed) override;
};

}  // namespace Taviron
