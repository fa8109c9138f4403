#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/render/PixelFormat.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareRenderer.h"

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

// A panel's middle is an opaque top-to-bottom gradient stretched upright: each frame row samples
// one colour, made once a row. Beside the same stretch of a picture whose last column is noise
// (which samples texel by texel), every pixel away from that column must be the same bit for bit:
// plain and tinted, mirrored, at fractional places and sizes, clipped.
TEST(SoftwareRenderer, AStretchedGradientHasThePixelsOfTexelByTexelSampling) {
    constexpr int kW = 8, kH = 12, kFrameW = 120, kFrameH = 90;
    auto gradient = [&](bool noisyLastColumn) {
        Image32 img{kW, kH, {}};
        Lcg rng{9};
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const bool noise = noisyLastColumn && x == kW - 1;
                img.rgba.insert(img.rgba.end(),
                                {static_cast<uint8_t>(noise ? rng.Int(0, 255) : 250 - 9 * y),
                                 static_cast<uint8_t>(noise ? rng.Int(0, 255) : 240 - 13 * y),
                                 static_cast<uint8_t>(noise ? rng.Int(0, 255) : 200 - 7 * y), 255});
            }
        return img;
    };
    struct Case {
        const char* name;
        float x0, y0, w, h;  // a negative width mirrors
        Color tint;
        Rect clip;
    };
    const Case cases[] = {
        {"stretched", 10.3f, 4.6f, 97.5f, 70.2f, Color::White(), {}},
        {"tinted", 2.5f, -6.1f, 110, 101.7f, Color{1, 0.8f, 0.5f, 1}, {}},
        {"mirrored", 115.2f, 8, -100.4f, 60.3f, Color::White(), {}},
        {"clipped", 0.7f, 0.2f, 118, 88.8f, Color::White(), {20.5f, 10.2f, 60, 50}},
        {"one row of texels", 5, 30.5f, 100, 6, Color::White(), {}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> frames[2];
        for (int noisy = 0; noisy < 2; ++noisy) {
            std::string error;
            auto renderer = Renderer::CreateHeadless(kFrameW, kFrameH, error);
            ASSERT_TRUE(renderer) << error;
            const TextureId texture = renderer->CreateTexture(gradient(noisy == 1));
            renderer->Clear(Color::Hex(0x336699));
            renderer->SetClip(c.clip);
            const Vec2 corners[4] = {
                {c.x0, c.y0}, {c.x0 + c.w, c.y0}, {c.x0 + c.w, c.y0 + c.h}, {c.x0, c.y0 + c.h}};
            renderer->DrawQuad(texture, {0, 0, kW, kH}, corners, c.tint);
            Image32 frame;
            ASSERT_TRUE(renderer->ReadPixels(frame));
            frames[noisy] = frame.rgba;
        }
        // Columns that sample only the first kW - 2 texel columns of the picture.
        const float safe = std::fabs(c.w) * (kW - 2) / kW - 1;
        const float left = c.w > 0 ? c.x0 : c.x0 + c.w + std::fabs(c.w) - safe;
        int compared = 0;
        for (int y = 0; y < kFrameH; ++y)
            for (int x = static_cast<int>(std::ceil(left)); x < left + safe - 1 && x < kFrameW; ++x) {
                if (x < 0) continue;
                const size_t at = (static_cast<size_t>(y) * kFrameW + x) * 4;
                ASSERT_TRUE(
                    std::equal(frames[0].begin() + at, frames[0].begin() + at + 4, frames[1].begin() + at))
                    << c.name << " at " << x << "," << y;
                ++compared;
            }
        EXPECT_GT(compared, 200) << c.name;
    }
}

namespace {
// One frame of calls: a map over the whole frame, a board of slots that mostly stays, and
// figures that move every frame.
struct FrameScript {
    Color clear;
    std::vector<std::function<void(Renderer&, const std::vector<TextureId>&)>> calls;
};

std::vector<TextureId> MakeTextures(Renderer& r) {
    return {r.CreateTexture(Picture(97, 71, 0, 7, true)), r.CreateTexture(Picture(13, 9, 0, 1, false)),
            r.CreateTexture(Picture(20, 16, 3, 2, false)), r.CreateTexture(Picture(32, 24, 0, 3, false))};
}
}  // namespace

// A frame that begins with the calls the last frames began with starts from the frame kept after
// them. Whatever changes from frame to frame (a slot moves, a call goes, a clip or tint changes,
// the clear colour or the clip a frame begins with, a frame ends early, is read half-way or repeats
// exactly, a texture the kept calls drew is destroyed, before or after they are skipped), every
// frame must have the pixels of the same calls drawn afresh.
TEST(SoftwareRenderer, FramesThatBeginAlikeHaveThePixelsOfFramesDrawnAfresh) {
    std::string error;
    auto reused = Renderer::CreateHeadless(97, 71, error);
    ASSERT_TRUE(reused) << error;
    std::vector<TextureId> textures = MakeTextures(*reused);
    Lcg rng{9};
    Vec2 corners[4];
    auto quad = [&](int texture, Vec2 at, float w, float h, float angle, Color tint) {
        const Rect sources[] = {{0, 0, 97, 71}, {0, 0, 13, 9}, {0, 0, 20, 16}, {3, 1, 17, 20}};
        return [=](Renderer& r, const std::vector<TextureId>& t) mutable {
            Corners(at, w, h, angle, corners);
            r.DrawQuad(t[texture], sources[texture], corners, tint);
        };
    };
    size_t mostKept = 0;
    int slotShift = 0;
    for (int frame = 0; frame < 60; ++frame) {
        FrameScript script{frame >= 40 && frame < 44 ? Color::Hex(0x203040) : Color::Hex(0x5fa646), {}};
        script.calls.push_back(quad(0, {48.5f, 35.5f}, 97, 71, 0, Color::White()));  // the map
        if (frame % 17 == 5) ++slotShift;  // the board changes now and then
        for (int i = 0; i < 6; ++i)
            script.calls.push_back(
                quad(2, {10.f + 15 * i + (i == 2 ? slotShift : 0), 50}, 20, 16, 0, Color::White()));
        if (frame >= 25 && frame < 30)
            script.calls.push_back([](Renderer& r, const std::vector<TextureId>&) {
                r.SetClip({5, 5, 60, 50});
            });
        if (frame % 13 != 7)  // now and then a frame ends after the board
            for (int i = 0; i < 8; ++i) {
                const float x = rng.Float(0, 97), y = rng.Float(0, 71);
                script.calls.push_back(quad(1 + rng.Int(0, 2), {x, y}, rng.Float(5, 30), rng.Float(5, 30),
                                            rng.Float(-3, 3),
                                            Color{1, rng.Float(0.5f, 1), 1, rng.Float(0.3f, 1)}));
            }
        if (frame != 28)  // frame 29 begins with frame 28's clip
            script.calls.push_back([](Renderer& r, const std::vector<TextureId>&) { r.SetClip({}); });
        script.calls.push_back([](Renderer& r, const std::vector<TextureId>&) {
            r.FillRect({2, 2, 10, 4}, Color{0, 0, 1, 0.5f});
        });
        const int repeats = frame == 33 ? 3 : 1;  // the same frame again and again
        for (int repeat = 0; repeat < repeats; ++repeat) {
            auto fresh = Renderer::CreateHeadless(97, 71, error);
            std::vector<TextureId> freshTextures = MakeTextures(*fresh);
            if (frame > 50) freshTextures[0] = fresh->CreateTexture(Picture(97, 71, 0, 8, true));
            if (frame == 29) fresh->SetClip({5, 5, 60, 50});
            reused->Clear(script.clear);
            fresh->Clear(script.clear);
            for (size_t i = 0; i < script.calls.size(); ++i) {
                script.calls[i](*reused, textures);
                script.calls[i](*fresh, freshTextures);
                if (frame == 20 && i == 3) {  // read half-way through the board
                    Image32 partial, freshPartial;
                    ASSERT_TRUE(reused->ReadPixels(partial));
                    ASSERT_TRUE(fresh->ReadPixels(freshPartial));
                    ASSERT_EQ(Fnv1a(partial.rgba), Fnv1a(freshPartial.rgba)) << "half-way through frame 20";
                }
                if (frame == 37 && i == 3) {  // the slots go while the board is skipped, and come back
                    reused->DestroyTexture(textures[2]);
                    fresh->DestroyTexture(freshTextures[2]);
                }
            }
            if (frame == 37) textures[2] = reused->CreateTexture(Picture(20, 16, 3, 2, false));
            if (frame == 50) {  // the map goes; a new one takes its place from the next frame
                reused->DestroyTexture(textures[0]);
                textures[0] = reused->CreateTexture(Picture(97, 71, 0, 8, true));
            }
            Image32 expected, got;
            ASSERT_TRUE(fresh->ReadPixels(expected));
            ASSERT_TRUE(reused->ReadPixels(got));
            ASSERT_EQ(Fnv1a(got.rgba), Fnv1a(expected.rgba)) << "frame " << frame << ", repeat " << repeat;
            mostKept = std::max(mostKept, static_cast<SoftwareRenderer&>(*reused).keptCalls());
        }
    }
    EXPECT_GE(mostKept, 7u) << "the map and the board were kept";
}

// A popup over a still screen: a counter among the kept calls pulses, moves, blinks out, jumps
// across the frame or turns into a fill, under a dim and the turning rays drawn after it. Its small
// changes are drawn again in place inside the kept frame (the turned picture and the clip under it
// are cut to the changed box); its big ones draw the frame afresh. Every frame must have the pixels
// of the same calls drawn afresh, and the kept part, made while the popup stood still, must keep
// reaching past the pulsing counter to the dim.
TEST(SoftwareRenderer, SmallChangesAmongTheKeptCallsHaveThePixelsOfFramesDrawnAfresh) {
    constexpr int kSize = 200, kDim = 6;  // the dim is call kDim
    std::string error;
    auto reused = Renderer::CreateHeadless(kSize, kSize, error);
    ASSERT_TRUE(reused) << error;
    std::vector<TextureId> textures = MakeTextures(*reused);
    Vec2 corners[4];
    for (int frame = 0; frame < 40; ++frame) {
        std::vector<std::function<void(Renderer&, const std::vector<TextureId>&)>> calls;
        auto quad = [&](int texture, Vec2 at, float w, float h, float angle, Color tint) {
            const Rect sources[] = {{0, 0, 97, 71}, {0, 0, 13, 9}, {0, 0, 20, 16}, {3, 1, 17, 20}};
            calls.push_back([=, &corners](Renderer& r, const std::vector<TextureId>& t) {
                Corners(at, w, h, angle, corners);
                r.DrawQuad(t[texture], sources[texture], corners, tint);
            });
        };
        auto fill = [&](Rect at, Color c) {
            calls.push_back([=](Renderer& r, const std::vector<TextureId>&) { r.FillRect(at, c); });
        };
        auto clip = [&](Rect at) {
            calls.push_back([=](Renderer& r, const std::vector<TextureId>&) { r.SetClip(at); });
        };
        quad(0, {100, 100}, 200, 200, 0, Color::White());  // the screen behind
        clip({30.5f, 10.5f, 140, 120});
        quad(3, {95.3f, 60.7f}, 150, 110, 0.3f, Color::White());  // a turned picture under the counter
        clip({});
        const bool still = frame < 6;  // the popup stands still before the counter starts to pulse
        const float pulse = still ? 1 : 1 + 0.04f * static_cast<float>(frame % 5);
        const Vec2 at = frame == 21 ? Vec2{30, 170} : Vec2{120.f + (frame >= 15 ? 2.5f : 0), 40};
        if (frame == 9)
            fill({110, 34, 20, 12}, Color{1, 1, 0, 0.6f});  // the counter as a fill
        else if (frame == 11)
            clip({5, 5, 50, 50});  // a clip in its place
        else if (frame != 27)
            quad(1, at, 13 * pulse, 9 * pulse, 0, Color::White());
        else
            quad(2, at, 20, 16, 0, Color{1, 0.8f, 1, 1});  // another picture, tinted
        if (frame == 11)
            clip({});
        else
            fill({130, 30, 20, 6}, Color{0, 1, 0, still || frame % 2 ? 0.5f : 0.7f});  // a bar that blinks
        fill({0, 0, kSize, kSize}, Color{0, 0, 0, 0.5f});                              // the dim
        quad(3, {100, 100}, 170, 170, 0.1f * frame, Color::White());                   // the rays
        quad(1, {40.f + frame, 150.f - frame}, 13, 9, 0, Color::White());              // a coin flying
        auto fresh = Renderer::CreateHeadless(kSize, kSize, error);
        std::vector<TextureId> freshTextures = MakeTextures(*fresh);
        reused->Clear(Color::Hex(0x102030));
        fresh->Clear(Color::Hex(0x102030));
        for (size_t i = 0; i < calls.size(); ++i) {
            calls[i](*reused, textures);
            calls[i](*fresh, freshTextures);
            if (frame == 31 && i == 4) {  // read just after the counter, while the kept frame stands in
                Image32 partial, freshPartial;
                ASSERT_TRUE(reused->ReadPixels(partial));
                ASSERT_TRUE(fresh->ReadPixels(freshPartial));
                ASSERT_EQ(Fnv1a(partial.rgba), Fnv1a(freshPartial.rgba)) << "half-way through frame 31";
            }
        }
        Image32 expected, got;
        ASSERT_TRUE(fresh->ReadPixels(expected));
        ASSERT_TRUE(reused->ReadPixels(got));
        ASSERT_EQ(Fnv1a(got.rgba), Fnv1a(expected.rgba)) << "frame " << frame;
        if (frame == 8) {
            EXPECT_GE(static_cast<SoftwareRenderer&>(*reused).keptCalls(), static_cast<size_t>(kDim + 1))
                << "the pulsing counter and the dim stay kept";
        }
    }
}

// A counter among the kept calls gets its next value drawn into its other texture (ReplaceTexture,
// as a live label does), narrower or wider than before, every few frames. Each frame must have the
// pixels of the same pictures made afresh and drawn afresh, and the old id must draw nothing.
TEST(SoftwareRenderer, AReplacedTextureAmongTheKeptCallsHasThePixelsOfAFreshOne) {
    constexpr int kSize = 120;
    std::string error;
    auto reused = Renderer::CreateHeadless(kSize, kSize, error);
    ASSERT_TRUE(reused) << error;
    const TextureId screen = reused->CreateTexture(Picture(kSize, kSize, 0, 4, true));
    // Each frame's value: its width, and a seed for its pixels (a new value may keep the width).
    const std::pair<int, uint32_t> values[] = {{13, 1}, {13, 1}, {13, 1}, {13, 2}, {13, 2},
                                               {13, 2}, {9, 3},  {9, 3},  {17, 4}, {17, 4},
                                               {17, 4}, {11, 5}, {21, 6}, {21, 6}, {21, 6}};
    auto valueOf = [&](size_t frame) {
        return Picture(values[frame].first, 9, 0, values[frame].second, false);
    };
    TextureId counter[2] = {reused->CreateTexture(valueOf(0)), 0};
    int shown = 0;
    Vec2 corners[4];
    for (size_t frame = 0; frame < std::size(values); ++frame) {
        const Image32 value = valueOf(frame);
        const float width = static_cast<float>(values[frame].first);
        if (frame > 0 && values[frame] != values[frame - 1]) {
            shown = 1 - shown;
            const TextureId old = counter[shown];
            counter[shown] = reused->ReplaceTexture(old, value);
            ASSERT_NE(counter[shown], 0u);
            if (old) {
                EXPECT_NE(counter[shown], old);
                Image32 none;
                EXPECT_FALSE(static_cast<SoftwareRenderer&>(*reused).ReadTexture(old, none)) << frame;
            }
        }
        auto fresh = Renderer::CreateHeadless(kSize, kSize, error);
        const TextureId freshScreen = fresh->CreateTexture(Picture(kSize, kSize, 0, 4, true));
        const TextureId freshCounter = fresh->CreateTexture(value);
        for (Renderer* r : {reused.get(), fresh.get()}) {
            const bool ours = r == reused.get();
            r->Clear(Color::Black());
            Corners({60, 60}, kSize, kSize, 0, corners);
            r->DrawQuad(ours ? screen : freshScreen, {0, 0, kSize, kSize}, corners, Color::White());
            Corners({50.5f, 20}, width, 9, 0, corners);
            r->DrawQuad(ours ? counter[shown] : freshCounter, {0, 0, width, 9}, corners, Color::White());
            r->FillRect({0, 0, kSize, kSize}, Color{0, 0, 0, 0.5f});               // the dim
            Corners({60, 70}, 40, 30, 0.2f * static_cast<float>(frame), corners);  // turning above it
            r->DrawQuad(ours ? screen : freshScreen, {10, 10, 40, 30}, corners, Color::White());
        }
        Image32 expected, got;
        ASSERT_TRUE(fresh->ReadPixels(expected));
        ASSERT_TRUE(reused->ReadPixels(got));
        ASSERT_EQ(Fnv1a(got.rgba), Fnv1a(expected.rgba)) << "frame " << frame;
    }
}

// A rasterised picture arrives premultiplied; taken as it is it must give the texture its straight
// RGBA form would, rounding there and back included, for every alpha.
TEST(SoftwareRenderer, PremultipliedPicturesMakeTheTexturesTheirStraightFormWould) {
    constexpr int kW = 256, kH = 16;
    std::vector<uint32_t> argb(static_cast<size_t>(kW) * kH);
    for (int a = 0; a < kW; ++a)
        for (int y = 0; y < kH; ++y) {
            const uint32_t c = static_cast<uint32_t>(a * y / (kH - 1));  // every channel up to its alpha
            argb[static_cast<size_t>(y) * kW + a] =
                static_cast<uint32_t>(a) << 24 | c << 16 | (c / 2) << 8 | (static_cast<uint32_t>(a) - c);
        }
    Image32 straight{kW, kH, std::vector<uint8_t>(argb.size() * 4)};
    UnpremultiplyArgb(argb.data(), straight.rgba.data(), argb.size());
    const Vec2 corners[4] = {{0, 0}, {kW, 0}, {kW, kH}, {0, kH}};
    for (const Color background : {Color::Black(), Color::White()}) {
        std::string error;
        Image32 frames[2];
        for (int form = 0; form < 2; ++form) {
            auto renderer = Renderer::CreateHeadless(kW, kH, error);
            const TextureId texture = form == 0
                                          ? renderer->CreateTexture(straight)
                                          : renderer->CreateTexturePremultiplied(argb.data(), kW, kH, kW);
            renderer->Clear(background);
            renderer->DrawQuad(texture, {0, 0, kW, kH}, corners, Color::White());
            ASSERT_TRUE(renderer->ReadPixels(frames[form]));
        }
        EXPECT_EQ(frames[0].rgba, frames[1].rgba);
    }
}
