#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/Textures.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
constexpr int kMaxLines = 16;

// Bytes of the UTF-8 sequence that starts with `lead`.
size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

// CJK scripts break between any two characters (all of them start with a lead byte of 0xE2 to 0xEF
// or 0xF0: the ranges from U+2E80 up).
bool BreaksAnywhere(std::string_view text, size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead >= 0xF0) return true;
    if (lead < 0xE2 || at + 1 >= text.size()) return false;
    return lead > 0xE2 || static_cast<unsigned char>(text[at + 1]) >= 0xBA;
}

// Greedy lines of `paragraph` no wider than `width` pixels, appended to `out` (at most kMaxLines).
void WrapParagraph(std::string_view paragraph, float width, const TextStyle& style, std::string_view* out,
                   int& count) {
    auto fits = [&](std::string_view line) { return Textures::MeasureText(line, style).x <= width; };
    size_t start = 0;
    while (start < paragraph.size() && count < kMaxLines) {
        // The longest run from `start` that fits, ending before a blank or at a character that
        // may break; at least one character, so a line always makes progress.
        size_t end = start, best = 0;
        while (end < paragraph.size()) {
            const size_t next = end + SequenceLength(static_cast<unsigned char>(paragraph[end]));
            const size_t stop = std::min(next, paragraph.size());
            const bool breakable = stop == paragraph.size() || paragraph[stop] == ' ' ||
                                   BreaksAnywhere(paragraph, end) || BreaksAnywhere(paragraph, stop);
            if (!fits(paragraph.substr(start, stop - start))) break;
            if (breakable) best = stop;
            end = stop;
        }
        if (best == 0)
            best = end > start ? end : start + SequenceLength(static_cast<unsigned char>(paragraph[start]));
        best = std::min(best, paragraph.size());
        out[count++] = paragraph.substr(start, best - start);
        start = best;
        while (start < paragraph.size() && paragraph[start] == ' ') ++start;
    }
}
}  // namespace

bool Text::LayoutMatches(float scale, const Rect& r) const {
    const Layout& l = layout_;
    return l.generation == Textures::Generation() && l.scale == scale && l.width == r.w && l.height == r.h &&
           l.fontSize == fontSize && l.outline == outline && l.alignment == alignment && l.bold == bold &&
           l.shrink == shrinkToFit && l.wrap == wrap && l.outlineColor == outlineColor && l.text == text;
}

TextStyle Text::StyleOf(float fontSize, float outline, bool bold, Color outlineColor, float scale) {
    TextStyle style;
    style.bold = bold;
    style.pixelSize = std::max(6, static_cast<int>(std::lround(fontSize * scale)));
    style.outline = outline > 0 ? std::max(1, static_cast<int>(std::lround(outline * scale))) : 0;
    style.outlineColor = outlineColor;
    return style;
}

TextStyle Text::StyleAt(float scale) const { return StyleOf(fontSize, outline, bold, outlineColor, scale); }

int Text::LayOut(float scale, const Rect& r, std::string_view* lines, TextStyle& style) const {
    std::string_view paragraphs[kMaxLines];
    int paragraphCount = 0;
    for (size_t start = 0; start <= text.size() && paragraphCount < kMaxLines;) {
        const size_t nl = text.find('\n', start);
        paragraphs[paragraphCount++] =
            std::string_view(text).substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }

    style = StyleAt(scale);
    auto shrinkBy = [&style](float fit) {
        style.pixelSize = std::max(6, static_cast<int>(style.pixelSize * fit));
        style.outline = style.outline > 0 ? std::max(1, static_cast<int>(style.outline * fit)) : 0;
    };

    int count = 0;
    if (!wrap || r.w <= 0) {
        std::copy(paragraphs, paragraphs + paragraphCount, lines);
        count = paragraphCount;
    } else {
        // Smaller steps until the wrapped lines fit the height too.
        for (int attempt = 0;; ++attempt) {
            count = 0;
            for (int i = 0; i < paragraphCount && count < kMaxLines; ++i) {
                if (paragraphs[i].empty())
                    lines[count++] = paragraphs[i];
                else
                    WrapParagraph(paragraphs[i], r.w * scale, style, lines, count);
            }
            const bool tall = count * style.pixelSize * 1.2f > r.h * scale;
            if (!tall || !shrinkToFit || attempt == 6 || style.pixelSize <= 6) break;
            shrinkBy(0.88f);
        }
    }

    // Shrink the whole label when its widest line does not fit the rectangle.
    if (shrinkToFit && r.w > 0) {
        float widest = 0;
        for (int i = 0; i < count; ++i) widest = std::max(widest, Textures::MeasureText(lines[i], style).x);
        const float available = r.w * scale;
        if (widest > available && widest > 0) shrinkBy(available / widest);
    }
    // Lines kept apart by '\n' shrink to the height as well (a single line keeps its size: its
    // glyphs sit inside the line's spacing).
    if (shrinkToFit && !wrap && count > 1 && r.h > 0) {
        const float tall = count * style.pixelSize * 1.2f, available = r.h * scale;
        if (tall > available) shrinkBy(available / tall);
    }
    return count;
}

Text::Fit Text::FitIn(Vec2 size, float scale) const {
    const Rect r{0, 0, size.x, size.y};
    std::string_view lines[kMaxLines];
    TextStyle style;
    const int count = LayOut(scale, r, lines, style);
    Fit fit;
    fit.designPixelSize = StyleAt(scale).pixelSize;
    fit.pixelSize = style.pixelSize;
    float widest = 0;
    for (int i = 0; i < count; ++i) widest = std::max(widest, Textures::MeasureText(lines[i], style).x);
    const float tall = count > 1 ? count * style.pixelSize * 1.2f : static_cast<float>(style.pixelSize);
    // Half a pixel of slack for the rounding of the sizes.
    fit.fits = widest <= size.x * scale + 0.5f && tall <= size.y * scale + 0.5f;
    return fit;
}

Text::Fit Text::FitAsLaidOut() {
    Refresh();
    const RectTransform* rt = gameObject().GetComponent<RectTransform>();
    if (!rt || !rt->laidOut()) return {};
    const Rect r = rt->rect();
    return FitIn({r.w, r.h}, PixelScale(*rt));
}

float Text::PixelScale(const RectTransform& rt) const {
    const Affine2D& m = rt.toScreen();
    return std::sqrt(m.a * m.a + m.b * m.b) / RasterScaleX();
}

Text& Text::SetKey(std::string key, std::vector<std::string> args) {
    key_ = std::move(key);
    args_ = std::move(args);
    keyGeneration_ = 0;
    keyText_.clear();
    text.clear();
    Refresh();
    return *this;
}

void Text::Refresh() {
    if (key_.empty()) return;
    if (text != keyText_) {  // the label's text was written since: it is no longer the table's
        key_.clear();
        return;
    }
    if (keyGeneration_ == Strings::Generation()) return;
    keyGeneration_ = Strings::Generation();
    keyText_ = Strings::Format(key_, args_);
    text = keyText_;
}

void Text::BuildLayout(float scale, const Rect& r) {
    // Field by field, so the text and the line list keep their storage for the next change.
    layout_.text = text;
    layout_.scale = scale, layout_.fontSize = fontSize, layout_.outline = outline;
    layout_.width = r.w, layout_.height = r.h;
    layout_.alignment = alignment, layout_.bold = bold, layout_.shrink = shrinkToFit, layout_.wrap = wrap;
    layout_.outlineColor = outlineColor;
    layout_.generation = Textures::Generation();
    layout_.lines.clear();
    std::string_view lines[kMaxLines];
    TextStyle style;
    const int count = LayOut(scale, r, lines, style);

    const float lineHeight = style.pixelSize * 1.2f / scale;  // canvas units
    const float blockHeight = lineHeight * count;
    const int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    float top;  // canvas y of the block's top (y up)
    if (row == 0)
        top = r.y + r.h;
    else if (row == 1)
        top = r.y + r.h / 2 + blockHeight / 2;
    else
        top = r.y + blockHeight;

    for (int i = 0; i < count; ++i) {
        if (lines[i].empty()) continue;
        const Sprite sprite = liveTexture && count == 1 ? Textures::LiveText(this, lines[i], style)
                                                        : Textures::Text(lines[i], style);
        if (!sprite.valid()) continue;
        const float w = sprite.pixelSize.x / scale, h = sprite.pixelSize.y / scale;
        float x;
        if (column == 0)
            x = r.x;
        else if (column == 1)
            x = r.x + (r.w - w) / 2;
        else
            x = r.x + r.w - w;
        layout_.lines.push_back({sprite, x, top - i * lineHeight + (h - lineHeight) / 2});
    }
    layout_.generation = Textures::Generation();
}

void Text::OnDestroy() {
    if (liveTexture) Textures::ReleaseLiveText(this);
}

void Text::DrawUi(Renderer& renderer, const RectTransform& rt, float alpha) {
    Refresh();
    const Color tint = color.WithAlpha(color.a * alpha);
    if (tint.a <= 0 || text.empty()) return;
    const Affine2D& m = rt.toScreen();
    const float scale = PixelScale(rt);
    const Rect r = rt.rect();
    if (!LayoutMatches(scale, r)) BuildLayout(scale, r);
    for (const Line& line : layout_.lines) {
        const float w = line.sprite.pixelSize.x / scale, h = line.sprite.pixelSize.y / scale;
        const Vec2 corners[4] = {m.Apply({line.x, line.top}), m.Apply({line.x + w, line.top}),
                                 m.Apply({line.x + w, line.top - h}), m.Apply({line.x, line.top - h})};
        renderer.DrawQuad(line.sprite.texture, line.sprite.source, corners, tint);
    }
}

}  // namespace engine
