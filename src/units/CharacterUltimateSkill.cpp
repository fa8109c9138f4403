#include "units/CharacterUltimateSkill.h"

#include "core/ContentPoolable.h"
#include "data/ItemID.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "units/Bullet.h"
#include "units/CharacterAnim.h"
#include "units/CharacterSkillTask.h"
#include "units/MainCharacter.h"

using Vestrel::GameCore::ContentPoolable;

namespace Taviron {

void CharacterUltimateSkill::OnHit(MainCharacter* unit) {
    CharacterSkillTask::Land(root, unit, animUltimate);
}

engine::Routine CharacterUltimateSkill::Doing() {
    if (!target.get()) SetTarget(GetTarget());
    if (!target.get() || !anim || !root || !root->data) co_return;
    animUltimate = CharacterSkillTask::ForFacing(*anim, AnimID::Ultimate, animUltimate);
    if (!animUltimate) co_return;
    engine::Ref<CharacterUltimateSkill> self(this);
    while (!CheckStop()) {
        AnimData* ultimate = anim->PlayAnim(animUltimate, false, 1, true);
        for (float t = 0; t < ultimate->animEvent; t += engine::Time::deltaTime())
            co_await engine::Wait::NextFrame();
        if (!self || CheckStop()) co_return;
        MainCharacter* aimed = target.get();
        const engine::Vec3 above = aimed->transform().position() + engine::Vec3{0, kDropHeight, 0};
        if (auto* bullet = dynamic_cast<Bullet*>(ContentPoolable::Emit(root->data->ultimateBullet, above)))
            bullet->Fire(
                root, aimed->transform().position() - above,
                [self](MainCharacter* hit) {
                    if (CharacterUltimateSkill* task = self.get()) task->OnHit(hit);
                },
                {}, aimed);
        for (float t = 0; t < ultimate->duration - ultimate->animEvent; t += engine::Time::deltaTime())
            co_await engine::Wait::NextFrame();
        // An animation of no length must not drop a projectile every step of one frame.
        if (ultimate->duration <= 0) co_await engine::Wait::NextFrame();
        if (!self) co_return;
    }
}

}  // namespace Taviron
