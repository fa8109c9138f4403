#pragma once
// A polyline of world points drawn as a band `width` world units wide (laser beams, the bonus
// merge line).
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vec3.h"
#include "engine/render/Renderable.h"

namespace engine {

class LineRenderer : public Renderable {
public:
    std::vector<Vec3> points;  // world space
    float width = 0.1f;
    Color color = Color::White();

    void Draw(const Camera& camera, Renderer& renderer) override;
};

}  // namespace engine
