#pragma once
// CharacterSkillTask: a unit's own skill, one or two shots of its projectile from the hand at its
// target's belly, each dealing the skill animation's damage when it lands. No unit template carries
// it yet; given no target it takes the nearest living opponent, as the attack does, and ends when
// there is none or the unit faces neither of its skill animations' variants.
#include "data/AnimData.h"
#include "data/AnimID.h"
#include "units/CharacterTask.h"

namespace engine {
class Transform;
}

namespace Taviron {

class CharacterSkillTask : public CharacterTask {
public:
    engine::Transform* boneTay = nullptr;
    AnimData* animSkill = nullptr;

    CharacterSkillTask() { priority = static_cast<int>(TaskPriority::Skill); }
    engine::Routine Doing() override;
    void OnHit(MainCharacter* unit);

    // The variant of `id` the unit's facing names (Len or Xuong); `previous` for any other facing.
    static AnimData* ForFacing(CharacterAnim& anim, AnimID id, AnimData* previous);
    // A landed shot of a unit's skill: `animation`'s damage and direction, unless `unit` is dying.
    static void Land(MainCharacter* root, MainCharacter* unit, const AnimData* animation);
};

}  // namespace Taviron
