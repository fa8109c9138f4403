#pragma once
// Draws a skeleton's region attachments through the texture cache: each picture rasterised near
// the size it covers on screen and drawn as one quad (rotated, scaled or mirrored as its bone is).
// Shared by the world renderer (SkeletonRenderer) and the interface one (SkeletonGraphic).
#include <vector>

#include "engine/anim/RegionDraw.h"
#include "engine/core/Affine2D.h"
#include "engine/core/Color.h"
#include "engine/core/Rect.h"

namespace engine {

class Animation;
class Renderer;
class Skeleton;

class SkeletonDrawing {
public:
    // `toScreen` maps the skeleton's world space to screen pixels (y down).
    static void Draw(Renderer& renderer, const std::vector<RegionDraw>& draws, const Affine2D& toScreen,
                     Color tint);
    // Rasterises the pictures Draw would draw, drawing nothing: for a skeleton about to appear in
    // the middle of a battle, so its first frames do not rasterise.
    static void Prepare(const std::vector<RegionDraw>& draws, const Affine2D& toScreen);
    // Prepare for every pose of `animation` over its length, sampled twice a frame at 60 frames a
    // second (attacks play at up to twice their speed), posed on a copy of `skeleton`.
    static void PrepareAnimation(const Skeleton& skeleton, const Animation& animation,
                                 const Affine2D& toScreen);
    // The screen rectangle (y down) that the pictures cover; empty when there are none.
    static Rect Bounds(const std::vector<RegionDraw>& draws, const Affine2D& toScreen);
    // Raster size for a picture covering `pixels` on screen: exact when small, else in steps of
    // about 1/16 so that breathing and squash keys reuse a few textures instead of one per frame.
    static int RasterSize(float pixels);
};

}  // namespace engine
