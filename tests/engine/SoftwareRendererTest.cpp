#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "engine/render/Renderer.h"

using namespace engine;

namespace {
// A tiny generator of our own, so the scene is the same with every standard library.
struct Lcg {
    uint32_t state;
    uint32_t Next() { return state = state * 1664525u + 1013904223u; }
    int Int(int lo, int hi) {
        return lo + static_cast<int>((Next() >> 8) % static_cast<uint32_t>(hi - lo + 1));
    }
    float Float(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(Next() >> 8) / 16777216.f; }
};

// Noise with every kind of alpha, and optionally a transparent margin around it, as skeleton
// parts have: the margin is what the renderer trims and skips.
Image32 Picture(int w, int h, int margin, uint32_t seed, bool opaque) {
    Image32 img{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 0)};
    Lcg rng{seed};
    for (int y = margin; y < h - margin; ++y)
        for (int x = margin; x < w - margin; ++x) {
            uint8_t* p = img.rgba.data() + (static_cast<size_t>(y) * w + x) * 4;
            for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(rng.Int(0, 255));
            const int kind = rng.Int(0, 5);  // clear, solid and in-between texels side by side
            p[3] = opaque ? 255 : static_cast<uint8_t>(kind == 0 ? 0 : kind <= 2 ? 255 : rng.Int(1, 254));
        }
    return img;
}

// Corners (top-left, top-right, bottom-right, bottom-left) of a w x h picture turned by `angle`
// about `centre`; a negative size mirrors it.
void Corners(Vec2 centre, float w, float h, float angle, Vec2 out[4]) {
    const float c = std::cos(angle), s = std::sin(angle);
    const Vec2 local[4] = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
    for (int i = 0; i < 4; ++i)
        out[i] = {centre.x + local[i].x * c - local[i].y * s, centre.y + local[i].x * s + local[i].y * c};
}

uint64_t Fnv1a(const std::vector<uint8_t>& bytes) {
    uint64_t h = 1469598103934665603ull;
    for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
    return h;
}
}  // namespace

// Every way a picture reaches the compositor, in one frame: upright copies, scaled, turned and
// mirrored quads, sub-rectangles of an atlas (one cut to a fractional width, as a filled bar is),
// colour and alpha tints, sub-pixel positions, quads hanging over every edge, a clip and filled
// rectangles. The hash was taken from the compositor before its inner loops were made faster; any
// change of a single bit in a single pixel shows here. It holds for one compiler's float rounding (a
// figure each for gcc and clang below); a machine that fuses multiply-adds may need its own.
TEST(SoftwareRenderer, ASceneOfEveryKindOfQuadKeepsItsPixelsToTheBit) {
    std::string error;
    auto renderer = Renderer::CreateHeadless(97, 71, error);
    ASSERT_TRUE(renderer) << error;
    const TextureId noise = renderer->CreateTexture(Picture(13, 9, 0, 1, true));
    const TextureId part = renderer->CreateTexture(Picture(20, 16, 3, 2, false));
    const TextureId atlas = renderer->CreateTexture(Picture(32, 24, 0, 3, false));
    const TextureId white = renderer->CreateTexture(Image32{1, 1, {255, 255, 255, 255}});
    ASSERT_TRUE(noise && part && atlas && white);

    struct Quad {
        TextureId texture;
        Rect source;
        Vec2 centre;
        float w, h, angle;
        Color tint;
    };
    const Color half = Color::White().WithAlpha(0.5f), red = Color{1, 0.3f, 0.2f, 0.8f};
    const Quad quads[] = {
        {noise, {0, 0, 13, 9}, {10, 8}, 13, 9, 0, Color::White()},            // upright copy
        {part, {0, 0, 20, 16}, {30.4f, 9.6f}, 21.5f, 15, 0, half},            // near its size: copy, faded
        {noise, {0, 0, 13, 9}, {50.25f, 12.75f}, 30, 20, 0, Color::White()},  // scaled up
        {part, {0, 0, 20, 16}, {75.5f, 10}, -20, 16, 0, Color::White()},      // mirrored
        {part, {0, 0, 20, 16}, {20, 35}, 20, -16, 0.6f, red},                 // flipped, turned, tinted
        {atlas, {4, 2, 11, 9}, {48, 36}, 28, 22, -0.35f, Color::White()},     // atlas cell, turned
        {atlas, {10, 5, 7.4f, 12}, {70, 40}, 16, 30, 2.2f, half},             // fractional width
        {noise, {0, 0, 13, 9}, {2, 3}, 25, 18, 0.3f, Color::White()},         // over the top-left
        {part, {0, 0, 20, 16}, {95, 69}, 34, 26, -0.8f, Color::White()},      // over the bottom-right
        {atlas, {0, 0, 32, 24}, {48.5f, 70.2f}, 60, 12, 0.05f, Color{0.2f, 0.9f, 1, 1}},  // along the bottom
        {noise, {0, 0, 13, 9}, {-3, 40}, 12, 40, 1.1f, half},                // mostly off the left
        {part, {0, 0, 20, 16}, {60, 55}, 6, 5, 0.9f, Color::White()},        // scaled down
        {white, {0, 0, 1, 1}, {30, 60}, 40, 3, 0.2f, Color{1, 1, 0, 0.6f}},  // a line
    };
    Vec2 corners[4];
    renderer->Clear(Color::Hex(0x5fa646));
    for (const Quad& q : quads) {
        Corners(q.centre, q.w, q.h, q.angle, corners);
        renderer->DrawQuad(q.texture, q.source, corners, q.tint);
    }
    // Many more at random, across and beyond the canvas.
    Lcg rng{42};
    const TextureId textures[] = {noise, part, atlas};
    const Rect sources[] = {{0, 0, 13, 9}, {0, 0, 20, 16}, {3, 1, 17, 20}};
    for (int i = 0; i < 300; ++i) {
        const int k = rng.Int(0, 2);
        const float w = rng.Float(2, 45) * (rng.Int(0, 3) == 0 ? -1.f : 1.f), h = rng.Float(2, 45);
        const float angle = rng.Int(0, 4) == 0 ? 0.f : rng.Float(-3.2f, 3.2f);
        const Color tint = rng.Int(0, 2) == 0
                               ? Color::White()
                               : Color{rng.Float(0, 1), rng.Float(0, 1), rng.Float(0, 1), rng.Float(0.1f, 1)};
        Corners({rng.Float(-15, 112), rng.Float(-15, 86)}, w, h, angle, corners);
        renderer->DrawQuad(textures[k], sources[k], corners, tint);
    }
    renderer->FillRect({5.4f, 50.6f, 20, 10}, Color{0, 0, 1, 0.4f});
    renderer->SetClip({40.5f, 20.2f, 30, 25});
    for (int i = 0; i < 20; ++i) {
        Corners({rng.Float(30, 80), rng.Float(10, 55)}, rng.Float(5, 40), rng.Float(5, 40),
                rng.Float(-3.2f, 3.2f), corners);
        renderer->DrawQuad(part, {0, 0, 20, 16}, corners, Color::White());
    }
    renderer->FillRect({0, 0, 97, 71}, Color{1, 1, 1, 0.1f});
    renderer->SetClip({});

    Image32 frame;
    ASSERT_TRUE(renderer->ReadPixels(frame));
    // gcc and clang round some of the scene's float set-up differently; each figure was taken
    // with that compiler from the compositor as it was before its inner loops were made faster.
#if defined(__clang__)
    constexpr std::uint64_t kFrameHash = 1373384878750381897ull;
#else
    constexpr std::uint64_t kFrameHash = 13687699581287510712ull;
#endif
    EXPECT_EQ(Fnv1a(frame.rgba), kFrameHash);
}

// A clear is painted only when something could show it: a first picture that covers the whole
// frame with opaque pixels hides it, and anything less leaves it where the picture does not cover.
TEST(SoftwareRenderer, TheClearColourShowsWhereverTheFirstPictureLeavesRoom) {
    constexpr int kW = 8, kH = 6;
    auto picture = [&](int holeX, int holeY) {  // opaque blue, one clear texel at the hole (if any)
        Image32 img{kW, kH, {}};
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const bool hole = x == holeX && y == holeY;
                img.rgba.insert(img.rgba.end(), {0, 0, static_cast<uint8_t>(hole ? 0 : 255),
                                                 static_cast<uint8_t>(hole ? 0 : 255)});
            }
        return img;
    };
    struct Case {
        const char* name;
        int holeX, holeY;
        float alpha;
        Rect clip;
        Vec2 at;
        int redPixels;  // where the clear colour shows
    };
    const Case cases[] = {
        {"opaque over everything", -1, -1, 1, {}, {0, 0}, 0},   {"one clear texel", 3, 2, 1, {}, {0, 0}, 1},
        {"faded", -1, -1, 0.5f, {}, {0, 0}, kW * kH},  // every pixel mixes red and blue
        {"clipped", -1, -1, 1, {0, 0, kW, kH - 1}, {0, 0}, kW}, {"a pixel short", -1, -1, 1, {}, {1, 0}, kH},
    };
    for (const Case& c : cases) {
        std::string error;
        auto renderer = Renderer::CreateHeadless(kW, kH, error);
        const TextureId texture = renderer->CreateTexture(picture(c.holeX, c.holeY));
        renderer->Clear(Color::Hex(0xFF0000));
        renderer->SetClip(c.clip);
        const Vec2 corners[4] = {
            c.at, {c.at.x + kW, c.at.y}, {c.at.x + kW, c.at.y + kH}, {c.at.x, c.at.y + kH}};
        renderer->DrawQuad(texture, {0, 0, kW, kH}, corners, Color::White().WithAlpha(c.alpha));
        Image32 frame;
        ASSERT_TRUE(renderer->ReadPixels(frame));
        int reds = 0;
        for (size_t i = 0; i < frame.rgba.size(); i += 4) reds += frame.rgba[i] > 0;
        EXPECT_EQ(reds, c.redPixels) << c.name;
    }
}
