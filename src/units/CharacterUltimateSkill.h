#pragma once
// CharacterUltimateSkill: a unit's ultimate, its heavy projectile (SkillUltimateBullet) dropped from
// high above onto its target again and again while both live, each touch dealing the ultimate
// animation's damage. No unit template carries it yet; it finds its target as CharacterSkillTask.
#include "data/AnimData.h"
#include "units/CharacterTask.h"

namespace Taviron {

class CharacterUltimateSkill : public CharacterTask {
public:
    static constexpr float kDropHeight = 15;

    AnimData* animUltimate = nullptr;

    CharacterUltimateSkill() { priority = static_cast<int>(TaskPriority::Ultimate); }
    engine::Routine Doing() override;
    void OnHit(MainCharacter* unit);
};

}  // namespace Taviron
