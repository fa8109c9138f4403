#pragma once
// One answer of a ray cast: the collider met, where, with which surface normal, and how far along
// the ray. A hit is read in the frame it was made; keep Ref<Collider2D> if it must outlive it.
#include "engine/core/Vec2.h"

namespace engine {

class Collider2D;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vec2 point;
    Vec2 normal;
    float distance = 0;
    float fraction = 0;  // of the cast distance

    explicit operator bool() const { return collider != nullptr; }
};

}  // namespace engine
