#pragma once
// The common straight-flying projectile that ranged units fire: it flies along its direction at
// `speed` and strikes the first opposing unit whose contact area its trigger area touches, calling
// the firing task's handler, leaving an impact effect and going back to its pool. Units of its own
// side do not stop it; one that touches nothing ends with its pooled lifetime. A LokiBullet grows
// from 0.1 to about 0.5 in its first half second.
#include <functional>

#include "core/ContentRef.h"
#include "core/Item.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Vec3.h"
#include "engine/physics/ContactListener2D.h"

class MainCharacter;

class Bullet : public Taviron::Item, public engine::ContactListener2D {
public:
    float speed = 10;
    // The firing unit: kept while it lies pooled, so a shot still counts after its shooter fell.
    engine::Ref<MainCharacter> root;
    Vestrel::GameCore::ContentRef<MainCharacter> target;
    std::function<void(MainCharacter*)> OnHit;
    engine::Vec3 direction;
    bool isHit = false;
    float scale = 0;

    virtual void Fire(MainCharacter* _root, engine::Vec3 dir, std::function<void(MainCharacter*)> _OnHit,
                      std::function<void()> _OnDespawn, MainCharacter* _target);
    virtual engine::Routine Move(engine::Vec3 dir);

    void Initialize() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnKill() override;

    // The impact effect every projectile leaves where it strikes: the shooter's bulletDestroy, or
    // when it names none one of Bullet_Destroy_fx_1 / _2 at even odds.
    static void EmitImpact(const MainCharacter* shooter, engine::Vec3 at);

private:
    engine::RoutineHandle moving_;
};
