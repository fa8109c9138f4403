#pragma once
// The fan of three: at the hit moment three of the unit's projectiles leave together, aimed at the
// target's belly and 20 degrees either side of it; each strikes the first opponent it touches with
// the full damage. Plays as the standard ranged attack does (half speed, the release at twice the
// event time, idle at speed 1) and picks a new attack animation every cycle; the first of them
// throws from the lower hand.
#include "units/SpecialAttackTask.h"

namespace Taviron {

class JokerAttackTask : public SpecialAttackTask {
public:
    engine::Transform* boneTayXuong = nullptr;  // lower hand, for the first attack animation

    JokerAttackTask()
        : SpecialAttackTask({.attackSpeed = 0.5f, .windUpEvents = 2, .idleSpeed = 1, .everyCycle = true}) {}

    static constexpr float kSpread = 20;  // degrees between the shots

protected:
    void Release(AnimData& attack, MainCharacter* aimed) override;
};

}  // namespace Taviron
