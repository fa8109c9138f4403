#include "engine/render/SoftwareRenderer.h"

#include <algorithm>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/render/PixelFormat.h"

namespace engine {
namespace {
uint32_t Channel(float v) { return static_cast<uint32_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

// x * a / 255 for the two 8-bit channels held in bits 0-7 and 16-23 of x.
inline uint32_t MulPair(uint32_t x, uint32_t a) {
    x *= a;
    x += 0x00800080u;
    x += (x >> 8) & 0x00FF00FFu;
    return (x >> 8) & 0x00FF00FFu;
}
// A premultiplied pixel scaled by a (0-255).
inline uint32_t Scale(uint32_t p, uint32_t a) {
    return MulPair(p & 0x00FF00FFu, a) | (MulPair((p >> 8) & 0x00FF00FFu, a) << 8);
}
// Componentwise multiply by a premultiplied tint (only used when the tint is not white).
inline uint32_t Tint(uint32_t p, uint32_t tint) {
    const uint32_t a = ((p >> 24) * (tint >> 24) + 127) / 255,
                   r = (((p >> 16) & 255) * ((tint >> 16) & 255) + 127) / 255;
    const uint32_t g = (((p >> 8) & 255) * ((tint >> 8) & 255) + 127) / 255,
                   b = ((p & 255) * (tint & 255) + 127) / 255;
    return (a << 24) | (r << 16) | (g << 8) | b;
}
// Source over destination, both premultiplied.
inline uint32_t Over(uint32_t src, uint32_t dst) {
    const uint32_t a = src >> 24;
    if (a == 255) return src;
    if (a == 0) return dst;
    return src + Scale(dst, 255 - a);
}
// Premultiplied white tint with alpha, or a colour tint.
uint32_t PackTint(Color c) {
    const uint32_t a = Channel(c.a);
    return (a << 24) | ((Channel(c.r) * a + 127) / 255 << 16) | ((Channel(c.g) * a + 127) / 255 << 8) |
           ((Channel(c.b) * a + 127) / 255);
}
inline uint32_t Apply(uint32_t p, uint32_t tint) {
    if (tint == 0xFFFFFFFFu) return p;
    const uint32_t ta = tint >> 24;
    // A pure alpha fade (white tint) is one multiply; colours need each channel.
    if ((tint & 0x00FFFFFFu) == ((ta << 16) | (ta << 8) | ta)) return Scale(p, ta);
    return Tint(p, tint);
}
// Blend of two premultiplied pixels, w in 0..255 towards b. The plain form of a mapped sample
// is built on it; with SSE2 that sample is blended in the vector lanes instead.
[[maybe_unused]] inline uint32_t Lerp(uint32_t a, uint32_t b, uint32_t w) {
    const uint32_t rb = ((a & 0x00FF00FFu) * (256 - w) + (b & 0x00FF00FFu) * w) >> 8;
    const uint32_t ag = (((a >> 8) & 0x00FF00FFu) * (256 - w) + ((b >> 8) & 0x00FF00FFu) * w) >> 8;
    return (rb & 0x00FF00FFu) | ((ag & 0x00FF00FFu) << 8);
}

// One sample of a mapped picture laid over the frame: the bilinear blend of four texels (p00 p01
// over p10 p11, weights 0..255 towards the second column and row), tinted, then drawn over dst.
// The plain form is Over(Apply(Lerp(Lerp(p00, p01, wx), Lerp(p10, p11, wx), wy), tint), dst), and
// SSE2 gives the same bits: it blends the four channels of both rows at once and keeps the sample in
// 16-bit lanes through the tint and the blend, with no branch on the sample's alpha. No lane
// overflows: 255 * (256 - w) + 255 * w < 65536, and 255 * 255 + 128 + 255 < 65536. Channels of a
// premultiplied pixel never pass its alpha, so the final sum fits a byte just as the plain one does.
#if defined(__SSE2__)
// x * m / 255 rounded, lane by lane: (x + 127) / 255 and MulPair's rounding agree for x <= 255 * 255.
inline __m128i MulDiv255(__m128i x, __m128i m) {
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, m), _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}
// The tint as four 16-bit lanes; white leaves every channel as it is (x * 255 / 255 == x).
inline __m128i TintLanes(uint32_t tint) {
    return _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(tint)), _mm_setzero_si128());
}
inline uint32_t MappedOver(uint32_t p00, uint32_t p01, uint32_t p10, uint32_t p11, uint32_t wx, uint32_t wy,
                           __m128i tint, uint32_t dst) {
    const __m128i zero = _mm_setzero_si128();
    // Eight 16-bit lanes: the four channels of the upper texel, then those of the lower one.
    const __m128i left = _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(p00)),
                                                              _mm_cvtsi32_si128(static_cast<int>(p10))),
                                           zero);
    const __m128i right = _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(p01)),
                                                               _mm_cvtsi32_si128(static_cast<int>(p11))),
                                            zero);
    const __m128i rows =
        _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(left, _mm_set1_epi16(static_cast<short>(256 - wx))),
                                     _mm_mullo_epi16(right, _mm_set1_epi16(static_cast<short>(wx)))),
                       8);
    const __m128i sample = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(rows, _mm_set1_epi16(static_cast<short>(256 - wy))),
                      _mm_mullo_epi16(_mm_srli_si128(rows, 8), _mm_set1_epi16(static_cast<short>(wy)))),
        8);
    const __m128i s = MulDiv255(sample, tint);
    // Over: s + dst * (255 - alpha) / 255, which is s itself when opaque and dst when clear.
    const __m128i rest = _mm_sub_epi16(_mm_set1_epi16(255), _mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)));
    const __m128i d = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(dst)), zero);
    return static_cast<uint32_t>(
        _mm_cvtsi128_si32(_mm_packus_epi16(_mm_add_epi16(s, MulDiv255(d, rest)), zero)));
}
#else
inline uint32_t TintLanes(uint32_t tint) { return tint; }
inline uint32_t MappedOver(uint32_t p00, uint32_t p01, uint32_t p10, uint32_t p11, uint32_t wx, uint32_t wy,
                           uint32_t tint, uint32_t dst) {
    uint32_t s = Lerp(Lerp(p00, p01, wx), Lerp(p10, p11, wx), wy);
    if (tint != 0xFFFFFFFFu) s = Apply(s, tint);
    return Over(s, dst);
}
#endif
}  // namespace

SoftwareRenderer::SoftwareRenderer(int width, int height)
    : width_(width), height_(height), frame_(static_cast<size_t>(width) * height, 0xFF000000u) {
    SetClip({});
}

TextureId SoftwareRenderer::CreateTexture(const Image32& image) {
    if (image.width <= 0 || image.height <= 0) return 0;
    Texture t{image.width, image.height,
              std::vector<uint32_t>(static_cast<size_t>(image.width) * image.height), Rect{}};
    for (size_t i = 0; i < t.pixels.size(); ++i) {
        const uint8_t* p = image.rgba.data() + i * 4;
        const uint32_t a = p[3];
        t.pixels[i] = (a << 24) | ((p[0] * a + 127) / 255 << 16) | ((p[1] * a + 127) / 255 << 8) |
                      ((p[2] * a + 127) / 255);
    }
    // Pictures of skeleton parts carry transparent margins; mapping only the visible part saves
    // most of the per-pixel work of rotated quads.
    int x0 = t.width, y0 = t.height, x1 = -1, y1 = -1;
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x)
            if (t.pixels[static_cast<size_t>(y) * t.width + x] >> 24) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    t.content = x1 < 0 ? Rect{}
                       : Rect{static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0 + 1),
                              static_cast<float>(y1 - y0 + 1)};
    const TextureId id = nextId_++;
    textures_.emplace(id, std::move(t));
    return id;
}

void SoftwareRenderer::DestroyTexture(TextureId texture) { textures_.erase(texture); }

void SoftwareRenderer::Clear(Color c) {
    drawCalls = 0;
    std::fill(frame_.begin(), frame_.end(), PackTint(c.WithAlpha(1)));
}

void SoftwareRenderer::SetClip(const Rect& s) {
    if (s.w <= 0 || s.h <= 0) {
        clipX0_ = clipY0_ = 0;
        clipX1_ = width_;
        clipY1_ = height_;
        return;
    }
    clipX0_ = std::clamp(static_cast<int>(std::floor(s.x)), 0, width_);
    clipY0_ = std::clamp(static_cast<int>(std::floor(s.y)), 0, height_);
    clipX1_ = std::clamp(static_cast<int>(std::ceil(s.x + s.w)), 0, width_);
    clipY1_ = std::clamp(static_cast<int>(std::ceil(s.y + s.h)), 0, height_);
}

void SoftwareRenderer::FillRect(const Rect& s, Color c) {
    if (c.a <= 0) return;
    const uint32_t src = PackTint(c);
    const int x0 = std::max(clipX0_, static_cast<int>(std::lround(s.x)));
    const int y0 = std::max(clipY0_, static_cast<int>(std::lround(s.y)));
    const int x1 = std::min(clipX1_, static_cast<int>(std::lround(s.x + s.w)));
    const int y1 = std::min(clipY1_, static_cast<int>(std::lround(s.y + s.h)));
    for (int y = y0; y < y1; ++y) {
        uint32_t* row = frame_.data() + static_cast<size_t>(y) * width_;
        for (int x = x0; x < x1; ++x) row[x] = Over(src, row[x]);
    }
    ++drawCalls;
}

void SoftwareRenderer::CopyUpright(const Texture& t, int sx, int sy, int dx, int dy, int w, int h,
                                   uint32_t tint) {
    // Clip the copy to the frame and the clip rectangle.
    if (dx < clipX0_) {
        sx += clipX0_ - dx;
        w -= clipX0_ - dx;
        dx = clipX0_;
    }
    if (dy < clipY0_) {
        sy += clipY0_ - dy;
        h -= clipY0_ - dy;
        dy = clipY0_;
    }
    w = std::min({w, clipX1_ - dx, t.width - sx});
    h = std::min({h, clipY1_ - dy, t.height - sy});
    if (w <= 0 || h <= 0 || sx < 0 || sy < 0) return;
    for (int y = 0; y < h; ++y) {
        const uint32_t* src = t.pixels.data() + static_cast<size_t>(sy + y) * t.width + sx;
        uint32_t* dst = frame_.data() + static_cast<size_t>(dy + y) * width_ + dx;
        if (tint == 0xFFFFFFFFu)
            for (int x = 0; x < w; ++x) dst[x] = Over(src[x], dst[x]);
        else
            for (int x = 0; x < w; ++x) dst[x] = Over(Apply(src[x], tint), dst[x]);
    }
}

void SoftwareRenderer::DrawMapped(const Texture& t, const Rect& source, const Vec2 c[4], uint32_t tint) {
    // The quad is a parallelogram: P = c0 + u (c1 - c0) + v (c3 - c0), u and v in [0, 1].
    const Vec2 eu = c[1] - c[0], ev = c[3] - c[0];
    const float det = eu.x * ev.y - eu.y * ev.x;
    if (std::fabs(det) < 1e-6f) return;
    const float inv = 1.f / det;
    // Screen -> (u, v): u = ((p - c0) x ev) / det, v = (eu x (p - c0)) / det.
    const float uX = ev.y * inv, uY = -ev.x * inv, vX = -eu.y * inv, vY = eu.x * inv;
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, c[i].x);
        maxX = std::max(maxX, c[i].x);
        minY = std::min(minY, c[i].y);
        maxY = std::max(maxY, c[i].y);
    }
    const int x0 = std::max(clipX0_, static_cast<int>(std::floor(minX))),
              x1 = std::min(clipX1_, static_cast<int>(std::ceil(maxX)));
    const int y0 = std::max(clipY0_, static_cast<int>(std::floor(minY))),
              y1 = std::min(clipY1_, static_cast<int>(std::ceil(maxY)));
    const float sw = source.w, sh = source.h;
    const int maxU = static_cast<int>(source.x + source.w) - 1,
              maxV = static_cast<int>(source.y + source.h) - 1;
    const int minU = static_cast<int>(source.x), minV = static_cast<int>(source.y);
    // Samples whose right and lower neighbours also lie inside the source need no clamping; a
    // source one texel wide or high has none.
    const unsigned spanU = static_cast<unsigned>(std::max(0, maxU - minU)),
                   spanV = static_cast<unsigned>(std::max(0, maxV - minV));
    const auto lanes = TintLanes(tint);
    for (int y = y0; y < y1; ++y) {
        const float py = y + 0.5f - c[0].y;
        // The span of x where 0 <= u <= 1 and 0 <= v <= 1 on this row.
        float lo = x0, hi = x1;
        auto limit = [&](float a, float b) {  // a * x + b in [0, 1], x measured from c0.x
            const float base = -c[0].x;
            if (std::fabs(a) < 1e-9f) {
                if (b < 0 || b > 1) hi = lo - 1;
                return;
            }
            float t0 = (0 - b) / a - base, t1 = (1 - b) / a - base;
            if (t0 > t1) std::swap(t0, t1);
            lo = std::max(lo, t0 - 0.5f);
            hi = std::min(hi, t1 - 0.5f);
        };
        limit(uX, uY * py);
        limit(vX, vY * py);
        const int xs = std::max(x0, static_cast<int>(std::ceil(lo))),
                  xe = std::min(x1 - 1, static_cast<int>(std::floor(hi)));
        if (xs > xe) continue;
        uint32_t* row = frame_.data() + static_cast<size_t>(y) * width_;
        // Texel coordinates in 16.16 fixed point, stepped along the row.
        const float px0 = xs + 0.5f - c[0].x;
        const float u0 = uX * px0 + uY * py, v0 = vX * px0 + vY * py;
        int32_t fx = static_cast<int32_t>((source.x + u0 * sw - 0.5f) * 65536.f);
        int32_t fy = static_cast<int32_t>((source.y + v0 * sh - 0.5f) * 65536.f);
        const int32_t dfx = static_cast<int32_t>(uX * sw * 65536.f),
                      dfy = static_cast<int32_t>(vX * sh * 65536.f);
        for (int x = xs; x <= xe; ++x, fx += dfx, fy += dfy) {
            const int ix = fx >> 16, iy = fy >> 16;  // arithmetic shift: floor
            const uint32_t wx = (static_cast<uint32_t>(fx) >> 8) & 255,
                           wy = (static_cast<uint32_t>(fy) >> 8) & 255;
            uint32_t p00, p01, p10, p11;
            if (static_cast<unsigned>(ix - minU) < spanU && static_cast<unsigned>(iy - minV) < spanV) {
                // All four texels inside the source, as for all but its outermost ring.
                const uint32_t* r0 = t.pixels.data() + static_cast<size_t>(iy) * t.width + ix;
                p00 = r0[0], p01 = r0[1], p10 = r0[t.width], p11 = r0[t.width + 1];
            } else {  // the edge texels repeat outwards
                const int xa = std::clamp(ix, minU, maxU), xb = std::clamp(ix + 1, minU, maxU);
                const int ya = std::clamp(iy, minV, maxV), yb = std::clamp(iy + 1, minV, maxV);
                const uint32_t* r0 = t.pixels.data() + static_cast<size_t>(ya) * t.width;
                const uint32_t* r1 = t.pixels.data() + static_cast<size_t>(yb) * t.width;
                p00 = r0[xa], p01 = r0[xb], p10 = r1[xa], p11 = r1[xb];
            }
            if ((p00 | p01 | p10 | p11) == 0) continue;  // transparent texels: most of a part's box
            row[x] = MappedOver(p00, p01, p10, p11, wx, wy, lanes, row[x]);
        }
    }
}

void SoftwareRenderer::DrawQuad(TextureId texture, const Rect& source, const Vec2 c[4], Color color) {
    auto it = textures_.find(texture);
    if (it == textures_.end() || color.a <= 0) return;
    const Texture& t = it->second;
    const uint32_t tint = PackTint(color);
    ++drawCalls;
    const bool upright = c[0].y == c[1].y && c[2].y == c[3].y && c[0].x == c[3].x && c[1].x == c[2].x &&
                         c[1].x > c[0].x && c[3].y > c[0].y;
    if (upright && std::fabs((c[1].x - c[0].x) - source.w) < 2.5f &&
        std::fabs((c[3].y - c[0].y) - source.h) < 2.5f) {
        const int dx = static_cast<int>(std::lround(c[0].x + ((c[1].x - c[0].x) - source.w) / 2));
        const int dy = static_cast<int>(std::lround(c[0].y + ((c[3].y - c[0].y) - source.h) / 2));
        CopyUpright(t, static_cast<int>(source.x), static_cast<int>(source.y), dx, dy,
                    static_cast<int>(source.w + 0.5f), static_cast<int>(source.h + 0.5f), tint);
        return;
    }
    // Shrink the quad to the visible part of the source (one texel of margin keeps bilinear edges).
    const float cx0 = std::max(source.x, t.content.x - 1), cy0 = std::max(source.y, t.content.y - 1);
    const float cx1 = std::min(source.x + source.w, t.content.x + t.content.w + 1);
    const float cy1 = std::min(source.y + source.h, t.content.y + t.content.h + 1);
    if (cx1 <= cx0 || cy1 <= cy0) return;
    const float u0 = (cx0 - source.x) / source.w, u1 = (cx1 - source.x) / source.w;
    const float v0 = (cy0 - source.y) / source.h, v1 = (cy1 - source.y) / source.h;
    const Vec2 eu = c[1] - c[0], ev = c[3] - c[0];
    auto at = [&](float u, float v) { return c[0] + eu * u + ev * v; };
    const Vec2 trimmed[4] = {at(u0, v0), at(u1, v0), at(u1, v1), at(u0, v1)};
    DrawMapped(t, {cx0, cy0, cx1 - cx0, cy1 - cy0}, trimmed, tint);
}

bool SoftwareRenderer::ReadPixels(Image32& out) {
    out.width = width_;
    out.height = height_;
    out.rgba.resize(frame_.size() * 4);
    UnpremultiplyArgb(frame_.data(), out.rgba.data(), frame_.size());
    return true;
}

}  // namespace engine
