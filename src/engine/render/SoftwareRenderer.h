#pragma once
// The headless drawing back end: the engine's own compositor into a frame held in memory. Pictures
// are kept premultiplied; upright copies at their own size blend row by row, everything else
// (scaled, rotated or mirrored quads, the skeletons' parts) is drawn by inverse-mapping each covered
// pixel with bilinear sampling. It gives real pixels for screenshots and end-to-end tests at a
// fraction of the cost of a general triangle rasteriser, and needs no display or SDL at all.
// The inner loop of mapped quads has an SSE2 form and a plain one for other machines such as
// phones; both give the same bits, and a test holds the hash of a frame of them.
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

private:
    struct Texture {
        int width, height;
        std::vector<uint32_t> pixels;  // premultiplied, 0xAARRGGBB
        Rect content;                  // the smallest rectangle holding every visible pixel
    };
    void CopyUpright(const Texture& t, int sx, int sy, int dx, int dy, int w, int h, uint32_t tint);
    void DrawMapped(const Texture& t, const Rect& source, const Vec2 corners[4], uint32_t tint);

    int width_, height_;
    std::vector<uint32_t> frame_;  // premultiplied, 0xAARRGGBB
    int clipX0_, clipY0_, clipX1_, clipY1_;
    std::unordered_map<TextureId, Texture> textures_;
    TextureId nextId_ = 1;
};

}  // namespace engine
