#include "engine/render/SoftwareRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/Blend.h"
#include "engine/render/MappedRows.h"
#include "engine/render/PixelFormat.h"
#include "engine/render/SoftwareTexture.h"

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

// True, with the colour, when texels [x0, x1] x [y0, y1] all hold one colour; only small sources
// are looked at, as a plain one is a few texels stretched.
bool Uniform(const SoftwareTexture& t, int x0, int y0, int x1, int y1, uint32_t& colour) {
    if (x1 < x0 || y1 < y0 || (x1 - x0 + 1) * (y1 - y0 + 1) > 64) return false;
    colour = t.row(y0)[x0];
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (t.row(y)[x] != colour) return false;
    return true;
}

// One frame pixel of a mapped quad, sampling the texture at (fx, fy).
template <bool kTinted, class Lanes>
inline void MapPixel(const Sampler& s, uint32_t& pixel, int32_t fx, int32_t fy, Lanes lanes,
                     bool opaqueTint) {
    const int ix = fx >> 16, iy = fy >> 16;  // arithmetic shift: floor
    const uint32_t wx = (static_cast<uint32_t>(fx) >> 8) & 255, wy = (static_cast<uint32_t>(fy) >> 8) & 255;
    uint32_t p00, p01, p10, p11;
    if (static_cast<unsigned>(ix - s.u0) < s.spanU && static_cast<unsigned>(iy - s.v0) < s.spanV) {
        const uint32_t* r0 = s.pixels + static_cast<std::ptrdiff_t>(iy) * s.stride + ix;
        p00 = r0[0], p01 = r0[1], p10 = r0[s.stride], p11 = r0[s.stride + 1];
    } else {  // the edge texels repeat outwards
        const int xa = std::clamp(ix, s.minU, s.maxU), xb = std::clamp(ix + 1, s.minU, s.maxU);
        const int ya = std::clamp(iy, s.minV, s.maxV), yb = std::clamp(iy + 1, s.minV, s.maxV);
        const uint32_t* r0 = s.pixels + static_cast<std::ptrdiff_t>(ya) * s.stride;
        const uint32_t* r1 = s.pixels + static_cast<std::ptrdiff_t>(yb) * s.stride;
        p00 = r0[xa], p01 = r0[xb], p10 = r1[xa], p11 = r1[xb];
    }
    if ((p00 | p01 | p10 | p11) == 0) return;  // transparent texels: most of a part's box
    // Four opaque texels blend to an opaque sample, which an opaque tint keeps opaque and which
    // then hides the frame: most of a part's inside.
    if (opaqueTint && (p00 & p01 & p10 & p11) >= 0xFF000000u)
        pixel = MappedOpaque<kTinted>(p00, p01, p10, p11, wx, wy, lanes);
    else
        pixel = MappedOver<kTinted>(p00, p01, p10, p11, wx, wy, lanes, pixel);
}

#if defined(__SSE2__)
// The sampler in vector lanes and the step from four pixels of a row to the next four, made once
// for a quad.
struct SamplerLanes {
    __m128i u0, v0, spanU, spanV, stride, stepX, stepY, fromX, fromY;
    explicit SamplerLanes(const Sampler& s)
        : u0(_mm_set1_epi32(s.u0)),
          v0(_mm_set1_epi32(s.v0)),
          spanU(_mm_set1_epi32(static_cast<int>(s.spanU))),
          spanV(_mm_set1_epi32(static_cast<int>(s.spanV))),
          stride(_mm_set1_epi32(s.stride)),
          stepX(_mm_set1_epi32(4 * s.dfx)),
          stepY(_mm_set1_epi32(4 * s.dfy)),
          fromX(_mm_setr_epi32(0, s.dfx, 2 * s.dfx, 3 * s.dfx)),
          fromY(_mm_setr_epi32(0, s.dfy, 2 * s.dfy, 3 * s.dfy)) {}
};

// Frame pixels [x, x + count) of a row, count 1 to 4, sampling the texture at lane k of (vx, vy).
// False, drawing nothing, when one of them samples near an edge of the source that must repeat.
template <bool kTinted>
bool MapGroup(const Sampler& s, const SamplerLanes& l, uint32_t* out, int count, __m128i vx, __m128i vy,
              uint32_t tint, bool opaqueTint) {
    const __m128i none = _mm_set1_epi32(-1);
    const __m128i ix = _mm_srai_epi32(vx, 16), iy = _mm_srai_epi32(vy, 16);
    const __m128i u = _mm_sub_epi32(ix, l.u0), v = _mm_sub_epi32(iy, l.v0);
    __m128i inside = _mm_and_si128(_mm_and_si128(_mm_cmpgt_epi32(u, none), _mm_cmpgt_epi32(l.spanU, u)),
                                   _mm_and_si128(_mm_cmpgt_epi32(v, none), _mm_cmpgt_epi32(l.spanV, v)));
    // Texel offsets iy * stride + ix (a 16-bit multiply-add: |iy| and the stride stay below 32768).
    __m128i at = _mm_add_epi32(_mm_madd_epi16(iy, l.stride), ix);
    if (count < 4) {
        // Pixels past the row's end take the first one's texels, so that every read stays inside
        // the texture.
        const __m128i valid = _mm_cmpgt_epi32(_mm_set1_epi32(count), _mm_setr_epi32(0, 1, 2, 3));
        inside = _mm_or_si128(inside, _mm_andnot_si128(valid, none));
        at = _mm_or_si128(_mm_and_si128(valid, at), _mm_andnot_si128(valid, _mm_shuffle_epi32(at, 0)));
    }
    if (_mm_movemask_epi8(inside) != 0xFFFF) return false;
    // Each pixel's texel pairs of the upper and lower row, turned into one vector per texel.
    const uint32_t* r0 = s.pixels + _mm_cvtsi128_si32(at);
    const uint32_t* r1 = s.pixels + _mm_cvtsi128_si32(_mm_shuffle_epi32(at, 1));
    const uint32_t* r2 = s.pixels + _mm_cvtsi128_si32(_mm_shuffle_epi32(at, 2));
    const uint32_t* r3 = s.pixels + _mm_cvtsi128_si32(_mm_shuffle_epi32(at, 3));
    auto pair = [](const uint32_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); };
    auto split = [](__m128i a01, __m128i a23, __m128i& left, __m128i& right) {
        const __m128 a = _mm_castsi128_ps(a01), b = _mm_castsi128_ps(a23);
        left = _mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)));
        right = _mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)));
    };
    const int below = s.stride;
    Texels4 t;
    split(_mm_unpacklo_epi64(pair(r0), pair(r1)), _mm_unpacklo_epi64(pair(r2), pair(r3)), t.p00, t.p01);
    split(_mm_unpacklo_epi64(pair(r0 + below), pair(r1 + below)),
          _mm_unpacklo_epi64(pair(r2 + below), pair(r3 + below)), t.p10, t.p11);
    // Every group is blended with the frame, clear and opaque ones included: the same pixels, and
    // a guess at which kind comes next costs more when wrong than the blend does.
    if (count == 4) {
        __m128i* frame = reinterpret_cast<__m128i*>(out);
        _mm_storeu_si128(frame, MappedOver4<kTinted>(t, vx, vy, tint, _mm_loadu_si128(frame)));
        return true;
    }
    alignas(16) uint32_t pixels[4] = {};
    std::copy_n(out, count, pixels);
    __m128i* p = reinterpret_cast<__m128i*>(pixels);
    _mm_store_si128(p, MappedOver4<kTinted>(t, vx, vy, tint, _mm_load_si128(p)));
    std::copy_n(pixels, count, out);
    return true;
}
#endif

// Frame pixels [xs, xe] of `row`, the first sampling the texture at (fx, fy); four at a time where
// the machine allows, one by one near the edges of the source.
#if defined(__SSE2__)
template <bool kTinted>
void MapRow(const Sampler& s, const SamplerLanes& l, uint32_t* row, int xs, int xe, int32_t fx, int32_t fy,
            uint32_t tint) {
    const bool opaqueTint = (tint >> 24) == 255;
    const auto lanes = TintLanes(tint);
    __m128i vx = _mm_add_epi32(_mm_set1_epi32(fx), l.fromX);
    __m128i vy = _mm_add_epi32(_mm_set1_epi32(fy), l.fromY);
    for (int x = xs; x <= xe; x += 4, vx = _mm_add_epi32(vx, l.stepX), vy = _mm_add_epi32(vy, l.stepY)) {
        const int count = std::min(4, xe - x + 1);
        if (MapGroup<kTinted>(s, l, row + x, count, vx, vy, tint, opaqueTint)) continue;
        for (int k = 0; k < count; ++k)
            MapPixel<kTinted>(s, row[x + k], fx + (x - xs + k) * s.dfx, fy + (x - xs + k) * s.dfy, lanes,
                              opaqueTint);
    }
}
#else
struct SamplerLanes {
    explicit SamplerLanes(const Sampler&) {}
};

template <bool kTinted>
void MapRow(const Sampler& s, const SamplerLanes&, uint32_t* row, int xs, int xe, int32_t fx, int32_t fy,
            uint32_t tint) {
    const bool opaqueTint = (tint >> 24) == 255;
    const auto lanes = TintLanes(tint);
    for (int x = xs; x <= xe; ++x, fx += s.dfx, fy += s.dfy)
        MapPixel<kTinted>(s, row[x], fx, fy, lanes, opaqueTint);
}
#endif

// The eight-pixel rows hand the groups that sample near an edge of the source back to these.
struct FourPixelRows {
    const Sampler* sampler;
    const SamplerLanes* lanes;
    uint32_t tint;
};
template <bool kTinted>
void FourAtATime(const void* context, uint32_t* out, int count, int32_t fx, int32_t fy) {
    const auto& rows = *static_cast<const FourPixelRows*>(context);
    MapRow<kTinted>(*rows.sampler, *rows.lanes, out, 0, count - 1, fx, fy, rows.tint);
}

// The row's span in which 0 <= a x + b <= 1 (x the frame column from c0x, at pixel centres),
// narrowed from [lo, hi]: (k - b) / a - base for k = 0, 1, as the mapping has always divided. One
// division per quad instead of four per row: the quotient times a reciprocal differs from it by a
// few units in the last place (under 1/1000 of a pixel on frames up to 2048 pixels wide), which
// moves the span only when a limit lies that close to a whole pixel; there the division is made
// as it was. Limits far off the frame are clamped to it either way.
void Limit(float a, float inverse, float b, float base, float& lo, float& hi) {
    if (std::fabs(a) < 1e-9f) {
        if (b < 0 || b > 1) hi = lo - 1;
        return;
    }
    float t0 = (0 - b) * inverse - base, t1 = (1 - b) * inverse - base;
    auto nearWhole = [](float t) {
        const float f = t - 0.5f;
        if (!(std::fabs(f) < 1e6f)) return false;
        const float whole = static_cast<float>(static_cast<int>(f < 0 ? f - 0.5f : f + 0.5f));
        return std::fabs(f - whole) < 4e-3f;
    };
    if (nearWhole(t0)) t0 = (0 - b) / a - base;
    if (nearWhole(t1)) t1 = (1 - b) / a - base;
    if (t0 > t1) std::swap(t0, t1);
    lo = std::max(lo, t0 - 0.5f);
    hi = std::min(hi, t1 - 0.5f);
}
}  // namespace

// Room for the calls of a busy frame, so that frames never grow the lists.
constexpr size_t kCallsPerFrame = 2048;

SoftwareRenderer::SoftwareRenderer(int width, int height)
    : width_(width),
      height_(height),
      frame_(static_cast<size_t>(width) * height),
      clearPending_(true),  // black until something is drawn
      dirty_(width, height),
      window_{0, 0, width, height} {
    SetClipNow({});
    calls_.reserve(kCallsPerFrame);
    lastCalls_.reserve(kCallsPerFrame);
}

bool SoftwareRenderer::Call::operator==(const Call& other) const {
    static_assert(sizeof(Call) == 18 * 4, "no padding between the fields");
    return std::memcmp(this, &other, sizeof(Call)) == 0;
}

TextureId SoftwareRenderer::CreateTexture(const Image32& image) {
    if (image.width <= 0 || image.height <= 0) return 0;
    const TextureId id = nextId_++;
    textures_.emplace(id, SoftwareTexture(image));
    return id;
}

TextureId SoftwareRenderer::CreateTexturePremultiplied(const uint32_t* argb, int width, int height,
                                                       int stride) {
    if (width <= 0 || height <= 0) return 0;
    const TextureId id = nextId_++;
    textures_.emplace(id, SoftwareTexture(argb, width, height, stride));
    return id;
}

void SoftwareRenderer::DestroyTexture(TextureId texture) {
    if (!textures_.count(texture)) return;
    Forget(texture);
    textures_.erase(texture);
}

TextureId SoftwareRenderer::ReplaceTexture(TextureId texture, const Image32& image) {
    if (image.width <= 0 || image.height <= 0 || !textures_.count(texture))
        return Renderer::ReplaceTexture(texture, image);
    Forget(texture);
    // The map's own node and the picture's rows are reused; only the id is new, so that no call
    // of the old picture compares equal to one of the new.
    auto node = textures_.extract(texture);
    node.mapped().Assign(image);
    node.key() = nextId_++;
    const TextureId id = node.key();
    textures_.insert(std::move(node));
    return id;
}

void SoftwareRenderer::Forget(TextureId texture) {
    // Without its texture a call draws nothing: the kept frame no longer stands for it. Calls
    // skipped so far are drawn while it is still there.
    // The kept calls are the last frame's first ones, or this frame's when it was kept since.
    auto uses = [&](const std::vector<Call>& calls) {
        const auto kept = calls.begin() + static_cast<std::ptrdiff_t>(std::min(keptCount_, calls.size()));
        return std::any_of(calls.begin(), kept, [&](const Call& c) { return c.texture == texture; });
    };
    if (uses(lastCalls_) || uses(calls_)) {
        DrawSkipped();
        keptCount_ = 0;
    }
}

void SoftwareRenderer::Clear(Color c) {
    EndFrame();
    drawCalls = 0;
    clearColor_ = PackTint(c.WithAlpha(1));
    clearPending_ = true;
    calls_.clear();
    startClip_ = clip_;
    following_ = keptCount_ > 0 && keptClear_ == clearColor_ && keptClip_ == clip_;
    matching_ = true;
    divergence_ = 0;
    changed_ = {};
}

void SoftwareRenderer::EndFrame() {
    DrawSkipped();
    if (matching_) Diverged(calls_.size());
    lastDivergence_ = divergence_;
    std::swap(lastCalls_, calls_);
    matching_ = false;
}

bool SoftwareRenderer::Take(const Call& call) {
    if (calls_.size() == calls_.capacity()) {
        // A frame busier than any battle (or drawing with no Clear between frames) is drawn as it
        // comes, without growing the list.
        DrawSkipped();
        matching_ = false;
        return true;
    }
    calls_.push_back(call);
    const size_t index = calls_.size() - 1;
    if (following_) {
        if (index < keptCount_ && (call == lastCalls_[index] || Absorbs(lastCalls_[index], call))) {
            if (index + 1 == keptCount_) {  // the whole kept part: the frame is the kept one again
                dirty_.Restore(kept_.data(), frame_.data());
                clearPending_ = false;
                following_ = false;
                Patch();
            }
            return false;
        }
        calls_.pop_back();
        DrawSkipped();
        calls_.push_back(call);
    }
    // Past the kept part a changed call ends the match: the kept part grows only over calls that
    // stood still for two frames (a battle's units move a little every frame, and a kept part that
    // took them in would be drawn again around them every frame).
    if (matching_ && (index >= lastCalls_.size() || !(call == lastCalls_[index]))) {
        matching_ = false;
        Diverged(index);
    }
    return true;
}

void SoftwareRenderer::DrawSkipped() {
    if (!following_) return;
    following_ = false;
    // The frame is the last one's; drawn from the clear it becomes this one's, and what this frame
    // shares with the kept one is kept instead.
    const Clip clip = clip_;
    clip_ = startClip_;
    for (const Call& call : calls_) Draw(call);
    clip_ = clip;
    Keep(calls_.size());
}

SoftwareRenderer::Clip SoftwareRenderer::Bounds(const Call& call) const {
    Clip box{};
    if (call.kind == Call::Kind::Fill) {
        const Rect& s = call.rect;
        box = {static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y)),
               static_cast<int>(std::lround(s.x + s.w)), static_cast<int>(std::lround(s.y + s.h))};
    } else {
        float minX = call.corners[0].x, maxX = minX, minY = call.corners[0].y, maxY = minY;
        for (const Vec2& c : call.corners) {
            minX = std::min(minX, c.x);
            maxX = std::max(maxX, c.x);
            minY = std::min(minY, c.y);
            maxY = std::max(maxY, c.y);
        }
        // An upright copy near its own size is centred on the quad and may stand out of it by
        // under two pixels; the margin covers that.
        constexpr float kMargin = 3;
        const auto whole = [](float v) { return static_cast<int>(std::clamp(v, -1e6f, 1e6f)); };
        box = {whole(std::floor(minX - kMargin)), whole(std::floor(minY - kMargin)),
               whole(std::ceil(maxX + kMargin)), whole(std::ceil(maxY + kMargin))};
    }
    return {std::max(box.x0, clip_.x0), std::max(box.y0, clip_.y0), std::min(box.x1, clip_.x1),
            std::min(box.y1, clip_.y1)};
}

bool SoftwareRenderer::Absorbs(const Call& last, const Call& call) {
    if (call.kind == Call::Kind::Clip || last.kind == Call::Kind::Clip) return false;
    Clip box = changed_;
    for (const Clip& b : {Bounds(last), Bounds(call)}) {
        if (b.empty()) continue;
        box = box.empty() ? b
                          : Clip{std::min(box.x0, b.x0), std::min(box.y0, b.y0), std::max(box.x1, b.x1),
                                 std::max(box.y1, b.y1)};
    }
    // Drawing the kept calls again over a box costs about what they cost over its area; past a
    // small part of the frame (calls that move all over it) the frame is better drawn afresh.
    if (!box.empty() && static_cast<int64_t>(box.x1 - box.x0) * (box.y1 - box.y0) * 16 >
                            static_cast<int64_t>(width_) * height_)
        return false;
    changed_ = box;
    return true;
}

void SoftwareRenderer::Patch() {
    if (changed_.empty()) return;
    window_ = changed_;
    const auto width = static_cast<size_t>(window_.x1 - window_.x0);
    for (int y = window_.y0; y < window_.y1; ++y)
        std::fill_n(frame_.data() + static_cast<size_t>(y) * width_ + window_.x0, width, clearColor_);
    const Clip clip = clip_;
    clip_ = startClip_;
    for (const Call& call : calls_) Draw(call);
    clip_ = clip;
    for (int y = window_.y0; y < window_.y1; ++y) {
        const size_t at = static_cast<size_t>(y) * width_ + window_.x0;
        std::memcpy(kept_.data() + at, frame_.data() + at, width * sizeof(uint32_t));
    }
    window_ = {0, 0, width_, height_};
    dirty_.Clear();  // the frame is the kept one again
}

SoftwareRenderer::Clip SoftwareRenderer::Visible() const {
    return {std::max(clip_.x0, window_.x0), std::max(clip_.y0, window_.y0), std::min(clip_.x1, window_.x1),
            std::min(clip_.y1, window_.y1)};
}

void SoftwareRenderer::Keep(size_t count) {
    keptCount_ = count;
    if (count == 0) return;
    PaintClear();
    kept_ = frame_;  // made at the first keep, not at start-up: the first frame needs none
    keptClear_ = clearColor_;
    keptClip_ = startClip_;
    dirty_.Clear();
}

void SoftwareRenderer::Diverged(size_t index) {
    divergence_ = index;
    // Kept once two frames in a row share the same calls beyond the kept ones: a part that changes
    // every other frame would cost a whole copy each time.
    if (index > keptCount_ && index == lastDivergence_) Keep(index);
}

void SoftwareRenderer::Draw(const Call& call) {
    switch (call.kind) {
        case Call::Kind::Quad:
            DrawQuadNow(call);
            break;
        case Call::Kind::Fill:
            FillRectNow(call);
            break;
        case Call::Kind::Clip:
            SetClipNow(call.rect);
            break;
    }
}

void SoftwareRenderer::PaintClear() {
    if (!clearPending_) return;
    clearPending_ = false;
    std::fill_n(frame_.data(), width_, clearColor_);
    for (int y = 1; y < height_; ++y)
        std::memcpy(frame_.data() + static_cast<size_t>(y) * width_, frame_.data(),
                    static_cast<size_t>(width_) * sizeof(uint32_t));
    dirty_.MarkAll();
}

void SoftwareRenderer::SetClip(const Rect& s) {
    // A clip draws nothing: it is followed even where the calls around it are skipped.
    Take({Call::Kind::Clip, 0, s, {}, {}});
    SetClipNow(s);
}

void SoftwareRenderer::SetClipNow(const Rect& s) {
    if (s.w <= 0 || s.h <= 0) {
        clip_ = {0, 0, width_, height_};
        return;
    }
    clip_ = {std::clamp(static_cast<int>(std::floor(s.x)), 0, width_),
             std::clamp(static_cast<int>(std::floor(s.y)), 0, height_),
             std::clamp(static_cast<int>(std::ceil(s.x + s.w)), 0, width_),
             std::clamp(static_cast<int>(std::ceil(s.y + s.h)), 0, height_)};
}

void SoftwareRenderer::FillRect(const Rect& s, Color c) {
    if (c.a <= 0) return;
    ++drawCalls;
    const Call call{Call::Kind::Fill, 0, s, {}, c};
    if (Take(call)) FillRectNow(call);
}

void SoftwareRenderer::FillRectNow(const Call& call) {
    const Rect& s = call.rect;
    const uint32_t src = PackTint(call.color);
    const Clip clip = Visible();
    const int x0 = std::max(clip.x0, static_cast<int>(std::lround(s.x)));
    const int y0 = std::max(clip.y0, static_cast<int>(std::lround(s.y)));
    const int x1 = std::min(clip.x1, static_cast<int>(std::lround(s.x + s.w)));
    const int y1 = std::min(clip.y1, static_cast<int>(std::lround(s.y + s.h)));
    PaintClear();
    dirty_.Mark(x0, y0, x1, y1);
    for (int y = y0; y < y1; ++y) {
        uint32_t* row = frame_.data() + static_cast<size_t>(y) * width_;
        for (int x = x0; x < x1; ++x) row[x] = Over(src, row[x]);
    }
}

void SoftwareRenderer::CopyUpright(const SoftwareTexture& t, int sx, int sy, int dx, int dy, int w, int h,
                                   uint32_t tint) {
    // Clip the copy to the frame and the clip rectangle.
    const Clip clip = Visible();
    if (dx < clip.x0) {
        sx += clip.x0 - dx;
        w -= clip.x0 - dx;
        dx = clip.x0;
    }
    if (dy < clip.y0) {
        sy += clip.y0 - dy;
        h -= clip.y0 - dy;
        dy = clip.y0;
    }
    w = std::min({w, clip.x1 - dx, t.width() - sx});
    h = std::min({h, clip.y1 - dy, t.height() - sy});
    if (w <= 0 || h <= 0 || sx < 0 || sy < 0) return;
    if (clearPending_) {
        // A first picture that covers the whole frame with opaque pixels hides the clear colour.
        const bool covers = dx == 0 && dy == 0 && w == width_ && h == height_ && (tint >> 24) == 255 &&
                            t.Opaque(sx, sy, sx + w, sy + h);
        if (covers)
            clearPending_ = false;
        else
            PaintClear();
    }
    dirty_.Mark(dx, dy, dx + w, dy + h);
    for (int y = 0; y < h; ++y) {
        const uint32_t* src = t.row(sy + y);
        uint32_t* dst = frame_.data() + static_cast<size_t>(dy + y) * width_ + dx;
        for (const SoftwareTexture::Run* run = t.runsBegin(sy + y); run != t.runsEnd(sy + y); ++run) {
            if (run->begin >= sx + w) break;
            const int begin = std::max(run->begin, sx), end = std::min(run->end, sx + w);
            if (begin >= end) continue;
            const auto count = static_cast<size_t>(end - begin);
            if (run->opaque && tint == kWhite)
                std::memcpy(dst + (begin - sx), src + begin, count * sizeof(uint32_t));
            else
                OverRow(src + begin, dst + (begin - sx), count, tint);
        }
    }
}

void SoftwareRenderer::DrawMapped(const SoftwareTexture& t, const Rect& source, const Vec2 c[4],
                                  uint32_t tint, bool clearRing) {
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
    const int x0 = std::max(clip_.x0, static_cast<int>(std::floor(minX))),
              x1 = std::min(clip_.x1, static_cast<int>(std::ceil(maxX)));
    const int y0 = std::max(clip_.y0, static_cast<int>(std::floor(minY))),
              y1 = std::min(clip_.y1, static_cast<int>(std::ceil(maxY)));
    // Rows and columns outside the window are passed over; each row's span and first sample are
    // worked out over the whole clip all the same, so the pixels drawn are those of the full quad.
    const int rowBegin = std::max(y0, window_.y0), rowEnd = std::min(y1, window_.y1);
    dirty_.Mark(std::max(x0, window_.x0), rowBegin, std::min(x1, window_.x1), rowEnd);
    const float sw = source.w, sh = source.h;
    Sampler sampler{t.origin(),
                    t.stride(),
                    static_cast<int>(source.x),
                    static_cast<int>(source.x + source.w) - 1,
                    static_cast<int>(source.y),
                    static_cast<int>(source.y + source.h) - 1,
                    0,
                    0,
                    0,
                    0,
                    static_cast<int32_t>(uX * sw * 65536.f),
                    static_cast<int32_t>(vX * sh * 65536.f)};
    // A source of one colour (a bar's plain white) samples that colour everywhere, edges and all:
    // the quad is that colour, tinted, over each row's span.
    uint32_t plain = 0;
    const bool uniform = Uniform(t, sampler.minU, sampler.minV, sampler.maxU, sampler.maxV, plain);
    if (uniform) plain = Apply(plain, tint);
    // An upright stretch (each row at one height of the source) of opaque rows of one colour each,
    // under an opaque tint: every pixel of a frame row is the same opaque sample, made once.
    const bool opaqueTint = (tint >> 24) == 255;
    const bool plainRows = !uniform && !clearRing && opaqueTint && sampler.dfy == 0 &&
                           t.OpaqueRowsPlain(sampler.minU, sampler.minV, sampler.maxU + 1, sampler.maxV + 1);
    // A source one texel wide or high has no inside to read as it is, unless its ring is clear.
    const int ring = clearRing ? 1 : 0;
    sampler.u0 = sampler.minU - ring;
    sampler.v0 = sampler.minV - ring;
    sampler.spanU = static_cast<unsigned>(std::max(0, sampler.maxU - sampler.minU + 2 * ring));
    sampler.spanV = static_cast<unsigned>(std::max(0, sampler.maxV - sampler.minV + 2 * ring));
    const SamplerLanes lanes(sampler);
    const FourPixelRows rows{&sampler, &lanes, tint};
    static const bool wide = MappedRowsAvx2::Available();
    const float inverseU = 1 / uX, inverseV = 1 / vX;
    for (int y = rowBegin; y < rowEnd; ++y) {
        const float py = y + 0.5f - c[0].y;
        // The span of x where 0 <= u <= 1 and 0 <= v <= 1 on this row.
        float lo = x0, hi = x1;
        Limit(uX, inverseU, uY * py, -c[0].x, lo, hi);
        Limit(vX, inverseV, vY * py, -c[0].x, lo, hi);
        const int span = std::max(x0, static_cast<int>(std::ceil(lo)));
        const int xs = std::max(span, window_.x0),
                  xe = std::min({x1 - 1, window_.x1 - 1, static_cast<int>(std::floor(hi))});
        if (xs > xe) continue;
        uint32_t* row = frame_.data() + static_cast<size_t>(y) * width_;
        // Texel coordinates in 16.16 fixed point, stepped along the row from the span's start.
        const float px0 = span + 0.5f - c[0].x;
        const float u0 = uX * px0 + uY * py, v0 = vX * px0 + vY * py;
        if (uniform) {
            OverColor(row + xs, static_cast<size_t>(xe - xs + 1), plain);
            continue;
        }
        const auto skipped = static_cast<uint32_t>(xs - span);
        const auto fx = static_cast<int32_t>(
            static_cast<uint32_t>(static_cast<int32_t>((source.x + u0 * sw - 0.5f) * 65536.f)) +
            skipped * static_cast<uint32_t>(sampler.dfx));
        const auto fy = static_cast<int32_t>(
            static_cast<uint32_t>(static_cast<int32_t>((source.y + v0 * sh - 0.5f) * 65536.f)) +
            skipped * static_cast<uint32_t>(sampler.dfy));
        if (plainRows) {
            uint32_t sample = 0;
            if (tint == kWhite)
                MapPixel<false>(sampler, sample, fx, fy, TintLanes(tint), true);
            else
                MapPixel<true>(sampler, sample, fx, fy, TintLanes(tint), true);
            std::fill_n(row + xs, xe - xs + 1, sample);
            continue;
        }
        if (wide) {
            if (tint == kWhite)
                MappedRowsAvx2::MapRowPlain(sampler, row, xs, xe, fx, fy, &FourAtATime<false>, &rows);
            else
                MappedRowsAvx2::MapRowTinted(sampler, row, xs, xe, fx, fy, tint, &FourAtATime<true>, &rows);
        } else if (tint == kWhite) {
            MapRow<false>(sampler, lanes, row, xs, xe, fx, fy, tint);
        } else {
            MapRow<true>(sampler, lanes, row, xs, xe, fx, fy, tint);
        }
    }
}

void SoftwareRenderer::DrawQuad(TextureId texture, const Rect& source, const Vec2 c[4], Color color) {
    if (!textures_.count(texture) || color.a <= 0) return;
    ++drawCalls;
    const Call call{Call::Kind::Quad, texture, source, {c[0], c[1], c[2], c[3]}, color};
    if (Take(call)) DrawQuadNow(call);
}

void SoftwareRenderer::DrawQuadNow(const Call& call) {
    auto it = textures_.find(call.texture);
    if (it == textures_.end()) return;
    const SoftwareTexture& t = it->second;
    const Rect& source = call.rect;
    const Vec2* c = call.corners;
    const uint32_t tint = PackTint(call.color);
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
    const Rect& content = t.content();
    const float cx0 = std::max(source.x, content.x - 1), cy0 = std::max(source.y, content.y - 1);
    const float cx1 = std::min(source.x + source.w, content.x + content.w + 1);
    const float cy1 = std::min(source.y + source.h, content.y + content.h + 1);
    if (cx1 <= cx0 || cy1 <= cy0) return;
    const float u0 = (cx0 - source.x) / source.w, u1 = (cx1 - source.x) / source.w;
    const float v0 = (cy0 - source.y) / source.h, v1 = (cy1 - source.y) / source.h;
    const Vec2 eu = c[1] - c[0], ev = c[3] - c[0];
    auto at = [&](float u, float v) { return c[0] + eu * u + ev * v; };
    const Vec2 trimmed[4] = {at(u0, v0), at(u1, v0), at(u1, v1), at(u0, v1)};
    // Trimmed to the visible part with its margin on every side, the source's outer ring is clear.
    const bool clearRing = cx0 == content.x - 1 && cy0 == content.y - 1 && cx1 == content.x + content.w + 1 &&
                           cy1 == content.y + content.h + 1;
    DrawMapped(t, {cx0, cy0, cx1 - cx0, cy1 - cy0}, trimmed, tint, clearRing);
}

bool SoftwareRenderer::ReadTexture(TextureId texture, Image32& out) const {
    auto it = textures_.find(texture);
    if (it == textures_.end()) return false;
    const SoftwareTexture& t = it->second;
    out.width = t.width();
    out.height = t.height();
    out.rgba.resize(static_cast<size_t>(t.width()) * t.height() * 4);
    for (int y = 0; y < t.height(); ++y)
        UnpremultiplyArgb(t.row(y), out.rgba.data() + static_cast<size_t>(y) * t.width() * 4,
                          static_cast<size_t>(t.width()));
    return true;
}

bool SoftwareRenderer::ReadPixels(Image32& out) {
    DrawSkipped();
    PaintClear();
    out.width = width_;
    out.height = height_;
    out.rgba.resize(frame_.size() * 4);
    UnpremultiplyArgb(frame_.data(), out.rgba.data(), frame_.size());
    return true;
}

}  // namespace engine
