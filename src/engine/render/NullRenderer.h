#pragma once
// The no-render back end: accepts every call and draws nothing, so simulation and benchmarks run
// the whole game without a display or pixel work.
#include "engine/render/Renderer.h"

namespace engine {

class NullRenderer : public Renderer {
public:
    NullRenderer(int width, int height) : width_(width), height_(height) {}
    Kind kind() const override { return Kind::None; }
    int width() const override { return width_; }
    int height() const override { return height_; }
    TextureId CreateTexture(const Image32&) override { return nextId_++; }
    void DestroyTexture(TextureId) override {}
    void Clear(Color) override { drawCalls = 0; }
    void DrawQuad(TextureId, const Rect&, const Vec2[4], Color) override { ++drawCalls; }
    void FillRect(const Rect&, Color) override { ++drawCalls; }
    void SetClip(const Rect&) override {}
    void Present() override {}
    bool ReadPixels(Image32&) override { return false; }

private:
    int width_, height_;
    TextureId nextId_ = 1;
};

}  // namespace engine
