#pragma once
// A picture as the software compositor holds it: premultiplied pixels inside a ring of clear ones
// (so that a bilinear sample may read one texel past any edge), the rectangle that holds every
// visible pixel, and each row as runs of opaque and partly transparent pixels between clear ones,
// so that copies move opaque runs whole and skip the clear ones. Made when a texture is created
// (or replaced); SoftwareRenderer owns them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Rect.h"

namespace engine {

struct Image32;

class SoftwareTexture {
public:
    // Pixels [begin, end) of a row that are not all clear; `opaque` when every one is opaque.
    struct Run {
        int begin, end;
        bool opaque;
    };

    explicit SoftwareTexture(const Image32& image);
    // Becomes the picture `image`, keeping its storage where it is big enough.
    void Assign(const Image32& image);
    // From premultiplied 0xAARRGGBB words, `stride` words from row to row (a rasterised picture):
    // the same pixels as from that picture in straight RGBA.
    SoftwareTexture(const uint32_t* argb, int width, int height, int stride);

    int width() const { return width_; }
    int height() const { return height_; }
    // Premultiplied 0xAARRGGBB pixels, `stride` apart from row to row; rows -1 and height() and
    // columns -1 and width() are the clear ring.
    int stride() const { return width_ + 2; }
    const uint32_t* origin() const { return pixels_.data() + stride() + 1; }
    const uint32_t* row(int y) const { return origin() + static_cast<std::ptrdiff_t>(y) * stride(); }
    const Rect& content() const { return content_; }
    // The runs of row y, left to right.
    const Run* runsBegin(int y) const { return runs_.data() + rowRuns_[y]; }
    const Run* runsEnd(int y) const { return runs_.data() + rowRuns_[y + 1]; }
    // True when pixels [x0, x1) of every row in [y0, y1) are opaque.
    bool Opaque(int x0, int y0, int x1, int y1) const;
    // True when pixels [x0, x1) of every row in [y0, y1) are opaque and each row is one colour (the
    // middle of a panel with a top-to-bottom gradient). The last few answers are kept: a panel asks
    // the same every frame.
    bool OpaqueRowsPlain(int x0, int y0, int x1, int y1) const;

private:
    SoftwareTexture(int width, int height);
    void FindContent();
    void FindRuns();

    int width_, height_;
    std::vector<uint32_t> pixels_;
    Rect content_;
    std::vector<Run> runs_;
    std::vector<uint32_t> rowRuns_;  // the runs of row y are [rowRuns_[y], rowRuns_[y + 1])
    struct Answer {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool plain = false;
    };
    mutable Answer answers_[4];
    mutable unsigned nextAnswer_ = 0;
};

}  // namespace engine
