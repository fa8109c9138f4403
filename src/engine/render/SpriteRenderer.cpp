#include "engine/render/SpriteRenderer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Textures.h"

namespace engine {

Vec2 SpriteRenderer::DrawSize() const {
    if (size.y != 0 || picture.empty()) return size;
    const Vec2 natural = Textures::SvgSize(picture);
    return {size.x, natural.x > 0 ? size.x * natural.y / natural.x : size.x};
}

void SpriteRenderer::Draw(const Camera& camera, Renderer& renderer) {
    if (color.a <= 0) return;
    Vec2 corners[4];
    const Sprite& sprite = Picture(camera, corners);
    if (sprite.valid()) renderer.DrawQuad(sprite.texture, sprite.source, corners, color);
}

void SpriteRenderer::PreparePicture(const Camera& camera) {
    Vec2 corners[4];
    Picture(camera, corners);
}

const Sprite& SpriteRenderer::Picture(const Camera& camera, Vec2 (&corners)[4]) {
    const Vec2 s = DrawSize();
    const Affine2D m = transform().WorldMatrix();
    const float x0 = -pivot.x * s.x, x1 = (1 - pivot.x) * s.x;
    const float y0 = -pivot.y * s.y, y1 = (1 - pivot.y) * s.y;
    const float left = flipX ? x1 : x0, right = flipX ? x0 : x1;
    const float bottom = flipY ? y1 : y0, top = flipY ? y0 : y1;
    corners[0] = camera.WorldToScreen(m.Apply({left, top}));
    corners[1] = camera.WorldToScreen(m.Apply({right, top}));
    corners[2] = camera.WorldToScreen(m.Apply({right, bottom}));
    corners[3] = camera.WorldToScreen(m.Apply({left, bottom}));
    if (picture.empty()) return Textures::White();
    float pw = Vec2::Distance(corners[0], corners[1]), ph = Vec2::Distance(corners[1], corners[2]);
    if (rasterSize.x > 0) {
        pw = rasterSize.x;
        ph = rasterSize.y;
        if (ph <= 0) {
            const Vec2 natural = Textures::SvgSize(picture);
            ph = natural.x > 0 ? pw * natural.y / natural.x : pw;
        }
    }
    return cached_.Get(picture, static_cast<int>(std::ceil(pw)), static_cast<int>(std::ceil(ph)));
}

}  // namespace engine
