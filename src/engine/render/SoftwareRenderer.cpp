#include "engine/render/SoftwareRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/Blend.h"
#include "engine/render/PixelFormat.h"

namespace engine {
namespace {
using namespace blend;

uint32_t Channel(float v) { return static_cast<uint32_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

// Premultiplied white tint with alpha, or a colour tint.
uint32_t PackTint(Color c) {
    const uint32_t a = Channel(c.a);
    return (a << 24) | ((Channel(c.r) * a + 127) / 255 << 16) | ((Channel(c.g) * a + 127) / 255 << 8) |
           ((Channel(c.b) * a + 127) / 255);
}

// Where a mapped quad samples its picture: the source rectangle's texels and the step in 16.16
// fixed point from one frame pixel of a row to the next.
struct Sampler {
    const uint32_t* pixels;
    int width;
    int minU, maxU, minV, maxV;
    // Samples whose right and lower neighbours also lie inside the source need no clamping; a
    // source one texel wide or high has none.
    unsigned spanU, spanV;
    int32_t dfx, dfy;
};

// Frame pixels [xs, xe] of `row`, the first sampling the texture at (fx, fy).
template <bool kTinted>
void MapRow(const Sampler& s, uint32_t* row, int xs, int xe, int32_t fx, int32_t fy, uint32_t tint) {
    const auto lanes = TintLanes(tint);
    const bool opaqueTint = (tint >> 24) == 255;
    for (int x = xs; x <= xe; ++x, fx += s.dfx, fy += s.dfy) {
        const int ix = fx >> 16, iy = fy >> 16;  // arithmetic shift: floor
        const uint32_t wx = (static_cast<uint32_t>(fx) >> 8) & 255,
                       wy = (static_cast<uint32_t>(fy) >> 8) & 255;
        uint32_t p00, p01, p10, p11;
        if (static_cast<unsigned>(ix - s.minU) < s.spanU && static_cast<unsigned>(iy - s.minV) < s.spanV) {
            // All four texels inside the source, as for all but its outermost ring.
            const uint32_t* r0 = s.pixels + static_cast<size_t>(iy) * s.width + ix;
            p00 = r0[0], p01 = r0[1], p10 = r0[s.width], p11 = r0[s.width + 1];
        } else {  // the edge texels repeat outwards
            const int xa = std::clamp(ix, s.minU, s.maxU), xb = std::clamp(ix + 1, s.minU, s.maxU);
            const int ya = std::clamp(iy, s.minV, s.maxV), yb = std::clamp(iy + 1, s.minV, s.maxV);
            const uint32_t* r0 = s.pixels + static_cast<size_t>(ya) * s.width;
            const uint32_t* r1 = s.pixels + static_cast<size_t>(yb) * s.width;
            p00 = r0[xa], p01 = r0[xb], p10 = r1[xa], p11 = r1[xb];
        }
        if ((p00 | p01 | p10 | p11) == 0) continue;  // transparent texels: most of a part's box
        // Four opaque texels blend to an opaque sample, which an opaque tint keeps opaque and which
        // then hides the frame: most of a part's inside.
        if (opaqueTint && (p00 & p01 & p10 & p11) >= 0xFF000000u)
            row[x] = MappedOpaque<kTinted>(p00, p01, p10, p11, wx, wy, lanes);
        else
            row[x] = MappedOver<kTinted>(p00, p01, p10, p11, wx, wy, lanes, row[x]);
    }
}
}  // namespace

SoftwareRenderer::SoftwareRenderer(int width, int height)
    : width_(width), height_(height), frame_(static_cast<size_t>(width) * height, 0xFF000000u) {
    SetClip({});
}

TextureId SoftwareRenderer::CreateTexture(const Image32& image) {
    if (image.width <= 0 || image.height <= 0) return 0;
    Texture t{
        image.width, image.height, std::vector<uint32_t>(static_cast<size_t>(image.width) * image.height),
        Rect{},      {},           {}};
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
    FindRuns(t);
    const TextureId id = nextId_++;
    textures_.emplace(id, std::move(t));
    return id;
}

void SoftwareRenderer::FindRuns(Texture& t) {
    // A run costs more to start than a few pixels cost to blend: short clear gaps are blended with
    // the pixels around them, and short opaque stretches too.
    constexpr int kGap = 8, kMinOpaque = 16;
    t.runs.clear();
    t.rowRuns.assign(1, 0);
    auto alpha = [](uint32_t p) { return p >> 24; };
    for (int y = 0; y < t.height; ++y) {
        const uint32_t* row = t.pixels.data() + static_cast<size_t>(y) * t.width;
        int x = 0;
        while (x < t.width) {
            while (x < t.width && alpha(row[x]) == 0) ++x;
            if (x == t.width) break;
            const int begin = x;
            int end = x;
            while (x < t.width) {
                if (alpha(row[x]) != 0) {
                    end = ++x;
                    continue;
                }
                int gapEnd = x;
                while (gapEnd < t.width && alpha(row[gapEnd]) == 0) ++gapEnd;
                if (gapEnd == t.width || gapEnd - x >= kGap) break;
                x = gapEnd;
            }
            int mixedFrom = begin;
            for (int i = begin; i < end;) {
                if (alpha(row[i]) != 255) {
                    ++i;
                    continue;
                }
                int j = i;
                while (j < end && alpha(row[j]) == 255) ++j;
                if (j - i >= kMinOpaque) {
                    if (i > mixedFrom) t.runs.push_back({mixedFrom, i, false});
                    t.runs.push_back({i, j, true});
                    mixedFrom = j;
                }
                i = j;
            }
            if (end > mixedFrom) t.runs.push_back({mixedFrom, end, false});
        }
        t.rowRuns.push_back(static_cast<uint32_t>(t.runs.size()));
    }
}

bool SoftwareRenderer::Opaque(const Texture& t, int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y) {
        const auto first = t.runs.begin() + t.rowRuns[y], last = t.runs.begin() + t.rowRuns[y + 1];
        if (std::none_of(first, last, [&](const Run& r) { return r.opaque && r.begin <= x0 && r.end >= x1; }))
            return false;
    }
    return true;
}

void SoftwareRenderer::DestroyTexture(TextureId texture) { textures_.erase(texture); }

void SoftwareRenderer::Clear(Color c) {
    drawCalls = 0;
    clearColor_ = PackTint(c.WithAlpha(1));
    clearPending_ = true;
}

void SoftwareRenderer::PaintClear() {
    if (!clearPending_) return;
    clearPending_ = false;
    std::fill_n(frame_.data(), width_, clearColor_);
    for (int y = 1; y < height_; ++y)
        std::memcpy(frame_.data() + static_cast<size_t>(y) * width_, frame_.data(),
                    static_cast<size_t>(width_) * sizeof(uint32_t));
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
    PaintClear();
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
    if (clearPending_) {
        // A first picture that covers the whole frame with opaque pixels hides the clear colour.
        const bool covers = dx == 0 && dy == 0 && w == width_ && h == height_ && (tint >> 24) == 255 &&
                            Opaque(t, sx, sy, sx + w, sy + h);
        if (covers)
            clearPending_ = false;
        else
            PaintClear();
    }
    for (int y = 0; y < h; ++y) {
        const uint32_t* src = t.pixels.data() + static_cast<size_t>(sy + y) * t.width;
        uint32_t* dst = frame_.data() + static_cast<size_t>(dy + y) * width_ + dx;
        for (uint32_t r = t.rowRuns[sy + y]; r < t.rowRuns[sy + y + 1]; ++r) {
            const Run& run = t.runs[r];
            if (run.begin >= sx + w) break;
            const int begin = std::max(run.begin, sx), end = std::min(run.end, sx + w);
            if (begin >= end) continue;
            const auto count = static_cast<size_t>(end - begin);
            if (run.opaque && tint == kWhite)
                std::memcpy(dst + (begin - sx), src + begin, count * sizeof(uint32_t));
            else
                OverRow(src + begin, dst + (begin - sx), count, tint);
        }
    }
}

void SoftwareRenderer::DrawMapped(const Texture& t, const Rect& source, const Vec2 c[4], uint32_t tint) {
    // The quad is a parallelogram: P = c0 + u (c1 - c0) + v (c3 - c0), u and v in [0, 1].
    const Vec2 eu = c[1] - c[0], ev = c[3] - c[0];
    const float det = eu.x * ev.y - eu.y * ev.x;
    if (std::fabs(det) < 1e-6f) return;
    const float inv = 1.f / det;
    PaintClear();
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
    Sampler sampler{t.pixels.data(),
                    t.width,
                    static_cast<int>(source.x),
                    static_cast<int>(source.x + source.w) - 1,
                    static_cast<int>(source.y),
                    static_cast<int>(source.y + source.h) - 1,
                    0,
                    0,
                    static_cast<int32_t>(uX * sw * 65536.f),
                    static_cast<int32_t>(vX * sh * 65536.f)};
    sampler.spanU = static_cast<unsigned>(std::max(0, sampler.maxU - sampler.minU));
    sampler.spanV = static_cast<unsigned>(std::max(0, sampler.maxV - sampler.minV));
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
        const auto fx = static_cast<int32_t>((source.x + u0 * sw - 0.5f) * 65536.f);
        const auto fy = static_cast<int32_t>((source.y + v0 * sh - 0.5f) * 65536.f);
        if (tint == kWhite)
            MapRow<false>(sampler, row, xs, xe, fx, fy, tint);
        else
            MapRow<true>(sampler, row, xs, xe, fx, fy, tint);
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

bool SoftwareRenderer::ReadTexture(TextureId texture, Image32& out) const {
    auto it = textures_.find(texture);
    if (it == textures_.end()) return false;
    const Texture& t = it->second;
    out.width = t.width;
    out.height = t.height;
    out.rgba.resize(t.pixels.size() * 4);
    UnpremultiplyArgb(t.pixels.data(), out.rgba.data(), t.pixels.size());
    return true;
}

bool SoftwareRenderer::ReadPixels(Image32& out) {
    PaintClear();
    out.width = width_;
    out.height = height_;
    out.rgba.resize(frame_.size() * 4);
    UnpremultiplyArgb(frame_.data(), out.rgba.data(), frame_.size());
    return true;
}

}  // namespace engine
