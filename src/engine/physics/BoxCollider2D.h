#pragma once
// An axis-aligned box in its object's space (rotated, scaled and mirrored with it): unit contact
// areas, slots, the arena walls.
#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
public:
    Vec2 size{1, 1};

protected:
    b2Fixture* CreateFixture(b2Body& body, const Affine2D& toBody, const b2FixtureDef& def) override;
    std::array<float, 2> ShapeSize() const override { return {size.x, size.y}; }
};

}  // namespace engine
