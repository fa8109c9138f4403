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
    const float pw = Vec2::Distance(m.Apply({r.x, r.y}), m.Apply({r.x + r.w, r.y}));
    const float ph = Vec2::Distance(m.Apply({r.x, r.y}), m.Apply({r.x, r.y + r.h}));
    const Sprite& sprite =
        cached_.Get(picture, static_cast<int>(std::ceil(pw)), static_cast<int>(std::ceil(ph)));
    if (!sprite.valid()) return;
    Rect source = sprite.source;
    source.w *= fill;
    renderer.DrawQuad(sprite.texture, source, corners, tint);
}

}  // namespace engine
