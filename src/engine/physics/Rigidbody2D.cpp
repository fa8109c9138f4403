#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <bit>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics2D.h"

namespace engine {
namespace {
b2BodyType ToB2(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
        default:
            return b2_dynamicBody;
    }
}
constexpr float kDegrees = 180.f / 3.14159265358979f;
}  // namespace

Rigidbody2D::Rigidbody2D() { Physics2D::CountExisting(0, 1); }

Rigidbody2D::~Rigidbody2D() {
    Release();
    Physics2D::CountExisting(0, -1);
}

void Rigidbody2D::OnEnable() {
    b2World* world = Physics2D::World();
    if (!world || body_) return;
    const Physics2D::Pose pose = Physics2D::PoseOf(transform());
    b2BodyDef def;
    def.type = ToB2(bodyType);
    def.position.Set(pose.position.x, pose.position.y);
    def.angle = pose.angle;
    def.gravityScale = gravityScale;
    def.linearDamping = linearDrag;
    def.angularDamping = angularDrag;
    def.fixedRotation = freezeRotation;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = world->CreateBody(&def);
    builtType_ = bodyType;
    builtFreezeRotation_ = freezeRotation;
    writtenPosition_ = pose.position;
    writtenAngle_ = pose.angle;
    Physics2D::Add(*this);
}

void Rigidbody2D::OnDisable() { Release(); }

void Rigidbody2D::Release() {
    poseBehind_ = false;
    Physics2D::Remove(*this);
    if (body_)
        if (b2World* world = Physics2D::World()) world->DestroyBody(body_);
    body_ = nullptr;
}

Vec2 Rigidbody2D::velocity() const {
    if (!body_) return {};
    const b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    if (body_) body_->SetLinearVelocity({v.x, v.y});
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    if (!body_) return;
    // Colliders join their body at the next step; a push given before (as the body appears) must
    // already meet their mass, not the unit mass of a body without shapes.
    Physics2D::SyncAll();
    if (mode == ForceMode2D::Impulse)
        body_->ApplyLinearImpulseToCenter({force.x, force.y}, true);
    else
        body_->ApplyForceToCenter({force.x, force.y}, true);
}

Vec2 Rigidbody2D::position() const {
    if (!body_) return transform().position().xy();
    if (poseBehind_) return writtenPosition_;
    const b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
}

bool Rigidbody2D::IsAwake() const { return body_ && body_->IsAwake(); }

void Rigidbody2D::ApplySettings() {
    if (!body_) return;
    if (builtType_ != bodyType) {
        body_->SetType(ToB2(bodyType));
        builtType_ = bodyType;
    }
    if (builtFreezeRotation_ != freezeRotation) {
        body_->SetFixedRotation(freezeRotation);
        builtFreezeRotation_ = freezeRotation;
    }
    body_->SetGravityScale(gravityScale);
    body_->SetLinearDamping(linearDrag);
    body_->SetAngularDamping(angularDrag);
}

void Rigidbody2D::PlacePose() {
    if (!poseBehind_ || !body_) return;
    poseBehind_ = false;
    body_->SetTransform({writtenPosition_.x, writtenPosition_.y}, writtenAngle_);
    body_->SetAwake(true);
}

b2Transform Rigidbody2D::PlacedAt() const {
    if (!body_) return b2Transform({0, 0}, b2Rot(0));
    return poseBehind_ ? b2Transform({writtenPosition_.x, writtenPosition_.y}, b2Rot(writtenAngle_))
                       : body_->GetTransform();
}

void Rigidbody2D::ReadTransform(bool movePoses) {
    if (!body_) return;
    // Only a Transform the game changed since the last step moves the body there; otherwise the
    // body keeps its own, more precise pose.
    // In the world's read pass (Physics2D::Sync): the pose is worked out again only when the
    // object's matrix may have changed.
    uint64_t stamp = 0;
    const Affine2D& world = transform().PassWorldMatrix(&stamp);
    if (stamp != readStamp_) {
        // The angle comes from the turn alone: a body that only moved keeps it (no arc tangent).
        if (readStamp_ == 0 || std::bit_cast<uint32_t>(world.a) != std::bit_cast<uint32_t>(readTurn_[0]) ||
            std::bit_cast<uint32_t>(world.b) != std::bit_cast<uint32_t>(readTurn_[1])) {
            readAngle_ = Physics2D::PoseOf(world).angle;
            readTurn_ = {world.a, world.b};
        }
        readPosition_ = {world.tx, world.ty};
        readStamp_ = stamp;
    }
    const Physics2D::Pose pose{readPosition_, readAngle_};
    if (pose.position != writtenPosition_ || pose.angle != writtenAngle_) {
        writtenPosition_ = pose.position;
        writtenAngle_ = pose.angle;
        poseBehind_ = true;
    }
    if (!movePoses) return;
    PlacePose();
    positionBeforeStep_ = position();
    angleBeforeStep_ = body_->GetAngle();
}

void Rigidbody2D::WriteTransform() {
    if (!body_) return;
    const Vec2 p = position();
    const float angle = body_->GetAngle();
    if (p == positionBeforeStep_ && angle == angleBeforeStep_) return;
    Transform& t = transform();
    t.SetPosition({p.x, p.y, t.position().z});
    // The delta, not the angle: a mirrored object reads as turned by half a turn.
    if (!freezeRotation) t.localRotation += (angle - angleBeforeStep_) * kDegrees;
    const Physics2D::Pose written = Physics2D::PoseOf(t);
    writtenPosition_ = written.position;
    writtenAngle_ = written.angle;
}

}  // namespace engine
