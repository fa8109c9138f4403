#pragma once
// The headless drawing back end: the engine's own compositor into a frame held in memory. Pictures
// are kept premultiplied; upright copies at their own size blend row by row, everything else
// (scaled, rotated or mirrored quads, the skeletons' parts) is drawn by inverse-mapping each covered
// pixel with bilinear sampling. It gives real pixels for screenshots and end-to-end tests at a
// fraction of the cost of a general triangle rasteriser, and needs no display or SDL at all.
//
// Each picture row is known as runs of opaque and partly transparent pixels between clear ones, so
// an upright copy moves opaque runs whole, blends the others and skips the clear ones; a clear
// that the first copy covers with opaque pixels (the map behind the board) is never painted. The
// pixel arithmetic (Blend.h) has SSE2 forms and plain ones for other machines such as phones; both
// give the same bits, and a test holds the hash of a frame of them.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class SoftwareRenderer : public Renderer {
public:
    SoftwareRenderer(int width, int height);

    Kind kind() const override { return Kind::Headless; }
    int width() const override { return width_; }
    int height() const override { return height_; }
    TextureId CreateTexture(const Image32& image) override;
    void DestroyTexture(TextureId texture) override;
    void Clear(Color color) override;
    void DrawQuad(TextureId texture, const Rect& source, const Vec2 corners[4], Color tint) override;
    void FillRect(const Rect& screen, Color color) override;
    void SetClip(const Rect& screen) override;
    void Present() override {}
    bool ReadPixels(Image32& out) override;
    // The straight-alpha pixels of a texture, as a picture to make it again elsewhere; false for
    // a texture this renderer does not hold.
    bool ReadTexture(TextureId texture, Image32& out) const;

private:
    // Pixels [begin, end) of a row that are not all clear; `opaque` when every one is opaque.
    struct Run {
        int begin, end;
        bool opaque;
    };
    struct Texture {
        int width, height;
        std::vector<uint32_t> pixels;   // premultiplied, 0xAARRGGBB
        Rect content;                   // the smallest rectangle holding every visible pixel
        std::vector<Run> runs;          // row by row, left to right
        std::vector<uint32_t> rowRuns;  // the runs of row y are [rowRuns[y], rowRuns[y + 1])
    };
    static void FindRuns(Texture& t);
    // True when pixels [x0, x1) of every row in [y0, y1) are opaque.
    static bool Opaque(const Texture& t, int x0, int y0, int x1, int y1);
    void CopyUpright(const Texture& t, int sx, int sy, int dx, int dy, int w, int h, uint32_t tint);
    void DrawMapped(const Texture& t, const Rect& source, const Vec2 corners[4], uint32_t tint);
    // Paints the clear colour asked for, if nothing has covered the frame since.
    void PaintClear();

    int width_, height_;
    std::vector<uint32_t> frame_;  // premultiplied, 0xAARRGGBB
    uint32_t clearColor_ = 0xFF000000u;
    bool clearPending_ = false;
    int clipX0_, clipY0_, clipX1_, clipY1_;
    std::unordered_map<TextureId, Texture> textures_;
    TextureId nextId_ = 1;
};

}  // namespace engine
