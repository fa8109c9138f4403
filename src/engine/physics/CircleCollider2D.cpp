#include "engine/physics/CircleCollider2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace engine {

b2Fixture* CircleCollider2D::CreateFixture(b2Body& body, const Affine2D& toBody, const b2FixtureDef& def) {
    const float scale = std::max(std::hypot(toBody.a, toBody.b), std::hypot(toBody.c, toBody.d));
    const float r = radius * scale;
    if (!(r > b2_linearSlop)) return nullptr;
    b2CircleShape shape;
    const Vec2 center = toBody.Apply(offset);
    shape.m_p.Set(center.x, center.y);
    shape.m_radius = r;
    b2FixtureDef withShape = def;
    withShape.shape = &shape;
    return body.CreateFixture(&withShape);
}

}  // namespace engine
