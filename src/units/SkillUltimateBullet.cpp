#include "units/SkillUltimateBullet.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/WaitForSecondsCache.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "units/MainCharacter.h"

using engine::Vec3;

namespace {
float Toward(float from, float to, float most) {
    return std::fabs(to - from) <= most ? to : from + (to > from ? most : -most);
}
}  // namespace

void SkillUltimateBullet::Fire(MainCharacter* _root, Vec3 dir, std::function<void(MainCharacter*)> _OnHit,
                               std::function<void()> _OnDespawn, MainCharacter* _target) {
    onHit = _OnHit;
    Bullet::Fire(_root, dir, std::move(_OnHit), std::move(_OnDespawn), _target);
}

engine::Routine SkillUltimateBullet::Move(Vec3 dir) {
    engine::Ref<SkillUltimateBullet> self(this);
    // The unsigned angle between the flight and the x axis, less a quarter turn: the picture points up.
    const float length = std::hypot(dir.x, dir.y);
    const float angle =
        length > 0 ? std::acos(std::clamp(dir.x / length, -1.f, 1.f)) * 180.f / std::numbers::pi_v<float> : 0;
    transform().localRotation = angle - 90;
    float t = 0;
    while (true) {
        const MainCharacter* aim = target.get();
        if (!aim || std::fabs(transform().position().y - aim->transform().position().y) <= kLevelWithTarget)
            break;
        const float dt = engine::Time::deltaTime();
        t += dt;
        Vec3& s = transform().localScale;
        s = {Toward(s.x, scaleMax, scaleSpeed * dt), Toward(s.y, scaleMax, scaleSpeed * dt),
             Toward(s.z, scaleMax, scaleSpeed * dt)};
        transform().SetPosition(transform().position() + dir * velocity.Evaluate(t));
        co_await engine::Wait::NextFrame();
        if (!self) co_return;
    }
    hit = true;
    co_await WaitForSecondsCache::Get(kLinger);
    if (!self) co_return;
    Kill();
}

void SkillUltimateBullet::Initialize() {
    Bullet::Initialize();
    hit = false;
}

void SkillUltimateBullet::OnTriggerEnter2D(engine::Collider2D& other) {
    MainCharacter* unit = other.gameObject().GetComponentInParent<MainCharacter>();
    const MainCharacter* shooter = root.get();
    if (unit && shooter && unit->characterSide != shooter->characterSide && onHit) onHit(unit);
}

void SkillUltimateBullet::OnKill() {
    Bullet::OnKill();
    onHit = nullptr;
}
