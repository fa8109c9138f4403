// Our software compositor against SDL's software renderer on the same draw lists: half a second
// of a drawn battle (board, units, projectiles, bars, interface), recorded frame by frame from the
// real game and replayed into both through the engine's Renderer interface, in turn.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

#include "RenderedBattle.h"
#include "SideBySide.h"
#include "engine/render/Graphics.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/ui/Canvas.h"

namespace {
using namespace engine;

// A renderer that draws nothing and keeps every call of a frame, in order.
class DrawList : public Renderer {
public:
    struct Call {
        enum class Kind { Clear, Quad, Fill, Clip } kind;
        TextureId texture = 0;
        Rect rect;
        Vec2 corners[4];
        Color color;
    };
    std::vector<Call> calls;

    DrawList(int width, int height) : width_(width), height_(height) {}
    Kind kind() const override { return Kind::Headless; }
    int width() const override { return width_; }
    int height() const override { return height_; }
    TextureId CreateTexture(const Image32&) override { return 0; }
    void DestroyTexture(TextureId) override {}
    void Clear(Color color) override { calls.push_back({Call::Kind::Clear, 0, {}, {}, color}); }
    void DrawQuad(TextureId texture, const Rect& source, const Vec2 corners[4], Color tint) override {
        calls.push_back(
            {Call::Kind::Quad, texture, source, {corners[0], corners[1], corners[2], corners[3]}, tint});
    }
    void FillRect(const Rect& screen, Color color) override {
        calls.push_back({Call::Kind::Fill, 0, screen, {}, color});
    }
    void SetClip(const Rect& screen) override { calls.push_back({Call::Kind::Clip, 0, screen, {}, {}}); }
    void Present() override {}
    bool ReadPixels(Image32&) override { return false; }

    // Plays the list into `target`, whose textures are named by `ids`. Kept out of line so that
    // profilers can count what a frame costs.
    [[gnu::noinline]] void Replay(Renderer& target, const std::map<TextureId, TextureId>& ids) const {
        for (const Call& c : calls) switch (c.kind) {
                case Call::Kind::Clear:
                    target.Clear(c.color);
                    break;
                case Call::Kind::Quad:
                    target.DrawQuad(ids.at(c.texture), c.rect, c.corners, c.color);
                    break;
                case Call::Kind::Fill:
                    target.FillRect(c.rect, c.color);
                    break;
                case Call::Kind::Clip:
                    target.SetClip(c.rect);
                    break;
            }
    }

private:
    int width_, height_;
};

// The frames of half a second from a second into the battle, with the pictures they draw;
// recorded once per run.
struct RecordedFrames {
    std::vector<DrawList> lists;
    std::map<TextureId, Image32> pictures;
};

const RecordedFrames& BattleFrames() {
    constexpr int kFrom = 60, kFrames = 30;
    static RecordedFrames frames;
    if (!frames.lists.empty()) return frames;
    int fought = 0;
    PlayRenderedBattle(9, MixedRows(), {}, [&] {
        if (++fought < kFrom) return true;
        DrawList& list = frames.lists.emplace_back(540, 960);
        SceneRenderer::DrawWorld(list);
        Canvas::LayoutAndDraw(&list);
        auto& software = static_cast<SoftwareRenderer&>(*Graphics::renderer());
        for (const DrawList::Call& c : list.calls)
            if (c.kind == DrawList::Call::Kind::Quad && !frames.pictures.count(c.texture))
                software.ReadTexture(c.texture, frames.pictures[c.texture]);
        return static_cast<int>(frames.lists.size()) < kFrames;
    });
    return frames;
}

std::map<TextureId, TextureId> Upload(Renderer& renderer, const std::map<TextureId, Image32>& pictures) {
    std::map<TextureId, TextureId> ids;
    for (const auto& [id, picture] : pictures) ids[id] = renderer.CreateTexture(picture);
    return ids;
}
}  // namespace

// `ratio`: our time for the frame over SDL's (lower is better).
static void BM_CompositorVsSdl(benchmark::State& state) {
    const RecordedFrames& frames = BattleFrames();
    std::string error;
    SoftwareRenderer ours(540, 960);
    std::unique_ptr<SdlRenderer> sdl = SdlRenderer::OpenSoftware(540, 960, error);
    if (!sdl || frames.lists.empty()) {
        state.SkipWithError(sdl ? "no battle frame was recorded" : error.c_str());
        return;
    }
    const auto oursIds = Upload(ours, frames.pictures), sdlIds = Upload(*sdl, frames.pictures);
    size_t next = 0, calls = 0;
    RunSideBySide(
        state, "sdl", "ms", 1e3, [&] { frames.lists[next].Replay(ours, oursIds); },
        [&] {
            const DrawList& list = frames.lists[next];
            list.Replay(*sdl, sdlIds);
            calls += list.calls.size();
            next = (next + 1) % frames.lists.size();
        });
    state.counters["calls_per_frame"] = static_cast<double>(calls) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CompositorVsSdl)->Unit(benchmark::kMillisecond);
