#pragma once
// The charged shot: as the attack animation starts, the unit's projectile appears a unit above its
// hand and charges there through the wind-up, its aim at the target's belly already fixed; at the
// hit moment it is launched along that aim, whether or not the target still stands. Plays at
// speed 1, the idle pause at speed 2. A shot still charging when the attack is cut short goes.
#include "core/ContentRef.h"
#include "units/SpecialAttackTask.h"

class Bullet;

namespace Taviron {

class LAttackTask : public SpecialAttackTask {
public:
    LAttackTask()
        : SpecialAttackTask({.attackSpeed = 1, .windUpEvents = 1, .idleSpeed = 2, .stopAtRelease = false}) {}

    void Done() override;

protected:
    void OnAttackStarted(MainCharacter& aimed) override;
    void Release(AnimData& attack, MainCharacter* aimed) override;

private:
    Vestrel::GameCore::ContentRef<Bullet> charging_;
    engine::Vec3 launch_;
};

}  // namespace Taviron
