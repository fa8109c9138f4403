#include "engine/ui/TickerText.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

template <class Each>
void ForEachCharacter(std::string_view text, Each each) {
    for (size_t at = 0; at < text.size();) {
        const size_t n = std::min(SequenceLength(static_cast<unsigned char>(text[at])), text.size() - at);
        each(text.substr(at, n));
        at += n;
    }
}

bool SameStyle(const TextStyle& a, const TextStyle& b) {
    return a.pixelSize == b.pixelSize && a.bold == b.bold && a.outline == b.outline &&
           a.outlineColor == b.outlineColor;
}
}  // namespace

TextStyle TickerText::StyleAt(float scale) const {
    return Text::StyleOf(fontSize, outline, bold, outlineColor, scale);
}

void TickerText::Prepare(const TextStyle& style) {
    if (prepared_ == prepare && SameStyle(preparedStyle_, style) && preparedEra_ == Textures::Era()) return;
    ForEachCharacter(prepare, [&style](std::string_view c) {
        if (c != " ") Textures::Text(c, style);
    });
    prepared_ = prepare;
    preparedStyle_ = style;
    preparedEra_ = Textures::Era();
}

int TickerText::Glyphs(float scale, std::array<Sprite, kMaxCharacters>& out) {
    const TextStyle style = StyleAt(scale);
    Prepare(style);
    int count = 0;
    ForEachCharacter(text, [&](std::string_view c) {
        if (count >= kMaxCharacters) return;
        // A blank has no pixels to render: it is a gap of a third of the size.
        if (c == " ") {
            Sprite gap;
            gap.pixelSize = {style.pixelSize / 3.f + 2.f * style.outline, 0};
            out[count++] = gap;
            return;
        }
        out[count++] = Textures::Text(c, style);
    });
    return count;
}

float TickerText::Width(float scale) {
    std::array<Sprite, kMaxCharacters> glyphs;
    const int count = Glyphs(scale, glyphs);
    const float edge = 2.f * StyleAt(scale).outline;
    float width = 0;
    for (int i = 0; i < count; ++i) width += glyphs[i].pixelSize.x - edge;
    return count > 0 ? (width + edge) / scale : 0;
}

void TickerText::DrawUi(Renderer& renderer, const RectTransform& rt, float alpha) {
    const Color tint = color.WithAlpha(color.a * alpha);
    if (tint.a <= 0 || text.empty()) return;
    const Affine2D& m = rt.toScreen();
    const float scale = std::sqrt(m.a * m.a + m.b * m.b) / RasterScaleX();
    if (scale <= 0) return;
    std::array<Sprite, kMaxCharacters> glyphs;
    const int count = Glyphs(scale, glyphs);
    // Neighbours overlap by their outlines, as one rendered line would draw them.
    const float edge = 2.f * StyleAt(scale).outline;
    float width = 0;
    for (int i = 0; i < count; ++i) width += glyphs[i].pixelSize.x - edge;
    width = (width + edge) / scale;
    const Rect r = rt.rect();
    float x = alignment == Align::Left    ? r.x
              : alignment == Align::Right ? r.x + r.w - width
                                          : r.x + (r.w - width) / 2;
    for (int i = 0; i < count; ++i) {
        const Sprite& g = glyphs[i];
        const float w = g.pixelSize.x / scale, h = g.pixelSize.y / scale;
        if (g.valid()) {
            const float top = r.y + r.h / 2 + h / 2;
            const Vec2 corners[4] = {m.Apply({x, top}), m.Apply({x + w, top}), m.Apply({x + w, top - h}),
                                     m.Apply({x, top - h})};
            renderer.DrawQuad(g.texture, g.source, corners, tint);
        }
        x += w - edge / scale;
    }
}

}  // namespace engine
