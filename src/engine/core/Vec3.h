#pragma once
// Three-component float vector: world positions and scales (z is kept for the game's own use;
// drawing order comes from sorting layers, not from z).
#include <cmath>

#include "engine/core/Vec2.h"

namespace engine {

struct Vec3 {
    float x = 0, y = 0, z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }

    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    // Angle of the x, y part in degrees, counter-clockwise from +x (as Transform rotations are).
    float AngleZ() const { return std::atan2(y, x) * 57.29577951308232f; }
    // Turned about the screen axis by `degrees`, counter-clockwise.
    Vec3 TurnedZ(float degrees) const {
        const float r = degrees / 57.29577951308232f;
        const float c = std::cos(r), s = std::sin(r);
        return {x * c - y * s, x * s + y * c, z};
    }
};

}  // namespace engine
