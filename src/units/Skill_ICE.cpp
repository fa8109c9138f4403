#include "units/Skill_ICE.h"

#include "core/GameEvent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SkeletonRenderer.h"
#include "units/MainCharacter.h"
#include "units/MySortingLayer.h"

Skill_ICE::Skill_ICE() { GameEvent::OnKillICE.Add(this, &Skill_ICE::OnKillIce); }

Skill_ICE::~Skill_ICE() { GameEvent::OnKillICE.Remove(this, &Skill_ICE::OnKillIce); }

void Skill_ICE::SetData(MainCharacter* _root, float _duration) {
    root = _root;
    duration = _duration;
    StartCoroutine(Freeze());
}

engine::Routine Skill_ICE::Freeze() {
    engine::Ref<Skill_ICE> self(this);
    if (render) MySortingLayer::SetInFrontOf(*render, transform().position().y);
    if (anim) {
        anim->instance.Play("Freeze_Start", false);
        anim->state().AddAnimation(0, "Freeze_End", false, duration - kCrackTime);
    }
    co_await engine::Wait::Seconds(duration);
    if (!self) co_return;
    Kill();
}

void Skill_ICE::OnKillIce(MainCharacter* unit) {
    if (IsLive() && unit && unit == root.get()) Kill();
}

void Skill_ICE::OnKill() { root.reset(); }
