#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"

using namespace physics_test;

namespace {
std::string NameOf(Collider2D* c) { return c ? c->gameObject().name : "none"; }
}  // namespace

TEST_F(PhysicsScene, OverlapPointByLayerMask) {
    Physics2D::SetLayerName(8, "Slot");
    Physics2D::SetLayerName(9, "Ground");
    Box("Slot", {0, 0}, {1, 1}, 8, false);
    Box("Ground", {0, 0}, {20, 20}, 9, false);
    auto& turned = Box("Turned", {5, 0}, {2, 0.2f}, 8, true);
    turned.transform().localRotation = 90;  // now tall and thin
    auto& shifted = Circle("Shifted", {-5, 0}, 0.5f, 8, true);
    shifted.GetComponent<CircleCollider2D>()->offset = {0, 2};
    shifted.transform().localScale = {-2, 2, 1};  // mirrored: the offset stays above, the radius doubles

    const int slot = Physics2D::GetMask({"Slot"});
    struct Case {
        Vec2 point;
        int mask;
        const char* expected;
    };
    const Case cases[] = {
        {{0.4f, -0.4f}, slot, "Slot"},
        {{0.6f, 0}, slot, "none"},
        {{0.6f, 0}, Physics2D::GetMask({"Slot", "Ground"}), "Ground"},
        {{0, 0}, Physics2D::GetMask({"Ground"}), "Ground"},
        {{0, 0}, Physics2D::AllLayers, "Slot"},  // the earlier enabled of the two
        {{5, 0.9f}, slot, "Turned"},
        {{5.05f, -0.9f}, slot, "Turned"},
        {{5.2f, 0}, slot, "none"},
        {{-5, 4.9f}, slot, "Shifted"},
        {{-5, 0.5f}, slot, "none"},
        {{0, 0}, 0, "none"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NameOf(Physics2D::OverlapPoint(c.point, c.mask)), c.expected)
            << c.point.x << "," << c.point.y;
    }
    EXPECT_EQ(Physics2D::OverlapPointAll({0, 0}, Physics2D::AllLayers).size(), 2u);
}

TEST_F(PhysicsScene, ColliderLeavesTheWorldWhenDisabledOrDestroyed) {
    auto& slot = Box("Slot", {0, 0}, {1, 1}, 0, false);
    auto& body = Box("Body", {0, 0}, {1, 1}, 0, false, RigidbodyType2D::Dynamic);
    const size_t before = Physics2D::ColliderCount();
    const Vec2 p{0, 0};
    slot.SetActive(false);
    body.GetComponent<Rigidbody2D>()->SetEnabled(false);  // its collider becomes a static one
    EXPECT_EQ(NameOf(Physics2D::OverlapPoint(p)), "Body");
    EXPECT_EQ(Physics2D::ColliderCount(), before - 1);
    slot.SetActive(true);
    EXPECT_EQ(Physics2D::OverlapPointAll(p).size(), 2u);
    GameObject::DestroyImmediate(&body);
    GameObject::Destroy(&slot);
    EXPECT_EQ(NameOf(Physics2D::OverlapPoint(p)), "none") << "an object queued for destruction is not hit";
    Step();
    EXPECT_EQ(Physics2D::ColliderCount(), before - 2);
    EXPECT_EQ(Physics2D::BodyCount(), 0u);
}

TEST_F(PhysicsScene, RaycastAllIsSortedByDistanceAndFiltered) {
    // Made out of order, so the sort is what puts them in order.
    Box("Far", {9, 0}, {1, 1}, 10, true);
    Box("Near", {3, 0}, {1, 1}, 10, false);
    Circle("Mid", {6, 0}, 0.5f, 10, true);
    Box("Other side", {4.5f, 0}, {1, 1}, 11, true);
    Box("Behind", {-3, 0}, {1, 1}, 10, false);
    Box("Off the line", {5, 3}, {1, 1}, 10, false);

    struct Case {
        const char* name;
        Vec2 origin, direction;
        float distance;
        int mask;
        std::vector<std::pair<std::string, float>> hits;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"layer 10 only", {0, 0}, {1, 0}, 100, 1 << 10, {{"Near", 2.5f}, {"Mid", 5.5f}, {"Far", 8.5f}}},
        {"both layers",
         {0, 0},
         {2, 0},
         inf,
         (1 << 10) | (1 << 11),
         {{"Near", 2.5f}, {"Other side", 4}, {"Mid", 5.5f}, {"Far", 8.5f}}},
        {"cut short", {0, 0}, {1, 0}, 6, 1 << 10, {{"Near", 2.5f}, {"Mid", 5.5f}}},
        {"backwards", {0, 0}, {-1, 0}, 100, 1 << 10, {{"Behind", 2.5f}}},
        {"starting inside", {3, 0}, {1, 0}, 100, 1 << 10, {{"Near", 0}, {"Mid", 2.5f}, {"Far", 5.5f}}},
        {"zero length is a point test", {6, 0.2f}, {0, 0}, 100, 1 << 10, {{"Mid", 0}}},
        {"zero distance is a point test", {3, 0}, {1, 0}, 0, 1 << 10, {{"Near", 0}}},
        {"negative distance", {0, 0}, {1, 0}, -5, 1 << 10, {}},
        {"empty mask", {0, 0}, {1, 0}, 100, 0, {}},
    };
    for (const Case& c : cases) {
        const std::vector<RaycastHit2D> hits =
            Physics2D::RaycastAll(c.origin, c.direction, c.distance, c.mask);
        std::vector<std::pair<std::string, float>> got;
        for (const RaycastHit2D& h : hits) got.emplace_back(h.collider->gameObject().name, h.distance);
        ASSERT_EQ(got.size(), c.hits.size()) << c.name;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].first, c.hits[i].first) << c.name;
            EXPECT_NEAR(got[i].second, c.hits[i].second, 0.02f) << c.name << " " << got[i].first;
        }
    }
    const RaycastHit2D nearest = Physics2D::Raycast({0, 0}, {1, 0}, 100, 1 << 10);
    ASSERT_TRUE(nearest);
    EXPECT_EQ(NameOf(nearest.collider), "Near");
    EXPECT_NEAR(nearest.point.x, 2.5f, 0.02f);
    EXPECT_NEAR(nearest.normal.x, -1, 1e-4f);
    EXPECT_FALSE(Physics2D::Raycast({0, 10}, {1, 0}, 100, Physics2D::AllLayers));
}

TEST(Physics2DLayers, NamesMasksAndMatrix) {
    Physics2D::ResetLayers();
    Physics2D::SetLayerName(10, "Enemy");
    Physics2D::SetLayerName(11, "Player");
    EXPECT_EQ(Physics2D::NameToLayer("Enemy"), 10);
    EXPECT_EQ(Physics2D::NameToLayer("Default"), 0);
    EXPECT_EQ(Physics2D::NameToLayer("Nowhere"), -1);
    EXPECT_EQ(Physics2D::NameToLayer(""), -1) << "unnamed layers are not found by an empty name";
    EXPECT_EQ(Physics2D::LayerToName(11), "Player");
    EXPECT_EQ(Physics2D::LayerToName(40), "");
    EXPECT_EQ(Physics2D::GetMask({"Enemy", "Player", "Nowhere"}), (1 << 10) | (1 << 11));
    const int outOfRange[] = {-1, 32, 1000};
    for (int layer : outOfRange) EXPECT_EQ(Physics2D::LayerBit(layer), 0) << layer;
    EXPECT_EQ(Physics2D::LayerBit(31), static_cast<int>(1u << 31));

    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(10, 11));
    Physics2D::IgnoreLayerCollision(10, 11);
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(11, 10)) << "the matrix is symmetric";
    EXPECT_EQ(Physics2D::GetLayerCollisionMask(10) & (1 << 11), 0);
    Physics2D::SetLayerCollisionMask(12, 1 << 10);
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(12, 10));
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(12, 0));
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(0, 12));
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(-1, 0));
    Physics2D::ResetLayers();
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(10, 11));
    EXPECT_EQ(Physics2D::NameToLayer("Enemy"), -1);
}

TEST_F(PhysicsScene, ShapesMovedWhileNothingMovesByItselfAreMetWhereTheyStand) {
    // With no dynamic body the world files no shape in Box2D's tree between queries: a trigger,
    // a ray cast and a point test must still meet a unit area (static) or a projectile (kinematic)
    // where the game last put it, however many frames it walked since the tree last saw it.
    struct Case {
        const char* name;
        std::optional<RigidbodyType2D> body;
    };
    for (const Case& c :
         {Case{"static area", std::nullopt}, Case{"kinematic area", RigidbodyType2D::Kinematic}}) {
        SCOPED_TRACE(c.name);
        GameObject& area = Box("Area", {0, 0}, {1, 1}, 10, true, c.body);
        GameObject& shot = Circle("Shot", {6, 0}, 0.2f, 11, true, RigidbodyType2D::Kinematic);
        auto& heard = shot.AddComponent<Contacts>();
        Step();
        // The area walks to the shot in small steps (no step leaves Box2D's margin by much).
        for (int i = 1; i <= 60; ++i) {
            area.transform().localPosition = {0.1f * static_cast<float>(i), 0};
            Step();
        }
        EXPECT_EQ(heard.enters, std::vector<std::string>{"Area"});
        EXPECT_EQ(Physics2D::OverlapPoint({6.4f, 0}, 1 << 10), area.GetComponent<BoxCollider2D>());
        EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0}, 1 << 10), nullptr) << "found where it stood";
        const RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0}, 20, 1 << 10);
        EXPECT_EQ(hit.collider, area.GetComponent<BoxCollider2D>());
        EXPECT_NEAR(hit.distance, 5.5f, 1e-4f);
        // Moved away after the query filed it, the shot leaves it.
        area.transform().localPosition = {0, 5};
        Step();
        EXPECT_EQ(heard.exits, std::vector<std::string>{"Area"});
        GameObject::DestroyImmediate(&area);
        GameObject::DestroyImmediate(&shot);
    }
}

TEST_F(PhysicsScene, AnEmptyShapeForgetsTheBodyThatGoes) {
    // A box too small for Box2D has no fixture but remembers the body it was built on; removing
    // that body must leave the collider with no body, not a freed one (the sanitizers tell).
    GameObject& holder = Box("Holder", {0, 0}, {0, 0}, 10, true, RigidbodyType2D::Kinematic);
    auto& box = *holder.GetComponent<BoxCollider2D>();
    Step();
    holder.GetComponent<Rigidbody2D>()->SetEnabled(false);
    EXPECT_EQ(box.attachedRigidbody(), nullptr);
    box.size = {1, 1};
    Step();
    EXPECT_EQ(box.attachedRigidbody(), nullptr) << "a static collider once its body is off";
    EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0.2f}, 1 << 10), &box);
}
