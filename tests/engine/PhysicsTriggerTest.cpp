#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"

using namespace physics_test;

namespace {
constexpr int kEnemy = 10, kPlayer = 11, kBullet = 12;
const auto kKinematic = RigidbodyType2D::Kinematic;
}  // namespace

TEST_F(PhysicsScene, TriggersFollowTheCollisionMatrix) {
    struct Case {
        const char* name;
        int ignoredWithBullet;  // layer taken out of the bullet's row, -1 for none
        std::vector<std::string> bulletMeets;
    };
    const Case cases[] = {
        {"all layers meet", -1, {"Enemy", "Player"}},
        {"player ignored", kPlayer, {"Enemy"}},
        {"enemy ignored", kEnemy, {"Player"}},
    };
    for (const Case& c : cases) {
        SetUp();
        if (c.ignoredWithBullet >= 0) Physics2D::IgnoreLayerCollision(kBullet, c.ignoredWithBullet);
        auto& enemy = Box("Enemy", {0, 0}, {1, 1}, kEnemy, true);
        auto& player = Box("Player", {0.5f, 0}, {1, 1}, kPlayer, true);
        auto& bullet = Circle("Bullet", {0.25f, 0}, 0.3f, kBullet, true, kKinematic);
        auto& fromBullet = bullet.AddComponent<Contacts>();
        auto& fromEnemy = enemy.AddComponent<Contacts>();
        auto& fromPlayer = player.AddComponent<Contacts>();
        Step();
        EXPECT_EQ(fromBullet.enters, c.bulletMeets) << c.name;
        // Both sides hear of a pair; the two unit areas have no body and never meet each other.
        EXPECT_EQ(fromEnemy.enters.size(), c.ignoredWithBullet == kEnemy ? 0u : 1u) << c.name;
        EXPECT_EQ(fromPlayer.enters.size(), c.ignoredWithBullet == kPlayer ? 0u : 1u) << c.name;
        TearDown();
    }
}

TEST_F(PhysicsScene, EnterOnceWhileInsideThenExitThenEnterAgain) {
    Box("Unit", {0, 0}, {1, 1}, kEnemy, true);
    auto& car = Box("Car", {-5, 0}, {0.5f, 0.5f}, kBullet, true, kKinematic);
    auto& seen = car.AddComponent<Contacts>();
    const float path[] = {-5, -0.5f, 0, 0.3f, 3, 0.2f};  // out, in, in, in, out, in
    for (float x : path) {
        car.transform().localPosition.x = x;  // moved by the game, never by the world
        Step();
    }
    EXPECT_EQ(seen.enters, (std::vector<std::string>{"Unit", "Unit"}));
    EXPECT_EQ(seen.exits, (std::vector<std::string>{"Unit"}));
}

TEST_F(PhysicsScene, TriggerAgainstSolidColliderIsATrigger) {
    Box("Wall", {0, 0}, {1, 4}, 0, false);
    auto& ball = Circle("Ball", {0.2f, 0}, 0.25f, 0, true, kKinematic);
    auto& seen = ball.AddComponent<Contacts>();
    Step();
    EXPECT_EQ(seen.enters, (std::vector<std::string>{"Wall"}));
    EXPECT_TRUE(seen.collisions.empty());
}

// Every kind of overlapping pair: a trigger pair is reported, once to each side, when one side has
// a body; two colliders without one, or two solid ones, make none.
TEST_F(PhysicsScene, EveryKindOfOverlapIsReportedOnceToBothSides) {
    struct Side {
        bool trigger;
        std::optional<RigidbodyType2D> body;
    };
    struct Case {
        const char* name;
        Side a, b;
        bool reported;
    };
    const Side staticTrigger{true, {}}, staticSolid{false, {}}, movingTrigger{true, kKinematic},
        movingSolid{false, kKinematic};
    const Case cases[] = {
        {"unit area and projectile", staticTrigger, movingTrigger, true},
        {"projectile and unit area", movingTrigger, staticTrigger, true},
        {"unit area and solid body", staticTrigger, movingSolid, true},
        {"solid body and unit area", movingSolid, staticTrigger, true},
        {"projectile and wall", movingTrigger, staticSolid, true},
        {"two projectiles", movingTrigger, movingTrigger, true},
        {"projectile and solid body", movingTrigger, movingSolid, true},
        {"two unit areas", staticTrigger, staticTrigger, false},
        {"unit area and wall", staticTrigger, staticSolid, false},
        {"two solid bodies", movingSolid, movingSolid, false},
    };
    for (const Case& c : cases) {
        SetUp();
        auto& a = Box("A", {0, 0}, {1, 1}, 0, c.a.trigger, c.a.body);
        auto& b = Circle("B", {0.3f, 0}, 0.3f, 0, c.b.trigger, c.b.body);
        auto& fromA = a.AddComponent<Contacts>();
        auto& fromB = b.AddComponent<Contacts>();
        Step(3);
        const auto expected = [&](const char* other) {
            return c.reported ? std::vector<std::string>{other} : std::vector<std::string>{};
        };
        EXPECT_EQ(fromA.enters, expected("B")) << c.name;
        EXPECT_EQ(fromB.enters, expected("A")) << c.name;
        TearDown();
    }
}

// The body a collider belongs to is the Rigidbody2D on its object or above it, whenever the tree
// changes: a body added above it, the collider moved out from under it, the body removed.
TEST_F(PhysicsScene, ColliderFollowsTheBodyAboveItAsTheTreeChanges) {
    Box("Unit", {0, 0}, {1, 1}, 0, true);
    GameObject& holder = GameObject::Create("Holder");
    auto& shot = Circle("Shot", {0.2f, 0}, 0.3f, 0, true);
    auto& seen = shot.AddComponent<Contacts>();
    shot.SetParent(&holder);
    Step();
    EXPECT_TRUE(seen.enters.empty()) << "two static triggers never meet";
    auto& body = holder.AddComponent<Rigidbody2D>();
    body.bodyType = kKinematic;
    Step();
    EXPECT_EQ(seen.enters, (std::vector<std::string>{"Unit"})) << "carried by the holder's body";
    shot.SetParent(nullptr);
    Step();
    EXPECT_EQ(seen.exits, (std::vector<std::string>{"Unit"})) << "static again once it left the holder";
    shot.SetParent(&holder);
    Step();
    EXPECT_EQ(seen.enters.size(), 2u) << "back on the body";
    GameObject::Destroy(&body);
    Step(2);
    EXPECT_EQ(seen.exits.size(), 2u) << "the body is gone";
}

TEST_F(PhysicsScene, ObjectGoneBeforeTheStepIsNeverReported) {
    struct Case {
        const char* name;
        std::function<void(GameObject&)> remove;
    };
    const Case cases[] = {
        {"Destroy (deferred)", [](GameObject& g) { GameObject::Destroy(&g); }},
        {"DestroyImmediate", [](GameObject& g) { GameObject::DestroyImmediate(&g); }},
        {"SetActive(false)", [](GameObject& g) { g.SetActive(false); }},
        {"collider disabled", [](GameObject& g) { g.GetComponent<Collider2D>()->SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        SetUp();
        auto& unit = Box("Unit", {0, 0}, {1, 1}, kEnemy, true);
        auto& bullet = Box("Bullet", {0, 0}, {0.2f, 0.2f}, kBullet, true, kKinematic);
        auto& seen = bullet.AddComponent<Contacts>();
        c.remove(unit);
        Frame::Step(1 / 60.f);
        EXPECT_TRUE(seen.enters.empty()) << c.name;
        TearDown();
    }
}

TEST_F(PhysicsScene, HandlerRemovingEitherObjectStopsLaterDeliveries) {
    struct Case {
        const char* name;
        bool removeSelf;  // else the other object
        std::function<void(GameObject&)> remove;
    };
    const Case cases[] = {
        {"bullet pools itself", true, [](GameObject& g) { g.SetActive(false); }},
        {"bullet destroys itself", true, [](GameObject& g) { GameObject::Destroy(&g); }},
        {"bullet destroys itself at once", true, [](GameObject& g) { GameObject::DestroyImmediate(&g); }},
        {"bullet kills the unit at once", false, [](GameObject& g) { GameObject::DestroyImmediate(&g); }},
        {"bullet kills the unit", false, [](GameObject& g) { GameObject::Destroy(&g); }},
    };
    for (const Case& c : cases) {
        SetUp();
        // A bullet crossing two opponents in one frame. Within a pair the side enabled first is told
        // first, so the bullet (made first) acts before either unit hears of it.
        auto& bullet = Box("Bullet", {0.3f, 0}, {0.4f, 0.4f}, kBullet, true, kKinematic);
        auto& first = Box("First", {0, 0}, {1, 1}, kEnemy, true);
        auto& second = Box("Second", {0.6f, 0}, {1, 1}, kEnemy, true);
        int firstHeard = 0, secondHeard = 0;
        first.AddComponent<Contacts>().onEnter = [&](Collider2D&) { ++firstHeard; };
        second.AddComponent<Contacts>().onEnter = [&](Collider2D&) { ++secondHeard; };
        std::vector<std::string> bulletHeard;  // kept here: the bullet's own record may be freed
        bullet.AddComponent<Contacts>().onEnter = [&, remove = c.remove,
                                                   removeSelf = c.removeSelf](Collider2D& other) {
            bulletHeard.push_back(other.gameObject().name);
            if (other.gameObject().name == "First") remove(removeSelf ? bullet : other.gameObject());
        };
        Step();
        if (c.removeSelf) {
            EXPECT_EQ(bulletHeard, (std::vector<std::string>{"First"}))
                << c.name << ": only the first contact counts";
        } else {
            EXPECT_EQ(bulletHeard, (std::vector<std::string>{"First", "Second"})) << c.name;
        }
        EXPECT_EQ(firstHeard, 0) << c.name << ": nobody hears of an object removed in an earlier handler";
        EXPECT_EQ(secondHeard, c.removeSelf ? 0 : 1) << c.name;
        TearDown();
    }
}

TEST_F(PhysicsScene, PooledColliderHandedOutAgainStartsNewContacts) {
    Box("Unit", {0, 0}, {1, 1}, kEnemy, true);
    auto& bullet = Box("Bullet", {0, 0}, {0.2f, 0.2f}, kBullet, true, kKinematic);
    auto& seen = bullet.AddComponent<Contacts>();
    Step();
    bullet.SetActive(false);  // back to the pool and out again within one frame, still overlapping
    bullet.SetActive(true);
    Step();
    EXPECT_EQ(seen.enters, (std::vector<std::string>{"Unit", "Unit"}));
    EXPECT_TRUE(seen.exits.empty()) << "a pooled collider does not hear of the contact it had before";
}

TEST_F(PhysicsScene, LayerChangedAtRunTimeIsUsed) {
    Physics2D::IgnoreLayerCollision(kBullet, kPlayer);
    auto& unit = Box("Unit", {0, 0}, {1, 1}, kPlayer, true);
    auto& bullet = Box("Bullet", {0, 0}, {0.2f, 0.2f}, kBullet, true, kKinematic);
    auto& seen = bullet.AddComponent<Contacts>();
    Step();
    EXPECT_TRUE(seen.enters.empty());
    unit.layer = kEnemy;  // the unit moved to an enemy slot
    Step();
    EXPECT_EQ(seen.enters, (std::vector<std::string>{"Unit"}));
}

TEST_F(PhysicsScene, PausedTimeFindsNoContacts) {
    Box("Unit", {0, 0}, {1, 1}, kEnemy, true);
    auto& bullet = Box("Bullet", {0, 0}, {0.2f, 0.2f}, kBullet, true, kKinematic);
    auto& seen = bullet.AddComponent<Contacts>();
    Time::timeScale = 0;
    Step(3);
    EXPECT_TRUE(seen.enters.empty());
    Time::timeScale = 1;
    Step();
    EXPECT_EQ(seen.enters.size(), 1u);
}

TEST_F(PhysicsScene, ShapeEditsAndScaleAreFollowed) {
    auto& unit = Box("Unit", {0, 0}, {0.2f, 0.2f}, kEnemy, true);
    auto& bullet = Box("Bullet", {1, 0}, {0.2f, 0.2f}, kBullet, true, kKinematic);
    auto& seen = bullet.AddComponent<Contacts>();
    Step();
    EXPECT_TRUE(seen.enters.empty());
    unit.transform().localScale = {-10, 1, 1};  // a mirrored, enlarged boss reaches x = 1
    Step();
    EXPECT_EQ(seen.enters.size(), 1u);
    unit.transform().localScale = {1, 1, 1};
    Step();
    EXPECT_EQ(seen.exits.size(), 1u);
    unit.GetComponent<BoxCollider2D>()->size = {2.5f, 0.2f};
    Step();
    EXPECT_EQ(seen.enters.size(), 2u);
}

TEST_F(PhysicsScene, ManyProjectilesEachMeetTheAreasUnderThem) {
    // More shapes in the air than the few that test every area: the areas are looked up along x,
    // and a wide one that starts far to the left of a projectile must still be met.
    for (int i = 0; i < 10; ++i)
        Box("Area" + std::to_string(i), {static_cast<float>(i), 0}, {0.5f, 0.5f}, 10, true);
    Box("Wide", {5, 5}, {14, 0.5f}, 10, true);
    std::vector<Contacts*> heard;
    for (int i = 0; i < 12; ++i) {
        GameObject& shot = Circle("Shot" + std::to_string(i), {static_cast<float>(i), i < 10 ? 0.f : 5.f},
                                  0.1f, 11, true, RigidbodyType2D::Kinematic);
        heard.push_back(&shot.AddComponent<Contacts>());
    }
    Step();
    for (int i = 0; i < 12; ++i) {
        const std::vector<std::string> expected{i < 10 ? "Area" + std::to_string(i) : std::string("Wide")};
        EXPECT_EQ(heard[i]->enters, expected) << "shot " << i;
    }
}

TEST_F(PhysicsScene, AreasLookedUpAlongXAreFollowedAsTheyMoveOrChange) {
    // The areas' order along x is kept from step to step: two that trade places, one replaced by a
    // new object and one that walks from under its shot must each be met where they stand now.
    std::vector<GameObject*> areas;
    for (int i = 0; i < 10; ++i)
        areas.push_back(&Box("Area" + std::to_string(i), {static_cast<float>(i), 0}, {0.5f, 0.5f}, 10, true));
    std::vector<Contacts*> heard;
    for (int i = 0; i < 10; ++i)
        heard.push_back(&Circle("Shot" + std::to_string(i), {static_cast<float>(i), 0}, 0.1f, 11, true,
                                RigidbodyType2D::Kinematic)
                             .AddComponent<Contacts>());
    Step();
    for (Contacts* c : heard) c->enters.clear();
    areas[0]->transform().localPosition.x = 5;
    areas[5]->transform().localPosition.x = 0;
    GameObject::DestroyImmediate(areas[3]);
    Box("New3", {3, 0}, {0.5f, 0.5f}, 10, true);
    areas[7]->transform().localPosition.y = 3;
    Step();
    const std::pair<int, const char*> expected[] = {{0, "Area5"}, {5, "Area0"}, {3, "New3"}};
    for (const auto& [shot, area] : expected)
        EXPECT_EQ(heard[shot]->enters, std::vector<std::string>{area}) << "shot " << shot;
    EXPECT_EQ(heard[7]->exits, std::vector<std::string>{"Area7"});
    for (int i : {1, 2, 4, 6, 8, 9}) EXPECT_TRUE(heard[i]->enters.empty()) << "shot " << i;
    // Then only moves, the same objects standing: a walk across two others is met too.
    for (Contacts* c : heard) c->enters.clear();
    areas[8]->transform().localPosition.x = 6;
    Step();
    EXPECT_EQ(heard[6]->enters, std::vector<std::string>{"Area8"});
}

// Which components hear an object's contacts is kept between contacts: a listener added or removed
// since the last one (and the components in between, which shift the list) must be heard as it is now.
TEST_F(PhysicsScene, ListenersAddedOrRemovedBetweenContactsAreHeardAsTheyAreNow) {
    Box("Unit", {0, 0}, {1, 1}, kEnemy, true);
    auto& car = Box("Car", {-5, 0}, {0.5f, 0.5f}, kBullet, true, kKinematic);
    auto& first = car.AddComponent<Contacts>();
    const auto passThrough = [&] {
        car.transform().localPosition.x = 0;
        Step();
        car.transform().localPosition.x = -5;
        Step();
    };
    passThrough();
    struct Quiet : Component {};
    car.AddComponent<Quiet>();  // not a listener; a place in the list
    auto& second = car.AddComponent<Contacts>();
    passThrough();
    EXPECT_EQ(first.enters.size(), 2u);
    EXPECT_EQ(second.enters, (std::vector<std::string>{"Unit"}));
    EXPECT_EQ(second.exits, (std::vector<std::string>{"Unit"}));
    GameObject::Destroy(&first);
    Step();
    passThrough();
    EXPECT_EQ(second.enters.size(), 2u) << "the listener after the removed one moved up the list";
}

// A projectile in flight keeps its shape as built while it only moves; a turn or a new scale
// reshapes it. A long thin bullet passes beside the unit, then turned (or stretched) reaches it.
TEST_F(PhysicsScene, AMovingProjectileFollowsItsTurnAndScale) {
    Box("Unit", {0, 1.2f}, {0.4f, 0.4f}, kEnemy, true);
    auto& bullet = Box("Bullet", {-3, 0}, {2, 0.2f}, kBullet, true, kKinematic);
    auto& seen = bullet.AddComponent<Contacts>();
    const float path[] = {-2, -1, 0, 0.1f};
    for (float x : path) {
        bullet.transform().localPosition.x = x;
        Step();
    }
    EXPECT_TRUE(seen.enters.empty()) << "flat, it passes under the unit";
    bullet.transform().localRotation = 90;
    Step();
    EXPECT_EQ(seen.enters, (std::vector<std::string>{"Unit"})) << "upright, it reaches 1 above its centre";
    bullet.transform().localRotation = 0;
    Step();
    EXPECT_EQ(seen.exits.size(), 1u);
    bullet.transform().localScale = {1, 12, 1};
    bullet.transform().localPosition.x = 0.05f;
    Step();
    EXPECT_EQ(seen.enters.size(), 2u) << "stretched as it moves";
}
