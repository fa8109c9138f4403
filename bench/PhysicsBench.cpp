// One physics step with 30 kinematic trigger projectiles moving through a board of 30 unit areas
// (the busiest moment of a battle), and a ray cast across the board.
#include <benchmark/benchmark.h>

#include <vector>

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

std::vector<GameObject*> BuildBoard() {
    SceneManager::Register("PhysicsBench", [](Scene&) {});
    SceneManager::LoadSceneNow("PhysicsBench");
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 6; ++y) {
            auto& unit = GameObject::Create("Unit");
            unit.layer = y < 3 ? 11 : 10;
            unit.transform().localPosition = {x * 1.2f, y * 1.2f};
            auto& box = unit.AddComponent<BoxCollider2D>();
            box.size = {0.8f, 1.0f};
            box.isTrigger = true;
        }
    std::vector<GameObject*> bullets;
    for (int i = 0; i < 30; ++i) {
        auto& bullet = GameObject::Create("Bullet");
        bullet.layer = 12;
        bullet.AddComponent<Rigidbody2D>().bodyType = RigidbodyType2D::Kinematic;
        auto& circle = bullet.AddComponent<CircleCollider2D>();
        circle.radius = 0.15f;
        circle.isTrigger = true;
        bullet.AddComponent<Counter>();
        bullets.push_back(&bullet);
    }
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
