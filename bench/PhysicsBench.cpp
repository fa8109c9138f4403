// One physics step with 30 kinematic trigger projectiles moving through a board of 30 unit areas
// (the busiest moment of a battle), and a ray cast across the board. Then the same step side by
// side with Box2D used directly on the same bodies, the floor a wrapper stands on.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <vector>

#include "SideBySide.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/ContactListener2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace {
using namespace engine;

struct Counter : Component, ContactListener2D {
    int hits = 0;
    void OnTriggerEnter2D(Collider2D&) override { ++hits; }
    bool WantsUpdate() const override { return false; }
};

// A unit's contact area: a static trigger box.
GameObject& UnitArea(Vec2 at, int layer) {
    auto& unit = GameObject::Create("Unit");
    unit.layer = layer;
    unit.transform().localPosition = at;
    auto& box = unit.AddComponent<BoxCollider2D>();
    box.size = {0.8f, 1.0f};
    box.isTrigger = true;
    return unit;
}

// A projectile: a kinematic trigger circle that counts what it enters.
GameObject& Projectile() {
    auto& bullet = GameObject::Create("Bullet");
    bullet.layer = 12;
    bullet.AddComponent<Rigidbody2D>().bodyType = RigidbodyType2D::Kinematic;
    auto& circle = bullet.AddComponent<CircleCollider2D>();
    circle.radius = 0.15f;
    circle.isTrigger = true;
    bullet.AddComponent<Counter>();
    return bullet;
}

std::vector<GameObject*> BuildBoard() {
    SceneManager::Register("PhysicsBench", [](Scene&) {});
    SceneManager::LoadSceneNow("PhysicsBench");
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 6; ++y) UnitArea({x * 1.2f, y * 1.2f}, y < 3 ? 11 : 10);
    std::vector<GameObject*> bullets;
    for (int i = 0; i < 30; ++i) bullets.push_back(&Projectile());
    return bullets;
}
}  // namespace

static void BM_PhysicsStep30MovingTriggers(benchmark::State& state) {
    const std::vector<GameObject*> bullets = BuildBoard();
    int frame = 0;
    for (auto _ : state) {
        const float t = static_cast<float>(frame++ % 120) / 120.f;
        for (size_t i = 0; i < bullets.size(); ++i)
            bullets[i]->transform().localPosition = {static_cast<float>(i % 5) * 1.2f,
                                                     t * 7.2f - 0.5f + (i / 5) * 0.1f};
        Physics2D::Simulate(1 / 60.f);
    }
    SceneManager::UnloadAll();
}
BENCHMARK(BM_PhysicsStep30MovingTriggers)->Unit(benchmark::kMicrosecond);

static void BM_PhysicsRaycastAcrossBoard(benchmark::State& state) {
    BuildBoard();
    for (auto _ : state) benchmark::DoNotOptimize(Physics2D::RaycastAll({2.4f, -2}, {0, 1}, 100, 1 << 10));
    SceneManager::UnloadAll();
}
BENCHMARK(BM_PhysicsRaycastAcrossBoard)->Unit(benchmark::kMicrosecond);

namespace {
// The walkers and projectiles of the side-by-side step: unit areas stroll a little each frame (units
// walk to their targets), projectiles cross the board. Both sides move exactly these.
constexpr int kUnits = 30, kBullets = 30;
Vec2 UnitAt(int i, int frame) {
    const float sway = 0.3f * std::sin(0.05f * static_cast<float>(frame + 7 * i));
    return {static_cast<float>(i % 5) * 1.2f + sway, static_cast<float>(i / 5) * 1.2f};
}
Vec2 BulletAt(int i, int frame) {
    const float t = static_cast<float>((frame + 4 * i) % 120) / 120.f;
    return {static_cast<float>(i % 5) * 1.2f, t * 7.2f - 0.5f + static_cast<float>(i / 5) * 0.1f};
}

// Box2D on its own: the same static trigger boxes and kinematic trigger circles, moved with
// SetTransform, stepped, and every projectile's overlaps asked of the tree and tested exactly, as
// triggers between non-dynamic bodies must be (Box2D makes no contacts for them).
struct Box2DBoard {
    b2World world{b2Vec2(0, -9.81f)};
    std::vector<b2Body*> units, bullets;
    std::vector<std::pair<b2Fixture*, b2Fixture*>> pairs;

    Box2DBoard() {
        for (int i = 0; i < kUnits; ++i) {
            b2BodyDef def;
            const Vec2 at = UnitAt(i, 0);
            def.position.Set(at.x, at.y);
            b2Body* body = world.CreateBody(&def);
            b2PolygonShape box;
            box.SetAsBox(0.4f, 0.5f);
            b2FixtureDef fixture;
            fixture.shape = &box;
            fixture.isSensor = true;
            body->CreateFixture(&fixture);
            units.push_back(body);
        }
        for (int i = 0; i < kBullets; ++i) {
            b2BodyDef def;
            def.type = b2_kinematicBody;
            const Vec2 at = BulletAt(i, 0);
            def.position.Set(at.x, at.y);
            b2Body* body = world.CreateBody(&def);
            b2CircleShape circle;
            circle.m_radius = 0.15f;
            b2FixtureDef fixture;
            fixture.shape = &circle;
            fixture.isSensor = true;
            body->CreateFixture(&fixture);
            bullets.push_back(body);
        }
        pairs.reserve(kUnits * kBullets);
    }
    void Step(int frame) {
        for (int i = 0; i < kUnits; ++i) {
            const Vec2 at = UnitAt(i, frame);
            units[i]->SetTransform({at.x, at.y}, 0);
        }
        for (int i = 0; i < kBullets; ++i) {
            const Vec2 at = BulletAt(i, frame);
            bullets[i]->SetTransform({at.x, at.y}, 0);
        }
        world.Step(1 / 60.f, 8, 3);
        struct Query : b2QueryCallback {
            Box2DBoard& board;
            b2Fixture* self = nullptr;
            explicit Query(Box2DBoard& b) : board(b) {}
            bool ReportFixture(b2Fixture* other) override {
                if (other == self) return true;
                if (b2TestOverlap(self->GetShape(), 0, other->GetShape(), 0, self->GetBody()->GetTransform(),
                                  other->GetBody()->GetTransform()))
                    board.pairs.emplace_back(self, other);
                return true;
            }
        } query(*this);
        pairs.clear();
        for (b2Body* bullet : bullets) {
            query.self = bullet->GetFixtureList();
            world.QueryAABB(&query, query.self->GetAABB(0));
        }
    }
};

// The same board through Physics2D: components on objects, moved through their Transforms.
struct EngineBoard {
    std::vector<GameObject*> units, bullets;
    EngineBoard() {
        SceneManager::Register("PhysicsVsBox2D", [](Scene&) {});
        SceneManager::LoadSceneNow("PhysicsVsBox2D");
        for (int i = 0; i < kUnits; ++i) units.push_back(&UnitArea(UnitAt(i, 0), 11));
        for (int i = 0; i < kBullets; ++i) bullets.push_back(&Projectile());
        Step(0);
    }
    ~EngineBoard() { SceneManager::UnloadAll(); }
    void Step(int frame) {
        for (int i = 0; i < kUnits; ++i) {
            const Vec2 at = UnitAt(i, frame);
            units[i]->transform().localPosition = {at.x, at.y};
        }
        for (int i = 0; i < kBullets; ++i) {
            const Vec2 at = BulletAt(i, frame);
            bullets[i]->transform().localPosition = {at.x, at.y};
        }
        Physics2D::Simulate(1 / 60.f);
    }
};
}  // namespace

// `ratio`: our time for a frame over Box2D's for the same frame (lower is better).
static void BM_PhysicsVsBox2D(benchmark::State& state) {
    EngineBoard ours;
    Box2DBoard box2d;
    int frame = 1;
    RunSideBySide(
        state, "box2d", "us", 1e6, [&] { ours.Step(frame); }, [&] { box2d.Step(frame++); });
}
BENCHMARK(BM_PhysicsVsBox2D)->Unit(benchmark::kMicrosecond);
