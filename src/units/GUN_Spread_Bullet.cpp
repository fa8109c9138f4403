#include "units/GUN_Spread_Bullet.h"

#include <cmath>
#include <numbers>

#include "core/SoundManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "units/MainCharacter.h"
#include "units/SkillHit.h"

void GUN_Spread_Bullet::Shoot(int _dmg, engine::Vec3 _dir, MainCharacter* _hitTarget) {
    dmg = _dmg;
    const float length = _dir.Length();
    dir = length > 1e-5f ? _dir * (1.0f / length) : engine::Vec3{};
    hitTarget = _hitTarget;
    transform().localRotation = std::atan2(dir.y, dir.x) * 180.f / std::numbers::pi_v<float>;
    flying_ = true;
}

void GUN_Spread_Bullet::Update() {
    if (flying_)
        transform().SetPosition(transform().position() +
                                dir * (static_cast<float>(speed) * engine::Time::deltaTime()));
}

void GUN_Spread_Bullet::OnTriggerEnter2D(engine::Collider2D& other) {
    MainCharacter* unit = SkillHit::Enemy(other);
    if (!unit || !flying_ || unit == hitTarget.get()) return;
    flying_ = false;
    SkillHit::Strike(*unit, dmg);
    SoundManager::Play("GUN_Hit");
    if (IsLive()) Kill();
}

void GUN_Spread_Bullet::OnKill() {
    flying_ = false;
    hitTarget.reset();
}
