#pragma once
// SkillCAB: the battle skill CAB, a small armoured truck that drives along one row of the enemy
// formation. The battle screen emits it left of the board on the row's height and calls SetData
// with its damage and the screen's opening wait, which it sets to its own drive time. It rolls in to
// `entryX`, sounds its horn, then races off past `exitX` and goes back to its pool. Every enemy unit
// its area touches takes its damage once per entry, with the skill hit effect.
#include "core/Item.h"
#include "engine/core/Routine.h"
#include "engine/physics/ContactListener2D.h"
#include "engine/tween/Tweens.h"

namespace engine {
class Renderable;
class SkeletonRenderer;
}  // namespace engine

class SkillCAB : public Taviron::Item, public engine::ContactListener2D {
public:
    static constexpr float kRollIn = 0.5f;  // seconds to reach entryX
    static constexpr float kHorn = 1.0f;    // seconds it waits there

    engine::SkeletonRenderer* anim = nullptr;
    engine::Renderable* render = nullptr;
    float animDuration = 1;
    int dmg = 0;
    // World x where it stops to sound its horn, and where its drive ends (off the screen).
    float entryX = -1.2f;
    float exitX = 15;

    void SetData(int _dmg, float& _duration);
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnKill() override;

private:
    engine::Routine Drive();
    engine::Tween move_;
};
