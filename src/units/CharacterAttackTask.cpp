#include "units/CharacterAttackTask.h"

#include "core/ContentPoolable.h"
#include "core/SoundManager.h"
#include "data/ItemID.h"
#include "data/ItemType.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "units/Bullet.h"
#include "units/CharacterAnim.h"
#include "units/MainCharacter.h"

using Vestrel::GameCore::ContentPoolable;

namespace Taviron {

using engine::Vec3;

void CharacterAttackTask::OnHit(MainCharacter* hitCharacter) {
    if (hitCharacter && hitCharacter->GetState() != BaseCharacter::State::Die)
        hitCharacter->GetHit(root, dmg, AnimDirection::Xuong, ItemID::None, {});
}

engine::Routine CharacterAttackTask::Doing() {
    if (!root || !anim || !root->data) co_return;
    const CharacterData* data = root->data;
    if (!TargetNearestOpponent()) co_return;
    const AnimData* firstAttack = FirstAttackAnim(1);
    const bool ranged = ItemType::IsRange(root->id);
    engine::Ref<CharacterAttackTask> self(this);
    while (true) {
        if (CheckStop()) co_return;
        AnimData* attack = anim->GetAnimData(AnimID::Attack, AnimDirection::Len, 1);
        AnimData* idle = anim->GetAnimData(AnimID::Idle, AnimDirection::Len, 1);
        if (!attack) co_return;
        dmg = attack->dmg;
        MainCharacter* unit = target.get();
        if (!unit) co_return;
        if (Vec3::Distance(rootTf->position(), unit->transform().position()) > attack->attackRange) co_return;
        ApplySortingOrder();
        anim->PlayAnim(attack, false, ranged ? 0.5f : 1.0f, true);
        Vestrel::GameCore::ContentRef<Item> startFx;
        if (data->tu_skill_fx != ItemID::None)
            startFx = ContentPoolable::Emit(data->tu_skill_fx, PointOf(boneTay));
        const float windUp = ranged ? 2 * attack->animEvent : attack->animEvent;
        for (float t = 0; t < windUp; t += engine::Time::deltaTime()) co_await engine::Wait::NextFrame();
        if (Item* fx = startFx.get()) fx->Kill();
        if (CheckStop()) co_return;
        if (MainCharacter* aimed = target.get(); ranged) {
            if (auto* bullet = dynamic_cast<Bullet*>(ContentPoolable::Emit(data->bulletID))) {
                bullet->transform().SetPosition(PointOf(attack == firstAttack ? boneTayXuong : boneTay));
                const Vec3 direction = aimed->BellyPosition() - bullet->transform().position();
                bullet->Fire(
                    root, direction,
                    [self](MainCharacter* hit) {
                        if (CharacterAttackTask* task = self.get()) task->OnHit(hit);
                    },
                    {}, aimed);
                SoundManager::Play("Shoot");
            }
        } else {
            aimed->GetHit(root, attack->dmg, attack->direction, ItemID::None, {});
        }
        const float followThrough = attack->duration - windUp;
        for (float t = 0; t < followThrough; t += engine::Time::deltaTime())
            co_await engine::Wait::NextFrame();
        if (idle) {
            anim->PlayAnim(idle, false, 1, true);
            for (float t = 0; t < idle->duration; t += engine::Time::deltaTime())
                co_await engine::Wait::NextFrame();
        }
    }
}

}  // namespace Taviron
