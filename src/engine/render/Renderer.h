#pragma once
// The drawing back end the engine draws through: textures made from RGBA pixels, textured quads
// with a tint, filled rectangles, presenting, and reading the frame back for screenshots. Three back
// ends: SDL2 in a window, the engine's own software compositor for headless runs (real pixels, no
// display), and one that draws nothing, for simulation and benchmarks.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/Vec2.h"

namespace engine {

using TextureId = uint32_t;  // 0 is no texture

struct Image32 {  // straight-alpha RGBA pixels, rows top to bottom
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

class Renderer {
public:
    enum class Kind { Window, Headless, None };

    virtual ~Renderer() = default;
    virtual Kind kind() const = 0;
    // False for the no-render back end: callers skip rasterising pictures and text.
    bool drawsPixels() const { return kind() != Kind::None; }

    virtual int width() const = 0;
    virtual int height() const = 0;

    virtual TextureId CreateTexture(const Image32& image) = 0;
    // From premultiplied 0xAARRGGBB words, `stride` words a row (what the SVG rasteriser makes):
    // the same texture as CreateTexture of those pixels in straight RGBA, which this form makes
    // unless a back end can take them as they are.
    virtual TextureId CreateTexturePremultiplied(const uint32_t* argb, int width, int height, int stride);
    virtual void DestroyTexture(TextureId texture) = 0;
    // Destroys `texture` (0 for none) and makes one of `image` under a new id, reusing the old one's
    // storage where a back end can: a label that changes often (a counter) then allocates nothing.
    // 0 for an empty image.
    virtual TextureId ReplaceTexture(TextureId texture, const Image32& image);

    virtual void Clear(Color color) = 0;
    // Draws the `source` pixels of a texture onto the quad with corners in screen pixels (y down)
    // in the order top-left, top-right, bottom-right, bottom-left.
    virtual void DrawQuad(TextureId texture, const Rect& source, const Vec2 corners[4], Color tint) = 0;
    virtual void FillRect(const Rect& screen, Color color) = 0;
    // Restricts drawing to a screen rectangle (scroll lists); an empty rect clears it.
    virtual void SetClip(const Rect& screen) = 0;
    virtual void Present() = 0;

    virtual bool ReadPixels(Image32& out) = 0;
    // Writes the last drawn frame as PNG; false with a message naming the file when it cannot.
    bool SavePng(const std::filesystem::path& path, std::string& error);

    // Counts of the frame in progress, for benchmarks and tests.
    int drawCalls = 0;

    static std::unique_ptr<Renderer> CreateWindow(const std::string& title, int width, int height,
                                                  std::string& error);
    static std::unique_ptr<Renderer> CreateHeadless(int width, int height, std::string& error);
    static std::unique_ptr<Renderer> CreateNone(int width, int height);
};

// PNG encoding and decoding of RGBA pictures (screenshots, tests that look at pixels).
bool WritePng(const std::filesystem::path& path, const Image32& image, std::string& error);
bool ReadPng(const std::filesystem::path& path, Image32& out, std::string& error);

}  // namespace engine
