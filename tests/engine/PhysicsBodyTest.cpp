#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"

using namespace physics_test;

TEST_F(PhysicsScene, DynamicBodyFallsAndRestsOnAStaticBox) {
    auto& ground = Box("Ground", {0, 0}, {10, 1}, 0, false);
    auto& ball = Circle("Ball", {0, 5}, 0.5f, 0, false, RigidbodyType2D::Dynamic);
    auto& fromBall = ball.AddComponent<Contacts>();
    auto& fromGround = ground.AddComponent<Contacts>();
    auto& body = *ball.GetComponent<Rigidbody2D>();
    Step(40);
    EXPECT_LT(ball.transform().position().y, 3.f) << "falling";
    EXPECT_TRUE(fromBall.collisions.empty());
    Step(200);
    EXPECT_NEAR(ball.transform().position().y, 1.0f, 0.03f) << "resting on the top face at y 0.5";
    EXPECT_NEAR(ball.transform().position().x, 0, 1e-3f);
    EXPECT_NEAR(body.velocity().y, 0, 0.05f);
    EXPECT_EQ(fromBall.collisions, (std::vector<std::string>{"Ground"}));
    EXPECT_EQ(fromGround.collisions, (std::vector<std::string>{"Ball"}));
}

TEST_F(PhysicsScene, IgnoredLayersLetABodyFallThrough) {
    Physics2D::IgnoreLayerCollision(3, 4);
    Box("Ground", {0, 0}, {10, 1}, 3, false);
    auto& ball = Circle("Ball", {0, 2}, 0.5f, 4, false, RigidbodyType2D::Dynamic);
    Step(60);
    EXPECT_LT(ball.transform().position().y, -1.f);
}

TEST_F(PhysicsScene, BallPushedOnceBouncesOffAWall) {
    Physics2D::gravity = {0, 0};
    Box("Wall", {5, 0}, {1, 10}, 0, false).GetComponent<Collider2D>()->bounciness = 1;
    auto& ball = Circle("Ball", {0, 0}, 0.5f, 0, false, RigidbodyType2D::Dynamic);
    auto& seen = ball.AddComponent<Contacts>();
    ball.GetComponent<Collider2D>()->bounciness = 1;
    auto& body = *ball.GetComponent<Rigidbody2D>();
    body.AddForce({600, 0});  // one push, acting for a single step only
    Step();
    const float speed = body.velocity().x;
    EXPECT_GT(speed, 1.f);
    Step(120);
    EXPECT_EQ(seen.collisions, (std::vector<std::string>{"Wall"}));
    EXPECT_NEAR(body.velocity().x, -speed, speed * 0.05f) << "the force was not applied again";
    EXPECT_LT(ball.transform().position().x, 4.f);
}

TEST_F(PhysicsScene, APushAsTheBodyAppearsMeetsTheMassOfItsShapes) {
    Physics2D::gravity = {0, 0};
    const struct {
        ForceMode2D mode;
        float push, speed;  // the speed is push (x one step for a force) / mass
    } cases[] = {{ForceMode2D::Impulse, 1, 1 / (0.25f * 3.14159265f)},
                 {ForceMode2D::Force, 60, 1 / (0.25f * 3.14159265f)}};
    for (const auto& c : cases) {
        auto& ball = Circle("Ball", {0, 0}, 0.5f, 0, false, RigidbodyType2D::Dynamic);  // density 1
        auto& body = *ball.GetComponent<Rigidbody2D>();
        body.AddForce({c.push, 0}, c.mode);  // before any step has built its shape
        Step();
        EXPECT_NEAR(body.velocity().x, c.speed, c.speed * 0.01f) << static_cast<int>(c.mode);
        GameObject::DestroyImmediate(&ball);
    }
}

TEST_F(PhysicsScene, GameMovingADynamicBodyTeleportsIt) {
    Physics2D::gravity = {0, 0};
    auto& ball = Circle("Ball", {0, 0}, 0.5f, 0, false, RigidbodyType2D::Dynamic);
    auto& body = *ball.GetComponent<Rigidbody2D>();
    body.SetVelocity({6, 0});
    Step(10);
    EXPECT_NEAR(ball.transform().position().x, 1.0f, 0.02f);
    ball.transform().localPosition = {-3, 2, 7};
    Step();
    EXPECT_NEAR(ball.transform().position().x, -2.9f, 0.01f);
    EXPECT_NEAR(ball.transform().position().y, 2, 1e-4f);
    EXPECT_EQ(ball.transform().position().z, 7) << "the world keeps the game's depth";
}

TEST_F(PhysicsScene, KinematicChildFollowsItsParent) {
    auto& parent = GameObject::Create("Skill");
    auto& shell = Box("Shell", {0, 0}, {0.5f, 0.5f}, 0, true, RigidbodyType2D::Kinematic);
    shell.SetParent(&parent);
    Box("Unit", {4, 4}, {1, 1}, 0, true);
    auto& seen = shell.AddComponent<Contacts>();
    parent.transform().localPosition = {4, 4};
    Step();
    EXPECT_EQ(seen.enters, (std::vector<std::string>{"Unit"}));
    EXPECT_EQ(shell.transform().position(), (Vec3{4, 4, 0})) << "a kinematic body never moves its Transform";
}

TEST_F(PhysicsScene, KinematicBodyMovesByItsSpeedWithOrWithoutDynamicBodies) {
    Physics2D::gravity = {0, 0};
    for (const bool withBall : {false, true}) {
        SCOPED_TRACE(withBall ? "beside a dynamic body" : "alone");
        GameObject* ball =
            withBall ? &Circle("Ball", {0, 9}, 0.5f, 0, false, RigidbodyType2D::Dynamic) : nullptr;
        auto& unit = Box("Unit", {2, 0}, {1, 1}, 0, true);
        auto& shell = Box("Shell", {0, 0}, {0.5f, 0.5f}, 0, true, RigidbodyType2D::Kinematic);
        auto& seen = shell.AddComponent<Contacts>();
        auto& body = *shell.GetComponent<Rigidbody2D>();
        Step();
        body.SetVelocity({6, 0});
        Step(20);
        EXPECT_NEAR(shell.transform().position().x, 2.f, 1e-3f);
        EXPECT_EQ(seen.enters, (std::vector<std::string>{"Unit"}));
        body.SetVelocity({});
        Step(20);
        EXPECT_NEAR(shell.transform().position().x, 2.f, 1e-3f) << "stopped where it was";
        for (GameObject* go : {ball, &unit, &shell})
            if (go) GameObject::DestroyImmediate(go);
    }
}
