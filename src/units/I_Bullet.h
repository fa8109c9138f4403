#pragma once
// The homing rocket: launched at a target, it flies from where it was released to the target's
// belly point in 1 / speed seconds whatever the distance, following the target as it moves and
// swinging out to one side on the way (noiseCurve over the flight, scaled by a noise drawn for each
// rocket between MinNoise and MaxNoise). It strikes the first opponent it touches; when its target
// dies first it bursts where it is without damage. One that arrives without touching anything
// stops and waits for its pooled lifetime.
//
// The object keeps the heading of its first aim; the picture (a child) turns along the path.
#include <functional>

#include "core/ContentRef.h"
#include "core/Item.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Vec2.h"
#include "engine/physics/ContactListener2D.h"

class MainCharacter;
namespace engine {
class Transform;
}

class I_Bullet : public Taviron::Item, public engine::ContactListener2D {
public:
    engine::AnimationCurve noiseCurve{{}, true};
    float speed = 1;  // flights a second
    engine::Vec2 MinNoise{-3.5f, -0.25f};
    engine::Vec2 MaxNoise{3.0f, 1.0f};
    std::function<void(MainCharacter*)> OnHit;
    engine::Ref<MainCharacter> root;  // kept while it lies pooled: a rocket outlives its shooter
    Vestrel::GameCore::ContentRef<MainCharacter> target;
    bool isHit = false;
    engine::Transform* picture = nullptr;  // the drawn rocket

    void Fire(MainCharacter* _root, MainCharacter* _target, std::function<void(MainCharacter*)> _OnHit);

    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnKill() override;

private:
    engine::Routine Flight();
    engine::RoutineHandle flying_;
};
