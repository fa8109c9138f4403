#pragma once
// A drawable picture: a texture and the part of it to draw, with the picture's size in pixels.
#include "engine/core/Rect.h"
#include "engine/render/Renderer.h"

namespace engine {

struct Sprite {
    TextureId texture = 0;
    Rect source;       // pixels of the texture to draw
    Vec2 pixelSize;    // size it was rasterised at
    Vec2 naturalSize;  // the picture's own size (SVG view box), for aspect ratios
    bool valid() const { return texture != 0; }
};

}  // namespace engine
