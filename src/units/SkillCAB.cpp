#include "units/SkillCAB.h"

#include "core/SoundManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SkeletonRenderer.h"
#include "units/MySortingLayer.h"
#include "units/SkillHit.h"

void SkillCAB::SetData(int _dmg, float& _duration) {
    dmg = _dmg;
    _duration = animDuration;
    StartCoroutine(Drive());
}

engine::Routine SkillCAB::Drive() {
    engine::Ref<SkillCAB> self(this);
    if (render) MySortingLayer::SetInFrontOf(*render, transform().position().y);
    if (anim) anim->instance.Play("animation", true);
    move_ = engine::Tweens::MoveX(transform(), entryX, kRollIn).SetEase(engine::Ease::OutQuad);
    SoundManager::Play("CAB_Beep");
    co_await engine::Wait::Seconds(kHorn);
    if (!self) co_return;

    move_ = engine::Tweens::MoveX(transform(), exitX, animDuration).SetEase(engine::Ease::InQuad);
    SoundManager::Play("CAB_Run");
    co_await engine::Wait::Seconds(animDuration);
    if (!self) co_return;
    Kill();
}

void SkillCAB::OnTriggerEnter2D(engine::Collider2D& other) {
    if (MainCharacter* unit = SkillHit::Enemy(other)) SkillHit::Strike(*unit, dmg);
}

void SkillCAB::OnKill() {
    // A truck swept away mid-drive must not keep moving in its pool.
    move_.Kill();
}
