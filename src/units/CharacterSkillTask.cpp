#include "units/CharacterSkillTask.h"

#include "core/ContentPoolable.h"
#include "core/ContentRef.h"
#include "data/ItemID.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "units/Bullet.h"
#include "units/CharacterAnim.h"
#include "units/MainCharacter.h"

using Vestrel::GameCore::ContentPoolable;

namespace Taviron {

AnimData* CharacterSkillTask::ForFacing(CharacterAnim& anim, AnimID id, AnimData* previous) {
    if (anim.direction == Direction::Len) return anim.GetAnimData(id, AnimDirection::Len, 1);
    if (anim.direction == Direction::Xuong) return anim.GetAnimData(id, AnimDirection::Xuong, 1);
    return previous;
}

void CharacterSkillTask::Land(MainCharacter* root, MainCharacter* unit, const AnimData* animation) {
    if (unit && animation && unit->GetState() != BaseCharacter::State::Die)
        unit->GetHit(root, animation->dmg, animation->direction, ItemID::None, {});
}

void CharacterSkillTask::OnHit(MainCharacter* unit) { Land(root, unit, animSkill); }

engine::Routine CharacterSkillTask::Doing() {
    if (!target.get()) SetTarget(GetTarget());
    if (!target.get() || !anim || !root || !root->data) co_return;
    animSkill = ForFacing(*anim, AnimID::Skill, animSkill);
    if (!animSkill) co_return;
    engine::Ref<CharacterSkillTask> self(this);
    for (int shots = engine::Random::Range(1, 3); shots > 0; --shots) {
        if (CheckStop()) co_return;
        AnimData* skill = anim->PlayAnim(animSkill, false, 1, true);
        for (float t = 0; t < skill->animEvent; t += engine::Time::deltaTime())
            co_await engine::Wait::NextFrame();
        if (!self || CheckStop()) co_return;
        MainCharacter* aimed = target.get();
        const engine::Vec3 hand = boneTay ? boneTay->position() : rootTf->position();
        if (auto* bullet = dynamic_cast<Bullet*>(ContentPoolable::Emit(root->data->bulletID, hand)))
            bullet->Fire(
                root, aimed->BellyPosition() - hand,
                [self](MainCharacter* hit) {
                    if (CharacterSkillTask* task = self.get()) task->OnHit(hit);
                },
                {}, nullptr);
        for (float t = 0; t < skill->duration - skill->animEvent; t += engine::Time::deltaTime())
            co_await engine::Wait::NextFrame();
        if (!self) co_return;
    }
}

}  // namespace Taviron
