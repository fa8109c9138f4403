#include "engine/physics/BoxCollider2D.h"

#include <box2d/box2d.h>

namespace engine {

b2Fixture* BoxCollider2D::CreateFixture(b2Body& body, const Affine2D& toBody, const b2FixtureDef& def) {
    const Vec2 h{size.x / 2, size.y / 2};
    const Vec2 corners[4] = {offset + Vec2{-h.x, -h.y}, offset + Vec2{h.x, -h.y}, offset + Vec2{h.x, h.y},
                             offset + Vec2{-h.x, h.y}};
    b2Vec2 points[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = toBody.Apply(corners[i]);
        points[i].Set(p.x, p.y);
    }
    // Box2D turns a degenerate hull into a 1 x 1 box; a flat or empty box has no area at all.
    if ((points[1] - points[0]).Length() < 2 * b2_linearSlop ||
        (points[3] - points[0]).Length() < 2 * b2_linearSlop)
        return nullptr;
    b2PolygonShape shape;
    shape.Set(points, 4);
    b2FixtureDef withShape = def;
    withShape.shape = &shape;
    return body.CreateFixture(&withShape);
}

}  // namespace engine
