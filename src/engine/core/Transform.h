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
    // Its scale animates (an opening popup, a pulsing glow): interface pictures under it are
    // rasterised as if it stood at scale 1 and their quads scaled, so the animation makes one
    // raster of each picture instead of one, and one cached texture, for every size it passes.
    bool scaleAnimates = false;

    Transform* parent() const;
    Vec3 position() const;
    void SetPosition(Vec3 world);
    Vec3 lossyScale() const;
    Affine2D LocalMatrix() const;
    Affine2D WorldMatrix() const;
    bool WantsUpdate() const override { return false; }

    // For a pass over many objects in which no Transform is written (the physics world reading
    // where every collider stands, each frame): each object's chain of parents is checked once a
    // pass, and a chain whose poses did not change gives the matrix it gave before, so a board of
    // objects standing still costs a comparison each. BeginReadPass starts a pass; PassWorldMatrix
    // is WorldMatrix, bit for bit, and `stamp` changes whenever the matrix may have.
    static void BeginReadPass() { ++readPass_; }
    const Affine2D& PassWorldMatrix(uint64_t* stamp = nullptr) const;

private:
    // The fields public above are written freely, so there is no dirty flag: the last local matrix
    // is kept with the exact bits it was made from, and most objects keep their pose for many
    // frames (a rotation costs a sine and a cosine).
    struct Pose {
        float x, y, rotation, scaleX, scaleY;
    };
    mutable Pose madeFrom_{};
    mutable Affine2D local_;
    mutable bool made_ = false;

    uint64_t RefreshInPass() const;  // brings the pass's matrix up to date; its stamp
    mutable Affine2D passWorld_;
    mutable Pose passPose_{};
    mutable const Transform* passParent_ = nullptr;
    mutable uint64_t passParentStamp_ = 0;
    mutable uint64_t passStamp_ = 0;  // 0 until the first pass that reads this object
    mutable uint64_t passSeen_ = 0;   // the pass that last checked the chain
    static inline uint64_t readPass_ = 1;
    static inline uint64_t nextStamp_ =
        1;  // stamps are never reused, so a new parent at an old address differs
};

}  // namespace engine
