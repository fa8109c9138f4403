#pragma once
// The 2D physics world over Box2D, stepped once per frame by the frame loop with the scaled frame
// time (so a paused game holds its physics). It owns the world, the 32 named layers and the
// collision matrix; Rigidbody2D and Collider2D components join it while enabled.
//
// Triggers are found by the world itself after each step, by testing the shape of every collider
// on a body against what overlaps it, because Box2D makes no contacts between two non-dynamic
// bodies and projectiles are kinematic against static unit areas. As in the component engine, a
// pair is reported only when its layers collide in the matrix and at least one side has a
// Rigidbody2D. Enter, exit and collision callbacks are queued and delivered after the step (see
// ContactListener2D).
//
//     if (Collider2D* hit = Physics2D::OverlapPoint(point, Physics2D::GetMask({"Slot"}))) ...
//     for (const RaycastHit2D& hit : Physics2D::RaycastAll(from, dir, 100, 1 << 10)) ...
#include <array>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/physics/RaycastHit2D.h"

class b2World;

namespace engine {

struct Affine2D;
class Collider2D;
class Rigidbody2D;
class Transform;

class Physics2D {
public:
    static constexpr int kLayerCount = 32;
    static constexpr int AllLayers = -1;
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    // Longer frames are split so that a hitch does not let a fast body pass through a wall.
    static constexpr float kMaxSubStep = 1.f / 60.f;
    static constexpr int kMaxSubSteps = 8;

    static inline Vec2 gravity{0, -9.81f};

    // Where a Transform puts a body: world position and world angle (radians).
    struct Pose {
        Vec2 position;
        float angle = 0;
        bool operator==(const Pose&) const = default;
    };

    // Advances the world by `seconds` of game time and delivers the contacts it found. Nothing
    // happens for 0 (time scale 0) or when called again from inside a contact callback.
    static void Simulate(float seconds);

    // The collider containing `point` on a layer of `layerMask` (the earliest enabled when several
    // do), or nullptr. OverlapPointAll lists them all, earliest enabled first.
    static Collider2D* OverlapPoint(Vec2 point, int layerMask = DefaultRaycastLayers);
    static std::vector<Collider2D*> OverlapPointAll(Vec2 point, int layerMask = DefaultRaycastLayers);
    // Colliders on a layer of `layerMask` along the ray, nearest first, one hit per collider. A
    // collider containing the origin is hit at distance 0; a zero direction tests the origin only.
    static std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction,
                                                float distance = std::numeric_limits<float>::infinity(),
                                                int layerMask = DefaultRaycastLayers);
    // The same into `hits`, reusing its room: a cast every frame then allocates nothing.
    static void RaycastAll(Vec2 origin, Vec2 direction, float distance, int layerMask,
                           std::vector<RaycastHit2D>& hits);
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction,
                                float distance = std::numeric_limits<float>::infinity(),
                                int layerMask = DefaultRaycastLayers);

    // Layers. Names start as the engine's built-in ones; the game names its own at start-up.
    static void SetLayerName(int layer, std::string name);
    static int NameToLayer(std::string_view name);     // -1 when no layer has that name
    static const std::string& LayerToName(int layer);  // empty when unnamed or out of range
    // Mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    // The bit of a layer, 0 for a number outside 0..31 (such an object matches no mask).
    static int LayerBit(int layer);
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static int GetLayerCollisionMask(int layer);
    static void SetLayerCollisionMask(int layer, int mask);
    // Back to the built-in names and a matrix where every layer meets every layer (tests).
    static void ResetLayers();

    static size_t ColliderCount();
    static size_t BodyCount();
    // Colliders and bodies that exist, enabled or not, counted in by their constructors and out by
    // their destructors. The world's lists keep room for all of them (and for the trigger pairs
    // they may make), so a pooled projectile waking mid-battle never grows a list.
    static void CountExisting(int colliders, int bodies);

private:
    friend class Collider2D;
    friend class Rigidbody2D;
    static Pose PoseOf(const Transform& transform);
    static Pose PoseOf(const Affine2D& world);
    static b2World* World();  // nullptr once the process is shutting down
    static void Add(Collider2D& collider);
    static void Remove(Collider2D& collider);
    static void Add(Rigidbody2D& body);
    static void Remove(Rigidbody2D& body);
    static uint64_t NextContactId();
    static void SyncAll();  // every body and shape placed in Box2D, for a query
    static void Sync(bool movePoses);
    static void CountEmptyShape(int change);
    static void FindTriggers();
    static void Deliver();
};

}  // namespace engine
