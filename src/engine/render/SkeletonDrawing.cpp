#include "engine/render/SkeletonDrawing.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/anim/Skeleton.h"
#include "engine/render/Renderer.h"
#include "engine/render/Textures.h"

namespace engine {
namespace {
// Corners of the unit square (v up) in the order DrawQuad takes them: TL, TR, BR, BL.
constexpr Vec2 kUnitCorners[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};

// Below this turn a picture is drawn upright: under a pixel of error at unit sizes, and the
// software renderer blits upright quads several times faster than it draws triangles.
constexpr float kSnapRadians = 1.5f * 3.14159265f / 180.f;

void Corners(const Affine2D& m, Vec2 out[4]) {
    for (int i = 0; i < 4; ++i) out[i] = m.Apply(kUnitCorners[i]);
    const Vec2 top = out[1] - out[0], side = out[3] - out[0];
    const float w = top.Length(), h = side.Length();
    if (w <= 0 || h <= 0) return;
    // Only a rectangle (no shear) that is upright or mirrored, give or take the snap angle.
    const float along = std::fabs(top.y) / w, across = std::fabs(side.x) / h;
    if (along > kSnapRadians || across > kSnapRadians ||
        std::fabs(top.x * side.x + top.y * side.y) > 0.02f * w * h)
        return;
    const Vec2 centre = (out[0] + out[2]) * 0.5f;
    const float hx = (top.x < 0 ? -w : w) / 2, hy = (side.y < 0 ? -h : h) / 2;
    out[0] = {centre.x - hx, centre.y - hy};
    out[1] = {centre.x + hx, centre.y - hy};
    out[2] = {centre.x + hx, centre.y + hy};
    out[3] = {centre.x - hx, centre.y + hy};
}
}  // namespace

int SkeletonDrawing::RasterSize(float pixels) {
    const int px = std::max(1, static_cast<int>(std::ceil(pixels)));
    if (px <= 24) return px;
    const int step = std::max(2, px / 16);
    return (px + step - 1) / step * step;
}

namespace {
// One region's picture at the size it covers on screen, its corners in `corners`; none when it is
// too small to see.
const Sprite* PictureOf(const RegionDraw& draw, const Affine2D& toScreen, Vec2 (&corners)[4]) {
    Corners(toScreen * draw.world, corners);
    const float w = Vec2::Distance(corners[0], corners[1]), h = Vec2::Distance(corners[1], corners[2]);
    if (w < 0.5f || h < 0.5f) return nullptr;
    return &Textures::Svg(draw.picture, SkeletonDrawing::RasterSize(w), SkeletonDrawing::RasterSize(h));
}
}  // namespace

void SkeletonDrawing::Draw(Renderer& renderer, const std::vector<RegionDraw>& draws, const Affine2D& toScreen,
                           Color tint) {
    if (tint.a <= 0) return;
    Vec2 corners[4];
    for (const RegionDraw& draw : draws) {
        const Color color = draw.color * tint;
        if (color.a <= 0) continue;
        const Sprite* sprite = PictureOf(draw, toScreen, corners);
        if (sprite && sprite->valid()) renderer.DrawQuad(sprite->texture, sprite->source, corners, color);
    }
}

void SkeletonDrawing::Prepare(const std::vector<RegionDraw>& draws, const Affine2D& toScreen) {
    // Also a hair either side of each size: the skeleton's place on screen rounds its sizes on
    // either side of a step.
    constexpr float kHair = 0.005f;
    Vec2 corners[4];
    for (const RegionDraw& draw : draws) {
        Corners(toScreen * draw.world, corners);
        const float w = Vec2::Distance(corners[0], corners[1]), h = Vec2::Distance(corners[1], corners[2]);
        if (w < 0.5f || h < 0.5f) continue;
        for (const float sw : {1 - kHair, 1 + kHair})
            for (const float sh : {1 - kHair, 1 + kHair})
                Textures::Svg(draw.picture, RasterSize(w * sw), RasterSize(h * sh));
    }
}

void SkeletonDrawing::PrepareAnimation(const Skeleton& skeleton, const Animation& animation,
                                       const Affine2D& toScreen) {
    constexpr float kSamplesPerSecond = 120;
    Skeleton probe = skeleton;  // a copy, so the one drawn keeps its own pose
    const int samples = std::max(1, static_cast<int>(std::ceil(animation.Duration() * kSamplesPerSecond)));
    for (int i = 0; i <= samples; ++i) {
        probe.SetToSetupPose();
        animation.Apply(probe, animation.Duration() * static_cast<float>(i) / static_cast<float>(samples));
        probe.UpdateWorldTransform();
        Prepare(probe.BuildDrawList(), toScreen);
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
