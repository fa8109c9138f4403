#include "units/Bullet.h"

#include <cmath>
#include <numbers>

#include "core/ContentPoolable.h"
#include "data/ItemID.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "units/MainCharacter.h"

using Vestrel::GameCore::ContentPoolable;

using engine::Vec3;

void Bullet::Fire(MainCharacter* _root, Vec3 dir, std::function<void(MainCharacter*)> _OnHit,
                  std::function<void()> _OnDespawn, MainCharacter* _target) {
    root = _root;
    const float length = dir.Length();
    direction = length > 1e-5f ? dir * (1.0f / length) : Vec3{};
    target = _target;
    OnHit = std::move(_OnHit);
    if (_OnDespawn) OnDespawnEvent.Add(std::move(_OnDespawn));
    if (moving_) StopCoroutine(moving_);
    moving_ = StartCoroutine(Move(direction));
}

engine::Routine Bullet::Move(Vec3 dir) {
    isHit = false;
    const MainCharacter* shooter = root.get();
    float angle = std::atan2(dir.y, dir.x) * 180.0f / std::numbers::pi_v<float>;
    if (shooter && shooter->id == ItemID::U) angle -= 90;
    transform().localRotation = angle;
    while (true) {
        transform().SetPosition(transform().position() + dir * (speed * engine::Time::deltaTime()));
        co_await engine::Wait::NextFrame();
    }
}

void Bullet::Initialize() {
    Taviron::Item::Initialize();
    if (id == ItemID::LokiBullet) {
        scale = 0;
        transform().localScale = {0.1f, 0.1f, 1};
    }
}

void Bullet::Update() {
    if (id != ItemID::LokiBullet || scale >= 0.5f) return;
    scale += engine::Time::deltaTime();
    transform().localScale = {scale, scale, 0};
}

void Bullet::OnTriggerEnter2D(engine::Collider2D& other) {
    MainCharacter* unit = other.gameObject().GetComponentInParent<MainCharacter>();
    MainCharacter* shooter = root.get();
    if (!unit || !shooter || unit->characterSide == shooter->characterSide || isHit) return;
    // Set first: the handler may end the battle, and nothing after it may strike again.
    isHit = true;
    if (OnHit) OnHit(unit);
    EmitImpact(shooter, transform().position());
    if (IsLive()) Kill();
}

void Bullet::EmitImpact(const MainCharacter* shooter, Vec3 at) {
    ItemID impact = shooter && shooter->data ? shooter->data->bulletDestroy : ItemID::None;
    if (impact == ItemID::None)
        impact =
            engine::Random::Range(0, 100) >= 50 ? ItemID::Bullet_Destroy_fx_2 : ItemID::Bullet_Destroy_fx_1;
    ContentPoolable::Emit(impact, at);
}

void Bullet::OnKill() {
    moving_ = {};
    OnHit = nullptr;
    root.reset();
    target.reset();
}
