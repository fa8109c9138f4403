#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/render/Textures.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Image::DrawUi(Renderer& renderer, const RectTransform& rt, float alpha) {
    const Color tint = color.WithAlpha(color.a * alpha);
    if (tint.a <= 0) return;
    if (type == Type::Sliced && !picture.empty() && border > 0) return DrawSliced(renderer, rt, tint);
    Rect r = rt.rect();
    const Affine2D& m = rt.toScreen();
    if (preserveAspect && !picture.empty()) {
        const Vec2 natural = Textures::SvgSize(picture);
        if (natural.x > 0 && natural.y > 0) {
            const float scale = std::min(r.w / natural.x, r.h / natural.y);
            const Vec2 c = r.Center();
            r = {c.x - natural.x * scale / 2, c.y - natural.y * scale / 2, natural.x * scale,
                 natural.y * scale};
        }
    }
    const float fill = type == Type::Filled ? std::clamp(fillAmount, 0.f, 1.f) : 1.f;
    if (fill <= 0) return;
    const float right = r.x + r.w * fill;
    // Canvas space is y up; corners go top-left, top-right, bottom-right, bottom-left.
    const Vec2 corners[4] = {m.Apply({r.x, r.y + r.h}), m.Apply({right, r.y + r.h}), m.Apply({right, r.y}),
                             m.Apply({r.x, r.y})};
    if (picture.empty()) {
        const Sprite& white = Textures::White();
        if (white.valid()) renderer.DrawQuad(white.texture, white.source, corners, tint);
        return;
    }
    const float pw = Vec2::Distance(m.Apply({r.x, r.y}), m.Apply({r.x + r.w, r.y})) / RasterScaleX();
    const float ph = Vec2::Distance(m.Apply({r.x, r.y}), m.Apply({r.x, r.y + r.h})) / RasterScaleY();
    const Sprite& sprite =
        cached_.Get(picture, static_cast<int>(std::ceil(pw)), static_cast<int>(std::ceil(ph)));
    if (!sprite.valid()) return;
    Rect source = sprite.source;
    source.w *= fill;
    renderer.DrawQuad(sprite.texture, source, corners, tint);
}

void Image::DrawSliced(Renderer& renderer, const RectTransform& rt, Color tint) {
    const Vec2 natural = Textures::SvgSize(picture);
    if (natural.x <= 0 || natural.y <= 0) return;
    const Rect r = rt.rect();
    const Affine2D& m = rt.toScreen();
    // Rasterised at the drawn density rounded up to a quarter step: a panel that grows as it opens
    // reuses two or three textures instead of one per frame.
    const float density = std::sqrt(m.a * m.a + m.b * m.b);
    const float k = std::max(0.25f, std::ceil(density * 4) / 4);
    const Sprite& sprite = cached_.Get(picture, static_cast<int>(std::ceil(natural.x * k)),
                                       static_cast<int>(std::ceil(natural.y * k)));
    if (!sprite.valid()) return;
    // Corners keep their size unless the rectangle is too small for two of them.
    const float b = std::min({border, r.w / 2, r.h / 2, natural.x / 2, natural.y / 2});
    const Rect& src = sprite.source;
    const float sb = b * src.w / natural.x, sbh = b * src.h / natural.y;
    const float sx[4] = {src.x, src.x + sb, src.x + src.w - sb, src.x + src.w};
    const float sy[4] = {src.y, src.y + sbh, src.y + src.h - sbh, src.y + src.h};  // texture rows, top first
    const float dx[4] = {r.x, r.x + b, r.x + r.w - b, r.x + r.w};
    const float dy[4] = {r.y + r.h, r.y + r.h - b, r.y + b, r.y};  // canvas, y up: top first
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            if (dx[col + 1] <= dx[col] || dy[row] <= dy[row + 1]) continue;
            const Rect source{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
            const Vec2 corners[4] = {m.Apply({dx[col], dy[row]}), m.Apply({dx[col + 1], dy[row]}),
                                     m.Apply({dx[col + 1], dy[row + 1]}), m.Apply({dx[col], dy[row + 1]})};
            renderer.DrawQuad(sprite.texture, source, corners, tint);
        }
}

}  // namespace engine
