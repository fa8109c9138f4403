#pragma once
// Skill_BALL: the battle skill BALL, a spiked iron ball launched from below the board that bounces
// through the arena under the physics engine. The battle screen emits it and calls SetData with its
// damage, a point to aim at and the opening wait, which it sets to `duration`. The arena walls (the
// children of the scene object tagged "MapCollider") close behind it at its first wall bounce and
// open again after `bounceTime` - 1 bounces, so it rolls away; every bounce after the first halves
// its damage, never below kMinDmg. Each entry into an enemy unit strikes it. It ends with its pooled
// lifetime.
#include <algorithm>
#include <vector>

#include "core/Item.h"
#include "engine/core/Object.h"
#include "engine/core/Vec3.h"
#include "engine/physics/ContactListener2D.h"

namespace engine {
class GameObject;
class Rigidbody2D;
class Transform;
}  // namespace engine

class Skill_BALL : public Taviron::Item, public engine::ContactListener2D {
public:
    static constexpr const char* kWallTag = "MapCollider";
    static constexpr int kMinDmg = 10;
    // The launch is one push of `speed` over a step of this length, given as an impulse so that the
    // ball leaves as fast whatever the frame rate.
    static constexpr float kPushTime = 1.f / 60.f;

    engine::Rigidbody2D* myRigidbody2D = nullptr;
    int speed = 10;
    int bounceTime = 5;
    int dmg = 0;
    int bounce = 0;
    engine::Ref<engine::GameObject> mapColliderParent;
    bool isActive = false;
    float duration = 3;
    engine::Transform* spin = nullptr;  // the picture, turned as the ball rolls
    float radius = 0.4f;

    void SetData(int _dmg, engine::Vec3 targetPos, float& _duration);
    void OnCollisionEnter2D(engine::Collider2D& other) override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void Update() override;

    // The damage after a bounce that halves it.
    static int Halved(int dmg) { return std::max(dmg / 2, kMinDmg); }
    // Every damage a ball launched with `dmg` strikes with, however often it bounces, appended to
    // `out`: `dmg`, then each halving down to where it holds.
    static void Damages(int dmg, std::vector<int>& out);
    // Switches every arena wall on or off.
    void SetWalls(bool on);
};
