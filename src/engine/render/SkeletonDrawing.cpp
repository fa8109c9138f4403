#include "engine/render/SkeletonDrawing.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/render/Textures.h"

namespace engine {
namespace {
// Corners of the unit square (v up) in the order DrawQuad takes them: TL, TR, BR, BL.
constexpr Vec2 kUnitCorners[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};

void Corners(const Affine2D& m, Vec2 out[4]) {
    for (int i = 0; i < 4; ++i) out[i] = m.Apply(kUnitCorners[i]);
    // Within a hundredth of a pixel of upright, make it exactly upright: the software renderer
    // blits upright quads far faster than it draws triangles.
    if (std::fabs(out[0].y - out[1].y) < 0.01f && std::fabs(out[0].x - out[3].x) < 0.01f) {
        out[1].y = out[0].y;
        out[3].x = out[0].x;
        out[2] = {out[1].x, out[3].y};
    }
}
}  // namespace

int SkeletonDrawing::RasterSize(float pixels) {
    const int px = std::max(1, static_cast<int>(std::ceil(pixels)));
    if (px <= 24) return px;
    const int step = std::max(2, px / 16);
    return (px + step - 1) / step * step;
}

void SkeletonDrawing::Draw(Renderer& renderer, const std::vector<RegionDraw>& draws, const Affine2D& toScreen,
                           Color tint) {
    if (tint.a <= 0) return;
    Vec2 corners[4];
    for (const RegionDraw& draw : draws) {
        const Color color = draw.color * tint;
        if (color.a <= 0) continue;
        Corners(toScreen * draw.world, corners);
        const float w = Vec2::Distance(corners[0], corners[1]), h = Vec2::Distance(corners[1], corners[2]);
        if (w < 0.5f || h < 0.5f) continue;
        const Sprite& sprite = Textures::Svg(draw.picture, RasterSize(w), RasterSize(h));
        if (sprite.valid()) renderer.DrawQuad(sprite.texture, sprite.source, corners, color);
    }
}

Rect SkeletonDrawing::Bounds(const std::vector<RegionDraw>& draws, const Affine2D& toScreen) {
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    Vec2 corners[4];
    for (const RegionDraw& draw : draws) {
        Corners(toScreen * draw.world, corners);
        for (const Vec2& c : corners) {
            x0 = std::min(x0, c.x), y0 = std::min(y0, c.y);
            x1 = std::max(x1, c.x), y1 = std::max(y1, c.y);
        }
    }
    if (x0 > x1) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
