#include "engine/render/SoftwareTexture.h"

#include <algorithm>

#include "engine/render/PixelFormat.h"
#include "engine/render/Renderer.h"

namespace engine {

SoftwareTexture::SoftwareTexture(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width + 2) * (height + 2), 0) {}

SoftwareTexture::SoftwareTexture(const Image32& image) : width_(0), height_(0) { Assign(image); }

void SoftwareTexture::Assign(const Image32& image) {
    width_ = image.width;
    height_ = image.height;
    const size_t words = static_cast<size_t>(width_ + 2) * (height_ + 2);
    // A picture drawn again in its storage (a counter's next value) is seldom the same width: room
    // for a little more saves growing it at the next change.
    if (pixels_.capacity() != 0 && pixels_.capacity() < words) pixels_.reserve(words + words / 4);
    pixels_.assign(words, 0);
    for (int y = 0; y < height_; ++y) {
        uint32_t* out = const_cast<uint32_t*>(row(y));
        const uint8_t* in = image.rgba.data() + static_cast<size_t>(y) * width_ * 4;
        for (int x = 0; x < width_; ++x) out[x] = PremultiplyRgba(in + 4 * x);
    }
    for (Answer& a : answers_) a = {};
    nextAnswer_ = 0;
    FindContent();
    FindRuns();
}

SoftwareTexture::SoftwareTexture(const uint32_t* argb, int width, int height, int stride)
    : SoftwareTexture(width, height) {
    for (int y = 0; y < height_; ++y) {
        uint32_t* out = const_cast<uint32_t*>(row(y));
        const uint32_t* in = argb + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < width_; ++x) {
            const uint32_t p = in[x], a = p >> 24;
            out[x] = a == 255 ? p : a == 0 ? 0 : RoundTripArgb(p);  // most are one or the other
        }
    }
    FindContent();
    FindRuns();
}

void SoftwareTexture::FindContent() {
    // Pictures of skeleton parts carry transparent margins; mapping only the visible part saves
    // most of the per-pixel work of rotated quads.
    int x0 = width_, y0 = height_, x1 = -1, y1 = -1;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (row(y)[x] >> 24) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    content_ = x1 < 0 ? Rect{}
                      : Rect{static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0 + 1),
                             static_cast<float>(y1 - y0 + 1)};
}

void SoftwareTexture::FindRuns() {
    // A run costs more to start than a few pixels cost to blend: short clear gaps are blended with
    // the pixels around them, and short opaque stretches too.
    constexpr int kGap = 8, kMinOpaque = 16;
    runs_.clear();
    rowRuns_.assign(1, 0);
    auto alpha = [](uint32_t p) { return p >> 24; };
    for (int y = 0; y < height_; ++y) {
        const uint32_t* pixels = row(y);
        int x = 0;
        while (x < width_) {
            while (x < width_ && alpha(pixels[x]) == 0) ++x;
            if (x == width_) break;
            const int begin = x;
            int end = x;
            while (x < width_) {
                if (alpha(pixels[x]) != 0) {
                    end = ++x;
                    continue;
                }
                int gapEnd = x;
                while (gapEnd < width_ && alpha(pixels[gapEnd]) == 0) ++gapEnd;
                if (gapEnd == width_ || gapEnd - x >= kGap) break;
                x = gapEnd;
            }
            int mixedFrom = begin;
            for (int i = begin; i < end;) {
                if (alpha(pixels[i]) != 255) {
                    ++i;
                    continue;
                }
                int j = i;
                while (j < end && alpha(pixels[j]) == 255) ++j;
                if (j - i >= kMinOpaque) {
                    if (i > mixedFrom) runs_.push_back({mixedFrom, i, false});
                    runs_.push_back({i, j, true});
                    mixedFrom = j;
                }
                i = j;
            }
            if (end > mixedFrom) runs_.push_back({mixedFrom, end, false});
        }
        rowRuns_.push_back(static_cast<uint32_t>(runs_.size()));
    }
}

bool SoftwareTexture::Opaque(int x0, int y0, int x1, int y1) const {
    for (int y = y0; y < y1; ++y)
        if (std::none_of(runsBegin(y), runsEnd(y),
                         [&](const Run& r) { return r.opaque && r.begin <= x0 && r.end >= x1; }))
            return false;
    return true;
}

bool SoftwareTexture::OpaqueRowsPlain(int x0, int y0, int x1, int y1) const {
    if (x1 <= x0 || y1 <= y0) return false;
    for (const Answer& a : answers_)
        if (a.x0 == x0 && a.y0 == y0 && a.x1 == x1 && a.y1 == y1) return a.plain;
    bool plain = true;
    for (int y = y0; plain && y < y1; ++y) {
        const uint32_t* r = row(y);
        plain = (r[x0] >> 24) == 255 &&
                std::all_of(r + x0, r + x1, [first = r[x0]](uint32_t p) { return p == first; });
    }
    answers_[nextAnswer_++ % 4] = {x0, y0, x1, y1, plain};
    return plain;
}

}  // namespace engine
