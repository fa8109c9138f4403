#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

namespace engine {

Transform* Transform::parent() const {
    GameObject* p = gameObject().parent();
    return p ? &p->transform() : nullptr;
}

Affine2D Transform::LocalMatrix() const {
    return Affine2D::TRS(localPosition.xy(), localRotation, {localScale.x, localScale.y});
}

Affine2D Transform::WorldMatrix() const {
    Affine2D m = LocalMatrix();
    for (const Transform* p = parent(); p; p = p->parent()) m = p->LocalMatrix() * m;
    return m;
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
