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

float Graphic::RasterScaleX() const { return rasterAtRestScale ? RestOf(transform().localScale.x) : 1.f; }
float Graphic::RasterScaleY() const { return rasterAtRestScale ? RestOf(transform().localScale.y) : 1.f; }

}  // namespace engine
