#include "units/GUN_Bullet.h"

#include <cmath>
#include <numbers>

#include "core/ContentPoolable.h"
#include "core/SoundManager.h"
#include "data/ItemID.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "units/GUN_Spread_Bullet.h"
#include "units/MainCharacter.h"
#include "units/SkillHit.h"

using Vestrel::GameCore::ContentPoolable;

using engine::Vec3;

Vec3 GUN_Bullet::Turned(Vec3 v, float degrees) {
    const float a = degrees * std::numbers::pi_v<float> / 180.f;
    const float c = std::cos(a), s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

void GUN_Bullet::Shoot(int _dmg, Vec3 _dir) {
    dmg = _dmg;
    dir = _dir - transform().position();
    hit_ = false;
    transform().localRotation = 90;  // the picture points along +x; the shell flies up
    rise_ = engine::Tweens::MoveY(transform(), _dir.y + kRise, kRiseTime);
}

void GUN_Bullet::OnTriggerEnter2D(engine::Collider2D& other) {
    MainCharacter* unit = SkillHit::Enemy(other);
    // One unit only: several may come into reach in the same step.
    if (!unit || hit_ || !IsLive()) return;
    hit_ = true;
    SkillHit::Strike(*unit, dmg);
    SoundManager::Play("GUN_Hit");
    Burst(*unit);
    if (IsLive()) Kill();
}

void GUN_Bullet::Damages(int damage, std::vector<int>& out) const {
    out.push_back(damage);
    if (bulletNumbers >= 1) out.push_back(Share(damage));
}

void GUN_Bullet::Burst(MainCharacter& hit) {
    if (bulletNumbers < 1) return;
    const int share = Share(dmg);
    const Vec3 at = transform().position();
    ForEachSplinterAngle(bulletNumbers, [&](int angle) {
        if (auto* splinter =
                dynamic_cast<GUN_Spread_Bullet*>(ContentPoolable::Emit(ItemID::GUN_Spread_Bullet, at)))
            splinter->Shoot(share, Turned(dir, static_cast<float>(angle)), &hit);
    });
}

void GUN_Bullet::OnKill() { rise_.Kill(); }
