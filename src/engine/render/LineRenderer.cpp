#include "engine/render/LineRenderer.h"

#include "engine/render/Camera.h"
#include "engine/render/Textures.h"

namespace engine {

void LineRenderer::Draw(const Camera& camera, Renderer& renderer) {
    const Sprite& white = Textures::White();
    if (!white.valid() || points.size() < 2 || color.a <= 0) return;
    const float half = width * camera.PixelsPerUnit() / 2;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const Vec2 a = camera.WorldToScreen(points[i]), b = camera.WorldToScreen(points[i + 1]);
        const Vec2 d = b - a;
        const float len = d.Length();
        if (len <= 0) continue;
        const Vec2 n{-d.y / len * half, d.x / len * half};
        const Vec2 corners[4] = {a + n, b + n, b - n, a - n};
        renderer.DrawQuad(white.texture, white.source, corners, color);
    }
}

}  // namespace engine
