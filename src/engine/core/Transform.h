#pragma once
// Position, rotation (degrees about z) and scale of a GameObject relative to its parent, with
// world-space reads and writes through the parent chain.
#include "engine/core/Affine2D.h"
#include "engine/core/Component.h"
#include "engine/core/Vec3.h"

namespace engine {

class Transform : public Component {
public:
    Vec3 localPosition;
    float localRotation = 0;  // degrees, counter-clockwise
    Vec3 localScale = Vec3::One();

    Transform* parent() const;
    Vec3 position() const;
    void SetPosition(Vec3 world);
    Vec3 lossyScale() const;
    Affine2D LocalMatrix() const;
    Affine2D WorldMatrix() const;
    bool WantsUpdate() const override { return false; }
};

}  // namespace engine
