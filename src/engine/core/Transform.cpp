#include "engine/core/Transform.h"

#include <cstring>

#include "engine/core/GameObject.h"

namespace engine {

Transform* Transform::parent() const {
    GameObject* p = gameObject().parent();
    return p ? &p->transform() : nullptr;
}

Affine2D Transform::LocalMatrix() const {
    const Pose pose{localPosition.x, localPosition.y, localRotation, localScale.x, localScale.y};
    // Compared as bits: -0 and 0 give matrices that differ in the sign of a zero.
    if (!made_ || std::memcmp(&pose, &madeFrom_, sizeof pose) != 0) {
        local_ = Affine2D::TRS({pose.x, pose.y}, pose.rotation, {pose.scaleX, pose.scaleY});
        madeFrom_ = pose;
        made_ = true;
    }
    return local_;
}

Affine2D Transform::WorldMatrix() const {
    Affine2D m = LocalMatrix();
    for (const Transform* p = parent(); p; p = p->parent()) m = p->LocalMatrix() * m;
    return m;
}

uint64_t Transform::RefreshInPass() const {
    if (passSeen_ == readPass_) return passStamp_;
    const Transform* p = parent();
    const uint64_t parentStamp = p ? p->RefreshInPass() : 0;
    const Pose pose{localPosition.x, localPosition.y, localRotation, localScale.x, localScale.y};
    if (passStamp_ == 0 || p != passParent_ || parentStamp != passParentStamp_ ||
        std::memcmp(&pose, &passPose_, sizeof pose) != 0) {
        passWorld_ = WorldMatrix();  // the chain multiplied as ever, so the bits stay WorldMatrix's
        passPose_ = pose;
        passParent_ = p;
        passParentStamp_ = parentStamp;
        passStamp_ = nextStamp_++;
    }
    passSeen_ = readPass_;
    return passStamp_;
}

const Affine2D& Transform::PassWorldMatrix(uint64_t* stamp) const {
    const uint64_t s = RefreshInPass();
    if (stamp) *stamp = s;
    return passWorld_;
}

Vec3 Transform::position() const {
    const Transform* p = parent();
    if (!p) return localPosition;
    const Vec2 w = p->WorldMatrix().Apply(localPosition.xy());
    float z = localPosition.z;
    for (; p; p = p->parent()) z += p->localPosition.z;
    return {w.x, w.y, z};
}

void Transform::SetPosition(Vec3 world) {
    const Transform* p = parent();
    if (!p) {
        localPosition = world;
        return;
    }
    const Vec2 local = p->WorldMatrix().Inverse().Apply(world.xy());
    localPosition = {local.x, local.y, world.z - (p->position().z)};
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale;
    for (const Transform* p = parent(); p; p = p->parent())
        s = {s.x * p->localScale.x, s.y * p->localScale.y, s.z * p->localScale.z};
    return s;
}

}  // namespace engine
