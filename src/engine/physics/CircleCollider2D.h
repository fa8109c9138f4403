#pragma once
// A circle in its object's space; a non-uniform scale uses the larger axis, as circles stay round.
#include "engine/physics/Collider2D.h"

namespace engine {

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;

protected:
    b2Fixture* CreateFixture(b2Body& body, const Affine2D& toBody, const b2FixtureDef& def) override;
    std::array<float, 2> ShapeSize() const override { return {radius, 0}; }
};

}  // namespace engine
