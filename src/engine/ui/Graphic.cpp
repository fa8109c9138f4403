#include "engine/ui/Graphic.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

namespace {
float RestOf(float scale) {
    const float s = std::fabs(scale);
    return s > 1e-4f ? s : 1.f;
}
}  // namespace

float Graphic::RasterScaleX() const { return RasterScale(0); }
float Graphic::RasterScaleY() const { return RasterScale(1); }

float Graphic::RasterScale(int axis) const {
    float scale = 1.f;
    const Transform* own = &transform();
    for (const Transform* t = own; t; t = t->parent())
        if (t->scaleAnimates || (t == own && rasterAtRestScale))
            scale *= RestOf(axis == 0 ? t->localScale.x : t->localScale.y);
    return scale;
}

}  // namespace engine
