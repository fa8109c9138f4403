#include "engine/physics/Collider2D.h"

#include <box2d/box2d.h>

#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/physics/ContactListener2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace {
// Transform chains recomputed each step differ in the last bits as bodies move; that is no edit.
bool Near(float a, float b) { return std::fabs(a - b) <= 1e-5f * (1 + std::fabs(a) + std::fabs(b)); }

// Maps `world` into the frame of a body standing at `pose`.
Affine2D IntoBody(const Affine2D& world, const Physics2D::Pose& pose) {
    const float cs = std::cos(-pose.angle), sn = std::sin(-pose.angle);
    const float dx = world.tx - pose.position.x, dy = world.ty - pose.position.y;
    return {cs * world.a - sn * world.b, sn * world.a + cs * world.b, cs * world.c - sn * world.d,
            sn * world.c + cs * world.d, cs * dx - sn * dy,           sn * dx + cs * dy};
}

bool SameBits(const Affine2D& a, const Affine2D& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The same turn, scale and mirroring, bit for bit: only the place may differ.
bool SameLinear(const Affine2D& a, const Affine2D& b) {
    return std::memcmp(&a.a, &b.a, sizeof a.a) == 0 && std::memcmp(&a.b, &b.b, sizeof a.b) == 0 &&
           std::memcmp(&a.c, &b.c, sizeof a.c) == 0 && std::memcmp(&a.d, &b.d, sizeof a.d) == 0;
}
}  // namespace

bool Collider2D::Built::operator==(const Built& o) const {
    return Near(toBody.a, o.toBody.a) && Near(toBody.b, o.toBody.b) && Near(toBody.c, o.toBody.c) &&
           Near(toBody.d, o.toBody.d) && Near(toBody.tx, o.toBody.tx) && Near(toBody.ty, o.toBody.ty) &&
           size == o.size && offset == o.offset && isTrigger == o.isTrigger && density == o.density &&
           friction == o.friction && bounciness == o.bounciness;
}

Collider2D::Collider2D() { Physics2D::CountExisting(1, 0); }

Collider2D::~Collider2D() {
    ReleaseFixture();
    ReleaseOwnBody();
    Physics2D::Remove(*this);
    Physics2D::CountExisting(-1, 0);
}

void Collider2D::OnEnable() {
    contactId_ = Physics2D::NextContactId();
    Physics2D::Add(*this);
}

void Collider2D::OnDisable() {
    ReleaseFixture();
    ReleaseOwnBody();
    Physics2D::Remove(*this);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    if (!body_ || body_ == ownBody_) return nullptr;
    return reinterpret_cast<Rigidbody2D*>(body_->GetUserData().pointer);
}

bool Collider2D::OverlapPoint(Vec2 point) const {
    Physics2D::SyncAll();
    return fixture_ && fixture_->TestPoint({point.x, point.y});
}

void Collider2D::ReleaseFixture() {
    if (fixture_ && body_)
        if (Physics2D::World()) body_->DestroyFixture(fixture_);
    fixture_ = nullptr;
    body_ = nullptr;
    boundsKnown_ = false;
    SetEmptyShape(false);
}

void Collider2D::SetEmptyShape(bool empty) {
    if (empty == emptyShape_) return;
    emptyShape_ = empty;
    Physics2D::CountEmptyShape(empty ? 1 : -1);
}

void Collider2D::ReleaseOwnBody() {
    poseBehind_ = false;
    if (!ownBody_) return;
    if (body_ == ownBody_) {  // the body takes its fixture with it
        fixture_ = nullptr;
        body_ = nullptr;
        SetEmptyShape(false);
    }
    if (b2World* world = Physics2D::World()) world->DestroyBody(ownBody_);
    ownBody_ = nullptr;
}

Rigidbody2D* Collider2D::RigidbodyAbove() {
    if (rigidbodyVersion_ != GameObject::StructureVersion()) {
        rigidbodyAbove_ = gameObject().GetComponentInParent<Rigidbody2D>();
        rigidbodyVersion_ = GameObject::StructureVersion();
    }
    return rigidbodyAbove_;
}

uint64_t Collider2D::ListenerMask() {
    if (listenersVersion_ != GameObject::StructureVersion()) {
        const auto& components = gameObject().components();
        listenerMask_ = 0;
        if (components.size() > 63) {
            listenerMask_ = kManyComponents;
        } else {
            for (size_t i = 0; i < components.size(); ++i)
                if (dynamic_cast<ContactListener2D*>(components[i].get())) listenerMask_ |= uint64_t{1} << i;
        }
        listenersVersion_ = GameObject::StructureVersion();
    }
    return listenerMask_;
}

void Collider2D::PlacePose() {
    if (!poseBehind_) return;
    poseBehind_ = false;
    if (ownBody_ && (ownBody_->GetPosition().x != ownPosition_.x ||
                     ownBody_->GetPosition().y != ownPosition_.y || ownBody_->GetAngle() != ownAngle_))
        ownBody_->SetTransform({ownPosition_.x, ownPosition_.y}, ownAngle_);
}

b2Transform Collider2D::PlacedAt() const {
    if (body_ && body_ == ownBody_)
        return poseBehind_ ? b2Transform({ownPosition_.x, ownPosition_.y}, b2Rot(ownAngle_))
                           : ownBody_->GetTransform();
    if (const Rigidbody2D* rigidbody = attachedRigidbody()) return rigidbody->PlacedAt();
    return body_ ? body_->GetTransform() : b2Transform({0, 0}, b2Rot(0));
}

void Collider2D::Sync(bool movePoses) {
    b2World* world = Physics2D::World();
    if (!world) return;
    const Rigidbody2D* rigidbody = RigidbodyAbove();
    const bool onBody = rigidbody && rigidbody->body_;
    // Called in the world's read pass (Physics2D::Sync), where an unmoved chain costs nothing.
    uint64_t ownStamp = 0, bodyStamp = 0;
    const Affine2D own = transform().PassWorldMatrix(&ownStamp);
    const bool bodyElsewhere = onBody && &rigidbody->transform() != &transform();
    const Affine2D bodyWorld = bodyElsewhere ? rigidbody->transform().PassWorldMatrix(&bodyStamp) : own;
    if (!bodyElsewhere) bodyStamp = ownStamp;
    const int layer = gameObject().layer;
    const b2Body* target = onBody ? rigidbody->body_ : ownBody_;
    const bool sameShape = target && body_ == target && ShapeSize() == built_.size &&
                           offset == built_.offset && isTrigger == built_.isTrigger &&
                           density == built_.density && friction == built_.friction &&
                           bounciness == built_.bounciness;
    // The same stamps are the same matrices; other stamps may still hold the same bits.
    if (sameShape && ((ownStamp == seenStamp_ && bodyStamp == seenBodyStamp_) ||
                      (SameBits(own, seenWorld_) && SameBits(bodyWorld, seenBodyWorld_)))) {
        seenStamp_ = ownStamp;
        seenBodyStamp_ = bodyStamp;
        if (fixture_ && layer != builtLayer_) fixture_->Refilter();
        builtLayer_ = layer;
        if (movePoses) PlacePose();
        return;
    }
    if (sameShape && !onBody && SameLinear(own, seenWorld_)) {
        // A static collider that only moved (a unit walking): its own body stands on its place with
        // the same angle, so the shape on it stays as built.
        seenWorld_ = seenBodyWorld_ = own;
        seenStamp_ = seenBodyStamp_ = ownStamp;
        boundsKnown_ = false;
        if (own.tx != ownPosition_.x || own.ty != ownPosition_.y) poseBehind_ = true;
        ownPosition_ = {own.tx, own.ty};
        if (movePoses) PlacePose();
        if (fixture_ && layer != builtLayer_) fixture_->Refilter();
        builtLayer_ = layer;
        return;
    }
    if (sameShape && onBody && &rigidbody->transform() == &transform() && SameLinear(own, seenWorld_)) {
        // A shape on its own object's body that only moved (a projectile in flight): in the body's
        // frame it stands as it was built, which depends on the turn, scale and mirroring alone.
        seenWorld_ = seenBodyWorld_ = own;
        seenStamp_ = seenBodyStamp_ = ownStamp;
        boundsKnown_ = false;
        ReleaseOwnBody();
        if (fixture_ && layer != builtLayer_) fixture_->Refilter();
        builtLayer_ = layer;
        return;
    }
    seenWorld_ = own;
    seenBodyWorld_ = bodyWorld;
    seenStamp_ = ownStamp;
    seenBodyStamp_ = bodyStamp;
    boundsKnown_ = false;

    const Physics2D::Pose frame = Physics2D::PoseOf(bodyWorld);
    b2Body* into = nullptr;
    if (onBody) {
        ReleaseOwnBody();
        into = rigidbody->body_;
    } else {
        if (!ownBody_) {
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position.Set(frame.position.x, frame.position.y);
            def.angle = frame.angle;
            ownBody_ = world->CreateBody(&def);
            poseBehind_ = false;
        } else if (ownPosition_ != frame.position || ownAngle_ != frame.angle) {
            poseBehind_ = true;
        }
        ownPosition_ = frame.position;
        ownAngle_ = frame.angle;
        if (movePoses) PlacePose();
        into = ownBody_;
    }

    const Built wanted{IntoBody(own, frame), ShapeSize(), offset, isTrigger, density, friction, bounciness};
    if (body_ == into && wanted == built_) {
        if (fixture_ && layer != builtLayer_) fixture_->Refilter();
        builtLayer_ = layer;
        return;
    }
    ReleaseFixture();
    b2FixtureDef def;
    def.isSensor = isTrigger;
    def.density = density;
    def.friction = friction;
    def.restitution = bounciness;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    fixture_ = CreateFixture(*into, wanted.toBody, def);
    body_ = into;  // also when the shape is empty, so an unchanged empty shape is not retried
    SetEmptyShape(fixture_ == nullptr);
    built_ = wanted;
    builtLayer_ = layer;
}

}  // namespace engine
