#include "units/SkillGUN.h"

#include "core/ContentPoolable.h"
#include "core/SoundManager.h"
#include "data/ItemID.h"
#include "engine/anim/SkeletonData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SkeletonRenderer.h"
#include "units/GUN_Bullet.h"

using Vestrel::GameCore::ContentPoolable;

void SkillGUN::SetData(int _dmg, engine::Vec3 _firePos, float& _duration) {
    dmg = _dmg;
    firePos = _firePos;
    _duration = animDuration;
    StartCoroutine(Fire());
}

float SkillGUN::AnimationLength(size_t index) const {
    const engine::SkeletonData* data = anim ? &anim->skeleton().Data() : skeletonData;
    if (!data || index >= data->Animations().size()) return 1;
    return data->Animations()[index].Duration();
}

void SkillGUN::Play(const char* animation) {
    if (anim) anim->state().SetAnimation(0, animation, true);
}

engine::Routine SkillGUN::Fire() {
    engine::Ref<SkillGUN> self(this);
    const float m = AnimationLength(0), b = AnimationLength(1);
    Play("1");
    move_ = engine::Tweens::MoveX(transform(), firePos.x, m).SetEase(engine::Ease::OutQuad);
    co_await engine::Wait::Seconds(m);
    if (!self) co_return;

    Play("2");
    co_await engine::Wait::Seconds(kShotMoment);
    if (!self) co_return;
    SoundManager::Play("GUN_Shoot");
    const engine::Vec3 muzzle = boneSung ? boneSung->position() : transform().position();
    if (auto* shell = dynamic_cast<GUN_Bullet*>(ContentPoolable::Emit(ItemID::GUN_Bullet, muzzle)))
        shell->Shoot(dmg, firePos);
    co_await engine::Wait::Seconds(b - kShotMoment);
    if (!self) co_return;

    move_ = engine::Tweens::MoveX(transform(), exitX, animDuration).SetEase(engine::Ease::InQuad);
    Play("1");
    co_await engine::Wait::Seconds(m);
    if (!self) co_return;
    Kill();
}

void SkillGUN::OnKill() { move_.Kill(); }
