#pragma once
// Draws the world as the main camera sees it: every enabled renderable, ordered by sorting layer,
// then order in layer, then the order in which they were first enabled.
#include <vector>

namespace engine {

class Renderable;
class Renderer;

class SceneRenderer {
public:
    static void DrawWorld(Renderer& renderer);

private:
    static inline std::vector<Renderable*> sorted_;
};

}  // namespace engine
