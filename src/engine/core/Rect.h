#pragma once
// Axis-aligned rectangle: x, y of the lower-left corner (y up) or upper-left (y down) as the
// caller's space says, width and height.
#include "engine/core/Vec2.h"

namespace engine {

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;

    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    constexpr Vec2 Center() const { return {x + w / 2, y + h / 2}; }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
