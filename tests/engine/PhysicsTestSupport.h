#pragma once
// Small scenes for the physics tests: boxes and circles on layers, with a listener that records
// the contacts its object receives and can act on them.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/Frame.h"
#include "engine/app/Session.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/ContactListener2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace physics_test {

using namespace engine;

struct Contacts : Component, ContactListener2D {
    std::vector<std::string> enters, exits, collisions;
    std::function<void(Collider2D&)> onEnter;
    void OnTriggerEnter2D(Collider2D& other) override {
        enters.push_back(other.gameObject().name);
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit2D(Collider2D& other) override { exits.push_back(other.gameObject().name); }
    void OnCollisionEnter2D(Collider2D& other) override { collisions.push_back(other.gameObject().name); }
};

struct PhysicsScene : ::testing::Test {
    void SetUp() override {
        Session::Reset();
        Physics2D::ResetLayers();
        Physics2D::gravity = {0, -9.81f};
        SceneManager::Register("Physics", [](Scene&) {});
        SceneManager::LoadSceneNow("Physics");
    }
    void TearDown() override { Session::Reset(); }

    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Frame::Step(1 / 60.f);
    }

    static GameObject& Box(const std::string& name, Vec2 at, Vec2 size, int layer, bool trigger,
                           std::optional<RigidbodyType2D> body = std::nullopt) {
        GameObject& go = GameObject::Create(name);
        go.transform().localPosition = at;
        go.layer = layer;
        if (body) go.AddComponent<Rigidbody2D>().bodyType = *body;
        auto& box = go.AddComponent<BoxCollider2D>();
        box.size = size;
        box.isTrigger = trigger;
        return go;
    }
    static GameObject& Circle(const std::string& name, Vec2 at, float radius, int layer, bool trigger,
                              std::optional<RigidbodyType2D> body = std::nullopt) {
        GameObject& go = GameObject::Create(name);
        go.transform().localPosition = at;
        go.layer = layer;
        if (body) go.AddComponent<Rigidbody2D>().bodyType = *body;
        auto& circle = go.AddComponent<CircleCollider2D>();
        circle.radius = radius;
        circle.isTrigger = trigger;
        return go;
    }
};

}  // namespace physics_test
