#pragma once
// The blast at the target: through the wind-up the attack-start effect glows at the weapon; at the
// hit moment a ThorBullet strikes at the target's feet, hitting every opponent in its reach with
// the attack's damage, whether or not the target still stands. Only a target or attacker already
// down as the attack animation starts ends the task. Plays at speed 1, the idle pause at speed 2.
#include "units/SpecialAttackTask.h"

namespace Taviron {

class ThorAttackTask : public SpecialAttackTask {
public:
    engine::Transform* boneVk = nullptr;  // the weapon point

    ThorAttackTask()
        : SpecialAttackTask({.attackSpeed = 1,
                             .windUpEvents = 1,
                             .idleSpeed = 2,
                             .stopAtRelease = false,
                             .stopAfterStart = true}) {}

protected:
    engine::Vec3 StartEffectPosition() const override { return PointOf(boneVk); }
    void Release(AnimData& attack, MainCharacter* aimed) override;
};

}  // namespace Taviron
