#pragma once
// The renderer the running game draws with, reachable by components (sprites, text) that create
// textures. Set by the App at start-up, or by a test.
#include "engine/render/Renderer.h"

namespace engine {

class Graphics {
public:
    static void SetRenderer(Renderer* renderer) { renderer_ = renderer; }
    static Renderer* renderer() { return renderer_; }

private:
    static inline Renderer* renderer_ = nullptr;
};

}  // namespace engine
