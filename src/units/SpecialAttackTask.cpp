#include "units/SpecialAttackTask.h"

#include "core/ContentPoolable.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "units/CharacterAnim.h"
#include "units/MainCharacter.h"

using Vestrel::GameCore::ContentPoolable;

namespace Taviron {

using engine::Vec3;

namespace {
// A wait of game time, tested every frame; zero or negative ends at once.
bool Waiting(float& elapsed, float seconds) {
    if (elapsed >= seconds) return false;
    elapsed += engine::Time::deltaTime();
    return true;
}
}  // namespace

SpecialAttackTask::SpecialAttackTask(Rhythm rhythm) : rhythm_(rhythm) {
    priority = static_cast<int>(TaskPriority::Attack);
}

Item* SpecialAttackTask::EmitAt(ItemID id, Vec3 at) { return ContentPoolable::Emit(id, at); }

void SpecialAttackTask::WrongProjectile(Item* item, ItemID id) {
    if (item) item->Kill();
    if (warned_) return;
    warned_ = true;
    engine::Log::Error(gameObject().name + " of " + (root ? ToString(root->id) : std::string("?")) +
                       ": no projectile of its class to launch for " + ToString(id));
}

Vec3 SpecialAttackTask::StartEffectPosition() const { return HandPosition(); }

void SpecialAttackTask::Strike(MainCharacter* unit, int amount) const {
    if (unit && unit->GetState() != BaseCharacter::State::Die)
        unit->GetHit(root, amount, AnimDirection::Xuong, ItemID::None, {});
}

std::function<void(MainCharacter*)> SpecialAttackTask::Handler() {
    return [self = engine::Ref<SpecialAttackTask>(this)](MainCharacter* hit) {
        if (SpecialAttackTask* task = self.get()) task->Strike(hit, task->StrikeDamage(task->dmg));
    };
}

void SpecialAttackTask::TakeBackStartEffect() {
    if (Item* fx = startFx_.get()) fx->Kill();
    startFx_.reset();
}

void SpecialAttackTask::Done() {
    TakeBackStartEffect();
    CharacterTask::Done();
}

engine::Routine SpecialAttackTask::Doing() {
    if (!root || !anim || !root->data) co_return;
    const CharacterData* data = root->data;
    if (!TargetNearestOpponent()) co_return;
    firstAttack_ = FirstAttackAnim(rhythm_.attackSpeed);
    AnimData* attack = nullptr;
    AnimData* idle = nullptr;
    engine::Ref<SpecialAttackTask> self(this);
    while (true) {
        if (CheckStop()) co_return;
        if (!attack || rhythm_.everyCycle) {
            attack = anim->GetAnimData(AnimID::Attack, AnimDirection::Len, rhythm_.attackSpeed);
            idle = anim->GetAnimData(AnimID::Idle, AnimDirection::Len, rhythm_.idleSpeed);
            if (!attack) co_return;
            dmg = attack->dmg;
        }
        MainCharacter* aimed = target.get();
        if (!aimed) co_return;
        if (Vec3::Distance(rootTf->position(), aimed->transform().position()) > attack->attackRange)
            co_return;
        ApplySortingOrder();
        anim->PlayAnim(attack, false, rhythm_.attackSpeed, true);
        if (data->tu_skill_fx != ItemID::None)
            startFx_ = ContentPoolable::Emit(data->tu_skill_fx, StartEffectPosition());
        if (rhythm_.stopAfterStart && CheckStop()) co_return;  // Done takes the effect back
        OnAttackStarted(*aimed);
        const float windUp = rhythm_.windUpEvents * attack->animEvent;
        for (float t = 0; Waiting(t, windUp);) {
            co_await engine::Wait::NextFrame();
            if (!self) co_return;
        }
        TakeBackStartEffect();
        if (rhythm_.stopAtRelease && CheckStop()) co_return;
        Release(*attack, target.get());
        const float followThrough = attack->duration - windUp;
        for (float t = 0; Waiting(t, followThrough);) {
            co_await engine::Wait::NextFrame();
            if (!self) co_return;
        }
        if (!idle) continue;
        anim->PlayAnim(idle, false, rhythm_.idleSpeed, true);
        for (float t = 0; Waiting(t, idle->duration);) {
            co_await engine::Wait::NextFrame();
            if (!self) co_return;
        }
    }
}

}  // namespace Taviron
