#include "units/I_Bullet.h"

#include <algorithm>

#include "core/ContentPoolable.h"
#include "core/SoundManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "units/Bullet.h"
#include "units/MainCharacter.h"

using Vestrel::GameCore::ContentPoolable;

using engine::Vec3;

void I_Bullet::Fire(MainCharacter* _root, MainCharacter* _target,
                    std::function<void(MainCharacter*)> _OnHit) {
    root = _root;
    OnHit = std::move(_OnHit);
    target = _target;
    isHit = false;
    if (flying_) StopCoroutine(flying_);
    flying_ = StartCoroutine(Flight());
}

engine::Routine I_Bullet::Flight() {
    const Vec3 start = transform().position();
    const float noiseX = engine::Random::Range(MinNoise.x, MaxNoise.x);
    const float noiseY = engine::Random::Range(MinNoise.y, MaxNoise.y);
    MainCharacter* aimed = target.get();
    Vec3 belly = aimed ? aimed->BellyPosition() : start;
    const Vec3 aim = belly - start;
    // The side of the flight: the aim crossed with the screen axis.
    Vec3 side{aim.y, -aim.x, 0};
    const float sideLength = side.Length();
    side = sideLength > 1e-5f ? side * (1.0f / sideLength) : Vec3{};
    transform().localRotation = aim.AngleZ() - 90;
    Vec3 last = start;
    float t = 0;
    while (true) {
        const float c = noiseCurve.Evaluate(t);
        aimed = target.get();
        if (aimed) belly = aimed->BellyPosition();
        const Vec3 at = start + (belly - start) * std::clamp(t, 0.0f, 1.0f) +
                        Vec3{noiseX * side.x * c, noiseY * side.y * c, noiseX * c};
        transform().SetPosition(at);
        if (picture && (at - last).xy().Length() > 1e-4f)
            picture->localRotation = (at - last).AngleZ() - transform().localRotation;
        last = at;
        if (!aimed || aimed->hp() < 1) {
            // The target fell first: the rocket bursts where it is and hurts nobody.
            const MainCharacter* shooter = root.get();
            if (shooter && shooter->data) ContentPoolable::Emit(shooter->data->bulletDestroy, at);
            SoundManager::Play("RocketExplosion");
            Kill();
            co_return;
        }
        t += engine::Time::deltaTime() * speed;
        co_await engine::Wait::NextFrame();
        if (!(t < 1)) break;  // arrived untouched: it waits where it is for its pooled lifetime
    }
}

void I_Bullet::OnTriggerEnter2D(engine::Collider2D& other) {
    MainCharacter* unit = other.gameObject().GetComponentInParent<MainCharacter>();
    MainCharacter* shooter = root.get();
    if (!unit || !shooter || unit->characterSide == shooter->characterSide || isHit) return;
    isHit = true;  // first: the handler may end the battle, and nothing after it may strike again
    if (OnHit) OnHit(unit);
    Bullet::EmitImpact(shooter, transform().position());
    SoundManager::Play("RocketExplosion");
    if (IsLive()) Kill();
}

void I_Bullet::OnKill() {
    flying_ = {};
    OnHit = nullptr;
    root.reset();
    target.reset();
}
