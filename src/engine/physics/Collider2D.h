#pragma once
// Base of the collider shapes. A collider joins the physics world while it is active and enabled
// and leaves it on disable or destruction. Its shape follows its object's Transform (position,
// rotation, scale, mirroring); shape, trigger flag, material and layer changes are picked up at
// the next step or query. Contacts are delivered to ContactListener2D components on its object.
#include <array>
#include <cstdint>

#include "engine/core/Affine2D.h"
#include "engine/core/Component.h"
#include "engine/core/Vec2.h"

class b2Body;
class b2Fixture;
struct b2FixtureDef;
struct b2Transform;

namespace engine {

class Rigidbody2D;

class Collider2D : public Component {
public:
    bool isTrigger = false;
    Vec2 offset;
    float density = 1;
    float friction = 0.4f;
    float bounciness = 0;

    Collider2D();
    ~Collider2D() override;

    // The body this collider is part of, or nullptr for a static collider.
    Rigidbody2D* attachedRigidbody() const;
    bool OverlapPoint(Vec2 point) const;
    // Names this enabled period of the collider; a new one on every enable.
    uint64_t contactId() const { return contactId_; }
    // Which of its object's components are contact listeners, bit i for the i-th; worked out
    // again only when some object gains or loses a component. kManyComponents for an object of
    // more than 63, whose listeners are looked for one by one.
    uint64_t ListenerMask();
    static constexpr uint64_t kManyComponents = ~uint64_t{0};

    void OnEnable() override;
    void OnDisable() override;
    bool WantsUpdate() const override { return false; }

protected:
    // Adds the fixture to `body`; `toBody` maps this object's local space into the body's frame.
    virtual b2Fixture* CreateFixture(b2Body& body, const Affine2D& toBody, const b2FixtureDef& def) = 0;
    // The shape's own size fields, compared between steps to notice edits.
    virtual std::array<float, 2> ShapeSize() const = 0;

private:
    friend class Physics2D;
    friend class Rigidbody2D;
    struct Built {
        Affine2D toBody;
        std::array<float, 2> size{};
        Vec2 offset;
        bool isTrigger = false;
        float density = 0, friction = 0, bounciness = 0;
        bool operator==(const Built&) const;
    };
    // Brings the fixture up to date with the Transform. With `movePoses` false a static collider's
    // own body is only told where it should stand (PlacedAt); Box2D sees it at the next PlacePose.
    void Sync(bool movePoses = true);
    // Moves the own body to where the last Sync put it, if it is not there yet.
    void PlacePose();
    // Where this collider's shape stands in the world now, whether or not Box2D was told yet.
    b2Transform PlacedAt() const;
    void ReleaseFixture();
    void ReleaseOwnBody();
    void SetEmptyShape(bool empty);
    // The Rigidbody2D on this object or above it, enabled or not; looked up again only when the
    // tree changed.
    Rigidbody2D* RigidbodyAbove();

    b2Fixture* fixture_ = nullptr;
    b2Body* body_ = nullptr;     // the body holding fixture_
    b2Body* ownBody_ = nullptr;  // static body used when no Rigidbody2D is above this object
    Built built_;
    int builtLayer_ = 0;
    // What the last Sync saw: the world matrices of this object and of the body's object. The
    // same bits give the same fixture, so a collider that did not move skips the rebuild checks.
    Affine2D seenWorld_, seenBodyWorld_;
    uint64_t seenStamp_ = 0, seenBodyStamp_ = 0;  // their stamps in the read pass (Transform)
    // The pose ownBody_ stands at once placed; poseBehind_ while Box2D still has it elsewhere.
    Vec2 ownPosition_;
    float ownAngle_ = 0;
    bool poseBehind_ = false;
    bool emptyShape_ = false;  // built on body_ without a fixture (counted by Physics2D)
    // A static collider's bounds where it stands (lower x, lower y, upper x, upper y), kept by the
    // trigger search until the collider moves or is rebuilt.
    std::array<float, 4> bounds_{};
    std::array<float, 4> boundsAt_{};  // the pose they were found at: x, y, sine, cosine
    bool boundsKnown_ = false;
    Rigidbody2D* rigidbodyAbove_ = nullptr;
    uint64_t rigidbodyVersion_ = 0;
    uint64_t listenerMask_ = 0;
    uint64_t listenersVersion_ = 0;
    // Fresh on every enable, so a collider pooled and handed out again starts new contacts.
    uint64_t contactId_ = 0;
    size_t physicsIndex_ = 0;
    bool registered_ = false;
};

}  // namespace engine
