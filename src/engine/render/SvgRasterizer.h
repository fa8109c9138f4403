#pragma once
// Turns SVG pictures into RGBA pixels at the size they will be drawn, so art stays sharp on any
// screen. Used by the texture cache at load; no caller keeps librsvg types.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Vec2.h"
#include "engine/render/Renderer.h"

namespace engine {

class SvgRasterizer {
public:
    // The largest side a picture may declare or be rasterised at. Art is drawn at screen sizes; a
    // picture declaring more (a slip of a zero, or a hostile file) would ask for gigabytes of pixels.
    static constexpr int kMaxSide = 8192;

    // The picture's own size in pixels (its width and height or view box); false when it does
    // not parse or declares a side above kMaxSide.
    static bool IntrinsicSize(std::string_view svg, Vec2& size, std::string& error);
    // Renders the picture scaled to fit width x height (keeping its aspect, centred); false for a
    // side above kMaxSide.
    static bool Rasterize(std::string_view svg, int width, int height, Image32& out, std::string& error);
    // The same, handing the premultiplied 0xAARRGGBB words to `take` (with their row stride in
    // words) without making straight RGBA of them.
    static bool Rasterize(std::string_view svg, int width, int height,
                          const std::function<void(const uint32_t* argb, int stride)>& take,
                          std::string& error);
};

}  // namespace engine
