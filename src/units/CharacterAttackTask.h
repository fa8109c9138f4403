#pragma once
// The attack of ordinary melee and ranged units: pick the nearest living opponent and attack it in
// cycles (wind-up, hit, follow-through, one idle pause) while it lives, stays within the attack
// animation's reach and the attacker lives. A melee unit deals its damage at the hit moment; a
// ranged unit plays at half speed, fires its projectile at four times the natural event time, and
// deals the damage when the projectile touches an opponent. The hit moment is the event time in
// the attack animation's record, counted with a timer.
#include "units/CharacterTask.h"

namespace engine {
class Transform;
}

namespace Taviron {

class CharacterAttackTask : public CharacterTask {
public:
    engine::Transform* boneTay = nullptr;       // hand point: projectile and attack-start effect origin
    engine::Transform* boneTayXuong = nullptr;  // second hand point, for the first attack animation
    int dmg = 0;

    CharacterAttackTask() { priority = static_cast<int>(TaskPriority::Attack); }
    engine::Routine Doing() override;
    // The projectile's damage handler.
    void OnHit(MainCharacter* hitCharacter);
};

}  // namespace Taviron
